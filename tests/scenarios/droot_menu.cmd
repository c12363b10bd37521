* DROOT menu: every kind, labels, control points per element, the pole
* settings and their warnings, refused settings and element lines, RETU.
DROO
HELP
CRAC
0 0 10 0 500 0.1 0.25 3 [crack]
0 5 10 5 0 1 0.3
CANA
0 10 10 10 12.5 [canal]
LEAK
0 20 10 20 50 0.5 0.4 2
DRAI
0 30 10 30 abc
3 3 3 3
0 40 10 40
POLE 1 3
POLE 2 11
POLE -1 2
POLE 3 2
CONT 9
POLE 3 2
IMPE
0 50 10 50
RAD 0
DELT 1
TOL 0.7
CONT 0
XYZ
RETU
CHEC
DROO
SUMM
RANG IMPE 1
POLE
RETU
RETU
STOP
