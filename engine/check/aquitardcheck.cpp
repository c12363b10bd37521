// AQUITARD-CHECK: the summary of the aquitard data, the control report of given against fitted
// values, and the sub-menu with its range, point and polygon listings.
//
// Index:
//   [SECTION] Messages
//   [SECTION] Summary
//   [SECTION] Control report
//   [SECTION] Sub-menu
#include <algorithm>
#include <complex>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "engine/check/check.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/field/headleak.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

AquitardCheckData AquitardCheckState;

// [SECTION] Messages
namespace {
namespace atcheck_msg {
inline constexpr const char* kCapPoints = "MAXIMUM NUMBER OF AQUITARD POINTS          : ";
inline constexpr const char* kCapPolygons = "MAXIMUM NUMBER OF AQUITARD POLYGONS        : ";
inline constexpr const char* kCapSides = "MAXIMUM NUMBER OF SIDES PER POLYGON        : ";
inline constexpr const char* kCapRows = "MAXIMUM NUMBER OF THE SUM OF POINTS*VALUES :";
inline constexpr const char* kSummaryTitle = "AQUITARD SUMMARY";
inline constexpr const char* kTotalPoints = "TOTAL NUMBER OF AQUITARD DATA POINTS             " "            :";
inline constexpr const char* kTotalPolygons = "TOTAL NUMBER OF POLYGONS                         " "            :";
inline constexpr const char* kInLayer = "  IN LAYER ";
inline constexpr const char* kLeakyBed = " WITH RESISTIVITY FOR LEAKY ELEMEN" "TS AT BOTTOM:";
inline constexpr const char* kControlTitle = "CONTROL POINTS FOR AQUITARD DATA POINTS";
inline constexpr const char* kLayerField = " LAYER= ";
inline constexpr const char* kBoundaryField = " BOUNDARY= ";
inline constexpr const char* kColumnsRes = "   XCONTROL     YCONTROL    GIVEN RES.  COMPUTED RES.";
inline constexpr const char* kColumnsHead = "   XCONTROL     YCONTROL    GIVEN HEAD  COMPUTED HEAD";
}  // namespace atcheck_msg

using Cd = std::complex<double>;

// Summary texts of kinds 1, 3, 4, 5 for side 1 and 2.
const char* SummaryText(std::int32_t kind, std::int32_t side) {
  switch (kind) {
    case kAtResistance:
      return side == 1 ? " WITH RESISTIVITY FOR RES.ELEMENTS" " AT TOP     :" : " WITH RESISTIVITY FOR RES.ELEMENTS" " AT BOTTOM  :";
    case kAtMultiResistance:
      return side == 1 ? " WITH RESISTIVITIES FOR MR ELEMENT" "S TOP       :" : " WITH RESISTIVITIES FOR MR ELEMENT" "S BOTTOM    :";
    case kAtHead:
      return side == 1 ? " WITH FIXED HEADS FOR HEAD ELEMENT" "S TOP       :" : " WITH FIXED HEADS FOR HEAD ELEMENT" "S BOTTOM    :";
    default:
      return side == 1 ? " WITH FIXED HEADS FOR MULTI-HEAD " "ELEMENT TOP: " : " WITH FIXED HEADS FOR MULTI-HEAD " "ELEMENT BOTTOM: ";
  }
}

}  // namespace

// [SECTION] Summary
void AquitardSummary() {
  using namespace atcheck_msg;
  const AquitardPointsData& a = AquitardPoints;
  PutLine(1, std::string(kCapPoints) + FmtI(kAtMaxPoints, 8));
  PutLine(2, std::string(kCapPolygons) + FmtI(kAtMaxPolygons, 8));
  PutLine(3, std::string(kCapSides) + FmtI(kAtMaxPolygonNodes, 8));
  PutLine(4, std::string(kCapRows) + FmtI(kAtMaxRows, 8));
  TermIo(4, 4);
  PutLine(1, kSummaryTitle);
  PutLine(2, std::string(kTotalPoints) + FmtI(a.pointCount, 4));
  TermIo(4, 2);
  PutLine(1, std::string(kTotalPolygons) + FmtI(a.polygonCount, 4));
  TermIo(4, 1);
  const std::int32_t layers = LayerCount();
  for (std::int32_t l = 1; l <= layers; ++l) {
    for (std::int32_t k = 1; k <= 2; ++k) {
      for (const std::int32_t kind : {kAtResistance, kAtMultiResistance, kAtHead, kAtMultiHead}) {
        const std::int32_t n = a.listLength(AtListIndex(kind, l, k));
        if (n < 1) continue;
        PutLine(1, std::string(kInLayer) + FmtI(l, 4) + SummaryText(kind, k) + FmtI(n, 4));
        TermIo(4, 1);
      }
    }
  }
  const std::int32_t beds = layers > 1 ? layers - 1 : 1;
  for (std::int32_t f = 1; f <= beds && f <= kAtBeds; ++f) {
    const std::int32_t n = a.listLength(AtListIndex(kAtLeakage, 0, f));
    if (n < 1) continue;
    PutLine(1, std::string(kInLayer) + FmtI(f, 4) + kLeakyBed + FmtI(n, 4));
    TermIo(4, 1);
  }
}

// [SECTION] Control report
namespace {

// The surface of the point's own polygon at its position, summed in single precision.
double OwnSurface(std::int32_t list, std::int32_t u) {
  const AquitardPointsData& a = AquitardPoints;
  const AtPoint& pu = a.points(u);
  const std::int32_t m = pu.polygon;
  float sum = static_cast<float>(a.listConstant(list, m) * AtUnitBasis());
  for (std::int32_t k = 1; k <= a.listLength(list); ++k) {
    const std::int32_t v = a.lists(list)(k);
    if (a.points(v).polygon != m) continue;
    sum = static_cast<float>(static_cast<double>(sum) + a.points(v).strength * AtBasis(pu.z, v));
  }
  return sum;
}

struct Pass {
  std::int32_t kind;
  const char* title;
  const char* columns;
};

void ReportGroup(const Pass& pass, std::int32_t list, std::int32_t headerLayer, const char* boundary,
                 std::int32_t layer, std::int32_t b, bool range) {
  using namespace atcheck_msg;
  const AquitardPointsData& a = AquitardPoints;
  const AquitardCheckData& st = AquitardCheckState;
  const std::int32_t n = a.listLength(list);
  if (n < 1) return;
  PutLine(1, std::string(pass.title) + kLayerField + FmtI(headerLayer, 4) + kBoundaryField + FmtA(boundary, 6));
  PutLine(2, pass.columns);
  TermIo(4, 2);
  const std::int32_t first = range ? std::max(st.first, 1) : 1;
  const std::int32_t last = range ? std::min(st.last, n) : n;
  for (std::int32_t i = first; i <= last; ++i) {
    const std::int32_t u = a.lists(list)(i);
    const AtPoint& p = a.points(u);
    const Cd z = p.z;
    double given = 0.0, computed = 0.0;
    switch (pass.kind) {
      case kAtResistance:
        given = p.value;
        computed = AtResistanceD(layer, b, z);
        break;
      case kAtMultiResistance:
        given = AtTableValue(u, HeadAtD(layer, z));
        computed = AtMResistance(layer, b, z);
        break;
      case kAtMultiHead:
        given = AtMHeadTableValue(u, HeadAtD(layer, z));
        computed = AtMHead(layer, b, z);
        break;
      case kAtHead:
        given = p.head;
        computed = AtHeadD(layer, b, z);
        break;
      default:
        given = p.value;
        computed = AtLeakageD(layer, b, z);
        break;
    }
    if (IsTrue(st.outside)) computed = OwnSurface(list, u);
    PutLine(1, EPlain(static_cast<float>(z.real()), 13, 5) + EPlain(static_cast<float>(z.imag()), 13, 5) +
                   EPlain(static_cast<float>(given), 13, 5) + EPlain(static_cast<float>(computed), 13, 5) +
                   std::string(p.label.view()));
    TermIo(4, 1);
  }
}

}  // namespace

void AquitardControl(std::int32_t mode) {
  using namespace atcheck_msg;
  AquitardCheckData& st = AquitardCheckState;
  if (mode == 0 || mode == 2) st.mode = mode;
  const bool range = st.mode == 2;
  if (AquitardPoints.pointCount == 0) return;
  Say(4, kControlTitle);
  static constexpr Pass kPasses[4] = {
      {kAtResistance, "RESISTIVITY FOR RESISTANCE ELEMENTS ", kColumnsRes},
      {kAtMultiResistance, "RESISTANCE FOR MULTI-RESISTANCE ELEMENTS ", kColumnsRes},
      {kAtMultiHead, "HEAD FOR MULTI-RESISTANCE ELEMENTS ", kColumnsHead},
      {kAtHead, "HEAD FOR FIXED HEAD ELEMENTS ", kColumnsHead}};
  const std::int32_t layers = LayerCount();
  for (const Pass& pass : kPasses) {
    for (std::int32_t l = 1; l <= layers; ++l) {
      for (std::int32_t k = 1; k <= 2; ++k) {
        if (range && (l != st.layer || k != st.side || pass.kind != st.kind)) continue;
        ReportGroup(pass, AtListIndex(pass.kind, l, k), l, k == 1 ? "TOP   " : "BOTTOM", l, l + k - 1, range);
      }
    }
  }
  const Pass leak{kAtLeakage, "RESISTIVITY FOR LEAKY ELEMENTS ", kColumnsRes};
  for (std::int32_t b = 2; b <= layers; ++b) {
    const std::int32_t f = b - 1;
    if (range && (st.kind != kAtLeakage || f != st.side)) continue;
    ReportGroup(leak, AtListIndex(kAtLeakage, 0, f), f, "BOTTOM", f, b, range);
  }
}

}  // namespace engine
