* Impermeable wall of length 20 across uniform flow (Q0 = 1 along x,
* T = 200, head 30 at (200, 300)): Omega = -sqrt(z^2 + 100) + constant, so the
* heads at (+-0.3, 5) differ by 2 Re sqrt(z^2 + 100) / 200 = 0.0866, a_1 is
* -Q0 a R = -20 and QN is zero.
AQUI
PERM 10
THIC 20
BASE 0
RETU
GIVE
UNIF 1 0
RETU
REFE
200 300 30
RETU
DROO
CONT 3
IMPE
0 -10 0 10 [wall]
RETU
SOLV
CHEC
HEAD 0.3 5
HEAD -0.3 5
HEAD 0 12
DROO
RANG IMPE 1
ENDS
0VAR
CONT
RETU
CONT
RETU
STOP
