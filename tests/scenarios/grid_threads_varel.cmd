* GRID HEAD of given, constant-strength and resistance varels on a square and a triangle, on the
* field threads: the nodes in the Surfer export (varel.grd), at vertices and sides too, are the
* heads that CHECK HEAD gives at the same points.
aqui
perm 10
thic 10
base 0
retu
give
unif 1 0
retu
refe
100 100 20
retu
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
retu
solv
wind -10 -10 50 20
grid
head
grid 60
grid
swri
grid
varel.grd
retu
retu
chec
head -10 -10
head 0 0
head 5 5
head 10 5
head 25 3
head 24 2
head 30 0
head 50 20
retu
stop
