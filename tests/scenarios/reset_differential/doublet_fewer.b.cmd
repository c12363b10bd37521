* One doublet of order 2 in the DOUBLET menu, in the slot of model A's first doublet, not solved:
* no slot is left to a solution to fill.
AQUI
PERM 10
THIC 20
BASE 0
RETU
DOUB
ORDE 2
OVER 1
ELEM
-100 -100
-50 -100
RETU
GIVE
UNIF 1 0
RETU
REFE
0 500 30
RETU
