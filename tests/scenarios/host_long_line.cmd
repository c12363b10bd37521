* A line whose text goes on past column 80 is not run: after its echo (80 columns) an error line
* names the last column of its text, for typed lines (the first AREL line) and command-file lines
* (the AREL line of cut.cmd, by its number there) alike; the AREL menu goes on with the next line.
* Blanks alone after column 80 and a comment that runs on past it are no text: nothing is said.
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
