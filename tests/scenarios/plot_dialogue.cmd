* The PLOT dialogue on the head grid of one well: no grid yet, bad replies, default and given
* levels, a step of the wrong sign, more than 100 levels with and without a yes, abort and clear.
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
20 10 100 0.5
retu
retu
solv
plot
wind -100 -100 100 100
grid 10
plot
xyz
d 0
d
plot
d 3
plot
20 5 10
plot
12 0
plot
9.6 -0.1
plot
5 0.001

r
plot
9 0.004
yes
plot
c
stop
