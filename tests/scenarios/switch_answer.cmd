switch
call answers.cmd
return
switch
call leaves.cmd
yes
time 3
stop
