chec
stri
summ
retu
retu
stop
