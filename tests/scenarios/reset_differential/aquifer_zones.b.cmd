* One layer; one zone with a conductivity point only (model A's first point was a thickness point).
AQUI
PERM 10
THIC 20
BASE 0
POLY
INPUT ZONE
-100 -100
-50 -100
-50 -50
-100 -50
RETU
PERM -75 -75 40
RETU
GIVE
UNIF 1 0
RETU
REFE
0 500 30
RETU
SOLV
