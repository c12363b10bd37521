* Varels drawn and written to the layout export: every switch on but storage, then all off.
poly
input /sq
0 0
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
/sq 2 2 0.001
/sq 3 3 0.001
/tri 25 3 0.002
/tri 26 3 0.002
/sq 4 4 0.001
/sq 5 5 0.001
give cons poly
/tri 25 2 0.005
resi poly
/tri 24 2 100 12
bott
mres poly
/sq 6 6 2
draw on
draw stor all off
retu
layo
wind -10 -10 40 20
grid
swri
layo
var.lay
retu
retu
vare
draw off
retu
layo
stop
