* A head-specified well, a given well and a multi-aquifer well in two confined layers.
aqui
perm 10
thic 10
base 10
laye 2
perm 20
thic 10
base 0
retu
refe
laye 1
1000 0 50
1000 0 50
retu
well
laye 1
head
0 300 45 0.3 [h1]
give
300 0 100
mult 2
0 0 300 0.3 [m]
retu
solv
stop
