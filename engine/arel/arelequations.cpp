// Area elements: the family's share of the assembly pass (control points, known values, matrix
// coefficients, stored strengths), the control-point heads and the accuracy check.
//
// Index:
//   [SECTION] Pass bookkeeping
//   [SECTION] Family order
//   [SECTION] Control-point head
//   [SECTION] Phase 1: control points
//   [SECTION] Phase 2: known values
//   [SECTION] Phase 3: matrix row
//   [SECTION] Phase 4: solution
//   [SECTION] Accuracy check
//
// One unknown per resistance, multi-resistance and leaky element: its strength sigma (upward flow per
// unit area through its boundary), with one control point at its centre, all in one exact block.
// Conditions at the control point (h the head, h* the element's head, c its resistance, q the
// leakage of the known-strength elements through the same boundary):
//   top of a layer:     (h - h*)/c = sigma + q
//   bottom of a layer:  (h* - h)/c = sigma + q
//   leaky, boundary b:  (h(b+1) - h(b))/c = sigma + the mean of q above and below
// made linear with h = k + (Phi - Phi(k))/T about the kept head k, T the transmissivity there.
#include <cmath>
#include <string>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/arelinternal.hpp"
#include "engine/model/field.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

// [SECTION] Pass bookkeeping
// The family's first control point and first equation of the pass (phase 1 to phase 3).
struct ArelPassData {
  std::int32_t arFirstRow = 0;
  std::int32_t arFirstEq = 0;
};
// Evaluation cache; lives for the process; set by phase 1, only read by the later phases.
ArelPassData ArelPass;

// [SECTION] Family order
// fn(kind, layer, side or separating layer b, element) for the unknowns of layers first..last:
// resistance elements layer by layer (top list before bottom), then multi-resistance elements, then
// leaky elements of separating layers b1..b2.
template <class Fn>
void ForUnknowns(std::int32_t first, std::int32_t last, std::int32_t b1, std::int32_t b2, Fn&& fn) {
  const ArelDataData& a = ArelData;
  if (first < 1) first = 1;
  if (last > kMaxLayers) last = kMaxLayers;
  for (std::int32_t l = first; l <= last; ++l)
    for (std::int32_t s = 1; s <= 2; ++s)
      for (std::int32_t j = 1; j <= a.narr(l, s); ++j) fn(kArResistance, l, s, a.jarptrr(l, s)(j));
  for (std::int32_t l = first; l <= last; ++l)
    for (std::int32_t s = 1; s <= 2; ++s)
      for (std::int32_t j = 1; j <= a.narmr(l, s); ++j) fn(kArMultiResistance, l, s, a.jarptrmr(l, s)(j));
  if (b1 < 1) b1 = 1;
  if (b2 > kArBoundaries) b2 = kArBoundaries;
  for (std::int32_t b = b1; b <= b2; ++b)
    for (std::int32_t j = 1; j <= a.narl(b); ++j) fn(kArLeaky, b, 0, a.jarptrl(b)(j));
}

// Every unknown in the order of phases 2 to 4.
template <class Fn>
void ForAllUnknowns(std::int32_t layers, Fn&& fn) {
  ForUnknowns(1, layers, 1, layers - 1, fn);
}

// Resistance and head of a multi-resistance element for a head: the first pair while the head is at
// or below the switch head.
void MultiPair(std::int32_t e, float head, float& c, float& hStar) {
  const ArelDataData& a = ArelData;
  if (a.arswhead(e) >= head) {
    c = a.arres(e);
    hStar = a.arhead(e);
  } else {
    c = a.arres2(e);
    hStar = a.arhead2(e);
  }
}

// Resistance and head of element e of kind 2 or 3 for the head compared.
void Pair(std::int32_t kind, std::int32_t e, float head, float& c, float& hStar) {
  if (kind == kArMultiResistance) {
    MultiPair(e, head, c, hStar);
  } else {
    c = ArelData.arres(e);
    hStar = ArelData.arhead(e);
  }
}

// The layer's top or base at z, and its properties.
struct Column {
  double k = 0.0, H = 0.0, base = 0.0, porosity = 0.0;
  double top() const { return base + H; }
};
Column ColumnAt(std::int32_t layer, Cd z) {
  Column c;
  ZonePropsAt(layer, z, c.k, c.H, c.base, c.porosity);
  return c;
}

// Potential of a head at an elevation: the variable-density conversion where the layer has it.
float PotentialOfHead(std::int32_t layer, float head, Cf z, double elevation) {
  if (!IsTrue(LfVdLayer(layer))) return HeadToPotential(layer, head, z);
  const Column c = ColumnAt(layer, Widen(z));
  return Narrow(VdHeadToPotential(layer, z.real(), z.imag(), elevation, head, c.k, c.H, c.base));
}

}  // namespace

// [SECTION] Control-point head
float ArCpValue(std::int32_t layer, std::int32_t i, std::int32_t kind, std::int32_t selector) {
  ArelDataData& a = ArelData;
  if (SolPassCount() > 0) a.larsolved = kTrue;
  const Cf zc = a.arzcp(i);
  const float h0 = kind == kArLeaky ? TopAt(layer, zc) : a.arhead(i);
  const double phi = CfPotentialD(layer, Widen(zc)).real();
  float h;
  if (IsTrue(LfVdLayer(layer))) {
    const Column c = ColumnAt(layer, Widen(zc));
    const bool atTop = kind == kArLeaky ? selector == 2 : selector == 1;
    const double elevation = atTop ? c.top() : c.base;
    h = Narrow(VdPotentialToHead(layer, zc.real(), zc.imag(), elevation, phi, c.k, c.H, c.base));
  } else if (!IsTrue(a.larsolved) || !(phi > 0.0)) {
    h = h0;
  } else {
    h = PotentialToHead(layer, Narrow(phi), zc);
  }
  if (kind == kArLeaky && selector == 2) a.arcphead2(i) = h;
  else a.arcphead(i) = h;
  return TransmissivityAt(layer, h, zc);
}

std::int32_t ArNumEquations() {
  const ArelDataData& a = ArelData;
  const std::int32_t n = LayerCount();
  std::int32_t count = 0;
  for (std::int32_t l = 1; l <= n && l <= kMaxLayers; ++l)
    for (std::int32_t s = 1; s <= 2; ++s) count += a.narr(l, s) + a.narmr(l, s);
  for (std::int32_t b = 1; b <= n - 1 && b <= kArBoundaries; ++b) count += a.narl(b);
  return count;
}

// [SECTION] Phase 1: control points
void ArSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop) {
  ArelPass.arFirstRow = count + 1;
  ArelPass.arFirstEq = cp.blockFirstEq(blockTop);
  if (ArelData.narel <= 0) return;
  // Separating layers visited: all between the layers, or those touching a single layer. Never one
  // beyond the model's layers, so that every phase counts the same unknowns.
  std::int32_t b1 = 1, b2 = lastLayer - 1;
  if (firstLayer == lastLayer) {
    const std::int32_t L = firstLayer;
    if (L == 1) b1 = b2 = 1;
    else if (L == LayerCount()) b1 = b2 = L - 1;
    else {
      b1 = L - 1;
      b2 = L;
    }
  }
  if (b2 > LayerCount() - 1) b2 = LayerCount() - 1;
  // The condition divides by the transmissivity; at a head at or below the base (a given head under
  // the aquifer, a dry control point) the transmissivity of the full thickness stands in for it.
  auto transmissivity = [](std::int32_t layer, std::int32_t e, std::int32_t kind, std::int32_t selector) {
    const float T = ArCpValue(layer, e, kind, selector);
    if (T > 0.0f) return static_cast<double>(T);
    const Cf zc = ArelData.arzcp(e);
    return static_cast<double>(TransmissivityAt(layer, TopAt(layer, zc), zc));
  };
  ForUnknowns(firstLayer, lastLayer, b1, b2, [&](std::int32_t kind, std::int32_t l, std::int32_t s, std::int32_t e) {
    ++count;
    const Cd z = Widen(ArelData.arzcp(e));
    double f1 = 1.0, f2 = 1.0;
    std::int32_t layer1 = l, layer2 = l, type = 1;
    if (kind == kArLeaky) {
      f1 = 1.0 / transmissivity(l + 1, e, kArLeaky, 2);
      f2 = 1.0 / transmissivity(l, e, kArLeaky, 1);
      layer1 = l + 1;
      layer2 = l;
      type = -1;
    } else {
      const double T = transmissivity(l, e, kind, s == 1 ? 2 : 1);
      f1 = s == 1 ? 1.0 / T : -1.0 / T;
    }
    if (count > cp.cpPosition.n) return;  // beyond the arrays: only counted (the solver reports)
    cp.cpPosition(count) = z;
    cp.cpLayer(count) = layer1;
    cp.cpFactor(count) = f1;
    if (cp.cpVarelFactor.p != nullptr) cp.cpVarelFactor(count) = 1.0;
    if (cp.cpVarelFactor2.p != nullptr) cp.cpVarelFactor2(count) = 1.0;
    if (cp.cpElement.p != nullptr) cp.cpElement(count) = 0;
    cp.cpSecondPoint(count) = kind == kArLeaky ? z : Cd(0.0, 0.0);
    cp.cpSecondLayer(count) = layer2;
    cp.cpSecondFactor(count) = f2;
    cp.cpType(count) = type;
  });
  if (count + 1 <= cp.blockFirstCp(blockTop)) return;
  ++blockTop;
  cp.blockFirstCp(blockTop) = count + 1;
  cp.blockFirstEq(blockTop) = cp.blockFirstEq(blockTop - 1) + (count + 1 - cp.blockFirstCp(blockTop - 1));
}

// [SECTION] Phase 2: known values
void ArKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter,
                   const ControlPointArrays& cp) {
  const ArelDataData& a = ArelData;
  if (a.narel <= 0) return;
  ForAllUnknowns(layers, [&](std::int32_t kind, std::int32_t l, std::int32_t s, std::int32_t e) {
    ++counter;
    const Cf z = a.arzcp(e);
    auto givenPhi = [&](std::int32_t layer) {
      Cf g;
      GivenPotentialAt(g, layer, z);
      return g.real();
    };
    float value;
    if (kind == kArLeaky) {
      const std::int32_t b = l;
      const float k1 = a.arcphead(e), k2 = a.arcphead2(e);
      const bool vd = IsTrue(LfVdLayer(b)) || IsTrue(LfVdLayer(b + 1));
      const Column upper = ColumnAt(b, Widen(z)), lower = ColumnAt(b + 1, Widen(z));
      const float hu = Narrow(cp.cpSecondFactor(counter)) * (givenPhi(b) - PotentialOfHead(b, k1, z, upper.base)) + k1;
      const float hl =
          Narrow(cp.cpFactor(counter)) * (givenPhi(b + 1) - PotentialOfHead(b + 1, k2, z, lower.top())) + k2;
      float D = 0.0f;
      if (vd) {
        const double nu = VdRelDensity(b, z.real(), z.imag(), upper.base) +
                          VdRelDensity(b + 1, z.real(), z.imag(), lower.top());
        D = Narrow((upper.base - lower.top()) / 2.0 * nu);
      }
      const float q = GivenLeakageAt(b, b + 1, z, 0.0f) + GivenLeakageAt(b + 1, b + 1, z, 0.0f);
      value = D + hu - hl + a.arres(e) * q / 2.0f;
    } else {
      const float k1 = a.arcphead(e);
      float c, hStar;
      Pair(kind, e, k1, c, hStar);
      const Column col = ColumnAt(l, Widen(z));
      const double elevation = s == 1 ? col.top() : col.base;
      float D = 0.0f;
      if (IsTrue(LfVdLayer(l))) D = Narrow(a.arthick(e) / 2.0 * VdRelDensity(l, z.real(), z.imag(), elevation));
      const float hg = Narrow(std::fabs(cp.cpFactor(counter))) * (givenPhi(l) - PotentialOfHead(l, k1, z, elevation)) + k1;
      value = s == 1 ? D + hStar - hg : D - hStar + hg;
      value += c * GivenLeakageAt(l, l + s - 1, z, 0.0f);
    }
    knownValues(counter) = value;
  });
}

// [SECTION] Phase 3: matrix row
void ArMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row) {
  const ArelDataData& a = ArelData;
  if (a.narel <= 0) return;
  const Cf z1 = Narrow(cp.cpPosition(i));
  const Cf z2 = Narrow(cp.cpSecondPoint(i));
  const std::int32_t L1 = cp.cpLayer(i), L2 = cp.cpSecondLayer(i);
  const std::int32_t t = cp.cpType(i);
  const std::int32_t kindOfRow = t < 0 ? -t : t;
  cp.cpOwnScaling(i) = kFalse;
  ForAllUnknowns(layers, [&](std::int32_t kind, std::int32_t l, std::int32_t s, std::int32_t e) {
    const std::int32_t c = ++rowLength;
    row.colPrescaled(c) = kFalse;
    row.rowCoef(c) = 0.0;
    row.rowCoef2(c) = 0.0;
    // Sign with which the element acts in a layer; 0 where it does not act.
    auto sign = [&](std::int32_t layer) -> float {
      if (kind == kArLeaky) return layer == l + 1 ? 1.0f : layer == l ? -1.0f : 0.0f;
      return layer == l ? (s == 1 ? 1.0f : -1.0f) : 0.0f;
    };
    const float s1 = sign(L1), s2 = sign(L2);
    if ((s1 == 0.0f && s2 == 0.0f) || kindOfRow == 5) {
      // no influence
    } else if (kindOfRow == 3 || kindOfRow == 4) {
      if (s1 != 0.0f) {
        Cf w;
        ArElementDischarge(w, z1, e);
        const Cf v = MulF(z2, w);
        row.rowCoef(c) = s1 * (kindOfRow == 3 ? v.imag() : v.real());
      }
    } else if (kindOfRow == 1 || kindOfRow == 2) {
      Cf o;
      if (s1 != 0.0f) {
        ArElementPotential(o, z1, e);
        o = s1 * o;
        row.rowCoef(c) = kindOfRow == 1 ? o.real() : o.imag();
      }
      if (t < 0 && s2 != 0.0f) {
        ArElementPotential(o, z2, e);
        o = s2 * o;
        row.rowCoef2(c) = kindOfRow == 1 ? o.real() : o.imag();
      }
    }
    if (i - ArelPass.arFirstRow == c - ArelPass.arFirstEq) {
      float resistance = a.arres(e);
      if (kind == kArMultiResistance) {
        float hStar;
        MultiPair(e, a.arcphead(e), resistance, hStar);
      }
      row.diagTerm = -static_cast<double>(resistance);
    }
  });
}

// [SECTION] Phase 4: solution
void ArStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter) {
  if (ArelData.narel <= 0) return;
  ForAllUnknowns(layers, [&](std::int32_t, std::int32_t, std::int32_t, std::int32_t e) {
    ArelData.arsigma(e) = Narrow(solution(++counter));
  });
}

void ArZeroStrengths() {
  ArelDataData& a = ArelData;
  a.larsolved = kFalse;
  for (std::int32_t e = 1; e <= a.narel && e <= kArMax; ++e) {
    a.arcphead(e) = 0.0f;
    a.arcphead2(e) = 0.0f;
  }
  if (a.narel <= 0) return;
  ForAllUnknowns(LayerCount(), [&](std::int32_t, std::int32_t, std::int32_t, std::int32_t e) { a.arsigma(e) = 0.0f; });
}

// [SECTION] Accuracy check
void ArCheckAccuracy(Lf& converged, double accuracy) {
  ArelDataData& a = ArelData;
  converged = kTrue;
  if (a.narel <= 0) return;
  a.larsolved = kTrue;
  const std::int32_t layers = LayerCount();
  float largest[3] = {0.0f, 0.0f, 0.0f}, sum[3] = {0.0f, 0.0f, 0.0f};
  std::int32_t count[3] = {0, 0, 0};
  bool nan = false;
  ForAllUnknowns(layers, [&](std::int32_t kind, std::int32_t l, std::int32_t s, std::int32_t e) {
    const Cf z = a.arzcp(e);
    const float sigma = a.arsigma(e);
    float error;
    if (kind == kArLeaky) {
      const std::int32_t b = l;
      float D = 0.0f;
      float hu, hl;
      if (IsTrue(LfVdLayer(b)) || IsTrue(LfVdLayer(b + 1))) {
        const Column upper = ColumnAt(b, Widen(z)), lower = ColumnAt(b + 1, Widen(z));
        hu = Narrow(HeadAtDens(b, Widen(z), upper.base));
        hl = Narrow(HeadAtDens(b + 1, Widen(z), lower.top()));
        D = Narrow((upper.base - lower.top()) / 2.0 *
                   (VdRelDensity(b, z.real(), z.imag(), upper.base) +
                    VdRelDensity(b + 1, z.real(), z.imag(), lower.top())));
      } else {
        hu = HeadAt(b, z);
        hl = HeadAt(b + 1, z);
      }
      error = std::fabs((hl - hu - D) / a.arres(e) - LeakageAt(b, b + 1, z, 0.0f) + sigma -
                        LeakageAt(b + 1, b + 1, z, 0.0f));
    } else {
      float H, D = 0.0f;
      if (IsTrue(LfVdLayer(l))) {
        const Column col = ColumnAt(l, Widen(z));
        const double elevation = s == 1 ? col.top() : col.base;
        H = Narrow(HeadAtDens(l, Widen(z), elevation));
        D = Narrow(a.arthick(e) / 2.0 * VdRelDensity(l, z.real(), z.imag(), elevation));
      } else {
        H = HeadAt(l, z);
      }
      float c, hStar;
      Pair(kind, e, H, c, hStar);
      const float d = s == 1 ? H - hStar : hStar - H;
      error = std::fabs((d - D) / c - LeakageAt(l, l + s - 1, z, 0.0f));
    }
    const int k = kind - 2;
    if (std::isnan(error)) nan = true;
    if (error > largest[k]) largest[k] = error;
    sum[k] += std::fabs(sigma);
    ++count[k];
  });
  float worst = 0.0f;
  for (int k = 0; k < 3; ++k) {
    if (count[k] > 0) {
      const float mean = sum[k] / static_cast<float>(count[k]);
      if (mean > 0.0f) {
        a.arratio(k + 1) = largest[k] / mean;
        MessageLines(1).set(arel_msg::kCheckKind[k]);
        MessageLines(2).set(std::string(arel_msg::kRatio) + FmtE(a.arratio(k + 1), 13, 5, 1));
        TermIo(4, 2);
      }
    }
    if (a.arratio(k + 1) > worst) worst = a.arratio(k + 1);
  }
  // An error that is not a number is never met.
  if (nan || !(accuracy >= static_cast<double>(worst))) converged = kFalse;
}

}  // namespace engine
