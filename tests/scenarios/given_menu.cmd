given
unif
unif x
unif 1.5 30
rain 0.001 0 0 100
rain 0.001 0 0 100 50 30
xyz
laye 2
unif 2
laye 1
pond
0 0 10 0.001
-50 20 5 0.002
unif 1
pond
1 1 x 2
pond
* a comment line is a bad pond line
pond

rese
n
retu
