* A line longer than 80 characters keeps its 80 columns. When the cut drops more than blanks, an
* error line says so, for typed lines (the first AREL line) and command-file lines (the AREL line of
* cut.cmd) alike; blanks alone after column 80 and a comment that runs on are no loss.
aqui
perm 10
thic 10
base 0
retu
arel
give
-50 -50       50 -50       50 50       -50 50                               -0.01
-50 60        50 60        50 160      -50 160   0.02                                          
retu
switch
call cut.cmd
chec
arel
rang give 1 3
bval
retu
retu
stop
