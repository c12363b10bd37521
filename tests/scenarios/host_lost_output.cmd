* A log, then an output echo, on a full disk (/dev/full): each says so at its
* first lost line, the close says why, the stop says it again, and the run
* ends with the host's failure status.
switch
log on /dev/full
yes
return
time 3
switch
log off
output echo on /dev/full
yes
return
time 4
stop
