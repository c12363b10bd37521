* A clockwise square, a triangle and an L-shaped polygon: areas, averages, selection, tolerances.
POLY
INPUT SQUARE
0 0 [SW]
0 10 [NW]
10 10
10 0
AREA 1
XYAV 1
INPUT Tri
0 0
4 0
0 3
AREA 2
XYAV 2
INPUT ell
0 0
10 0
10 1
1 1
1 10
0 10
XYAV 3
AREA 0
XYAV 9
AREA
SELE -1
SELE -3
SELE 9
SELE
SELE x
TNOD
TNOD 1e-6
TNOD
TSID
TOL 1e-9
TOL
DRAW ON
RETU
