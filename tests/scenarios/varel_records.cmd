* Varels of every kind entered by menu, saved to a solution file, the model reset and the file
* read back: the VAREL summary and listings are the same before and after; a truncated file is
* refused and the model in memory is kept.
poly
input /sq
0 0
10 0
10 10
0 10
input /tri
20 0
30 0
25 10
input /cst
40 0
50 0
50 10
retu
atar
poly /sq
rres
5 5 250
fhea
5 5 8
retu
nste 2
vare
give poly
/sq 7 7 0.001
/sq 8 8 0.002 [g2]
give cons poly
/cst 45 2 0.005 [const]
resi poly
/sq 1 1 100 12
/sq 1 2 100 12 3 [r2]
mres poly
/tri 22 1
/tri 23 1 4 [m2]
layer 2
lkup on
leak poly
/sq 5 5 300 0.2
/sq 5 6 0.25
layer 1
stor poly
/sq 4 4 [s1]
0.1 1
0.2 2
0.3 3
retu
chec
vare
summ
rang give 1 2
bval
rang resi 1 2
bval
rang mres 1 2
bval
rang stor 1
bval
rang cons 1
disc
laye 2
rang leak 1
bval
retu
retu
save
s
a.sol
rese
y
chec
vare
summ
retu
retu
read
s
a.sol
chec
vare
summ
rang give 1 2
bval
rang resi 1 2
bval
rang mres 1 2
bval
rang stor 1
bval
rang cons 1
disc
laye 2
rang leak 1
bval
retu
retu
stop
