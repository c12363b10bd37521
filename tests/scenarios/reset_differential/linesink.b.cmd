* One line sink of given strength in the slot of model A's head line sink.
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
SOLV
