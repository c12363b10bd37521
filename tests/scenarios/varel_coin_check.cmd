* COIN ... CHEC on a model read back with given varels: collecting the control points solves the
* given strengths, inside the calculating bracket (the host stops with exit 2 on a yield outside it).
poly
input /sq
10 0
10 10
0 10
input /tri
20 0
30 0
25 10
retu
vare
give poly
/sq 7 7 0.001
/sq 8 8 0.002 [g2]
mres poly
/tri 22 1
RETU
SAVE
S
final.sol
READ
S
final.sol
COIN 1 CHEC
COIN
stop
