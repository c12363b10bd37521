switch
call deep.cmd
return
time 9
