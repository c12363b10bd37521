* A transient well of 100 from time 0 with S 0.2 in a confined layer (T 200), heads at time 2.
aqui
perm 10
thic 20
base 0
retu
refe
10000 0 50
retu
well
twel
0 0 [theis]
100 0.3 0 0.2
retu
time 2
solv
chec
head 10 0
head 0 50
head 100 0
retu
stop
