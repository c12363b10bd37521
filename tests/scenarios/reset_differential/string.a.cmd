* Geometry strings: open with tips and curves, closed, straight by the tolerance, drawn.
STRING
STOL 0.01
DRAW ON
OPEN
INPU WALL
T
-10 20
-5 20
CU
0 20
5 21
T
10 20
R
CLOS
INPU LAKE
CU
100 0
110 10
100 20
CU
90 10
100 0
R
OPEN
INPU LINE
CU
0 300
10 300.00001
20 300
R
RETU
