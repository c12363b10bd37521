* Layout records of double-root elements: a drain with two poles drawn
* (PDRAW) and an impermeable wall in layer 1.
aquifer
perm 10
thick 10
base 0
retu
refe
0 0 10
retu
given
unif 1 0
retu
droo
pdraw
cont 3
pole 2 1
drai
20 0 30 0 [drain]
pole 0 1
cont 1
impe
-5 -5 -5 5
retu
solv
wind -10 -10 40 10
grid
pote
grid 2
grid
swri
layo
out.lay
retu
retu
stop
