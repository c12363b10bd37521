time 1
switch
call c2.cmd
return
time 11
switch
call c3.cmd
return
time 13
switch
