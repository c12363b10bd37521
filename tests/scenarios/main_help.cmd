HELP
COMM
FILE nofile.txt
FILE
stop
