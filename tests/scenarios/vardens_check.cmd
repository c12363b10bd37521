* VARDENS-CHECK: the settings before any point (-1 for scale and delta), ranges of point ordinals,
* the control report, head and potential with density at points in space, the specific discharge,
* points outside every aquifer or in a separating layer, and LAYER making the layer active.
AQUI
PERM 10
THIC 20
BASE 0
LAYE 2
PERM 5
THIC 10
BASE -30
RETU
CHEC
VDEN
SUMM
RANG 1 1
CONT
RETU
RETU
VDEN
XYZ
SOLV 5
DENS
DBLE 0.01
HSCA 0.5
DELT 2
INPU
0 0 5 1010
100 0 15 1020
0 100 10 1015
50 50 2 1012
200 200 18 1030
RETU
CHEC
VDEN
SUMM
CONT
RANG 3 9
CONT
RANG 9 9
RANG 4 2
CONT
RANG
RANG 1 X
POTH 10 0 20 1000
HTPO 10 0 20 4.75
POTH 10 0 25 1000
HTPO 10 0 -25 5
SDIS 10 0 25
SDIS 10 0 -25
SDIS 10 10 -35
POTH 10 0 -10 5
SDIS 10 0 -10
LAYE 1
RETU
RETU
STOP
