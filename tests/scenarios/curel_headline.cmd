* A straight head string (head 99, from (-10, 0) to (10, 0), one element of order 4) in uniform
* flow, then the same line as 10 head line sinks of head 99: the heads around it agree (the string
* meets its head between the control points as its order rises; the line sinks at their midpoints).
AQUI
PERM 10
THIC 10
BASE 0
RETU
GIVE
UNIF 1 0.5
RETU
REFE
0 300 100
RETU
STRING
OPEN
INPU LINE
CU
-10 0
0 0
10 0
R
RETU
SD
DOF 4
STRI LINE
HEAD
BOUN
-10 0 99 1
RETU
RETU
SOLV
CHEC
HEAD 0 5
HEAD -15 -3
HEAD 20 10
HEAD 0 -40
HEAD 3 0
RETU
SD
RESE
YES
RETU
LINE
HEAD
-10 0 -8 0 99
-8 0 -6 0 99
-6 0 -4 0 99
-4 0 -2 0 99
-2 0 0 0 99
0 0 2 0 99
2 0 4 0 99
4 0 6 0 99
6 0 8 0 99
8 0 10 0 99
RETU
SOLV
CHEC
HEAD 0 5
HEAD -15 -3
HEAD 20 10
HEAD 0 -40
HEAD 3 0
RETU
STOP
