* A model in short numbers, solved and saved; numbers_savetxt is the same model
* with its numbers as numerical tools write them by default.
AQUI
PERM 10
THIC 20
BASE 0
RETU
GIVE
UNIF 1 0
RETU
REFE
0 1000 50
RETU
WELL
GIVE
1500 20 250
-300 -400 -120
RETU
SOLV
CHEC
PERM 0 0
THIC 0 0
HEAD 1500 20.2
HEAD 1.5 2.2
HEAD -300 -399.7
RETU
SAVE
S
model.sol
STOP
