* A multi-aquifer well of 300 in two confined layers (T 100 and 200), reference head 50 at distance
* 1000 in both: it draws 100 and 200 and has one head, 50 - 300 ln(1000 / 0.3) / (2 pi 300), in both.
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
mult 2
0 0 300 0.3 [m]
retu
solv
chec
well
rang mult 1
disc
retu
laye 1
head 0.3 0
laye 2
head 0.3 0
retu
stop
