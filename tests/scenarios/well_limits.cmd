* MULT counts past the last layer are refused whole, however large.
aqui
perm 10
thic 10
base 10
laye 2
perm 20
thic 10
base 0
retu
well
laye 2
mult 2147483647
0 0 300 0.3 [m]
laye 1
mult 2147483647
mult 3
mult 2
0 0 300 0.3 [m]
retu
chec
well
summ
retu
stop
