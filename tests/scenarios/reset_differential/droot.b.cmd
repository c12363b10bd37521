* One crack without a label (the menu's own settings given again: the reset keeps them).
AQUI
PERM 10
THIC 20
BASE 0
RETU
GIVE
UNIF 1 0
RETU
REFE
0 500 30
RETU
DROO
CONT 3
POLE 0 1
DELT 0.5
CRAC
-400 -300 -380 -300 400 0.2 0.2
RETU
SOLV
