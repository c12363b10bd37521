// WELL AREA-ELEMENT CHECK: the warels of a well in the current layer and the summary of the warels
// with the WAREL settings.
//
// Index:
//   [SECTION] State
//   [SECTION] Summary
//   [SECTION] Well listing
//   [SECTION] Sub-menu
#include <cmath>
#include <complex>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warelinternal.hpp"

namespace engine {

// [SECTION] State

namespace {

using Cd = std::complex<double>;

// Kept for the process: the tolerance and the well point of WELL.
struct WarelCheckStateData {
  // Strict upper bound on the distance between the typed point and an element's position in
  // ListWell: at 0.1 an element 0.05 away is listed, one exactly 0.1 away is not.
  double tolerance = 0.1;
  Cd wellPoint{0.0, 0.0};
};
// Menu state; lives for the process, no reset touches it.
WarelCheckStateData WarelCheckState;


}  // namespace

// [SECTION] Summary
void WarelSummary() {
  using namespace warelcheck_msg;
  const WarelDataData& d = WarelData;
  const std::int32_t maxima[5] = {kWaMaxWarels, kWaMaxPolygonSides, kWaMaxLayerSides, kWaMaxOrder, kWaMaxFarTerms};
  PutLine(1, kSummary[0]);
  for (int i = 1; i <= 5; ++i) PutLine(i + 1, std::string(kSummary[i]) + FmtI(maxima[i - 1], 6));
  TermIo(4, 6);
  Say(4, std::string(kTotal) + FmtI(d.count, 6));
  // sideCount is read only for layers 1 to 6; a model with more layers prints 0 for the rest
  // instead of reading past that range.
  for (std::int32_t L = 1; L <= LayerCount(); ++L)
    Say(4, std::string(kSides1) + FmtI(L, 4) + kSides2 + FmtI(L <= 6 ? d.sideCount(L) : 0, 6));
  Say(4, kDefaults);
  Say(4, std::string(kR0) + FmtE13(d.bessel.r0) + kPowerM + FmtI(d.bessel.m, 6) + kPowerN + FmtI(d.bessel.n, 6));
  Say(4, std::string(kOrder) + FmtI(d.order, 4) + kFarTerms + FmtI(d.farTerms, 4));
  Say(4, std::string(kOverspecification) + FmtE13(d.overspecification) + kFarRadius + FmtE13(d.farRadius));
}

// [SECTION] Well listing
namespace {

// Offers the last well point as the default, stores the answer for the next call, then scans every
// area element and keeps those in the menu's layer that lie within the tolerance.
void ListWell(const CheckFrame& f) {
  using namespace warelcheck_msg;
  WarelCheckStateData& st = WarelCheckState;
  const WarelDataData& d = WarelData;
  double xy[2] = {st.wellPoint.real(), st.wellPoint.imag()};
  GetPositionPairD(xy, 2);
  st.wellPoint = Cd(xy[0], xy[1]);
  // These start values lie far outside a model's coordinates and rates, so the first match prints
  // the well heading before its own lines.
  Cd previousPosition(1e50, 1e50);
  double previousRate = 1e50;
  double cumulative = 0.0;
  bool found = false;
  for (std::int32_t e = 1; e <= d.count; ++e) {
    if (d.layer(e) != f.layer || !(std::abs(st.wellPoint - d.position(e)) < st.tolerance)) continue;
    found = true;
    if (d.position(e) != previousPosition && d.rate(e) != previousRate) {
      PutLine(1, kHeading);
      PutLine(2, FmtE13(d.rate(e)) + kLocated + PositionXY(d.position(e)));
      TermIo(4, 2);
      cumulative = 0.0;
    }
    // The stored value is printed as it is and as its reciprocal: 0.01 gives 100 in the second
    // column. It must not be zero.
    const double omega = d.lambda(e);
    Say(4, std::string(kBoundary) + FmtI(d.boundary(e), 4) + kOmega + FmtE13(omega) + kLambda + FmtE13(1.0 / omega));
    Say(4, std::string(kCoefficient) + FmtE13(d.strength(e)) + kTotalLeakage + FmtE13(d.totalStrength(e)));
    char key[32];
    std::int32_t keyLength = 0;
    BnKey(32, keyLength, key, d.polygon(e));
    // The text is built from exactly 32 characters, so it does not depend on a terminating null in
    // the buffer.
    Say(4, std::string(kPolygon) + FmtI(d.polygon(e), 6) + kKey + std::string(key, 32));
    // The sign depends on which side of the layer the boundary lies: in layer 2, boundary 2 is
    // subtracted and boundary 3 is added. The sum restarts with each heading.
    cumulative += d.boundary(e) <= d.layer(e) ? -d.totalStrength(e) : d.totalStrength(e);
    Say(4, std::string(kCumulative) + FmtE13(cumulative));
    previousPosition = d.position(e);
    previousRate = d.rate(e);
  }
  if (!found) Say(4, kNotFound);
}

}  // namespace

// [SECTION] Sub-menu
void WarelCheck() {
  using namespace warelcheck_msg;
  enum Keyword : std::int32_t { kSumm = 1, kWell, kHelp, kLaye, kTol, kExac, kRetu };
  RunCheckSubMenu(
      SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords),
      [](const CheckFrame& f) {
        PutLine(1, std::string(kBanner1a) + FmtI(f.layer, 4) + kBanner1b);
        PutLine(2, kBanner2);
        // Equals the number of lines put in the buffer above; change both together.
        return 2;
      },
      [](CheckFrame& f) {
        switch (f.index) {
          case kSumm: WarelSummary(); break;
          case kWell: ListWell(f); break;
          case kHelp: ShowHelpFile(kHelpFile); break;
          case kLaye: CheckLayerCommand(f); break;
          case kTol: OptDble(WarelCheckState.tolerance, 2); break;
          case kExac: BesselWellCheck(); break;
          // RETU is the only command that returns true; the others, unknown indexes included,
          // return false.
          case kRetu: return true;
          default: break;
        }
        return false;
      });
}

}  // namespace engine
