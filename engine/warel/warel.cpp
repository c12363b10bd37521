// Tables of the well area elements: the settings with the warel table set, the Bessel-well table
// set and the side coefficient arrays' movers; reset and clear; completing and storing a well; the
// front end's accessors; drawing and layout records.
//
// Index:
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Completing and storing a well
//   [SECTION] Front-end accessors
//   [SECTION] Draw and records
#include "engine/shell/origin.hpp"
#include "engine/warel/warelinternal.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/polytest.hpp"
#include "engine/aquifer/sidetable.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/draw.hpp"
#include "engine/model/field.hpp"
#include "engine/model/workspace.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/shell/posform.hpp"

namespace engine {

// [SECTION] Tables
WarelDataData WarelData;
BesselTableSet BwTableSet;
WarelRecordMoversData WarelRecordMovers;
WarelTypedWellsData WarelTypedWells;

namespace {

using Cd = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;

// The side lists of every layer that may hold them, and the build's pieces.
void EmptyLists() {
  WarelDataData& d = WarelData;
  for (std::int32_t v = 1; v <= 6; ++v) d.sideCount(v) = 0;
  d.pieceCount = 0;
}

// Sigma of the warel of stack row r and mode k from the modes in the table.
double RowStrength(std::int32_t r, std::int32_t k, double radius, double lambda) {
  const double x = radius * lambda;
  return -WarelData.modeA[(r - 1) + 4 * (k - 1)] / (kTwoPi * x * BwBessK1(x));
}

// The modes of typed well w at z into the table (modeLambda, modeA, modeB) with the conductivities
// and thicknesses of its stack there; false, the table as it was, when a row has no transmissivity.
bool TypedWellModes(const WaTypedWell& w, Cd z) {
  WarelDataData& d = WarelData;
  const bool closed = IsTrue(w.confined);
  const std::int32_t first = closed ? w.b1 - 1 : w.b1;
  const std::int32_t nlay = closed ? w.nb + 1 : w.nb;
  double k[4] = {}, H[4] = {};
  for (std::int32_t i = 1; i <= nlay; ++i) {
    const std::int32_t L = first + i - 1;
    if (L < 1 || L > LayerCount()) return false;
    k[i - 1] = CondAtD(L, z);
    H[i - 1] = ThicknessAtD(L, z);
    if (!(H[i - 1] * k[i - 1] > 0.0)) return false;
  }
  for (std::int32_t i = 1; i <= nlay; ++i) {
    d.rowConductivity(first + i - 1) = k[i - 1];
    d.rowThickness(first + i - 1) = H[i - 1];
  }
  // The well's row in its own stack, counted from the stack's first layer.
  const std::int32_t q = w.layer - first + 1;
  double s[4] = {};
  std::fill(std::begin(d.modeA), std::end(d.modeA), 0.0);
  std::fill(std::begin(d.modeB), std::end(d.modeB), 0.0);
  WarelModeCoefficients(nlay, q, w.confined, w.Q, w.radius, z.real(), z.imag(), k, H, w.c, s, d.modeA, d.modeB);
  for (std::int32_t m = 1; m <= kWaMaxPerSystem; ++m) d.modeLambda(m) = s[m - 1];
  return true;
}

// The warels of typed well w take the modes in the table, in the order WaStoreWell stored them;
// true when a value changed.
bool TakeRowModes(const WaTypedWell& w) {
  WarelDataData& d = WarelData;
  const bool closed = IsTrue(w.confined);
  bool changed = false;
  std::int32_t e = w.first;
  for (std::int32_t j = w.b1; j <= w.b1 + w.nb - 1; ++j) {
    const std::int32_t r = j - w.b1 + (closed ? 2 : 1);
    for (std::int32_t k = 1; k <= w.nb && e <= w.last; ++k, ++e) {
      // The polygon as it stands; the field reads the flag, the build does not.
      d.inside(e) = PointInPolygon(d.position(e), d.polygon(e), d.insideTolerance);
      const double lambda = d.modeLambda(k);
      const double sigma = RowStrength(r, k, d.radius(e), lambda);
      if (d.lambda(e) == lambda && d.strength(e) == sigma) continue;
      changed = true;
      d.lambda(e) = lambda;
      d.strength(e) = sigma;
      d.totalStrength(e) = kTwoPi * sigma;
    }
  }
  return changed;
}

// The resistances of typed well w's boundaries that take theirs from the aquitard, as the
// aquitard in force gives them at z; false, w as it was, when it gives a top of the other kind
// (leaky or closed) than the well's or a separating boundary no positive resistance.
bool TakeAquitard(WaTypedWell& w, Cd z) {
  const bool closed = IsTrue(w.confined);
  double c[4];
  std::copy(std::begin(w.c), std::end(w.c), c);
  for (std::int32_t i = 0; i < w.nb && i < kWaMaxPerSystem; ++i) {
    if (!IsTrue(w.fromAquitard[i])) continue;
    const std::int32_t b = w.b1 + i;
    if (i == 0) {
      // The first boundary's top resistance makes the well leaky (positive) or closed above.
      const double top = WaAquitardResistance(true, b, z);
      if ((top > 0.0) == closed) return false;
      if (!closed) {
        c[0] = top;
        continue;
      }
    }
    const double value = WaAquitardResistance(false, b, z);
    if (!SinglePositive(value)) return false;
    // Stack row of boundary b: counted from the layer above the first boundary when closed.
    c[closed ? i + 1 : i] = value;
  }
  std::copy(std::begin(c), std::end(c), w.c);
  return true;
}

}  // namespace

// [SECTION] Reset
void WaReset() {
  // The table as at load (its settings p, F, overspecification, far radius, inside tolerance and
  // mode too), so that no slot a solution file writes keeps a value of the cleared wells. The
  // warel table set follows from R0, m and n alone and the drawing switches are settings: both stay.
  using T = WarelDataData;
  ResetToLoadedKeeping(WarelData, &T::bessel, &T::drawTop, &T::drawBottom, &T::drawingOn, &T::circles,
                       &T::changedCount);
  WarelDataData& d = WarelData;
  WarelRecordsForget();
  WaForgetBuiltPolygons();
  std::int32_t status = 0;
  WarelFree(status);
  EmptyLists();
  // A new well must not take a polygon of the cleared model as its bounding polygon.
  WaMenuForgetPolygon();
  WaForgetTypedWells(kFalse);
  d.changed = kTrue;
}

void WaClear() {
  WarelData.count = 0;
  WaForgetTypedWells(kFalse);
  WaForgetBuiltPolygons();
  std::int32_t status = 0;
  WarelFree(status);
  EmptyLists();
}

void WaMoveOrigin(const OriginMove& move) {
  WarelDataData& d = WarelData;
  for (std::int32_t i = 1; i <= d.count; ++i) d.position(i) = move.Double(d.position(i));
  // The pieces, the layers' side lists and the side series hold places: a build made from the
  // old places is made again (in the system matrix's store, as the menu's build is).
  if (d.count < 1 || !IsTrue(WarelArrays.allocated)) return;
  std::int32_t status = 0;
  double* work = EngineWorkspace.systemMatrix.d;
  WaBuild(work, work, nullptr, nullptr, nullptr, nullptr, status);
}

// [SECTION] Completing and storing a well
void WaCompleteWell(Lf confined, std::int32_t layer, Cd z, std::int32_t b1, std::int32_t nb, double Q, double radius,
                    const std::int32_t* label4, std::int32_t& status) {
  using namespace warel_msg;
  WarelDataData& d = WarelData;
  status = 1;
  const bool closed = IsTrue(confined);
  const std::int32_t b2 = b1 + nb - 1;
  if (nb < 1) {
    Say(3, kNoBoundary);
    return;
  }
  if (b1 < 1 || b2 > kWaBoundaryRows) {
    Say(3, kBoundaryRange);
    return;
  }
  if (nb > kWaMaxPerSystem) {
    Say(3, std::string(kMaxBoundaries1) + FmtI(kWaMaxPerSystem, 6) + kMaxTail);
    return;
  }
  if (closed && nb > kWaMaxConfined) {
    Say(3, std::string(kMaxLeaky1) + FmtI(kWaMaxConfined, 6) + kMaxTail);
    return;
  }
  if (closed && b1 == 1) {
    Say(3, kNoLayerAbove);
    return;
  }
  const std::int32_t first = closed ? b1 - 1 : b1;
  const std::int32_t nlay = closed ? nb + 1 : nb;
  const std::string name = WaWellName(label4, z);
  if (layer < first || layer > b2) {
    SayWrapped(3, kLayerOutside + name + kIsVoid);
    return;
  }
  for (std::int32_t j = b1; j <= b2; ++j) {
    const std::int32_t p = d.rowPolygon(j);
    if (p < 1 || p > BnPolygonCount() || BnVertexCount(p) > kWaMaxPolygonSides) {
      Say(3, kNoPolygon);
      return;
    }
  }
  WaTypedWell typed;
  typed.exact = ToLf(IsTrue(d.exact));
  typed.confined = ToLf(closed);
  typed.layer = layer;
  typed.b1 = b1;
  typed.nb = nb;
  typed.Q = Q;
  typed.radius = radius;
  for (std::int32_t i = 1; i <= nlay; ++i) {
    const std::int32_t L = first + i - 1;
    if (L > LayerCount()) {
      Say(3, kNoTransmissivity);
      return;
    }
    typed.c[i - 1] = d.rowResistance(L);
  }
  for (std::int32_t i = 0; i < nb; ++i) typed.fromAquitard[i] = ToLf(IsTrue(d.rowAuto(b1 + i)));
  std::copy(d.rowPolygon.begin(), d.rowPolygon.begin() + kWaBoundaryRows, typed.polygon);
  if (!TypedWellModes(typed, z)) {
    Say(3, kNoTransmissivity);
    return;
  }
  // The exact form's table holds a system of one Bessel well: a larger one is refused whole.
  if (IsTrue(d.exact) && !BwSystemFits(confined, b1, nb, IsTrue(typed.fromAquitard[0]), name)) return;
  // Its Bessel well acts in the well's layer alone: a leaky first boundary's water comes from a given
  // head above it. Between two layers of the model that holds for a resistance layer of the model's
  // own (RRES there), not for a typed resistance, whose water would come from outside the model
  // where the layer above should give it.
  if (IsTrue(d.exact) && !closed && b1 >= 2 && !IsTrue(typed.fromAquitard[0]) &&
      !(WaAquitardResistance(true, b1, z) > 0.0)) {
    const std::string b = std::to_string(b1), above = std::to_string(b1 - 1);
    SayWrapped(3, "+++" + name + kBetween1 + b + kBetween2 + above + kBetween3 + b + kBetween4 + above + kBetween5);
    return;
  }
  const std::int32_t before = IsTrue(d.exact) ? BesselWellData.count : d.count;
  if (IsTrue(d.exact)) {
    BesselWellStore(confined, layer, z, b1, nb, d.modeLambda.begin(), d.modeA, d.modeB, 4, d.rowPolygon.begin(),
                    radius);
    status = 0;
  } else {
    WaStoreWell(confined, layer, z, b1, nb, Q, radius, label4, status);
  }
  typed.first = before + 1;
  typed.last = IsTrue(d.exact) ? BesselWellData.count : d.count;
  WarelTypedWellsData& t = WarelTypedWells;
  if (typed.last >= typed.first && t.count < kWaMaxTypedWells) t.well(++t.count) = typed;
}

double WaAquitardResistance(bool first, std::int32_t b, Cd z) {
  return first ? AtResistanceDFwd(b, b, z) : AtLeakageDFwd(b, b, z);
}

void WaTakeAquifer() {
  WarelDataData& d = WarelData;
  WarelTypedWellsData& t = WarelTypedWells;
  bool warels = false, bessel = false;
  for (std::int32_t i = 1; i <= t.count; ++i) {
    WaTypedWell& w = t.well(i);
    const bool exact = IsTrue(w.exact);
    if (w.first < 1 || w.last > (exact ? BesselWellData.count : d.count)) continue;
    const Cd z = exact ? BesselWellData.position(w.first) : d.position(w.first);
    if (!TakeAquitard(w, z)) {
      const Cd at = FromModel(z);
      MessageLines(1).set(std::string(warel_msg::kAquitardKept1) + FmtF(at.real(), 13, 2) + FmtF(at.imag(), 13, 2));
      MessageLines(2).set(warel_msg::kAquitardKept2);
      TermIo(3, 2);
    }
    if (!TypedWellModes(w, z)) continue;
    if (exact) {
      BwTakeModes(w.first, w.last, w.confined, w.b1, w.nb, d.modeLambda.begin(), d.modeA, d.modeB, 4, w.polygon,
                  bessel);
    } else {
      warels = TakeRowModes(w) || warels;
    }
  }
  if (bessel) BwBuild();
  if ((warels || WaBuiltPolygonsChanged()) && IsTrue(WarelArrays.allocated)) {
    std::int32_t status = 0;
    double* work = EngineWorkspace.systemMatrix.d;
    WaBuild(work, work, nullptr, nullptr, nullptr, nullptr, status);
  }
}

std::string WaWellName(const std::int32_t* label4, Cd z) {
  if (label4 != nullptr) {
    Label label;
    UnpackLabel(label, label4);
    if (!label.isBlank()) return "THE WELL " + label.trimmed();
  }
  return "THE WELL AT" + PositionXY(z);
}

void WaForgetTypedWells(Lf exact) {
  WarelTypedWellsData& t = WarelTypedWells;
  std::int32_t kept = 0;
  for (std::int32_t i = 1; i <= t.count; ++i)
    if (IsTrue(t.well(i).exact) != IsTrue(exact)) t.well(++kept) = t.well(i);
  t.count = kept;
}

void WaStoreWell(Lf confined, std::int32_t layer, Cd z, std::int32_t b1, std::int32_t nb, double Q, double radius,
                 const std::int32_t* label4, std::int32_t& status) {
  using namespace warel_msg;
  WarelDataData& d = WarelData;
  status = 0;
  WaTaper();
  if (nb * nb + d.count > kWaMaxWarels) {
    Say(3, std::string(kMaxWarels1) + FmtI(kWaMaxWarels, 4) + kMaxWarels2);
    status = 1;
    return;
  }
  const bool closed = IsTrue(confined);
  for (std::int32_t j = b1; j <= b1 + nb - 1; ++j) {
    const std::int32_t r = j - b1 + (closed ? 2 : 1);
    for (std::int32_t k = 1; k <= nb; ++k) {
      const std::int32_t e = ++d.count;
      d.topLeaky(e) = ToLf(j == b1 && !closed);
      d.rate(e) = Q;
      d.layer(e) = layer;
      d.boundary(e) = j;
      d.polygon(e) = d.rowPolygon(j);
      d.position(e) = z;
      d.lambda(e) = d.modeLambda(k);
      d.radius(e) = radius;
      d.strength(e) = RowStrength(r, k, radius, d.lambda(e));
      d.totalStrength(e) = kTwoPi * d.strength(e);
      d.inside(e) = PointInPolygon(z, d.polygon(e), d.insideTolerance);
      d.circleMeets(e) = kFalse;
      for (std::int32_t w = 1; w <= 4; ++w) d.label(4 * (e - 1) + w) = label4 ? label4[w - 1] : 0x20202020;
    }
  }
}

// [SECTION] Front-end accessors
namespace {

bool SameWell(std::int32_t a, std::int32_t b) {
  const WarelDataData& d = WarelData;
  return IsTrue(SameComplex(d.position(a), d.position(b))) && IsTrue(SameDble(d.rate(a), d.rate(b))) &&
         IsTrue(SameDble(d.radius(a), d.radius(b))) && d.layer(a) == d.layer(b);
}

// Last row of the well whose first row is `first`: within the run of rows that print alike, nb x nb
// rows whose boundaries rise by one every nb rows, nb as large as the rows allow.
std::int32_t WellLast(std::int32_t first) {
  const WarelDataData& d = WarelData;
  std::int32_t run = first;
  while (run < d.count && SameWell(run + 1, first)) ++run;
  std::int32_t lead = 1;
  while (first + lead <= run && d.boundary(first + lead) == d.boundary(first)) ++lead;
  for (std::int32_t nb = std::min(lead, kWaMaxPerSystem); nb >= 2; --nb) {
    if (first + nb * nb - 1 > run) continue;
    bool fits = true;
    for (std::int32_t i = 0; i < nb * nb && fits; ++i) fits = d.boundary(first + i) == d.boundary(first) + i / nb;
    if (fits) return first + nb * nb - 1;
  }
  return first;
}

}  // namespace

std::int32_t WaCount() {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= WarelData.count; i = WellLast(i) + 1) ++n;
  return n;
}

std::int32_t WaFirstWell(std::int32_t w) {
  if (w <= 0) return WaCount();
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= WarelData.count; i = WellLast(i) + 1)
    if (++n == w) return i;
  return WarelData.count + 1;
}

void WaClearKeeping(const std::vector<std::int32_t>& kept) {
  WarelDataData& d = WarelData;
  // Rows of the kept wells move up in order; moved[i] is row i's new number (0: cleared).
  std::vector<std::int32_t> moved(static_cast<std::size_t>(std::max(d.count, 0)) + 1, 0);
  std::int32_t n = 0, w = 0;
  for (std::int32_t first = 1; first <= d.count; ++w) {
    const std::int32_t last = WellLast(first);
    const bool keep = std::find(kept.begin(), kept.end(), w + 1) != kept.end();
    for (std::int32_t i = first; keep && i <= last; ++i) {
      moved[i] = ++n;
      if (n == i) continue;
      d.topLeaky(n) = d.topLeaky(i);
      d.lambda(n) = d.lambda(i);
      d.inside(n) = d.inside(i);
      d.strength(n) = d.strength(i);
      d.totalStrength(n) = d.totalStrength(i);
      d.position(n) = d.position(i);
      d.rate(n) = d.rate(i);
      d.radius(n) = d.radius(i);
      d.boundary(n) = d.boundary(i);
      d.polygon(n) = d.polygon(i);
      d.layer(n) = d.layer(i);
      d.circleMeets(n) = d.circleMeets(i);
      for (std::int32_t k = 1; k <= 4; ++k) d.label(4 * (n - 1) + k) = d.label(4 * (i - 1) + k);
    }
    first = last + 1;
  }
  // A kept typed well keeps its entry (its modes are taken again at each solve) with its new rows.
  WarelTypedWellsData& t = WarelTypedWells;
  std::int32_t typed = 0;
  for (std::int32_t i = 1; i <= t.count; ++i) {
    WaTypedWell entry = t.well(i);
    if (!IsTrue(entry.exact)) {
      if (entry.first < 1 || entry.last > d.count || entry.last < entry.first) continue;
      if (moved[entry.first] == 0 || moved[entry.last] == 0) continue;
      entry.first = moved[entry.first];
      entry.last = moved[entry.last];
    }
    t.well(++typed) = entry;
  }
  t.count = typed;
  d.count = n;
  WaForgetBuiltPolygons();
  std::int32_t status = 0;
  WarelFree(status);
  EmptyLists();
}

Lf WaGet(std::int32_t w, std::int32_t j, std::int32_t& boundary, std::int32_t& layer, Cd& z, double& Q,
         double& radius, std::int32_t& polygon) {
  const WarelDataData& d = WarelData;
  if (w < 1 || j < 1) return kFalse;
  const std::int32_t first = WaFirstWell(w);
  if (first > d.count) return kFalse;
  const std::int32_t last = WellLast(first);
  std::int32_t previous = 0, found = 0;
  for (std::int32_t i = first; i <= last; ++i) {
    if (d.boundary(i) == previous) continue;
    previous = d.boundary(i);
    if (++found != j) continue;
    boundary = d.boundary(i);
    layer = d.layer(i);
    z = FromModel(d.position(i));
    Q = d.rate(i);
    radius = d.radius(i);
    polygon = d.polygon(i);
    return kTrue;
  }
  return kFalse;
}

void WaPut(Lf reset, std::int32_t n, std::int32_t polygon, double resistance) {
  WarelDataData& d = WarelData;
  if (IsTrue(reset)) {
    for (std::int32_t i = 1; i <= kWaBoundaryRows; ++i) {
      d.rowResistance(i) = -1.0;
      d.rowPolygon(i) = -1;
    }
  }
  if (n < 1 || n > kWaBoundaryRows) return;
  d.rowPolygon(n) = polygon;
  d.rowResistance(n) = resistance;
}

void WaSetupWell(std::int32_t layer, std::int32_t b1, Lf& confined, Cd z, double Q, double radius,
                 const std::int32_t* labelCodes16) {
  WarelDataData& d = WarelData;
  confined = ToLf(IsTrue(confined));
  std::string text(16, ' ');
  for (std::size_t i = 0; i < 16 && labelCodes16; ++i) text[i] = static_cast<char>(labelCodes16[i] & 0xff);
  bool found = false;
  Label label;
  std::int32_t packed[4] = {};
  PackLabel(text, found, label, packed);
  if (b1 < 1 || b1 > kWaBoundaryRows) {
    Say(3, warel_msg::kBoundaryRange);
    return;
  }
  // The front end gives every resistance: none comes from the aquitard.
  for (std::int32_t r = 1; r <= kWaBoundaryRows; ++r) d.rowAuto(r) = kFalse;
  std::int32_t b2 = b1;
  while (b2 <= kWaBoundaryRows && d.rowResistance(b2) > 0.0) ++b2;
  --b2;
  std::int32_t status = 0;
  WaCompleteWell(confined, layer, ToModel(z), b1, b2 - b1 + 1, Q, radius, packed, status);
}

Lf WaChanged() { return WarelData.changed; }

void WaSetChanged(Lf changed) {
  WarelData.changed = changed;
  WarelData.changedCount = WarelData.count;
}

std::int32_t WaMaxPerSystem() { return kWaMaxPerSystem; }

void WaSettings(double& r0, std::int32_t& m, std::int32_t& n, std::int32_t& order, std::int32_t& farTerms,
                double& farRadius, double& overspecification) {
  const WarelDataData& d = WarelData;
  r0 = d.bessel.r0;
  m = d.bessel.m;
  n = d.bessel.n;
  order = d.order;
  farTerms = d.farTerms;
  farRadius = d.farRadius;
  overspecification = d.overspecification;
}
std::int32_t WaMaxWarels() { return kWaMaxWarels; }
std::int32_t WaMaxPolygonSides() { return kWaMaxPolygonSides; }
std::int32_t WaMaxLayerSides() { return kWaMaxLayerSides; }

void WaWriteScript() {
  WriteSaveLine("warel");
  WriteSaveLine("  return");
}

namespace {
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}
}  // namespace

namespace {
// Whether the exact form holds the approximate well whose rows start at first: one Bessel well, and
// a leaky first boundary between two layers only on a resistance layer of the model's own.
bool ExactHolds(std::int32_t first) {
  const WarelTypedWellsData& t = WarelTypedWells;
  for (std::int32_t i = 1; i <= t.count; ++i) {
    const WaTypedWell& w = t.well(i);
    if (IsTrue(w.exact) || w.first != first) continue;
    if (BwWellsNeeded(w.confined, w.b1, w.nb) > kBwMaxWells) return false;
    return IsTrue(w.confined) || w.b1 < 2 || WaAquitardResistance(true, w.b1, WarelData.position(first)) > 0.0;
  }
  return LayerCount() == 1;  // a well read from a file: its system is not kept
}
}  // namespace

void WaSayCirclesLeavingPolygons() {
  using namespace warel_msg;
  WarelDataData& d = WarelData;
  for (std::int32_t first = 1; first <= d.count;) {
    const std::int32_t last = WellLast(first);
    // The largest share of a mode's leakage that the polygon cuts off, with its boundary and circle.
    double share = -1.0, radius = 0.0;
    std::int32_t boundary = 0;
    for (std::int32_t e = first; e <= last; ++e) {
      const std::int32_t p = d.polygon(e);
      if (p < 1 || p > BnPolygonCount() || !(d.lambda(e) > 0.0) || d.strength(e) == 0.0) continue;
      WaPrepareWarel(e);
      if (!IsTrue(d.circleMeets(e))) continue;
      const double cut = 1.0 - d.totalStrength(e) / (kTwoPi * d.strength(e));
      if (cut <= share) continue;
      share = cut;
      radius = d.bessel.r0 / d.lambda(e);
      boundary = d.boundary(e);
    }
    if (share >= 0.0) {
      const long percent = std::lround(100.0 * std::clamp(share, 0.0, 1.0));
      SayWrapped(3, "+++" + WaWellName(&d.label(4 * (first - 1) + 1), d.position(first)) + kCircle1 +
                        std::string(Trimmed(FmtF(radius, 12, 1))) + kCircle2 + std::to_string(boundary) + kCircle3 +
                        (percent < 1 ? std::string("1") : std::to_string(percent)) + kCircle4 +
                        (ExactHolds(first) ? kCircleExact : kCircleNoExact));
    }
    first = last + 1;
  }
}

// [SECTION] Draw and records
namespace {

// The boundary shown for the layer, or 0 when its drawing is off.
std::int32_t ShownBoundary(std::int32_t layer) {
  const WarelDataData& d = WarelData;
  if (!IsTrue(d.drawingOn)) return 0;
  SetMarker(3);
  if (IsTrue(LfUpperBoundary())) return IsTrue(d.drawTop) ? layer : 0;
  return IsTrue(d.drawBottom) ? layer + 1 : 0;
}

// Entries of side list b (lists exist for layers 1..6).
std::int32_t ListLength(std::int32_t b) { return (b >= 1 && b <= 6) ? WarelData.sideCount(b) : 0; }

}  // namespace

void WaDraw(std::int32_t layer) {
  const WarelDataData& d = WarelData;
  const std::int32_t b = ShownBoundary(layer);
  if (b < 1) return;
  for (std::int32_t e = 1; e <= ListLength(b); ++e) DrawBnSide(d.sideList(e, b), b);
  std::complex<float> last(1e20f, 1e20f);
  for (std::int32_t i = 1; i <= d.count; ++i) {
    if (d.boundary(i) != b) continue;
    const std::complex<float> zs(static_cast<float>(d.position(i).real()), static_cast<float>(d.position(i).imag()));
    if (zs != last) {
      PlotPen(zs, -1);
      last = zs;
    }
    if (IsTrue(d.circles)) DrawCircleAt(zs, static_cast<float>(d.bessel.r0 / d.lambda(i)));
  }
}

void WaWriteLayout(std::int32_t layer, std::int32_t unit) {
  const WarelDataData& d = WarelData;
  const std::int32_t b = ShownBoundary(layer);
  if (b < 1) return;
  for (std::int32_t e = 1; e <= ListLength(b); ++e) WriteBnSide(d.sideList(e, b), b, unit);
  Cd last(1e20, 1e20);
  for (std::int32_t i = 1; i <= d.count; ++i) {
    if (d.boundary(i) != b || d.position(i) == last) continue;
    last = d.position(i);
    WriteUnitRecord(unit, "\"Warel point\" \"given\" 1");
    WriteUnitRecord(unit, LayoutPositionXY(last));
  }
}

}  // namespace engine
