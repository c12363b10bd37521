time 2
switch
end
time 22
