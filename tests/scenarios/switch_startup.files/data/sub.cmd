time 5
tste
