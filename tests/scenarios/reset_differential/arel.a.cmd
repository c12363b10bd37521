* Area elements of the top: given, resistance and multi-resistance, with labels, solved.
AQUI
PERM 10
THIC 20
BASE 0
RETU
REFE
0 500 30
RETU
AREL
GIVE
-50 -50 50 -50 50 50 -50 50 -0.001 [recharge]
RESI
90 -10 110 -10 110 10 90 10 10 25 [lake]
MRES
-10 90 10 90 10 110 -10 110 10 20 29 25 28 2
RETU
SOLV
