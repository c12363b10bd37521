* Two layers: a leaky element between them, resistance elements of the top and the bottom, solved.
AQUI
PERM 10
THIC 10
BASE 0
LAYE 2
PERM 20
THIC 10
BASE -20
RETU
LAYE 1
AREL
BOTT
LEAK
-500 -500 500 -500 500 500 -500 500 300 [leaky]
TOP
RESI
90 -10 110 -10 110 10 90 10 10 25 [lake]
MRES
-10 90 10 90 10 110 -10 110 10 20 29 25 28 2
RETU
REFE
LAYE 1
0 900 30
0 900 29
RETU
SOLV
