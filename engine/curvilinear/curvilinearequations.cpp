// Curvilinear strings' share of the assembly pass: the unknowns and blocks of every string, its
// control points, known values, matrix rows and stored strengths, the accuracy check of the
// resistance conditions, and the coefficient of those conditions at a control point.
//
// Index:
//   [SECTION] Unknowns and blocks
//   [SECTION] Resistance terms
//   [SECTION] Phase 1: control points
//   [SECTION] Phase 2: known values
//   [SECTION] Phase 3: matrix row
//   [SECTION] Phase 4: solution
//   [SECTION] Accuracy check
//
// Unknowns of a string (all types but given discharge), in column order: the solved components of
// its nodes (value, then slope), its total discharge when solved for, the Chebyshev coefficients of
// its elements. One block per node (the control points on the two elements there), one for the
// total discharge (the points on its element), one per element with coefficients (its points), so
// a control point gives a row in every block it belongs to. Conditions at a control point z, t the
// unit tangent there, W the discharge, J the strength of the string, k the conductivity:
//   leaky (cpType 3):                Im(t W) - J/(c k) = 0
//   impermeable (3):                 Im(t W) = 0
//   left discharge (3):              Im(t W) from the left = -q
//   crack (4):                       Re(t W) + J k/T = 0
//   drain, discharge drain (-1):     Phi(z) - Phi(first control point) = 0
//   head (1):                        Phi(z) = Phi(h*)
//   resistance, multi-resistance (1): (h - h*)/c = leakage out through the strip (density/width)
//                                    + the known elements' leakage, made linear in the strengths
//                                    with F = c T (CuCpValue) about an effective head he:
//                                    Phi + F sum(x dJ/ds)/w = Phi(he) + (h* - he) F/c + F Lg.
// A closed impermeable string has one mode that no condition sees (a constant jump all around: no
// flow outside, a constant shift inside); the value of its first node is held at 0 so that the
// system stays regular, and the inside then takes the head of the wall's outside at that node.
#include <cmath>
#include <complex>
#include <string>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/model/field.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;

inline constexpr const char* kCheckLine = "CU REQUIRED ACCURACY,(DISCH-COMP.DISCH)/AVG.DISCH";  // + 2 x E13.5

// The family's own control points of the current pass (phase 1 to phase 3); every phase 1
// overwrites them.
struct CurvilinearPassData {
  std::int32_t cuFirstCp = 0;
  std::int32_t cuLastCp = -1;
};
// Evaluation cache; lives for the process; set by phase 1, only read by the later phases.
CurvilinearPassData CurvilinearPass;

// [SECTION] Unknowns and blocks
bool IsSolvedType(std::int32_t type) { return type >= kCuLeaky && type <= kCuMultiResistance && type != kCuGiven; }

// Component k of node m of string s is an unknown: its strength flag, except the value of the first
// node of a closed impermeable string, which is held at 0 (see the top of this file).
bool Solved(std::int32_t s, std::int32_t k, std::int32_t m) {
  if (!IsTrue(CuGetStrengthFlag(k, m))) return false;
  return !(k == 1 && m == CuGetFirstElement(s) && CuGetType(s) == kCuImpermeable && !IsTrue(CuGetOpen(s)));
}

// Components of node m with their strength flag set (0, 1 or 2).
std::int32_t FlaggedComponents(std::int32_t m) {
  return (IsTrue(CuGetStrengthFlag(1, m)) ? 1 : 0) + (IsTrue(CuGetStrengthFlag(2, m)) ? 1 : 0);
}

std::int32_t SolvedComponents(std::int32_t s, std::int32_t m) {
  return (Solved(s, 1, m) ? 1 : 0) + (Solved(s, 2, m) ? 1 : 0);
}

// Walks the blocks of string s in column order: point(c) for every control point c that gives a row
// in the block (the first control point of a drain gives none), then close(unknowns of the block).
template <class Point, class Close>
void ForBlocks(std::int32_t s, Point&& point, Close&& close) {
  const std::int32_t type = CuGetType(s);
  const std::int32_t first = CuGetFirstElement(s), nodes = CuGetNumNodes(s), elements = CuGetNumElements(s);
  const std::int32_t firstCp = CuGetFirstCp(s), lastCp = firstCp + CuGetNumCp(s) - 1;
  const bool open = IsTrue(CuGetOpen(s));
  const bool drain = type == kCuDrain || type == kCuDischargeDrain;
  auto pointsOn = [&](std::int32_t a, std::int32_t b) {
    for (std::int32_t c = firstCp; c <= lastCp; ++c) {
      const std::int32_t e = CuGetCpElement(c);
      if ((e == a || e == b) && !(drain && c == firstCp)) point(c);
    }
  };
  for (std::int32_t l = 1; l <= nodes; ++l) {
    const std::int32_t m = first + l - 1;
    const std::int32_t v = SolvedComponents(s, m);
    if (v == 0 || (!open && l == nodes)) continue;
    pointsOn(CuGetEltPrev(m), CuGetEltNext(m));
    close(v);
  }
  if (IsTrue(CuGetQFlag(s))) {
    const std::int32_t e0 = CuGetQElement(s);
    pointsOn(e0, e0);
    close(1);
  }
  for (std::int32_t e = first; e < first + elements; ++e) {
    if (CuGetOrder(e) < 1) continue;
    pointsOn(e, e);
    close(CuGetOrder(e));
  }
}

// One unknown of a string: a node component (node, component), the total discharge (its element,
// 1) or a Chebyshev coefficient (element, order).
struct Column {
  enum Kind { kNode, kTotal, kCoef } kind;
  std::int32_t at;   // node, discharge element or element
  std::int32_t sub;  // component or order
};
// fn(column) for every unknown of string s in column order.
template <class Fn>
void ForColumns(std::int32_t s, Fn&& fn) {
  const std::int32_t first = CuGetFirstElement(s);
  for (std::int32_t m = first; m < first + CuGetNumNodes(s); ++m) {
    for (std::int32_t k = 1; k <= 2; ++k) {
      if (Solved(s, k, m)) fn(Column{Column::kNode, m, k});
    }
  }
  if (IsTrue(CuGetQFlag(s))) fn(Column{Column::kTotal, CuGetQElement(s), 1});
  for (std::int32_t e = first; e < first + CuGetNumElements(s); ++e) {
    for (std::int32_t o = 1; o <= CuGetOrder(e); ++o) fn(Column{Column::kCoef, e, o});
  }
}

Cd CpPosition(std::int32_t c) {
  Cd z;
  CuGetCpPosition(z, c);
  return z;
}

Cd Tangent(std::int32_t c) {
  Cd t;
  CuTangent(t, CpPosition(c), CuGetCpElement(c));
  return t;
}

// Leakage of the known-strength elements through the top of the layer at z.
double KnownLeakage(std::int32_t layer, const Cd& z) {
  return GivenLeakageAtD(layer, layer, z, HeadTopLimitedD(layer, z));
}

// The first control point of a resistance string (any layer: the accuracy check visits them all)
// with a width of 0 or less; 0 when there is none.
std::int32_t ZeroWidthPoint() {
  for (std::int32_t s = 1; s <= CuGetNumStrings(); ++s) {
    const std::int32_t type = CuGetType(s);
    if (type != kCuResistance && type != kCuMultiResistance) continue;
    for (std::int32_t c = CuGetFirstCp(s); c < CuGetFirstCp(s) + CuGetNumCp(s); ++c) {
      if (!(CuGetCpWidth(c) > 0.0)) return c;
    }
  }
  return 0;
}

// The width of control point cp; a width of 0 or less cannot be divided by.
double Width(std::int32_t cp) {
  const double w = CuGetCpWidth(cp);
  if (!(w > 0.0)) FatalStop(curvilinear_msg::kWidth);
  return w;
}

}  // namespace

// [SECTION] Resistance terms
double CuNodeLeakTerm(const Cd& z, std::int32_t e, std::int32_t j, std::int32_t set, std::int32_t cp) {
  const double w = Width(cp);
  return -CuInfluence(z, e, j, set) / w;
}

double CuQLeakTerm(const Cd& z, std::int32_t e, std::int32_t iq, std::int32_t, std::int32_t cp) {
  if (iq != e) return 0.0;
  const double w = Width(cp);
  return -CuInfluence(z, e, iq, 1) / w;
}

double CuCoefLeakTerm(const Cd& z, std::int32_t e, std::int32_t ec, std::int32_t k, std::int32_t cp) {
  const double w = Width(cp);
  return -CuCoefDensity(z, e, ec, k) / w;
}

std::int32_t CuNumEquations() {
  std::int32_t count = 0;
  const std::int32_t strings = CuGetNumStrings(), layers = LayerCount();
  for (std::int32_t s = 1; s <= strings; ++s) {
    if (!IsSolvedType(CuGetType(s)) || CuGetLayer(s) < 1 || CuGetLayer(s) > layers) continue;
    ForColumns(s, [&](const Column&) { ++count; });
  }
  return count;
}

// [SECTION] Phase 1: control points
void CuSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop) {
  CurvilinearPass.cuFirstCp = count + 1;
  for (std::int32_t s = 1; s <= CuGetNumStrings(); ++s) {
    const std::int32_t type = CuGetType(s), layer = CuGetLayer(s);
    if (!IsSolvedType(type) || layer < firstLayer || layer > lastLayer) continue;
    const Cd firstPoint = CpPosition(CuGetFirstCp(s));
    ForBlocks(
        s,
        [&](std::int32_t c) {
          ++count;
          if (count > cp.cpPosition.n) return;  // beyond the arrays: only counted (the solver reports)
          cp.cpPosition(count) = CpPosition(c);
          cp.cpLayer(count) = layer;
          cp.cpSecondLayer(count) = layer;
          cp.cpFactor(count) = 1.0;
          cp.cpSecondFactor(count) = 1.0;
          if (cp.cpVarelFactor.p != nullptr) cp.cpVarelFactor(count) = 1.0;
          if (cp.cpVarelFactor2.p != nullptr) cp.cpVarelFactor2(count) = 1.0;
          if (cp.cpElement.p != nullptr) cp.cpElement(count) = c;
          switch (type) {
            case kCuLeaky:
            case kCuImpermeable:
            case kCuLeftDischarge:
              cp.cpType(count) = 3;
              cp.cpSecondPoint(count) = Tangent(c);
              break;
            case kCuCrack:
              cp.cpType(count) = 4;
              cp.cpSecondPoint(count) = Tangent(c);
              break;
            case kCuDrain:
            case kCuDischargeDrain:
              cp.cpType(count) = -1;
              cp.cpSecondPoint(count) = firstPoint;
              break;
            default:
              cp.cpType(count) = 1;
              cp.cpSecondPoint(count) = Cd(0.0, 0.0);
              break;
          }
        },
        [&](std::int32_t unknowns) {
          ++blockTop;
          if (blockTop > cp.blockFirstCp.n || blockTop > cp.blockFirstEq.n) return;  // the solver reports
          cp.blockFirstCp(blockTop) = count + 1;
          cp.blockFirstEq(blockTop) = cp.blockFirstEq(blockTop - 1) + unknowns;
        });
  }
  CurvilinearPass.cuLastCp = count;
}

// [SECTION] Phase 2: known values
// A resistance string with a width of 0 or less at a control point gives no known values: the
// pass is refused with the message, and the model stays as it is.
void CuKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays&) {
  if (ZeroWidthPoint() != 0) {
    Say(3, curvilinear_msg::kWidth);
    SolRefusePass();
    return;
  }
  for (std::int32_t s = 1; s <= CuGetNumStrings(); ++s) {
    const std::int32_t type = CuGetType(s), L = CuGetLayer(s);
    if (!IsSolvedType(type) || L > layers) continue;
    Cd firstOmega;
    if (type == kCuDrain || type == kCuDischargeDrain) GivenPotentialAtD(firstOmega, L, CpPosition(CuGetFirstCp(s)));
    ForBlocks(
        s,
        [&](std::int32_t c) {
          const Cd z = CpPosition(c);
          double value = 0.0;
          Cd og, wg;
          switch (type) {
            case kCuLeaky:
            case kCuImpermeable:
              GivenDischargeAtD(wg, L, z);
              value = -(Tangent(c) * wg).imag();
              break;
            case kCuCrack:
              GivenDischargeAtD(wg, L, z);
              value = -(Tangent(c) * wg).real();
              break;
            case kCuDrain:
            case kCuDischargeDrain:
              GivenPotentialAtD(og, L, z);
              value = firstOmega.real() - og.real();
              break;
            case kCuHead:
              GivenPotentialAtD(og, L, z);
              value = HeadToPotentialD(L, CuGetCpHead(c), z) - og.real();
              break;
            case kCuLeftDischarge:
              GivenDischargeAtD(wg, L, z);
              value = -CuGetCpDischarge(c) - (Tangent(c) * wg).imag();
              break;
            default: {  // resistance, multi-resistance
              const double f = CuCpValue(z, L, type, c, 1);
              const double he = CuGetCpEffHead(c);
              const double hStar = CuGetCpHead(c);
              double r = CuGetCpResistance(c, 1);
              if (type == kCuMultiResistance) {
                const double hx = IsTrue(CurelStrings.CuHeadsFromSolution) ? HeadAtD(L, z) : hStar;
                if (hx > CuGetCpSepHead(c)) r = CuGetCpResistance(c, 2);
              }
              GivenPotentialAtD(og, L, z);
              value = HeadToPotentialD(L, he, z) - og.real() + (hStar - he) * f / r + f * KnownLeakage(L, z);
              break;
            }
          }
          knownValues(++counter) = value;
        },
        [](std::int32_t) {});
  }
}

// [SECTION] Phase 3: matrix row
void CuMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row) {
  cp.cpOwnScaling(i) = kFalse;
  if (CuGetNumStrings() <= 0) return;
  const Cd z = cp.cpPosition(i), z2 = cp.cpSecondPoint(i);
  const std::int32_t kind = cp.cpType(i);
  const bool own = i >= CurvilinearPass.cuFirstCp && i <= CurvilinearPass.cuLastCp;
  const std::int32_t cOwn = own ? cp.cpElement(i) : 0;
  const std::int32_t eOwn = own ? CuGetCpElement(cOwn) : 0;
  // The resistance factor of the row, computed once at the first column that needs it.
  double factor = 0.0;
  bool factorKnown = false;

  for (std::int32_t s = 1; s <= CuGetNumStrings(); ++s) {
    const std::int32_t type = CuGetType(s), L = CuGetLayer(s);
    if (!IsSolvedType(type) || L > layers) continue;
    const bool first = cp.cpLayer(i) == L;
    const bool second = kind < 0 && cp.cpSecondLayer(i) == L;
    ForColumns(s, [&](const Column& col) {
      const std::int32_t c = ++rowLength;
      row.colPrescaled(c) = kFalse;
      auto potential = [&](const Cd& at) {
        Cd omega;
        if (col.kind == Column::kNode) {
          CuNodePotential(omega, at, col.at, col.sub, kFalse);
        } else if (col.kind == Column::kTotal) {
          CuNodePotential(omega, at, col.at, 1, kTrue);
        } else {
          CuCoefPotential(omega, at, col.at, col.sub);
        }
        return omega;
      };
      auto discharge = [&](const Cd& at) {
        Cd w;
        if (col.kind == Column::kNode) {
          CuNodeDischarge(w, at, col.at, col.sub, kFalse);
        } else if (col.kind == Column::kTotal) {
          CuNodeDischarge(w, at, col.at, 1, kTrue);
        } else {
          CuCoefDischarge(w, at, col.at, col.sub);
        }
        return w;
      };
      double a = 0.0;
      if (first) {
        switch (kind) {
          case 1:
          case -1: a = potential(z).real(); break;
          case 2:
          case -2: a = potential(z).imag(); break;
          case 3: a = (z2 * discharge(z)).imag(); break;
          case 4: a = (z2 * discharge(z)).real(); break;
          default: break;
        }
      }
      row.rowCoef2(c) = 0.0;
      if (second) row.rowCoef2(c) = kind == -1 ? potential(z2).real() : potential(z2).imag();

      // Terms of the condition type, for the string's own points next to the column's parameter.
      // A node column: the two elements at the node; the total discharge: those at its element's
      // start node; a coefficient column: its element and the one ending at its start node.
      const bool adjacent = own && first && eOwn != 0 &&
                            (col.kind == Column::kCoef ? (eOwn == col.at || eOwn == CuGetEltPrev(col.at))
                                                       : (eOwn == CuGetEltPrev(col.at) || eOwn == CuGetEltNext(col.at)));
      if (adjacent) {
        switch (type) {
          case kCuResistance:
          case kCuMultiResistance: {
            if (!factorKnown) {
              factor = CuCpValue(z, L, type, cOwn, 2);
              factorKnown = true;
            }
            double r = 0.0;
            if (col.kind == Column::kNode) {
              r = CuNodeLeakTerm(z, eOwn, col.at, col.sub, cOwn);
            } else if (col.kind == Column::kTotal) {
              r = CuQLeakTerm(z, eOwn, col.at, 1, cOwn);
            } else {
              r = CuCoefLeakTerm(z, eOwn, col.at, col.sub, cOwn);
            }
            a -= r * factor;
            break;
          }
          case kCuLeaky:
            if (col.kind != Column::kTotal) {
              const double j = col.kind == Column::kNode ? CuNodeShape(z, eOwn, col.at, col.sub)
                                                         : CuCoefShape(z, eOwn, col.at, col.sub);
              a -= j / (CuGetCpResistance(cOwn, 1) * CondAtD(L, z));
            }
            break;
          case kCuCrack:
            if (col.kind != Column::kTotal) {
              const double j = col.kind == Column::kNode ? CuNodeShape(z, eOwn, col.at, col.sub)
                                                         : CuCoefShape(z, eOwn, col.at, col.sub);
              a += j * CondAtD(L, z) / CuGetCpTransmissivity(cOwn);
            }
            break;
          case kCuLeftDischarge: {
            Lf applied = kFalse;
            double v = 0.0;
            if (col.kind == Column::kNode) {
              v = CuNodeLeftDischarge(z, eOwn, col.at, col.sub, applied);
            } else if (col.kind == Column::kTotal) {
              v = CuQLeftDischarge(z, eOwn, col.at, 1, applied);
            } else {
              v = CuCoefLeftDischarge(z, eOwn, col.at, col.sub, applied);
            }
            if (IsTrue(applied)) a = v;
            break;
          }
          default: break;
        }
      }
      row.rowCoef(c) = a;
    });
  }
}

// [SECTION] Phase 4: solution
void CuStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter) {
  for (std::int32_t s = 1; s <= CuGetNumStrings(); ++s) {
    if (!IsSolvedType(CuGetType(s)) || CuGetLayer(s) > layers) continue;
    const std::int32_t first = CuGetFirstElement(s), nodes = CuGetNumNodes(s);
    for (std::int32_t m = first; m < first + nodes; ++m) {
      for (std::int32_t k = 1; k <= 2; ++k) CuPutStrength(k, m, Solved(s, k, m) ? solution(++counter) : 0.0);
    }
    if (!IsTrue(CuGetOpen(s))) {
      const std::int32_t last = first + nodes - 1;
      for (std::int32_t k = 1; k <= 2; ++k) CuPutStrength(k, last, CuGetStrength(k, first));
    }
    if (IsTrue(CuGetQFlag(s))) CuPutTotalDischarge(s, solution(++counter));
    for (std::int32_t e = first; e < first + CuGetNumElements(s); ++e) {
      for (std::int32_t o = 1; o <= CuGetOrder(e); ++o) CuPutCoef(o, e, solution(++counter));
    }
  }
  for (std::int32_t s = 1; s <= CuGetNumStrings(); ++s) {
    if (IsSolvedType(CuGetType(s)) && CuGetLayer(s) <= layers) CuFarField(s);
  }
}

// [SECTION] Accuracy check
void CuCheckAccuracy(Lf& converged, double accuracy) {
  CurelStrings.CuHeadsFromSolution = kTrue;
  converged = kTrue;
  double largest = 0.0;
  bool found = false;
  for (std::int32_t s = 1; s <= CuGetNumStrings(); ++s) {
    const std::int32_t type = CuGetType(s), L = CuGetLayer(s);
    if (type != kCuResistance && type != kCuMultiResistance) continue;
    found = true;
    const std::int32_t firstCp = CuGetFirstCp(s), points = CuGetNumCp(s);
    if (points <= 0) continue;
    double sum = 0.0;
    for (std::int32_t c = firstCp; c < firstCp + points; ++c) {
      const Cd z = CpPosition(c);
      sum += std::fabs(CuLeakage(z, CuGetCpElement(c), L, c) + KnownLeakage(L, z));
    }
    const double mean = sum / points;
    if (!(mean > 0.0)) continue;
    for (std::int32_t c = firstCp; c < firstCp + points; ++c) {
      const Cd z = CpPosition(c);
      const double h = PotentialToHeadD(L, CfPotentialD(L, z).real(), z);
      const double r = type == kCuMultiResistance && CuGetCpSepHead(c) < h ? CuGetCpResistance(c, 2)
                                                                            : CuGetCpResistance(c, 1);
      const double lu = CuLeakage(z, CuGetCpElement(c), L, c);
      const double error = std::fabs(((h - CuGetCpHead(c)) / r - lu - KnownLeakage(L, z)) / mean);
      if (std::isnan(error) || error > largest) largest = error;
    }
  }
  if (!found) return;
  converged = ToLf(largest <= accuracy);
  MessageLines(1).set(std::string(kCheckLine) + FmtE(accuracy, 13, 5, 1) + FmtE(largest, 13, 5, 1));
  TermIo(2, 1);
}

std::int32_t CuElementUnknowns(std::int32_t s, std::int32_t n) {
  const std::int32_t e = CuGetFirstElement(s) + n - 1;
  std::int32_t count = FlaggedComponents(e);
  if (IsTrue(CuGetOpen(s)) && n == CuGetNumElements(s)) count += FlaggedComponents(e + 1);
  count += CuGetOrder(e);
  if (n == 1) {
    if (IsTrue(CuGetQFlag(s))) ++count;
    const std::int32_t type = CuGetType(s);
    if (type == kCuDrain || type == kCuDischargeDrain) ++count;
  }
  return count;
}

double CuCpValue(std::complex<double> z, std::int32_t layer, std::int32_t type, std::int32_t c, std::int32_t mode) {
  const double h = CuGetCpHead(c);
  const double hs = CuGetCpSepHead(c);
  double r = 0.0;
  if (type == kCuResistance) {
    r = CuGetCpResistance(c, 1);
  } else if (type == kCuMultiResistance) {
    const double reference = IsTrue(CurelStrings.CuHeadsFromSolution) ? HeadAtD(layer, z) : h;
    r = hs >= reference ? CuGetCpResistance(c, 1) : CuGetCpResistance(c, 2);
  }
  if (SolPassCount() == -1) CurelStrings.CuHeadsFromSolution = kTrue;
  const double phi = CfPotentialD(layer, z).real();
  if (IsTrue(CurelStrings.CuHeadsFromSolution) && phi > 0.0) {
    const double hp = PotentialToHeadD(layer, phi, z);
    if (mode == 2) CuPutCpEffHead(c, hp);
    return r * TransmissivityAtD(layer, hp, z);
  }
  CuPutCpEffHead(c, h);
  return r * TransmissivityAtD(layer, h, z);
}

}  // namespace engine
