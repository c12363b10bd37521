* Given wells of 100 at the origin, reference points at distance 1000: a confined layer 1
* (k 10, H 20, T 200, head 150) and an unconfined layer 2 (k 10, base 0, head 20).
aqui
perm 10
thic 20
base 100
laye 2
perm 10
thic 100
base 0
retu
refe
laye 1
1000 0 150
1000 0 20
retu
well
laye 1
give
0 0 100
laye 2
give
0 0 100 0.3 [unconfined]
retu
solv
chec
laye 1
head 1 0
head 0 10
head -60 80
laye 2
head 1 0
head 0 10
head -60 80
retu
stop
