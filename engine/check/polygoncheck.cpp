// POLYGON-CHECK: the polygon store's counts and the listing of polygons with their keys, vertices,
// vertex labels and vertex angles.
//
// Index:
//   [SECTION] Summary
//   [SECTION] Listing
//   [SECTION] Sub-menu
#include <complex>
#include <string>

#include "engine/aquifer/polygon.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"

namespace engine {

namespace {
using namespace polygoncheck_msg;
}  // namespace

// [SECTION] Summary
void PolygonSummary() {
  const std::int32_t values[5] = {BnPolygonCount(), PolygonStore.poolCount, kMaxPolygons, kVertexPoolSize,
                                  kMaxPolygonVertices};
  for (std::int32_t i = 0; i < 5; ++i) Say(4, std::string(kSummary[i]) + FmtI(values[i], 6));
}

// [SECTION] Listing
namespace {

void CountMessage(const char* head, std::int32_t n) {
  PutLine(1, head);
  PutLine(2, std::string(kPolygonsHead) + FmtI(n, 6) + kPolygonsTail);
  TermIo(3, 2);
}

// Polygon p: its heading with the key in 32 columns, then per vertex its position and label (in
// single precision) and its angle in radians and degrees.
void ListPolygon(std::int32_t p) {
  const std::int32_t m = BnVertexCount(p);
  char key[kMaxKeyLength];
  std::int32_t keyLength = 0;
  BnKey(kMaxKeyLength, keyLength, key, p);
  Say(4, std::string(kPolygon) + FmtI(p, 6) + kWith + FmtI(m, 6) + kNodesKey + std::string(key, kMaxKeyLength));
  for (std::int32_t v = 1; v <= m; ++v) {
    std::complex<double> z;
    BnVertexD(z, v, p);
    Text<kVertexLabelLength> label;
    BnVertexLabel(label, v, p);
    const float x = static_cast<float>(z.real());
    const float y = static_cast<float>(z.imag());
    Say(4, std::string(kNode) + FmtI(v, 6) + kX + PositionX(x) + kY + PositionY(y) + Blanks(2) +
               LabelWord(label.view()));
    const float alpha = static_cast<float>(BnVertexAngle(v, p));
    const float degrees = alpha * 180.0f / 3.1415927f;
    Say(4, std::string(kNode) + FmtI(v, 6) + kAlpha + FmtE13(alpha) + kDegrees + FmtE13(degrees));
  }
}

// POLYGON nr1 [nr2]: numbers below 1 taken as 1; a start or end beyond the store or a reversed
// pair is refused and nothing is listed.
void PolygonCommand() {
  std::int32_t first = GetInt(2);
  std::int32_t last = first;
  if (WordCount() > 2) last = GetInt(3);
  if (Failed()) return;
  if (first < 1) first = 1;
  if (last < 1) last = 1;
  const std::int32_t n = BnPolygonCount();
  if (first > n) {
    CountMessage(kStartOutOfRange, n);
    return;
  }
  if (last > n) {
    CountMessage(kEndOutOfRange, n);
    return;
  }
  if (first > last) {
    Say(3, kNegativeRange);
    return;
  }
  for (std::int32_t p = first; p <= last; ++p) ListPolygon(p);
}

}  // namespace

// [SECTION] Sub-menu
void PolygonCheck(std::int32_t level) {
  enum Keyword : std::int32_t { kSumm = 1, kPoly, kHelp, kRetu };
  RunCheckSubMenu(
      SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords),
      [level](const CheckFrame& f) {
        PutLine(1, std::string(kBanner1) + FmtI(f.layer, 4) + kBanner1Level + FmtI(level, 4) + kBanner1Tail);
        PutLine(2, kBanner2);
        return 2;
      },
      [](CheckFrame& f) {
        switch (f.index) {
          case kSumm: PolygonSummary(); break;
          case kPoly: PolygonCommand(); break;
          case kHelp: ShowHelpFile(kHelpFile); break;
          case kRetu: return true;
          default: break;
        }
        return false;
      });
}

}  // namespace engine
