// SD/CUREL-CHECK: the curvilinear strings' summary, control report, listings of a range of strings
// of one type in the check layer (nodes, boundary values, strengths with their edits, coefficient
// pointers, element data), the probe of the element functions at a point, and the drawing.
//
// Index:
//   [SECTION] State and fields
//   [SECTION] Summary
//   [SECTION] Control report
//   [SECTION] Listings
//   [SECTION] Strength edits
//   [SECTION] Function probe
//   [SECTION] Range
//   [SECTION] SD/CUREL-CHECK
#include <algorithm>
#include <complex>
#include <string>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/check/check.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"

namespace engine {

namespace {

using namespace curvilinearcheck_msg;
using Cd = std::complex<double>;

// [SECTION] State and fields
struct CurelCheckStateData {
  // Range sets this and clears it again when a test fails, and FitRange clears it when the new
  // layer has too few strings. While it is false the numbers in SdCheckSelection may name strings
  // that do not exist, so Command tests it before any listing.
  Lf rangeSet = kFalse;           // a RANG set the range (SdCheckSelection)
  // A mode other than 0 or 2 leaves this as it is, so the restriction carries over from one
  // SdControl call to the next.
  Lf controlRestricted = kFalse;  // the control report keeps to the range: set by modes 0 and 2
  // ENTE stores its second value here, so after an ENTE with 1.5 and 2.5 an edit without a value
  // word takes 2.5.
  double strengthValue = 0.0;     // the value ENTE and QENT read last; an absent value word takes it
};
// Menu state; lives for the process; the model reset forgets the range.
CurelCheckStateData CurelCheckState;

std::string I3(long long v) { return FmtI(v, 3); }
std::string I4(long long v) { return FmtI(v, 4); }
std::string I6(long long v) { return FmtI(v, 6); }
// Three blanks and a letter make a field of four, the width of I4, so flags and numbers line up in
// the element listing.
std::string L4(Lf v) { return Blanks(3) + (IsTrue(v) ? "T" : "F"); }
std::string E12(double v) { return EScaled(v, 12, 4); }
std::string E16(double v) { return EScaled(v, 16, 8); }
std::string E14(double v) { return EScaled(v, 14, 6); }
std::string E14Plain(double v) { return EPlain(v, 14, 6); }
// A plan position in two E16.8 fields.
std::string Pair16(const Cd& z) { return PositionXY(z, 16, 8); }
// A complex value of the probe: two plain E13.5 fields.
std::string Probe(const Cd& z) { return EPlain(z.real(), 13, 5) + EPlain(z.imag(), 13, 5); }

std::string KeyOf(std::int32_t s) {
  Text<32> key;
  CuGetKey(s, key);
  return std::string(key.view());
}

// The ordinals a listing walks: the range cut to the strings the check layer now holds.
std::int32_t ListedLast() {
  // A range stored as 2 to 9 over 6 strings is walked as 2 to 6; with no strings the result is 0
  // and the walk is empty.
  const SdCheckSelectionData& r = SdCheckSelection;
  return std::min(r.lastString, CuGetTypeCount(r.layer, r.type));
}

// Calls f(i, s) for each string of the range.
template <class F>
void ForRange(F f) {
  // FitRange marks an unusable range with a first string of 0, hence the lower limit of 1. The
  // ordinal i counts within the type and layer, while s is the string number that the CuGet
  // functions expect; a callback gets both because headers show the ordinal.
  const SdCheckSelectionData& r = SdCheckSelection;
  for (std::int32_t i = std::max(r.firstString, 1); i <= ListedLast(); ++i) f(i, CuGetTypeString(i, r.layer, r.type));
}

void StringHeader(std::int32_t i, std::int32_t s) {
  // Types count from 1 and the name table from 0, so the type in the selection must be at least 1
  // here.
  const SdCheckSelectionData& r = SdCheckSelection;
  Say(4, std::string(kLayerWord) + I3(r.layer) + " " + kTypeName[r.type - 1] + kStringNumber + I4(i) + kKey +
             KeyOf(s));
}

}  // namespace

// [SECTION] Summary
void SdSummary() {
  const std::int32_t total = CuGetNumStrings();
  Say(4, std::string(kTotal) + I3(total));
  std::int32_t counted = 0;
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    if (total > 0) {
      PutLine(1, std::string(kLayer) + I4(L));
      for (std::int32_t T = 1; T <= 5; ++T) PutLine(T + 1, kTypeCount[T - 1] + I3(CuGetTypeCount(L, T)));
      TermIo(4, 6);
      for (std::int32_t T = 6; T <= 9; ++T) PutLine(T - 5, kTypeCount[T - 1] + I3(CuGetTypeCount(L, T)));
      TermIo(4, 4);
      PutLine(1, kTypeCount[9] + I3(CuGetTypeCount(L, 10)));
      TermIo(4, 1);
    }
    ++counted;
    // The pause comes after layers 2, 4, 6 and so on, two layer blocks to a page.
    if (counted % 2 == 0) PausePage();
  }
}

// [SECTION] Control report
namespace {

struct Field {
  double phi, psi, qx, qy;
};

// Splits the two complex results into real parts. The discharge function is qx - i qy, so the sign
// of its imaginary part is turned: w = 3 - 2i gives qx = 3 and qy = 2.
Field FieldAt(std::int32_t L, const Cd& p) {
  Cd omega, w;
  PotentialAtD(omega, L, p);
  DischargeAtD(w, L, p);
  return {omega.real(), omega.imag(), w.real(), -w.imag()};
}

// The values of control point cp (string of type T in layer L) after its element number and
// position; false when the point has no line (the first point of a drain, or no head there).
bool ControlValues(std::int32_t L, std::int32_t T, std::int32_t firstCp, std::int32_t cp, std::string& values) {
  Cd z;
  CuGetCpPosition(z, cp);
  const std::int32_t el = CuGetCpElement(cp);
  Cd t;
  CuTangent(t, z, el);
  const double tx = t.real(), ty = t.imag();
  // The jump across an element cannot be read on the line itself, so the field is taken a little
  // to either side. The step follows the element's size: a straight length of 100 gives 0.05.
  const double delta = 0.0005 * CuGetStraightLength(el);
  // The tangent turned a quarter left, so zL lies left of the element and zR right of it, seen
  // along its direction. A tangent (1, 0) gives the normal (0, 1).
  const Cd normal(-ty, tx);
  const Cd zL = z + delta * normal, zR = z - delta * normal;
  // Discharge across the element, positive toward the left side; for a tangent (1, 0) it is simply
  // qy. Qs is the part along the element.
  auto Qn = [&](const Field& f) { return -ty * f.qx + tx * f.qy; };
  auto Qs = [&](const Field& f) { return tx * f.qx + ty * f.qy; };
  switch (T) {
    // Puts the potential jump found in the field beside the jump that the resistance and the
    // normal discharge call for; the two agree where the condition is met.
    case kCuLeaky: {
      const Field f = FieldAt(L, z);
      values = FmtE13(FieldAt(L, zL).phi - FieldAt(L, zR).phi) +
               FmtE13(-CuGetCpResistance(cp, 1) * CondAtD(L, z) * Qn(f));
      return true;
    }
    case kCuImpermeable: values = FmtE13(-Qn(FieldAt(L, z))); return true;
    // The counterpart of the leaky case: the jump is in the stream function, and it is set against
    // the discharge along the element scaled by the ratio of the crack's transmissivity to the
    // aquifer's conductivity.
    case kCuCrack: {
      const Field f = FieldAt(L, z);
      values = FmtE13(FieldAt(L, zL).psi - FieldAt(L, zR).psi) +
               FmtE13(-(CuGetCpTransmissivity(cp) / CondAtD(L, z)) * Qs(f));
      return true;
    }
    case kCuDrain:
    case kCuDischargeDrain: {
      // The first control point is the reference: later points show its potential beside their
      // own, so a line for the point itself would compare it with itself.
      if (cp == firstCp) return false;
      Cd z1;
      CuGetCpPosition(z1, firstCp);
      values = FmtE13(FieldAt(L, z1).phi) + FmtE13(FieldAt(L, z).phi);
      return true;
    }
    case kCuHead: {
      double h;
      if (!CheckHeadAtD(L, z, h)) return false;
      values = FmtE13(CuGetCpHead(cp)) + FmtE13(h);
      return true;
    }
    // Right minus left is what the element takes up: with Qn positive to the left, 3 arriving on
    // the right and 1 leaving on the left make 2. The left-discharge type looks at the left side
    // alone.
    case kCuGiven: values = FmtE13(CuGetCpDischarge(cp)) + FmtE13(Qn(FieldAt(L, zR)) - Qn(FieldAt(L, zL))); return true;
    case kCuLeftDischarge: values = FmtE13(CuGetCpDischarge(cp)) + FmtE13(Qn(FieldAt(L, zL))); return true;
    // The resistance types give three forms of the leakage: the one linearised about the effective
    // head, the one from the present head, and the one the field itself produces.
    default: {
      // A width of 0 or less (a solution file may hold one) gives no leakage: the solve refuses it too.
      if (!(CuGetCpWidth(cp) > 0.0)) {
        Say(3, curvilinear_msg::kWidth);
        return false;
      }
      const double phi = CfPotentialD(L, z).real();
      // A potential without a head would make the conversion below meaningless, so such a point
      // gets no line.
      if (!HeadDefinedFor(L, z, phi)) return false;
      const double hc = PotentialToHeadD(L, phi, z);
      double c = CuGetCpResistance(cp, 1);
      // The second resistance applies once the head rises above the separation head: with a
      // separation head of 10, a head of 9 keeps the first and a head of 12 takes the second.
      if (T == kCuMultiResistance && !(CuGetCpSepHead(cp) >= HeadAtD(L, z))) c = CuGetCpResistance(cp, 2);
      const double hs = CuGetCpHead(cp), he = CuGetCpEffHead(cp);
      const double phiE = HeadToPotentialD(L, he, z);
      const double r = CuCpValue(z, L, T, cp, 1);
      // The given leakage is added to the string's own so that this column covers the same total
      // as the two computed from heads.
      const double leakage = CuLeakage(z, el, L, cp) + GivenLeakageAtD(L, L, z, HeadTopLimitedD(L, z));
      // Where phi equals phiE the second term vanishes and the first column is (he - hs) / c, for
      // example (12 - 10) / 100 = 0.02. It then matches the second column, so a gap between them
      // shows how far the effective head is from the present one.
      values = E12((he - hs) / c + (phi - phiE) / r) + E12((hc - hs) / c) + E12(leakage);
      return true;
    }
  }
}

}  // namespace

void SdControl(std::int32_t mode) {
  // Mode 0 lifts the restriction and mode 2 sets it; any other mode reports with whatever the last
  // such call left.
  if (mode == 0) CurelCheckState.controlRestricted = kFalse;
  if (mode == 2) CurelCheckState.controlRestricted = kTrue;
  const SdCheckSelectionData& r = SdCheckSelection;
  const bool restricted = IsTrue(CurelCheckState.controlRestricted);
  for (std::int32_t L = 1; L <= kMaxLayers; ++L) {
    if (restricted && L != r.layer) continue;
    for (std::int32_t T = 1; T <= kCuTypes; ++T) {
      if (restricted && T != r.type) continue;
      for (std::int32_t f = 1; f <= CuGetTypeCount(L, T); ++f) {
        // The test is on the ordinal f within type and layer, the same count that RANG takes, not
        // on the string number s.
        if (restricted && (f < r.firstString || f > r.lastString)) continue;
        const std::int32_t s = CuGetTypeString(f, L, T);
        const std::int32_t type = CuGetType(s);
        PutLine(1, kControlTitle[type - 1]);
        PutLine(2, std::string(kLayerWord) + I3(L) + kStringNumber + I4(f) + kKey + KeyOf(s));
        PutLine(3, kControlColumns[type - 1]);
        TermIo(4, 3);
        const std::int32_t firstCp = CuGetFirstCp(s), first = CuGetFirstElement(s);
        for (std::int32_t cp = firstCp; cp < firstCp + CuGetNumCp(s); ++cp) {
          std::string values;
          // ControlValues is asked before anything is printed, so a point without values leaves no
          // half-written line.
          if (!ControlValues(L, type, firstCp, cp, values)) continue;
          Cd z;
          CuGetCpPosition(z, cp);
          // Elements are numbered through all strings; the report counts within the string.
          // Element 57 of a string that starts at 55 is shown as 3.
          const std::string number = I4(CuGetCpElement(cp) - first + 1);
          // These types have three value columns where the others have at most two, so the
          // position is printed in narrower fields. The test relies on the resistance types having
          // the highest type numbers.
          if (type >= kCuResistance) {
            const std::string xy = PositionXY(z, 12, 4);
            SayPositionLine(4, number + Blanks(2) + xy + Blanks(1) + values, WidenedBy(xy, 12, 2));
          } else {
            Say(4, number + Blanks(2) + PositionXY(z) + Blanks(2) + values);
          }
        }
      }
    }
  }
}

// [SECTION] Listings
namespace {

// A tip without BIG G: it has no anchor or curve to list (a curved tip has both).
bool StraightTip(std::int32_t e) {
  Cd G;
  CuGetBigG(G, e);
  // The comparison with zero is exact, so a tip with even a tiny G is listed as curved.
  return IsTrue(CuGetTip(e)) && G == 0.0;
}

void Nodes() {
  ForRange([](std::int32_t i, std::int32_t s) {
    StringHeader(i, s);
    Say(4, kNodeColumns);
    // A string of n elements has n + 1 nodes. With first = 20 and n = 3 the loop prints nodes 20
    // to 22, the starts of the elements, and node 23 follows after it as the end node.
    const std::int32_t first = CuGetFirstElement(s), n = CuGetNumElements(s);
    Cd z;
    for (std::int32_t k = 1; k <= n; ++k) {
      const std::int32_t e = first + k - 1;
      CuGetNode(z, e);
      Say(4, k == 1 ? kStartNode + Blanks(7) + Pair16(z) : kNode + I4(k) + Blanks(3) + Pair16(z));
      // Skips the anchor alone; the node of a straight tip has been printed by now.
      if (StraightTip(e)) continue;
      CuGetAnchor(z, e);
      Say(4, kAnchor + I4(k) + Blanks(3) + Pair16(z));
    }
    CuGetNode(z, first + n);
    Say(4, kEndNode + Blanks(7) + Pair16(z));
  });
}

// The values of data point or control point p after its arc length, in the type's E12.4 fields;
// type 10 puts head and width on a second line (second).
struct PointValues {
  // BcValues and CpValues fill this by position, so a change in the order of the fields has to be
  // made in both of them too.
  double r1, r2, width, porosity, transmissivity, discharge, head, sepHead;
};

PointValues BcValues(std::int32_t b) {
  return {CuGetBcResistance(b, 1), CuGetBcResistance(b, 2), CuGetBcWidth(b),     CuGetBcPorosity(b),
          CuGetBcTransmissivity(b), CuGetBcDischarge(b),    CuGetBcHead(b),     CuGetBcSepHead(b)};
}

PointValues CpValues(std::int32_t c) {
  return {CuGetCpResistance(c, 1), CuGetCpResistance(c, 2), CuGetCpWidth(c),     CuGetCpPorosity(c),
          CuGetCpTransmissivity(c), CuGetCpDischarge(c),    CuGetCpHead(c),     CuGetCpSepHead(c)};
}

// Returns the values for the first line and touches second for the multi-resistance type alone;
// for other types the caller's empty string stays empty and is not printed.
std::string TypeValues(std::int32_t T, const PointValues& v, std::string& second) {
  switch (T) {
    case kCuLeaky: return E12(v.r1) + E12(v.width) + E12(v.porosity);
    case kCuCrack: return E12(v.transmissivity) + E12(v.width) + E12(v.porosity);
    case kCuHead: return E12(v.head) + E12(v.width);
    case kCuGiven:
    case kCuLeftDischarge: return E12(v.discharge) + E12(v.width);
    case kCuResistance: return E12(v.r1) + E12(v.head) + E12(v.width);
    case kCuMultiResistance:
      // The blanks span what precedes the values on the first line: 4 for the element, 1, 24 for
      // the position, 1 and 12 for the arc length make 42. The head so stands under the first
      // resistance.
      second = Blanks(42) + E12(v.head) + E12(v.width);
      return E12(v.r1) + E12(v.r2) + E12(v.sepHead);
    default: return E12(v.width);
  }
}

// One header (two lines for type 10) and the lines of count points from first.
template <class Point>
void PointBlock(std::int32_t T, const std::string& header, std::int32_t firstElement, std::int32_t first,
                std::int32_t count, Point point) {
  const bool twoLines = T == kCuMultiResistance;
  PutLine(1, Joined({header, kBvalColumns[T - 1]}));
  if (twoLines) PutLine(2, Joined({Blanks(44), kBvalColumns10}));
  TermIo(4, twoLines ? 2 : 1);
  for (std::int32_t p = first; p < first + count; ++p) {
    std::int32_t e;
    Cd z;
    double arc;
    PointValues v;
    // The callback supplies element, position, arc length and values for point p. That lets one
    // layout serve both data points and control points, which have separate numberings and
    // getters.
    point(p, e, z, arc, v);
    std::string second;
    const std::string values = TypeValues(T, v, second);
    const std::string xy = PositionXY(z, 12, 4);
    const std::string line = I4(e - firstElement + 1) + Blanks(1) + xy + Blanks(1) + E12(arc) + values;
    // A position too large for its fields pushes the line beyond its usual width. It is then sent
    // through the wrapping output, and the second line goes out separately instead of as a block
    // of two.
    if (WidenedBy(xy, 12, 2) > 0) {
      SayWrapped(4, line);
      if (twoLines) Say(4, second);
      continue;
    }
    PutLine(1, line);
    if (twoLines) PutLine(2, second);
    TermIo(4, twoLines ? 2 : 1);
  }
}

void BoundaryValues() {
  const std::int32_t T = SdCheckSelection.type;
  ForRange([T](std::int32_t i, std::int32_t s) {
    StringHeader(i, s);
    const std::int32_t first = CuGetFirstElement(s);
    const bool crack = T == kCuCrack;
    // The data points as entered come first, then the control points derived for the same string,
    // under the same columns so that they can be compared.
    PointBlock(T, crack ? kBcHeaderCrack : kBcHeader, first, CuGetFirstBc(s), CuGetNumBc(s),
               [](std::int32_t b, std::int32_t& e, Cd& z, double& arc, PointValues& v) {
                 e = CuGetBcElement(b);
                 CuGetBcPosition(z, b);
                 arc = CuGetBcArcLength(b);
                 v = BcValues(b);
               });
    PointBlock(T, crack ? kCpHeaderCrack : kCpHeader, first, CuGetFirstCp(s), CuGetNumCp(s),
               [](std::int32_t c, std::int32_t& e, Cd& z, double& arc, PointValues& v) {
                 e = CuGetCpElement(c);
                 CuGetCpPosition(z, c);
                 arc = CuGetCpArcLength(c);
                 v = CpValues(c);
               });
  });
}

void Strengths() {
  ForRange([](std::int32_t i, std::int32_t s) {
    StringHeader(i, s);
    Say(4, kStrengthColumns);
    const std::int32_t first = CuGetFirstElement(s), n = CuGetNumElements(s);
    auto both = [](std::int32_t node) { return E16(CuGetStrength(1, node)) + E16(CuGetStrength(2, node)); };
    // An end node that belongs to a tip shows no first strength. Sixteen blanks, the width of one
    // E16 field, keep the second strength in its own column.
    auto end = [&](const char* text, std::int32_t node, std::int32_t element) {
      Say(4, text + Blanks(7) + (IsTrue(CuGetTip(element)) ? Blanks(16) + E16(CuGetStrength(2, node)) : both(node)));
    };
    end(kStrengthStart, first, first);
    for (std::int32_t k = 2; k <= n; ++k) Say(4, kStrengthNode + I4(k) + Blanks(3) + both(first + k - 1));
    // The end node is first + n, but its tip flag belongs to the last element, first + n - 1;
    // there is no element first + n in this string.
    end(kStrengthEnd, first + n, first + n - 1);
    if (IsTrue(CuGetStrengthType(s, 2))) Say(4, kTotalDischarge + E16(CuGetTotalDischarge(s)));
    std::int32_t orders = 0;
    for (std::int32_t e = first; e < first + n; ++e) orders += CuGetOrder(e);
    // Without coefficients of any order the Chebyshev heading would stand over nothing. The return
    // leaves the callback for this string, and the walk goes on with the next.
    if (orders <= 0) return;
    PutLine(1, kChebyshev1);
    PutLine(2, kChebyshev2);
    TermIo(4, 2);
    for (std::int32_t k = 1; k <= n; ++k) {
      const std::int32_t e = first + k - 1;
      for (std::int32_t j = 1; j <= CuGetOrder(e); ++j) {
        Say(4, Blanks(1) + I4(k) + Blanks(4) + I4(j) + Blanks(4) + E16(CuGetCoef(j, e)));
      }
    }
  });
}

// Lists where the coefficients of each element lie in the shared real and complex storage: a
// pointer and a count for near, correction and far field, first per order and then for the
// element's totals.
void CoefficientPointers() {
  ForRange([](std::int32_t, std::int32_t s) {
    Say(4, kFirstPointers + I6(CuGetFirstReal(s)) + I6(CuGetFirstComplex(s)));
    const std::int32_t first = CuGetFirstElement(s);
    for (std::int32_t k = 1; k <= CuGetNumElements(s); ++k) {
      const std::int32_t e = first + k - 1;
      Say(4, kElementOrder + I6(k) + I6(CuGetOrder(e)));
      for (std::int32_t j = 1; j <= CuGetOrder(e); ++j) {
        Say(4, kNearOrder + I6(j) + I6(CuGetNearPtr(j, e)) + I6(CuGetNearCount(j, e)));
        Say(4, kCorrOrder + I6(j) + I6(CuGetFarCorrPtr(j, e)) + I6(CuGetFarCorrCount(j, e)));
        Say(4, kFarOrder + I6(j) + I6(CuGetFarExpPtr(j, e)) + I6(CuGetFarExpCount(j, e)));
      }
      Say(4, kNearTotal + I6(CuGetNearTotalPtr(e)) + I6(CuGetNearTotalCount(e)));
      Say(4, kCorrTotal + I6(CuGetFarCorrTotalPtr(e)) + I6(CuGetFarCorrTotalCount(e)));
      Say(4, kFarTotal + I6(CuGetFarExpTotalPtr(e)) + I6(CuGetFarExpTotalCount(e)));
    }
  });
  // Printed once after the walk, since these counts belong to the storage as a whole and not to a
  // string; they appear even when the range is empty.
  Say(4, kCoefTotals + I6(CuGetNumReal()) + I6(CuGetNumComplex()));
}

void ElementData() {
  ForRange([](std::int32_t i, std::int32_t s) {
    PutLine(1, kOpen + L4(CuGetOpen(s)));
    PutLine(2, kDoubletType + L4(CuGetStrengthType(s, 1)));
    PutLine(3, kSinkType + L4(CuGetStrengthType(s, 2)));
    TermIo(4, 3);
    const std::int32_t first = CuGetFirstElement(s);
    for (std::int32_t k = 1; k <= CuGetNumElements(s); ++k) {
      const std::int32_t e = first + k - 1;
      Say(4, kNumbers + I4(i) + I4(k) + I4(e));
      // The last number is a property of the string, so it repeats on the lines of all its
      // elements.
      Say(4, kFlags + L4(CuGetTip(e)) + L4(CuGetStraight(e)) + I4(CuGetEltString(e)) + I4(CuGetQElement(s)));
      // Shows the links of entry e and of the entry after it. For the last element that is entry
      // first + n, the one that holds the end node.
      Say(4, kLinks + I4(CuGetEltPrev(e)) + I4(CuGetEltNext(e)) + I4(CuGetEltPrev(e + 1)) + I4(CuGetEltNext(e + 1)));
      Say(4, kSlope + E14Plain(CuGetSlope(e)));
      if (!StraightTip(e)) {
        Cd G;
        CuGetBigG(G, e);
        Say(4, kBigG + E14Plain(G.real()) + E14Plain(G.imag()));
        Say(4, kDymima + E14Plain(CuGetDymima(e)));
      }
      Say(4, kLengths + E14(CuGetStraightLength(e)) + E14(CuGetArcLength(e)));
      Say(4, kOverspec + E14(CuGetOverspec(e)));
    }
  });
}

// [SECTION] Strength edits
// Refuses an edit: the parameter message at the next turn, nothing changed.
void Refuse() {
  ParserState.missing = kTrue;
  ParserState.illegal = kTrue;
}

// Word n as a number into out when present; an absent word leaves out. False for a word that is
// not a number.
bool ValueWord(double& out, std::int32_t n) {
  if (WordCount() < n) return true;
  // The caller loads out with its default beforehand and passes a local copy, so a word that
  // cannot be read spoils neither the stored value nor the string.
  OptDble(out, n);
  return !Failed();
}

// Word n as an integer from 1 to limit; false otherwise (absent, unreadable or out of range).
bool NumberWord(std::int32_t& out, std::int32_t n, std::int32_t limit) {
  if (WordCount() < n) return false;
  std::int32_t v = 0;
  OptInt(v, n);
  // With a limit of 0 no number passes, which is how TCOE refuses an element that has no
  // coefficients.
  if (Failed() || v < 1 || v > limit) return false;
  out = v;
  return true;
}

// STRE ENTE / QENT / TCOE on the first string of the range. False when nothing was changed (the
// flags tell the next turn why).
bool EditStrengths() {
  // The numbers are positions in kStrengthCommands, so the two orders must agree.
  enum Sub : std::int32_t { kEnte = 1, kQent, kTcoe };
  std::int32_t sub = 0;
  MatchKeyword(kStrengthCommands, 2, sub);
  if (Failed()) return false;
  const SdCheckSelectionData& r = SdCheckSelection;
  // The range may have been stored for more strings than the layer holds now, so the ordinal is
  // tested before it is turned into a string number.
  if (r.firstString < 1 || r.firstString > CuGetTypeCount(r.layer, r.type)) {
    Refuse();
    return false;
  }
  const std::int32_t s = CuGetTypeString(r.firstString, r.layer, r.type);
  const std::int32_t f = CuGetFirstElement(s), n = CuGetNumElements(s);
  switch (sub) {
    case kEnte: {
      std::int32_t el = 0;
      double s1 = CurelCheckState.strengthValue, s2;
      // ENTE addresses nodes, of which there is one more than elements: a string of 4 elements
      // accepts 1 to 5.
      if (!NumberWord(el, 3, n + 1) || !ValueWord(s1, 4)) {
        Refuse();
        return false;
      }
      // A missing second value repeats the first, so an ENTE with the single value 1.5 sets both
      // strengths to 1.5.
      s2 = s1;
      if (!ValueWord(s2, 5)) {
        Refuse();
        return false;
      }
      // Nothing is stored until both words have been read, so a refused edit leaves the remembered
      // value and the strengths as they were.
      CurelCheckState.strengthValue = s2;
      // Node el of the string becomes a number in the whole table: with f = 20, el = 3 is node 22.
      CuPutStrength(1, f + el - 1, s1);
      CuPutStrength(2, f + el - 1, s2);
      break;
    }
    case kQent: {
      double q = CurelCheckState.strengthValue;
      if (!ValueWord(q, 3)) {
        Refuse();
        return false;
      }
      CurelCheckState.strengthValue = q;
      CuPutTotalDischarge(s, q);
      break;
    }
    case kTcoe: {
      std::int32_t el = 0, k = 0;
      // The order matters: the limit for k is looked up with el, so el must have passed its own
      // test first. The short circuit sees to that.
      if (!NumberWord(el, 3, n) || !NumberWord(k, 4, CuGetOrder(f + el - 1))) {
        Refuse();
        return false;
      }
      // Unlike ENTE and QENT, an absent value keeps the coefficient's present value and does not
      // take the remembered one.
      double c = CuGetCoef(k, f + el - 1);
      if (!ValueWord(c, 5)) {
        Refuse();
        return false;
      }
      CuPutCoef(k, f + el - 1, c);
      break;
    }
    default: return false;
  }
  // The field evaluates the string from its element totals: bring them up to the new values.
  CuFarField(s);
  ClearFlags();
  return true;
}

// [SECTION] Function probe
void ProbeTip(const Cd& z, std::int32_t i, std::int32_t k, std::int32_t e) {
  Cd chi, root, g, dg, v[6];
  Lf a, b;
  CuChi(chi, z, e);
  CuChiRoot(root, chi, e);
  // a and b have no value before this call; what it leaves in them goes on to CuDLnChi.
  CuLnChi(g, chi, e, a, b);
  CuDLnChi(dg, chi, e, a, b);
  PutLine(1, kProbe1 + I4(i) + kProbeElement + I4(k));
  PutLine(2, kChi + Probe(chi) + kAtZ + PositionXY(z, 13, 5, 0));
  PutLine(3, kTipLines[0] + Probe(root));
  PutLine(4, kTipLines[1] + Probe(g));
  PutLine(5, kTipLines[2] + Probe(dg));
  TermIo(4, 5);
  // The order in v must follow the labels: v[0] to v[5] are printed with kTipLines[3] to
  // kTipLines[8].
  PFTPBF(v[0], z, e, 2);
  PFTPBG(v[1], z, e, 1);
  PFTPBG(v[2], z, e, 2);
  PWTPBF(v[3], z, e, 2);
  PWTPBG(v[4], z, e, 1);
  PWTPBG(v[5], z, e, 2);
  for (std::int32_t block = 0; block < 2; ++block) {
    // Block 1 with j = 2 takes label 3 + 3 + 2 = 8 and value 3 + 2 = 5.
    for (std::int32_t j = 0; j < 3; ++j) PutLine(j + 1, kTipLines[3 + 3 * block + j] + Probe(v[3 * block + j]));
    TermIo(4, 3);
  }
}

void ProbeElement(const Cd& z, std::int32_t i, std::int32_t k, std::int32_t e) {
  Cd z1, z2, G, lambda, g, dg, v[8];
  Lf a, b;
  CuGetNode(z1, e);
  CuGetNode(z2, e + 1);
  // The functions work in the element's own coordinate, so z is first mapped by the two end nodes;
  // lambda and the logarithmic term both build on this Z.
  const Cd Z = ZLocalD(z, z1, z2);
  CuLambda(lambda, Z, e);
  CuLnTerm(g, e, lambda, Z, a, b);
  CuDLn(dg, e, Z, a, b);
  CuGetBigG(G, e);
  PutLine(1, kProbe1 + I4(i) + kProbeElement + I4(k));
  PutLine(2, kBigGProbe + Probe(G));
  PutLine(3, kLambda + Probe(lambda) + kAtBigZ + Probe(Z));
  PutLine(4, kElementLines[0] + Probe(g));
  PutLine(5, kElementLines[1] + Probe(dg));
  TermIo(4, 5);
  // The order in v must follow kElementLines from index 2 on: block 1 with j = 3 pairs label 2 + 4
  // + 3 = 9 with v[7].
  PFCUBF(v[0], z, e, 1);
  PFCUBF(v[1], z, e, 2);
  PFCUBG(v[2], z, e, 1);
  PFCUBG(v[3], z, e, 2);
  PWCUBF(v[4], z, e, 1);
  PWCUBF(v[5], z, e, 2);
  PWCUBG(v[6], z, e, 1);
  PWCUBG(v[7], z, e, 2);
  for (std::int32_t block = 0; block < 2; ++block) {
    for (std::int32_t j = 0; j < 4; ++j) PutLine(j + 1, kElementLines[2 + 4 * block + j] + Probe(v[4 * block + j]));
    TermIo(4, 4);
  }
}

void FunctionProbe() {
  Cd z;
  GetPositionD(z, 2);
  if (Failed()) {
    // A missing or unreadable coordinate: the parameter message.
    Refuse();
    return;
  }
  const std::int32_t L = SdCheckSelection.layer;
  ForRange([&z, L](std::int32_t i, std::int32_t s) {
    const std::int32_t first = CuGetFirstElement(s);
    for (std::int32_t k = 1; k <= CuGetNumElements(s); ++k) {
      const std::int32_t e = first + k - 1;
      // Curved tips go to ProbeTip as well; the test is the tip flag alone, not StraightTip.
      if (IsTrue(CuGetTip(e))) {
        ProbeTip(z, i, k, e);
      } else {
        ProbeElement(z, i, k, e);
      }
    }
    Cd omega, w;
    // These two calls take a layer and no string, so the closing block shows the same potential
    // and discharge after each string of the range.
    CuPotential(omega, L, z);
    CuDischarge(w, L, z);
    // The results are rounded to single precision before they are printed, so the digits shown are
    // those of a float.
    const std::complex<float> omegaS(omega), wS(w);
    PutLine(1, kProbe1 + I4(i));
    PutLine(2, kPotential + Probe(Cd(omegaS)));
    PutLine(3, kDischarge + Probe(Cd(wS)));
    TermIo(4, 3);
  });
}

// [SECTION] Range
// RANG type first [last]: a first below 1 becomes 1; the range is stored and set, and each of the
// three tests that fails says so and leaves it unset (still stored).
void Range() {
  std::int32_t type = 0;
  MatchKeyword(kTypes, 2, type);
  if (Failed()) return;
  const std::int32_t first = GetInt(3);
  // Without a second number the range is a single string: a first of 3 alone gives 3 to 3.
  const std::int32_t last = WordCount() >= 4 ? GetInt(4) : first;
  // Leaves before anything is stored, so an unreadable number keeps the earlier range and its
  // state.
  if (Failed()) return;
  SdCheckSelectionData& r = SdCheckSelection;
  r.type = type;
  // Only the first number is raised: -3 to 2 becomes 1 to 2, while the last number is stored as
  // given and left to the tests below.
  r.firstString = std::max(first, 1);
  r.lastString = last;
  CurelCheckState.rangeSet = kTrue;
  const std::int32_t n = CuGetTypeCount(r.layer, r.type);
  // The tests do not exclude one another. In a layer with 5 strings of the type, a range of 7 to 6
  // gives all three messages.
  if (r.firstString > n) {
    Say(3, check_msg::kStartAddress + I6(n) + kRangeEnding);
    CurelCheckState.rangeSet = kFalse;
  }
  if (r.lastString > n) {
    Say(3, check_msg::kEndAddress + I6(n) + kRangeEnding);
    CurelCheckState.rangeSet = kFalse;
  }
  if (r.lastString < r.firstString) {
    Say(3, kOrder1 + I4(r.firstString) + kOrder2 + I4(r.lastString) + "+++");
    CurelCheckState.rangeSet = kFalse;
  }
}

// After LAYE: the range fitted to the strings of its type in the new check layer.
void FitRange() {
  SdCheckSelectionData& r = SdCheckSelection;
  const std::int32_t n = CuGetTypeCount(r.layer, r.type);
  // In a layer with 4 strings, a range of 2 to 6 becomes 2 to 4 and stays set. A range of 5 to 6
  // gets a first string of 0 and is unset; going back to the old layer does not restore it, so a
  // new RANG is needed.
  if (r.firstString > n) r.firstString = 0;
  if (r.lastString > n) r.lastString = n;
  if (r.firstString == 0) CurelCheckState.rangeSet = kFalse;
}

// [SECTION] SD/CUREL-CHECK
enum Keyword : std::int32_t {
  // The values are the 1-based positions of the words in kKeywords and are compared with the
  // frame's index, so a word added to one list needs its place in the other.
  kSumm = 1, kCont, kNode, kBval, kRang, kLayo, kPage, kHelp, kLaye, kStre, kFunc, kLamb, kCoef, kRetu
};

// Carries out one command line and returns true for RETU alone, which ends the menu; after the
// other commands the frame goes on.
bool Command(CheckFrame& f) {
  switch (f.index) {
    case kSumm: SdSummary(); break;
    case kCont:
      if (!IsTrue(CurelCheckState.rangeSet)) {
        Say(3, check_msg::kRangeFirstForCommand);
      } else {
        // Mode 2 also leaves the report restricted for later calls, until a call with mode 0 or
        // CurelCheckForgetRange lifts it.
        SdControl(2);
      }
      break;
    case kNode:
    case kBval:
    case kStre:
    case kFunc:
    case kLamb:
    case kCoef:
      if (!IsTrue(CurelCheckState.rangeSet)) {
        // The missing range is passed to the frame as a flag here, while CONT above prints its own
        // message.
        f.rangeNeeded = true;
        break;
      }
      if (f.index == kNode) Nodes();
      if (f.index == kBval) BoundaryValues();
      // STRE alone lists the strengths. With further words it edits first and lists the result,
      // and a refused edit prints no listing.
      if (f.index == kStre && (WordCount() < 2 || EditStrengths())) Strengths();
      if (f.index == kFunc) FunctionProbe();
      if (f.index == kLamb) ElementData();
      if (f.index == kCoef) CoefficientPointers();
      break;
    case kRang: Range(); break;
    case kLayo: CheckLayout(CuGetNumStrings() > 0, [] { CuDraw(SdCheckSelection.layer); }); break;
    case kPage: CheckPage(); break;
    case kHelp: ShowHelpFile(kHelpFile); break;
    case kLaye:
      // The listings read the layer from SdCheckSelection, so an accepted layer is copied there
      // before FitRange counts the strings in it.
      if (CheckLayerCommand(f)) SdCheckSelection.layer = f.layer;
      FitRange();
      break;
    case kRetu: return true;
    default: break;
  }
  return false;
}

}  // namespace

void SdCheck() {
  CheckFrame frame;
  frame.layer = ActiveLayer();
  // The frame's layer appears in the banner and the selection's layer drives the listings, so both
  // start from the active layer. The type, the range and its set flag stay from the last visit.
  SdCheckSelection.layer = frame.layer;
  RunCheckFrame(SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords), frame,
                [](const CheckFrame& f) {
                  return MenuBannerLines(kBanner1, f.layer, kBanner1Tail, {kBanner2, kBanner3, kBanner4, kBanner5});
                },
                Command);
}

void CurelCheckForgetRange() {
  // Clearing the flags is enough: the numbers in SdCheckSelection stay but the listings refuse to
  // use them, and the control report covers all strings again. The remembered strength value is
  // kept.
  CurelCheckState.rangeSet = kFalse;
  CurelCheckState.controlRestricted = kFalse;
}

}  // namespace engine
