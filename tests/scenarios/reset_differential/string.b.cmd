* One short open string, not drawn (the reset keeps the drawing switch).
STRING
DRAW OFF
OPEN
INPU DITCH
CU
-1000 -300
-975 -295
-950 -300
R
RETU
