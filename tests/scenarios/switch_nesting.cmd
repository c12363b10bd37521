switch
call c1.cmd
time
switch
call nothere.cmd
switch
back
return
time
stop
