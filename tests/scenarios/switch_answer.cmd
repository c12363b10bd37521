switch
call answers.cmd
return
switch
call leaves.cmd
maybe
yes
time 3
stop
