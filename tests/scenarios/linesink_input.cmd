line
give
0 0 10 0 0.5 [river_a]
1 2
3 4
-0.25 [b]
* a comment line is skipped

0 0 1 1 x
O 0 1 1 1
head
4 4 4 4 10
0 0 10 10 20
resi
0 0 10 0 2 10 0
0 0 10 0 0 10 3
0 0
10 0
2 10
3 [bed]
mres
0 5 10 5 1 2 11 12 0
0 5 10 5 1 2 11 12 5
fcha 0
fcha 2
fcha 1
1 1 2 2 21
fcha
xyz
laye x
laye 2
sbfa 4
retu
