time 4
switch
call c5.cmd
