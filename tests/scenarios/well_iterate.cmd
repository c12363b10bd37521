* A multi-aquifer well with an unconfined top layer: its head estimate is refined pass by pass.
aqui
perm 10
thic 100
base 10
laye 2
perm 20
thic 10
base 0
retu
refe
laye 1
1000 0 30
1000 0 30
retu
well
laye 1
mult 2
0 0 3000 0.3 [m]
retu
iter 0.0001 6
stop
