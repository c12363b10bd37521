* A zone of higher conductivity and an impermeable wall, solved and saved to
* a solution file; zone_wall_read.cmd reads it back in a second run.
*
* One aquifer (k = 10 m/d, 20 m thick) with regional flow of 0.5 m2/d towards
* east and head 40 at (-2000,0). A buried gravel channel (the polygon GRAVEL,
* 600 by 300 m) has k = 60 m/d; its boundary is carried by doublets. A sheet
* pile wall (an impermeable double-root element) stands across the flow at
* x = 500, from y = -300 to 300.
*
* What to look at in CHECK: the flow crowds into the gravel (1.08 m2/d
* instead of 0.5) and its gradient there is small (Q/T = 1.08/1200); the wall
* dams the water: 34.76 just upstream of it against 33.17 just downstream,
* and in its shadow at (700,0) only 0.30 m2/d flows. SAVE SOLU writes the
* model with its solved strengths to zone_wall.sol; the second run reads it
* and CHECK gives the same heads without solving again.
TITL
zone and wall
AQUI
PERM 10
THIC 20
BASE 0
PORO 0.25
POLY
INPUT GRAVEL
-400 -150
200 -150
200 150
-400 150
RETU
PERM -100 0 60
RETU
GIVE
UNIF 0.5 0
RETU
REFE
-2000 0 40
RETU
DROO
IMPE
500 -300 500 300 [wall]
RETU
SOLV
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
SAVE
SOLU
zone_wall.sol
STOP
