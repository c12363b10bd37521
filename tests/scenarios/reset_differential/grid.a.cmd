* Uniform flow and a well, solved; a window and a title; a grid of leakage, then one more grid.
AQUI
PERM 10
THIC 20
BASE 0
RETU
GIVE
UNIF 1 0
RETU
REFE
0 500 30
RETU
WELL
GIVE
-50 0 300 0.3
RETU
SOLV
WIND -300 -250 300 250
GRID
TITL
MODEL A
ELEV 5
LEAK
GRID 15
GRID 12
