aquifer
perm 10
thick 10
base 0
retu
refe
0 0 10
retu
well
give
0 0 100 0.5
retu
retu
solv
grid abc
grid
xyz
titl
A TITLE THAT IS MUCH TOO LONG
titl

elev
elev 5
elev
elev top
elev
leak
wind -100 -100 100 100
grid 0
grid
grid 50
grid 2000
wind -100 -100 100 300
grid 50
wind -1 -1000 1 1000
grid 50
stop
