aquifer
perm 10
thick 20
base 0
retu
refe
0 0 15
retu
line
head
-10 100 10 100 14 [creek]
resi
100 -10 100 10 2 12 4 [drain]
retu
solv
chec
head 0 100
head 0 0
head 100 0
retu
line
rese
y
head
-10 100 10 100 25 [creek]
retu
refe
0 0 30
retu
solv
chec
head 0 100
head 0 0
retu
