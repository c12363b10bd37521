switch
call asks.cmd
time 301
