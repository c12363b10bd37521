* Uniform flow (Q0 1, H 10) through a square zone that changes only the porosity (0.3 outside, 0.15
* inside): 300 m of travel, 100 m of them inside the zone, take 100 (0.3 + 0.15 + 0.3) 10 = 750 days.
POLY
INPU ZP
100 -100
200 -100
200 100
100 100
RETU
AQUI
PERM 10
THIC 10
BASE 0
PORO 0.3
POLY ZP
PORO 150 0 0.15
RETU
GIVE
UNIF 1
RETU
REFE
0 0 20
RETU
SOLV
WIND -100 -100 500 500
TRAC
CURS OFF
SET
TERM DIST 300
RETU
STAR
0 0 TRAC 5
0 60 TRAC 2
RETU
STOP
