/*
 * Moves aquitard data points between the model lists, the engine, the canvas, the property panels
 * and the model file. UseAquitards hooks the list operations into the aquitard handlers of the
 * ArrayContainer_c, and the rest of the program reaches most of them through that table.
 * PutAquitards clears the engine's points and sends them again polygon by polygon, while
 * AquitardsFromNURVA fits the length of each kind list to the engine's counts and then refills
 * every point by its number. Both are gated by change marks, and a push ends by resetting them. A
 * point's selected flag and its place in the selected list are separate, so code that changes one
 * has to change the other.
 */
#include "gui/model/Aquitards.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "gui/core/Canvas.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/External.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/CurrentLists.hpp"
#include "gui/model/PanelHost.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Wells.hpp"

namespace aem {

// The static is built on the first call and shared from then on. Constructors read it once, so
// editing a default affects points made later and leaves existing ones alone.
AquitardDefaults& AquitardDefaultsOf() {
  static AquitardDefaults defaults;
  return defaults;
}

namespace {

constexpr const char* kTypeOrder[] = {type_name::kResistanceAT, type_name::kHeadAT, type_name::kLeakyAT,
                                      type_name::kMResistanceAT, type_name::kMHeadAT};

using namespace current_lists;  // the lists' canvas, pen, values and layer

// Falls back to pen 1 while there are no lists or no foregroundPen service is set, so drawing
// works before the program is fully wired.
std::int32_t ForegroundPen() {
  if (arrays != nullptr && arrays->Services().foregroundPen) return arrays->Services().foregroundPen();
  return 1;
}

// Gives exactly 1 or 0, because callers compare it with and store it as m_boundary. Without list
// values the top side is taken.
std::int32_t ActiveSideTop() {
  const Values_c* values = ListValues();
  return values == nullptr || values->IsBoundaryTop() ? 1 : 0;
}

// The pen of a kind on the canvas background: -1 leaves the pen as it is.
std::int32_t KindPen(const char* type) {
  // The resistance kinds return before the background matters. Of the others only the leaky kind
  // is told apart, so head and multi head share a pen: background 6 gives 20 for leaky and 18 for
  // both head kinds.
  const std::int32_t b = BackgroundIndex();
  const std::string_view t = type;
  if (t == type_name::kResistanceAT || t == type_name::kMResistanceAT) return ForegroundPen();
  const bool leaky = t == type_name::kLeakyAT;
  if (b == 9 || b == 17) return leaky ? 3 : 1;
  if (b == 6) return leaky ? 20 : 18;
  return -1;
}

// The single-precision value a panel field holds, widened.
double Single(double v) {
  // The volatile store forces a real rounding to float, where a compiler might otherwise keep
  // extra precision. 0.1 comes back as about 0.10000000149, the same value a float field would
  // hold.
  volatile float f = static_cast<float>(v);
  return f;
}

FixedKind KindOf(const AT_c& point) {
  // Value-initialised so that the result is defined even if FixedKindOf finds no match and leaves
  // it untouched.
  FixedKind kind{};
  FixedKindOf(point.GetTypeName(), kind);
  return kind;
}

// The caller owns the new point until a list has taken it. A kind that is not an aquitard gives
// nullptr.
AT_c* Make(FixedKind kind) {
  switch (kind) {
    case FixedKind::kResistanceAquitards: return new ATRes_c();
    case FixedKind::kHeadAquitards: return new ATHead_c();
    case FixedKind::kLeakyAquitards: return new ATLeaky_c();
    case FixedKind::kMResistanceAquitards: return new ATMRes_c();
    case FixedKind::kMHeadAquitards: return new ATMHead_c();
    default: return nullptr;
  }
}

std::int32_t EngineCount(FixedKind kind) {
  switch (kind) {
    case FixedKind::kResistanceAquitards: return ENGatcountres();
    case FixedKind::kHeadAquitards: return ENGatcounthead();
    case FixedKind::kLeakyAquitards: return ENGatcountleak();
    case FixedKind::kMResistanceAquitards: return ENGatcountmres();
    case FixedKind::kMHeadAquitards: return ENGatcountmhead();
    default: return 0;
  }
}


std::string Fixed3(double v) {
  // The cast to float bounds the length: the largest float has 39 digits before the point, so
  // sign, digits, point, three decimals and terminator need 45 characters at most.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<float>(v));
  return buffer;
}

}  // namespace

// [SECTION] AT_c
AT_c::AT_c() : m_delta(AquitardDefaultsOf().delta) {}

// Called from the destructors of the concrete kinds and not from a base destructor, because there
// the object still has its concrete type and its virtual overrides can be reached. A new kind
// needs the same call in its own destructor.
void AT_c::Release() {
  ClosePropertyDialog(this);
  ReleaseModelObject(this);
}

void AT_c::DrawShape() {
  if (CanvasSink* canvas = Canvas()) DrawSquareMarker(*canvas, m_position, 5);
}

void AT_c::Draw() {
  // Selection wins over highlighting, and highlighting over the kind's own pen. When KindPen gives
  // -1, the marker is drawn with whatever pen was set last.
  if (IsSelected()) {
    SetPen(kSelectedPen);
  } else if (IsObjectHighlighted(this)) {
    SetPen(kHighlightedPen);
  } else if (const std::int32_t pen = KindPen(GetTypeName()); pen >= 0) {
    SetPen(pen);
  }
  DrawShape();
}

bool AT_c::IsOnLayer(std::int32_t layer, std::int32_t top) const {
  // m_boundary is compared as a number, so top has to be exactly 1 or 0. The leaky kind overrides
  // this because its m_boundary is a bed number.
  return m_layer == layer && m_boundary == top;
}

void AT_c::PutPolygon(PolygonBase_c* polygon) {
  // Returning early keeps the point from being added twice to the same polygon and from being
  // marked as changed for nothing.
  if (polygon == m_polygon) return;
  // A point read again onto another polygon leaves the one it was on.
  if (auto* old = dynamic_cast<Polygon_c*>(m_polygon)) old->RemoveElement(this);
  m_polygon = polygon;
  // A null or non-Polygon_c polygon fails the cast, so the point then just refers to it without
  // being entered in an element list.
  if (auto* p = dynamic_cast<Polygon_c*>(polygon)) p->AddElement(this);
  m_changed = true;
}

std::int32_t AT_c::PutZone(std::int32_t layer, std::int32_t index, std::int32_t /*top*/) {
  // The index counts from 0 and the engine from 1, so the first polygon, index 0, is sent as 1.
  return ENGataddpolygon(layer, index + 1);
}

void AT_c::PutValues(const double* first, const double* second, std::int32_t count, double value) {
  // The engine call takes the side as 1 for top and 2 for bottom, whereas m_boundary uses 1 and 0.
  // Both forms are passed.
  const std::int32_t side = m_boundary != 0 ? 1 : 2;
  const double position[2] = {m_position.real(), m_position.imag()};
  ENGataddelement(EngineKind(), m_layer, side, m_boundary, m_zone, position, m_delta, value, first, second, count,
                  m_engineLabel);
  // The engine now holds the same data as the point, so the point no longer counts as changed.
  m_changed = false;
}

// [SECTION] Single-value kinds
void ATSingle_c::Write(std::FILE* file) {
  PutModelLine(file, "  ", {"delta", ValueWord(m_delta)});
  PutModelLine(file, "  ", {DoubleWord(m_position.real()), DoubleWord(m_position.imag()), ValueWord(m_value),
                            LabelWord(LabelText())});
}

void ATSingle_c::Put() { PutValues(nullptr, nullptr, 2, m_value); }

void ATSingle_c::FetchFromEngine(std::int32_t i) {
  std::int32_t n = i, storePolygon = 0, rows = 0, labelLength = 0;
  std::int32_t label[kEngineLabelLength] = {};
  double position[2] = {m_position.real(), m_position.imag()};
  double unused = 0.0;
  // The pair arguments have no meaning for a single-value kind, so both point at one dummy number.
  ENGatgetelement(EngineKind(), m_layer, m_boundary, n, position, m_delta, m_value, &unused, &unused, rows,
                  storePolygon, label, labelLength);
  TakeEnginePosition({position[0], position[1]});
  // The engine names the polygon by its own number, which the lists translate back into an object.
  // This has to come before m_changed is cleared, since PutPolygon sets that mark when the polygon
  // differs.
  if (arrays != nullptr) PutPolygon(dynamic_cast<PolygonBase_c*>(arrays->PolygonOfEngineNumber(storePolygon)));
  SetLabelFromEngine(label, labelLength);
  m_changed = false;
}

ATRes_c::ATRes_c() {
  // Only this kind starts on the side that is active in the lists; the head and multi kinds start
  // on the top.
  m_boundary = ActiveSideTop();
  m_value = AquitardDefaultsOf().rResistance;
}
ATRes_c::~ATRes_c() { Release(); }

ATHead_c::ATHead_c() {
  m_boundary = 1;
  m_value = AquitardDefaultsOf().head;
}
ATHead_c::~ATHead_c() { Release(); }

ATLeaky_c::ATLeaky_c() {
  // For this kind m_boundary is the separating bed, so a new point starts on bed 1, with m_layer
  // set to match.
  m_boundary = 1;
  m_layer = 1;
  m_value = AquitardDefaultsOf().lResistance;
}
ATLeaky_c::~ATLeaky_c() { Release(); }

bool ATLeaky_c::IsOnLayer(std::int32_t layer, std::int32_t top) const {
  // Layer and side are first turned into the bed they border, and that bed is compared with the
  // point's own.
  return SBed(top != 0, layer) == m_boundary;
}

void ATLeaky_c::SetLayer(std::int32_t bed) {
  if (bed == m_boundary) return;
  // The bed is stored in m_boundary, which is also what GetLayer returns. m_layer lags behind
  // until Put or FetchFromEngine brings it in line.
  m_boundary = bed;
  m_changed = true;
}

void ATLeaky_c::Put() {
  // PutValues sends m_layer, which SetLayer does not update, so without this copy the engine would
  // get the old bed.
  m_layer = m_boundary;
  ATSingle_c::Put();
}

void ATLeaky_c::FetchFromEngine(std::int32_t i) {
  ATSingle_c::FetchFromEngine(i);
  m_layer = m_boundary;
}

// [SECTION] Multi kinds
ATMulti_c::ATMulti_c() { m_boundary = 1; }
ATMRes_c::~ATMRes_c() { Release(); }
ATMHead_c::~ATMHead_c() { Release(); }

double ATMulti_c::Value(std::int32_t i) const {
  return i >= 0 && i < static_cast<std::int32_t>(m_values.size()) ? m_values[i] : 0.0;
}
double ATMulti_c::SeparatingHead(std::int32_t i) const {
  return i >= 0 && i < static_cast<std::int32_t>(m_separatingHeads.size()) ? m_separatingHeads[i] : 0.0;
}
void ATMulti_c::SetPair(std::int32_t i, double value, double separatingHead) {
  if (i < 0) return;
  // Both vectors grow to reach the index and the gap is filled with 0: setting pair 2 on an empty
  // point leaves three pairs, the first two being 0 and 0.
  if (static_cast<std::int32_t>(m_values.size()) <= i) m_values.resize(i + 1, 0.0);
  if (static_cast<std::int32_t>(m_separatingHeads.size()) <= i) m_separatingHeads.resize(i + 1, 0.0);
  m_values[i] = value;
  m_separatingHeads[i] = separatingHead;
}

void ATMulti_c::Write(std::FILE* file) {
  PutModelLine(file, "  ", {"delta", ValueWord(m_delta)});
  PutModelLine(file, "  ", {DoubleWord(m_position.real()), DoubleWord(m_position.imag()), LabelWord(LabelText())});
  // The pairs follow the position line one per line, and the closing "return" ends them, as their
  // number is not written.
  for (std::int32_t i = 0; i < m_valueCount; ++i) PutModelLine(file, "  ", {ValueWord(Value(i)), ValueWord(SeparatingHead(i))});
  std::fprintf(file, "  return\n");
}

void ATMulti_c::Put() {
  const std::int32_t n = std::max(m_valueCount, 0);
  // One element more than needed, so that a point without pairs still passes a valid address for
  // both arrays.
  std::vector<double> first(static_cast<std::size_t>(n) + 1, 0.0), second(first.size(), 0.0);
  for (std::int32_t i = 0; i < n; ++i) {
    first[i] = Value(i);
    second[i] = SeparatingHead(i);
  }
  PutValues(first.data(), second.data(), n, 0.0);
}

void ATMulti_c::FetchFromEngine(std::int32_t i) {
  // The number of pairs is asked for first because the buffers must be large enough before the
  // engine fills them.
  const std::int32_t rows =
      EngineKind() == kAtKindMResistance ? ENGatmresistancecount(i) : ENGatmheadcount(i);
  std::vector<double> first(static_cast<std::size_t>(std::max(rows, 0)) + 1, 0.0), second(first.size(), 0.0);
  std::int32_t n = i, storePolygon = 0, count = 0, labelLength = 0;
  std::int32_t label[kEngineLabelLength] = {};
  double position[2] = {m_position.real(), m_position.imag()};
  double unused = 0.0;
  ENGatgetelement(EngineKind(), m_layer, m_boundary, n, position, m_delta, unused, first.data(), second.data(), count,
                  storePolygon, label, labelLength);
  TakeEnginePosition({position[0], position[1]});
  // Limits the reported count to the rows asked for, so the copies below stay inside the buffers.
  // With 3 rows the buffers hold 4 numbers, and a count of 5 would be cut to 3.
  count = std::clamp(count, 0, std::max(rows, 0));
  m_values.assign(first.begin(), first.begin() + count);
  m_separatingHeads.assign(second.begin(), second.begin() + count);
  m_valueCount = count;
  if (arrays != nullptr) PutPolygon(dynamic_cast<PolygonBase_c*>(arrays->PolygonOfEngineNumber(storePolygon)));
  SetLabelFromEngine(label, labelLength);
  m_changed = false;
}

// [SECTION] Property panels
void ATRes_c::PopupModal(PanelDrawer& panels) { panels.DrawPanel(*this); }
void ATHead_c::PopupModal(PanelDrawer& panels) { panels.DrawPanel(*this); }
void ATLeaky_c::PopupModal(PanelDrawer& panels) { panels.DrawPanel(*this); }

const char* AquitardPanelTitle(const ATSingle_c& point) {
  const std::string_view type = point.GetTypeName();
  if (type == type_name::kHeadAT) return aquitard_msg::kHeadTitle;
  if (type == type_name::kLeakyAT) return aquitard_msg::kLeakyTitle;
  // Every type other than head and leaky ends here, so a new single-value kind needs its own test
  // above.
  return aquitard_msg::kResistanceTitle;
}

const char* AquitardValueName(const ATSingle_c& point) {
  return std::string_view(point.GetTypeName()) == type_name::kHeadAT ? "Head" : "Resistance";
}

AquitardPanelFields AquitardPanelFieldsOf(const ATSingle_c& point) {
  AquitardPanelFields fields;
  fields.position = point.GetPosition();
  fields.label = point.GetLabel();
  fields.delta = Fixed3(point.GetDelta());
  fields.value = Fixed3(point.GetValue());
  return fields;
}

bool ApplyAquitardPanel(ATSingle_c& point, const AquitardPanelFields& fields, std::string& error) {
  double delta = 0.0, value = 0.0;
  // All checks come before the first change to the point, so a refusal leaves it exactly as it
  // was.
  if (!ParsePanelNumber(fields.delta, delta)) {
    error = "Delta: '" + fields.delta + "' is not a number.";
    return false;
  }
  if (!ParsePanelNumber(fields.value, value)) {
    error = std::string(AquitardValueName(point)) + ": '" + fields.value + "' is not a number.";
    return false;
  }
  // A resistance divides the head difference across its boundary, as the engine's input requires.
  if (std::string_view(point.GetTypeName()) != type_name::kHeadAT && !PositiveSingle(value)) {
    error = std::string(AquitardValueName(point)) + ": the value must be greater than 0.";
    return false;
  }
  // An empty string means that the label is accepted. The current label is passed along for
  // comparison with the new one.
  error = LabelRefusal(fields.label, point.GetLabel());
  if (!error.empty()) return false;
  point.Unhighlight();
  point.Move(fields.position);
  point.SetLabel(fields.label);
  // The typed number is compared after rounding to single precision, and a delta that counts as
  // the same is neither stored nor marked as changed.
  if (!IsSameValue(Single(delta), point.GetDelta())) {
    point.SetDelta(Single(delta));
    point.SetChanged(true);
  }
  if (!IsSameValue(Single(value), point.GetValue())) {
    point.SetValue(Single(value));
    point.SetChanged(true);
  }
  // Comes last so that whatever reacts to the change finds position, label and numbers already
  // updated.
  PropagateObjectChange(&point);
  return true;
}

// [SECTION] Aquitard operations of the lists
std::int32_t& AquitardTotal(ArrayContainer_c& lists) { return lists.AquitardTotal(); }

std::int32_t AquitardCount(const ArrayContainer_c& lists) {
  std::int32_t n = 0;
  for (FixedKind kind : kAquitardKinds) n += lists.Fixed(kind).all.Count();
  return n;
}

AT_c* NewAquitard(ArrayContainer_c& lists, FixedKind kind) {
  // The limit covers the five kinds together: with 4000 points one more is made, with 4001 none
  // is.
  if (AquitardCount(lists) + 1 > kAquitardListCapacity) return nullptr;
  AT_c* point = Make(kind);
  if (point == nullptr) return nullptr;
  // The list takes ownership only when Append succeeds. On failure the point is still owned here
  // and has to be deleted.
  if (!lists.Fixed(kind).all.Append(point)) {
    delete point;
    return nullptr;
  }
  return point;
}

bool CanAddAquitard(ArrayContainer_c& lists, const std::string& typeName, const AEMObject_c* polygon,
                    bool adding) {
  // With adding false the present counts are tested, otherwise the counts as they would be after
  // one more point. At 4001 points the first form passes and the second is refused.
  const std::int32_t n = AquitardCount(lists) + (adding ? 1 : 0);
  if (n > kAquitardListCapacity) {
    ShowErrorMessage(FormatCount(aquitard_msg::kMaxPoints, kAquitardListCapacity));
    return false;
  }
  if (const std::int32_t engineMax = ENGatmaxpoints(); n > engineMax) {
    ShowErrorMessage(FormatCount(aquitard_msg::kMaxPoints, engineMax));
    return false;
  }
  const KindHandlers& polygons = lists.Handlers(ModelKind::kPolygons);
  // Without a polygon, or without a handler to count its nodes, the count is 0 and the node limit
  // has nothing to act on.
  const std::int32_t nodes = polygon != nullptr && polygons.nodeCount ? polygons.nodeCount(polygon) : 0;
  if (const std::int32_t maxNodes = ENGatmaxpolygonnodes(); nodes > maxNodes) {
    ShowErrorMessage(FormatCount(aquitard_msg::kMaxNodes, maxNodes));
    return false;
  }
  std::int32_t zones = 0, zoneNodes = 0, elementNodes = 0;
  lists.CountPolyElements("AT", zones, zoneNodes, elementNodes);
  if (polygon != nullptr && polygons.countElements) {
    // A polygon that already holds a zone of the type on the layer and side needs no new one.
    const bool leaky = typeName == type_name::kLeakyAT;
    Values_c* values = lists.Services().values;
    // A leaky point lies on a bed, so the bed from the values stands in for the layer and the side
    // is 0, matching ATLeaky_c, whose IsTop is false.
    const std::int32_t layer = leaky ? (values != nullptr ? values->SBed() : ActiveLayer()) : ActiveLayer();
    const std::int32_t side = leaky ? 0 : ActiveSideTop();
    // Only the polygon limit is still untested here, and a zone that exists already does not raise
    // that number, so the answer is final.
    if (polygons.countElements(polygon, typeName, layer, side) > 0) return true;
  }
  if (const std::int32_t maxPolygons = ENGatmaxpolygons(); zones + (adding ? 1 : 0) > maxPolygons) {
    ShowErrorMessage(FormatCount(aquitard_msg::kMaxPolygons, maxPolygons));
    return false;
  }
  return true;
}

bool DeleteAquitard(ArrayContainer_c& lists, AT_c* point) {
  // The point must leave the lists before it is destroyed, or they would keep a dangling pointer.
  if (!UnlistFixed(lists, point)) return false;
  delete point;
  return true;
}

void DeleteSelectedAquitards(ArrayContainer_c& lists) {
  for (FixedKind kind : kAquitardKinds) {
    FixedList& selected = lists.Fixed(kind).selected;
    // The first entry is taken again each time, as unlisting shortens the list and would upset an
    // iterator or a running index.
    while (selected.Count() > 0) {
      auto* point = static_cast<AT_c*>(selected[0]);
      if (!UnlistFixed(lists, point)) {
        // A point that cannot be unlisted is not destroyed, but it must still leave this list, or
        // the loop would meet it again forever.
        selected.Remove(point);
        continue;
      }
      delete point;
    }
  }
}

bool SelectAquitardAt(ArrayContainer_c& lists, FixedKind kind, std::complex<double> point, double distance) {
  FixedKindLists& l = lists.Fixed(kind);
  for (AEMObject_c* o : l.layer) {
    auto* at = static_cast<AT_c*>(o);
    // The first point within the distance ends the search, so one click changes one point even
    // where markers overlap.
    if (!at->IsNear(point, distance)) continue;
    at->ToggleSelected();
    if (at->IsSelected()) {
      l.selected.Append(at);
    } else {
      l.selected.Remove(at);
    }
    // Redrawn after the toggle because Draw picks its pen from the selected flag.
    at->Redraw();
    return true;
  }
  return false;
}

void DrawAquitards(ArrayContainer_c& lists) {
  // The pen is set once per group and only the shapes are drawn, so selected and highlighted
  // points get their kind's pen here too. On backgrounds other than 6, 9 and 17 KindPen gives -1
  // for head and leaky, and this foreground pen then serves all the kinds.
  SetPen(ForegroundPen());
  for (FixedKind kind : {FixedKind::kResistanceAquitards, FixedKind::kMResistanceAquitards}) {
    for (AEMObject_c* o : lists.Fixed(kind).layer) o->DrawShape();
  }
  if (const std::int32_t pen = KindPen(type_name::kHeadAT); pen >= 0) SetPen(pen);
  for (FixedKind kind : {FixedKind::kHeadAquitards, FixedKind::kMHeadAquitards}) {
    for (AEMObject_c* o : lists.Fixed(kind).layer) o->DrawShape();
  }
  if (const std::int32_t pen = KindPen(type_name::kLeakyAT); pen >= 0) SetPen(pen);
  for (AEMObject_c* o : lists.Fixed(FixedKind::kLeakyAquitards).layer) o->DrawShape();
}

void DrawSelectedAquitards(ArrayContainer_c& lists) {
  for (FixedKind kind : kAquitardKinds) {
    // No pen is set, so the caller has to choose it before calling.
    for (AEMObject_c* o : lists.Fixed(kind).selected) o->DrawShape();
  }
}

void PutAquitards(ArrayContainer_c& lists) {
  Values_c* values = lists.Services().values;
  // Nothing is sent unless the aquitards are marked as changed. When they are, the engine's points
  // are cleared and everything is sent, not just the points that differ.
  if (values == nullptr || !values->IsChanged(kChangeAquitards)) return;
  ENGsolinit();
  ENGatclear();
  bool any = false;
  // Counts the polygons that are not area elements, including those without any aquitard point, so
  // that it stays in step with the engine's polygon numbers. With a polygon A, an area element and
  // a polygon B, A gets 0 and B gets 1, which PutZone turns into 1 and 2.
  std::int32_t k = 0;
  for (AEMObject_c* o : lists.Polygons()) {
    auto* polygon = static_cast<Polygon_c*>(o);
    if (IsArelPolygon(polygon)) continue;
    for (const char* type : kTypeOrder) {
      // Zones go before the points, since each point is sent together with a zone number.
      polygon->PutZones(type, k);
      if (polygon->PutElements(type) != 0) any = true;
    }
    ++k;
  }
  // The solution and the grid are only renewed when at least one polygon has put a point.
  if (any) {
    std::int32_t flag = 1;
    ENGsolveatardpoints(flag);
    ENGreadgridraster();
  }
  // Both marks are cleared: the engine's, so that the next rebuild does not read back what was
  // just sent, and the lists', so that the next push does not repeat it.
  ENGatsetchanged(0);
  values->ClearChanged(kChangeAquitards);
}

void AquitardsFromNURVA(ArrayContainer_c& lists) {
  // A change on the bn side also calls for a rebuild, even when the aquitards themselves are not
  // marked.
  if (!ENGatchanged() && !ENGbnchanged()) return;
  std::int32_t counts[5] = {};
  const std::int32_t before = AquitardCount(lists);
  for (int k = 0; k < 5; ++k) {
    const FixedKind kind = kAquitardKinds[k];
    FixedList& all = lists.Fixed(kind).all;
    const std::int32_t n = std::max(EngineCount(kind), 0);
    counts[k] = n;
    // The sum is the old total with this kind's count replaced by the engine's. With 4000 points,
    // 10 of them of this kind, and 12 in the engine, it is 4000 - 10 + 12 - 1 = 4001 and the
    // program stops, as 4002 points would not fit.
    if (before - all.Count() + n - 1 >= kAquitardListCapacity) DumpModelAndStop(aquitard_msg::kCannotAllocate);
    // Existing points are kept and only the shortfall is made; the next pass fills old and new
    // ones alike.
    for (std::int32_t i = all.Count(); i < n; ++i) {
      if (!all.Append(Make(kind))) DumpModelAndStop(aquitard_msg::kCannotAllocate);
    }
  }
  AquitardTotal(lists) = counts[0] + counts[1] + counts[2] + counts[3] + counts[4];
  for (int k = 0; k < 5; ++k) {
    const FixedKind kind = kAquitardKinds[k];
    FixedKindLists& l = lists.Fixed(kind);
    // Flags are reset before the list is cleared, since after a rebuild a point may stand for a
    // different engine point and the old selection would have no meaning.
    for (AEMObject_c* o : l.selected) o->ToggleSelected();
    l.selected.Clear();
    // Points are matched by place alone: entry i - 1 of the list takes the engine's point i of
    // that kind.
    for (std::int32_t i = 1; i <= counts[k] && i <= l.all.Count(); ++i) static_cast<AT_c*>(l.all[i - 1])->FetchFromEngine(i);
    // The surplus is taken from the end, so the points just filled keep their places.
    while (l.all.Count() > counts[k]) {
      auto* surplus = static_cast<AT_c*>(l.all[l.all.Count() - 1]);
      UnlistFixed(lists, surplus);
      delete surplus;
    }
  }
}

// One "atard" block per layer: each polygon that carries points of the layer is opened once and
// takes all of them, side by side and kind by kind (the engine makes an aquitard polygon at every
// POLY, so a polygon named again would come back as another one).
void WriteAquitards(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly) {
  struct Section {
    FixedKind kind;
    std::int32_t side;
  };
  // Top comes before bottom within a kind. The leaky kind appears once, with side 0, because its
  // points have no side.
  static constexpr Section kSections[] = {
      {FixedKind::kResistanceAquitards, 1},  {FixedKind::kResistanceAquitards, 0}, {FixedKind::kLeakyAquitards, 0},
      {FixedKind::kHeadAquitards, 1},        {FixedKind::kHeadAquitards, 0},       {FixedKind::kMResistanceAquitards, 1},
      {FixedKind::kMResistanceAquitards, 0}, {FixedKind::kMHeadAquitards, 1},      {FixedKind::kMHeadAquitards, 0}};
  const KindHandlers& polygons = lists.Handlers(ModelKind::kPolygons);
  // Without a key no polygon can be named in the file, so nothing is written at all.
  if (!polygons.key) return;
  bool open = false;
  for (AEMObject_c* polygon : lists.Polygons()) {
    if (polygons.isArel && polygons.isArel(polygon)) continue;
    bool named = false;
    for (const Section& section : kSections) {
      const FixedKindLists& l = lists.Fixed(section.kind);
      // The first match shows that the section is not empty and supplies its keywords and type
      // name. The points themselves are written by writeElements.
      const AT_c* first = nullptr;
      for (AEMObject_c* o : selectedOnly ? l.selected : l.all) {
        const auto* at = static_cast<const AT_c*>(o);
        // For leaky points GetLayer returns the bed, so the layer argument is matched against bed
        // numbers there.
        if (at->GetLayer() == layer && at->IsTop() == section.side && at->GetPolygon() == polygon) {
          first = at;
          break;
        }
      }
      if (first == nullptr) continue;
      // The heading waits for the first point found, so a layer without points leaves no empty
      // block, and the closing "return" depends on the same flag.
      if (!open) {
        std::fprintf(file, "atard\n");
        std::fprintf(file, "  layer %d\n", layer);
        open = true;
      }
      if (!named) {
        std::fprintf(file, "  polygon %s\n", polygons.key(polygon).c_str());
        named = true;
      }
      std::fprintf(file, "  %s\n", first->GetSideKeyword(section.side).c_str());
      std::fprintf(file, "  %s\n", first->GetKeyword().c_str());
      if (polygons.writeElements) {
        polygons.writeElements(polygon, file, first->GetTypeName(), layer, section.side, selectedOnly);
      }
    }
  }
  if (open) std::fprintf(file, "  return\n");
}

void UseAquitards(ArrayContainer_c& lists) {
  KindHandlers& h = lists.Handlers(ModelKind::kAquitards);
  h.put = PutAquitards;
  h.get = AquitardsFromNURVA;
  h.draw = DrawAquitards;
  h.drawSelected = DrawSelectedAquitards;
  h.deleteSelected = DeleteSelectedAquitards;
  h.deleteObject = [](ArrayContainer_c& l, AEMObject_c* o) { return DeleteAquitard(l, dynamic_cast<AT_c*>(o)); };
  h.selectElement = [](ArrayContainer_c& l, AEMObject_c* o) {
    auto* at = dynamic_cast<AT_c*>(o);
    // A point that is already selected is left alone; toggling would deselect it, and appending
    // would list it twice.
    if (at == nullptr || at->IsSelected()) return;
    at->ToggleSelected();
    l.Fixed(KindOf(*at)).selected.Append(at);
  };
  h.write = WriteAquitards;
  // Checks the present model against the limits, with no polygon and no extra point counted.
  h.countCheck = [](ArrayContainer_c& l, const std::string& type) { return CanAddAquitard(l, type, nullptr, false); };
}

}  // namespace aem
