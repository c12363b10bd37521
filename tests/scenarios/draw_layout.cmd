* A small model drawn by LAYO: wells, a line sink, a pond and a polygon.
well
give
10 20 5
-30 40 2
retu
line
give
0 0 100 50 0.5
retu
given
pond
-50 -60 25 0.001
retu
poly
draw on
input blk
0 0
10 0
10 10
retu
layo
end of layout
wind
stop
