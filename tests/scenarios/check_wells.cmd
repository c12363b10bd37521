* A head-specified well beside a reference point and two given wells:
* T (h0 - hw) = Q/(2 pi) ln(L/rw) + sum of Qg/(2 pi) ln(rg,ref/rg,w),
* Q = (2 pi 1000 - 50 ln(700 1300/(299.5 300.5)))/ln(2000) = 811.417.
AQUI
PERM 10
THIC 20
BASE 0
RETU
WELL
HEAD
0 0 25 0.5 [pump]
RETU
WELL
GIVE
300 0 50 0.2 [east]
-300 0 50 0.2
RETU
REFE
1000 0 30
RETU
SOLV
CHEC
WELL
SUMM
* kind GIVE at first: CONTROL wants a range of head or multi wells
CONT
DISC
INPU
RANG HEAD 1
DISC
INPU
CONT
RANG GIVE 1 2
DISC
INPU
* past the two given wells: the end message, then the start message
RANG GIVE 2 9
INPU
RANG GIVE 7
INPU
RANG
RANG TIME X
RANG FOO 1
XYZ
LAYO
this line only ends the drawing
PAGE
RETU
CONT
RETU
STOP
