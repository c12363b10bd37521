// After a solve: aquitard data that no element reads. The data points only shape the resistances
// and heads that variable area elements, well area elements and Bessel wells take; without such an element the
// layers they lie between are not joined and no water passes them.
#include <set>
#include <string>
#include <tuple>

#include "engine/aquifer/polygon.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/shell/posform.hpp"
#include "engine/solver/solver.hpp"
#include "engine/varel/varel.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

namespace {

// True when some element reads data of this kind.
bool Read(std::int32_t kind) {
  if (WaCount() > 0 || BesselWellData.count > 0) return true;
  switch (kind) {
    case kAtLeakage: return MlNumLeaky() > 0;
    case kAtResistance: case kAtHead: return MlNumResistance() > 0;
    default: return MlNumMResistance() > 0;
  }
}

const char* KindWord(std::int32_t kind) {
  switch (kind) {
    case kAtResistance: return "RRES";
    case kAtLeakage: return "LRES";
    case kAtMultiResistance: return "MRES";
    case kAtHead: return "FHEA";
    default: return "MFHE";
  }
}

}  // namespace

void SayUnreadAquitards() {
  using namespace solver_msg;
  const AquitardPointsData& a = AquitardPoints;
  std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>> said;
  for (std::int32_t i = 1; i <= a.pointCount; ++i) {
    const AtPoint& p = a.points(i);
    if (Read(p.kind)) continue;
    if (!said.insert({p.polygon, p.kind, p.layer, p.side}).second) continue;
    const std::int32_t store = p.polygon >= 1 && p.polygon <= a.polygonCount ? a.polygons(p.polygon).storePolygon : 0;
    std::string where;
    if (p.kind == kAtLeakage) {
      where = kUnreadBetween + std::to_string(p.side) + kUnreadAnd + std::to_string(p.side + 1);
    } else {
      where = kUnreadLayer + std::to_string(p.layer) + (p.side == 1 ? kUnreadTop : kUnreadBottom);
    }
    SayWrapped(3, kUnread1 + std::string(KindWord(p.kind)) + kUnread2 + BnName(store) + where +
                      (p.kind == kAtLeakage ? kUnreadJoin : kUnreadFeed));
  }
}

}  // namespace engine
