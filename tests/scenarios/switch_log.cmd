switch
log on
return
time 3
switch
log app
log off
log app
return
time 4
file log.txt
switch
log on mylog.txt
return
tste 2
switch
log off
return
file mylog.txt
stop
