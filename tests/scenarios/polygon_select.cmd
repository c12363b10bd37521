* SELECT counting back from the last polygon, down to the most negative int32.
POLY
INPUT ONE
0 0
1 0
1 1
INPUT TWO
0 0
2 0
2 2
SELE -1
SELE -2
SELE -2147483647
SELE -2147483648
SELE 2147483647
RETU
stop
