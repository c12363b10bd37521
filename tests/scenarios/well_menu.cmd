well
give
100 200 5
1 2 [lbl]
1 2 3 0.5 junk
1 2 3 0
1 2 3 [lbl]
head
1 1 12.5
1 1 12.5 0.3 [h]
frob
fact x
fact 2
sbfa
syie x
mult 0
mult 3
mult x
draw
draw off
twel
0 0 [t1]
100 0.2 0 0.15
/
50 0.2 10
0 0
5
comm a comment line
* comment
laye 2
mult 2
laye 1
mult
0 0 300
0 0 300 0.3 [m]
rese
yes
retu
stop
