* LAYO with the box grid drawn: 2 columns by 1 row, the window edges, the centres.
SUPE
BWIN 0 0 20 10
XBOX 2
DRAW ON
RETU
LAYO
end of layout
stop
