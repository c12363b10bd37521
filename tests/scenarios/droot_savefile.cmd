* A double-root wall solved with RAD 3 and saved; after a reset and a read the heads are those of
* the solved model (the file carries the radius).
AQUI
PERM 10
THIC 20
BASE 0
RETU
GIVE
UNIF 1 0
RETU
REFE
200 300 30
RETU
DROO
RAD 3
CONT 3
IMPE
0 -10 0 10 [wall]
RETU
SOLV
CHEC
HEAD 0.3 5
HEAD -0.3 5
HEAD 3 12
RETU
SAVE
S
model.sol
RESE
Y
READ
S
model.sol
CHEC
HEAD 0.3 5
HEAD -0.3 5
HEAD 3 12
RETU
