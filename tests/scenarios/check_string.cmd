* STRING-CHECK on two geometry strings: summary, ranges (refused and valid), node and segment
* listings, and the drawing of a range.
string
inpu WALL
cu
0 0
5 1.5
10 0
tip
20 0
cu
25 -2
30 0
return
clos
inpu RING
cu
0 10
5 11
10 10
cu
5 9
0 10
return
retu
check
stri
summ
node
misc
layo
the line that ends the empty drawing
rang 3
node
rang 2 1
rang 0
rang 1 x
rang 1 2
node
misc
rang 2
layo
done drawing
page
xyz
help
retu
retu
stop
