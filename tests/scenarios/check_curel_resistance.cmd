* SD/CUREL-CHECK on a solved resistance string (a ditch with a bed resistance) in uniform flow:
* the control report compares the leakage that the condition asks for with the string's own; the
* multi-resistance string beside it takes resistance 1 or 2 by its separating head.
aquifer
perm 10
thick 20
base 0
retu
give
unif 1 0
retu
refe
0 300 30
retu
string
inpu ditch
cu
0 0
25 5
50 0
ret
inpu canal
cu
0 -40
50 -45
100 -40
ret
retu
cure
dof 4
over 2
stri ditch
resi
boun
0 0 2 24 2
50 0 2 23 2
ret
stri canal
mres
boun
0 -40 2 50 24.5 24 2
100 -40 2 50 24.5 23 2
ret
retu
solv
check
cure
rang resi 1
bval
cont
rang mres 1
cont
summ
retu
retu
stop
