* Two given varels and a storage varel without labels through MLAR, not solved
* (the time steps given again: the reset keeps them).
AQUI
PERM 10
THIC 20
BASE 0
RETU
GIVE
UNIF 1 0
RETU
REFE
1000 0 50
RETU
POLY
INPUT /SQ
0 0
10 0
10 10
0 10
RETU
NSTE 2
MLAR
GIVE POLY
/SQ 3 3 0.001
/SQ 7 7 0.001
STOR POLY
/SQ 4 4
0.15 1
0.25 2
0.35 3
RETU
