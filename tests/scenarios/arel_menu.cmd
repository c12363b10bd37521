* Area elements by command: entry in both forms, refused lines and settings, the drawing
* switches, and the drawing and layout records of the elements.
arel
help
give
0 0 10 0 10 10 0 10 -0.001 [rain]
0 0 10 0 10 10 0 10
0 0 10 0 20 0 30 0 1
resi
20 0
40 0
40 10
20 10
0.5 2.0 3.0 [pond]
20 0 40 0 40 10 20 10 0.5 2.0 abc
20 0 40 0 40 10 20 10 0 2.0
lkup on
leak
0 20 10 20 10 30 0 30 100
draw
draw give top on
draw leak all on
draw resi
draw mres all off
draw off
draw
draw give top on
draw resi all on
draw leak bott on
rarf 0
rarf abc
rart 0.002
thic -1
xyz
retu
wind -10 -10 50 50
layo
end of layout
grid
swri
layo
out.lay
retu
retu
stop
