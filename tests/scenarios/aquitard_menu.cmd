* Aquitard data points: a polygon, resistance and head points in one polygon, refusals,
* the fits when the menu is left, and AQUITARD-CHECK's summary, listings and control report.
AQUI
PERM 10
THIC 20
BASE 0
RETU
ATAR
FHEA
POLY NOKEY
POLY
INPUT AREA
-100 -100
100 -100
100 100
-100 100
RETU
RRES
0 0 100 [mid]
50 0 300
10 20 abc
DELT 0.5
-50 0 200
FHEA
0 0 5
MRES
20 20
4000 10
1000 30
RETU
DRAW RRES TOP ON
LKUP
RETU
REFE
0 0 30
RETU
SOLV
CHEC
ATAR
SUMM
TOP
RANG RRES 2 5
STRE
POLY
OUTS ON
CONT
RETU
RETU
STOP
