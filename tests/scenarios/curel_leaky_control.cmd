* A straight leaky wall across uniform flow (k = 10, H = 10, Q0 = 1), resistance 5, entered in four
* segments whose end segments are tips, twelve degrees of freedom per element. The control report
* compares at each control point the potential jump across the wall with -k c Qn: the leaky
* condition sets them equal.
aquifer
perm 10
thick 10
base 0
retu
give
unif 1 0
retu
refe
-200 30 100
retu
string
inpu wall
t
0 -10
0 -5
cu
0 -2.5
0 0
cu
0 2.5
0 5
t
0 10
ret
retu
cure
dof 12
stri wall
leak
boun
0 -10 5 1 0.2
0 10 5 1 0.2
ret
retu
solv
check
cure
rang leak 1
cont
retu
retu
stop
