switch
call logs.cmd
no
return
time 8
