time 2
switch
call c3.cmd
