* The IO menu's answers: only the first letter counts; RETURN and r leave; an empty line is read
* again; DIFGRID cannot be written; a layout cannot be read; a grid written and read back.
SAVE
X
Return
READ

r
SAVE
DIFGRID
READ
LAYOUT
sol.dat
R
AQUI
PERM 10
THIC 20
BASE 0
RETU
REFE
0 0 30
RETU
GIVE
UNIF 1 0
RETU
SOLV
SAVE
solution
model.sol
READ
S
nothing.sol
R
READ
Sol
model.sol
STOP
