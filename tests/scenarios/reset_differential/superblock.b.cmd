* Superblocks turned on without a window of their own: they box the plot window.
AQUI
PERM 10
THIC 20
BASE 0
RETU
WELL
GIVE
12 13 100 0.1
RETU
REFE
1000 0 30
RETU
SUPE
XBOX 4
RETU
SOLV
