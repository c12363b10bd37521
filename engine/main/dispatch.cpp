// Whole-model sequences over the element families.
#include "engine/main/dispatch.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/given.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/mhead.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zonedraw.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/arel.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/check/check.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/field/superposition.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/main/entry.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/viewplaces.hpp"
#include "engine/solver/solver.hpp"
#include "engine/model/superblock.hpp"
#include "engine/trace/trace.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varel.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

// [SECTION] Drawing
void DrawAllElements(std::int32_t layer) {
  // Each hook call stands ahead of the draw calls of its group, so a draw call added here belongs
  // after the hook of its own group. The numbers do not follow the drawing order, and 19 is called
  // both first and last.
  DrawGroupHook(19);
  SetColor(1);
  SetLineType(1);
  SetMarker(1);
  SetTextSize(1);
  DrawGroupHook(6);
  DrawPonds(layer);
  DrawGroupHook(9);
  DrawWells(layer);
  DrawGroupHook(4);
  DrawLinesinks(layer);
  DrawGroupHook(5);
  ArDraw(layer);
  DrawGroupHook(16);
  WaDraw(layer);
  BwDraw(layer);
  DrawGroupHook(7);
  DrDraw(layer);
  DrawGroupHook(13);
  DrawDoublets(layer);
  DrawGroupHook(12);
  CuDraw(layer);
  // Takes no layer, like DrawBoxes and DrawPolygons below: these three are called alike whichever
  // layer is being drawn.
  StrDrawAll();
  DrawGroupHook(10);
  MlDraw(layer);
  DrawGroupHook(17);
  DrawCoincidentCp(layer);
  DrawGroupHook(18);
  DrawBoxes();
  DrawGroupHook(14);
  DrawAquiferPoints(layer);
  DrawGroupHook(11);
  AtDraw(layer);
  DrawGroupHook(8);
  DrawPolygons();
  DrawGroupHook(19);
  SetPen(12);
}

// Sets colour, line type and text size before handing over to DrawLayerSection, so the section
// does not start from what an earlier drawing left, and ends on the same pen as DrawAllElements.
void DrawSection(std::int32_t firstLayer, std::int32_t lastLayer, float x1, float y1, float x2, float y2, Lf baseOn,
                 Lf pointBaseOn, Lf topOn, Lf waterOn, Lf reversed) {
  SetColor(1);
  SetLineType(1);
  SetTextSize(1);
  DrawLayerSection(firstLayer, lastLayer, x1, y1, x2, y2, baseOn, pointBaseOn, topOn, waterOn, reversed);
  SetPen(12);
}

// [SECTION] Clearing and changed flags
void ClearModel(bool quiet) {
  ModelCleared();
  ResetModelOrigin();
  DropGridValues();
  std::int32_t layer = 1;
  ChangeLayer(layer);
  // Tested after the layer change: if the parser's illegal flag stands here, the leakage boundary
  // is not selected, but the rest of the clearing still runs.
  if (!IsTrue(ParserState.illegal)) {
    // The only place where quiet matters; both ways pass the same choice, and the resets that
    // follow are the same.
    if (quiet) {
      SelectLeakageBoundaryQuietly(kTrue);
    } else {
      SelectLeakageBoundary(kTrue);
    }
  }
  ResetPlotWindow();
  ForgetViewPlaces();
  ClearMap();
  AqReset();
  AtReset();
  BnReset();
  BnResetFactors();
  GvReset();
  RfReset();
  WlReset();
  LsReset();
  ArReset();
  BwReset();
  DrReset();
  DbReset();
  DbResetMinFarTerms();
  SolInit();
  TrResetFactors();
  TrResetSession();
  CuReset();
  StringReset();
  MlReset();
  SbReset();
  WaReset();
  VdClear();
  ForgetCheckRanges();
  AqResetMenuModes();
  AquitardMenuState.suppress = kFalse;  // SUPP: the next model's aquitards are fitted
  MlResetModes();
  // The time steps go with the model (the time itself stays).
  SetStepLength(0.0);
  SetStepCount(0);
}

// Views held relative to an origin that moved by -(dx, dy): each is held again from its place as
// given, and the places kept from the old origin go.
void ReexpressViews(double dx, double dy) {
  ShiftWindows(dx, dy, PlotWindow.NX, PlotWindow.NY);
  // The origin must already have moved when this runs: ModelOrigin holds the new one, and adding
  // the shift back gives the old. With the old x at 1000 and the new at 400, dx is 600 and fromX
  // is 400 + 600 = 1000.
  const double fromX = ModelOrigin.x + dx, fromY = ModelOrigin.y + dy;
  const auto move = [fromX, fromY](float& x, float& y) {
    MoveView(x, ViewAxis::kX, fromX);
    MoveView(y, ViewAxis::kY, fromY);
  };
  GridSpecData& g = GridSpec;
  // A section line nobody gave stays about the origin.
  if (ViewsGiven.sectionLine) {
    move(g.RX1S, g.RY1S);
    move(g.RX2S, g.RY2S);
  }
  // The four window entries are two corners, (1, 2) and (3, 4), each an x followed by a y; passing
  // them in another pairing would move a y by the x shift.
  BackgroundMapData& m = BackgroundMap;
  move(m.MapWindow(1), m.MapWindow(2));
  move(m.MapWindow(3), m.MapWindow(4));
  SbMoveWindow(fromX, fromY);
  // Comes after the moves above, which work from the old origin; from here on the places are kept
  // from the new one.
  KeepViewPlacesFrom(ModelOrigin.x, ModelOrigin.y);
}

// Walks the whole model at each call, since no count is stored; it includes the reference points
// that are set.
std::int32_t ModelPositionCount() { return ModelPositionsHeld().count; }

double ReexpressModelPositions() { return RfReexpress(); }

void KeepFreeModelPositions() { RfKeepHeldPlaces(); }

// Passes the same flag on to each family, so one call serves both to set the marks and to clear
// them, by the flag's value.
void MarkElementCounts(Lf flag) {
  AqSetChanged(flag);
  RfSetChanged(flag);
  WlSetChanged(flag);
  BnSetChanged(flag);
  AtSetChanged(flag);
  MlSetChanged(flag);
  CuSetChanged(flag);
  StrSetChanged(flag);
  DbSetChanged(flag);
  VdSetChanged(flag);
  WaSetChanged(flag);
}

// The order matters: the model push and the raster read are bracketed by the two GuiSync calls, so
// a step added to the exchange belongs between them.
void SyncFromGui() {
  GuiSyncBefore();
  PushModel();
  ReadGridRaster();
  GuiSyncAfter();
}

// The message about circles comes last, after the well area elements have taken the aquifer, so
// that it speaks of their state as updated.
void TakeAquiferInForce() {
  WlTakeAquifer();
  WaTakeAquifer();
  WaSayCirclesLeavingPolygons();
}

void ZeroSolvedState() {
  DbZeroAll();
  CuZeroUnknowns();
  MlZeroStrengths();
  LsZeroStrengths();
  WlZeroStrengths();
  ArZeroStrengths();
  DrZeroStrengths();
  // Runs over the whole table rather than up to LayerCount(), so no constant of an earlier
  // solution stays behind in a layer outside the present stack.
  for (std::int32_t l = 1; l <= nRfMxL; ++l) RefPoints.constant(l) = 0.0f;
  // Comes after the zeroing: results remembered under the old generation belong to the old
  // strengths and must not answer for the zeroed ones.
  AdvanceModelGeneration();
}

// [SECTION] Readiness before a solve
namespace {
// The first layer without its reference point or global properties; 0 when every layer is ready.
std::int32_t FirstLayerNotReady() {
  for (std::int32_t k = 1; k <= LayerCount(); ++k) {
    // A layer needs both its reference point and its global properties; lacking either one makes
    // it the answer, and later layers are not looked at.
    if (!IsTrue(LfRfSet(k)) || !IsTrue(LfAqSet(k))) return k;
  }
  return 0;
}
}  // namespace

Lf CheckLayersInitialized(Lf report) {
  const std::int32_t k = FirstLayerNotReady();
  if (k == 0) return kTrue;
  // The flag governs the message alone; the returned value is the same with or without it. Only
  // the first layer found is named, so another may be reported after that one is completed.
  if (IsTrue(report)) {
    MessageLines(1).set(std::string(dispatch_msg::kNotInitialized1) + FmtI(k, 2) + dispatch_msg::kNotInitialized2);
    MessageLines(2).set(std::string(dispatch_msg::kNotInitialized3) + FmtI(k, 2) + dispatch_msg::kNotInitialized4);
    TermIo(3, 2);
  }
  return kFalse;
}

std::int32_t LayersInitialized() {
  const std::int32_t k = FirstLayerNotReady();
  // Ready is told by a value above the layer count, not by zero. With 3 layers, 5 means ready,
  // while 2 means that layer 2 is the first one lacking something.
  return k == 0 ? LayerCount() + 2 : k;
}

// [SECTION] Counts
std::int32_t TrWellCount() { return WlCountGiven() + WlCountHead() + WlCountTransient() + WlCountMulti(); }
std::int32_t TrLineCount() { return LsCount() + TrDrootCount() + TrZoneSideCount(); }
std::int32_t TrCurveCount() { return TrCurveSum(); }
// Covers the full potential evaluations only: the discharge queries and the known-strength
// potentials do not pass through the counter. Evaluations counted in a worker's scope show here
// once their owner has added them.
std::int32_t EvaluationCount() { return static_cast<std::int32_t>(FieldCounts.evaluations); }

// [SECTION] Positions held
void ForEachElementPosition(void (*f)(std::complex<double> held, bool single, void* data), void* data) {
  const auto take = [f, data](std::complex<double> z) { f(z, false, data); };
  // As typed, where the slot keeps its typed place.
  const auto takeSingle = [f, data](const std::complex<float>& slot) { f(HeldExactly(slot), true, data); };
  // takeSingle receives the array slot by reference because HeldExactly looks up the typed place
  // by the slot; handing it a temporary copy would lose that link.
  for (std::int32_t i = 1; i <= WellArrays.wlCount; ++i) takeSingle(WellArrays.wlPosition(i));
  for (std::int32_t i = 1; i <= LinesinkArrays.lsCount; ++i) {
    takeSingle(LinesinkArrays.lsStart(i));
    takeSingle(LinesinkArrays.lsEnd(i));
  }
  for (std::int32_t i = 1; i <= GivenData.gvPondCount; ++i) takeSingle(GivenData.gvPondCentre(i));
  // The rain centre is a position of the model only while the rain rate is nonzero; otherwise it
  // would add to the count and could stretch the reach.
  if (GivenData.gvRainN != 0.0f) takeSingle(GivenData.gvRainCentre);
  for (std::int32_t i = 1; i <= PolygonStore.poolCount; ++i) take(PolygonStore.vertexPool(i));
  for (std::int32_t i = 1; i <= DoubletData.dbCount; ++i) {
    take(DoubletData.dbStart(i));
    take(DoubletData.dbEnd(i));
  }
  for (std::int32_t i = 1; i <= MheadData.mhCount; ++i) take(MheadData.mhPosition(i));
  for (std::int32_t i = 1; i <= LayerTable.pointCount; ++i) take(PropertyZones.aqPointPosition(i));
  for (std::int32_t i = 1; i <= ArelData.narel; ++i)
    for (std::int32_t k = 1; k <= 4; ++k) takeSingle(ArelData.arcorner(k, i));
  for (std::int32_t i = 1; i <= AquitardPoints.pointCount; ++i) take(AquitardPoints.points(i).z);
  for (std::int32_t i = 1; i <= DrootData.count; ++i) {
    takeSingle(DrootData.z1(i));
    takeSingle(DrootData.z2(i));
  }
  for (std::int32_t i = 1; i <= WarelData.count; ++i) take(WarelData.position(i));
  for (std::int32_t i = 1; i <= BesselWellData.count; ++i) {
    take(HeldExactly(BesselWellData.position(i)));
    // The corners follow the well's own position; with a corner count of 0 the well gives that
    // position alone.
    for (std::int32_t c = 1; c <= BesselWellData.cornerCount(i); ++c) take(HeldExactly(BesselWellData.corners(c, i)));
  }
  for (std::int32_t i = 1; i <= DensityData.n; ++i) take({DensityData.x(i), DensityData.y(i)});
  // Receives the callback itself rather than one of the two lambdas, so the single flag is passed
  // by the callee for each point.
  MlForEachPoint(f, data);
  for (std::int32_t s = 1; s <= CuGetNumStrings(); ++s) {
    const std::int32_t first = CuGetFirstElement(s);
    // The bound is inclusive because a string has one node more than it has elements: first
    // element 11 with 4 elements gives nodes 11 to 15. Stopping one earlier would lose the end of
    // the string.
    for (std::int32_t n = first; n <= first + CuGetNumElements(s); ++n) {
      std::complex<double> z;
      CuGetNode(z, n);
      take(z);
    }
  }
  std::int32_t strings = 0;
  StrCount(strings);
  for (std::int32_t s = 1; s <= strings; ++s) {
    // StrGetInfo fills all of these, but only the number of segments is needed here; the key
    // buffer must still be there for it to write to.
    std::int32_t key[32], keyLength = 0, segments = 0;
    Lf open = kFalse;
    double tolerance = 0.0;
    StrGetInfo(s, key, keyLength, open, tolerance, segments);
    for (std::int32_t q = 1; q <= segments; ++q) {
      Lf tip = kFalse;
      std::complex<double> start, end, anchor;
      StrGetHeldSegment(s, q, tip, start, end, anchor);
      take(start);
      take(end);
      // A tip segment gives its two ends only; the anchor is taken just for the others.
      if (!IsTrue(tip)) take(anchor);
    }
  }
}

ModelPositionReach ModelPositionsHeld() {
  ModelPositionReach r;
  // Captures nothing, as it must to convert to the plain function pointer ForEachElementPosition
  // takes; the running result travels through data instead.
  const auto take = [](std::complex<double> z, bool, void* data) {
    ModelPositionReach& reach = *static_cast<ModelPositionReach*>(data);
    ++reach.count;
    // The reach is the largest coordinate in absolute value, not a distance from the origin: the
    // points (3, -7) and (5, 2) give 7.
    reach.reach = std::max({reach.reach, std::fabs(z.real()), std::fabs(z.imag())});
  };
  ForEachElementPosition(take, &r);
  // ForEachElementPosition leaves out the reference points, so they are added here, and only where
  // set: an unset entry would count as a position.
  for (std::int32_t k = 1; k <= nRfMxL; ++k)
    if (IsTrue(RefPoints.set(k))) take({RefPoints.position(k).real(), RefPoints.position(k).imag()}, true, &r);
  return r;
}

double ModelPositionsReach() { return ModelPositionsHeld().reach; }

// [SECTION] Polygons in use
namespace {
// Calls fn(layer, polygon, kind named for a message, number) for every variable area element, kind
// by kind, through the front end's accessors, until fn returns true.
template <class Fn>
void ForEachVarel(Fn&& fn) {
  std::complex<double> z;
  std::int32_t layer = 0, top = 0, extra = 0, bed = 0, length = 0;
  std::int32_t label[16] = {};
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0, e = 0.0, f = 0.0;
  // Given and constant elements share one run of numbers and one name: with 3 given and 2
  // constant, n goes from 1 to 5. The other kinds start again at 1, so a number identifies an
  // element only together with its kind.
  for (std::int32_t n = 1; n <= MlNumGiven() + MlNumConst(); ++n) {
    // The accessor gets a copy of n, so the loop counter cannot be changed through the call, and p
    // starts at -1, which stands for no polygon if nothing is written to it.
    std::int32_t i = n, p = -1;
    MlGetGiven(layer, top, i, z, extra, a, p, label, length);
    if (fn(layer, p, "GIVEN VARIABLE AREA ELEMENT ", n)) return;
  }
  for (std::int32_t n = 1; n <= MlNumResistance(); ++n) {
    std::int32_t i = n, p = -1;
    MlGetResistance(layer, top, i, z, bed, extra, a, b, c, p, label, length);
    if (fn(layer, p, "RESISTANCE VARIABLE AREA ELEMENT ", n)) return;
  }
  for (std::int32_t n = 1; n <= MlNumMResistance(); ++n) {
    std::int32_t i = n, p = -1;
    MlGetMResistance(layer, top, i, z, extra, a, b, c, d, e, f, p, label, length);
    if (fn(layer, p, "MULTI-RESISTANCE VARIABLE AREA ELEMENT ", n)) return;
  }
  for (std::int32_t n = 1; n <= MlNumLeaky(); ++n) {
    std::int32_t i = n, p = -1;
    MlGetLeaky(layer, top, i, z, bed, extra, a, b, p, label, length);
    if (fn(layer, p, "LEAKY VARIABLE AREA ELEMENT ", n)) return;
  }
}
}  // namespace

PolygonUse FirstPolygonUser(std::int32_t polygon) {
  // Polygon 0 asks for the user of whichever polygon comes first; another number asks about that
  // polygon alone. Values of p below 1 mean no polygon and never match, even when 0 is asked.
  const auto uses = [polygon](std::int32_t p) { return p >= 1 && (polygon == 0 || p == polygon); };
  const auto named = [](std::int32_t p, const char* what, std::int32_t n) {
    return PolygonUse{p, std::string(what) + std::to_string(n)};
  };
  // Variable area elements, kind by kind.
  PolygonUse found;
  ForEachVarel([&](std::int32_t, std::int32_t p, const char* kind, std::int32_t n) {
    if (uses(p)) found = named(p, kind, n);
    // Returning true ends the walk at the first match; otherwise a later match would replace it in
    // found.
    return uses(p);
  });
  // ForEachVarel returns nothing, so a nonempty user name is the sign that it stopped on a match.
  if (!found.user.empty()) return found;
  std::complex<double> z;
  std::int32_t layer = 0;
  // A contour entered without elements yet still holds its polygon.
  if (polygon == 0 && !IsTrue(LfMlNoContours())) return {0, "A VARIABLE AREA ELEMENT CONTOUR"};
  for (std::int32_t w = 1; w <= WaCount(); ++w) {
    std::int32_t boundary = 0, p = -1;
    double Q = 0.0, radius = 0.0;
    // The boundaries of a well are read by rising j until WaGet no longer answers TRUE, so their
    // number need not be known beforehand.
    for (std::int32_t j = 1; IsTrue(WaGet(w, j, boundary, layer, z, Q, radius, p)); ++j)
      if (uses(p)) return named(p, "WELL AREA ELEMENT ", w);
  }
  // A well typed in the exact form takes its polygons' corners again at each solve.
  for (std::int32_t n = 1; n <= WarelTypedWells.count; ++n) {
    const WaTypedWell& t = WarelTypedWells.well(n);
    if (!IsTrue(t.exact)) continue;
    // Boundaries count from 1 but the polygon array from 0: b1 = 2 with nb = 3 reads entries 1, 2
    // and 3. A b1 of 0 gives no pass at all, and the row limit keeps the index inside the table.
    for (std::int32_t b = t.b1; b >= 1 && b < t.b1 + t.nb && b <= kWaBoundaryRows; ++b)
      if (uses(t.polygon[b - 1])) return named(t.polygon[b - 1], "BESSEL WELL ", n);
  }
  for (std::int32_t n = 1; n <= AquitardPoints.polygonCount; ++n) {
    // The number in the polygon store is what is compared; the message names the aquitard polygon
    // by its own number n.
    const std::int32_t p = AquitardPoints.polygons(n).storePolygon;
    if (uses(p)) return named(p, "AQUITARD POLYGON ", n);
  }
  // An empty user name tells the caller that no user was found.
  return {};
}

// [SECTION] Elements beyond the layers
namespace {
// Elements each family holds outside a stack of `layers` layers: in a layer below its last one, or
// leaky between layers it does not have.
struct ElementsOutside {
  const char* name;
  const char* names;
  std::int32_t count;
};
std::vector<ElementsOutside> CountElementsOutside(std::int32_t layers) {
  // Yields a bool that the sums below add as 0 or 1.
  const auto beyond = [layers](std::int32_t layer) { return layer > layers; };
  std::int32_t wells = 0, lines = 0, arels = 0, refs = 0, flows = 0, doublets = 0, droots = 0, curels = 0,
               warels = 0, varels = 0;
  for (std::int32_t i = 1; i <= WellArrays.wlCount; ++i) wells += beyond(WellArrays.wlLayer(i));
  for (std::int32_t i = 1; i <= LinesinkArrays.lsCount; ++i) lines += beyond(LinesinkArrays.lsLayer(i));
  // A leaky area element is tested by its side, which lies between two layers: 3 layers have sides
  // 1 and 2, so side 3 is already outside, although layer 3 is not.
  for (std::int32_t i = 1; i <= ArelData.narel; ++i)
    arels += ArelData.jarkind(i) == kArLeaky ? ArelData.jarside(i) > layers - 1 : beyond(ArelData.jarlayer(i));
  // Starts just past the stack, so each entry found is outside it. Both limits are needed because
  // the reference and uniform flow tables are read with the same index.
  for (std::int32_t l = layers + 1; l <= nRfMxL && l <= kMaxLayers; ++l) {
    refs += IsTrue(RefPoints.set(l));
    flows += GivenData.gvUniformQ0(l) != 0.0f;
  }
  for (std::int32_t i = 1; i <= DoubletData.dbCount; ++i) doublets += beyond(DoubletData.dbLayer(i));
  for (std::int32_t i = 1; i <= DrootData.count; ++i) droots += beyond(DrootData.layer(i));
  for (std::int32_t s = 1; s <= CuGetNumStrings(); ++s) curels += beyond(CuGetLayer(s));
  for (std::int32_t w = 1; w <= WaCount(); ++w) {
    std::int32_t boundary = 0, layer = 0, p = 0;
    std::complex<double> z;
    double Q = 0.0, radius = 0.0;
    // Gathers over the boundaries so that a well with several of them outside the stack still
    // counts once.
    bool out = false;
    for (std::int32_t j = 1; IsTrue(WaGet(w, j, boundary, layer, z, Q, radius, p)); ++j)
      out = out || beyond(layer) || boundary > layers;
    warels += out;
  }
  ForEachVarel([&](std::int32_t layer, std::int32_t, const char*, std::int32_t) {
    varels += beyond(layer);
    // Never stops the walk: the count needs every variable area element, unlike the search in
    // FirstPolygonUser.
    return false;
  });
  // The rows keep a fixed order and are present even with a count of 0, since
  // ElementsBetweenStacks pairs two such lists by index.
  return {{"WELL", "WELLS", wells},
          {"LINE SINK", "LINE SINKS", lines},
          {"AREA ELEMENT", "AREA ELEMENTS", arels},
          {"REFERENCE POINT", "REFERENCE POINTS", refs},
          {"UNIFORM FLOW", "UNIFORM FLOWS", flows},
          {"DOUBLET", "DOUBLETS", doublets},
          {"DOUBLE-ROOT ELEMENT", "DOUBLE-ROOT ELEMENTS", droots},
          {"CURVILINEAR STRING", "CURVILINEAR STRINGS", curels},
          {"WELL AREA ELEMENT", "WELL AREA ELEMENTS", warels},
          {"VARIABLE AREA ELEMENT", "VARIABLE AREA ELEMENTS", varels}};
}
}  // namespace

std::string ElementsBetweenStacks(std::int32_t fewer, std::int32_t more) {
  const std::vector<ElementsOutside> outFewer = CountElementsOutside(fewer);
  const std::vector<ElementsOutside> outMore = CountElementsOutside(more);
  std::string said;
  for (std::size_t k = 0; k < outFewer.size(); ++k) {
    // What lies outside the smaller stack but inside the larger. With wells in layers 3 and 5,
    // fewer = 2 and more = 4, the counts are 2 and 1, and the text says 1 WELL.
    const std::int32_t n = outFewer[k].count - outMore[k].count;
    // Skips families without a difference; when fewer is not below more, no family has one and the
    // text stays empty.
    if (n <= 0) continue;
    if (!said.empty()) said += ", ";
    said += std::to_string(n) + " " + (n == 1 ? outFewer[k].name : outFewer[k].names);
  }
  return said;
}

// [SECTION] Moves of the origin
// Each family holds its positions again through the move and builds what it derives from them.
namespace {
// Wells, line sinks, the given elements, doublets, measured heads, polygons and zone points.
void MoveAquiferFamilies(const OriginMove& move) {
  WlMoveOrigin(move);
  LsMoveOrigin(move);
  GvMoveOrigin(move);
  // The polygons before what is built on them: zones and doublets along their sides.
  BnMoveOrigin(move);
  AqMoveOrigin(move);
  MheadMoveOrigin(move);
  DbMoveOrigin(move);
}

// Area elements, aquitard points, varels, warels and Bessel wells, density points.
void MoveAreaFamilies(const OriginMove& move) {
  ArMoveOrigin(move);
  AtMoveOrigin(move);
  MlMoveOrigin(move);
  WaMoveOrigin(move);
  BwMoveOrigin(move);
  VdMoveOrigin(move);
}

// Curvilinear strings, inhomogeneity strings, double-root elements, superblocks.
void MoveStringFamilies(const OriginMove& move) {
  CuMoveOrigin(move);
  StrMoveOrigin(move);
  DrMoveOrigin(move);
  SbMoveOrigin(move);
  // Evaluation caches filled at the old positions (generation-keyed memos of the field, the strings
  // and the checks) answer no more; coincident control points are looked for again.
  AdvanceModelGeneration();
  CpCheckReset();
}
}  // namespace

void MoveModelPositions(const OriginMove& move) {
  // The string group must stay last: it ends by advancing the model generation, and a family moved
  // after that could leave remembered results from its old positions in force.
  MoveAquiferFamilies(move);
  MoveAreaFamilies(move);
  MoveStringFamilies(move);
}

}  // namespace engine
