* GRID HEAD of a straight head string (head 99) in uniform flow, on the field threads: the nodes
* in the Surfer export (curel.grd) are the heads that CHECK HEAD gives at the same points.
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
WIND -20 -20 40 22
GRID
HEAD
GRID 40
GRID
SWRI
GRID
curel.grd
RETU
RETU
CHEC
HEAD -20 -20
HEAD 1 1
HEAD 10 -0.5
HEAD -2 2.5
HEAD 40 22
RETU
STOP
