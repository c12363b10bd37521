time 3
switch
call c4.cmd
