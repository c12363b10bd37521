* Two pumping wells, a river and regional flow in one confined aquifer:
* solve, then ask CHECK for heads, a discharge and the flow to the river (its
* default passes fall short beside the river, said; more passes meet 1E-3).
TITL
wells
AQUI
PERM 10
THIC 20
BASE 0
RETU
GIVE
UNIF 0.5 0
RETU
WELL
GIVE
0 0 400 0.3 [north_well]
0 -200 250 0.3 [south_well]
HEAD
-300 100 27 0.3 [head_well]
RETU
LINE
HEAD
400 -500 400 500 29 [river]
RETU
REFE
-2000 0 32
RETU
SOLV
CHEC
HEAD 0 100
HEAD 200 -100
HEAD 400 0
HEAD -300 100.3
HEAD -2000 0
DISC 100 0
NDIS 390 -600 390 600
NDIS 390 -600 390 600 1E-3 8
WELL
RANG HEAD 1
DISC
CONT
RETU
LINE
RANG HEAD 1
CONT
RETU
REFE
CONT
RETU
RETU
STOP
