switch
call asks.cmd
time 201
no
time 202
