* The SD/CUREL menu: settings, the selection of a geometry string, one string of every condition
* type with its data points, and the lines that abandon a string (nothing stored).
string
inpu river
cu
0 0
10 2
20 0
t
30 0
ret
clos
inpu lake
cu
100 0
100 100
0 100
cu
-100 100
-100 0
cu
-100 -100
0 -100
cu
100 -100
100 0
r
retu
sd
over 0.5
dof -3
dof 1
over
sbfa 3
sbtr 20
draw on
draw off
head
stri nokey
head
stri lake
ldis
qdra
qdra 12.5
boun
100 10 1
r
stri river
leak
* comment lines are passed over in both phases

boun
* a comment line
5 0 2 3 0.3
25 0 3 3 0.3
ret
impe
elem 2 -1 0.5
boun
5 0 3
ret
crac
boun
5 0 7 3 0.2
ret
drai
boun
5 0 3
ret
head
elem 1 2 1.5
boun
10 2 11 3
20 0 12 3
20 0 13 3
ret
give
boun
5 0 0.4 3
ret
ldis
boun
5 0 0.4 3
ret
resi
boun
5 0 5 11 3
ret
mres
boun
5 0 5 6 9 11 3
ret
head
boun
ret
resi
boun
5 0 5 11 0
mres
boun
5 0 5 6 9 11 -2
head
elem 3 1 1
head
elem 1 2
head
boun
5 0 11
head
boun
5 0 11 3

head
boun
5 0 11 x
head
boun
5 0 11 3
next
retu
stop
