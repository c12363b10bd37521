prefix output out
return
time 7
