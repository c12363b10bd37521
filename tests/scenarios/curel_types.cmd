* Strings of five condition types solved together in uniform flow: an impermeable wall with tips,
* a crack with tips, a drain, a given-discharge string and a multi-resistance river. SOLV iterates
* until the river's resistance condition is met (the CU accuracy line after each pass).
AQUI
PERM 10
THIC 10
BASE 0
RETU
GIVE
UNIF 1 30
RETU
REFE
0 300 100
RETU
STRING
OPEN
INPU WALL
T
-10 20
-5 20
CU
0 20
5 20
T
10 20
R
INPU CRACK
T
30 -10
30 -5
CU
30 0
30 5
T
30 10
R
INPU DRAIN
CU
-40 -10
-40 0
-40 10
R
INPU GIVEN
CU
-10 50
0 50
10 50
R
INPU RIVER
CU
-30 -30
0 -30
30 -30
R
RETU
SD
STRI WALL
IMPE
BOUN
-10 20 1
RETU
STRI CRACK
CRAC
BOUN
30 -10 50 1 0.3
RETU
STRI DRAIN
DRAI
BOUN
-40 -10 1
RETU
STRI GIVEN
GIVE
BOUN
-10 50 0.5 1
RETU
STRI RIVER
MRES
BOUN
-30 -30 5 20 101 100 2
30 -30 5 20 101 99 2
RETU
RETU
SOLV
CHEC
HEAD 0 25
HEAD 0 15
HEAD 25 0
HEAD 35 0
HEAD -40 0
HEAD 0 -30
HEAD -20 -30
HEAD 0 0
RETU
STOP
