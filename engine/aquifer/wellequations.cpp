// Wells: the family's share of the assembly pass (unknowns, control points, known values, matrix
// coefficients, stored discharges) and the accuracy check of the multi-aquifer wells.
//
// Index:
//   [SECTION] Pass bookkeeping
//   [SECTION] Column order
//   [SECTION] Multi-aquifer well head
//   [SECTION] Phase 1: control points
//   [SECTION] Phase 2: known values
//   [SECTION] Phase 3: matrix row
//   [SECTION] Phase 4: solution
//   [SECTION] Accuracy check
//
// Unknowns (columns), per layer t = 1..layers: the head-specified wells of t, then the
// multi-aquifer wells whose top layer is t, each with its entries from the top layer down.
// Control points: per layer, the head wells and the n - 1 ties of each multi-aquifer well
// (cpType -1: T_b (Phi_j - Phi_j(H)) = T_j (Phi_b - Phi_b(H)), j tied to the bottom layer b);
// after all layers, one discharge row per multi-aquifer well (cpType 5: the entries' discharges
// add up to the well's total). One exact block.
#include <cmath>
#include <string>
#include <vector>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/field.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"

namespace engine {

namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

// [SECTION] Pass bookkeeping
// Numbers of the first and last discharge rows of the multi-aquifer wells (set by phase 1, read by
// phase 3), and the first entry of the well of each discharge row, in row order. The unit-potential
// constants of the unknowns in column order over layers 1..columnLayers (phase 1), read by every
// row of the pass that needs only real parts.
struct WellPassData {
  std::int32_t firstDischargeCp = 0;
  std::int32_t lastDischargeCp = -1;
  Table1<std::int32_t, kWlMax> dischargeWell{};
  std::int32_t columnLayers = -1;
  std::vector<WlUnitTerms> columns;
};
// Evaluation cache; lives for the process; filled by phase 1 before the rows are built on threads,
// which only read it.
WellPassData WellPass;

// Point on the well screen of entry e: (x + rw, y).
inline Cf ScreenPoint(std::int32_t e) {
  const WellArraysData& a = WellArrays;
  return Cf(a.wlPosition(e).real() + a.wlRadius(e), a.wlPosition(e).imag());
}

// [SECTION] Column order
// Calls fn(entry, multi) for every well unknown in column order over layers 1..layers; multi is
// true for the entries of multi-aquifer wells.
template <class Fn>
void ForUnknowns(std::int32_t layers, Fn&& fn) {
  const WellArraysData& a = WellArrays;
  for (std::int32_t t = 1; t <= layers && t <= kMaxLayers; ++t) {
    for (std::int32_t j = 1; j <= a.wlHeadCount(t); ++j) fn(a.wlHeadList(t)(j), false);
    for (std::int32_t j = 1; j <= a.wlMultiCount(t); ++j) {
      const std::int32_t k1 = a.wlMultiList(t)(j);
      for (std::int32_t i = 0; i < a.wlLayers(k1); ++i) fn(k1 + i, true);
    }
  }
}

// One control point; count is already advanced. Beyond the arrays the point is only counted.
void PutPoint(ControlPointArrays& cp, std::int32_t count, Cf z, std::int32_t layer, double factor, Cf z2,
              std::int32_t layer2, double factor2, std::int32_t type) {
  if (count > cp.cpPosition.n) return;
  cp.cpPosition(count) = Widen(z);
  cp.cpLayer(count) = layer;
  cp.cpFactor(count) = factor;
  if (cp.cpVarelFactor.p != nullptr) cp.cpVarelFactor(count) = 1.0;
  if (cp.cpVarelFactor2.p != nullptr) cp.cpVarelFactor2(count) = 1.0;
  if (cp.cpElement.p != nullptr) cp.cpElement(count) = 0;
  cp.cpSecondPoint(count) = Widen(z2);
  cp.cpSecondLayer(count) = layer2;
  cp.cpSecondFactor(count) = factor2;
  cp.cpType(count) = type;
}

}  // namespace

std::int32_t WlNumEquations() {
  const WellArraysData& a = WellArrays;
  std::int32_t n = 0;
  for (std::int32_t l = 1; l <= LayerCount() && l <= kMaxLayers; ++l) {
    n += a.wlHeadCount(l);
    for (std::int32_t o = 1; o <= a.wlMultiCount(l); ++o) n += a.wlLayers(a.wlMultiList(l)(o));
  }
  return n;
}

// [SECTION] Multi-aquifer well head
void WlMultiHeads(std::int32_t o, std::int32_t m) {
  WellArraysData& a = WellArrays;
  if (SolPassCount() > 0) a.wlHeadsComputed = kTrue;
  const std::int32_t k1 = a.wlMultiList(m)(o);
  const Cf zc = ScreenPoint(k1);
  const std::int32_t n = a.wlLayers(k1);
  const bool computed = IsTrue(a.wlHeadsComputed);
  float sum = 0.0f;
  for (std::int32_t l = m; l < m + n; ++l) sum += computed ? HeadAt(l, zc) : RfHead(l);
  const float H = sum / static_cast<float>(n);
  for (std::int32_t i = 0; i < n; ++i) {
    a.wlWellHead(k1 + i) = H;
    a.wlTransmissivity(k1 + i) = TransmissivityAt(m + i, H, zc);
  }
}

// [SECTION] Phase 1: control points
void WlSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop) {
  const WellArraysData& a = WellArrays;
  const std::int32_t start = count;
  for (std::int32_t m = firstLayer; m <= lastLayer && m <= kMaxLayers; ++m) {
    for (std::int32_t j = 1; j <= a.wlHeadCount(m); ++j) {
      const Cf zc = ScreenPoint(a.wlHeadList(m)(j));
      PutPoint(cp, ++count, zc, m, 1.0, Cf(0.0f, 0.0f), m, 1.0, 1);
    }
    for (std::int32_t o = 1; o <= a.wlMultiCount(m); ++o) {
      WlMultiHeads(o, m);
      const std::int32_t k1 = a.wlMultiList(m)(o);
      const std::int32_t n = a.wlLayers(k1);
      const double tBottom = a.wlTransmissivity(k1 + n - 1);
      for (std::int32_t i = 0; i + 1 < n; ++i) {
        const Cf zc = ScreenPoint(k1 + i);
        PutPoint(cp, ++count, zc, m + i, tBottom, zc, m + n - 1, a.wlTransmissivity(k1 + i), -1);
      }
    }
  }
  WellPass.firstDischargeCp = count + 1;
  std::int32_t row = 0;
  for (std::int32_t m = firstLayer; m <= lastLayer && m <= kMaxLayers; ++m) {
    for (std::int32_t o = 1; o <= a.wlMultiCount(m); ++o) {
      const std::int32_t k1 = a.wlMultiList(m)(o);
      WellPass.dischargeWell(++row) = k1;
      const Cf zw = a.wlPosition(k1);
      PutPoint(cp, ++count, zw, m, 1.0, zw, 0, 0.0, 5);
    }
  }
  WellPass.lastDischargeCp = count;
  WellPass.columns.clear();
  ForUnknowns(lastLayer, [](std::int32_t e, bool) { WellPass.columns.push_back(WlUnitTermsOf(e)); });
  WellPass.columnLayers = lastLayer;
  const std::int32_t added = count - start;
  if (added == 0) return;
  ++blockTop;
  cp.blockFirstCp(blockTop) = count + 1;
  cp.blockFirstEq(blockTop) = cp.blockFirstEq(blockTop - 1) + added;
}

// [SECTION] Phase 2: known values
void WlKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter,
                   const ControlPointArrays& cp) {
  const WellArraysData& a = WellArrays;
  // Potential of head h of layer l at p minus the known-strength part there.
  auto condition = [](std::int32_t l, double h, Cd p) {
    Cd given;
    GivenPotentialAtD(given, l, p);
    return HeadToPotentialD(l, h, p) - given.real();
  };
  for (std::int32_t m = 1; m <= layers && m <= kMaxLayers; ++m) {
    for (std::int32_t j = 1; j <= a.wlHeadCount(m); ++j) {
      ++counter;
      const std::int32_t e = a.wlHeadList(m)(j);
      knownValues(counter) = condition(m, a.wlValue(e), cp.cpPosition(counter));
    }
    for (std::int32_t o = 1; o <= a.wlMultiCount(m); ++o) {
      const std::int32_t k1 = a.wlMultiList(m)(o);
      const std::int32_t n = a.wlLayers(k1);
      const double H = a.wlWellHead(k1);
      for (std::int32_t i = 0; i + 1 < n; ++i) {
        ++counter;
        const Cd p = cp.cpPosition(counter);
        knownValues(counter) = cp.cpFactor(counter) * condition(m + i, H, p) -
                               cp.cpSecondFactor(counter) * condition(m + n - 1, H, p);
      }
    }
  }
  for (std::int32_t m = 1; m <= layers && m <= kMaxLayers; ++m) {
    for (std::int32_t o = 1; o <= a.wlMultiCount(m); ++o) {
      knownValues(++counter) = a.wlTotalDischarge(a.wlMultiList(m)(o));
    }
  }
}

// [SECTION] Phase 3: matrix row
void WlMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row) {
  const WellArraysData& a = WellArrays;
  const std::int32_t type = cp.cpType(i);
  const std::int32_t kind = type < 0 ? -type : type;
  const std::int32_t layer = cp.cpLayer(i);
  const std::int32_t layer2 = cp.cpSecondLayer(i);
  const Cf P = Narrow(cp.cpPosition(i));
  const Cf S = Narrow(cp.cpSecondPoint(i));
  const bool dischargeRow = i >= WellPass.firstDischargeCp && i <= WellPass.lastDischargeCp;
  const std::int32_t rowWell = dischargeRow ? WellPass.dischargeWell(i - WellPass.firstDischargeCp + 1) : 0;
  std::int32_t c = rowLength;
  // Head rows take the real parts from the pass's constants.
  const std::vector<WlUnitTerms>& columns = WellPass.columns;
  const bool realRow = kind == 1 && WellPass.columnLayers == layers;
  std::size_t column = 0;
  ForUnknowns(layers, [&](std::int32_t e, bool multi) {
    ++c;
    row.rowCoef(c) = 0.0;
    row.rowCoef2(c) = 0.0;
    row.colPrescaled(c) = kFalse;
    const std::int32_t L = a.wlLayer(e);
    const std::size_t k = column++;
    Cf unit;
    if (realRow && k < columns.size()) {
      if (L == layer) row.rowCoef(c) = WlInfluenceReal(columns[k], P);
      if (type < 0 && L == layer2) row.rowCoef2(c) = WlInfluenceReal(columns[k], S);
      return;
    }
    switch (kind) {
      case 1:
      case 2:
        if (L == layer) {
          WlInfluence(unit, P, e);
          row.rowCoef(c) = kind == 1 ? unit.real() : unit.imag();
        }
        if (type < 0 && L == layer2) {
          WlInfluence(unit, S, e);
          row.rowCoef2(c) = kind == 1 ? unit.real() : unit.imag();
        }
        break;
      case 3:
      case 4:
        // Discharge across (3) or along (4) the direction S, as every other family gives it.
        if (L == layer) {
          WlInfluenceDis(unit, P, a.wlPosition(e), a.wlRadius(e));
          const Cf product = unit * S;
          row.rowCoef(c) = kind == 3 ? product.imag() : product.real();
        }
        break;
      case 5:
        // Only the well's own entries, recognised by the exact centre and the well's first entry.
        if (dischargeRow && multi && P == a.wlPosition(e) && a.wlFirstEntry(e) == rowWell) row.rowCoef(c) = 1.0;
        break;
      default: break;
    }
  });
  rowLength = c;
  cp.cpOwnScaling(i) = kFalse;
}

// [SECTION] Phase 4: solution
void WlStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter) {
  WellArraysData& a = WellArrays;
  ForUnknowns(layers, [&](std::int32_t e, bool) { a.wlDischarge(e) = static_cast<float>(solution(++counter)); });
}

// [SECTION] Accuracy check
void WlCheckAccuracy(Lf& converged, double accuracy) {
  const WellArraysData& a = WellArrays;
  converged = kTrue;
  if (a.wlMultiEntryTotal == 0) return;
  double maxError = 0.0, sum = 0.0;
  std::int32_t wells = 0;
  for (std::int32_t m = 1; m <= LayerCount(); ++m) {
    for (std::int32_t o = 1; o <= a.wlMultiCount(m); ++o) {
      const std::int32_t k1 = a.wlMultiList(m)(o);
      const std::int32_t n = a.wlLayers(k1);
      const Cd zc = Widen(ScreenPoint(k1));
      const double hb = HeadAtD(m + n - 1, zc);
      ++wells;
      for (std::int32_t l = m; l < m + n; ++l) {
        const double h = HeadAtD(l, zc);
        const double aboveBase = std::abs(h - BaseAtD(l, zc));
        const double error = accuracy >= aboveBase ? aboveBase : std::abs(hb - h);
        if (error > maxError) maxError = error;
        sum += error;
      }
    }
  }
  converged = ToLf(maxError <= accuracy);
  const double average = wells > 0 ? sum / wells : 0.0;
  MessageLines(1).set(FmtI(wells, 6) + wells_msg::kCheck1);
  MessageLines(2).set(std::string(wells_msg::kCheck2) + FmtE(maxError, 13, 5, 1) + FmtE(accuracy, 13, 5, 1) +
                      FmtE(average, 13, 5, 1));
  TermIo(4, 2);
}

// Before a solution from zero (ZSOL): the head wells and the entries of the multi-aquifer wells back
// to their state on entry.
void WlZeroStrengths() {
  WellArraysData& a = WellArrays;
  a.wlHeadsComputed = kFalse;
  for (std::int32_t l = 1; l <= kMaxLayers; ++l) {
    for (std::int32_t j = 1; j <= a.wlHeadCount(l); ++j) a.wlDischarge(a.wlHeadList(l)(j)) = 0.0f;
    for (std::int32_t j = 1; j <= a.wlMultiEntryCount(l); ++j) {
      const std::int32_t e = a.wlMultiEntryList(l)(j);
      a.wlDischarge(e) = 0.0f;
      a.wlWellHead(e) = 0.0f;
      a.wlTransmissivity(e) = 0.0f;
    }
  }
}

}  // namespace engine
