* TRACE: backward pathlines around a well (WGEN), the pathline listing, the trace settings kept,
* a recording file (SAVE) read back and drawn (READ), and SECT on it.
AQUI
PERM 10
THIC 20
BASE 0
RETU
GIVE
UNIF 1 0
RETU
WELL
GIVE
0 0 200 0.5
RETU
REFE
0 150 30
RETU
SOLV
TRAC
CURS OFF
SET
BACK ON
WRIT 100
TERM TIME 2000
RETU
SAVE
paths.pth
STAR
0 0 WGEN 2 10
CONT
READ
paths.pth
STAR
-100 0 SECT
SECT
CONT
SET
TERM OFF
WRIT
BACK OFF
RETU
STAR
SECT
RETU
STOP
