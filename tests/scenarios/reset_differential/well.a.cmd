* Wells of every kind in one layer: given (with labels and a radius), head-specified, transient
* (position typed and at the last well), solved.
AQUI
PERM 10
THIC 20
BASE 0
RETU
REFE
0 500 30
RETU
WELL
FACT 2
HEAD
10 10 29.5 0.3 [headwell]
-40 20 29 0.2
GIVE
60 -30 80 0.25 [given]
TWEL
50 50 [twell]
100 0.3 0 0.1
/
50 0.3 2 0.2
RETU
SOLV
