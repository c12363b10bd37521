aquifer
perm 10
thick 20
base 0
retu
refe
0 0 30
retu
given
unif 2
rain 0.001 0 0 1000 1000
pond
300 0 50 0.004
retu
solv
chec
head -400 0
head 0 0
head 600 0
head 0 -300
head 300 0
head 320 0
head 300 100
retu
