* A Bessel well without a label in a triangle (the table set is built again: the reset keeps it).
AQUI
PERM 10
THIC 20
BASE 0
RETU
POLY
INPUT TRI
-300 -200
400 -250
50 300
RETU
REFE
1000 0 50
RETU
WARE
EXAC
POLY TRI
WELL
20 10 80 0.2
RESI 1000
BOUN 1
RETU
RETU
SOLV
