* TRACE: the section along a recorded pathline (SECT): its input level (factor, lower boundaries,
* window, help, errors), the pathline in section coordinates, a pathline traced in the section, the
* start point off the path, the section file (SSAV) and its replay (SREA) with a factor.
AQUI
PERM 10
THIC 20
BASE 0
RETU
GIVE
UNIF 1 0
RETU
REFE
0 150 30
RETU
SOLV
TRAC
CURS OFF
SSAV
section.pth
STAR
-150 10 TRAC 15
-100 10 SECT
VFAC
VFAC 5
VFAC 10 W
VFAC -1
LOWB
LOWB OFF
HELP
BOGUS
PLOT
40 50 TRAC
9999 50 TRAC
RETU
TRAC
SREA 2
section.pth
STAR
this line is the pause
RETU
STOP
