time 3
