switch
bogus
input
input input.dat
input nothere.txt
input nothere.txt 20
lu
output x.txt 9
messages x.txt 23
overwritefiles app
overwritefiles
prefix foo
prefix echo
y
messages nul
lu
messages CONtmpX
messages echo off
lu
end
stop
