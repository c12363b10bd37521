// REFERENCE CHECK: the reference points' control report and layer constants.
//
// Index:
//   [SECTION] Reference control and constants
//   [SECTION] REFERENCE CHECK
#include <cmath>
#include <complex>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

namespace {
}  // namespace

// [SECTION] Reference control and constants
void ReferenceControl() {
  using namespace referencecheck_msg;
  PutLine(1, kControl1);
  PutLine(2, kControl2);
  TermIo(4, 2);
  // Layers are numbered from 1, and the same number addresses the reference point, its head and
  // its constant.
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    const std::complex<float> z = RefPoints.position(L);
    float h = 0.0f;
    // When CheckHeadAt gives false the layer gets no row, so the 0 preset in h is not listed as if
    // it were a computed head.
    if (!CheckHeadAt(L, z, h)) continue;
    // The computed head stands beside the head stored for the reference point, so the misfit can
    // be read straight from the row.
    Say(4, FmtI(L, 4) + Blanks(2) + PositionXY(z) + FmtE13(h) + FmtE13(RefPoints.head(L)));
  }
}

namespace {

void Constants() {
  using namespace referencecheck_msg;
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    Say(4, std::string(kConstant1) + FmtI(L, 4) + kConstant2 + EScaled(RefPoints.constant(L), 14, 6));
  }
}

}  // namespace

// [SECTION] REFERENCE CHECK
void ReferenceCheck() {
  using namespace referencecheck_msg;
  // f.index is compared with these values, so a keyword added or moved in kKeywords needs the same
  // change here.
  enum Keyword : std::int32_t { kCont = 1, kCons, kRetu };
  RunCheckSubMenu(
      SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords),
      [](const CheckFrame&) {
        PutLine(1, kBanner1);
        PutLine(2, kBanner2);
        // The number returned matches the banner lines put above.
        return 2;
      },
      [](CheckFrame& f) {
        switch (f.index) {
          case kCont: ReferenceControl(); break;
          case kCons: Constants(); break;
          case kRetu: return true;
          default: break;
        }
        return false;
      });
}

}  // namespace engine
