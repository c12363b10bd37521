* A grid of heads exported for GIS: an ESRI ASCII raster and a Surfer grid.
*
* A wellfield by a river: one aquifer (k = 10 m/d, 20 m thick), regional
* flow of 0.5 m2/d towards east, two wells (400 and 300 m3/d) and a river of
* head line sinks at x = 600 (head 30). GRID 40 evaluates the head at 41 by
* 41 points, 50 m apart, over the window (-1000,-1000) to (1000,1000); SWRI
* writes them as the Surfer text grid heads.grd, AWRI as the ESRI ASCII
* raster heads.asc (cells centred on the grid points), WRIT as x, y, head
* lines in heads.xyz. Heads fall from 33.5 in the west to the cone of the
* wells (28.4 at the north well's centre). GDAL reads both grids:
*   gdalinfo -mm heads.asc
*   gdal_contour -a head -i 0.5 heads.asc contours.gpkg
TITL
head grid
AQUI
PERM 10
THIC 20
BASE 0
RETU
GIVE
UNIF 0.5 0
RETU
WELL
GIVE
0 0 400 0.3 [north]
0 -300 300 0.3 [south]
RETU
LINE
HEAD
600 -1200 600 -400 30 [river]
600 -400 600 400 30
600 400 600 1200 30
RETU
REFE
-2000 0 36
RETU
SOLV
WIND -1000 -1000 1000 1000
GRID
HEAD
GRID 40
GRID
SWRI
GRID
heads.grd
RETU
AWRI
GRID
heads.asc
RETU
WRIT
heads.xyz
RETU
STOP
