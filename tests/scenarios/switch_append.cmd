switch
output echo app old.txt
return
time 3
switch
output echo off
output echo app fresh.txt
output echo off
output echo on out.txt
n
input answers.cmd
file SLTEMP.DAT
stop
