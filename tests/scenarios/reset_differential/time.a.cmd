* A transient well solved over time steps: time, step length and step count set.
AQUI
PERM 10
THIC 20
BASE 0
RETU
REFE
0 500 30
RETU
WELL
TWEL
50 50
100 0.3 0 0.1
RETU
TIME 1
TSTE 2
NSTE 2
TSOL
0
0
