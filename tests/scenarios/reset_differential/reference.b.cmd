* One layer, its reference point elsewhere.
AQUI
PERM 10
THIC 20
BASE 0
RETU
REFE
100 0 31
RETU
WELL
GIVE
10 10 100 0.3
RETU
SOLV
