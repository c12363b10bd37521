* WIND, VIEW, PAGE and DRAWSET; a refused line changes nothing.
wind 0 0 0 5
x -100 -50 300 250
wind
wind 10 0 0 10
wind 0 0
wind a b c d
wind 5 5 5 5
wind 1 2 1 3
again 0 0 10 20
wind
view 1.0 0.5 0.25
view x
page
pset
lcty 6 9
pmhi 3 1
pmhi 1 2
pmty 11 3
pmty 0 1
pmty 1 2
lcty 1 2
lcty 2 11
pale 0
pale x
pale 9
text on 9
text on x
text maybe
prin
foo
auto off
mous
retu
well
give
10 20 5
retu
layo
end of layout
stop
