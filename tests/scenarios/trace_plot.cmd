* TRACE: the grid and plot sub-dialogues on the TRACE store (the kept grid comes back at the
* Closing), the picture commands, layer, reset, help, the settings levels and the section files
* (SSAV, SREA with its pause).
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
WIND -100 -100 100 100
GRID 10
PLOT
d 3
CONT
PAGE
LAYE 1
LAYO
CONT
VIEW
PSET
RETU
HELP
TRAN
VALU
RETU
SET
MAXS
RETU
RESE
YES
SSAV
section.pth
SREA 2
no-such-file.pth
SREA
section.pth
STAR
this line is the pause
PLOT
SWIT
RETU
RETU
STOP
