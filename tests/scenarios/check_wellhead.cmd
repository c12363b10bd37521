* A well of given discharge beside a reference point, confined layer:
* h(r) = h0 - Q/(2 pi T) ln(L/r); h0 = 30, Q = 100, T = 200, L = 1000.
AQUI
PERM 10
THIC 20
BASE 0
RETU
WELL
GIVE
0 0 100 0.1
RETU
REFE
1000 0 30
RETU
SOLV
CHEC
* r = 10, 100, 500: 29.63353, 29.81677, 29.94484; one header
HEAD 10 0
HEAD 0 100
HEAD -500 0
* a new series after another query, an empty line, an unknown word
OMEG 10 0
HEAD 10 0

HEAD 10 0
XYZ
HEAD 10 0 29.5
HEAD 10 0
* -Q/(2 pi r) = -1.59155 toward the well at r = 10, and its check
DISC 10 0 0.1
DISC 0 10
DISC 0 10 0
* the segment sees the well under a right angle: Q/4 = 25
NDIS 10 -10 10 10 0.00001 12
NDIS 10 -10 10 10
NDIS 10 10 10 -10 0.00001 12
NDIS -20 20 20 20 0.00001 12
* a tolerance never met and 40 passes: stops at its limit of halvings
NDIS 10 -10 10 10 -1 40
NDIS 10 -10
TIME
TSTE
HELP
RETU
STOP
