* The main menu at work: title, layers, leakage boundary and time control.
TITL
first model
TITL

LAYE 2
YES
UPPE OFF
TIME 0.0
TSTE 0.25
NSTE 4
COIN
SOLV
STOP
