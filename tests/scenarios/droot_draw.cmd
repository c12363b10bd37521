* Drawing of double-root elements: a drain with two poles and their images
* (PDRAW), then the double-root check's LAYOUT of the same layer.
droo
pdraw
cont 3
pole 2 1
drai
20 0 30 0
retu
layo
end of layout
chec
droo
layo
end of layout
retu
retu
stop
