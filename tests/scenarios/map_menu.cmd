* MAP: typed curves and point series, a bad point line, the map window, the limits, the drawing
* switch, the map file written and read back, and a file that is not a map file.
wind 0 0 100 100
map
curv
0 0
10 0
10 10
wind 0 0 50 50
poin
5 5
1 z
6 6
curv
mapw
maxi
plot
plot on
save
map.bin
rese
read
map.bin
read
notamap.txt
plot on
retu
layo
end of layout
stop
