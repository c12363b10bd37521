aquifer
perm 10
thick 10
base 0
retu
refe
0 0 10
retu
given
unif 1 90
retu
solv
wind 0 0 2 1
grid
pote
grid 2
grid
writ
out.xyz
swri
grid
out.grd
retu
awri
layo
grid
out.asc
retu
retu
stop
