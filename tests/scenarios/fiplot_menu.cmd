* FIPLOT: RECO without ON or OFF, a recording of one picture, RECO OFF twice, the help file.
fiplot
reco
reco on
plot.rec
retu
page
fiplot
reco off
reco off
xyz
help
retu
stop
