* The second run of zone_wall.cmd: read its solution file, zone_wall.sol,
* in the same directory, and ask CHECK the same questions without solving.
* The heads and discharges equal those of the first run, digit for digit.
READ
SOLU
zone_wall.sol
CHEC
HEAD -1000 0
HEAD -300 0
HEAD 100 0
HEAD 490 0
HEAD 510 0
HEAD 490 350
DISC -100 0
DISC 700 0
RETU
STOP
