* Two aquifers joined by leaky area elements, with a river, wells, regional
* flow and recharge.
*
* Layer 1, the upper aquifer (base 20, 10 m thick, k = 10 m/d), takes 0.5 mm/d
* of recharge over a square kilometre (a given area element) and drains to a
* river of head line sinks at x = 600 (head 30); regional flow runs east.
* Layer 2, the lower aquifer (base -10, 20 m thick, k = 25 m/d), is pumped by
* two wells (300 and 200 m3/d). The clay between them is tight except in a
* window of 600 m square, four leaky area elements of resistance 500 days.
*
* What to look at in CHECK: near the wells the head of layer 2 lies below
* that of layer 1 (30.85 against 31.14 at (150,-150)), so water leaks down
* through the window at (31.14 - 30.85)/500 = 5.7E-4 m/d. Leakage is the
* vertical flow through the boundary, positive upward: the same -5.7E-4 at
* the bottom of layer 1 and at the top of layer 2, and -5E-4 (the recharge)
* at the top of layer 1. The wells' discharges are positive (pumped out).
* The area elements' discharges count upward flow positive too: -500 m3/d
* for the recharge, -393 for the window (393 of the 500 pumped come down
* through it, the rest from the lower aquifer around). The flux
* across a line just west of the river, drawn from south to north, is -478
* m3/d: it counts flow from right to left of the line's direction positive,
* and here water crosses it eastward, into the river.
TITL
two aquifers
AQUI
PERM 10
THIC 10
BASE 20
RETU
LAYE 2
YES
AQUI
PERM 25
THIC 20
BASE -10
RETU
LAYE 1
GIVE
UNIF 0.2 0
RETU
REFE
-2000 0 36
RETU
LINE
HEAD
600 -800 600 -400 30 [river]
600 -400 600 0 30
600 0 600 400 30
600 400 600 800 30
RETU
AREL
GIVE
-600 -500 400 -500 400 500 -600 500 -0.0005 [recharge]
BOTT
LEAK
-300 -300 0 -300 0 0 -300 0 500 [window]
0 -300 300 -300 300 0 0 0 500
0 0 300 0 300 300 0 300 500
-300 0 0 0 0 300 -300 300 500
RETU
LAYE 2
WELL
GIVE
60 -80 300 0.2 [south]
-90 110 200 0.2 [north]
RETU
REFE
-2000 0 31
RETU
SOLV
CHEC
HEAD 150 -150
HEAD -1000 0
TOP
LEAK 150 -150
WELL
RANG GIVE 1 2
DISC
RETU
LAYE 1
HEAD 150 -150
HEAD -1000 0
BOTT
LEAK 150 -150
TOP
LEAK 150 -150
NDIS 550 -800 550 800
AREL
LAYE 1
TOP
RANG GIVE 1
DISC
BOTT
RANG LEAK 1 4
DISC
RETU
RETU
STOP
