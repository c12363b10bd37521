* The STRING menu: keys, tip, curved and straight segments, the tolerance, the drawing switch,
* bad lines (the string is dropped) and a curve whose anchor lies outside the circle on its chord.
string
inpu
inpu wall
return
inpu 1A
inpu -A
inpu .A
inpu A1
tip
0 0
10 0
cu
15 5
20 0
t
30 0
ret
inpu A1
inpu KEYXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
curve
0 0
* comment lines and blank lines between the positions are passed over

5 1
10 0
r
stol
stol -0.001
stol x
draw
draw on
draw maybe
draw off
clos
inpu straight
cu
0 0
50 0.04
100 0
return
open
inpu arc
cu
0 0
5 4.95
10 0
cu
15 5.05
20 0
inpu bad3
tip
0 0
1 0
cu
2 1
3 0
tip
x 1
inpu bad
xyz
inpu blank

inpu missing
tip
0
xyz
help
retu
check
stri
summ
rang 1 3
node
misc
retu
retu
string
rese
y
retu
check
stri
summ
retu
retu
stop
