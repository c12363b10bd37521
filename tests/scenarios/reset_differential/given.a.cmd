* Uniform flow, rain on an ellipse away from the origin, two ponds, solved.
AQUI
PERM 10
THIC 20
BASE 0
RETU
GIVE
UNIF 2 30
RAIN 0.001 10 20 1000 500 30
POND
300 0 50 0.004
-300 0 40 0.002
RETU
REFE
0 0 30
RETU
SOLV
