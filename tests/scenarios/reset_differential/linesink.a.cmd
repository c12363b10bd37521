* Line sinks of every kind with labels, solved.
AQUI
PERM 10
THIC 20
BASE 0
RETU
REFE
0 0 30
RETU
LINE
HEAD
-10 100 10 100 28 [creek]
RESI
100 -10 100 10 2 29 4 [drain]
MRES
-100 -10 -100 10 2 3 29.5 29 4 [ditch]
GIVE
-500 -100 -500 100 0.5 [given]
SBFA 2
RETU
SOLV
