* DOUBLET menu: settings shown and set, the reconciliation messages, element input and refusals.
DOUB
TOLE
FAR
TERM
MINT
FAR 1
TOLE x
FAR 2.5
CONT 20
ORDE 5
OVER 2
ORDE 9
ELEM
0 0
10 0
10 0
0 0
1 x
3 3
3 3
LAYE 2
ELEM
0 5
10 5
HELP
XYZ
RESE
NO
RETU
CHEC
DOUB
SUMM
RETU
RETU
STOP
