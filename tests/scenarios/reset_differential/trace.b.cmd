* A river, a head well and a pumping well in uniform flow, in a window that holds them, traced after
* each read.
AQUI
PERM 10
THIC 20
BASE 0
PORO 0.25
RETU
GIVE
UNIF 0.5 0
RETU
WELL
GIVE
0 -200 250 0.3
HEAD
-300 100 27 0.3
RETU
LINE
HEAD
400 -500 400 500 29
RETU
REFE
-2000 0 32
RETU
SOLV
WIND -1500 -1500 1500 1500
