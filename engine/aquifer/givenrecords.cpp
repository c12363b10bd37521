// Rain, uniform flow and ponds as solution-file records; the ponds as layout-file circles.
#include <cmath>
#include <complex>
#include <cstdint>
#include <string>

#include "engine/aquifer/given.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/model/records.hpp"
#include "engine/shell/editform.hpp"

namespace engine {

namespace given_msg {
inline constexpr const char* kRecPonds1 = "+++NUMBER OF PONDS READ FROM RESTART FILE IS ";
inline constexpr const char* kRecPonds2 = "AND EXCEEDS MACIMUM ALLOWABLE NUMBER (";
inline constexpr const char* kRecPonds3 = "); I/O ABORTED+++";
}  // namespace given_msg

void PondRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  using namespace given_msg;
  GivenDataData& g = GivenData;
  std::int32_t ponds = g.gvPondCount;  // stored only once it fits
  RecMove1(ponds, unit, mode, status);
  if (!RecordCountFits(ponds, kGvMaxPonds, status, -2, std::string(kRecPonds1) + FmtI(ponds, 5),
                       std::string(kRecPonds2) + FmtI(kGvMaxPonds, 5) + kRecPonds3))
    return;
  g.gvPondCount = ponds;
  const std::int32_t nL = LayerTable.layerCount;
  RecMove1(g.gvRainN, unit, mode, status);
  RecMove1(g.gvRainCentre, unit, mode, status);
  // A^2, B^2, the rain angle and the uniform-flow angles of layers 1 to 4 (5 and 6 are not in the file).
  float seven[7] = {g.gvRainA2, g.gvRainB2, g.gvRainAngle, g.gvUniformAngle(1), g.gvUniformAngle(2),
                    g.gvUniformAngle(3), g.gvUniformAngle(4)};
  RecMove(seven, 7, unit, mode, status);
  RecMove(g.gvUniformDirection.begin(), nL, unit, mode, status);
  RecMove(g.gvUniformQ0.begin(), nL, unit, mode, status);
  RecMove(g.gvPondCentre.begin(), g.gvPondCount, unit, mode, status);
  RecMove(g.gvPondRadius.begin(), g.gvPondCount, unit, mode, status);
  RecMove(g.gvPondRate.begin(), g.gvPondCount, unit, mode, status);
  if (mode == 'I' && status == 0) {
    g.gvRainA2 = seven[0];
    g.gvRainB2 = seven[1];
    g.gvRainAngle = seven[2];
    for (std::int32_t L = 1; L <= 4; ++L) g.gvUniformAngle(L) = seven[2 + L];
    // The angles of layers 5 and 6 follow from their directions e^(-i theta).
    for (std::int32_t L = 5; L <= nL; ++L) {
      const std::complex<float> d = g.gvUniformDirection(L);
      g.gvUniformAngle(L) = d == std::complex<float>(0.0f, 0.0f) ? 0.0f : -std::arg(d) / kGvDegree;
    }
  }
}

void PondLayout(std::int32_t unit, std::int32_t& status, std::int32_t activeLayer) {
  if (activeLayer != 1) return;
  const GivenDataData& g = GivenData;
  for (std::int32_t i = 1; i <= g.gvPondCount; ++i) RecCircle(g.gvPondCentre(i), g.gvPondRadius(i), unit, status);
}

}  // namespace engine
