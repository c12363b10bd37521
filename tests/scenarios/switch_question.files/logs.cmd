switch
log on old.log
