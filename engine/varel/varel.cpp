// Variable-strength area elements: tables and their accessors, reset and clear, the solved-strength
// bookkeeping, the front end's add and read-back, drawing and layout records.
//
// Index:
//   [SECTION] Tables
//   [SECTION] Accessors
//   [SECTION] Reset
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#include "engine/shell/origin.hpp"
#include "engine/varel/varelinternal.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/arel/arel.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/model/state.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/modelstate.hpp"

namespace engine {

// [SECTION] Tables
VarelTablesData VarelTables;
// The run's settings. EmptyLists and MlReset write the numbers a fresh model starts with;
// controlSolved drops to false whenever the lists are emptied or the strengths are zeroed.
VarelSettingsData VarelSettings;
MlExamineData MlExamine;
// Running state of the input. sideTotal is the number of contour sides taken up so far, which
// MlAdd holds against kMlMaxSides; EmptyLists sets it back to zero together with the lists.
VarelInputStateData VarelInputState;
// Menu state: the nine drawing switches that WalkDrawn reads, and the input modes that
// MlResetModes puts back without touching those switches.
VarelMenuStateData VarelMenuState;

namespace {

// The range test of the testing setters.
void Tested(std::int32_t value, const char* name) {
  // Tests the upper end only: a value equal to kMlMaxStored passes, as do zero and negative
  // values. A larger value ends the run in JmlOverflow, so a caller's store after this line is not
  // reached.
  if (value > kMlMaxStored) JmlOverflow(name);
}

// Stores value at table(index...), or in a plain field without index (the table checks the index); answers true.
template <class Table, class V, class... I>
Lf Store(Table& table, V value, I... index) {
  // The choice is made at compile time: a plain count has no call operator, so the indexed form
  // must not be compiled for it.
  if constexpr (sizeof...(I) == 0) {
    table = value;
  } else {
    table(index...) = value;
  }
  return kTrue;
}

// Store after the range test of the testing setters.
template <class Table, class... I>
Lf StoreTested(const char* name, Table& table, std::int32_t value, I... index) {
  // The test has to come before the store, so that a value too large never gets into the table.
  Tested(value, name);
  return Store(table, value, index...);
}

}  // namespace

// [SECTION] Accessors
[[noreturn]] void JmlOverflow(const char* name) {
  // Puts the table's name between the two message halves. FatalStop must not return, since this
  // function is declared noreturn and the callers go on as if the value had passed.
  Text<200> buffer(std::string(varel_msg::kOverflow1) + name + varel_msg::kOverflow2);
  FatalStop(buffer.view());
}

Lf MlSetCount(std::int32_t n) { return Store(VarelTables.count, n); }
Lf MlSetGivenCount(std::int32_t n) { return Store(VarelTables.givenCount, n); }
Lf MlSetNumSolved(std::int32_t n) { return Store(VarelTables.numSolved, n); }
Lf MlSetConstCount(std::int32_t n) { return Store(VarelTables.constCount, n); }
// The number of contours is kept in slot 0 of the contour-layer table, ahead of the layers of
// contours 1, 2 and so on. SetJmlcontlay with k = 0 would therefore overwrite the count.
Lf MlSetNumContours(std::int32_t n) { return Store(VarelTables.jmlcontlay, n, 0); }
// Setters of counts per layer and side take the place first and the number last, while the table
// itself is indexed (L, s). Some setters further down take the value first, so check the order
// before adding a call.
Lf MlSetNumGivenAt(std::int32_t L, std::int32_t s, std::int32_t n) { return Store(VarelTables.numGivenAt, n, L, s); }
Lf MlSetNumResistanceAt(std::int32_t L, std::int32_t s, std::int32_t n) {
  return Store(VarelTables.numResistanceAt, n, L, s);
}
Lf MlSetNumMResistanceAt(std::int32_t L, std::int32_t s, std::int32_t n) {
  return Store(VarelTables.numMResistanceAt, n, L, s);
}
Lf MlSetNumConstAt(std::int32_t L, std::int32_t s, std::int32_t n) { return Store(VarelTables.numConstAt, n, L, s); }
// Leaky varels are counted per boundary between layers, not per layer and side, so one index is
// enough.
Lf MlSetNumLeakyAt(std::int32_t b, std::int32_t n) { return Store(VarelTables.numLeakyAt, n, b); }
Lf MlSetNumParEstAt(std::int32_t L, std::int32_t s, std::int32_t n) { return Store(VarelTables.numParEstAt, n, L, s); }

// Entry i of the given-strength list of layer L, side s, becomes element e. MlLayerSide folds
// layer and side into the one column index of the table; the resistance, multi-resistance and
// given-constant lists do the same.
Lf SetJmlptrs(std::int32_t i, std::int32_t L, std::int32_t s, std::int32_t e) {
  return StoreTested("jmlptrs", VarelTables.jmlptrs, e, i, MlLayerSide(L, s));
}
Lf SetJmlptrr(std::int32_t i, std::int32_t L, std::int32_t s, std::int32_t e) {
  return StoreTested("jmlptrr", VarelTables.jmlptrr, e, i, MlLayerSide(L, s));
}
Lf SetJmlptrmr(std::int32_t i, std::int32_t L, std::int32_t s, std::int32_t e) {
  return StoreTested("jmlptrmr", VarelTables.jmlptrmr, e, i, MlLayerSide(L, s));
}
Lf SetJmlptrl(std::int32_t i, std::int32_t b, std::int32_t e) {
  return StoreTested("jmlptrl", VarelTables.jmlptrl, e, i, b);
}
// The stored c is a number in the given constants' own numbering, not an element number. It has to
// be used with the constant accessors, such as GetJmlcontc and MlConstLabelWord.
Lf SetJmlptrsc(std::int32_t i, std::int32_t L, std::int32_t s, std::int32_t c) {
  return StoreTested("jmlptrsc", VarelTables.jmlptrsc, c, i, MlLayerSide(L, s));
}
Lf SetJmlcont(std::int32_t e, std::int32_t k) {
  return StoreTested("jmlcont", VarelTables.jmlcont, k, e);
}
Lf SetJmltype(std::int32_t e, std::int32_t code) {
  return StoreTested("jmltype", VarelTables.jmltype, code, e);
}
Lf MlSetLabelWord(std::int32_t w, std::int32_t e, std::int32_t word) { return Store(VarelTables.label, word, w, e); }
// Writes the label of element e into a flat character table of 16 characters per element, four
// words of four characters. For e = 3 and w = 2 the word starts at 16 * 2 + 4 * 1 = 36. No
// terminator is added here, and the table must reach at least to 16 * e characters.
void MlLabel(std::int32_t e, char* table) {
  for (std::int32_t w = 1; w <= 4; ++w) UnpackChars(table + 16 * static_cast<std::ptrdiff_t>(e - 1) + 4 * (w - 1), MlLabelWord(w, e));
}
Lf MlSetExtra(std::int32_t e, Lf flag) { return Store(VarelTables.extra, flag, e); }
Lf MlSetAquitardDefault(std::int32_t e, Lf flag) { return Store(VarelTables.aquitardDefault, flag, e); }
Lf MlSetSinglePoint(std::int32_t e, Lf flag) { return Store(VarelTables.singlePoint, flag, e); }
Lf SetJmlzmptrptr(std::int32_t e, std::int32_t i) {
  return StoreTested("jmlzmptrptr", VarelTables.jmlzmptrptr, i, e);
}
Lf SetJmladdelcont(std::int32_t n, std::int32_t e) {
  return StoreTested("jmladdelcont", VarelTables.jmladdelcont, e, n);
}
Lf SetJmlcontc(std::int32_t c, std::int32_t k) {
  return StoreTested("jmlcontc", VarelTables.jmlcontc, k, c);
}
Lf MlSetConstLabelWord(std::int32_t w, std::int32_t c, std::int32_t word) {
  return Store(VarelTables.constLabel, word, w, c);
}
void MlConstLabel(std::int32_t c, char* table) {
  for (std::int32_t w = 1; w <= 4; ++w)
    UnpackChars(table + 16 * static_cast<std::ptrdiff_t>(c - 1) + 4 * (w - 1), MlConstLabelWord(w, c));
}
Lf SetJmlbnptrcont(std::int32_t k, std::int32_t polygon) {
  return StoreTested("jmlbnptrcont", VarelTables.jmlbnptrcont, polygon, k);
}
Lf SetJmlcontlay(std::int32_t k, std::int32_t L) {
  return StoreTested("jmlcontlay", VarelTables.jmlcontlay, L, k);
}
// Holds for contour k the number of a given constant on it, or 0 for none. MlAdd reads the zero as
// permission to put varels on the contour.
Lf SetJmladconstcont(std::int32_t k, std::int32_t c) {
  return StoreTested("jmladconstcont", VarelTables.jmladconstcont, c, k);
}
Lf MlSetContourPointCount(std::int32_t k, std::int32_t n) { return Store(VarelTables.pointCount, n, k); }
Lf MlSetContourExtraCount(std::int32_t k, std::int32_t n) { return Store(VarelTables.extraCount, n, k); }
Lf MlSetContourSideCount(std::int32_t k, std::int32_t n) { return Store(VarelTables.sideCount, n, k); }
Lf SetJmlsumofsides(std::int32_t k, std::int32_t n) {
  return StoreTested("jmlsumofsides", VarelTables.jmlsumofsides, n, k);
}
Lf SetJmlsumofpoints(std::int32_t k, std::int32_t n) {
  return StoreTested("jmlsumofpoints", VarelTables.jmlsumofpoints, n, k);
}
Lf MlSetSumOfVarelSides(std::int32_t k, std::int32_t n) { return Store(VarelTables.sumOfVarelSides, n, k); }
Lf MlSetParEstPolygon(std::int32_t k, Lf flag) { return Store(VarelTables.parEstPolygon, flag, k); }
// Takes the value first and the contour second, unlike the neighbouring contour setters. Both are
// plain integers, so swapped arguments would compile without a message.
Lf MlSetContourParEstCount(std::int32_t n, std::int32_t k) { return Store(VarelTables.contourParEstCount, n, k); }
Lf SetJmlpaptr(std::int32_t i, std::int32_t p, std::int32_t k) {
  return StoreTested("jmlpaptr", VarelTables.jmlpaptr, p, i, k);
}
Lf SetJmlsplit(std::int32_t s, std::int32_t v) {
  return StoreTested("jmlsplit", VarelTables.jmlsplit, v, s);
}
Lf SetJmlrootplus(std::int32_t s, std::int32_t v) {
  return StoreTested("jmlrootplus", VarelTables.jmlrootplus, v, s);
}
Lf SetJmlcontrow(std::int32_t r, std::int32_t k) {
  return StoreTested("jmlcontrow", VarelTables.jmlcontrow, k, r);
}
// The three setters of parameter-estimation points also take the value before the index p.
Lf MlSetParEstPoint(std::complex<double> z, std::int32_t p) { return Store(VarelTables.parEstPoint, z, p); }
Lf MlSetParEstHead(double h, std::int32_t p) { return Store(VarelTables.parEstHead, h, p); }
Lf MlSetParEstLayer(std::int32_t L, std::int32_t p) { return Store(VarelTables.parEstLayer, L, p); }
Lf SetJmlpacont(std::int32_t p, std::int32_t k) {
  return StoreTested("jmlpacont", VarelTables.jmlpacont, k, p);
}
// Applies the range test to a layer without storing it; the element number is not used. An
// element's layer follows from the list it stands in.
Lf CheckJmllayer(std::int32_t, std::int32_t L) {
  Tested(L, "jmllayer");
  return kTrue;
}
// Range test only, as in CheckJmllayer: the side or boundary is not stored per element.
Lf CheckJmlblsep(std::int32_t, std::int32_t value) {
  Tested(value, "jmlblsep");
  return kTrue;
}

// Number of equations of contour k. A contour with one point has one. Otherwise each point that is
// not extra gives one and the contour adds one more: 5 points with 2 extra give 5 - 2 + 1 = 4. On
// a parameter-estimation polygon the extra points count too, so the same contour gives 6.
// MlCountSolvedStrengths follows the rule for ordinary contours.
std::int32_t MlNumEquations(std::int32_t k) {
  const std::int32_t n = MlContourPointCount(k);
  if (n == 1) return 1;
  if (IsTrue(LfMlParEstPolygon(k))) return n + 1;
  return n - MlContourExtraCount(k) + 1;
}

// [SECTION] Reset
namespace {

// The emptying that MlReset and MlClear share: counts, lists, contours, element slots, given-
// constant slots, the current polygon and the input's running state.
void EmptyLists(bool resetRun) {
  // With resetRun false the lists go but the run settings, the parameter-estimation flags of the
  // contours and the extra flags of the elements stay. Code that takes a slot into use again must
  // therefore set those flags itself, as MlAddPolygon and MlAdd do.
  VarelTablesData& t = VarelTables;
  VarelSettings.controlSolved = kFalse;
  if (resetRun) {
    VarelSettings.leakyUp = kFalse;
    VarelSettings.top = kTrue;
  }
  MlSetCount(0);
  MlSetGivenCount(0);
  MlSetNumSolved(0);
  t.storageCount = 0;
  for (std::int32_t L = 1; L <= kMlLayers; ++L) {
    for (std::int32_t s = 1; s <= 2; ++s) {
      MlSetNumConstAt(L, s, 0);
      MlSetNumGivenAt(L, s, 0);
      MlSetNumResistanceAt(L, s, 0);
      MlSetNumMResistanceAt(L, s, 0);
    }
    t.storageCountAt(L) = 0;
  }
  for (std::int32_t b = 1; b <= kMlBoundaries; ++b) MlSetNumLeakyAt(b, 0);
  if (resetRun) {
    VarelSettings.rmlt = 0.001;
    VarelSettings.far = 1.2;
    VarelSettings.cfar = 2.0;
    VarelSettings.zmfa = 1.2;
  }
  // Bounded by the tables as well: the counts may come from a refused file.
  const std::int32_t contours = std::clamp(MlNumContours(), 0, kMlMaxPolygons);
  // Runs before the contour count is zeroed below, because the count bounds the loop.
  for (std::int32_t k = 1; k <= contours; ++k) {
    SetJmladconstcont(k, 0);
    if (resetRun) MlSetParEstPolygon(k, kFalse);
  }
  MlSetNumContours(0);
  if (resetRun) {
    VarelSettings.node = 1.0e-5;
    VarelSettings.root1 = 1.0;
    VarelSettings.root2 = 5.0;
    VarelSettings.term = 500;
  }
  const bool storage = aem::g_mlStorage != nullptr;  // the front end owns it; nothing to reset without it
  // Goes over every slot rather than the used ones, since the element count is already zero here.
  // Each slot is pointed at contour 1, so a slot beyond the count still names a contour and must
  // not be taken for a varel.
  for (std::int32_t e = 1; e <= kMlMaxElements; ++e) {
    SetJmlcont(e, 1);
    if (storage) {
      EMLPUTCPHEAD(e, 1, 0.0);
      EMLPUTCPHEAD(e, 2, 0.0);
    }
    for (std::int32_t w = 1; w <= 4; ++w) MlSetLabelWord(w, e, kMlBlankWord);
    if (resetRun) MlSetExtra(e, kFalse);
  }
  // Read before MlSetConstCount(0), which would leave this loop nothing to do. The clamp keeps a
  // count outside the table from running past its end.
  const std::int32_t constants = std::clamp(MlConstCount(), 0, kMlMaxConst);
  for (std::int32_t c = 1; c <= constants; ++c) SetJmlcontc(c, 1);
  MlSetConstCount(0);
  VarelSettings.polygon = 0;
  MlInsideCacheClear();
  MlForgetShapes();
  // Without this the sides of removed varels would go on counting, and MlAdd would refuse new
  // elements too early.
  VarelInputState.sideTotal = 0;
  VarelInputState.lastKeyed = 0;
}

}  // namespace

// Takes the starting values from a default-constructed state, so a changed default in the struct
// is followed here without an edit. Three members are copied one by one to leave the drawing
// switches as the user set them.
void MlResetModes() {
  static const VarelMenuStateData atStart{};
  VarelMenuState.pare = atStart.pare;
  VarelMenuState.extra = atStart.extra;
  VarelMenuState.parEstLayer = atStart.parEstLayer;
}

void MlReset() {
  // The family's tables as at load, then the reset values: no slot a solution file writes keeps a
  // value of the cleared varels, nor their approximation tables, unit arrays, row markers, storage
  // series or storage-object members. The drawing switches of the menu are settings and stay.
  VarelTablesData& t = VarelTables;
  // The two counts that MlSetChanged recorded survive the reset, so they still tell the numbers at
  // that earlier moment.
  ResetToLoadedKeeping(t, &VarelTablesData::changedCount, &VarelTablesData::changedConstCount);
  ResetToLoaded(VarelSettings);
  ResetToLoaded(VarelApproxTables);
  MlApproxRelease();
  ResetToLoaded(VarelApproxArrays);
  using F = VarelFieldStateData;
  ResetToLoadedKeeping(VarelFieldState, &F::potentialLatch, &F::dischargeLatch, &F::fluxLatch);
  aem::ClearMlStorage();
  // Must follow the resets to the loaded state: run before them, the settings it writes would be
  // overwritten again. The assignments below add the settings that EmptyLists does not handle.
  EmptyLists(true);
  VarelSettingsData& v = VarelSettings;
  v.fter = 50;
  v.fzmt = 50;
  v.fcte = 15;
  v.approximate = kTrue;
  v.order = 10;
  v.samplingFactor = 2.0;
  v.setupDue = kFalse;
  t.parEstCount = 0;
  // Set directly and not through MlSetChanged, which would also replace the two recorded counts
  // kept above.
  t.changed = kTrue;
}

// Empties the lists but keeps the run settings, whereas MlReset puts those back as well. Storage
// varels go too; MlClearKeepingStorage is the variant that carries them over.
void MlClear() { EmptyLists(false); }

// Puts the point of element e, relative to the model origin, and zeroes its other values, because
// a slot used before may still hold those of a former varel. Call it before writing values of the
// kind: afterwards it would wipe them, the given strength for example.
void PutNewElementPoint(std::int32_t e, std::complex<double> held) {
  EMLPUTPOINT(e, held);
  EMLPUTGIVENSTRENGTH(e, 0.0);
  EMLPUTSTRENGTH(e, 0.0);
  EMLPUTRESISTANCE(e, 1, 0.0);
  EMLPUTRESISTANCE(e, 2, 0.0);
  EMLPUTSEPHEAD(e, 0.0);
  EMLPUTHEAD(e, 1, 0.0);
  EMLPUTHEAD(e, 2, 0.0);
  EMLPUTTHICKNESS(e, 0.0);
  EMLPUTPOROSITY(e, 0.0);
}

namespace {

// A storage varel as MlClearKeepingStorage takes it over the clear.
struct KeptStorage {
  std::int32_t layer = 0;
  std::int32_t polygon = 0;
  std::int32_t side = 1;
  Lf extra = kFalse;
  std::complex<double> point;  // as stored: relative to the model origin
  std::int32_t label[4] = {};
  // One value per table row, kMlMaxStep + 1 of each; row r of the table is at index r - 1 here.
  std::vector<double> yield, rate;
};

}  // namespace

// Copies the storage varels out, empties all lists, then builds contours and elements again from
// the copies. Copying everything first matters because the new numbers run from 1 and would
// overwrite rows still to be read. Without the element storage nothing is kept and the call acts
// like MlClear.
void MlClearKeepingStorage() {
  VarelTablesData& t = VarelTables;
  std::vector<KeptStorage> kept;
  for (std::int32_t L = 1; L <= kMlLayers && aem::g_mlStorage != nullptr; ++L) {
    for (std::int32_t m = 1; m <= std::min(t.storageCountAt(L), kMlMaxElements); ++m) {
      const std::int32_t e = t.storageList(m, L), s = t.storageIndex(m, L);
      // Entries whose element or storage number lies outside the tables are dropped, so the reads
      // below stay within bounds. The contour is tested the same way before its polygon is looked
      // up.
      if (e < 1 || e > MlCount() || s < 1 || s > kMlMaxStorage) continue;
      const std::int32_t k = GetJmlcont(e);
      if (k < 1 || k > MlNumContours()) continue;
      KeptStorage v;
      v.layer = L;
      v.polygon = GetJmlbnptrcont(k);
      v.side = MlContourSide(k);
      v.extra = LfMlExtra(e);
      EMLGETPOINT(v.point, e);
      for (std::int32_t w = 1; w <= 4; ++w) v.label[w - 1] = MlLabelWord(w, e);
      for (std::int32_t row = 1; row <= kMlMaxStep + 1; ++row) {
        v.yield.push_back(t.storageYield(row, s));
        v.rate.push_back(t.storageRate(row, s));
      }
      kept.push_back(std::move(v));
    }
  }
  EmptyLists(false);
  // Each polygon of a layer gets one storage contour again, the elements their rows in order.
  std::vector<std::pair<std::int32_t, std::int32_t>> contourOf;  // (layer * polygons + polygon, contour)
  for (const KeptStorage& v : kept) {
    // One number for the pair of layer and polygon. With 10 polygons in the store, layer 2 and
    // polygon 3 give 2 * 11 + 3 = 25. The factor is one more than the polygon count, so valid
    // pairs cannot share a key.
    const std::int32_t key = v.layer * (BnPolygonCount() + 1) + v.polygon;
    std::int32_t k = 0;
    for (const auto& [held, contour] : contourOf) {
      if (held == key) k = contour;
    }
    if (k == 0) {
      // A contour that no longer fits gives 0 after its message. The varel is then left out and no
      // key is recorded, so the next varel of that polygon tries again.
      k = MlAddPolygon(v.layer, v.polygon, v.side, kMlStorage);
      if (k == 0) continue;
      contourOf.emplace_back(key, k);
      VarelInputState.sideTotal += BnVertexCount(v.polygon);
    }
    if (MlCount() >= kMlMaxElements) continue;
    const std::int32_t e = MlCount() + 1;
    MlSetCount(e);
    SetJmlcont(e, k);
    SetJmltype(e, kMlStorage);
    MlSetExtra(e, v.extra);
    MlSetAquitardDefault(e, kFalse);
    t.headFromAquitard(e) = kFalse;
    PutNewElementPoint(e, v.point);
    MlSetNumSolved(MlNumSolved() + 1);
    // Two numberings run side by side: s counts over all layers and picks the column of the
    // series, n counts within the layer and picks the list entry. With two varels in layer 1, the
    // first of layer 2 gets s = 3 and n = 1.
    const std::int32_t s = ++t.storageCount;
    const std::int32_t n = ++t.storageCountAt(v.layer);
    t.storageList(n, v.layer) = e;
    t.storageIndex(n, v.layer) = s;
    for (std::int32_t row = 1; row <= kMlMaxStep + 1; ++row) {
      t.storageYield(row, s) = v.yield[row - 1];
      t.storageRate(row, s) = v.rate[row - 1];
    }
    for (std::int32_t w = 1; w <= 4; ++w) MlSetLabelWord(w, e, v.label[w - 1]);
  }
  // The rebuilt varels were added to the solved count, so the same reset is called as in MlAdd for
  // a solved kind. With nothing carried over it is not needed.
  if (!kept.empty()) CpCheckReset();
}

// The set-up's tables hold local coordinates of the points and sides, formed from differences of
// places: they stay, and the centroids they were formed about move with them.
void MlMoveOrigin(const OriginMove& move) {
  VarelTablesData& t = VarelTables;
  // These points are in the tables of this file and move even without the element storage; the
  // points and centroids below need it, hence the return in between.
  for (std::int32_t p = 1; p <= std::min(t.parEstCount, kMlMaxParEst); ++p)
    t.parEstPoint(p) = move.Double(t.parEstPoint(p));
  if (aem::g_mlStorage == nullptr) return;
  for (std::int32_t e = 1; e <= MlCount(); ++e) {
    std::complex<double> z;
    EMLGETPOINT(z, e);
    EMLPUTPOINT(e, move.Double(z));
  }
  for (std::int32_t c = 1; c <= MlConstCount(); ++c) {
    std::complex<double> z;
    EMLGETCONSTPOINT(z, c);
    EMLPUTCONSTPOINT(c, move.Double(z));
  }
  // The centroids have to move by the same amount as the points, or the local coordinates formed
  // about them would no longer fit.
  for (std::int32_t k = 1; k <= MlNumContours(); ++k) {
    std::complex<double> centroid;
    EMLGETCONTOURCENTROID(centroid, k);
    EMLPUTCONTOURCENTROID(k, move.Double(centroid));
  }
  MlInsideCacheClear();
}

// Calls f for the parameter-estimation points, then the elements, then the given constants. The
// points are passed by value and relative to the model origin, so f cannot move them. Here single
// is false in each call, and contour centroids are not passed. The data pointer goes through
// untouched.
void MlForEachPoint(void (*f)(std::complex<double> held, bool single, void* data), void* data) {
  const VarelTablesData& t = VarelTables;
  for (std::int32_t p = 1; p <= std::min(t.parEstCount, kMlMaxParEst); ++p) f(t.parEstPoint(p), false, data);
  if (aem::g_mlStorage == nullptr) return;
  std::complex<double> z;
  for (std::int32_t e = 1; e <= MlCount(); ++e) {
    EMLGETPOINT(z, e);
    f(z, false, data);
  }
  for (std::int32_t c = 1; c <= MlConstCount(); ++c) {
    EMLGETCONSTPOINT(z, c);
    f(z, false, data);
  }
}

namespace {

// Walks the solved lists: per layer the resistance lists of sides 1, 2, the multi-resistance lists
// of sides 1, 2 and the leaky list of boundary L - 1 (countOrder), or all resistance lists, all
// multi-resistance lists and all leaky lists (zero order). visit(list start) then visit(e).
void WalkSolvedLists(bool countOrder, const std::function<void()>& startList,
                     const std::function<void(std::int32_t)>& visit) {
  // Goes up to the layers in use, not to the table size. Given strengths are not visited, being
  // input and not unknowns.
  const std::int32_t layers = LayerCount();
  auto list = [&](std::int32_t n, auto element) {
    // Called for an empty list as well, so a callback must not take it as a sign that an element
    // follows.
    startList();
    for (std::int32_t i = 1; i <= n; ++i) visit(element(i));
  };
  auto resistance = [&](std::int32_t L, std::int32_t s) {
    list(MlNumResistanceAt(L, s), [&](std::int32_t i) { return GetJmlptrr(i, L, s); });
  };
  auto multi = [&](std::int32_t L, std::int32_t s) {
    list(MlNumMResistanceAt(L, s), [&](std::int32_t i) { return GetJmlptrmr(i, L, s); });
  };
  auto leaky = [&](std::int32_t b) { list(MlNumLeakyAt(b), [&](std::int32_t i) { return GetJmlptrl(i, b); }); };
  if (countOrder) {
    for (std::int32_t L = 1; L <= layers; ++L) {
      resistance(L, 1);
      resistance(L, 2);
      multi(L, 1);
      multi(L, 2);
      if (L >= 2) leaky(L - 1);
    }
    return;
  }
  for (std::int32_t L = 1; L <= layers; ++L)
    for (std::int32_t s = 1; s <= 2; ++s) resistance(L, s);
  for (std::int32_t L = 1; L <= layers; ++L)
    for (std::int32_t s = 1; s <= 2; ++s) multi(L, s);
  for (std::int32_t b = 1; b <= layers - 1 && b <= kMlBoundaries; ++b) leaky(b);
}

}  // namespace

// Counts the unknown strengths: one per element that is not extra, plus one for each run of a
// contour within a list. Three such elements on contour 4 give 3 + 1 = 4; a single-point element
// gives 1. Extra elements give nothing. The elements of a contour must stand together in their
// list, because 4, 4, 7, 4 would count contour 4 twice.
std::int32_t MlCountSolvedStrengths() {
  std::int32_t count = 0, previous = 0;
  // Forgetting the contour at each list start makes a contour that ends one list and begins the
  // next count in both. Zero can serve as the mark because contours are numbered from 1.
  WalkSolvedLists(
      true, [&] { previous = 0; },
      [&](std::int32_t e) {
        if (IsTrue(LfMlExtra(e))) return;
        ++count;
        if (IsTrue(LfMlSinglePoint(e))) return;
        if (GetJmlcont(e) != previous) {
          ++count;
          previous = GetJmlcont(e);
        }
      });
  return count;
}

// Zeroes the strengths of the walked elements, extra ones included, and of their contours. Given
// strengths and given constants keep their values. The flag is dropped before the early return, so
// it is false afterwards even when there was nothing to zero.
void MlZeroStrengths() {
  VarelSettings.controlSolved = kFalse;
  if (MlNumSolved() == 0) return;
  std::int32_t previous = 0;
  const double zero = 0.0;
  WalkSolvedLists(
      false, [] {},
      [&](std::int32_t e) {
        const std::int32_t k = GetJmlcont(e);
        // The contour of a single-point element is written each time without being remembered. For
        // the others, remembering the last contour saves writing the same zero once per element; a
        // repeated write would do no harm.
        if (IsTrue(LfMlSinglePoint(e))) {
          EMLPUTCONTOURSTRENGTH(k, zero);
        } else if (k != previous) {
          EMLPUTCONTOURSTRENGTH(k, zero);
          previous = k;
        }
        EMLPUTSTRENGTH(e, zero);
      });
}

// [SECTION] Draw and records
namespace {

// The varels of layer L whose switch is on, kind by kind and each for side 1 then side 2 (storage
// once): polygon(store number) before each run of one contour, then point(e, kind word) for every
// varel but the given-constant ones.
void WalkDrawn(std::int32_t L, const std::function<void(std::int32_t)>& polygon,
               const std::function<void(std::int32_t, const char*)>& point) {
  // Switches 1 and 2 stand for given strengths and given constants of sides 1 and 2, 3 and 4 for
  // resistance, 5 and 6 for multi-resistance, 7 and 8 for leaky, 9 for storage.
  const Table1<Lf, 9>& on = VarelMenuState.draw;
  auto run = [&](std::int32_t n, const std::function<std::int32_t(std::int32_t)>& element,
                 const std::function<std::int32_t(std::int32_t)>& contour, const char* word) {
    std::int32_t last = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::int32_t x = element(i);
      const std::int32_t k = contour(x);
      // Only a change of contour calls polygon, so a contour is passed once as long as its entries
      // are adjacent. The contour is looked up through a function because constants and elements
      // have separate contour tables.
      if (k != last) {
        polygon(GetJmlbnptrcont(k));
        last = k;
      }
      // A null word suppresses the points; the given constants use it, leaving just their polygon.
      if (word != nullptr) point(x, word);
    }
  };
  for (std::int32_t s = 1; s <= 2; ++s) {
    if (!IsTrue(on(s))) continue;
    run(MlNumConstAt(L, s), [&](std::int32_t i) { return GetJmlptrsc(i, L, s); }, GetJmlcontc, nullptr);
  }
  for (std::int32_t s = 1; s <= 2; ++s) {
    if (!IsTrue(on(s))) continue;
    run(MlNumGivenAt(L, s), [&](std::int32_t i) { return GetJmlptrs(i, L, s); }, GetJmlcont, "given");
  }
  for (std::int32_t s = 1; s <= 2; ++s) {
    if (!IsTrue(on(2 + s))) continue;
    run(MlNumResistanceAt(L, s), [&](std::int32_t i) { return GetJmlptrr(i, L, s); }, GetJmlcont, "resistance");
  }
  for (std::int32_t s = 1; s <= 2; ++s) {
    if (!IsTrue(on(4 + s))) continue;
    run(MlNumMResistanceAt(L, s), [&](std::int32_t i) { return GetJmlptrmr(i, L, s); }, GetJmlcont,
        "multi-resistance");
  }
  for (std::int32_t s = 1; s <= 2; ++s) {
    // Side 1 of a layer is the boundary above it, side 2 the one below. Layer 2 shows boundaries 1
    // and 2, layer 3 shows 2 and 3, so a leaky varel appears with both layers it separates. For
    // layer 1, side 1 gives 0 and is skipped.
    const std::int32_t b = s == 1 ? L - 1 : L;
    if (!IsTrue(on(6 + s)) || b < 1 || b > kMlBoundaries) continue;
    run(MlNumLeakyAt(b), [&](std::int32_t i) { return GetJmlptrl(i, b); }, GetJmlcont, "leaky");
  }
  if (IsTrue(on(9)))
    run(MlStorageCount(L), [&](std::int32_t i) { return MlStorageElement(i, L); }, GetJmlcont, "storage");
}

}  // namespace

// Uses the same walk as MlWriteLayout, so the screen and the layout hold the same varels in the
// same order. The marker is chosen once, ahead of all points.
void MlDraw(std::int32_t layer) {
  SetMarker(3);
  WalkDrawn(layer, [](std::int32_t store) { DrawPolygon(store); },
            [](std::int32_t e, const char*) {
              std::complex<double> z;
              MlPoint(z, e);
              PlotPen(std::complex<float>(static_cast<float>(z.real()), static_cast<float>(z.imag())), -1);
            });
}

// Each point becomes two records, the kind in words and then the position. Readers depend on that
// order, so nothing may be written between them.
void MlWriteLayout(std::int32_t layer, std::int32_t unit) {
  WalkDrawn(layer, [unit](std::int32_t store) { WritePolygonLayout(store, unit); },
            [unit](std::int32_t e, const char* word) {
              std::complex<double> z;
              MlPoint(z, e);
              WriteUnitRecord(unit, std::string("\"varel point\" \"") + word + "\" 1");
              WriteUnitRecord(unit, LayoutPositionXY(z));
            });
}

// [SECTION] Front-end accessors
Lf MlChanged() { return VarelTables.changed; }

// Notes the present numbers of elements and constants along with the flag, whichever way the flag
// is set. Call it after the lists have changed, or the old numbers are recorded.
void MlSetChanged(Lf changed) {
  VarelTables.changed = changed;
  VarelTables.changedCount = MlCount();
  VarelTables.changedConstCount = MlConstCount();
}

// Looks at used slots only. This matters for contour 1, which every unused slot names after a
// clear.
bool MlContourHoldsVarels(std::int32_t k) {
  for (std::int32_t e = 1; e <= MlCount(); ++e)
    if (GetJmlcont(e) == k) return true;
  return false;
}

Lf LfMlNoContours() { return ToLf(MlNumContours() == 0); }

namespace {

void Refuse() { Say(3, varel_msg::kAddRefused); }

// Sides of the polygons of every contour.
std::int32_t ContourSides() {
  // A polygon used by several contours counts once for each: four sides used by two contours make
  // 8.
  std::int32_t n = 0;
  for (std::int32_t k = 1; k <= MlNumContours(); ++k) n += BnVertexCount(GetJmlbnptrcont(k));
  return n;
}

}  // namespace

bool MlContourFits(std::int32_t polygon) {
  return ContourSides() + BnVertexCount(polygon) <= kMlMaxPolygonSides;
}

// Adds a contour on a stored polygon and returns its number, or says so and returns 0 when
// refused. Varels can be put on it with MlAdd afterwards. All tests come before the first write,
// so a refusal leaves the tables as they were.
std::int32_t MlAddPolygon(std::int32_t layer, std::int32_t polygon, std::int32_t side, std::int32_t kind) {
  const std::int32_t m = BnVertexCount(polygon);
  // A leaky contour needs a boundary on the chosen side. Layer 1 has none above, so side 1 is
  // refused there, and the lowest layer that may use side 2 is kMlBoundaries.
  const bool sideOk = kind == kMlLeaky ? (side == 1 ? layer >= 2 : layer <= kMlBoundaries) : (side == 1 || side == 2);
  if (MlNumContours() >= kMlMaxPolygons || polygon < 1 || polygon > BnPolygonCount() || m < 1 || m > kMlMaxNodes ||
      layer < 1 || layer > kMlLayers || !sideOk || !MlContourFits(polygon)) {
    Refuse();
    return 0;
  }
  const std::int32_t k = MlNumContours() + 1;
  MlSetNumContours(k);
  SetJmlcontlay(k, layer);
  SetJmlbnptrcont(k, polygon);
  std::complex<double> centroid;
  BnCentroid(centroid, polygon);
  EMLPUTCONTOURCENTROID(k, centroid);
  EMLPUTCONTOURSTRENGTH(k, 0.0);
  VarelTables.contourKind(k) = kind;
  // For a leaky contour this slot holds the boundary number instead of the side: layer 3 with side
  // 1 gives 2, with side 2 gives 3. Read it together with the contour's kind.
  VarelTables.contourSide(k) = kind == kMlLeaky ? (side == 1 ? layer - 1 : layer) : side;
  // Written explicitly because MlClear leaves the flag of a former contour in this slot.
  MlSetParEstPolygon(k, kFalse);
  SetJmladconstcont(k, 0);
  return k;
}

// Adds one varel or given constant to an existing contour and answers whether it was taken. On
// success kind comes back without its sign, and resistance comes back changed where it is taken
// from the aquitard. A refused call gives a message and changes no table and no argument.
Lf MlAdd(std::int32_t& kind, std::int32_t& layer, std::int32_t& side, std::int32_t& boundary,
         std::int32_t& aquitardDefault, std::int32_t& contour, std::complex<double>& point, std::int32_t& extra,
         double& porosity, double& thickness, double& resistance, double&, double&, double& head, double&,
         double& strength, const std::int32_t* label) {
  VarelTablesData& t = VarelTables;
  const bool constant = kind == kMlGivenConst;
  const std::int32_t code = kind < 0 ? -kind : kind;
  // Check first: nothing changes for a refused element.
  const bool kindOk = constant || (code >= kMlGiven && code <= kMlLeaky);
  const bool contourOk = contour >= 1 && contour <= MlNumContours();
  const bool layerOk = layer >= 1 && layer <= kMlLayers;
  // For leaky varels the boundary is tested in place of the side, since their list is indexed by
  // boundary alone.
  const bool sideOk = code == kMlLeaky ? (boundary >= 1 && boundary <= kMlBoundaries) : (side == 1 || side == 2);
  // A contour carries given constants or varels, never both.
  const bool mixOk = !contourOk || (constant ? !MlContourHoldsVarels(contour) : GetJmladconstcont(contour) == 0);
  // Zero for a bad contour, so no polygon is looked up through an invalid number; the call is
  // refused below in any case.
  const std::int32_t vertices = contourOk ? BnVertexCount(GetJmlbnptrcont(contour)) : 0;
  // The sides of the contour are charged for every element on it: two elements on a contour with 4
  // vertices take 8 of kMlMaxSides.
  bool room = VarelInputState.sideTotal + vertices <= kMlMaxSides;
  if (constant) {
    // The order of the tests matters: layer and side are known to be valid before they index the
    // count table.
    room = room && layerOk && sideOk && MlConstCount() < kMlMaxConst && MlNumConstAt(layer, side) < kMlMaxConst;
  } else {
    room = room && MlCount() < kMlMaxElements;
  }
  if (!kindOk || !contourOk || !mixOk || !layerOk || !sideOk || !room) {
    Refuse();
    return kFalse;
  }
  std::string text(16, ' ');
  // The front end passes one character code per integer, 16 in all, of which the low byte is kept.
  for (int j = 0; j < 16; ++j) text[j] = static_cast<char>(label[j] & 0xFF);
  bool found = false;
  Label unpacked;
  std::int32_t words[4] = {};
  PackLabel(text, found, unpacked, words);
  kind = code;
  const std::complex<double> held = ToModel(point);  // as stored: relative to the model origin
  if (constant) {
    const std::int32_t c = MlConstCount() + 1;
    MlSetConstCount(c);
    const std::int32_t n = MlNumConstAt(layer, side) + 1;
    MlSetNumConstAt(layer, side, n);
    EMLPUTCONSTSTRENGTH(c, strength);
    SetJmlptrsc(n, layer, side, c);
    SetJmlcontc(c, contour);
    // Marks the contour as one of given constants; from now on the mix test above refuses varels
    // on it. With several constants on a contour the latest number stays.
    SetJmladconstcont(contour, c);
    VarelInputState.sideTotal += vertices;
    EMLPUTCONSTPOINT(c, held);
    for (std::int32_t w = 1; w <= 4; ++w) MlSetConstLabelWord(w, c, words[w - 1]);
    return kTrue;
  }
  const std::int32_t e = MlCount() + 1;
  MlSetCount(e);
  SetJmlcont(e, contour);
  VarelInputState.sideTotal += vertices;
  CheckJmllayer(e, layer);
  SetJmltype(e, code);
  MlSetExtra(e, FromFrontEnd(extra));
  CheckJmlblsep(e, code == kMlLeaky ? boundary : side);
  t.headFromAquitard(e) = kFalse;
  // Must come before the switch, which writes the values of the kind over the zeros.
  PutNewElementPoint(e, held);
  // The place rounded to single precision, used for the aquitard look-ups below. The stored point
  // keeps its full precision.
  const std::complex<double> zs(static_cast<float>(held.real()), static_cast<float>(held.imag()));
  switch (code) {
    case kMlGiven: {
      // Given strengths have their own count and are left out of numSolved, because nothing has to
      // be solved for them.
      ++t.givenCount;
      const std::int32_t n = MlNumGivenAt(layer, side) + 1;
      MlSetNumGivenAt(layer, side, n);
      SetJmlptrs(n, layer, side, e);
      EMLPUTGIVENSTRENGTH(e, strength);
      break;
    }
    case kMlResistance: {
      ++t.numSolved;
      const std::int32_t n = MlNumResistanceAt(layer, side) + 1;
      MlSetNumResistanceAt(layer, side, n);
      SetJmlptrr(n, layer, side, e);
      // A local copy, so the caller's head stays as passed even when the aquitard supplies the
      // value. The resistance, by contrast, is a reference and is written back.
      double h = head;
      if (aquitardDefault == 0) {
        MlSetAquitardDefault(e, kFalse);
      } else {
        MlSetAquitardDefault(e, kTrue);
        // Aquitards are numbered here one above the boundaries: layer 3 gives 3 for its upper side
        // and 4 for its lower, which are boundaries 2 and 3. The leaky case passes boundary + 1
        // for the same reason.
        const std::int32_t b = layer + side - 1;
        resistance = AtResistanceD(layer, b, zs);
        h = AtHeadD(layer, b, zs);
      }
      EMLPUTRESISTANCE(e, 1, resistance);
      EMLPUTHEAD(e, 1, h);
      EMLPUTTHICKNESS(e, thickness);
      break;
    }
    case kMlMResistance: {
      ++t.numSolved;
      const std::int32_t n = MlNumMResistanceAt(layer, side) + 1;
      MlSetNumMResistanceAt(layer, side, n);
      SetJmlptrmr(n, layer, side, e);
      // The thickness is the one value stored from the arguments; resistances and heads keep the
      // zeros from PutNewElementPoint.
      EMLPUTTHICKNESS(e, thickness);
      break;
    }
    default: {  // leaky
      ++t.numSolved;
      const std::int32_t n = MlNumLeakyAt(boundary) + 1;
      MlSetNumLeakyAt(boundary, n);
      SetJmlptrl(n, boundary, e);
      if (aquitardDefault == 0) {
        MlSetAquitardDefault(e, kFalse);
      } else {
        MlSetAquitardDefault(e, kTrue);
        resistance = AtLeakage(layer, boundary + 1, std::complex<float>(zs));
      }
      EMLPUTRESISTANCE(e, 1, resistance);
      // A varel entered from the layer above its boundary also needs the layer below. With two
      // layers, boundary 2 entered from layer 2 leads to a check of layer number 3.
      if (layer == boundary && LayerCount() < boundary + 1) CheckLayerNumber(boundary + 1);
      EMLPUTPOROSITY(e, porosity);
      break;
    }
  }
  if (code != kMlGiven) CpCheckReset();
  for (std::int32_t w = 1; w <= 4; ++w) MlSetLabelWord(w, e, words[w - 1]);
  return kTrue;
}

namespace {
// The sum of a per-(layer, side) count over every layer and both sides.
template <class Count>
std::int32_t SumOverLayerSides(Count count) {
  // Sums over the full table rather than the layers in use, the same range as FindInGroups. An
  // index from 1 up to this sum therefore finds an entry there.
  std::int32_t n = 0;
  for (std::int32_t L = 1; L <= kMlLayers; ++L) n += count(L, 1) + count(L, 2);
  return n;
}
}  // namespace

std::int32_t MlNumGiven() { return SumOverLayerSides(MlNumGivenAt); }
std::int32_t MlNumConst() { return SumOverLayerSides(MlNumConstAt); }
std::int32_t MlNumResistance() { return SumOverLayerSides(MlNumResistanceAt); }
std::int32_t MlNumMResistance() { return SumOverLayerSides(MlNumMResistanceAt); }
std::int32_t MlNumStorage() {
  std::int32_t n = 0;
  for (std::int32_t L = 1; L <= kMlLayers; ++L) n += MlStorageCount(L);
  return n;
}
std::int32_t MlNumLeaky() {
  std::int32_t n = 0;
  for (std::int32_t b = 1; b <= kMlBoundaries; ++b) n += MlNumLeakyAt(b);
  return n;
}

namespace {

// Walks the (layer, side) groups from layer 1 top: i becomes the index within the group that holds
// it, layer and side that group's. False when i lies beyond every group (nothing is changed then).
bool FindInGroups(const std::function<std::int32_t(std::int32_t, std::int32_t)>& count, std::int32_t& i,
                  std::int32_t& layer, std::int32_t& side) {
  // Takes off the size of each group until the rest fits. With 2 and 0 entries in layer 1 and 3 in
  // layer 2 top, i = 4 leaves 2, so the answer is entry 2 of layer 2, side 1. The rest stays at 1
  // or more, which makes empty groups pass by themselves.
  if (i < 1) return false;
  std::int32_t rest = i;
  for (std::int32_t L = 1; L <= kMlLayers; ++L) {
    for (std::int32_t s = 1; s <= 2; ++s) {
      const std::int32_t n = count(L, s);
      if (rest <= n) {
        i = rest;
        layer = L;
        side = s;
        return true;
      }
      rest -= n;
    }
  }
  return false;
}

// Gives one character code per integer. The cast to unsigned char keeps codes above 127 positive
// where plain char is signed. The length is 16 with blanks included, so label needs room for 16.
void LabelOut(const std::int32_t* words4, std::int32_t* label, std::int32_t& length) {
  Label text;
  UnpackLabel(text, words4);
  for (int j = 0; j < 16; ++j) label[j] = static_cast<unsigned char>(text.c[j]);
  length = 16;
}

void ElementLabel(std::int32_t e, std::int32_t* label, std::int32_t& length) {
  const std::int32_t w[4] = {MlLabelWord(1, e), MlLabelWord(2, e), MlLabelWord(3, e), MlLabelWord(4, e)};
  LabelOut(w, label, length);
}

}  // namespace

// Reads back entry i of the given strengths followed by the given constants, and turns i into the
// index within its layer and side. Pass a fresh running index on every call. When i lies beyond
// both, no argument changes.
void MlGetGiven(std::int32_t& layer, std::int32_t& top, std::int32_t& i, std::complex<double>& point,
                std::int32_t& extra, double& strength, std::int32_t& polygon, std::int32_t* label,
                std::int32_t& length) {
  std::int32_t L = 0, s = 0, j = i;
  if (FindInGroups(MlNumGivenAt, j, L, s)) {
    const std::int32_t e = GetJmlptrs(j, L, s);
    layer = L;
    i = j;
    top = s == 1 ? 1 : 0;
    MlPoint(point, e);
    point = FromModel(point);
    extra = ToFrontEnd(LfMlExtra(e));
    strength = MlGivenStrength(e);
    polygon = GetJmlbnptrcont(GetJmlcont(e));
    ElementLabel(e, label, length);
    return;
  }
  // With 3 given strengths, i = 5 becomes constant 2. The original i is still at hand because the
  // first search worked on the copy j.
  j = i - MlNumGiven();
  if (!FindInGroups(MlNumConstAt, j, L, s)) return;
  const std::int32_t c = GetJmlptrsc(j, L, s);
  layer = L;
  i = j;
  top = s == 1 ? 1 : 0;
  // Constants have no extra flag, so that argument keeps the caller's value on this path.
  EMLGETCONSTPOINT(point, c);
  point = FromModel(point);
  strength = EMLGETCONSTSTRENGTH(c);
  polygon = GetJmlbnptrcont(GetJmlcontc(c));
  const std::int32_t w[4] = {MlConstLabelWord(1, c), MlConstLabelWord(2, c), MlConstLabelWord(3, c),
                             MlConstLabelWord(4, c)};
  LabelOut(w, label, length);
}

// Finds storage varel i counted through the layers; i is a copy, so the caller's index stays.
// False means that i is out of range or its list entry names no valid slot, and then no output has
// been touched.
bool MlGetStorage(std::int32_t i, std::int32_t& layer, std::complex<double>& point, std::int32_t& polygon,
                  std::int32_t* label, std::int32_t& length, std::vector<double>& yield, std::vector<double>& rate) {
  for (std::int32_t L = 1; L <= kMlLayers && i >= 1; ++L) {
    const std::int32_t n = std::clamp(MlStorageCount(L), 0, kMlMaxElements);
    if (i > n) {
      i -= n;
      continue;
    }
    const std::int32_t e = MlStorageElement(i, L), s = MlStorageIndex(i, L);
    if (e < 1 || e > MlCount() || s < 1 || s > kMlMaxStorage) return false;
    layer = L;
    MlPoint(point, e);
    point = FromModel(point);
    const std::int32_t k = GetJmlcont(e);
    // Polygon 0 tells the caller that the varel has no valid contour; the rest is still delivered.
    polygon = k >= 1 && k <= MlNumContours() ? GetJmlbnptrcont(k) : 0;
    ElementLabel(e, label, length);
    yield.clear();
    rate.clear();
    // Starts at step 0, so 3 steps give four values in each vector. The table size limits the
    // count.
    for (std::int32_t t = 0; t <= std::min(StepCount(), kMlMaxStep); ++t) {
      yield.push_back(MlStorageYield(t, s));
      rate.push_back(MlStorageRate(t, s));
    }
    return true;
  }
  return false;
}

void MlGetResistance(std::int32_t& layer, std::int32_t& top, std::int32_t& i, std::complex<double>& point,
                     std::int32_t& aquitardDefault, std::int32_t& extra, double& resistance, double& head,
                     double& thickness, std::int32_t& polygon, std::int32_t* label, std::int32_t& length) {
  std::int32_t L = 0, s = 0, j = i;
  // An index beyond the last resistance varel leaves all arguments as they were, so the caller
  // should keep i within 1 to MlNumResistance().
  if (!FindInGroups(MlNumResistanceAt, j, L, s)) return;
  const std::int32_t e = GetJmlptrr(j, L, s);
  layer = L;
  i = j;
  top = s == 1 ? 1 : 0;
  MlPoint(point, e);
  point = FromModel(point);
  aquitardDefault = ToFrontEnd(LfMlAquitardDefault(e));
  extra = ToFrontEnd(LfMlExtra(e));
  // Slot 1 is where MlAdd puts the resistance and head of this kind.
  resistance = MlResistance(e, 1);
  head = MlHead(e, 1);
  thickness = MlThickness(e);
  polygon = GetJmlbnptrcont(GetJmlcont(e));
  ElementLabel(e, label, length);
}

// Works like MlGetResistance for the multi-resistance lists. The five unnamed arguments are not
// written, so the caller must not read results from them.
void MlGetMResistance(std::int32_t& layer, std::int32_t& top, std::int32_t& i, std::complex<double>& point,
                      std::int32_t& extra, double&, double&, double&, double&, double&, double& thickness,
                      std::int32_t& polygon, std::int32_t* label, std::int32_t& length) {
  std::int32_t L = 0, s = 0, j = i;
  if (!FindInGroups(MlNumMResistanceAt, j, L, s)) return;
  const std::int32_t e = GetJmlptrmr(j, L, s);
  layer = L;
  i = j;
  top = s == 1 ? 1 : 0;
  MlPoint(point, e);
  point = FromModel(point);
  extra = ToFrontEnd(LfMlExtra(e));
  thickness = MlThickness(e);
  polygon = GetJmlbnptrcont(GetJmlcont(e));
  ElementLabel(e, label, length);
}

// Finds leaky varel i through the boundaries in turn, and gives the boundary number in both of the
// first two arguments. With 2 varels on boundary 1, i = 4 becomes entry 2 of boundary 2, if that
// has as many. Beyond the last varel nothing is written.
void MlGetLeaky(std::int32_t& boundaryOut, std::int32_t& boundary, std::int32_t& i, std::complex<double>& point,
                std::int32_t& aquitardDefault, std::int32_t& extra, double& resistance, double& porosity,
                std::int32_t& polygon, std::int32_t* label, std::int32_t& length) {
  if (i < 1) return;
  std::int32_t rest = i;
  for (std::int32_t b = 1; b <= kMlBoundaries; ++b) {
    if (rest > MlNumLeakyAt(b)) {
      rest -= MlNumLeakyAt(b);
      continue;
    }
    const std::int32_t e = GetJmlptrl(rest, b);
    boundary = b;
    boundaryOut = b;
    i = rest;
    MlPoint(point, e);
    point = FromModel(point);
    aquitardDefault = ToFrontEnd(LfMlAquitardDefault(e));
    extra = ToFrontEnd(LfMlExtra(e));
    resistance = MlResistance(e, 1);
    porosity = EMLGETPOROSITY(e);
    polygon = GetJmlbnptrcont(GetJmlcont(e));
    ElementLabel(e, label, length);
    return;
  }
}

}  // namespace engine
