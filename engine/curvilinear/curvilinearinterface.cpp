// Curvilinear strings built from geometry strings and their boundary data, as the front end pushes
// them and the SD/CUREL menu enters them, and the strings read back by the front end. Every
// building routine acts on the last string.
//
// Index:
//   [SECTION] Walks along an element
//   [SECTION] Appending a string and its elements
//   [SECTION] Strength flags
//   [SECTION] Data points
//   [SECTION] Control points
//   [SECTION] Given-discharge strings
//   [SECTION] Senders
#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/curvilinearends.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;

constexpr double kEndTolerance = 10.0 * kCuNodeTolerance;  // of the chord length: a point on a node
constexpr std::int32_t kWalkSteps = 200;                   // parameter steps of 0.01 from -1 to 1
constexpr std::int32_t kGivenSteps = 40;                   // parameter steps of 0.05 from -1 to 1
constexpr std::int32_t kMaxCpPerElement = 100;

// Eight values of a data point or control point, in the order LfCuSetBc takes them.
struct BcValues {
  double r1 = 0.0, r2 = 0.0, width = 0.0, porosity = 0.0, transmissivity = 0.0, discharge = 0.0, head = 0.0,
         sepHead = 0.0;
};

BcValues BcValuesOf(std::int32_t b) {
  return {CuGetBcResistance(b, 1), CuGetBcResistance(b, 2), CuGetBcWidth(b),     CuGetBcPorosity(b),
          CuGetBcTransmissivity(b), CuGetBcDischarge(b),   CuGetBcHead(b),      CuGetBcSepHead(b)};
}

// [SECTION] Walks along an element
// The point of element e at parameter -1 + 0.01 i.
Cd WalkPoint(std::int32_t e, std::int32_t i) {
  Cd t(-1.0 + 0.01 * i, 0.0), z;
  CuPointAt(z, t, e);
  return z;
}

// Arc length along element e from its start node to p: the polyline through the points at steps of
// 0.01 in the parameter, up to the piece beyond which p lies no farther.
double WalkTo(std::int32_t e, const Cd& p) {
  Cd m;
  CuGetNode(m, e);
  double length = 0.0;
  for (std::int32_t i = 1;; ++i) {
    const Cd o = WalkPoint(e, i);
    if (std::abs(p - m) <= std::abs(o - m)) return length + std::abs(p - m);
    length += std::abs(o - m);
    m = o;
    if (i >= kWalkSteps) return length;
  }
}

// Sum of the arc lengths of the string's elements before element e.
double ArcBefore(std::int32_t s, std::int32_t e) {
  double length = 0.0;
  for (std::int32_t k = CuGetFirstElement(s); k < e; ++k) length += CuGetArcLength(k);
  return length;
}

// The point of element e nearest along its parameter to z: a straight tip by its chord, any other
// element through its parameter map.
Cd MoveOnto(std::int32_t e, const Cd& z) {
  Cd z1, z2;
  CuGetNode(z1, e);
  CuGetNode(z2, e + 1);
  const Cd Z = ZLocalD(z, z1, z2);
  Cd G;
  CuGetBigG(G, e);
  if (IsTrue(CuGetTip(e)) && G == 0.0) {
    Cd point;
    ZGlobal(point, Cd(std::clamp(Z.real(), -1.0, 1.0), 0.0), z1, z2);
    return point;
  }
  Cd lambda;
  CuLambda(lambda, Z, e);
  Cd t(std::clamp(lambda.real(), -1.0, 1.0), 0.0), point;
  CuPointAt(point, t, e);
  return point;
}

}  // namespace

// [SECTION] Appending a string and its elements
Lf LFCUSETSTR(std::int32_t geomString, std::int32_t type, std::int32_t layer, double totalDischarge) {
  if (type < 1 || type > kCuTypes || layer < 1 || layer > kMaxLayers || geomString < 1 ||
      geomString > StrGetNumStrings()) {
    Say(3, curel_msg::kIllegalParameters);
    return kFalse;
  }
  const std::int32_t s = CuGetNumStrings() + 1;
  if (!IsTrue(CuHasRoom(CuLimit::kStrings, s))) return kFalse;
  CuPutNumStrings(s);
  const std::int32_t i = CuGetTypeCount(layer, type) + 1;
  CuPutTypeCount(layer, type, i);
  CuPutTypeString(i, layer, type, s);
  CuPutGeomString(s, geomString);
  CuPutType(s, type);
  CuPutLayer(s, layer);
  CuPutOpen(s, StrGetOpen(geomString));
  CuPutTotalDischarge(s, totalDischarge);
  Text<32> key;
  StrGetKey(geomString, key);
  CuPutKey(s, key);
  CuPutStrengthType(s, 1, ToLf(type == kCuLeaky || type == kCuImpermeable));
  CuPutStrengthType(s, 2, ToLf(type >= kCuDischargeDrain));
  CuPutNumNodes(s, 0);
  CuPutNumElements(s, 0);
  CuPutFirstElement(s, s == 1 ? 1 : CuGetFirstElement(s - 1) + CuGetNumNodes(s - 1));
  CuPutFirstReal(s, CuGetNumReal() + 1);
  CuPutFirstComplex(s, CuGetNumComplex() + 1);
  CuPutNumBc(s, 0);
  CuPutFirstBc(s, s == 1 ? 1 : CuGetFirstBc(s - 1) + CuGetNumBc(s - 1));
  CuPutNumCp(s, 0);
  CuPutFirstCp(s, s == 1 ? 1 : CuGetFirstCp(s - 1) + CuGetNumCp(s - 1));
  return kTrue;
}

namespace {

// Whether segment j (the i-th of the segments of string s) becomes a tip element. A tip's strength
// grows as the square root of the distance from its free end. That is what the free end of a wall
// or a crack needs: the flow turns round it, and a strength that vanishes linearly there leaves a
// logarithmic singularity in the discharge that no choice of the strengths brings to the condition.
// So every end segment of an open string of those types is built as a tip, entered as one or not:
// a straight tip, a curved tip on a curved segment, and a double tip, free at both ends, on the one
// segment of such a string (a curved end segment bent too sharply at its free end for a curved
// tip's series stays a curved element). A string whose condition asks for a finite sink density at
// the free end (left discharge, resistance) cannot have it on a tip, whose density vanishes there:
// its tip segments are built as straight elements. So is the one segment of a string of any other
// type: a tip joins a neighbour at its other end, and such a string has none there (its total
// discharge would lie on an element beyond the string).
bool AsTip(std::int32_t s, std::int32_t j, std::int32_t i, std::int32_t segments) {
  const std::int32_t type = CuGetType(s);
  if (type == kCuLeftDischarge || type == kCuResistance || type == kCuMultiResistance) return false;
  const bool wallOrCrack = type == kCuLeaky || type == kCuImpermeable || type == kCuCrack;
  if (segments == 1 && !wallOrCrack) return false;
  if (IsTrue(StrGetTip(j))) return true;
  const bool end = i == 1 || i == segments;
  if (!wallOrCrack || !IsTrue(CuGetOpen(s)) || !end) return false;
  if (IsTrue(StrGetStraight(j)) || segments == 1) return true;
  Cd G;
  StrGetBigG(G, j);
  return CuCurvedTipFits(G, i == 1);
}

}  // namespace

Lf LfCuGenerateElements(std::int32_t order, double overspec) {
  const std::int32_t s = CuGetNumStrings();
  if (s < 1) return kFalse;
  const std::int32_t g = CuGetGeomString(s);
  const std::int32_t segments = StrGetNumElements(g);
  if (segments <= 0) return kTrue;
  const std::int32_t first = CuGetFirstElement(s);
  // The last node the segments reach.
  const std::int64_t lastNode =
      static_cast<std::int64_t>(first) + CuGetNumNodes(s) + segments - (CuGetNumNodes(s) == 0 ? 0 : 1);
  if (!IsTrue(CuHasRoom(CuLimit::kNodes, lastNode))) return kFalse;

  for (std::int32_t i = 1; i <= segments; ++i) {
    const std::int32_t j = StrGetFirstElement(g) + i - 1;  // the segment
    const std::int32_t e = first + CuGetNumElements(s);
    Cd z1, z2, anchor;
    StrGetNode(z1, j);
    StrGetNode(z2, j + 1);
    StrGetAnchor(anchor, j);
    const bool noNode = CuGetNumNodes(s) == 0;
    CuPutEltPrev(e, noNode ? 0 : e - 1);
    CuPutEltPrev(e + 1, e);
    CuPutEltNext(e, e);
    CuPutEltNext(e + 1, 0);
    CuPutEltString(e, s);
    CuPutStraight(e, StrGetStraight(j));
    if (noNode) {
      CuPutNode(e, z1);
      CuPutNumNodes(s, 1);
    }
    CuPutAnchor(e, anchor);
    CuPutNumElements(s, CuGetNumElements(s) + 1);
    CuPutNode(e + 1, z2);
    CuPutNumNodes(s, CuGetNumNodes(s) + 1);
    if (AsTip(s, j, i, segments) && IsTrue(CuGetStraight(e))) {
      CuTipGeometry(e);
    } else if (AsTip(s, j, i, segments)) {
      if (!IsTrue(CuCurvedTipGeometry(e))) return kFalse;
    } else if (!IsTrue(CuElementGeometry(e))) {
      return kFalse;
    }
    CuPutOrder(e, order);
    CuPutOverspec(e, overspec);
    CuPutArcLength(e, IsTrue(CuGetStraight(e)) ? std::abs(z2 - z1) : WalkTo(e, z2));
  }
  if (!IsTrue(CuGetOpen(s))) {
    const std::int32_t last = first + CuGetNumElements(s) - 1;
    CuPutEltPrev(first, last);
    CuPutEltNext(last + 1, first);
  }
  return kTrue;
}

Lf LFCUSETELEMENT(std::int32_t n, std::int32_t order, double overspec) {
  const std::int32_t s = CuGetNumStrings();
  if (s < 1 || n < 1 || n > CuGetNumElements(s)) {
    Say(3, curel_msg::kElementRange);
    return kFalse;
  }
  const std::int32_t e = CuGetFirstElement(s) + n - 1;
  CuPutOrder(e, order);
  CuPutOverspec(e, overspec);
  return kTrue;
}

// [SECTION] Strength flags
Lf LFCUSETSTRENGTHFLAGS() {
  const std::int32_t s = CuGetNumStrings();
  if (s < 1) return kFalse;
  const std::int32_t first = CuGetFirstElement(s);
  const std::int32_t elements = CuGetNumElements(s);
  // A refused element's room check has written the limit met and the abort line.
  for (std::int32_t e = first; e < first + elements; ++e) {
    std::int32_t order = CuGetOrder(e);
    const Lf ok = IsTrue(CuGetTip(e)) ? CuSetOrderTip(e, order) : CuSetOrder(e, order);
    if (!IsTrue(ok)) return kFalse;
  }
  const std::int32_t type = CuGetType(s);
  const bool open = IsTrue(CuGetOpen(s));
  const bool tipFree = type == kCuLeftDischarge || type == kCuResistance || type == kCuMultiResistance;
  const std::int32_t nodes = CuGetNumNodes(s);
  for (std::int32_t j = 1; j <= nodes; ++j) {
    const std::int32_t n = first + j - 1;
    bool value = true, slope = true;
    if (type == kCuGiven) {
      value = slope = false;
    } else if (j == 1 && open) {
      value = false;
      slope = !(IsTrue(CuGetTip(n)) && tipFree);
    } else if (j == 1) {
      value = type == kCuLeaky || type == kCuImpermeable || type == kCuCrack;
    } else if (j == nodes && !open) {
      value = slope = false;
    } else if (j == nodes) {
      value = false;
      slope = !(IsTrue(CuGetTip(n - 1)) && tipFree);
    }
    CuPutStrengthFlag(1, n, ToLf(value));
    CuPutStrengthFlag(2, n, ToLf(slope));
    CuPutStrength(1, n, 0.0);
    CuPutStrength(2, n, 0.0);
    for (std::int32_t k = 1; k <= kCuMaxOrder; ++k) CuPutCoef(k, n, 0.0);
  }
  CuPutQFlag(s, ToLf(IsTrue(CuGetStrengthType(s, 2)) && type != kCuGiven && type != kCuDischargeDrain));
  CuPutQElement(s, IsTrue(CuGetTip(first)) ? first + 1 : first);
  return kTrue;
}

// [SECTION] Data points
Lf LfCuSetBcMap(Cd& z, double resistance1, double resistance2, double width, double porosity,
                double transmissivity, double discharge, double head, double sepHead) {
  Cd held = ToModel(z);
  const Lf stored = LfCuSetBc(held, resistance1, resistance2, width, porosity, transmissivity, discharge, head,
                              sepHead);
  z = FromModel(held);
  return stored;
}

Lf LfCuSetBc(Cd& z, double resistance1, double resistance2, double width, double porosity, double transmissivity,
             double discharge, double head, double sepHead) {
  namespace msg = curel_msg;
  const std::int32_t s = CuGetNumStrings();
  if (s < 1 || CuGetNumElements(s) < 1) return kFalse;
  // The resistance conditions divide by the width and the resistance, the leaky wall's by its
  // resistance and the crack's by its transmissivity: each must be above 0 (a normal single, the
  // input rule of readers.hpp).
  const std::int32_t type = CuGetType(s);
  const bool resistance = type == kCuResistance || type == kCuMultiResistance;
  if ((resistance && !SinglePositive(width)) || ((resistance || type == kCuLeaky) && !SinglePositive(resistance1)) ||
      (type == kCuMultiResistance && !SinglePositive(resistance2)) ||
      (type == kCuCrack && !SinglePositive(transmissivity))) {
    Say(3, msg::kBadCondition);
    return kFalse;
  }
  const std::int32_t b = CuGetFirstBc(s) + CuGetNumBc(s);
  if (!IsTrue(CuHasRoom(CuLimit::kBc, b))) return kFalse;

  // The nearest candidate over the elements, the earlier winning a tie.
  const std::int32_t first = CuGetFirstElement(s);
  const std::int32_t last = first + CuGetNumElements(s) - 1;
  std::int32_t chosen = 0;
  Cd point;
  double best = 0.0;
  for (std::int32_t e = first; e <= last; ++e) {
    Cd z1, z2;
    CuGetNode(z1, e);
    CuGetNode(z2, e + 1);
    const double tolerance = kEndTolerance * CuGetStraightLength(e);
    Cd candidate = MoveOnto(e, z);
    if (std::abs(z - z1) <= tolerance) candidate = z1;
    if (std::abs(z - z2) <= tolerance) candidate = z2;
    const double distance = std::abs(candidate - z);
    if (chosen == 0 || distance < best) chosen = e, point = candidate, best = distance;
  }
  Cd end;
  CuGetNode(end, chosen + 1);
  if (chosen < last && std::abs(z - end) <= kEndTolerance * CuGetStraightLength(chosen)) {
    point = end;
    ++chosen;
  }
  z = point;

  CuPutNumBc(s, CuGetNumBc(s) + 1);
  CuPutBcPosition(b, z);
  CuPutBcElement(b, chosen);
  CuPutBcArcLength(b, ArcBefore(s, chosen) + WalkTo(chosen, z));
  CuPutBcResistance(b, 1, resistance1);
  CuPutBcResistance(b, 2, resistance2);
  CuPutBcWidth(b, width);
  CuPutBcPorosity(b, porosity);
  CuPutBcTransmissivity(b, transmissivity);
  CuPutBcDischarge(b, discharge);
  CuPutBcHead(b, head);
  CuPutBcSepHead(b, sepHead);
  if (CuGetNumBc(s) > 1 && !(CuGetBcArcLength(b) > CuGetBcArcLength(b - 1))) {
    MessageLines(1).set(msg::kBcIgnored1 + FmtI(CuGetNumBc(s), 4) + msg::kBcIgnored2);
    MessageLines(2).set(msg::kBcIgnored3);
    MessageLines(3).set(msg::kBcIgnored4);
    TermIo(3, 3);
    CuPutNumBc(s, CuGetNumBc(s) - 1);
  }
  return kTrue;
}

// [SECTION] Control points
namespace {

// The data-point values at arc length a of string s; zero values without data points.
BcValues Interpolated(std::int32_t s, double a) {
  const std::int32_t count = CuGetNumBc(s);
  if (count < 1) return {};
  const std::int32_t b1 = CuGetFirstBc(s), bn = b1 + count - 1;
  if (count == 1) return BcValuesOf(b1);
  const double a1 = CuGetBcArcLength(b1), an = CuGetBcArcLength(bn);
  std::int32_t p = 0, q = 0;
  double wp = 0.0, wq = 0.0;
  if (a <= a1 || a >= an) {
    if (IsTrue(CuGetOpen(s))) return BcValuesOf(a <= a1 ? b1 : bn);
    // Across the closing node of a closed string, between the last and the first data point.
    double perimeter = 0.0;
    const std::int32_t first = CuGetFirstElement(s);
    for (std::int32_t e = first; e < first + CuGetNumElements(s); ++e) perimeter += CuGetArcLength(e);
    const double gap = a1 + perimeter - an;
    if (!(gap > 0.0)) return BcValuesOf(a <= a1 ? b1 : bn);
    p = bn, q = b1;
    wp = a <= a1 ? (a1 - a) / gap : (a1 + perimeter - a) / gap;
    wq = 1.0 - wp;
  } else {
    // The last pair of consecutive data points around a.
    for (std::int32_t k = b1; k < bn; ++k) {
      if (CuGetBcArcLength(k) <= a && a <= CuGetBcArcLength(k + 1)) p = k;
    }
    q = p + 1;
    const double ap = CuGetBcArcLength(p), aq = CuGetBcArcLength(q);
    wp = (aq - a) / (aq - ap);
    wq = (a - ap) / (aq - ap);
  }
  const BcValues x = BcValuesOf(p), y = BcValuesOf(q);
  return {wp * x.r1 + wq * y.r1,
          wp * x.r2 + wq * y.r2,
          wp * x.width + wq * y.width,
          wp * x.porosity + wq * y.porosity,
          wp * x.transmissivity + wq * y.transmissivity,
          wp * x.discharge + wq * y.discharge,
          wp * x.head + wq * y.head,
          wp * x.sepHead + wq * y.sepHead};
}

// Appends a control point of element e at z with arc length a along the string, with the data-point
// values interpolated to it. FALSE when the table is full (its message).
Lf AppendCp(std::int32_t s, std::int32_t e, const Cd& z, double a) {
  const std::int32_t c = CuGetFirstCp(s) + CuGetNumCp(s);
  if (!IsTrue(CuHasRoom(CuLimit::kCp, c))) return kFalse;
  CuPutNumCp(s, CuGetNumCp(s) + 1);
  CuPutCpPosition(c, z);
  CuPutCpElement(c, e);
  CuPutCpArcLength(c, a);
  const BcValues v = Interpolated(s, a);
  CuPutCpResistance(c, 1, v.r1);
  CuPutCpResistance(c, 2, v.r2);
  CuPutCpWidth(c, v.width);
  CuPutCpPorosity(c, v.porosity);
  CuPutCpTransmissivity(c, v.transmissivity);
  CuPutCpDischarge(c, v.discharge);
  CuPutCpHead(c, v.head);
  CuPutCpSepHead(c, v.sepHead);
  return kTrue;
}

}  // namespace

Lf LFCUGENERATECON() {
  const std::int32_t s = CuGetNumStrings();
  if (s < 1) return kFalse;
  const std::int32_t first = CuGetFirstElement(s);
  const std::int32_t elements = CuGetNumElements(s);
  double before = 0.0;  // arc length of the string up to element e
  for (std::int32_t i = 1; i <= elements; ++i) {
    const std::int32_t e = first + i - 1;
    const double product = CuGetOverspec(e) * CuElementUnknowns(s, i) + 0.5;
    const std::int32_t m = product < 1.0 ? 0 : static_cast<std::int32_t>(std::min(product, 1.0 * kMaxCpPerElement));
    const double L = CuGetArcLength(e);
    // The targets along the polyline through the node and the points at steps of 0.01.
    Cd a;
    CuGetNode(a, e);
    double lengthToA = 0.0;
    std::int32_t step = 1;
    Cd b = WalkPoint(e, step);
    for (std::int32_t k = 1; k <= m; ++k) {
      const double target = (k - 0.5) * L / m;
      while (step < kWalkSteps && lengthToA + std::abs(b - a) < target) {
        lengthToA += std::abs(b - a);
        a = b;
        b = WalkPoint(e, ++step);
      }
      const double piece = std::abs(b - a);
      const Cd provisional = piece > 0.0 ? a + (target - lengthToA) / piece * (b - a) : a;
      const Cd z = MoveOnto(e, provisional);
      if (!IsTrue(AppendCp(s, e, z, before + lengthToA + std::abs(z - a)))) return kFalse;
    }
    before += L;
  }
  return kTrue;
}

// [SECTION] Given-discharge strings
void LfCuGenerateGiven() {
  const std::int32_t s = CuGetNumStrings();
  if (s < 1 || CuGetType(s) != kCuGiven) return;
  const std::int32_t first = CuGetFirstElement(s);
  const std::int32_t elements = CuGetNumElements(s);
  const std::int32_t nodes = CuGetNumNodes(s);
  const bool open = IsTrue(CuGetOpen(s));
  // Order 0 everywhere and no control points yet.
  CuPutNumReal(CuGetFirstReal(s) - 1);
  CuPutNumComplex(CuGetFirstComplex(s) - 1);
  for (std::int32_t n = first; n < first + nodes; ++n) {
    std::int32_t order = 0;
    const Lf ok = IsTrue(CuGetTip(n)) ? CuSetOrderTip(n, order) : CuSetOrder(n, order);
    if (!IsTrue(ok)) return;
    CuPutOverspec(n, 1.0);
  }
  CuPutNumCp(s, 0);

  // A control point at each element's start node (but the first of an open string) and one in its
  // middle: the anchor of a straight element, the sample of a curved one nearest to its anchor.
  Table1<std::int32_t, kCuMaxNodes> nodeCp{}, middleCp{};  // by element, 0 for none
  double before = 0.0;
  for (std::int32_t e = first; e < first + elements; ++e) {
    Cd a;
    CuGetNode(a, e);
    if (!(open && e == first)) {
      if (!IsTrue(AppendCp(s, e, a, before))) return;
      nodeCp(e) = CuGetFirstCp(s) + CuGetNumCp(s) - 1;
    }
    Cd anchor, middle;
    CuGetAnchor(anchor, e);
    if (IsTrue(CuGetStraight(e))) {
      middle = anchor;
    } else {
      double nearest = 0.0;
      for (std::int32_t i = 1; i < kGivenSteps; ++i) {
        Cd t(-1.0 + 0.05 * i, 0.0), z;
        CuPointAt(z, t, e);
        if (i == 1 || std::abs(z - anchor) < nearest) middle = z, nearest = std::abs(z - anchor);
      }
    }
    if (!IsTrue(AppendCp(s, e, middle, before + WalkTo(e, middle)))) return;
    middleCp(e) = CuGetFirstCp(s) + CuGetNumCp(s) - 1;
    before += CuGetArcLength(e);
  }

  // The node strengths, element by element: each middle control point's equation
  // I(1,a) S1(a) + I(2,a) S2(a) + I(1,b) S1(b) + I(2,b) S2(b) = -q(c).
  auto q = [](std::int32_t c) { return CuGetCpDischarge(c); };
  // The control point at node n; the closing node of a closed string is its first node.
  auto atNode = [&](std::int32_t n) { return n > first + elements - 1 ? nodeCp(first) : nodeCp(n); };
  double Q = 0.0;
  const std::int32_t last = first + elements - 1;
  for (std::int32_t e = first; e <= last; ++e) {
    const std::int32_t a = e, b = e + 1, c = middleCp(e);
    Cd zc;
    CuGetCpPosition(zc, c);
    const std::int32_t ec = CuGetCpElement(c);
    const double I1a = CuInfluence(zc, ec, a, 1), I2a = CuInfluence(zc, ec, a, 2);
    const double I1b = CuInfluence(zc, ec, b, 1), I2b = CuInfluence(zc, ec, b, 2);
    auto S = [](std::int32_t k, std::int32_t n) { return CuGetStrength(k, n); };
    auto put = [](std::int32_t k, std::int32_t n, double v) { CuPutStrength(k, n, v); };
    auto solveS1b = [&] { put(1, b, (-q(c) - I1a * S(1, a) - I2a * S(2, a) - I2b * S(2, b)) / I1b); };
    const bool tip = IsTrue(CuGetTip(e));
    if (e == first) {
      const bool single = elements == 1;
      if (!open) {
        put(1, a, 0.0);
        put(2, a, -q(atNode(first)));
        put(2, b, -q(atNode(b)));
      } else if (tip) {
        put(1, a, 0.0);
        put(2, a, 0.0);
        put(2, b, single ? 0.0 : -q(atNode(b)));
      } else {
        put(1, a, 0.0);
        put(2, a, -q(c));
        put(2, b, single ? -q(c) : -q(atNode(b)));
      }
      solveS1b();
      if (single) break;
    } else if (e < last) {
      put(2, b, -q(atNode(b)));
      solveS1b();
    } else if (!open) {
      put(1, b, 0.0);
      put(2, b, -q(atNode(first)));
      Q = (-q(c) - I2a * S(2, a) - I2b * S(2, b)) / I1a - S(1, a);
    } else if (tip) {
      put(1, b, 0.0);
      put(2, b, 0.0);
      Q = (-q(c) - I2a * S(2, a)) / I1a - S(1, a);
    } else {
      put(2, b, -q(c));
      Q = -(-q(c) - I1a * S(1, a) - I2a * S(2, a) - I2b * S(2, b)) / I1b;
      put(1, b, 0.0);
    }
  }
  if (open && elements == 1) {
    Q = -CuGetStrength(1, first + 1);
    CuPutStrength(1, first + 1, 0.0);
  } else {
    for (std::int32_t n = CuGetQElement(s) + 1; n <= last; ++n) CuPutStrength(1, n, CuGetStrength(1, n) + Q);
  }
  CuPutTotalDischarge(s, Q);
  CuFarField(s);
}

// [SECTION] Senders
void CUSENDNUMSTR(std::int32_t& count) { count = CuGetNumStrings(); }

void CUSENDSTR(std::int32_t s, std::int32_t& geomString, std::int32_t& type, std::int32_t& layer,
               double& totalDischarge, std::int32_t& numBc, std::int32_t& numCp) {
  geomString = CuGetGeomString(s);
  type = CuGetType(s);
  layer = CuGetLayer(s);
  totalDischarge = CuGetTotalDischarge(s);
  numBc = CuGetNumBc(s);
  numCp = CuGetNumCp(s);
}

void CUSENDELEMENT(std::int32_t s, std::int32_t n, std::int32_t& order, double& overspec) {
  const std::int32_t e = CuGetFirstElement(s) + n - 1;
  order = CuGetOrder(e);
  overspec = CuGetOverspec(e);
}

void CuSendBc(std::int32_t s, std::int32_t n, Cd& z, double& resistance1, double& resistance2, double& width,
              double& porosity, double& transmissivity, double& discharge, double& head, double& sepHead) {
  const std::int32_t b = CuGetFirstBc(s) + n - 1;
  CuGetBcPosition(z, b);
  z = FromModel(z);
  const BcValues v = BcValuesOf(b);
  resistance1 = v.r1;
  resistance2 = v.r2;
  width = v.width;
  porosity = v.porosity;
  transmissivity = v.transmissivity;
  discharge = v.discharge;
  head = v.head;
  sepHead = v.sepHead;
}

}  // namespace engine
