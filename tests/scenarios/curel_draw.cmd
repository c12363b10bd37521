* A head-specified string drawn with its control points: two straight elements of order 0 and
* factor 1 give 2 and 3 control points at equal steps of arc length. A resistance string refused
* for its zero width leaves nothing to draw.
string
inpu s
cu
0 0
5 0
10 0
cu
15 0
20 0
ret
retu
cure
dof 0
over 1
draw on
stri s
resi
boun
5 0 5 11 0
head
boun
5 0 1 1
15 0 2 1
ret
retu
layo
stop
