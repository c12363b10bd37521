prefix input
return
time 4
