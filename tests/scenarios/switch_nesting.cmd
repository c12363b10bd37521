switch
call c1.cmd
time
switch
call nothere.cmd
back
return
time
stop
