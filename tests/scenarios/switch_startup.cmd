time
tste
switch sub.cmd
time
stop
