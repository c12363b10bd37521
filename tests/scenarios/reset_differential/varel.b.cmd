* No varel: a well in one layer (the time steps given again: the reset keeps them).
AQUI
PERM 10
THIC 20
BASE 0
RETU
REFE
0 500 30
RETU
NSTE 2
WELL
GIVE
10 10 100 0.3
RETU
SOLV
