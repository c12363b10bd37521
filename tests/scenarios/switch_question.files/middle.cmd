switch
call asks.cmd
yes
return
time 7
