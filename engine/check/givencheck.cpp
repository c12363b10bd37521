// GIVEN CHECK: the given elements' summary and listings.
//
// Index:
//   [SECTION] Given summary and listings
//   [SECTION] GIVEN CHECK
#include <cmath>
#include <complex>
#include <string>

#include "engine/aquifer/given.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

namespace {
}  // namespace

// [SECTION] Given summary and listings
void GivenSummary() {
  using namespace givencheck_msg;
  const GivenDataData& g = GivenData;
  Say(4, kSummary);
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    Say(4, std::string(kUniform1) + FmtI(L, 4) + (g.gvUniformQ0(L) == 0.0f ? kUniformNo : kUniformYes));
  }
  Say(4, g.gvRainN == 0.0f ? kRainNo : kRainYes);
  PutLine(1, std::string(kPonds) + FmtI(g.gvPondCount, 3));
  PutLine(2, std::string(kMaxPonds) + FmtI(kGvMaxPonds, 3));
  TermIo(4, 2);
}

namespace {

void Ponds() {
  using namespace givencheck_msg;
  const GivenDataData& g = GivenData;
  PutLine(1, std::string(kPondCount) + FmtI(g.gvPondCount, 4));
  PutLine(2, kPondColumns);
  TermIo(4, 2);
  const std::int32_t n = g.gvPondCount < kGvMaxPonds ? g.gvPondCount : kGvMaxPonds;
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::complex<float> c = g.gvPondCentre(i);
    Say(4, FmtI(i, 3) + PositionXY(c) + FmtE13(g.gvPondRadius(i)) + FmtE13(g.gvPondRate(i)));
  }
}

// One row per layer: Q0 and the angle as entered (the third field of the row stays empty).
void Uniflow() {
  using namespace givencheck_msg;
  const GivenDataData& g = GivenData;
  Say(4, kUniflow);
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    Say(4, FmtI(L, 3) + Blanks(3) + FmtE13(g.gvUniformQ0(L)) + FmtE13(g.gvUniformAngle(L)));
  }
}

// The half axes from their stored squares and the angle back in degrees (single precision).
void Rain() {
  using namespace givencheck_msg;
  const GivenDataData& g = GivenData;
  PutLine(1, std::string(kRain1) + FmtE13(g.gvRainN) + kRain2 + PositionXY(g.gvRainCentre));
  PutLine(2, std::string(kRain3) + FmtE13(std::sqrt(g.gvRainA2)) + FmtE13(std::sqrt(g.gvRainB2)) +
                 FmtE13(g.gvRainAngle / kGvDegree));
  TermIo(4, 2);
}

}  // namespace

// [SECTION] GIVEN CHECK
void GivenCheck() {
  using namespace givencheck_msg;
  enum Keyword : std::int32_t { kSumm = 1, kPond, kUnif, kRain, kRetu };
  RunCheckSubMenu(
      SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords),
      [](const CheckFrame& f) { return MenuBannerLines(kBanner1, f.layer, kBanner1Tail, {kBanner2}); },
      [](CheckFrame& f) {
        switch (f.index) {
          case kSumm: GivenSummary(); break;
          case kPond: Ponds(); break;
          case kUnif: Uniflow(); break;
          case kRain: Rain(); break;
          case kRetu: return true;
          default: break;
        }
        return false;
      });
}

}  // namespace engine
