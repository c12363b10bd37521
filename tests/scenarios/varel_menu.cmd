* VAREL settings, drawing switches and refusals without any polygon.
vare
draw
draw on
draw off
draw stor bott on
draw stor all on
draw give bott on
draw leak
draw give top maybe
fter 60
fcte 60
apte 1
apte 12
apte 5
apte
node
node 1e-6
node
exac
root 2 4
appr
resi
give cons
retu
vare
lkup
lkup on
layer 1
leak
retu
vare
thic
poro x
xyz
p 0.25
t
bott
extr on
pare on
give
mres
pare off
poly nokey
poly inf
dune
rese
yes
retu
stop
