switch
output results.txt
output echo on out.txt
output echo on about.txt
messages echo on echo_file_with_a_name_of_forty_characters.txt 20
log on
lu
errors echo on about.txt
output echo on about.txt
output CONtmpX
input echo on NUL
lu
log off
return
stop
