* One line sink of given strength in the slot of model A's head line sink, not solved: no slot
* is left to a solution to fill.
AQUI
PERM 10
THIC 20
BASE 0
RETU
REFE
0 0 30
RETU
LINE
GIVE
-10 100 10 100 0.5
RETU
