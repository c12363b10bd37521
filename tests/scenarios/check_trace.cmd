* The trace check: FUNC at points in the aquifer and outside every layer, at a well, with
* retardation; ELEM before and after the tables are filled; CURV without curvilinear elements.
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
CHEC
TRAC
ELEM
FUNC 10 20
FUNC 10 20 X
FUNC -50 20 10
FUNC -50 20 -5
FUNC 0.1 0 10
CURV 10 20 5
RETU
RETU
TRAC
TRAN
RETA 2
RETU
CURS OFF
STAR
CONT
RETU
CHEC
TRAC
ELEM
* at the well (within its radius) and with retardation on
FUNC 0.1 0 10
FUNC 80 -30 12
RETU
RETU
STOP
