// The reference points as solution-file records.
#include <cstdint>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/model/records.hpp"

namespace engine {

// Passes the head, position, constant and set columns to RecMove in one fixed order, layerCount
// entries each, so the layer count must be in place before the call.
void RefRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  RefPointsData& r = RefPoints;
  const std::int32_t nL = LayerTable.layerCount;
  RecMove(r.head.begin(), nL, unit, mode, status);
  RecMove(r.position.begin(), nL, unit, mode, status);
  RecMove(r.constant.begin(), nL, unit, mode, status);
  RecMove(r.set.begin(), nL, unit, mode, status);
}

}  // namespace engine
