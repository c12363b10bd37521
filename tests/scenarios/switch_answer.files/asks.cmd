well
give
0 0 100 0.2
return
reset
