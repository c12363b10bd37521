// Curvilinear strings in the field: the solved totals of each element, the potential and discharge
// of the strings of a layer (known and solved groups, and the superblock branch), points along an
// element, and the family's (empty) share of the superblock set-up.
//
// Index:
//   [SECTION] Totals
//   [SECTION] Potential and discharge of a layer
//   [SECTION] Points and superblocks
#include <algorithm>
#include <cmath>
#include <complex>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/curvilinearends.hpp"
#include "engine/curvilinear/curvilineartiptables.hpp"
#include "engine/numerics/polynomial.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;
constexpr std::int32_t kCap = kCuSeriesCapacity;
constexpr std::int32_t kShapeTerms = 4;
constexpr std::int32_t kCorrTerms = 6;
constexpr std::int32_t kFarTerms = 30;

void AddReal(std::int32_t p, double value) { CuPutRealTable(p, CuGetRealTable(p) + value); }
void AddComplex(std::int32_t p, const Cd& value) {
  Cd old;
  CuGetComplexTable(old, p);
  CuPutComplexTable(p, old + value);
}

// Tip element a: with cF the tip node's slope strength, cG1 and cG2 the joined node's value and
// slope strengths (signs and the length factor included), term p of each total.
void TipTotals(std::int32_t a, double cF, double cG1, double cG2) {
  const std::int32_t near = CuGetNearTotalPtr(a), corr = CuGetFarCorrTotalPtr(a), far = CuGetFarExpTotalPtr(a);
  for (std::int32_t p = 0; p < kShapeTerms; ++p) {
    AddReal(near + p, cF * kCuTipF.m[p] + cG1 * kCuTipG1.m[p] + cG2 * kCuTipG2.m[p]);
    AddReal(corr + p, cF * kCuTipF.q[p] + cG1 * kCuTipG1.q[p] + cG2 * kCuTipG2.q[p]);
  }
  const std::int32_t terms = std::min(kCuTipFarTerms, CuGetFarExpTotalCount(a));
  for (std::int32_t p = 0; p < terms; ++p) AddReal(far + p, cF * kCuTipF.f[p] + cG1 * kCuTipG1.f[p] + cG2 * kCuTipG2.f[p]);
}

// Straight or curved element a from node a to node b: the four node functions weighted by the
// strengths.
void ElementTotals(std::int32_t a, std::int32_t b) {
  const double s[2][2] = {{CuGetStrength(1, a), CuGetStrength(2, a)}, {CuGetStrength(1, b), CuGetStrength(2, b)}};
  const std::int32_t near = CuGetNearTotalPtr(a), corr = CuGetFarCorrTotalPtr(a), far = CuGetFarExpTotalPtr(a);
  for (std::int32_t set = 1; set <= 2; ++set) {
    const double sa = s[0][set - 1], sb = s[1][set - 1];
    for (std::int32_t p = 1; p <= kShapeTerms; ++p) {
      AddReal(near + p - 1, sa * CuGetGeomReal1(p, set, a) + sb * CuGetGeomReal2(p, set, a));
    }
    Cd f, g;
    for (std::int32_t p = 1; p <= kCorrTerms; ++p) {
      CuGetGeomComplex1(f, p, set, a);
      CuGetGeomComplex3(g, p, set, a);
      AddComplex(corr + p - 1, sa * f + sb * g);
    }
    for (std::int32_t p = 1; p <= kFarTerms; ++p) {
      CuGetGeomComplex2(f, p, set, a);
      CuGetGeomComplex4(g, p, set, a);
      AddComplex(far + p - 1, sa * f + sb * g);
    }
  }
}

}  // namespace

// [SECTION] Totals
void CuFarField(std::int32_t s) {
  const std::int32_t first = CuGetFirstElement(s);
  const std::int32_t last = first + CuGetNumElements(s) - 1;
  for (std::int32_t a = first; a <= last; ++a) {
    const CuTipKind kind = CuGetTipKind(a);
    if (kind == CuTipKind::kCurved || kind == CuTipKind::kDouble) {
      CuEndTotals(a);
      continue;
    }
    const std::int32_t b = a + 1;
    const bool tip = IsTrue(CuGetTip(a));
    // Clear.
    for (std::int32_t p = 0; p < CuGetNearTotalCount(a); ++p) CuPutRealTable(CuGetNearTotalPtr(a) + p, 0.0);
    for (std::int32_t p = 0; p < CuGetFarCorrTotalCount(a); ++p) {
      if (tip) {
        CuPutRealTable(CuGetFarCorrTotalPtr(a) + p, 0.0);
      } else {
        CuPutComplexTable(CuGetFarCorrTotalPtr(a) + p, 0.0);
      }
    }
    for (std::int32_t p = 0; p < CuGetFarExpTotalCount(a); ++p) {
      if (tip) {
        CuPutRealTable(CuGetFarExpTotalPtr(a) + p, 0.0);
      } else {
        CuPutComplexTable(CuGetFarExpTotalPtr(a) + p, 0.0);
      }
    }
    // Nodes. A one-element open string of a straight tip is a tip at its start.
    const double L = CuGetStraightLength(a);
    if (tip && CuGetEltPrev(a) == 0) {
      TipTotals(a, CuGetStrength(2, a), CuGetStrength(1, b), L * CuGetStrength(2, b));
    } else if (tip) {
      TipTotals(a, CuGetStrength(2, b), -CuGetStrength(1, a), L * CuGetStrength(2, a));
    } else {
      ElementTotals(a, b);
    }
    // Chebyshev coefficients.
    for (std::int32_t o = 1; o <= CuGetOrder(a); ++o) {
      const double c = CuGetCoef(o, a);
      for (std::int32_t p = 0; p < CuGetNearCount(o, a); ++p) {
        AddReal(CuGetNearTotalPtr(a) + p, c * CuGetRealTable(CuGetNearPtr(o, a) + p));
      }
      if (tip) {
        for (std::int32_t p = 0; p < CuGetFarCorrCount(o, a); ++p) {
          AddReal(CuGetFarCorrTotalPtr(a) + p, c * CuGetRealTable(CuGetFarCorrPtr(o, a) + p));
        }
        for (std::int32_t p = 0; p < CuGetFarExpCount(o, a); ++p) {
          AddReal(CuGetFarExpTotalPtr(a) + p, c * CuGetRealTable(CuGetFarExpPtr(o, a) + p));
        }
      } else {
        Cd v;
        for (std::int32_t p = 0; p < CuGetFarCorrCount(o, a); ++p) {
          CuGetComplexTable(v, CuGetFarCorrPtr(o, a) + p);
          AddComplex(CuGetFarCorrTotalPtr(a) + p, c * v);
        }
        for (std::int32_t p = 0; p < CuGetFarExpCount(o, a); ++p) {
          CuGetComplexTable(v, CuGetFarExpPtr(o, a) + p);
          AddComplex(CuGetFarExpTotalPtr(a) + p, c * v);
        }
      }
    }
  }
}

// [SECTION] Potential and discharge of a layer
namespace {

// One string's elements and its total-discharge term, each when asked for; potential (discharge
// false) or discharge.
Cd StringElements(const Cd& z, std::int32_t s, bool discharge) {
  Cd sum = 0.0, part;
  const std::int32_t first = CuGetFirstElement(s);
  for (std::int32_t e = first; e < first + CuGetNumElements(s); ++e) {
    const bool tip = IsTrue(CuGetTip(e));
    if (discharge) {
      tip ? CuTipDischarge(part, z, e) : CuElementDischarge(part, z, e);
    } else {
      tip ? CuTipPotential(part, z, e) : CuElementPotential(part, z, e);
    }
    sum += part;
  }
  return sum;
}

Cd StringTotalDischarge(const Cd& z, std::int32_t s, bool discharge) {
  const double Q = CuGetTotalDischarge(s);
  // A string not yet set up has no discharge element.
  if (CuGetQElement(s) == 0) return 0.0;
  Cd part;
  if (discharge) {
    CuQDischarge(part, z, CuGetQElement(s), 1);
  } else {
    CuNodePotential(part, z, CuGetQElement(s), 1, kTrue);
  }
  return Q * part;
}

// The known group (given == true): elements of given-discharge strings, total discharges of
// discharge drains and given-discharge strings; the solved group: the other strings' elements and
// the total discharges of head, left-discharge and resistance strings.
Cd Group(std::int32_t layer, const Cd& z, bool given, bool discharge) {
  Cd sum = 0.0;
  const std::int32_t strings = CuGetNumStrings();
  for (std::int32_t s = 1; s <= strings; ++s) {
    if (CuGetLayer(s) != layer) continue;
    const std::int32_t type = CuGetType(s);
    if ((type == kCuGiven) == given) sum += StringElements(z, s, discharge);
    const bool knownQ = type == kCuDischargeDrain || type == kCuGiven;
    const bool solvedQ = type == kCuHead || type == kCuLeftDischarge || type == kCuResistance ||
                         type == kCuMultiResistance;
    if (given ? knownQ : solvedQ) sum += StringTotalDischarge(z, s, discharge);
  }
  return sum;
}

// All strings of the layer: the tips of open strings and the total discharges of the sink kind
// first, then every other element. A string of one tip element adds it once.
Cd AllStrings(std::int32_t layer, const Cd& z, bool discharge) {
  Cd sum = 0.0, part;
  const std::int32_t strings = CuGetNumStrings();
  auto tipAt = [&](std::int32_t e) {
    if (!IsTrue(CuGetTip(e))) return;
    discharge ? CuTipDischarge(part, z, e) : CuTipPotential(part, z, e);
    sum += part;
  };
  for (std::int32_t s = 1; s <= strings; ++s) {
    if (CuGetLayer(s) != layer) continue;
    const std::int32_t first = CuGetFirstElement(s), last = first + CuGetNumElements(s) - 1;
    if (CuGetNumElements(s) >= 1) {
      tipAt(first);
      if (last != first) tipAt(last);
    }
    if (IsTrue(CuGetStrengthType(s, 2))) sum += StringTotalDischarge(z, s, discharge);
  }
  for (std::int32_t s = 1; s <= strings; ++s) {
    if (CuGetLayer(s) != layer) continue;
    const std::int32_t first = CuGetFirstElement(s);
    for (std::int32_t e = first; e < first + CuGetNumElements(s); ++e) {
      if (IsTrue(CuGetTip(e))) continue;
      discharge ? CuElementDischarge(part, z, e) : CuElementPotential(part, z, e);
      sum += part;
    }
  }
  return sum;
}

}  // namespace

void CuPotentialGiven(Cd& omega, std::int32_t layer, Cd z) { omega = Group(layer, z, true, false); }
void CuPotential(Cd& omega, std::int32_t layer, Cd z) { omega = Group(layer, z, false, false); }
void CuPotentialBox(Cd& omega, std::int32_t /*box*/, std::int32_t layer, Cd z) { omega = AllStrings(layer, z, false); }
void CuDischargeGiven(Cd& w, std::int32_t layer, Cd z) { w = Group(layer, z, true, true); }
void CuDischarge(Cd& w, std::int32_t layer, Cd z) { w = Group(layer, z, false, true); }
void CuDischargeBox(Cd& w, std::int32_t /*box*/, std::int32_t layer, Cd z) { w = AllStrings(layer, z, true); }

// [SECTION] Points and superblocks
void CuPointAt(Cd& point, Cd& t, std::int32_t e) {
  if (std::abs(t.real()) > 1.0 + kCuNodeTolerance || std::abs(t.imag()) > kCuNodeTolerance) {
    t = Cd(std::clamp(t.real(), -1.0, 1.0), 0.0);
  }
  Cd Z = t;
  if (!IsTrue(CuGetStraight(e))) {
    Cd G;
    CuGetBigG(G, e);
    Z = CuCurveLocal(t.real(), G, CuGetDymima(e));
  }
  Cd z1, z2;
  CuGetNode(z1, e);
  CuGetNode(z2, e + 1);
  ZGlobal(point, Z, z1, z2);
}

void CuBoxInit(std::int32_t, std::int32_t, std::complex<float>, float, float, std::int32_t, Cd*, Cd*, Lf&) {}

}  // namespace engine
