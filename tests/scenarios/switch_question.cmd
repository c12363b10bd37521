switch
call middle.cmd
return
time
switch
call outer.cmd
return
time
stop
