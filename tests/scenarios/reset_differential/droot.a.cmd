* Double-root elements of every kind, some with poles, drawn with their poles, solved.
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
DROO
RAD 2.5
TOL 0.002
PDRAW
DELT 0.3
CONT 3
POLE 0 1
CRAC
-400 -300 -380 -300 500 0.5 0.25 [crack]
CANA
-350 -310 -350 -290 43 [canal]
LEAK
-300 -310 -300 -290 50 0.4 0.35 [leaky]
DRAI
-250 -310 -250 -290 [drain]
CONT 5
POLE 2 1
IMPE
-200 -310 -200 -290 [wall]
RETU
SOLV
