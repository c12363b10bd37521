* One well: the check range of model A is gone after the read.
AQUI
PERM 10
THIC 20
BASE 0
RETU
REFE
0 500 30
RETU
WELL
GIVE
10 10 100 0.3
RETU
SOLV
