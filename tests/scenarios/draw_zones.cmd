* LAYO with zone polygons, property and measured-head points, coinciding control points.
AQUI
PERM 1
POLY
INPUT BIG
0 0
100 0
100 100
RETU
PERM 60 20 4
MHEA
10 5 12 [MH1]
RETU
REFE
0 0 20
RETU
WELL
HEAD
-100 100 18 0.3
-100 100 18 0.3
RETU
COIN 1 CHEC
LAYO
end of layout
stop
