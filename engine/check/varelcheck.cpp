// VAREL-CHECK: the varels' summary, control report, listings of a range of one kind, polygon
// discharges and leakage, and the diagnostics of the side kernels and of the leaky strip.
//
// Index:
//   [SECTION] Module data and lists
//   [SECTION] Summary
//   [SECTION] Control report
//   [SECTION] Listings
//   [SECTION] Diagnostics
//   [SECTION] Sub-menu
#include <cmath>
#include <complex>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/arel.hpp"
#include "engine/check/check.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/field/headleak.hpp"
#include "engine/model/workspace.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varelinternal.hpp"

namespace engine {

// Filled by the CONT command and read by VarelControl and Positions. For leaky varels the side
// member holds the number of the separating boundary, not 1 or 2.
VarelControlSelectionData VarelControlSelection;

// [SECTION] Module data and lists
namespace {

using namespace varelcheck_msg;
using Cf = std::complex<float>;
using Cd = std::complex<double>;

// The numbers are used as indexes: kHeading is read at kind - 1, and the kind chosen by RANGE is
// passed to the switches below. A new kind needs a case in KindCount and KindElement as well.
enum Kind : std::int32_t { kGiven = 1, kResistance, kMulti, kLeaky, kConstant, kStorage };

// Parameters of the leaky strip test (PARA), single precision.
struct StripTestParameters {
  // Filled by StripParameters. The strip functions divide by lambda and by k times H, and the
  // zeros set here are no usable values, so PARA has to come before the other strip commands.
  float width = 0.0f, lambda = 0.0f, phi1 = 0.0f, phi2 = 0.0f, k = 0.0f, H = 0.0f, h0 = 0.0f;
};

// What the sub-menu keeps from call to call.
struct VarelCheckStateData {
  // Starts as given varels 1 to 1 but not set, so the listings ask for a RANGE first.
  CheckRange range{kGiven, 1, 1, kFalse};
  // Running total over successive PLEAK commands; LZER sets it back to zero, while leaving the
  // sub-menu keeps it.
  double cumulativeLeakage = 0.0;
  Cd point{0.0, 0.0};  // the point of CAPG, DENS and TEST
  StripTestParameters strip{};
};
// Menu state; lives for the process; the model reset forgets the range.
VarelCheckStateData VarelCheckState;

// Side 1 is the top of the layer and side 2 its base, the numbering used by the counts and lists
// below.
std::int32_t SideOf() { return IsTrue(VarelSettings.top) ? 1 : 2; }
// Separating boundary of the leaky varels at a layer.
std::int32_t LeakyBoundary(std::int32_t layer) {
  // Boundary b separates layers b and b + 1. For layer 3 this gives boundary 2 looking up and 3
  // looking down. Layer 1 has none above and takes 1; the last possible layer has none below and
  // takes the one above it.
  if (IsTrue(VarelSettings.leakyUp)) return layer > 1 ? layer - 1 : 1;
  return layer < kMaxLayers ? layer : layer - 1;
}

// Count of a kind at the layer, side s and leaky boundary b, and the element at position k.
std::int32_t KindCount(std::int32_t kind, std::int32_t L, std::int32_t s, std::int32_t b) {
  // A layer, boundary or kind outside the tables counts as empty. ForRange relies on this: with a
  // count of 0 it never reaches KindElement, which has no such tests.
  if (L < 1 || L > kMlLayers) return 0;
  switch (kind) {
    case kGiven: return MlNumGivenAt(L, s);
    case kResistance: return MlNumResistanceAt(L, s);
    case kMulti: return MlNumMResistanceAt(L, s);
    // Leaky varels are counted by boundary, so L and s play no part here.
    case kLeaky: return b >= 1 && b <= kMlBoundaries ? MlNumLeakyAt(b) : 0;
    case kConstant: return MlNumConstAt(L, s);
    case kStorage: return MlStorageCount(L);
    default: return 0;
  }
}
std::int32_t KindElement(std::int32_t kind, std::int32_t L, std::int32_t s, std::int32_t b, std::int32_t k) {
  switch (kind) {
    case kGiven: return GetJmlptrs(k, L, s);
    case kResistance: return GetJmlptrr(k, L, s);
    case kMulti: return GetJmlptrmr(k, L, s);
    case kLeaky: return GetJmlptrl(k, b);
    case kConstant: return GetJmlptrsc(k, L, s);
    // Storage varels are what is left as default, so this must be called only with a kind and
    // position that KindCount has allowed.
    default: return MlStorageElement(k, L);
  }
}
std::int32_t CountAt(std::int32_t kind, std::int32_t layer) {
  // Counts under the current TOP, BOTTOM and LKUP settings; both RANGE and a change of layer
  // measure their limits with it.
  return KindCount(kind, layer, SideOf(), LeakyBoundary(layer));
}

std::string LabelText(const std::int32_t words[4]) {
  // A label is stored packed in four integer words and has to be unpacked before it can be
  // written.
  Label label;
  UnpackLabel(label, words);
  return LabelWord(label.view());
}
std::string LabelOf(std::int32_t e) {
  const std::int32_t w[4] = {MlLabelWord(1, e), MlLabelWord(2, e), MlLabelWord(3, e), MlLabelWord(4, e)};
  return LabelText(w);
}
std::string ConstLabelOf(std::int32_t c) {
  // Constants have a label table of their own, addressed by the constant's number and not by an
  // element number.
  const std::int32_t w[4] = {MlConstLabelWord(1, c), MlConstLabelWord(2, c), MlConstLabelWord(3, c),
                             MlConstLabelWord(4, c)};
  return LabelText(w);
}

// Values of the storage object and the tables, under the names the check uses.
double MlStrength(std::int32_t e) { return EMLGETSTRENGTH(e); }
double MlConstStrength(std::int32_t c) { return EMLGETCONSTSTRENGTH(c); }
double MlSepHead(std::int32_t e) { return EMLGETSEPHEAD(e); }
double MlPorosity(std::int32_t e) { return EMLGETPOROSITY(e); }
double MlPolygonValue(std::int32_t p) { return EMLGETCONTOURSTRENGTH(p); }
// Flux weights written by the set-up: the logarithmic coefficient per unit strength of a point and
// per unit constant strength of a contour.
double MlWeight(std::int32_t g) { return EMLGET23(g); }
double MlPolygonWeight(std::int32_t p) { return EMLGET40(p); }
// The polygon-store polygon of contour p, 0 for a contour number outside the contours.
std::int32_t StorePolygon(std::int32_t p) { return p >= 1 && p <= MlNumContours() ? GetJmlbnptrcont(p) : 0; }
// Data of storage index m at time step t (0..75).
std::int32_t StepRow(std::int32_t t) { return (t < 0 ? 0 : (t > kMlMaxStep ? kMlMaxStep : t)) + 1; }
// Rows count from 1 while time steps count from 0, so step 0 is row 1 and step 3 is row 4. StepRow
// also pulls a step outside the table to its first or last row.
double StoreYield(std::int32_t m, std::int32_t t) { return VarelTables.storageYield(StepRow(t), m); }
double StoreRate(std::int32_t m, std::int32_t t) { return VarelTables.storageRate(StepRow(t), m); }
double StoreFlux(std::int32_t m, std::int32_t t) { return VarelTables.storageFlux(StepRow(t), m); }
// Stored heads come from the field state, unlike yield, rate and flux, which are in the varel
// tables.
double StoreHead(std::int32_t m, std::int32_t t) { return VarelFieldState.storageHead(StepRow(t), m); }

float Single(double v) { return Narrow(v); }

}  // namespace

// [SECTION] Summary
void VarelSummary() {
  Say(4, kSummaryTitle);
  // The constants are held apart from the elements, so the total has to add both counts.
  Say(4, std::string(kSummaryTotal) + FmtI(MlCount() + MlConstCount(), 4));
  Say(4, std::string(kSummaryPolygons) + FmtI(MlNumContours(), 4));
  const std::int32_t nL = LayerCount();
  for (std::int32_t L = 1; L <= nL && L <= kMlLayers; ++L) {
    for (std::int32_t s = 1; s <= 2; ++s) {
      // The order must match the rows of kSummaryKind, which are picked by k, with the column
      // picked by the side.
      const std::int32_t counts[4] = {MlNumConstAt(L, s), MlNumGivenAt(L, s), MlNumResistanceAt(L, s),
                                      MlNumMResistanceAt(L, s)};
      for (int k = 0; k < 4; ++k)
        if (counts[k] > 0) Say(4, std::string(kSummaryLayer) + FmtI(L, 4) + kSummaryKind[k][s - 1] + FmtI(counts[k], 4));
      // Storage varels are counted per layer and not per side, so they are written once, with side
      // 1.
      if (s == 1 && MlStorageCount(L) > 0)
        Say(4, std::string(kSummaryLayer) + FmtI(L, 4) + kSummaryStorage + FmtI(MlStorageCount(L), 4));
    }
  }
  // Four layers have three boundaries between them, but a single layer still has boundary 1
  // examined. Without that case its count would be looked for in an empty loop.
  const std::int32_t lastBoundary = nL == 1 ? 1 : nL - 1;
  for (std::int32_t b = 1; nL >= 1 && b <= lastBoundary && b <= kMlBoundaries; ++b)
    if (MlNumLeakyAt(b) > 0) Say(4, std::string(kSummaryLayer) + FmtI(b, 4) + kSummaryLeaky + FmtI(MlNumLeakyAt(b), 4));
  Say(4, std::string(kSummaryMax) + FmtI(kMlMaxElements, 4));
}

// [SECTION] Control report
namespace {

// Both words fill six characters, which keeps the heading the same length for either side.
const char* BoundaryText(std::int32_t s) { return s == 1 ? "top   " : "bottom"; }

void Heading(const std::string& line1, const char* line2) {
  PutLine(1, line1);
  PutLine(2, line2);
  TermIo(4, 2);
}

// The points of parameter-estimation polygon P, their heads evaluated in `layer` (0: each point's
// own layer).
void ParEstPoints(std::int32_t P, const char* first, std::int32_t layer) {
  // The count is also held to kMlMaxParEst, the size of the point tables, so l cannot run past
  // them.
  for (std::int32_t l = 1; l <= MlContourParEstCount(P) && l <= kMlMaxParEst; ++l) {
    const std::int32_t g = GetJmlpaptr(l, P);
    // An entry that points to no parameter-estimation point is passed over.
    if (g < 1 || g > kMlMaxParEst) continue;
    Cd z;
    MlParEstPoint(z, g);
    // The layer in which the head is evaluated may differ from the layer printed: the row shows
    // the point's own layer even when the caller has chosen another.
    const std::int32_t at = layer > 0 ? layer : MlParEstLayer(g);
    // A layer the model does not have gives 0 as the computed head, and HeadAtD is not called for
    // it.
    const double computed = at >= 1 && at <= LayerCount() ? HeadAtD(at, z) : 0.0;
    PutLine(1, std::string(first) + PositionXY(z));
    PutLine(2, std::string(kParEstLayer) + FmtI(MlParEstLayer(g), 4));
    PutLine(3, std::string(kParEstExpected) + FmtE13(MlParEstHead(g)) + kParEstComputed + FmtE13(computed));
    TermIo(4, 3);
  }
}

void ControlRow(Cd z, double fidif, double leakResis, double leak, std::int32_t e) {
  // The coordinates are built first because their text is needed twice: in the row, and in
  // WidenedBy, which measures it against two fields of 12 columns.
  const std::string xy = PositionX(Single(z.real()), 12, 4) + PositionY(Single(z.imag()), 12, 4);
  SayPositionLine(
      4, xy + FmtE13(Single(fidif)) + FmtE13(Single(leakResis)) + FmtE13(Single(leak)) + Blanks(1) + LabelOf(e),
      WidenedBy(xy, 12, 2));
}

// Head and density correction of a varel of side s at z in layer L.
void HeadAndCorrection(std::int32_t L, std::int32_t s, std::int32_t e, Cd z, double& h, double& c) {
  // With variable density the head depends on elevation, so it is taken at the face where the
  // varel lies: the top of the layer for side 1, the base for side 2.
  if (IsTrue(LfVdLayer(L))) {
    double k, H, base, n;
    ZonePropsAt(L, z, k, H, base, n);
    const double elevation = s == 1 ? base + H : base;
    h = HeadAtDens(L, z, elevation);
    // Half the varel's thickness times the relative density at that face: a thickness of 4 and a
    // relative density of 0.02 give 0.04. The callers subtract this from the head difference.
    c = MlThickness(e) * 0.5 * VdRelDensity(L, z.real(), z.imag(), elevation);
  } else {
    h = HeadAtD(L, z);
    c = 0.0;
  }
}

// Positions first..last of a list of n (the whole list when not restricted).
void Positions(bool restricted, std::int32_t n, std::int32_t& first, std::int32_t& last) {
  const VarelControlSelectionData& sel = VarelControlSelection;
  // Cuts the selection to the list. With n = 8 a selection of 3 to 20 becomes 3 to 8. A selection
  // that starts beyond n leaves first above last, and the callers' loops then do nothing.
  first = restricted && sel.first > 1 ? sel.first : 1;
  last = restricted && sel.last < n ? sel.last : n;
}

void GivenBlock(std::int32_t L, std::int32_t s, bool restricted) {
  // q is the number of the boundary: the top of layer L is boundary L and its base L + 1, so L = 3
  // with s = 2 gives 4.
  const std::int32_t n = MlNumGivenAt(L, s), q = L + s - 1;
  if (n <= 0) return;
  Heading(std::string(kControlGiven) + FmtI(L, 4) + kControlBoundary + BoundaryText(s), kControlGivenColumns);
  std::int32_t first, last;
  Positions(restricted, n, first, last);
  for (std::int32_t k = first; k <= last; ++k) {
    const std::int32_t e = GetJmlptrs(k, L, s);
    Cd z;
    MlPoint(z, e);
    // The entered strength stands beside the leakage evaluated at the same point, for comparison.
    Say(4, PositionX(Single(z.real())) + PositionY(Single(z.imag())) + FmtE13(Single(MlGivenStrength(e))) +
               FmtE13(Single(MlLeakageGiven(L, q, z))));
  }
}

void ResistanceBlock(std::int32_t kind, std::int32_t L, std::int32_t s, bool restricted) {
  const std::int32_t n = kind == kResistance ? MlNumResistanceAt(L, s) : MlNumMResistanceAt(L, s);
  const std::int32_t q = L + s - 1;
  if (n <= 0) return;
  Heading(std::string(kind == kResistance ? kControlResistance : kControlMulti) + FmtI(L, 4) + kControlBoundary +
              BoundaryText(s),
          IsTrue(LfVdLayer(L)) ? kControlColumnsDensity : kControlColumns);
  std::int32_t first, last;
  Positions(restricted, n, first, last);
  // Remembers the last parameter-estimation polygon, so that a run of varels in the same polygon
  // lists its points once. It works for neighbours in the list; a polygon that comes back after
  // another is listed again.
  std::int32_t lastParEst = 0;
  for (std::int32_t k = first; k <= last; ++k) {
    const std::int32_t e = kind == kResistance ? GetJmlptrr(k, L, s) : GetJmlptrmr(k, L, s);
    const std::int32_t P = GetJmlcont(e);
    // Such a polygon is checked at its measuring points instead of at its varels, so its own rows
    // are skipped.
    if (kind == kResistance && P >= 1 && P <= kMlMaxPolygons && IsTrue(LfMlParEstPolygon(P))) {
      if (P != lastParEst) ParEstPoints(P, kParEstResistance, L);
      lastParEst = P;
      continue;
    }
    Cd z;
    MlPoint(z, e);
    double h, c;
    HeadAndCorrection(L, s, e, z, h, c);
    double given, resistance, leak;
    // A resistance varel has its head and resistance stored with the element. For the
    // multi-resistance kind both are evaluated at the point, and the leakage is taken in double
    // precision.
    if (kind == kResistance) {
      given = MlHead(e, 1);
      resistance = MlResistance(e, 1);
      leak = LeakageAt(L, q, Cf(Single(z.real()), Single(z.imag())), 0.0f);
    } else {
      given = AtMHead(L, q, z);
      resistance = AtMResistance(L, q, z);
      leak = LeakageAtD(L, q, z, 0.0);
    }
    // The order changes with the side so that the result is the head below the boundary minus the
    // head above it. At the top, h = 10 under a given 10.5 yields -0.5; at the base, a given 10.5
    // under h = 10 yields 0.5.
    const float fidif = s == 1 ? Single(h) - Single(given) : Single(given) - Single(h);
    // The first two numbers are the corrected head difference and resistance times leakage. They
    // agree where the varel's condition is met.
    ControlRow(z, fidif - c, resistance * leak, leak, e);
  }
}

void LeakyBlock(std::int32_t l, bool restricted) {
  // l is the lower of the two layers. Leaky varels are stored under boundary l - 1, the number of
  // the upper layer, while the LeakageAt calls below name the same place as boundary l.
  const std::int32_t b = l - 1, u = l - 1, d = l;
  const std::int32_t n = b <= kMlBoundaries ? MlNumLeakyAt(b) : 0;
  if (n <= 0) return;
  const bool vdUpper = IsTrue(LfVdLayer(u)), vdLower = IsTrue(LfVdLayer(d));
  // One layer with variable density is enough to need the correction, and each layer is still
  // evaluated by its own method.
  const bool density = vdUpper || vdLower;
  Heading(std::string(density ? kControlLeakyDensity : kControlLeaky) + FmtI(u, 4) + kControlBoundary + BoundaryText(2),
          density ? kControlColumnsDensity : kControlColumns);
  std::int32_t first, last;
  Positions(restricted, n, first, last);
  std::int32_t lastParEst = 0;
  for (std::int32_t k = first; k <= last; ++k) {
    const std::int32_t e = GetJmlptrl(k, b);
    const std::int32_t P = GetJmlcont(e);
    if (P >= 1 && P <= kMlMaxPolygons && IsTrue(LfMlParEstPolygon(P))) {
      // Layer 0 lets each point use its own layer, as a leaky varel joins two layers and neither
      // is the obvious choice.
      if (P != lastParEst) ParEstPoints(P, kParEstLeakage, 0);
      lastParEst = P;
      continue;
    }
    Cd z;
    MlPoint(z, e);
    const Cf zf(Single(z.real()), Single(z.imag()));
    double hu, hd, c = 0.0;
    if (density) {
      // The heads are taken at the two faces of the separating layer: the base of the upper layer
      // and the top of the lower one.
      const double eu = BaseAtD(u, z);
      double kd, H, base, por;
      ZonePropsAt(d, z, kd, H, base, por);
      const double ed = base + H;
      hu = vdUpper ? HeadAtDens(u, z, eu) : HeadAtD(u, z);
      hd = vdLower ? HeadAtDens(d, z, ed) : HeadAtD(d, z);
      // Thickness between the faces times the mean relative density. With eu = 12, ed = 10 and
      // densities 0.01 and 0.03 it is 2 * 0.5 * 0.04 = 0.04.
      c = (eu - ed) * 0.5 * (VdRelDensity(u, z.real(), z.imag(), eu) + VdRelDensity(d, z.real(), z.imag(), ed));
    } else {
      hu = HeadAt(u, zf);
      hd = HeadAt(d, zf);
    }
    // The leakage is evaluated from both adjoining layers and averaged, so neither side is
    // favoured if the two differ.
    const float leak = 0.5f * (LeakageAt(u, l, zf, 0.0f) + LeakageAt(d, l, zf, 0.0f));
    // Lower head minus upper head, the same sign rule as in ResistanceBlock.
    const float fidif = Single(hd) - Single(hu);
    ControlRow(z, fidif - c, MlResistance(e, 1) * leak, leak, e);
  }
}

// Pass p of the transient section for layer L; false when the layer has variable density (the
// report ends there).
bool TransientBlock(std::int32_t pass, std::int32_t L, bool restricted) {
  // The caller ends the whole report on false, so layers after this one and the second pass are
  // not written either.
  if (IsTrue(LfVdLayer(L))) return false;
  Heading(std::string(kControlTransient) + FmtI(L, 4), pass == 1 ? kControlTransient1 : kControlTransient2);
  // The current step selects the column of stored data; step 0 is the state before the first time
  // step.
  const std::int32_t s = CurrentStep();
  std::int32_t first, last;
  Positions(restricted, MlStorageCount(L), first, last);
  std::int32_t lastParEst = 0;
  for (std::int32_t k = first; k <= last; ++k) {
    const std::int32_t e = MlStorageElement(k, L), m = MlStorageIndex(k, L);
    const std::int32_t P = GetJmlcont(e);
    if (P >= 1 && P <= kMlMaxPolygons && IsTrue(LfMlParEstPolygon(P))) {
      if (P != lastParEst) ParEstPoints(P, kParEstResistance, L);
      lastParEst = P;
      continue;
    }
    // m addresses the storage tables, so an element without a valid storage index is left out.
    if (m < 1 || m > kMlMaxStorage) continue;
    Cd z;
    MlPoint(z, e);
    // Pass 2 lists the entered rate and yield of the step. Pass 1 compares the change of head with
    // the water balance.
    if (pass == 2) {
      Say(4, PositionXY(z) + FmtE13(StoreRate(m, s)) + FmtE13(StoreYield(m, s)) + Blanks(1) + LabelOf(e));
    } else if (s <= 0) {
      Say(4, "");
    } else {
      const double h = HeadAtD(L, z), dt = StepLength();
      // The wells' transient rate is taken at the middle of the step, in keeping with the averages
      // over its two ends below.
      const double w = WlTransientRate(L, z, CurrentTime() - 0.5 * dt);
      // Mean rate of head change over the step: the head now less the one stored for the step
      // before, divided by the step's length.
      const double dfidt = (h - StoreHead(m, s - 1)) / dt;
      // Mean flux less mean rate plus the well rate, divided by the mean yield. Fluxes 3 and 5,
      // rates 1 and 1, no wells and yields of 0.2 give (8 - 2) * 0.5 / 0.2 = 15, to be compared
      // with dfidt.
      const double extraction = ((StoreFlux(m, s) + StoreFlux(m, s - 1)) - (StoreRate(m, s) + StoreRate(m, s - 1)) + 2.0 * w) *
                                0.5 / ((StoreYield(m, s - 1) + StoreYield(m, s)) * 0.5);
      Say(4, PositionXY(z) + FmtE13(dfidt) + FmtE13(extraction) + Blanks(1) + LabelOf(e));
    }
  }
  return true;
}

}  // namespace

void VarelControl(std::int32_t mode) {
  VarelControlSelectionData& sel = VarelControlSelection;
  // This comes before the mode is looked at, so without elements a call leaves the restriction as
  // it was.
  if (MlCount() == 0) return;
  // Mode 0 reports everything and mode 2 just the selection. Another mode keeps whichever of the
  // two was used last.
  if (mode == 0) sel.restricted = kFalse;
  if (mode == 2) sel.restricted = kTrue;
  const bool restricted = IsTrue(sel.restricted);
  // The model may have more layers than the varel tables, so the smaller number limits the loops.
  const std::int32_t N = LayerCount() < kMlLayers ? LayerCount() : kMlLayers;
  Say(4, kControlTitle);
  for (std::int32_t kind : {kGiven, kResistance, kMulti}) {
    for (std::int32_t L = 1; L <= N; ++L)
      for (std::int32_t s = 1; s <= 2; ++s) {
        // A restricted report passes a single block: kind, layer and side must all match the
        // selection.
        if (restricted && (L != sel.layer || kind != sel.kind || s != sel.side)) continue;
        if (kind == kGiven) GivenBlock(L, s, restricted);
        else ResistanceBlock(kind, L, s, restricted);
      }
  }
  // Starts at 2 because l is the layer below the boundary; N layers give boundaries 1 to N - 1.
  for (std::int32_t l = 2; l <= N; ++l) {
    // For leaky varels sel.side is compared with the boundary number, and the layer is not tested.
    if (restricted && (sel.kind != kLeaky || l - 1 != sel.side)) continue;
    LeakyBlock(l, restricted);
  }
  // The passes are the outer loop, so the head-change tables of all layers come before the rate
  // and yield tables.
  for (std::int32_t pass = 1; pass <= 2; ++pass)
    for (std::int32_t L = 1; L <= N; ++L) {
      // Storage varels are reached only with side 1, the top, which is the side under which the
      // summary lists them too.
      if (restricted && (L != sel.layer || sel.kind != kStorage || sel.side != 1)) continue;
      if (!TransientBlock(pass, L, restricted)) return;
    }
}

// Gives the report a three-argument form; the second and third arguments are not used.
void MlControlReport(std::int32_t mode, std::int32_t, float) { VarelControl(mode); }

// [SECTION] Listings
namespace {

struct Position {
  std::int32_t layer, side, boundary;
};
// Worked out afresh for each command, so TOP, BOTTOM, LKUP and a new layer act on the next listing
// without another RANGE.
Position Here(const CheckFrame& f) { return {f.layer, SideOf(), LeakyBoundary(f.layer)}; }

void ListingHeading(const CheckFrame& f, std::int32_t kind) {
  // Storage has one heading and no upper or lower form, so it must leave before kHeading is
  // indexed.
  if (kind == kStorage) {
    Say(4, std::string(kHeadingStorage) + FmtI(f.layer, 4));
    return;
  }
  // Upper means the boundary above for leaky varels and the top of the layer for the others, two
  // settings that change separately.
  const bool upper = kind == kLeaky ? IsTrue(VarelSettings.leakyUp) : SideOf() == 1;
  Say(4, std::string(kHeading[kind - 1][upper ? 0 : 1]) + FmtI(f.layer, 4));
}

// fn(position, element) over the range in the current position, cut to the items held there; fn
// returns false to end the listing.
template <class Fn>
void ForRange(const CheckFrame& f, Fn&& fn) {
  const CheckRange& r = VarelCheckState.range;
  const Position h = Here(f);
  // The stored range is cut here to the items held now, because the layer or side may have changed
  // since it was entered.
  const std::int32_t last = ListLast(r, KindCount(r.kind, h.layer, h.side, h.boundary));
  for (std::int32_t k = ListFirst(r); k <= last; ++k)
    if (!fn(k, KindElement(r.kind, h.layer, h.side, h.boundary, k))) return;
}

// The contour of element e of the range kind (given-constant numbering for kind CONSTANT).
std::int32_t ContourOf(std::int32_t kind, std::int32_t e) { return kind == kConstant ? GetJmlcontc(e) : GetJmlcont(e); }
// Tests the number before the flag, so a contour number of 0 or one past the table is simply no
// parameter-estimation polygon.
bool ParEst(std::int32_t p) { return p >= 1 && p <= kMlMaxPolygons && IsTrue(LfMlParEstPolygon(p)); }
// The strength of a single-point varel is kept with its contour; Discharges and Strengths use this
// test to choose where to read it.
bool SinglePoint(std::int32_t e) { return e >= 1 && e <= kMlMaxElements && IsTrue(LfMlSinglePoint(e)); }

void Discharges(const CheckFrame& f) {
  const std::int32_t kind = VarelCheckState.range.kind;
  ListingHeading(f, kind);
  // The total is kept in single precision and adds the rounded q, so it equals the sum of the
  // numbers listed, within float rounding.
  float sum = 0.0f;
  ForRange(f, [&](std::int32_t k, std::int32_t e) {
    const std::int32_t p = ContourOf(kind, e);
    if (kind == kConstant) {
      const double a = MlConstStrength(e);
      // Discharge is strength times flux weight: a constant of 0.5 on a contour of weight 200
      // yields 100.
      const float q = Single(a * MlPolygonWeight(p));
      sum += q;
      Say(4, std::string(kDiscConstant) + FmtI(k, 4) + Blanks(1) + FmtE13(a) + FmtE13(q) + FmtE13(sum) + Blanks(1) +
                 ConstLabelOf(e));
      return true;
    }
    // A single-point varel takes strength and weight from its contour. The others use their own
    // strength and the weight of their point, which is found through the element's position within
    // the contour.
    const float q = SinglePoint(e) ? Single(MlPolygonValue(p) * MlPolygonWeight(p))
                                   : Single(MlStrength(e) * MlWeight(MlGlobalPoint(GetJmlzmptrptr(e), p)));
    sum += q;
    Say(4, std::string(kDisc) + FmtI(k, 4) + Blanks(1) + FmtE13(q) + FmtE13(sum) + Blanks(1) + LabelOf(e));
    return true;
  });
}

void BoundaryValues(const CheckFrame& f) {
  const std::int32_t kind = VarelCheckState.range.kind;
  // Constants have no separate boundary values to show, so the discharge listing, which contains
  // their strength, takes over.
  if (kind == kConstant) {
    Discharges(f);
    return;
  }
  ListingHeading(f, kind);
  const std::int32_t t = CurrentStep();
  ForRange(f, [&](std::int32_t k, std::int32_t e) {
    const std::int32_t p = GetJmlcont(e);
    switch (kind) {
      case kGiven:
        Say(4, std::string(kBvalGiven) + FmtI(k, 4) + FmtE13(MlGivenStrength(e)) + Blanks(1) + LabelOf(e));
        break;
      case kResistance:
        // Here a parameter-estimation varel is noted and the listing goes on; for leaky and
        // storage varels the same note ends it.
        if (ParEst(p)) {
          Say(4, kParEstPoint);
          break;
        }
        PutLine(1, std::string(kBvalResistance) + FmtI(k, 4) + FmtE13(MlResistance(e, 1)) + FmtE13(MlHead(e, 1)) +
                       FmtE13(MlThickness(e)));
        PutLine(2, Blanks(21) + Blanks(4) + LabelOf(e));
        TermIo(4, 2);
        break;
      case kMulti:
        PutLine(1, std::string(kBvalMulti1) + FmtI(k, 4) + FmtE13(Single(MlResistance(e, 1))) +
                       FmtE13(Single(MlResistance(e, 2))) + Blanks(1) + LabelOf(e));
        PutLine(2, std::string(kBvalMulti2) + Blanks(4) + FmtE13(Single(MlHead(e, 1))) + FmtE13(Single(MlHead(e, 2))));
        PutLine(3,
                std::string(kBvalMulti3) + Blanks(4) + FmtE13(Single(MlSepHead(e))) + FmtE13(Single(MlThickness(e))));
        TermIo(4, 3);
        break;
      case kLeaky:
        if (ParEst(p)) {
          Say(4, kParEstPoint);
          // Returning false stops ForRange, so the rest of the range is not listed.
          return false;
        }
        Say(4, std::string(kBvalLeaky) + FmtI(k, 4) + FmtE13(MlResistance(e, 1)) + FmtE13(MlPorosity(e)) + Blanks(1) +
                   LabelOf(e));
        break;
      default: {
        if (ParEst(p)) {
          Say(4, kParEstPoint);
          return false;
        }
        // Step data are stored by storage index, which is found from the position k in the layer's
        // list and not from the element number e.
        const std::int32_t m = MlStorageIndex(k, f.layer);
        PutLine(1, kBvalStorage);
        PutLine(2,
                FmtI(k, 4) + FmtI(t, 4) + FmtE13(StoreYield(m, t)) + FmtE13(StoreRate(m, t)) + Blanks(1) + LabelOf(e));
        TermIo(4, 2);
        break;
      }
    }
    return true;
  });
}

void Basis(const CheckFrame& f) {
  const std::int32_t kind = VarelCheckState.range.kind;
  // Refused before the heading, since MlPoint is addressed by element number and the range of this
  // kind holds constant numbers.
  if (kind == kConstant) {
    Say(3, kNotConstant);
    return;
  }
  ListingHeading(f, kind);
  ForRange(f, [&](std::int32_t k, std::int32_t e) {
    Cd z;
    MlPoint(z, e);
    Say(4, std::string(kBasisNr) + FmtI(k, 4) + kBasisXy + PositionX(Single(z.real())) + PositionY(Single(z.imag())) +
               Blanks(1) + LabelOf(e));
    return true;
  });
}

void Strengths(const CheckFrame& f) {
  const std::int32_t kind = VarelCheckState.range.kind;
  // For constants the strength is part of the discharge row, so that listing is used.
  if (kind == kConstant) {
    Discharges(f);
    return;
  }
  if (kind == kStorage) Say(4, "");
  else ListingHeading(f, kind);
  ForRange(f, [&](std::int32_t k, std::int32_t e) {
    Cd z;
    MlPoint(z, e);
    const std::int32_t p = GetJmlcont(e);
    // The same choice as in Discharges: a single-point varel reads the value of its contour.
    const double strength = SinglePoint(e) ? MlPolygonValue(p) : MlStrength(e);
    PutLine(
        1, std::string(kStrePoint) + FmtI(k, 4) + kBasisXy + PositionX(Single(z.real())) + PositionY(Single(z.imag())));
    PutLine(2, std::string(kStreStrength) + FmtE13(strength) + Blanks(1) + LabelOf(e));
    TermIo(4, 2);
    return true;
  });
}

// False (with the message) when contour p is not one of the contours.
bool ContourHeld(std::int32_t p) {
  if (p >= 1 && p <= MlNumContours()) return true;
  Say(3, std::string(kOnlyPolygons1) + FmtI(MlNumContours(), 4) + kOnlyPolygons2);
  return false;
}

void Polygons(const CheckFrame& f) {
  const std::int32_t kind = VarelCheckState.range.kind;
  // No polygon has number -1, so the first element is always written. After that, neighbours in
  // the same polygon are passed over and the polygon appears once.
  std::int32_t remembered = -1;
  ForRange(f, [&](std::int32_t, std::int32_t e) {
    const std::int32_t p = ContourOf(kind, e);
    // The message has been given by ContourHeld, and false then ends the listing, so it is not
    // repeated for each element.
    if (!ContourHeld(p)) return false;
    const std::int32_t n = GetJmlbnptrcont(p);
    if (n == remembered) return true;
    // A contour whose polygon is not in the store has 0 sides: its heading and strength are
    // written, without vertices.
    const std::int32_t v = n >= 1 && n <= BnPolygonCount() ? BnVertexCount(n) : 0;
    const float value = Single(MlPolygonValue(p));
    if (ParEst(p))
      Say(4, std::string(kPolygonParEst) + FmtI(p, 5) + kPolygonParEstSides + FmtI(v, 5) + kPolygonStrength +
                 FmtE13(value));
    else
      Say(4, std::string(kPolygonNumber) + FmtI(p, 5) + kPolygonSides + FmtI(v, 5) + kPolygonStrength + FmtE13(value));
    for (std::int32_t j = 1; j <= v; ++j) {
      Cf z;
      BnVertex(z, j, n);
      Text<kVertexLabelLength> label;
      BnVertexLabel(label, j, n);
      Say(4, std::string(kNode) + FmtI(j, 5) + " X " + PositionX(z.real()) + " Y " + PositionY(z.imag()) + Blanks(2) +
                 LabelWord(label.view()));
    }
    remembered = n;
    return true;
  });
}

void ContourDischarges() {
  std::int32_t p1 = GetInt(2);
  // One number lists a single contour.
  std::int32_t p2 = WordCount() >= 3 ? GetInt(3) : p1;
  const std::int32_t n = MlNumContours();
  if (p1 > n) {
    Say(3, std::string(kCdisStart) + FmtI(n, 6) + kCdisPolygons);
    return;
  }
  // A range that runs past the contours is refused here, where ForRange would cut it.
  if (p2 > n) {
    Say(3, std::string(kCdisEnd) + FmtI(n, 6) + kCdisPolygons);
    return;
  }
  if (p2 < p1) {
    Say(3, kCdisOrder);
    return;
  }
  if (Failed()) return;
  // Raised after the order test, so CDIS 0 3 lists contours 1 to 3.
  if (p1 < 1) p1 = 1;  // the contours are numbered from 1
  Say(4, kCdisHeading);
  float sum = 0.0f;
  for (std::int32_t p = p1; p <= p2; ++p) {
    const std::int32_t c = GetJmladconstcont(p);
    float y = 0.0f;
    // A contour with a constant has that one contribution. Otherwise the points' strengths times
    // their weights are added up, and the contour's own strength times weight comes on top.
    if (c != 0) {
      y = Single(MlConstStrength(c) * MlPolygonWeight(p));
    } else {
      for (std::int32_t i = 1; i <= MlContourPointCount(p); ++i)
        y += Single(MlStrength(MlContourElement(i, p)) * MlWeight(MlGlobalPoint(i, p)));
      // Strengths 0.1 and 0.2 at points of weight 50 give 5 and 10; a contour strength of 0.01
      // with weight 1000 adds 10, for a discharge of 25.
      y += Single(MlPolygonValue(p) * MlPolygonWeight(p));
    }
    sum += y;
    Say(4, FmtI(p, 6) + Blanks(7) + FmtE13(y) + FmtE13(sum));
  }
}

void PolygonLeakage() {
  ParserStateData& ps = ParserState;
  // Without a key there is nothing to look up; raising both flags marks the command as one with
  // bad parameters.
  if (WordCount() < 2) {
    ps.missing = kTrue;
    ps.illegal = kTrue;
    return;
  }
  // Preset to a number that is no polygon, so the test below also catches a search that leaves p
  // untouched.
  std::int32_t p = -1;
  BnFindKey(2, p);
  if (IsTrue(ps.illegal)) return;
  if (p < 1) {  // the infinite aquifer is no polygon
    ps.illegal = kTrue;
    return;
  }
  const double total = MlPolygonFlux(p);
  // Added before the line is written, so the second number includes this polygon. Leakages of 5
  // and then 3 show totals of 5 and 8.
  VarelCheckState.cumulativeLeakage += total;
  Say(4, std::string(kPleak) + FmtI(p, 6) + EScaled(total, 20, 12) + EScaled(VarelCheckState.cumulativeLeakage, 20, 12));
}

void SetParametersMessage() {
  // Both parser flags are raised together, so readable numbers that address nothing are treated
  // like parameters that could not be read.
  ParserState.missing = kTrue;
  ParserState.illegal = kTrue;
}

void InputStrength() {
  const std::int32_t n = GetInt(2);
  const double v = GetDble(3);
  if (Failed()) return;
  // A number from 1 up is an element. Zero or a negative number stands for constant 1, provided
  // the model has a constant.
  if (n >= 1) {
    if (n > MlCount()) {
      SetParametersMessage();
      return;
    }
    EMLPUTGIVENSTRENGTH(n, v);
  } else {
    if (MlConstCount() < 1) {
      SetParametersMessage();
      return;
    }
    EMLPUTCONSTSTRENGTH(1, v);
  }
  // The set-up is run again so that what it derives follows the new strength. The refusals above
  // return first and leave the model as it was.
  SetupVarels();
}

}  // namespace

// [SECTION] Diagnostics
namespace {

// p is the contour to which the centre zc belongs. The point may be in model or local coordinates
// as long as both arguments agree; SideJump passes local ones.
double CapitalG(Cd z, Cd zc, std::int32_t p) { return MlConeParticular(z, zc, p); }

// CAPG and DENS: the point of words 2 and 3, kept when they cannot be read.
void ReadPoint() {
  Cd z;
  GetPositionD(z, 2);
  // A failed read leaves the last point in place, and the listing is then made for that one.
  if (!Failed()) VarelCheckState.point = z;
}

void CapitalGListing(const CheckFrame& f) {
  ReadPoint();
  const Cd z = VarelCheckState.point;
  const std::int32_t kind = VarelCheckState.range.kind;
  ForRange(f, [&](std::int32_t, std::int32_t e) {
    const std::int32_t p = ContourOf(kind, e);
    if (!ContourHeld(p)) return false;
    Cd zc;
    // Constants have a separate table of points, so an element lookup would return another varel's
    // point.
    if (kind == kConstant) EMLGETCONSTPOINT(zc, e);
    else MlPoint(zc, e);
    PutLine(1, std::string(kCapg1) + FmtI(e, 6) + kCapgXy + PositionXY(z));
    PutLine(2, std::string(kCapg2) + FmtE13(CapitalG(z, zc, p)));
    TermIo(4, 2);
    return true;
  });
}

void Vertices(std::int32_t n, std::int32_t j, Cd& z1, Cd& z2) {
  BnVertexD(z1, j, n);
  // The last side runs back to the first vertex: with 4 vertices side 4 goes from vertex 4 to
  // BnWrap(5, 4) = 1.
  BnVertexD(z2, BnWrap(j + 1, BnVertexCount(n)), n);
}

void Densities(const CheckFrame& f) {
  ReadPoint();
  const Cd z = VarelCheckState.point;
  ForRange(f, [&](std::int32_t, std::int32_t e) {
    const std::int32_t p = GetJmlcont(e);
    if (!ContourHeld(p)) return false;
    // Three numberings meet here: i is the varel's place within its contour, p the contour, and n
    // the polygon that holds its vertices.
    const std::int32_t i = GetJmlzmptrptr(e), n = GetJmlbnptrcont(p);
    for (std::int32_t j = 1; j <= BnVertexCount(n); ++j) {
      Cd z1, z2, density;
      Vertices(n, j, z1, z2);
      // Relative to the side, whose ends lie at -1 and 1, so the same point has a different Z for
      // each side.
      const Cd Z = ZLocalD(z, z1, z2);
      // Each pair of varel and side has its own coefficients, addressed by MlVarelSideIndex.
      MlSideFunction(density, Z, MlVarelSideIndex(i, j, p), j, p);
      PutLine(1, std::string(kCapg1) + FmtI(e, 6) + kDensPolygon + FmtI(p, 4) + kDensSide + FmtI(j, 4));
      PutLine(2, std::string(kDensXy) + FmtE13(Z.real()) + FmtE13(Z.imag()));
      PutLine(3, std::string(kDensity) + FmtE13(density.real()) + FmtE13(density.imag()));
      TermIo(4, 3);
    }
    return true;
  });
}

// Point i, side j of contour p address a varel side; otherwise the parameters message.
bool SideHeld(std::int32_t i, std::int32_t j, std::int32_t p) {
  const std::int32_t n = StorePolygon(p);
  // n is tested first: StorePolygon gives 0 for an invalid contour, and the tests stop there
  // before p or n is used to fetch a count.
  if (n >= 1 && i >= 1 && i <= MlContourPointCount(p) && j >= 1 && j <= BnVertexCount(n)) return true;
  SetParametersMessage();
  return false;
}

std::string Pair(Cd v) { return FmtE13(v.real()) + FmtE13(v.imag()); }

void FarField() {
  const VarelSettingsData& v = VarelSettings;
  PutLine(1, kFar[0]);
  PutLine(2, std::string(kFar[1]) + FmtE13(v.far));
  PutLine(3, std::string(kFar[2]) + FmtI(v.fter, 6));
  PutLine(4, std::string(kFar[3]) + FmtI(kMlMaxFarTerms, 6));
  PutLine(5, std::string(kFar[4]) + FmtE13(v.zmfa));
  TermIo(4, 5);
  // FAR without numbers shows the settings and ends. With three numbers it goes on to one varel
  // side's coefficients.
  if (WordCount() < 2) return;
  const std::int32_t i = GetInt(2), j = GetInt(3), p = GetInt(4);
  // Failed is asked first, so numbers that could not be read are not used as indexes.
  if (Failed() || !SideHeld(i, j, p)) return;
  const std::int32_t iad = MlVarelSideIndex(i, j, p);
  Cd zm;
  EMLGET17(zm, iad);
  Say(4, std::string(kFarSide[0]) + FmtI(i, 6) + kFarSide[1] + FmtI(j, 6) + kFarSide[2] + FmtI(p, 6) + kFarSide[3] +
             PositionXY(zm));
  // Lists v.fter terms, the number of far-field terms in use, not the table's maximum shown above.
  // Each term has three coefficients with a line each.
  for (std::int32_t t = 1; t <= v.fter; ++t) {
    Cd c[3];
    EMLGET30(c[0], t, iad);
    EMLGET38(c[1], t, iad);
    EMLGET39(c[2], t, iad);
    for (int w = 0; w < 3; ++w)
      Say(4, std::string(kFarTerm) + FmtI(t, 6) + kFarCoef[w] + FmtE13(c[w].real()) + FmtE13(c[w].imag()));
  }
}

// The potential of side j of contour 1 for the varel at position i at local coordinate Z.
Cd SidePotential(Cd Z, std::int32_t i, std::int32_t j) {
  const std::int32_t n = StorePolygon(1);
  Cd z1, z2;
  Vertices(n, j, z1, z2);
  // Inverse of the local coordinate: with z1 = 0, z2 = 10 and Z = 0.5 it is 0.5 * (5 + 10) = 7.5.
  // Z = -1 and 1 return the two vertices.
  const Cd z = 0.5 * (Z * (z2 - z1) + z1 + z2);
  Cd omega;
  MlSideKernel(omega, z, MlContourElement(i, 1), j, 1);
  return omega;
}

void SideJump() {
  const std::int32_t i = GetInt(2), j = GetInt(3);
  // The command has no contour word; the side is looked up in contour 1, the one SidePotential
  // uses.
  if (Failed() || !SideHeld(i, j, 1)) return;
  const std::int32_t iad = MlVarelSideIndex(i, j, 1);
  Say(4, std::string(kJump[0]) + FmtI(i, 6) + FmtI(iad, 6) + FmtI(j, 6) + FmtI(1, 6));
  Cd zm;
  EMLGET17(zm, iad);
  Say(4, std::string(kJump[1]) + FmtI(iad, 6) + Pair(zm));
  // A tiny step across the side in local units. The potential just above less that just below is
  // the jump, while the position along the side stays the same.
  const Cd up(0.0, 1.0e-8);
  // Evaluated close to both ends, at -0.99 and 0.99, and not at the vertices -1 and 1 themselves.
  const Cd jl = SidePotential(Cd(-0.99, 0.0) + up, i, j) - SidePotential(Cd(-0.99, 0.0) - up, i, j);
  const Cd jr = SidePotential(Cd(0.99, 0.0) + up, i, j) - SidePotential(Cd(0.99, 0.0) - up, i, j);
  Cd dl, dr, nl, nr;
  // The side function at the same two places, next to the jumps above, so the printed pairs can be
  // compared.
  MlSideFunction(dl, Cd(-0.99, 0.0), iad, j, 1);
  MlSideFunction(dr, Cd(0.99, 0.0), iad, j, 1);
  MlSideFunctionNoB(nl, Cd(-0.99, 0.0), iad, j, 1);
  MlSideFunctionNoB(nr, Cd(0.99, 0.0), iad, j, 1);
  // Uses local coordinates with the centre moved onto the side, by keeping the real part of zm
  // alone.
  const double gl = CapitalG(Cd(-0.99, 0.0), Cd(zm.real(), 0.0), 1), gr = CapitalG(Cd(0.99, 0.0), Cd(zm.real(), 0.0), 1);
  Say(4, std::string(kJump[2]) + Pair(jl));
  Say(4, std::string(kJump[3]) + Pair(jr));
  Say(4, std::string(kJump[4]) + Pair(dl));
  Say(4, std::string(kJump[5]) + Pair(dr));
  Say(4, "");
  Say(4, "");
  Say(4, std::string(kJump[6]) + Pair(nl));
  Say(4, std::string(kJump[7]) + Pair(nr));
  Say(4, std::string(kJump[8]) + FmtE13(gl) + FmtE13(gr));
  Say(4, "");
  Say(4, "");
}

void SideTest() {
  const std::int32_t i = GetInt(2), j = GetInt(3);
  Cd p;
  GetPositionD(p, 4);
  // Unlike ReadPoint, a failed read sets the stored point back to the origin, and later commands
  // that keep the point will use that.
  VarelCheckState.point = Failed() ? Cd(0.0, 0.0) : p;
  if (Failed() || !SideHeld(i, j, 1)) return;
  const Cd z = VarelCheckState.point;
  const std::int32_t iad = MlVarelSideIndex(i, j, 1);
  Say(4, std::string(kTest[0]) + FmtI(i, 6) + FmtI(j, 6) + FmtI(1, 6));
  Cd zm;
  EMLGET17(zm, iad);
  Say(4, std::string(kTest[1]) + PositionX(z.real()));
  Say(4, std::string(kTest[2]) + PositionX(zm.real()));
  const double k1 = EMLGET15(iad), k2 = EMLGET16(iad);
  Say(4, std::string(kTest[3]) + FmtE13(k1) + FmtE13(k2));
  // k1 and k2 have to be positive for these logarithms to be finite.
  Say(4, std::string(kTest[4]) + FmtE13(std::log(k1)) + FmtE13(std::log(k2)));
  const std::int32_t n = StorePolygon(1);
  Cd z1, z2, zeta, root;
  Vertices(n, j, z1, z2);
  const Cd Z = ZLocalD(z, z1, z2);
  // MlSideRoot returns two values, zeta and root; only the logarithm of zeta is printed.
  MlSideRoot(zeta, Z, iad, root);
  Say(4, std::string(kTest[5]) + Pair(std::log(zeta)));
  const Cd up(0.0, 1.0e-8);
  // The same jump as in SideJump, but at the position the entered point has relative to the side.
  Say(4, std::string(kTest[6]) + Pair(SidePotential(Z + up, i, j) - SidePotential(Z - up, i, j)));
}

void Examine() {
  const std::int32_t k = GetInt(2), j = GetInt(3), on = GetInt(4);
  // Anything but 1 switches the examination off, and this is settled before k and j are tested, so
  // they need not be valid for that.
  if (on != 1) {
    MlExamine.on = kFalse;
    return;
  }
  // The examined varel is the k-th given varel on the top of layer 1, its side j of contour 1.
  const std::int32_t n = StorePolygon(1);
  // n is tested before the vertex count is asked for, because it is 0 when there is no contour 1.
  if (Failed() || k < 1 || k > MlNumGivenAt(1, 1) || n < 1 || j < 1 || j > BnVertexCount(n)) {
    SetParametersMessage();
    return;
  }
  // The three members are replaced together, so the examination is never on with an old varel or
  // side.
  MlExamine = MlExamineData{k, j, kTrue};
}

// The strip test: deviation F(x) from the exponentials in single precision.
float StripSinh(float x) { return 0.5f * (std::exp(x) - std::exp(-x)); }
// Written out with exponentials to stay in single precision, like StripSinh.
float StripCosh(float x) { return 0.5f * (std::exp(x) + std::exp(-x)); }
float StripFunction(const StripTestParameters& s, float x) {
  // Takes the value phi1 at x = -width / 2 and phi2 at x = width / 2: at the left edge the first
  // term vanishes and the second reduces to phi1. Width and lambda must not be zero.
  return (s.phi2 * StripSinh((x + 0.5f * s.width) / s.lambda) - s.phi1 * StripSinh((x - 0.5f * s.width) / s.lambda)) /
         StripSinh(s.width / s.lambda);
}

void StripParameters() {
  float w[8];
  // Words 2 to 9 in order: width, the heads at the left and right edge, h0, H, k, and the two
  // factors a and c that enter lambda.
  for (std::int32_t i = 0; i < 8; ++i) w[i] = GetReal(i + 2);
  StripTestParameters& s = VarelCheckState.strip;
  const float h1 = w[1], h2 = w[2], a = w[6], c = w[7];
  s.width = w[0];
  s.h0 = w[3];
  s.H = w[4];
  s.k = w[5];
  // Leakage length: with a = 1, c = 100, k = 10 and H = 10 it is the root of 10000, that is 100.
  s.lambda = std::sqrt(a * c * s.k * s.H);
  // Edge values are measured from h0 and multiplied by k times H: with h1 = 12, h0 = 10, k = 10
  // and H = 10, phi1 is 200.
  s.phi1 = (h1 - s.h0) * s.k * s.H;
  s.phi2 = (h2 - s.h0) * s.k * s.H;
}

void StripValue(std::int32_t which) {
  // The solution varies across the strip only, so y is read and printed but does not enter the
  // value.
  const float x = GetReal(2), y = GetReal(3);
  const StripTestParameters& s = VarelCheckState.strip;
  float value = 0.0f;
  switch (which) {
    // F is the deviation from the state at head h0, whose potential is the first term, so both are
    // added.
    case 0: value = (s.h0 - 0.5f * s.H) * s.H * s.k + StripFunction(s, x); break;
    // Dividing F by lambda squared gives its second derivative, the leakage that balances the flow
    // across the strip.
    case 1: value = StripFunction(s, x) / (s.lambda * s.lambda); break;
    case 2:
      // The negative of the derivative of F with respect to x, which turns both sinh terms into
      // cosh.
      value = (s.phi1 / s.lambda) * StripCosh((x - 0.5f * s.width) / s.lambda) / StripSinh(s.width / s.lambda) -
              (s.phi2 / s.lambda) * StripCosh((x + 0.5f * s.width) / s.lambda) / StripSinh(s.width / s.lambda);
      break;
    // Undoes the scaling of StripParameters: at the left edge, 200 plus 10 * 100, divided by 100,
    // returns the entered head of 12.
    default: value = (StripFunction(s, x) + s.h0 * s.k * s.H) / (s.k * s.H); break;
  }
  // The same number that chose the formula chooses its text, so the order of kStrip is tied to the
  // cases above.
  Say(4, std::string(kStrip[which]) + FmtE13(x) + FmtE13(y) + FmtE13(value));
}

}  // namespace

// [SECTION] Sub-menu
namespace {

// The order is that of the keyword list, because the sub-menu's index is matched against these
// numbers in Command.
enum Keyword : std::int32_t {
  kSumm = 1, kCont, kDisc, kBasi, kBval, kRang, kHelp, kLayo, kPage, kTop, kBott, kLaye, kLkup, kStre, kInpu, kPoly,
  kDens, kCapg, kCdis, kPara, kApot, kAlea, kAdis, kAhea, kFar, kJump, kTest, kExam, kPlea, kLzer, kRetu
};

void Lkup() {
  // LKUP alone changes nothing and reports the current setting.
  if (WordCount() >= 2) {
    std::int32_t index = 0;
    const bool on = GetOnOff(index, 2);
    // Stored only when the word was a valid on or off; the line below then shows the setting in
    // force either way.
    if (!IsTrue(ParserState.illegal)) VarelSettings.leakyUp = ToLf(on);
  }
  Say(2, IsTrue(VarelSettings.leakyUp) ? kLkupUpper : kLkupLower);
}

bool Command(CheckFrame& f) {
  VarelCheckStateData& st = VarelCheckState;
  CheckRange& r = st.range;
  // For commands that walk the range. Without one it raises f.rangeNeeded, which leaves the
  // message to the frame, and returns false so the command does nothing more.
  const auto needsRange = [&f, &r] {
    if (IsTrue(r.set)) return true;
    f.rangeNeeded = true;
    return false;
  };
  switch (f.index) {
    case kSumm: VarelSummary(); break;
    case kCont: {
      if (!IsTrue(r.set)) {
        Say(3, check_msg::kRangeFirstForCommand);
        break;
      }
      // The control report has no block for constants, so they are refused instead of giving a
      // title with nothing under it.
      if (r.kind == kConstant) {
        Say(3, kNotConstant);
        break;
      }
      VarelControlSelectionData& sel = VarelControlSelection;
      sel.layer = f.layer;
      // The boundary number takes the place of the side for leaky varels, as VarelControl compares
      // it that way.
      sel.side = r.kind == kLeaky ? LeakyBoundary(f.layer) : SideOf();
      sel.kind = r.kind;
      sel.first = r.first;
      sel.last = r.last;
      // The selection must be complete before this call. Mode 2 also leaves the restriction on, so
      // a later call with a mode other than 0 reports the same selection.
      VarelControl(2);
      break;
    }
    case kDisc:
      if (needsRange()) Discharges(f);
      break;
    case kBasi:
      if (needsRange()) Basis(f);
      break;
    case kBval:
      if (IsTrue(r.set)) BoundaryValues(f);
      break;
    case kStre:
      if (needsRange()) Strengths(f);
      break;
    case kPoly:
      if (needsRange()) Polygons(f);
      break;
    case kDens:
      if (!needsRange()) break;
      // Constants have no side functions of their own to list, and their element numbers would
      // address other varels.
      if (r.kind == kConstant) Discharges(f);
      else Densities(f);
      break;
    case kRang:
      RangeCommand(r, RangeSetup{kKinds, RangeRule::kAdjusting, kRangeEnding},
                   [&f](std::int32_t kind) { return CountAt(kind, f.layer); });
      if (IsTrue(r.set) && r.first < 1) r.first = 1;  // positions are numbered from 1
      break;
    case kHelp: ShowHelpFile(kHelpFile); break;
    case kLayo:
      // Either elements or constants are enough to make a drawing worthwhile.
      CheckLayout(MlCount() > 0 || MlConstCount() > 0, [&f] { MlDraw(f.layer); });
      break;
    case kPage: CheckPage(); break;
    // Changes the shared varel settings and not a copy held by the check, so the choice outlasts
    // this sub-menu.
    case kTop: VarelSettings.top = kTrue; break;
    case kBott: VarelSettings.top = kFalse; break;
    case kLaye:
      CheckLayerCommand(f);
      // After the layer has changed, since the new layer may hold fewer varels of the kind than
      // the range allows for.
      RefitRange(r, CountAt(r.kind, f.layer));
      break;
    case kLkup: Lkup(); break;
    case kInpu: InputStrength(); break;
    case kCapg: CapitalGListing(f); break;
    case kCdis: ContourDischarges(); break;
    case kPara: StripParameters(); break;
    case kApot: StripValue(0); break;
    case kAlea: StripValue(1); break;
    case kAdis: StripValue(2); break;
    case kAhea: StripValue(3); break;
    case kFar: FarField(); break;
    case kJump: SideJump(); break;
    case kTest: SideTest(); break;
    case kExam: Examine(); break;
    case kPlea: PolygonLeakage(); break;
    // Clears the total only; the next PLEAK starts again from zero.
    case kLzer: st.cumulativeLeakage = 0.0; break;
    case kRetu: return true;
    default: break;
  }
  return false;
}

}  // namespace

void VarelCheck() {
  RunCheckSubMenu(SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords),
                  [](const CheckFrame& f) {
                    // The banner is made anew from f.layer, so it follows a LAYER command.
                    return MenuBannerLines(kBanner1, f.layer, kBanner1Tail, {kBanner2, kBanner3, kBanner4, kBanner5});
                  },
                  Command);
}

void VarelCheckForgetRange() {
  // Resets the range alone. The leakage total, the stored point and the strip parameters stay.
  VarelCheckState.range = CheckRange{kGiven, 1, 1, kFalse};
}

}  // namespace engine
