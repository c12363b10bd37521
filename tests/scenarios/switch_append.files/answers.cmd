output echo on other.txt
yes
return
time 7
switch
output echo off
return
