time 5
switch
call c6.cmd
