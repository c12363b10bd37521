* The capture zone of a supply well, by backward pathlines for three travel
* times.
*
* One confined aquifer (k = 10 m/d, 20 m thick, porosity 0.25), regional
* flow of 0.5 m2/d towards east (+x) and a well pumping Q = 500 m3/d at the
* origin. Far upstream (west) the well draws from a strip Q/Q0 = 1000 m wide;
* the stagnation point lies Q/(2 pi Q0) = 159 m downstream, where CHECK finds
* (almost) no discharge.
*
* TRACE starts eight pathlines around the well (WGEN) and follows them
* backward in time, stopped after 1, 5 and 10 years (365, 1825 and 3650
* days): the ends of each set outline the area from which water reaches the
* well within that time. A pathline file holds the pathlines of one STAR
* (CONT ends it), so each set goes to its own file, named by SAVE before its
* STAR: capture1.pth, capture5.pth and capture10.pth. The listing shows a
* point every 100 m of path (WRIT 100) with the time counted back
* (negative); a pathline's last stretch, shorter than 100 m, is in the file
* but not listed. The line started downstream creeps towards the stagnation
* point; the others head west and spread out. The files' last points lie
* 137, 378 and 620 m upstream (west) and 87, 139 and 154 m downstream: the
* zone grows with time upstream, while downstream it stops short of the
* stagnation point.
TITL
capture zone
AQUI
PERM 10
THIC 20
BASE 0
PORO 0.25
RETU
GIVE
UNIF 0.5 0
RETU
WELL
GIVE
0 0 500 0.3 [supply]
RETU
REFE
-3000 0 40
RETU
SOLV
CHEC
HEAD 0 0.3
DISC 159.15 0
DISC -500 0
RETU
WIND -1500 -1000 500 1000
TRAC
CURS OFF
SET
BACK ON
WRIT 100
TERM TIME 365
RETU
SAVE
capture1.pth
STAR
0 0 WGEN 8
CONT
SET
TERM TIME 1825
RETU
SAVE
capture5.pth
STAR
0 0 WGEN 8
CONT
SET
TERM TIME 3650
RETU
SAVE
capture10.pth
STAR
0 0 WGEN 8
CONT
RETU
STOP
