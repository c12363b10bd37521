// Variable-strength area elements: the family's share of the assembly pass (control points, known
// values, matrix coefficients, stored strengths), the accuracy check, PUTA and the strength
// integrated over a polygon.
//
// Index:
//   [SECTION] Pass bookkeeping
//   [SECTION] Family order
//   [SECTION] Phase 1: control points
//   [SECTION] Phase 2: known values
//   [SECTION] Phase 3: matrix row
//   [SECTION] Phase 4: solution
//   [SECTION] Accuracy check
//   [SECTION] Values taken from other tables
//   [SECTION] Resistances to the aquitard data
//   [SECTION] Strength over a polygon
//
// Every solved contour is one block: a row per varel (EXTRA ones included; the parameter-estimation
// points instead for a parameter-estimation contour) against one unknown per varel that is not
// EXTRA. A contour with more than one unknown adds a sum row (the cone strengths sum to 0) as a
// block of its own, whose unknown is the contour's constant strength. The conditions, made linear
// about the kept head k with h = k + (Phi - Phi(k))/T:
//   resistance, top:     (h - h*)/c = q        bottom: (h* - h)/c = q
//   leaky, boundary b:   (h(b+1) - h(b))/c = mean of q above and below
//   storage, step s:     (h - H(s-1)) / (dt/(2 Sy)) = F(s) + F(s-1) - Q(s) - Q(s-1) + 2 Rw
// with q the leakage through the varel's boundary at its point.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polycross.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "engine/model/field.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"
#include "engine/varel/varelinternal.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;

// [SECTION] Pass bookkeeping
// The row markers of the pass (phase 1 to phase 4) and the contour of each sum row, by its row
// position counted from the first varel row (jmlcontrow holds the first kMlMaxRows of them).
struct VarelPassData {
  std::int32_t firstRow = 0;
  std::int32_t lastPlainRow = -1;
  std::int32_t firstStorageRow = 0;
  std::int32_t lastRow = -1;
  std::vector<std::int32_t> rowContour;
  // Time step whose head level the check has written (the storage head of a new step starts from
  // the level before it).
  std::int32_t headStep = -1;
  bool failed = false;  // a row's conversion factor was not positive
  std::int32_t noResistance = 0;  // a varel whose aquitard resistance is not positive (0: none)
  double keptRatio[4] = {0.0, 0.0, 0.0, 0.0};  // the four kinds' ratios, kept between checks
  bool putaFirstUse = true;  // on until the first PUTA of the process: nothing handed over yet
};
// Evaluation cache; lives for the process; each pass sets its markers; no reset touches it.
VarelPassData VarelPass;

// [SECTION] Family order
enum Section { kSecResistance = 0, kSecMResistance = 1, kSecLeaky = 2, kSecStorage = 3 };

// One group of a section: layer L and side S (resistance, multi-resistance), boundary b (leaky,
// carried in `layer`), or layer L (storage).
struct Group {
  Section section;
  std::int32_t layer;
  std::int32_t side;
};

struct Member {
  std::int32_t e;
  std::int32_t ordinal;  // storage index of a storage varel, else 0
};

std::int32_t SectionKind(Section s) {
  switch (s) {
    case kSecResistance: return kMlResistance;
    case kSecMResistance: return kMlMResistance;
    case kSecLeaky: return kMlLeaky;
    default: return kMlStorage;
  }
}

// The members of group g that belong to contour k, in list order.
void GroupMembers(const Group& g, std::int32_t k, std::vector<Member>& out) {
  out.clear();
  std::int32_t n = 0;
  switch (g.section) {
    case kSecResistance: n = MlNumResistanceAt(g.layer, g.side); break;
    case kSecMResistance: n = MlNumMResistanceAt(g.layer, g.side); break;
    case kSecLeaky: n = MlNumLeakyAt(g.layer); break;
    case kSecStorage: n = MlStorageCount(g.layer); break;
  }
  for (std::int32_t j = 1; j <= n; ++j) {
    std::int32_t e = 0, ord = 0;
    switch (g.section) {
      case kSecResistance: e = GetJmlptrr(j, g.layer, g.side); break;
      case kSecMResistance: e = GetJmlptrmr(j, g.layer, g.side); break;
      case kSecLeaky: e = GetJmlptrl(j, g.layer); break;
      case kSecStorage:
        e = MlStorageElement(j, g.layer);
        ord = MlStorageIndex(j, g.layer);
        break;
    }
    if (GetJmlcont(e) == k) out.push_back({e, ord});
  }
}

// Whether contour k belongs to group g.
bool ContourInGroup(const Group& g, std::int32_t k) {
  if (MlContourKind(k) != SectionKind(g.section)) return false;
  switch (g.section) {
    case kSecLeaky: return MlContourSide(k) == g.layer;
    case kSecStorage: return GetJmlcontlay(k) == g.layer;
    default: return GetJmlcontlay(k) == g.layer && MlContourSide(k) == g.side;
  }
}

bool HasUnknown(const std::vector<Member>& m) {
  return std::any_of(m.begin(), m.end(), [](const Member& x) { return !IsTrue(LfMlExtra(x.e)); });
}

// fn(group, contour, members) for every contour with at least one varel that is not EXTRA (a contour
// of EXTRA varels only has no unknown and takes no part), in the shared order: resistance and
// multi-resistance groups of layers l1..l2, leaky boundaries b1..b2, storage of layers l1..l2 when
// the current step is at least 1.
template <class Fn>
void Traverse(std::int32_t l1, std::int32_t l2, std::int32_t b1, std::int32_t b2, Fn&& fn) {
  if (MlNumSolved() <= 0) return;
  l1 = std::max(l1, 1);
  l2 = std::min(l2, kMlLayers);
  b1 = std::max(b1, 1);
  b2 = std::min(b2, kMlBoundaries);
  std::vector<Member> members;
  const std::int32_t nk = MlNumContours();
  auto visit = [&](const Group& g) {
    for (std::int32_t k = 1; k <= nk; ++k) {
      if (!ContourInGroup(g, k)) continue;
      GroupMembers(g, k, members);
      if (HasUnknown(members)) fn(g, k, members);
    }
  };
  for (Section sec : {kSecResistance, kSecMResistance})
    for (std::int32_t L = l1; L <= l2; ++L)
      for (std::int32_t S = 1; S <= 2; ++S) {
        const std::int32_t n = sec == kSecResistance ? MlNumResistanceAt(L, S) : MlNumMResistanceAt(L, S);
        if (n > 0) visit({sec, L, S});
      }
  for (std::int32_t b = b1; b <= b2; ++b)
    if (MlNumLeakyAt(b) > 0) visit({kSecLeaky, b, 0});
  if (CurrentStep() < 1) return;
  for (std::int32_t L = l1; L <= l2; ++L)
    if (MlStorageCount(L) > 0) visit({kSecStorage, L, 0});
}

template <class Fn>
void TraverseAll(std::int32_t layers, Fn&& fn) {
  Traverse(1, layers, 1, layers - 1, fn);
}

// Unknowns of contour k: one per varel that is not EXTRA and, with more than one, the constant.
std::int32_t ContourUnknowns(std::int32_t k, const std::vector<Member>& m) {
  if (MlNumEquations(k) <= 1) return 1;
  const auto n = std::count_if(m.begin(), m.end(), [](const Member& x) { return !IsTrue(LfMlExtra(x.e)); });
  return static_cast<std::int32_t>(n) + 1;
}

Cd PointOf(std::int32_t e) {
  Cd z;
  MlPoint(z, e);
  return z;
}

double GivenPhi(std::int32_t layer, Cd z) {
  Cd g;
  GivenPotentialAtD(g, layer, z);
  return g.real();
}

struct Column {
  double k = 0.0, H = 0.0, base = 0.0, porosity = 0.0;
  double top() const { return base + H; }
};
Column ColumnAt(std::int32_t layer, Cd z) {
  Column c;
  ZonePropsAt(layer, z, c.k, c.H, c.base, c.porosity);
  return c;
}

// Potential of a head: at an elevation where the layer has variable density.
double PotentialOfHead(std::int32_t layer, double head, Cd z, double elevation) {
  if (!IsTrue(LfVdLayer(layer))) return HeadToPotentialD(layer, head, z);
  const Column c = ColumnAt(layer, z);
  return VdHeadToPotential(layer, z.real(), z.imag(), elevation, head, c.k, c.H, c.base);
}

double RelDensity(std::int32_t layer, Cd z, double elevation) {
  return VdRelDensity(layer, z.real(), z.imag(), elevation);
}

// Storage data of time level j for storage index o.
double Yield(std::int32_t j, std::int32_t o) { return MlStorageYield(std::clamp(j, 0, kMlMaxStep), o); }
double Rate(std::int32_t j, std::int32_t o) { return MlStorageRate(std::clamp(j, 0, kMlMaxStep), o); }
double& StoredHead(std::int32_t j, std::int32_t o) {
  return VarelFieldState.storageHead(std::clamp(j, 0, kMlMaxStep) + 1, o);
}
double& StoredFlux(std::int32_t j, std::int32_t o) {
  return VarelTables.storageFlux(std::clamp(j, 0, kMlMaxStep) + 1, o);
}
// dt / (2 Sy) of step s, Sy the mean over the step; 0 when the yield is not positive.
double StorageFactor(std::int32_t s, std::int32_t o) {
  const double sy = (Yield(s - 1, o) + Yield(s, o)) / 2.0;
  return sy > 0.0 ? StepLength() / (2.0 * sy) : 0.0;
}

// The conversion factor of a row; a factor that is not positive fails the pass (message on the
// error channel; phase 2 then gives no values, so the solver abandons the pass and keeps the model)
// and 1 stands in for it meanwhile.
double Checked(double n) {
  if (n > 0.0) return n;
  VarelPass.failed = true;
  return 1.0;
}

// The rows of a contour append through this; stored only while there is room.
struct RowWriter {
  std::int32_t& count;
  ControlPointArrays& cp;
  void add(Cd z, std::int32_t L1, std::int32_t L2, double f1, double vf, Cd z2, double f2, std::int32_t type) {
    ++count;
    if (count > cp.cpPosition.n) return;
    cp.cpPosition(count) = z;
    cp.cpLayer(count) = L1;
    cp.cpFactor(count) = f1;
    if (cp.cpVarelFactor.p != nullptr) cp.cpVarelFactor(count) = vf;
    if (cp.cpVarelFactor2.p != nullptr) cp.cpVarelFactor2(count) = 1.0;
    if (cp.cpElement.p != nullptr) cp.cpElement(count) = 0;
    cp.cpSecondPoint(count) = z2;
    cp.cpSecondLayer(count) = L2;
    cp.cpSecondFactor(count) = f2;
    cp.cpType(count) = type;
  }
};

// The elevation a varel condition is taken at: the top of the layer for side 1, its base for side 2.
double SideElevation(std::int32_t layer, std::int32_t side, Cd z) {
  const Column c = ColumnAt(layer, z);
  return side == 1 ? c.top() : c.base;
}

}  // namespace

// [SECTION] Phase 1: control points
void VaSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop) {
  VarelPassData& pass = VarelPass;
  pass.firstRow = count + 1;
  pass.lastPlainRow = count;
  pass.firstStorageRow = count + 1;
  pass.lastRow = count;
  pass.rowContour.clear();
  pass.failed = false;
  pass.noResistance = MlTakeTables();
  // Varels whose polygons changed since their set-up (retyped after POLY RESE) and solved varels
  // read from a solution file are set up before the pass uses them; the local solves of the set-up
  // work in their own memory, so the pass's arrays stay intact.
  const auto setUp = [] {
    std::int32_t equations = kMlMaxElements, status = 0;
    Lf skip = kFalse;
    VarelSetup(nullptr, equations, nullptr, nullptr, nullptr, nullptr, status, skip);
  };
  const bool reshaped = MlContoursReshaped();
  if (MlNumSolved() <= 0) {
    if (reshaped) setUp();
    return;
  }
  if (IsTrue(VarelSettings.setupDue) || reshaped) {
    setUp();
    VarelSettings.setupDue = kFalse;
  }
  const std::int32_t layers = LayerCount();
  std::int32_t b1 = 1, b2 = lastLayer - 1;
  if (firstLayer == lastLayer) {
    const std::int32_t L = firstLayer;
    if (L == 1) b1 = b2 = 1;
    else if (L == layers) b1 = b2 = L - 1;
    else {
      b1 = L - 1;
      b2 = L;
    }
  }
  const std::int32_t step = CurrentStep();
  // At step 0 the storage varels take no part; their level-0 head and flux are recorded.
  if (step == 0) {
    for (std::int32_t L = std::max(firstLayer, 1); L <= std::min(lastLayer, kMlLayers); ++L)
      for (std::int32_t m = 1; m <= MlStorageCount(L); ++m) {
        const std::int32_t e = MlStorageElement(m, L), o = MlStorageIndex(m, L);
        if (o < 1 || o > kMlMaxStorage) continue;
        StoredHead(0, o) = HeadAtD(L, PointOf(e));
        StoredFlux(0, o) = MlStorageFluxAt(L, PointOf(e));
      }
  } else if (pass.headStep != step) {
    // The first pass of a step estimates the new level by the last one.
    for (std::int32_t o = 1; o <= VarelTables.storageCount && o <= kMlMaxStorage; ++o)
      StoredHead(step, o) = StoredHead(step - 1, o);
    pass.headStep = step;
  }
  RowWriter w{count, cp};
  bool storageStarted = false;
  Traverse(firstLayer, lastLayer, b1, b2, [&](const Group& g, std::int32_t k, const std::vector<Member>& members) {
    if (g.section == kSecStorage && !storageStarted) {
      pass.lastPlainRow = count;
      pass.firstStorageRow = count + 1;
      storageStarted = true;
    }
    const std::int32_t L = g.layer, S = g.side;
    if (IsTrue(LfMlParEstPolygon(k))) {
      for (std::int32_t n = 1; n <= MlContourParEstCount(k); ++n) {
        const std::int32_t p = GetJmlpaptr(n, k);
        Cd z;
        MlParEstPoint(z, p);
        // A leaky contour's points carry no second layer.
        const std::int32_t second = g.section == kSecLeaky ? 0 : S;
        w.add(z, MlParEstLayer(p), second, 1.0, 1.0, Cd(0.0, 0.0), 1.0, 1);
      }
    } else {
      for (const Member& m : members) {
        const std::int32_t e = m.e;
        const Cd z = PointOf(e);
        switch (g.section) {
          case kSecResistance:
          case kSecMResistance: {
            const double N = Checked(MlControlValue(L, L + S - 1, e, SectionKind(g.section), S == 1 ? 2 : 1, z));
            const double R = g.section == kSecResistance ? MlResistance(e, 1) : AtMResistance(L, L + S - 1, z);
            const double sgn = S == 1 ? 1.0 : -1.0;
            w.add(z, L, S, sgn / N, sgn * R * N, Cd(0.0, 0.0), 1.0, 1);
            break;
          }
          case kSecLeaky: {
            const std::int32_t b = L;
            const double N1 = Checked(MlControlValue(b + 1, b, e, kMlLeaky, 2, z));
            const double N2 = Checked(MlControlValue(b, b, e, kMlLeaky, 1, z));
            w.add(z, b + 1, b, 1.0 / N1, N1 * MlResistance(e, 1), z, 1.0 / N2, -1);
            break;
          }
          case kSecStorage: {
            const double N = Checked(MlControlValue(L, L, e, kMlStorage, m.ordinal, z));
            w.add(z, L, 1, 1.0 / N, N * StorageFactor(step, m.ordinal), Cd(0.0, 0.0), 1.0, 1);
            break;
          }
        }
      }
    }
    // The contour's block, and its sum row as a one-unknown block.
    const std::int32_t unknowns = ContourUnknowns(k, members);
    ++blockTop;
    if (blockTop <= cp.blockFirstCp.n) {
      cp.blockFirstCp(blockTop) = count + 1;
      cp.blockFirstEq(blockTop) = cp.blockFirstEq(blockTop - 1) + (unknowns <= 1 ? unknowns : unknowns - 1);
    }
    if (unknowns <= 1) return;
    const Cd last = count >= 1 && count <= cp.cpPosition.n ? cp.cpPosition(count) : Cd(0.0, 0.0);
    std::int32_t L1 = L, L2 = 0;
    if (g.section == kSecLeaky) {
      L1 = L + 1;
      L2 = L;
    } else if (g.section == kSecStorage) {
      L2 = L;
    }
    w.add(Cd(0.0, 0.0), L1, L2, 1.0, 1.0, last, 1.0, 5);
    const std::int32_t position = count - pass.firstRow + 1;
    if (static_cast<std::int32_t>(pass.rowContour.size()) < position) pass.rowContour.resize(position, 0);
    pass.rowContour[position - 1] = k;
    if (position <= kMlMaxRows) SetJmlcontrow(position, k);
    ++blockTop;
    if (blockTop <= cp.blockFirstCp.n) {
      cp.blockFirstCp(blockTop) = count + 1;
      cp.blockFirstEq(blockTop) = cp.blockFirstEq(blockTop - 1) + 1;
    }
  });
  if (!storageStarted) {
    pass.lastPlainRow = count;
    pass.firstStorageRow = count + 1;
  }
  pass.lastRow = count;
}

// [SECTION] Phase 2: known values
void VaKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter,
                   const ControlPointArrays& cp) {
  if (VarelPass.failed) {
    Say(3, varel_msg::kRhoZero);
    SolRefusePass();
    return;
  }
  if (VarelPass.noResistance != 0) {
    MessageLines(1).set(varel_msg::kNoResistance1 + FmtI(VarelPass.noResistance, 6) + varel_msg::kNoResistance2);
    MessageLines(2).set(varel_msg::kResistivities2);
    TermIo(3, 2);
    SolRefusePass();
    return;
  }
  const std::int32_t step = CurrentStep();
  TraverseAll(layers, [&](const Group& g, std::int32_t k, const std::vector<Member>& members) {
    const std::int32_t L = g.layer, S = g.side;
    if (IsTrue(LfMlParEstPolygon(k))) {
      for (std::int32_t n = 1; n <= MlContourParEstCount(k); ++n) {
        const std::int32_t p = GetJmlpaptr(n, k), Lp = MlParEstLayer(p);
        Cd z;
        MlParEstPoint(z, p);
        ++counter;
        knownValues(counter) = HeadToPotentialD(Lp, MlParEstHead(p), z) - GivenPhi(Lp, z);
      }
    } else {
      for (const Member& m : members) {
        const std::int32_t e = m.e;
        const Cd z = PointOf(e);
        ++counter;
        const double k1 = MlCpHead(e, 1), k2 = MlCpHead(e, 2);
        double value = 0.0;
        switch (g.section) {
          case kSecResistance:
          case kSecMResistance: {
            const std::int32_t b = L + S - 1;
            const double elevation = SideElevation(L, S, z);
            double D = 0.0;
            if (IsTrue(LfVdLayer(L))) D = MlThickness(e) / 2.0 * RelDensity(L, z, elevation);
            const double hStar = g.section == kSecResistance ? MlHead(e, 1) : AtMHead(L, b, z);
            const double R = g.section == kSecResistance ? MlResistance(e, 1) : AtMResistance(L, b, z);
            const double hg = std::fabs(cp.cpFactor(counter)) * (GivenPhi(L, z) - PotentialOfHead(L, k1, z, elevation)) + k1;
            value = (S == 1 ? D + hStar - hg : D - hStar + hg) + R * GivenLeakageAtD(L, b, z, 0.0);
            break;
          }
          case kSecLeaky: {
            const std::int32_t b = L;
            const double baseUpper = ColumnAt(b, z).base, topLower = ColumnAt(b + 1, z).top();
            const double hu = cp.cpSecondFactor(counter) * (GivenPhi(b, z) - PotentialOfHead(b, k1, z, baseUpper)) + k1;
            const double hl = cp.cpFactor(counter) * (GivenPhi(b + 1, z) - PotentialOfHead(b + 1, k2, z, topLower)) + k2;
            double D = 0.0;
            if (IsTrue(LfVdLayer(b)) || IsTrue(LfVdLayer(b + 1)))
              D = (baseUpper - topLower) / 2.0 * (RelDensity(b, z, baseUpper) + RelDensity(b + 1, z, topLower));
            const double q = GivenLeakageAtD(b, b + 1, z, 0.0) + GivenLeakageAtD(b + 1, b + 1, z, 0.0);
            value = D + hu - hl + MlResistance(e, 1) * q / 2.0;
            break;
          }
          case kSecStorage: {
            const std::int32_t o = m.ordinal;
            const double dt = StepLength();
            const double rw = WlTransientRate(L, z, CurrentTime() - dt / 2.0);
            value = StoredHead(step - 1, o) - k1 + std::fabs(cp.cpFactor(counter)) * (k2 - GivenPhi(L, z)) +
                    StorageFactor(step, o) * (StoredFlux(step - 1, o) - Rate(step - 1, o) - Rate(step, o) + 2.0 * rw);
            break;
          }
        }
        knownValues(counter) = value;
      }
    }
    if (ContourUnknowns(k, members) > 1) knownValues(++counter) = 0.0;
  });
}

// [SECTION] Phase 3: matrix row
void VaMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row) {
  if (MlNumSolved() <= 0) return;
  const VarelPassData& pass = VarelPass;
  const Cd z1 = cp.cpPosition(i), z2 = cp.cpSecondPoint(i);
  const std::int32_t L1 = cp.cpLayer(i), L2 = cp.cpSecondLayer(i), t = cp.cpType(i);
  const std::int32_t at = t < 0 ? -t : t;
  const double varelFactor = cp.cpVarelFactor.p != nullptr ? cp.cpVarelFactor(i) : 0.0;
  const bool plainRow = i >= pass.firstRow && i <= pass.lastPlainRow;
  const bool storageRow = i >= pass.firstStorageRow && i <= pass.lastRow;
  std::int32_t sumContour = 0;
  if (at == 5 && i >= pass.firstRow && i <= pass.lastRow) {
    const std::size_t pos = static_cast<std::size_t>(i - pass.firstRow);
    if (pos < pass.rowContour.size()) sumContour = pass.rowContour[pos];
  }
  cp.cpOwnScaling(i) = kFalse;
  TraverseAll(layers, [&](const Group& g, std::int32_t k, const std::vector<Member>& members) {
    const std::int32_t L = g.layer, S = g.side;
    // Sign with which the contour's varels act in a layer; 0 where they do not act.
    auto sign = [&](std::int32_t layer) -> double {
      switch (g.section) {
        case kSecLeaky: return layer == L + 1 ? 1.0 : layer == L ? -1.0 : 0.0;
        case kSecStorage: return layer == L ? 1.0 : 0.0;
        default: return layer == L ? (S == 1 ? 1.0 : -1.0) : 0.0;
      }
    };
    const double s1 = sign(L1), s2 = sign(L2);
    bool ownGroup = false;
    switch (g.section) {
      case kSecResistance:
      case kSecMResistance: ownGroup = plainRow && L1 == L && L2 == S; break;
      case kSecLeaky: ownGroup = plainRow && L1 == L + 1; break;
      case kSecStorage: ownGroup = storageRow && L1 == L; break;
    }
    const bool selfTerm = ownGroup && !IsTrue(LfMlParEstPolygon(k)) && (at == 1 || at == 2);
    // One column: element e, or the contour's constant when e is 0.
    auto column = [&](std::int32_t e, bool isSumMember) {
      const std::int32_t c = ++rowLength;
      row.colPrescaled(c) = kFalse;
      row.rowCoef(c) = 0.0;
      row.rowCoef2(c) = 0.0;
      if (s1 == 0.0 && s2 == 0.0) return;
      if (at == 5) {
        row.rowCoef(c) = isSumMember && sumContour == k ? 1.0 : 0.0;
        return;
      }
      if (at == 3 || at == 4) {
        if (s1 == 0.0) return;
        Cd W;
        if (e > 0) MlElementDischargeD(W, z1, e);
        else MlConstDischargeD(W, z1, k);
        const Cd v = z2 * W;
        row.rowCoef(c) = s1 * (at == 3 ? v.imag() : v.real());
        return;
      }
      if (at != 1 && at != 2) return;
      auto potential = [&](Cd z) {
        Cd V;
        if (e > 0) MlElementPotentialD(V, z, e);
        else MlConstPotentialD(V, z, k);
        return at == 1 ? V.real() : V.imag();
      };
      if (s1 != 0.0) {
        row.rowCoef(c) = s1 * potential(z1);
        if (selfTerm) {
          const double sigma = e > 0 ? MlBasisStrengthAt(z1, e) : MlContourStrengthAt(z1, k);
          row.rowCoef(c) -= sigma * varelFactor;
        }
      }
      if (t < 0 && s2 != 0.0) row.rowCoef2(c) = s2 * potential(z2);
    };
    if (MlNumEquations(k) <= 1) {
      // The contour's one unknown is its constant strength, in its varel's column.
      for (const Member& m : members)
        if (!IsTrue(LfMlExtra(m.e))) {
          column(0, false);
          break;
        }
      return;
    }
    for (const Member& m : members)
      if (!IsTrue(LfMlExtra(m.e))) column(m.e, true);
    column(0, false);
  });
}

// [SECTION] Phase 4: solution
void VaStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter) {
  if (MlNumSolved() <= 0) return;
  TraverseAll(layers, [&](const Group&, std::int32_t k, const std::vector<Member>& members) {
    bool stored = false;
    for (const Member& m : members) {
      if (IsTrue(LfMlExtra(m.e))) continue;
      const double v = solution(++counter);
      stored = true;
      if (IsTrue(LfMlSinglePoint(m.e)) || MlNumEquations(k) <= 1) {
        EMLPUTCONTOURSTRENGTH(k, v);
        EMLPUTSTRENGTH(m.e, 0.0);
        return;
      }
      EMLPUTSTRENGTH(m.e, v);
    }
    if (stored && MlNumEquations(k) > 1) EMLPUTCONTOURSTRENGTH(k, solution(++counter));
  });
  if (IsTrue(VarelSettings.approximate) && IsTrue(VarelApproxArrays.allocated)) MlApproxBuildEntry();
}

// [SECTION] Accuracy check
void VaCheckAccuracy(Lf& converged, double accuracy) {
  converged = kTrue;
  if (MlNumSolved() <= 0) return;
  VarelSettings.controlSolved = kTrue;
  const std::int32_t layers = LayerCount();
  const std::int32_t step = CurrentStep();
  double largest[4] = {0.0, 0.0, 0.0, 0.0}, sum[4] = {0.0, 0.0, 0.0, 0.0};
  std::int32_t count[4] = {0, 0, 0, 0};
  bool nan = false;
  TraverseAll(layers, [&](const Group& g, std::int32_t k, const std::vector<Member>& members) {
    if (IsTrue(LfMlParEstPolygon(k))) return;
    const std::int32_t L = g.layer, S = g.side;
    for (const Member& m : members) {
      const std::int32_t e = m.e;
      const Cd z = PointOf(e);
      double error = 0.0, magnitude = 0.0;
      switch (g.section) {
        case kSecResistance:
        case kSecMResistance: {
          const std::int32_t b = L + S - 1;
          double H, D = 0.0;
          if (IsTrue(LfVdLayer(L))) {
            const double elevation = SideElevation(L, S, z);
            H = HeadAtDens(L, z, elevation);
            D = MlThickness(e) / 2.0 * RelDensity(L, z, elevation);
          } else {
            H = HeadAtD(L, z);
          }
          const double hStar = g.section == kSecResistance ? MlHead(e, 1) : AtMHead(L, b, z);
          const double R = g.section == kSecResistance ? MlResistance(e, 1) : AtMResistance(L, b, z);
          const double d = S == 1 ? H - hStar : hStar - H;
          const double q = LeakageAtD(L, b, z, 0.0);
          error = std::fabs((d - D) / R - q);
          magnitude = std::fabs(q);
          break;
        }
        case kSecLeaky: {
          const std::int32_t b = L;
          double hu, hl, D = 0.0;
          if (IsTrue(LfVdLayer(b)) || IsTrue(LfVdLayer(b + 1))) {
            const double baseUpper = ColumnAt(b, z).base, topLower = ColumnAt(b + 1, z).top();
            hu = HeadAtDens(b, z, baseUpper);
            hl = HeadAtDens(b + 1, z, topLower);
            D = (baseUpper - topLower) / 2.0 * (RelDensity(b, z, baseUpper) + RelDensity(b + 1, z, topLower));
          } else {
            hu = HeadAtD(b, z);
            hl = HeadAtD(b + 1, z);
          }
          const double q = (LeakageAtD(b, b + 1, z, 0.0) + LeakageAtD(b + 1, b + 1, z, 0.0)) / 2.0;
          error = std::fabs((hl - hu - D) / MlResistance(e, 1) - q);
          magnitude = std::fabs(q);
          break;
        }
        case kSecStorage: {
          const std::int32_t o = m.ordinal;
          // Storage varels lie on the top of their layer: the head there.
          const double H = IsTrue(LfVdLayer(L)) ? HeadAtDens(L, z, ColumnAt(L, z).top()) : HeadAtD(L, z);
          const double F = MlStorageFluxAt(L, z);
          if (o >= 1 && o <= kMlMaxStorage) {
            StoredHead(step, o) = H;
            StoredFlux(step, o) = F;
          }
          const double dt = StepLength();
          const double rw = WlTransientRate(L, z, CurrentTime() - dt / 2.0);
          const double U = F + StoredFlux(step - 1, o) - Rate(step, o) - Rate(step - 1, o) + 2.0 * rw;
          const double f = StorageFactor(step, o);
          error = f > 0.0 ? std::fabs((H - StoredHead(step - 1, o)) / f - U) : 0.0;
          magnitude = std::fabs(U);
          break;
        }
      }
      const int s = g.section;
      if (std::isnan(error)) nan = true;
      largest[s] = std::max(largest[s], error);
      sum[s] += magnitude;
      ++count[s];
    }
  });
  VarelPass.headStep = step;
  double worst = 0.0;
  for (int s = 0; s < 4; ++s) {
    if (count[s] > 0) {
      const double mean = sum[s] / count[s];
      if (mean > 0.0) {
        VarelPass.keptRatio[s] = largest[s] / mean;
        MessageLines(1).set(varel_msg::kCheckKind[s]);
        MessageLines(2).set(std::string(varel_msg::kCheckRatio[s]) + FmtE13(VarelPass.keptRatio[s]));
        TermIo(2, 2);
      }
    }
    worst = std::max(worst, VarelPass.keptRatio[s]);
  }
  // An error that is not a number is never met.
  if (nan || !(accuracy >= worst)) converged = kFalse;
}

std::int32_t MlTotalEquations() {
  std::int32_t n = 0;
  TraverseAll(LayerCount(), [&](const Group&, std::int32_t k, const std::vector<Member>& members) {
    n += ContourUnknowns(k, members);
  });
  return n;
}

// [SECTION] Values taken from other tables
std::int32_t MlTakeTables() {
  const VarelTablesData& t = VarelTables;
  std::int32_t refused = 0;
  for (std::int32_t L = 1; L <= kMlLayers; ++L) {
    for (std::int32_t s = 1; s <= 2; ++s) {
      const std::int32_t b = L + s - 1;
      for (std::int32_t i = 1; i <= MlNumResistanceAt(L, s); ++i) {
        const std::int32_t e = GetJmlptrr(i, L, s);
        if (e < 1 || e > MlCount()) continue;
        const Cd z = PointOf(e);
        if (IsTrue(t.headFromAquitard(e))) EMLPUTHEAD(e, 1, AtHeadD(L, b, z));
        if (!IsTrue(LfMlAquitardDefault(e))) continue;
        const double r = AtResistanceD(L, b, z);
        EMLPUTRESISTANCE(e, 1, r);
        EMLPUTHEAD(e, 1, AtHeadD(L, b, z));
        if (refused == 0 && !SinglePositive(std::fabs(r))) refused = e;
      }
    }
  }
  for (std::int32_t b = 1; b <= kMlBoundaries; ++b) {
    for (std::int32_t i = 1; i <= MlNumLeakyAt(b); ++i) {
      const std::int32_t e = GetJmlptrl(i, b);
      if (e < 1 || e > MlCount() || !IsTrue(LfMlAquitardDefault(e))) continue;
      const Cd z = PointOf(e);
      const std::complex<float> zs(static_cast<float>(z.real()), static_cast<float>(z.imag()));
      const double r = AtLeakage(b, b + 1, zs);
      EMLPUTRESISTANCE(e, 1, r);
      if (refused == 0 && !SinglePositive(std::fabs(r))) refused = e;
    }
  }
  for (std::int32_t p = 1; p <= std::min(t.parEstCount, kMlMaxParEst); ++p) {
    if (!IsTrue(t.parEstHeadFromMheads(p))) continue;
    Cd z;
    MlParEstPoint(z, p);
    MlSetParEstHead(MheadAt(MlParEstLayer(p), z), p);
  }
  return refused;
}

// [SECTION] Resistances to the aquitard data
void FillMultiples(std::complex<double> a, double& s, std::complex<double>* w, std::int32_t n) {
  s = 2.0 * a.real();
  for (std::int32_t m = 1; m <= n; ++m) w[m - 1] = static_cast<double>(m) * a;
}

void MlPutAquitardPoints() {
  const std::int32_t passes = VarelPass.putaFirstUse ? 1 : 2;
  VarelPass.putaFirstUse = false;
  bool lastHandedOver = false;
  Cd lastPoint(0.0, 0.0);
  double lastValue = 0.0;
  std::int32_t lastLayer = 0, lastSide = 0, lastPolygon = 0, lastKind = 0;
  for (std::int32_t pass = 1; pass <= passes; ++pass) {
    const bool takeBack = passes == 2 && pass == 1;
    bool first = true;
    for (std::int32_t k = 1; k <= MlNumContours(); ++k) {
      if (!IsTrue(LfMlParEstPolygon(k))) continue;
      const std::int32_t L = GetJmlcontlay(k), r = MlContourSide(k), kind = MlContourKind(k);
      for (std::int32_t i = 1; i <= MlContourPointCount(k); ++i) {
        Cd z;
        MlPoint(z, GetJmladdelcont(MlGlobalPoint(i, k)));
        double q, c;
        if (kind == kMlLeaky) {
          const double h1 = HeadAtD(r, z), h2 = HeadAtD(r + 1, z);
          q = LeakageAtD(r + 1, r + 1, z, 0.0);
          c = (h2 - h1) / q;
        } else {
          const std::int32_t boundary = r == 1 ? L : L + 1;
          const double ha = AtHeadDFwd(L, boundary, z), hl = HeadAtD(L, z);
          q = LeakageAtD(L, boundary, z, 0.0);
          c = r == 1 ? (hl - ha) / q : (ha - hl) / q;
        }
        if (!(std::fabs(q) > TinyDble())) c = 1.0e30;
        const std::int32_t code = takeBack ? -kind : kind;
        AtPutPoint(z.real(), z.imag(), c, L, r, GetJmlbnptrcont(k), code, first ? kTrue : kFalse, kFalse);
        first = false;
        lastHandedOver = code > 0;
        lastPoint = z;
        lastValue = c;
        lastLayer = L;
        lastSide = r;
        lastPolygon = GetJmlbnptrcont(k);
        lastKind = code;
      }
    }
  }
  if (lastHandedOver)
    AtPutPoint(lastPoint.real(), lastPoint.imag(), lastValue, lastLayer, lastSide, lastPolygon, lastKind, kFalse,
               kTrue);
}

// [SECTION] Strength over a polygon
double MlSideRadialTerm(double x0, Cd Z, double h) {
  const double X = Z.real(), Y = Z.imag();
  if (Y * Y <= TinyDble()) return 0.0;
  const double x = x0 - X;
  const double root = std::sqrt(x * x + Y * Y);
  const double half = h / 2.0;
  return -(Y / 6.0) * half * half * half * (x * root + Y * Y * std::log(x + root));
}

double MlPieceFlux(std::int32_t k) {
  const std::int32_t m = BnIsectCount();
  if (m < 3) return 0.0;
  const std::int32_t c = GetJmladconstcont(k);
  Cd r;
  if (c != 0) EMLGETCONSTPOINT(r, c);
  else EMLGETCONTOURCENTROID(r, k);
  std::vector<Cd> w(static_cast<std::size_t>(m));
  for (std::int32_t t = 1; t <= m; ++t) BnIsectVertex(w[static_cast<std::size_t>(t - 1)], t);
  auto forSides = [&](auto&& fn) {
    for (std::int32_t t = 0; t < m; ++t) {
      const Cd a = w[static_cast<std::size_t>(t)], b = w[static_cast<std::size_t>((t + 1) % m)];
      const double h = std::abs(b - a);
      if (h > 0.0) fn(a, b, h);
    }
  };
  double A = 0.0;
  forSides([&](Cd a, Cd b, double h) { A -= (h / 2.0) * (h / 2.0) * ZLocalD(r, a, b).imag(); });
  if (c != 0) return -EMLGETCONSTSTRENGTH(c) * A;
  double V = EMLGETCONTOURSTRENGTH(k) * A;
  const double L = BnPerimeter(GetJmlbnptrcont(k));
  for (std::int32_t i = 1; i <= MlContourPointCount(k); ++i) {
    const std::int32_t e = GetJmladdelcont(GetJmlsumofpoints(k - 1) + i);
    Cd P;
    MlPoint(P, e);
    double T = 0.0;
    forSides([&](Cd a, Cd b, double h) {
      const Cd Z = ZLocalD(P, a, b);
      T += MlSideRadialTerm(1.0, Z, h) - MlSideRadialTerm(-1.0, Z, h);
    });
    if (L > 0.0) V += EMLGETSTRENGTH(e) * T / L;
  }
  return -V;
}

double MlPolygonFlux(std::int32_t p) {
  double R = 0.0;
  for (std::int32_t k = 1; k <= MlNumContours(); ++k) {
    const std::int32_t q = GetJmlbnptrcont(k);
    BnIsectReset();
    Lf found = kFalse, done = kFalse;
    // A piece is traced per call while vertices of p remain unvisited; p has at most 100 of them.
    for (std::int32_t pieces = 1; pieces <= kMlMaxNodes + 1 && !IsTrue(done); ++pieces) {
      BnIntersect(pieces, p, q, found, done);
      if (!IsTrue(found)) continue;
      BnIsectDraw();
      R += MlPieceFlux(k);
    }
  }
  return R;
}

}  // namespace engine
