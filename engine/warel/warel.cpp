// Tables of the well area elements: the settings with the warel table set, the Bessel-well table
// set and the side coefficient arrays' movers.
#include "engine/warel/warel.hpp"

namespace engine {

WarelDataData WarelData;
BesselTableSet BwTableSet;
WarelRecordMoversData WarelRecordMovers;

}  // namespace engine
