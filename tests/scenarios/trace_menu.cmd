* TRACE: the input level, then the cursor level with the cursor off (points typed), in uniform
* flow 1 along x with a well of Q = 200 at the origin (stagnation point 31.83 downstream).
AQUI
PERM 10
THIC 20
BASE 0
RETU
GIVE
UNIF 1 0
RETU
WELL
GIVE
0 0 200 0.5
RETU
REFE
0 150 30
RETU
SOLV
TRAC
TOL 5
TOL
WIND -100 -100 100 100
TOL
TIME
TIME 10
TIME
CURS
XYZ
LKUP
CURS OFF
STAR
* two numbers alone move the point; HEAD then evaluates there
-50 20
HEAD
50 0 DISC
COOR
POTE
PERM
THIC
PORO
BASE
SURF
LEAK
WLL
-50 20 TRAC
-50 20 TRAC 30
-50 20 TRAC 12
WGEN
0 0 WGEN 4
NDIS
0 50 NDIS
0 -50 NDIS
-60 -50 ENDD
MARK ON
MARK OFF
TOL
TOL 2
LAYE 1
FOO
1 2 3 HEAD
CLEA
CONT
RETU
STOP
