switch
prefix
prefix input data
prefix output out/dir
prefix read ../r
prefix save s:
prefix help h/
prefix
input sub.cmd
switch
prefix
prefix input pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp
prefix
input d:model.dat
input model.dat
prefix input
prefix output
prefix read
prefix save
prefix help
prefix
return
stop
