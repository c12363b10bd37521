* Backward paths around the head well and from beside the pumping well, forward paths to the
* river with time markers, and a discharge line: as a new program traces them.
TRAC
CURS OFF
SET
MARK
TERM
BACK
BACK ON
MARK TIME
TERM TIME 7300
WRIT 400
RETU
STAR
TOL
-300 100 WGEN 4
2 -200 TRAC
100 100 NDIS
120 150 ENDD
CONT
SET
BACK OFF
MARK TIME 500
WRIT
RETU
STAR
-1000 300 TRAC
RETU
RETU
