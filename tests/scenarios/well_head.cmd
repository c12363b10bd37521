* A head-specified well (head 45, radius 0.3) in a confined layer (T 200), reference head 50 at
* distance 1000: its discharge is 2 pi T (50 - 45) / ln(1000 / 0.3).
aqui
perm 10
thic 20
base 0
retu
refe
0 1000 50
retu
well
head
0 0 45 0.3 [hw]
retu
solv
chec
well
rang head 1
disc
cont
retu
head 10 0
retu
stop
