* Two layers and one area element of given strength in the slot of model A's leaky element, not
* solved: no slot is left to a solution to fill.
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
GIVE
-50 -50 50 -50 50 50 -50 50 -0.001
RETU
REFE
LAYE 1
0 900 30
0 900 29
RETU
