* The IO menu's answers: only the first letter counts; RETURN and r leave; an empty line is read
* again; a script's line that is no answer gives the question up and runs as a command (X is none
* of the main menu's); DIFGRID cannot be written; a layout cannot be read; a file that does not exist is
* refused naming it, nothing asked; a grid written and read back.
SAVE
X
READ
Return
READ

r
SAVE
DIFGRID
READ
LAYOUT
sol.dat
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
READ
Sol
model.sol
STOP
