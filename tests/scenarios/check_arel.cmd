* AREL-CHECK on a solved model: a given, two resistance and a multi-resistance element in a
* confined layer.
aquifer
perm 10
thick 20
base 0
retu
refe
0 0 30
retu
arel
give
-20 -20 20 -20 20 20 -20 20 -0.0001 [recharge]
resi
90 -10 110 -10 110 10 90 10 10 25 [lake]
-110 -10 -90 -10 -90 10 -110 10 10 27
mres
-10 90 10 90 10 110 -10 110 10 20 29 25 28 2
retu
solv
chec
arel
summ
disc
rang give 1
disc
bval
corn
cont
rang resi 1 5
bval
disc
cont
rang mres 1
bval
box 1
box 500
lkup
lkup on
bott
laye 1
rang resi 1
xyz
lkup xyz
retu
cont
retu
stop
