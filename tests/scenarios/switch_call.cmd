switch
call c1.cmd
time
switch
input inp.cmd
switch
prefix
end
time
stop
