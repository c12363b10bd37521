arel
give
100 -50       200 -50      200 50      100 50                               -0.03 [east]
retu
* This comment runs on past column 80; what the cut drops of it is never read, so nothing is said here.
