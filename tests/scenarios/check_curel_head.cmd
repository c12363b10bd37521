* SD/CUREL-CHECK on a solved head-specified string in uniform flow: two curved elements of order
* 5; the control report shows the specified and the computed heads at every control point. TCOE
* without a value keeps the coefficient; with one it replaces it; a coefficient beyond the element's
* order or an element beyond the string is refused.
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
inpu creek
cu
0 0
25 5
50 0
cu
75 -5
100 0
ret
retu
cure
dof 5
over 2
stri creek
head
boun
0 0 25 1
100 0 24 1
ret
retu
solv
check
cure
rang head 1
cont
stre
coef
func 50 10
stre tcoe 2 1
stre tcoe 2 1 0.5
stre tcoe 2 6 1
stre tcoe 3 1 1
retu
retu
stop
