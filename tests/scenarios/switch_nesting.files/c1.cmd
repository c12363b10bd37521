time 1
switch
call c2.cmd
