/*
 * Keeps the varels, elements tied to polygons, in step between the front end's lists, the engine
 * and the model file. GetVarels sizes the kind lists to the engine's counts and refills each
 * object; PutVarels clears the engine and pushes the lists polygon by polygon, then the area
 * elements, which are varels on an AREL polygon. Change flags on both sides decide whether either
 * does any work. List indices start at 0 and engine numbers at 1, so the conversions between them
 * matter throughout. UseVarels enters these operations in the lists' handler table, through which
 * they are reached.
 */
#include "gui/model/Varels.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gui/core/Canvas.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/UiSink.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/PanelHost.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Storages.hpp"

namespace aem {

namespace {

using Cd = std::complex<double>;

// Phreatic varels count towards the totals and take part in selection and drawing, but they are
// absent from kArelKinds, so the area-element loops pass them by.
constexpr FixedKind kVarelKinds[] = {FixedKind::kResistanceVarels, FixedKind::kLeakyVarels,
                                     FixedKind::kGivenVarels, FixedKind::kMResistanceVarels,
                                     FixedKind::kPhreaticVarels};
// The kinds that also make area elements, in the order of the area-element rebuild and push.
constexpr FixedKind kArelKinds[] = {FixedKind::kResistanceVarels, FixedKind::kLeakyVarels, FixedKind::kGivenVarels,
                                    FixedKind::kMResistanceVarels};

// Engine area-element kinds.
constexpr std::int32_t kArGiven = 1;
// The numbers 2, 3 and 4 return as the literal kind in the ENGmladd calls of the matching Put
// methods; given varels take theirs from GetSubKind there.
constexpr std::int32_t kArResistance = 2;
constexpr std::int32_t kArMResistance = 3;
constexpr std::int32_t kArLeaky = 4;

// Null while there are no lists and also when they have no canvas; the drawing code tests the
// result and then draws nothing.
CanvasSink* ListCanvas() { return arrays != nullptr ? arrays->Services().canvas : nullptr; }

void SetPen(std::int32_t pen) {
  if (CanvasSink* canvas = ListCanvas()) canvas->SetPenColor(pen);
}

std::int32_t BackgroundIndex() {
  // Only a GraphicsWindow is asked for its background. For another sink the answer is -1, which
  // KindPen treats as neither grey nor white.
  const auto* window = dynamic_cast<const GraphicsWindow*>(ListCanvas());
  return window != nullptr ? window->GetBackgroundColorIndex() : -1;
}

// The pen of a varel kind on the canvas background; -1 leaves the pen as it is.
std::int32_t KindPen(const char* typeName) {
  // For example, a resistance varel gets pen 1 on grey, 18 on white and -1 elsewhere, while a
  // given one gets 10 on any background. The names are compared by content through string_view,
  // not by pointer.
  const std::int32_t background = BackgroundIndex();
  const bool grey = background == 9 || background == 17;
  const bool white = background == 6;
  const std::string_view type = typeName;
  if (type == type_name::kResistanceVA || type == type_name::kMResistanceVA) return grey ? 1 : white ? 18 : -1;
  if (type == type_name::kLeakyVA) return grey ? 3 : white ? 20 : -1;
  if (type == type_name::kGivenVA || type == type_name::kGivenConstVA) return 10;
  if (type == type_name::kPhreaticVA) return grey ? 0 : white ? 9 : -1;
  return -1;
}


// The const_cast lets the const counting and limit functions reach the shared values through the
// non-const Services().
Values_c* ValuesOf(const ArrayContainer_c& lists) { return const_cast<ArrayContainer_c&>(lists).Services().values; }

std::int32_t ActiveLayer(const ArrayContainer_c& lists) {
  const Values_c* values = ValuesOf(lists);
  return values != nullptr ? values->Layer() : ENGactivelayer();
}

std::int32_t ActiveTop(const ArrayContainer_c& lists) {
  const Values_c* values = ValuesOf(lists);
  // Without values the top counts as the active side. The expression reads as (no values or top) ?
  // 1 : 0.
  return values == nullptr || values->IsBoundaryTop() ? 1 : 0;
}

ML_c* VarelAt(const FixedList& list, std::int32_t i) { return static_cast<ML_c*>(list[i]); }

Polygon_c* PolygonOf(const AEMObject_c* element) {
  // Null in three cases: the object is no polygon element, it has no polygon, or its polygon is
  // not a Polygon_c.
  const auto* e = dynamic_cast<const PolyElement_c*>(element);
  return e != nullptr ? dynamic_cast<Polygon_c*>(e->GetPolygon()) : nullptr;
}

const char* LabelOf(const ML_c& varel) { return varel.LabelText(); }

// A double as the panel's single-precision field holds it.
double Widened(float value) { return static_cast<double>(value); }

}  // namespace

// [SECTION] ML_c
void ML_c::Release() {
  // Called from the body of each derived destructor, where the object still has its full type; in
  // a base destructor virtual calls such as GetTypeName would no longer reach the derived class.
  // The polygon drops its storage and its element entry before the memory goes, so it keeps no
  // pointer to a dead varel.
  ClosePropertyDialog(this);
  if (auto* polygon = dynamic_cast<Polygon_c*>(m_polygon)) {
    polygon->RemoveStorageOf(this);
    polygon->RemoveAreaElement(this);
  }
  m_polygon = nullptr;
  ReleaseModelObject(this);
}

bool ML_c::IsOnArel() const { return IsArelPolygon(m_polygon); }

bool IsOnArelPolygon(const AEMObject_c* element) {
  const auto* e = dynamic_cast<const PolyElement_c*>(element);
  return e != nullptr && IsArelPolygon(e->GetPolygon());
}

bool ML_c::IsOnLayer(std::int32_t layer, std::int32_t top) const {
  // The side is compared by value, so a caller passes exactly the number kept in m_boundary. Leaky
  // varels override this test, because their m_boundary is a bed number.
  return layer == m_layer && top == m_boundary;
}

std::string ML_c::GetKeyword() const {
  // Looked up by the present type name, so a given varel's keyword follows IsConstant at the time
  // of the call. A missing row or keyword gives an empty string, which the block writers skip.
  const ObjectClassInfo* row = FindObjectClass(GetTypeName());
  return row != nullptr && row->keyword != nullptr ? row->keyword : "";
}

void ML_c::DrawShape() {
  CanvasSink* canvas = ListCanvas();
  if (canvas == nullptr) return;
  if (m_extra) {
    DrawCrossMarker(*canvas, m_position, 6);
  } else {
    DrawStarMarker(*canvas, m_position, 6);
  }
}

void ML_c::Draw() {
  if (IsSelected()) {
    SetPen(kSelectedPen);
  } else if (IsObjectHighlighted(this)) {
    // A negative pen means no choice for this background; the pen set last stays in use.
    SetPen(kHighlightedPen);
  } else if (const std::int32_t pen = KindPen(GetTypeName()); pen >= 0) {
    SetPen(pen);
  }
  DrawShape();
}

void ML_c::PutPolygon(PolygonBase_c* polygon) {
  // Without this test a repeated call would enter the varel in the same polygon again and mark it
  // changed for nothing.
  if (polygon == m_polygon) return;
  if (auto* old = dynamic_cast<Polygon_c*>(m_polygon)) {
    old->RemoveStorageOf(this);
    old->RemoveAreaElement(this);
  }
  // The old polygon has let go completely before the new one takes the varel, so the varel is not
  // listed on both. A null polygon only detaches it.
  m_polygon = polygon;
  if (auto* p = dynamic_cast<Polygon_c*>(polygon)) p->AddAreaElement(this);
  m_changed = true;
}

std::int32_t ML_c::PutZone(std::int32_t layer, std::int32_t polygonIndex, std::int32_t top) {
  // Converts to the engine's numbering: polygon index 0 becomes 1, and the side becomes 1 for top
  // and 2 for bottom, where the lists use 1 and 0.
  return ENGmladdpolygon(layer, polygonIndex + 1, top != 0 ? 1 : 2, GetSubKind());
}

void ML_c::SetBoundary(std::int32_t value) { SetField(m_boundary, value); }

void ML_c::AfterFetch(std::int32_t polygon, const std::int32_t* label, std::int32_t length) {
  // The engine numbers the polygons that are not AREL polygons.
  if (arrays != nullptr) PutPolygon(dynamic_cast<PolygonBase_c*>(arrays->PolygonOfEngineNumber(polygon)));
  SetLabelFromEngine(label, length);
  // Has to come last, because PutPolygon marks the varel changed when the polygon is new to it.
  // Values just fetched are not an edit.
  m_changed = false;
}

void ML_c::WriteCorners(std::FILE* file) const {
  // Four lines are written in every case. Without a polygon they are zeros, so the number of lines
  // before the values stays the same.
  for (std::int32_t i = 0; i < 4; ++i) {
    const Cd corner = m_polygon != nullptr ? m_polygon->GetNode(i) : Cd{};
    PutModelLine(file, "  ", {DoubleWord(corner.real()), DoubleWord(corner.imag())});
  }
}

void ML_c::PutArel(std::int32_t kind, std::int32_t side, std::int32_t bed, const ArelSlots& s) {
  // The corners are the polygon's nodes 0 to 3 as x, y pairs. Slots the calling kind did not fill
  // go out with their ArelSlots defaults, so one engine call serves all four kinds.
  double corners[4][2] = {};
  for (std::int32_t i = 0; i < 4; ++i) {
    const Cd node = m_polygon != nullptr ? m_polygon->GetNode(i) : Cd{};
    corners[i][0] = node.real();
    corners[i][1] = node.imag();
  }
  const double point[2] = {m_position.real(), m_position.imag()};
  ENGaraddelement(kind, m_layer, side, bed, point, corners[0], corners[1], corners[2], corners[3], s.porosity,
                  s.thickness, s.resistance, s.resistance2, s.separatingHead, s.head, s.head2, s.strength,
                  m_engineLabel);
}

void ML_c::FetchArelFrom(std::int32_t kind, std::int32_t i, ArelSlots& s, std::int32_t& bed) {
  // The locals start from the varel's present state and are copied back after the call. The
  // caller's bed is overwritten with m_boundary before the call; of the callers, only the leaky
  // kind reads it afterwards.
  std::int32_t layer = m_layer, top = m_boundary, n = i, length = 0;
  std::int32_t label[kEngineLabelLength] = {};
  double point[2] = {m_position.real(), m_position.imag()};
  double corners[4][2] = {};
  bed = m_boundary;
  ENGargetelement(kind, layer, top, bed, n, point, corners[0], corners[1], corners[2], corners[3], s.porosity,
                  s.thickness, s.resistance, s.resistance2, s.separatingHead, s.head, s.head2, s.strength, label,
                  length);
  m_layer = layer;
  m_boundary = top;
  TakeEnginePosition({point[0], point[1]});
  if (arrays != nullptr) {
    const Cd nodes[4] = {{corners[0][0], corners[0][1]},
                         {corners[1][0], corners[1][1]},
                         {corners[2][0], corners[2][1]},
                         {corners[3][0], corners[3][1]}};
    // The varel joins a polygon made from the fetched corners. If none can be added it keeps the
    // one it had.
    if (Polygon_c* polygon = AddPolygon(*arrays, nodes, 4, "AREL")) {
      PutPolygon(polygon);
      // An element typed at the engine's console has no control point until the engine sets the
      // area elements up: it goes to the centre of its corners.
      Cd centre{};
      // The centre is asked for only when the point lies outside the polygon, so a control point
      // already inside is kept.
      if (!polygon->IsPointInside(m_position) && polygon->GetArelCentre(centre, 0)) m_position = centre;
    }
  }
  SetLabelFromEngine(label, length);
}

// [SECTION] MLRes_c
MLRes_c::~MLRes_c() { Release(); }

void MLRes_c::Put() {
  std::int32_t kind = 2, layer = m_layer, side = m_boundary != 0 ? 1 : 2;
  // The polygon decides the route: on an AREL polygon the varel goes out with its four corners as
  // an area element, otherwise through the routine shared by all kinds, where the slots this kind
  // lacks are sent as zeros.
  if (IsOnArel()) {
    ArelSlots s;
    s.thickness = m_thickness;
    s.resistance = m_resistance;
    s.head = m_head;
    PutArel(kArResistance, side, 0, s);
  } else {
    std::int32_t bed = 0, zone = m_zone, extra = m_extra;
    Cd point = m_position;
    double porosity = 0.0, a12 = 0.0, a13 = 0.0, a15 = 0.0, strength = 0.0;
    // With aquitard data the engine hands back the interpolated resistance.
    ENGmladd(kind, layer, side, bed, m_useAquitardData, zone, point, extra, porosity, m_thickness, m_resistance, a12,
             a13, m_head, a15, strength, m_engineLabel);
  }
  m_changed = false;
}

// The index i counts from 1. Layer, side and position return through locals, while resistance,
// head and thickness are filled in place. AfterFetch closes the sequence by attaching the polygon
// and clearing the changed mark.
void MLRes_c::FetchFromEngine(std::int32_t i) {
  std::int32_t layer = m_layer, top = m_boundary, index = i, use = 0, extra = 0, polygon = 0, length = 0;
  std::int32_t label[kEngineLabelLength] = {};
  Cd point = m_position;
  ENGmlgetresistance(layer, top, index, point, use, extra, m_resistance, m_head, m_thickness, polygon, label, length);
  m_layer = layer;
  m_boundary = top;
  m_position = point;
  m_useAquitardData = use;
  m_extra = extra != 0;
  AfterFetch(polygon, label, length);
}

void MLRes_c::FetchArel(std::int32_t i) {
  // The slots are loaded with the present values first, so a slot the engine leaves alone does not
  // reset its member.
  ArelSlots s;
  s.resistance = m_resistance;
  s.head = m_head;
  s.thickness = m_thickness;
  std::int32_t bed = 0;
  FetchArelFrom(kArResistance, i, s, bed);
  m_resistance = s.resistance;
  m_head = s.head;
  m_thickness = s.thickness;
  // An area element holds its own values. A flag left at 1 would make CheckAquitardDefaults return
  // 0 and have the varel highlighted as wrong.
  m_useAquitardData = 0;
}

void MLRes_c::SetUseAquitardData(std::int32_t flag) { SetField(m_useAquitardData, flag); }
void MLRes_c::SetResistance(double value) { SetField(m_resistance, value); }
void MLRes_c::SetHead(double value) { SetField(m_head, value); }
void MLRes_c::SetThickness(double value) { SetField(m_thickness, value); }

std::int32_t MLRes_c::CheckAquitardDefaults(std::int32_t report) const {
  // The result is 1 for in order and 0 for wrong. Own values need no aquitard data, and an area
  // element that asks for them is wrong without any search.
  if (m_useAquitardData == 0) return 1;
  if (IsOnArel()) return 0;
  return CheckResistanceAquitardData(m_position, m_layer, m_boundary, report);
}

void MLRes_c::Write(std::FILE* file) {
  // Three layouts: corners and values for an area element, point and values for own data, and
  // point with thickness alone when aquitard data are used, because resistance and head are then
  // taken from those.
  if (IsOnArel()) {
    WriteCorners(file);
    PutModelLine(file, "  ", {ValueWord(m_resistance), ValueWord(m_head), ValueWord(m_thickness), LabelWord(LabelOf(*this))});
  } else if (m_useAquitardData == 0) {
    PutModelLine(file, "  ", {DoubleWord(m_position.real()), DoubleWord(m_position.imag()), ValueWord(m_resistance), ValueWord(m_head),
                              ValueWord(m_thickness), LabelWord(LabelOf(*this))});
  } else {
    PutModelLine(file, "  ", {DoubleWord(m_position.real()), DoubleWord(m_position.imag()), ValueWord(m_thickness), LabelWord(LabelOf(*this))});
  }
}

// [SECTION] MLLeaky_c
MLLeaky_c::MLLeaky_c() { m_layer = 1; }
MLLeaky_c::~MLLeaky_c() { Release(); }

bool MLLeaky_c::IsOnLayer(std::int32_t layer, std::int32_t top) const {
  // m_boundary holds a bed number here. Bed n is the bottom of layer n and the top of layer n + 1,
  // so bed 2 answers to layer 2 with top 0 and to layer 3 with top 1, as 3 - 1 = 2.
  return m_boundary == (top != 0 ? layer - 1 : layer);
}

void MLLeaky_c::Put() {
  // The layer mirrors the bed and is brought into line before anything is sent. The side goes out
  // as 2, the engine's bottom, which agrees with a bed being numbered after the layer above it.
  m_layer = m_boundary;
  if (IsOnArel()) {
    ArelSlots s;
    s.porosity = m_porosity;
    s.resistance = m_resistance;
    PutArel(kArLeaky, 2, m_boundary, s);
  } else {
    std::int32_t kind = 4, layer = m_layer, side = 2, bed = m_boundary, zone = m_zone, extra = m_extra;
    Cd point = m_position;
    double thickness = 0.0, a12 = 0.0, a13 = 0.0, head = 0.0, a15 = 0.0, strength = 0.0;
    ENGmladd(kind, layer, side, bed, m_useAquitardData, zone, point, extra, m_porosity, thickness, m_resistance, a12,
             a13, head, a15, strength, m_engineLabel);
  }
  m_changed = false;
}

void MLLeaky_c::FetchFromEngine(std::int32_t i) {
  // The bed goes in twice, but only the second argument is read back; it then sets both m_boundary
  // and m_layer.
  std::int32_t bedOut = m_boundary, bed = m_boundary, index = i, use = 0, extra = 0, polygon = 0, length = 0;
  std::int32_t label[kEngineLabelLength] = {};
  Cd point = m_position;
  ENGmlgetleaky(bedOut, bed, index, point, use, extra, m_resistance, m_porosity, polygon, label, length);
  m_boundary = bed;
  m_layer = bed;
  m_position = point;
  m_useAquitardData = use;
  m_extra = extra != 0;
  AfterFetch(polygon, label, length);
}

void MLLeaky_c::FetchArel(std::int32_t i) {
  ArelSlots s;
  s.resistance = m_resistance;
  s.porosity = m_porosity;
  std::int32_t bed = m_boundary;
  FetchArelFrom(kArLeaky, i, s, bed);
  // FetchArelFrom has stored the engine's layer and side in these two members; for a leaky varel
  // both are replaced by the bed.
  m_boundary = bed;
  m_layer = m_boundary;
  m_resistance = s.resistance;
  m_porosity = s.porosity;
  m_useAquitardData = 0;
}

void MLLeaky_c::SetUseAquitardData(std::int32_t flag) { SetField(m_useAquitardData, flag); }
void MLLeaky_c::SetResistance(double value) { SetField(m_resistance, value); }
void MLLeaky_c::SetPorosity(double value) { SetField(m_porosity, value); }

std::int32_t MLLeaky_c::CheckAquitardDefaults(std::int32_t report) const {
  if (m_useAquitardData == 0) return 1;
  if (IsOnArel()) return 0;
  return CheckLeakyAquitardData(m_position, m_boundary, report);
}

void MLLeaky_c::Write(std::FILE* file) {
  // The layouts follow those of the resistance kind, except that the porosity is written in all
  // three; only the resistance is left out when aquitard data are used.
  if (IsOnArel()) {
    WriteCorners(file);
    PutModelLine(file, "  ", {ValueWord(m_resistance), ValueWord(m_porosity), LabelWord(LabelOf(*this))});
  } else if (m_useAquitardData == 0) {
    PutModelLine(file, "  ", {DoubleWord(m_position.real()), DoubleWord(m_position.imag()), ValueWord(m_resistance), ValueWord(m_porosity),
                              LabelWord(LabelOf(*this))});
  } else {
    PutModelLine(file, "  ", {DoubleWord(m_position.real()), DoubleWord(m_position.imag()), ValueWord(m_porosity), LabelWord(LabelOf(*this))});
  }
}

// [SECTION] MLGiven_c
MLGiven_c::~MLGiven_c() { Release(); }

// No flag is stored: the polygon answers for this layer and side. The type name can therefore
// change without a call on this object, so it is asked for anew and not kept.
bool MLGiven_c::IsConstant() const {
  const auto* polygon = dynamic_cast<const Polygon_c*>(m_polygon);
  return polygon != nullptr && polygon->IsConstantGiven(m_layer, m_boundary);
}

const char* MLGiven_c::GetTypeName() const { return IsConstant() ? type_name::kGivenConstVA : type_name::kGivenVA; }

void MLGiven_c::Put() {
  std::int32_t kind = GetSubKind(), layer = m_layer, side = m_boundary != 0 ? 1 : 2;
  if (IsOnArel()) {
    ArelSlots s;
    s.strength = m_strength;
    PutArel(kArGiven, side, 0, s);
  } else {
    // Given varels have no aquitard flag, so use is sent as 0, and the strength is the one value
    // of the call that carries data of this kind.
    std::int32_t bed = 0, use = 0, zone = m_zone, extra = m_extra;
    Cd point = m_position;
    double porosity = 0.0, thickness = 0.0, resistance = 0.0, a12 = 0.0, a13 = 0.0, head = 0.0, a15 = 0.0;
    ENGmladd(kind, layer, side, bed, use, zone, point, extra, porosity, thickness, resistance, a12, a13, head, a15,
             m_strength, m_engineLabel);
  }
  m_changed = false;
}

// The engine numbers its constant given varels after the plain ones, so i runs through both
// groups. Which kind the object then is follows from its polygon, not from i.
void MLGiven_c::FetchFromEngine(std::int32_t i) {
  std::int32_t layer = m_layer, top = m_boundary, index = i, extra = 0, polygon = 0, length = 0;
  std::int32_t label[kEngineLabelLength] = {};
  Cd point = m_position;
  ENGmlgetgiven(layer, top, index, point, extra, m_strength, polygon, label, length);
  m_layer = layer;
  m_boundary = top;
  m_position = point;
  m_extra = extra != 0;
  AfterFetch(polygon, label, length);
}

void MLGiven_c::FetchArel(std::int32_t i) {
  ArelSlots s;
  s.strength = m_strength;
  std::int32_t bed = 0;
  FetchArelFrom(kArGiven, i, s, bed);
  m_strength = s.strength;
}

void MLGiven_c::SetStrength(double value) { SetField(m_strength, value); }

void MLGiven_c::Write(std::FILE* file) {
  if (IsOnArel()) {
    WriteCorners(file);
    PutModelLine(file, "  ", {ValueWord(m_strength), LabelWord(LabelOf(*this))});
  } else {
    PutModelLine(file, "   ", {DoubleWord(m_position.real()), DoubleWord(m_position.imag()), ValueWord(m_strength), LabelWord(LabelOf(*this))});
  }
}

// [SECTION] MLMRes_c
MLMRes_c::~MLMRes_c() { Release(); }

void MLMRes_c::Put() {
  std::int32_t kind = 3, layer = m_layer, side = m_boundary != 0 ? 1 : 2;
  if (IsOnArel()) {
    // The pairing of members and slots (first resistance in resistance, second in resistance2, and
    // likewise for the heads) is repeated in reverse in FetchArel. Changing one means changing the
    // other, or values swap on a round trip.
    ArelSlots s;
    s.thickness = m_thickness;
    s.resistance = m_resistance1;
    s.resistance2 = m_resistance2;
    s.separatingHead = m_separatingHead;
    s.head = m_head1;
    s.head2 = m_head2;
    PutArel(kArMResistance, side, 0, s);
  } else {
    std::int32_t bed = 0, use = 0, zone = m_zone, extra = m_extra;
    Cd point = m_position;
    double porosity = 0.0, strength = 0.0;
    ENGmladd(kind, layer, side, bed, use, zone, point, extra, porosity, m_thickness, m_resistance1, m_resistance2,
             m_separatingHead, m_head1, m_head2, strength, m_engineLabel);
  }
  m_changed = false;
}

void MLMRes_c::FetchFromEngine(std::int32_t i) {
  std::int32_t layer = m_layer, top = m_boundary, index = i, extra = 0, polygon = 0, length = 0;
  std::int32_t label[kEngineLabelLength] = {};
  Cd point = m_position;
  ENGmlgetmresistance(layer, top, index, point, extra, m_resistance1, m_resistance2, m_separatingHead, m_head1,
                      m_head2, m_thickness, polygon, label, length);
  m_layer = layer;
  m_boundary = top;
  m_position = point;
  m_extra = extra != 0;
  AfterFetch(polygon, label, length);
}

void MLMRes_c::FetchArel(std::int32_t i) {
  ArelSlots s;
  s.thickness = m_thickness;
  s.resistance = m_resistance1;
  s.resistance2 = m_resistance2;
  s.separatingHead = m_separatingHead;
  s.head = m_head1;
  s.head2 = m_head2;
  std::int32_t bed = 0;
  FetchArelFrom(kArMResistance, i, s, bed);
  m_thickness = s.thickness;
  m_resistance1 = s.resistance;
  m_resistance2 = s.resistance2;
  m_separatingHead = s.separatingHead;
  m_head1 = s.head;
  m_head2 = s.head2;
}

std::int32_t MLMRes_c::CheckAquitardDefaults(std::int32_t /*report*/) const {
  // An area element carries its own values and passes. The resistance kind answers 0 at the same
  // test, but gets there only with its aquitard flag set. The report argument has no effect, as
  // this check shows no message.
  if (IsOnArel()) return 1;
  return CheckMResAquitardData(m_position, m_layer, m_boundary);
}

void MLMRes_c::Write(std::FILE* file) {
  if (IsOnArel()) {
    WriteCorners(file);
    PutModelLine(file, "  ", {ValueWord(m_resistance1), ValueWord(m_resistance2), ValueWord(m_separatingHead),
                              ValueWord(m_head1), ValueWord(m_head2), LabelWord(LabelOf(*this))});
  } else {
    // Outside an AREL polygon the line holds the thickness but neither resistances nor heads;
    // those are what CheckAquitardDefaults looks for in the aquitard data at this point.
    PutModelLine(file, "  ", {DoubleWord(m_position.real()), DoubleWord(m_position.imag()), ValueWord(m_thickness), LabelWord(LabelOf(*this))});
  }
}

// [SECTION] MLPhreaticStorage_c
MLPhreaticStorage_c::~MLPhreaticStorage_c() { Release(); }

// Null when memory runs out, so the caller has to test the result.
AEMStorage_c* MLPhreaticStorage_c::NewStorage() { return new (std::nothrow) MLPhreaticStorageStorage_c(this); }

void MLPhreaticStorage_c::Write(std::FILE* file) {
  PutModelLine(file, "   ", {DoubleWord(m_position.real()), DoubleWord(m_position.imag()), ValueWord(m_storageValue), LabelWord(LabelOf(*this))});
}

// [SECTION] Aquitard-data checks
namespace {
bool HasAquitard(const char* type, Cd point, std::int32_t layer, std::int32_t side) {
  return arrays != nullptr ? arrays->HasElementAt(type, point, layer, side) : 0;
}
}  // namespace

bool CheckResistanceAquitardData(Cd point, std::int32_t layer, std::int32_t top, std::int32_t report) {
  // Both searches are made before judging, because the message names the missing part: with head
  // data only it is kNoResistivity, with resistance data only kNoHead, and with neither
  // kNoSurfaceData.
  const bool resistance = HasAquitard(type_name::kResistanceAT, point, layer, top);
  const bool head = HasAquitard(type_name::kHeadAT, point, layer, top);
  if (resistance && head) return true;
  if (report != 0) {
    const char* text = head ? varel_msg::kNoResistivity : resistance ? varel_msg::kNoHead : varel_msg::kNoSurfaceData;
    ShowMessagePopup(varel_msg::kInformationTitle, text);
  }
  return false;
}

bool CheckLeakyAquitardData(Cd point, std::int32_t bed, std::int32_t report) {
  // The bed number takes the place of the layer, and the side is fixed at 0, as leaky data belong
  // to a bed and not to one side of a layer.
  if (HasAquitard(type_name::kLeakyAT, point, bed, 0)) return true;
  if (report != 0) ShowMessagePopup(varel_msg::kInformationTitle, varel_msg::kNoLeakyData);
  return false;
}

std::int32_t CheckMResAquitardData(Cd point, std::int32_t layer, std::int32_t top) {
  // Resistance and head data must both cover the point; one of them alone counts as missing.
  return HasAquitard(type_name::kMResistanceAT, point, layer, top) &&
                 HasAquitard(type_name::kMHeadAT, point, layer, top)
             ? 1
             : 0;
}

// [SECTION] Property panels
void MLRes_c::PopupModal(PanelDrawer& panels) { panels.DrawPanel(*this); }
void MLLeaky_c::PopupModal(PanelDrawer& panels) { panels.DrawPanel(*this); }
void MLGiven_c::PopupModal(PanelDrawer& panels) { panels.DrawPanel(*this); }

VarelPanelFields VarelPanelFieldsOf(const ML_c& varel) {
  // The chain of casts picks the fields of the varel's own class. The others keep the struct's
  // defaults, and a varel of none of the three classes yields only position and label.
  VarelPanelFields f;
  f.position = varel.GetPosition();
  f.label = varel.GetLabel();
  if (const auto* r = dynamic_cast<const MLRes_c*>(&varel)) {
    f.useAquitardData = r->GetUseAquitardData() != 0;
    f.thickness = static_cast<float>(r->GetThickness());
    f.head = static_cast<float>(r->GetHead());
    f.resistance = static_cast<float>(r->GetResistance());
  } else if (const auto* l = dynamic_cast<const MLLeaky_c*>(&varel)) {
    f.useAquitardData = l->GetUseAquitardData() != 0;
    f.porosity = static_cast<float>(l->GetPorosity());
    f.resistance = static_cast<float>(l->GetResistance());
  } else if (const auto* g = dynamic_cast<const MLGiven_c*>(&varel)) {
    f.strength = static_cast<float>(g->GetStrength());
  }
  return f;
}

bool VarelAquitardDataComplete(const ML_c& varel) {
  // Asks whether the polygon has the data elements, not whether one covers the varel's point as
  // the Check functions above do. A varel without a polygon counts as incomplete.
  const auto* polygon = dynamic_cast<const Polygon_c*>(varel.GetPolygon());
  if (polygon == nullptr) return false;
  const std::int32_t layer = varel.GetLayer(), top = varel.IsTop() ? 1 : 0;
  if (dynamic_cast<const MLLeaky_c*>(&varel) != nullptr) {
    return polygon->CountElements(type_name::kLeakyAT, layer, top) > 0;
  }
  return polygon->CountElements(type_name::kHeadAT, layer, top) > 0 &&
         polygon->CountElements(type_name::kResistanceAT, layer, top) > 0;
}

const char* VarelPanelTitle(const ML_c& varel) {
  const bool arel = varel.IsOnArel();
  if (dynamic_cast<const MLRes_c*>(&varel) != nullptr) {
    return arel ? varel_msg::kResistanceArelTitle : varel_msg::kResistanceTitle;
  }
  if (dynamic_cast<const MLLeaky_c*>(&varel) != nullptr) return arel ? varel_msg::kLeakyArelTitle : varel_msg::kLeakyTitle;
  return arel ? varel_msg::kGivenArelTitle : varel_msg::kGivenTitle;
}

bool ApplyVarelPanel(ML_c& varel, const VarelPanelFields& f, Cd positionBefore, std::string& error) {
  // An empty text means the label is accepted. The test precedes the first change, so a refused
  // panel leaves the varel as it was and hands the reason back in error.
  error = LabelRefusal(f.label, varel.GetLabel());
  if (!error.empty()) return false;
  varel.Unhighlight();
  // Set back to the old position first, so that Move starts from there and covers the whole step
  // to the edited one, even if the varel was shifted while the panel was open.
  varel.PlaceAt(positionBefore);
  varel.Move(f.position);
  varel.SetLabel(f.label);
  // An edited value is taken (and marks the varel changed) unless it prints alike with the stored one.
  auto differs = [](double stored, float edited) { return !IsSameValue(Widened(edited), stored); };
  bool ticked = false;
  if (auto* r = dynamic_cast<MLRes_c*>(&varel)) {
    // A stored 0.3 comes back from the panel as about 0.3000000119. Since the two print alike the
    // stored double is kept, and pressing OK without an edit neither marks the varel nor coarsens
    // its value.
    if (differs(r->GetThickness(), f.thickness)) r->SetThickness(Widened(f.thickness));
    if (differs(r->GetHead(), f.head)) r->SetHead(Widened(f.head));
    if (differs(r->GetResistance(), f.resistance)) r->SetResistance(Widened(f.resistance));
    // On an area element the panel's tick is ignored. The flag is then read from the varel, not
    // from the panel, so ticked reflects what was really stored.
    if (!r->IsOnArel()) r->SetUseAquitardData(f.useAquitardData ? 1 : 0);
    ticked = r->GetUseAquitardData() != 0;
  } else if (auto* l = dynamic_cast<MLLeaky_c*>(&varel)) {
    if (differs(l->GetPorosity(), f.porosity)) l->SetPorosity(Widened(f.porosity));
    if (differs(l->GetResistance(), f.resistance)) l->SetResistance(Widened(f.resistance));
    if (!l->IsOnArel()) l->SetUseAquitardData(f.useAquitardData ? 1 : 0);
    ticked = l->GetUseAquitardData() != 0;
  } else if (auto* g = dynamic_cast<MLGiven_c*>(&varel)) {
    if (differs(g->GetStrength(), f.strength)) g->SetStrength(Widened(f.strength));
  }
  // Without its aquitard data the varel stays out of the pushes.
  if (ticked && !VarelAquitardDataComplete(varel)) varel.Highlight();
  // The change is announced once all fields and the highlight are settled, and the panel closes
  // after that.
  PropagateObjectChange(&varel);
  varel.ClosePanel();
  return true;
}

// [SECTION] Varel operations of the lists
std::int32_t& VarelLabelCounter(ArrayContainer_c& lists) { return lists.VarelLabelCounter(); }

namespace {

ML_c* NewVarelOf(FixedKind kind) {
  switch (kind) {
    case FixedKind::kResistanceVarels: return new MLRes_c();
    case FixedKind::kLeakyVarels: return new MLLeaky_c();
    case FixedKind::kGivenVarels: return new MLGiven_c();
    case FixedKind::kMResistanceVarels: return new MLMRes_c();
    case FixedKind::kPhreaticVarels: return new MLPhreaticStorage_c();
    default: return nullptr;
  }
}

std::int32_t TotalVarels(const ArrayContainer_c& lists) {
  // Varels and area elements share the kind lists, so this sum includes both; CheckVarelLimits
  // takes the area elements out again where the engine counts them apart.
  std::int32_t n = 0;
  for (FixedKind k : kVarelKinds) n += lists.Fixed(k).all.Count();
  return n;
}

// The engine holds more varels than the lists can take: the view stops the program; without one
// (or with one that returns) the "Error" popup, and the surplus is left out.
void CannotAllocate() {
  if (UiSink* view = arrays != nullptr ? arrays->Services().view : nullptr) {
    view->FatalStop(varel_msg::kCouldNotAllocate);
    return;
  }
  ShowErrorMessage(varel_msg::kCouldNotAllocate);
}

}  // namespace

bool NewVarels(ArrayContainer_c& lists, FixedKind kind, std::int32_t first, std::int32_t last) {
  // An empty range is a success. An engine count of 0 arrives as first 0 and last -1.
  if (last < first) return true;
  FixedList& all = lists.Fixed(kind).all;
  const std::int32_t others = TotalVarels(lists) - all.Count();
  // Since last is an index, others + last + 1 objects would exist afterwards, and >= is the exact
  // bound. With a capacity of 100 and 40 others, a last of 59 is accepted and 60 refused. Nothing
  // has been created when this refuses.
  if (others + last >= kElementListCapacity) {
    if (kind == FixedKind::kResistanceVarels || kind == FixedKind::kMResistanceVarels) {
      ShowErrorMessage(varel_msg::kExceeded);
    }
    return false;
  }
  // Starting no lower than the present count means that positions already filled are not appended
  // a second time.
  for (std::int32_t i = std::max(first, all.Count()); i <= last; ++i) {
    if (!all.Append(NewVarelOf(kind))) return false;
  }
  return true;
}

bool DeleteVarel(ArrayContainer_c& lists, ML_c* varel) {
  // The varel has to be off the lists before it is destroyed. If it cannot be unlisted it is not
  // deleted and stays with its holder.
  if (!UnlistFixed(lists, varel)) return false;
  delete varel;
  return true;
}

void DeleteSelectedVarels(ArrayContainer_c& lists) {
  for (FixedKind kind : kVarelKinds) {
    FixedKindLists& l = lists.Fixed(kind);
    // Each pass removes the front entry, so the loop ends without an index that shifts under the
    // removals.
    while (l.selected.Count() > 0) {
      auto* varel = static_cast<ML_c*>(l.selected[0]);
      // A selected entry that the full list does not hold is only dropped from the selection, not
      // deleted, as the lists are not its holder.
      if (!l.all.Contains(varel)) {
        l.selected.Remove(varel);
        continue;
      }
      // All three lists give up the pointer before the delete, so none is left with a dangling
      // entry.
      l.selected.Remove(varel);
      l.layer.Remove(varel);
      l.all.Remove(varel);
      delete varel;
    }
  }
}

bool SelectVarelAt(ArrayContainer_c& lists, FixedKind kind, Cd point, double distance) {
  FixedKindLists& l = lists.Fixed(kind);
  // Only the layer list is searched, and the first varel near the point ends the search, so one
  // pick toggles one varel even where several overlap.
  for (AEMObject_c* o : l.layer) {
    auto* varel = static_cast<ML_c*>(o);
    if (!varel->IsNear(point, distance)) continue;
    varel->ToggleSelected();
    if (varel->IsSelected()) {
      l.selected.Append(varel);
    } else {
      l.selected.Remove(varel);
    }
    varel->Redraw();
    return true;
  }
  return false;
}

void DrawVarels(ArrayContainer_c& lists) {
  auto draw = [&](std::initializer_list<FixedKind> kinds, const char* type) {
    // The pen is set once for a group and DrawShape leaves it alone, so selected and highlighted
    // varels also come out in the colour of their kind here. Draw is the call that sets a pen for
    // each object.
    if (const std::int32_t pen = KindPen(type); pen >= 0) SetPen(pen);
    for (FixedKind k : kinds) {
      for (AEMObject_c* o : lists.Fixed(k).layer) o->DrawShape();
    }
  };
  draw({FixedKind::kResistanceVarels, FixedKind::kMResistanceVarels}, type_name::kResistanceVA);
  draw({FixedKind::kLeakyVarels}, type_name::kLeakyVA);
  draw({FixedKind::kGivenVarels}, type_name::kGivenVA);
  draw({FixedKind::kPhreaticVarels}, type_name::kPhreaticVA);
}

void DrawSelectedVarels(ArrayContainer_c& lists) {
  for (FixedKind kind : kVarelKinds) {
    // Sets no pen of its own; the markers use the one that is current when this is called.
    for (AEMObject_c* o : lists.Fixed(kind).selected) o->DrawShape();
  }
}

bool IsGivenVarel(const ArrayContainer_c& lists, const AEMObject_c* object) {
  return lists.Fixed(FixedKind::kGivenVarels).all.Contains(object);
}

std::int32_t CountArelsOf(const ArrayContainer_c& lists, FixedKind kind, bool selectedOnly) {
  const FixedKindLists& l = lists.Fixed(kind);
  std::int32_t n = 0;
  // The bool adds 1 for an area element and 0 otherwise.
  for (const AEMObject_c* o : selectedOnly ? l.selected : l.all) n += IsOnArelPolygon(o);
  return n;
}

std::int32_t CountArels(const ArrayContainer_c& lists) {
  std::int32_t n = 0;
  for (FixedKind kind : kArelKinds) n += CountArelsOf(lists, kind, false);
  return n;
}

std::int32_t CheckGivenVarelLimits(ArrayContainer_c& lists, Polygon_c* polygon, std::int32_t adding) {
  // With adding 0 the present state is tested, otherwise the state after one more varel. At a
  // limit of 50 zones, 50 existing ones pass with 0 but are refused with 1.
  const std::int32_t a = adding != 0 ? 1 : 0;
  const std::int32_t nodes = polygon != nullptr ? polygon->GetNodeCount() : 0;
  auto refuse = [](const char* format, std::int32_t limit) {
    ShowErrorMessage(FormatCount(format, limit));
    return 0;
  };
  if (TotalVarels(lists) + a > kElementListCapacity) return refuse(varel_msg::kMaxVarels, kElementListCapacity);
  std::int32_t zones = 0, zoneSides = 0, sides = 0;
  lists.CountPolyElements("ML", zones, zoneSides, sides);
  const std::int32_t maxZones = ENGmlmaxpolygons();
  // Without a polygon the zone limit is applied in any case; with one it is applied only if the
  // polygon can take the varel on the active layer and side.
  if (polygon == nullptr) {
    if (zones + a > maxZones) return refuse(varel_msg::kMaxGivenPolygons, maxZones);
  } else if (polygon->CanAddVarel(type_name::kGivenVA, ActiveLayer(lists), ActiveTop(lists))) {
    if (zones + a > maxZones) return refuse(varel_msg::kMaxGiven, maxZones);
  }
  if (nodes > ENGmlmaxnodes()) return refuse(varel_msg::kMaxNodes, ENGmlmaxnodes());
  return 1;
}

std::int32_t CheckVarelLimits(ArrayContainer_c& lists, const std::string& typeName, Polygon_c* polygon,
                              std::int32_t adding) {
  const std::int32_t a = adding != 0 ? 1 : 0;
  const std::int32_t nodes = polygon != nullptr ? polygon->GetNodeCount() : 0;
  const std::int32_t addedNodes = adding != 0 ? nodes : 0;
  auto refuse = [](const char* format, std::int32_t limit) {
    ShowErrorMessage(FormatCount(format, limit));
    return 0;
  };
  const std::int32_t arels = CountArels(lists);
  const std::int32_t maxArels = ENGarmaxelements();
  // An addition to an AREL polygon is measured against the engine's area-element limit. The call
  // then repeats itself without polygon or addition, so the remaining limits are tested on the
  // present state; with adding 0 it cannot enter this branch again.
  if (polygon != nullptr && IsArelPolygon(polygon) && adding != 0) {
    if (arels + 1 > maxArels) return refuse(varel_msg::kMaxArels, maxArels);
    return CheckVarelLimits(lists, typeName, nullptr, 0);
  }
  if (arels > maxArels) return refuse(varel_msg::kMaxArels, maxArels);
  // The given check has shown its own message by then, so this returns without a second popup.
  if (typeName == type_name::kGivenVA && CheckGivenVarelLimits(lists, polygon, adding) == 0) return 0;
  const std::int32_t total = TotalVarels(lists);
  if (total + a > kElementListCapacity) return refuse(varel_msg::kMaxVarels, kElementListCapacity);
  std::int32_t constants = 0, constantNodes = 0, constantSides = 0;
  lists.CountPolyElements(type_name::kGivenConstVA, constants, constantNodes, constantSides);
  const std::int32_t maxElements = ENGmlmaxelements();
  // The engine's element limit leaves out area elements and constant given varels. With 50 varels,
  // 10 area elements and 5 constants, adding one gives 50 - 10 - 5 + 1 = 36 to compare.
  if (total - arels - constants + a > maxElements) return refuse(varel_msg::kMaxVarels, maxElements);
  if (nodes > ENGmlmaxnodes()) return refuse(varel_msg::kMaxNodes, ENGmlmaxnodes());
  std::int32_t zones = 0, zoneSides = 0, sides = 0;
  lists.CountPolyElements("ML", zones, zoneSides, sides);
  // Leaky varels belong to a bed and are looked up with side 0, whichever side is active.
  const std::int32_t side = typeName == type_name::kLeakyVA ? 0 : ActiveTop(lists);
  if (polygon == nullptr || polygon->CanAddVarel(typeName, ActiveLayer(lists), side)) {
    if (zones + constants + a > ENGmlmaxpolygons()) return refuse(varel_msg::kMaxZones, ENGmlmaxpolygons());
    if (zoneSides + addedNodes > ENGmlmaxpolygonsides()) {
      return refuse(varel_msg::kMaxZoneSides, ENGmlmaxpolygonsides());
    }
  }
  // Adding may bring in the polygon's full outline, so its node count is added to the sides in
  // use: 90 sides and a polygon of 6 nodes need room for 96.
  if (sides + addedNodes > ENGmlmaxsides()) return refuse(varel_msg::kMaxSides, ENGmlmaxsides());
  return 1;
}

std::int32_t CheckVarelDefaults(ArrayContainer_c& lists, std::int32_t report) {
  std::int32_t wrong = 0;
  // The tests run with report 0, so there is no popup for each varel, only the one with the total
  // below. Highlights are cleared as well as set, which lets a varel that has since been put right
  // lose its mark.
  auto check = [&](FixedKind kind, auto test) {
    const FixedList& all = lists.Fixed(kind).all;
    for (std::int32_t i = all.Count() - 1; i >= 0; --i) {
      AEMObject_c* o = all[i];
      if (test(o) != 0) {
        lists.Unhighlight(o);
      } else {
        lists.Highlight(o);
        ++wrong;
      }
    }
  };
  check(FixedKind::kResistanceVarels, [](AEMObject_c* o) { return static_cast<MLRes_c*>(o)->CheckAquitardDefaults(0); });
  check(FixedKind::kLeakyVarels, [](AEMObject_c* o) { return static_cast<MLLeaky_c*>(o)->CheckAquitardDefaults(0); });
  check(FixedKind::kMResistanceVarels,
        [](AEMObject_c* o) { return static_cast<MLMRes_c*>(o)->CheckAquitardDefaults(0); });
  if (wrong > 0 && report == 1) ShowErrorMessage(FormatCount(varel_msg::kDefaultsWrong, wrong));
  return wrong;
}

// Without lists nothing can be wrong, so the count is 0.
std::int32_t CheckVarelDefaults(std::int32_t report) { return arrays != nullptr ? CheckVarelDefaults(*arrays, report) : 0; }

void PutVarels(ArrayContainer_c& lists) {
  Values_c* values = lists.Services().values;
  // Nothing is sent unless the front end has marked the varels changed; otherwise the engine's
  // state stays untouched.
  if (values == nullptr || !values->IsChanged(kChangeVarels)) return;
  ENGsolinit();
  // The lists hold no storage varels: the engine's stay as they are.
  ENGmlclearkeepingstorage();
  // Storage varels kept in the engine also need the setup below, even if the lists push nothing.
  bool any = ENGmlnumstorage() > 0;
  std::int32_t k = 0;
  for (AEMObject_c* o : lists.Polygons()) {
    auto* polygon = static_cast<Polygon_c*>(o);
    if (IsArelPolygon(polygon)) continue;
    for (const char* type : {type_name::kGivenConstVA, type_name::kResistanceVA, type_name::kLeakyVA,
                             type_name::kGivenVA, type_name::kMResistanceVA}) {
      // The zones are announced for a type before the elements that lie in them.
      polygon->PutZones(type, k);
      if (polygon->PutElements(type) != 0) any = true;
    }
    // Counts only polygons that are not AREL, as the engine does. Of three polygons with an AREL
    // one in the middle, the last gets k = 1 and thus engine number 2.
    ++k;
  }
  if (any) {
    ENGsetupvarels();
    ENGreadgridraster();
  }
  // Called even when no area element is left, because it also clears the engine's old ones.
  PutArels(lists);
  // With this flag still set, the next GetVarels would fetch everything back that has just been
  // pushed. Both flags are cleared only after all pushes are done.
  ENGmlsetchanged(0);
  values->ClearChanged(kChangeVarels);
}

namespace {

// The kind list holds exactly n objects: new ones appended, the surplus destroyed. False when the
// lists cannot take n.
template <class V>
bool SizeKindList(ArrayContainer_c& lists, FixedKind kind, std::int32_t n) {
  FixedKindLists& l = lists.Fixed(kind);
  // The selection is dissolved before sizing, since its objects may be destroyed or refilled with
  // other varels' data.
  for (AEMObject_c* o : l.selected) o->ToggleSelected();
  l.selected.Clear();
  while (l.all.Count() > n) {
    // Surplus goes from the end, so the objects at the lower indices stay in place and are reused
    // by the fetch.
    auto* surplus = static_cast<ML_c*>(l.all[l.all.Count() - 1]);
    l.layer.Remove(surplus);
    l.all.Remove(surplus);
    delete surplus;
  }
  // With 3 held and n = 5 this makes indices 3 and 4; with n = 3 the range is 3 to 2, which is
  // empty and succeeds.
  if (!NewVarels(lists, kind, l.all.Count(), n - 1)) {
    CannotAllocate();
    return false;
  }
  return true;
}

template <class V>
void FetchKind(ArrayContainer_c& lists, FixedKind kind, std::int32_t n) {
  const FixedList& all = lists.Fixed(kind).all;
  // Bounded by the list as well as by n, so a list that came out shorter is not read past its end.
  // List index i takes the engine's number i + 1.
  for (std::int32_t i = 0; i < n && i < all.Count(); ++i) static_cast<V*>(all[i])->FetchFromEngine(i + 1);
}

// The area elements of the last rebuild (or pushed since) leave with their AREL polygons: the
// engine's area elements come back behind the varels with polygons of their own.
void DropArels(ArrayContainer_c& lists) {
  for (FixedKind kind : kArelKinds) {
    FixedList& all = lists.Fixed(kind).all;
    // Runs backwards so that a deletion does not shift entries still to be visited; the test below
    // covers a list that has lost more than one entry in a single step.
    for (std::int32_t i = all.Count() - 1; i >= 0; --i) {
      if (i >= all.Count()) continue;
      auto* varel = static_cast<ML_c*>(all[i]);
      if (!IsOnArelPolygon(varel)) continue;
      // Read before the varel is deleted, since the pointer is out of reach afterwards. The
      // polygon follows only once its last element is gone.
      auto* polygon = dynamic_cast<Polygon_c*>(varel->GetPolygon());
      DeleteVarel(lists, varel);
      if (polygon != nullptr && polygon->Elements().empty()) DeletePolygon(lists, polygon);
    }
  }
}

}  // namespace

void GetVarels(ArrayContainer_c& lists) {
  // A change of the varels is not the only trigger: either of the two other engine flags also
  // causes a full fetch.
  if (!(ENGmlchanged() || ENGbnchanged() || ENGatchanged())) return;
  // Area elements sit in the same lists as the varels. Left in place they would be counted and
  // refilled as ordinary varels by the sizing and fetching below.
  DropArels(lists);
  const std::int32_t r = ENGmlnumresistance();
  const std::int32_t l = ENGmlnumleaky();
  // The engine counts plain and constant given varels apart, but one list holds both.
  const std::int32_t g = ENGmlnumgiven() + ENGmlnumconst();
  const std::int32_t m = ENGmlnummresistance();
  // Each kind shrinks before the next grows, so that a model of other proportions fits.
  const std::int32_t rr = SizeKindList<MLRes_c>(lists, FixedKind::kResistanceVarels, r) ? r : 0;
  // A kind whose list could not be sized gives 0 here, and its fetch is skipped while the other
  // kinds go on.
  const std::int32_t ll = SizeKindList<MLLeaky_c>(lists, FixedKind::kLeakyVarels, l) ? l : 0;
  const std::int32_t gg = SizeKindList<MLGiven_c>(lists, FixedKind::kGivenVarels, g) ? g : 0;
  const std::int32_t mm = SizeKindList<MLMRes_c>(lists, FixedKind::kMResistanceVarels, m) ? m : 0;
  VarelLabelCounter(lists) = r + l + g + m;
  FetchKind<MLRes_c>(lists, FixedKind::kResistanceVarels, rr);
  FetchKind<MLLeaky_c>(lists, FixedKind::kLeakyVarels, ll);
  FetchKind<MLGiven_c>(lists, FixedKind::kGivenVarels, gg);
  FetchKind<MLMRes_c>(lists, FixedKind::kMResistanceVarels, mm);
  // Appends the area elements behind the fetched varels, so it has to follow the sizing, which
  // trims from the end of each list.
  ArelsFromNURVA(lists);
  // Only now do the varels have the positions and polygons that this check relies on.
  CheckVarelDefaults(lists, 1);
}

// [SECTION] Model-file blocks
namespace {

// One filter for both block writers: layer, side and AREL state must match, and with selectedOnly
// the varel must be selected too.
bool Writes(const ML_c& v, std::int32_t layer, std::int32_t side, bool selectedOnly, bool arel) {
  return v.GetLayer() == layer && v.IsTop() == side && v.IsOnArel() == arel && (!selectedOnly || v.IsSelected());
}

// The varels of one type name on one non-AREL polygon, extra ones behind "  extra".
void WritePolygonVarels(std::FILE* file, const Polygon_c& polygon, const std::string& type, std::int32_t layer,
                        std::int32_t side, bool selectedOnly) {
  auto matches = [&](const PolyElement_c* e) {
    const auto* v = dynamic_cast<const ML_c*>(e);
    return v != nullptr && type == v->GetTypeName() && Writes(*v, layer, side, selectedOnly, false);
  };
  bool extra = false;
  // The first pass writes the plain varels and only notes that extra ones exist. The second writes
  // those, so the "extra" line appears once, and not at all when there are none.
  for (PolyElement_c* e : polygon.Elements()) {
    if (!matches(e)) continue;
    if (e->IsExtra()) {
      extra = true;
    } else {
      e->Write(file);
    }
  }
  if (!extra) return;
  std::fprintf(file, "  extra\n");
  for (PolyElement_c* e : polygon.Elements()) {
    if (matches(e) && e->IsExtra()) e->Write(file);
  }
}

void WriteTypeSections(ArrayContainer_c& lists, std::FILE* file, const std::string& type, std::int32_t layer,
                       std::int32_t side, bool selectedOnly) {
  for (AEMObject_c* o : lists.Polygons()) {
    const auto* polygon = static_cast<const Polygon_c*>(o);
    if (IsArelPolygon(polygon)) continue;
    const ML_c* first = nullptr;
    for (const PolyElement_c* e : polygon->Elements()) {
      const auto* v = dynamic_cast<const ML_c*>(e);
      if (v != nullptr && type == v->GetTypeName() && Writes(*v, layer, side, selectedOnly, false)) {
        // One match is enough to show that the polygon needs a section, and it also supplies the
        // section's keyword. Polygons without a match write nothing.
        first = v;
        break;
      }
    }
    if (first == nullptr) continue;
    std::fprintf(file, "  polygon %s\n", polygon->Key());
    if (const std::string keyword = first->GetKeyword(); !keyword.empty()) std::fprintf(file, "  %s\n", keyword.c_str());
    WritePolygonVarels(file, *polygon, type, layer, side, selectedOnly);
  }
}

void WriteVarelBlock(ArrayContainer_c& lists, std::FILE* file, FixedKind kind, std::int32_t layer, std::int32_t side,
                     bool selectedOnly) {
  const FixedList& all = lists.Fixed(kind).all;
  std::vector<std::string> types;
  const ML_c* first = nullptr;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    const ML_c* v = VarelAt(all, i);
    if (!Writes(*v, layer, side, selectedOnly, false)) continue;
    if (first == nullptr) first = v;
    // Type names are gathered in order of first appearance. The given kind can yield two, the
    // plain and the constant one, and each gets its own sections under a shared header.
    if (std::find(types.begin(), types.end(), v->GetTypeName()) == types.end()) types.emplace_back(v->GetTypeName());
  }
  // Leaves before any text is written, so a side without varels does not produce an empty block.
  if (first == nullptr) return;
  std::fprintf(file, "varel\n");
  std::fprintf(file, "  layer %d\n", layer);
  if (const std::string keyword = first->GetSideKeyword(side); !keyword.empty()) std::fprintf(file, "  %s\n", keyword.c_str());
  for (const std::string& type : types) WriteTypeSections(lists, file, type, layer, side, selectedOnly);
  std::fprintf(file, "  return\n");
}

void WriteArelBlock(ArrayContainer_c& lists, std::FILE* file, FixedKind kind, std::int32_t layer, std::int32_t side,
                    bool selectedOnly) {
  const FixedList& all = lists.Fixed(kind).all;
  std::vector<ML_c*> elements;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    ML_c* v = VarelAt(all, i);
    if (Writes(*v, layer, side, selectedOnly, true)) elements.push_back(v);
  }
  if (elements.empty()) return;
  std::fprintf(file, "arel\n");
  std::fprintf(file, "  layer %d\n", layer);
  if (const std::string keyword = elements.front()->GetSideKeyword(side); !keyword.empty()) {
    std::fprintf(file, "  %s\n", keyword.c_str());
  }
  // All elements come from one kind list, so the keyword of the first serves for all. It is
  // repeated before each element's corners and values.
  const std::string keyword = elements.front()->GetKeyword();
  for (ML_c* v : elements) {
    if (!keyword.empty()) std::fprintf(file, "  %s\n", keyword.c_str());
    v->Write(file);
  }
  std::fprintf(file, "  return\n");
}

}  // namespace

// The leaky kind is written for side 0 alone, since it goes by beds, and the phreatic kind for
// side 1 alone; the other kinds get a block for each side.
void WriteVarelBlocks(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly) {
  WriteVarelBlock(lists, file, FixedKind::kResistanceVarels, layer, 1, selectedOnly);
  WriteVarelBlock(lists, file, FixedKind::kResistanceVarels, layer, 0, selectedOnly);
  WriteVarelBlock(lists, file, FixedKind::kLeakyVarels, layer, 0, selectedOnly);
  WriteVarelBlock(lists, file, FixedKind::kGivenVarels, layer, 1, selectedOnly);
  WriteVarelBlock(lists, file, FixedKind::kGivenVarels, layer, 0, selectedOnly);
  WriteVarelBlock(lists, file, FixedKind::kMResistanceVarels, layer, 1, selectedOnly);
  WriteVarelBlock(lists, file, FixedKind::kMResistanceVarels, layer, 0, selectedOnly);
  WriteVarelBlock(lists, file, FixedKind::kPhreaticVarels, layer, 1, selectedOnly);
}

void WriteArelBlocks(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly) {
  WriteArelBlock(lists, file, FixedKind::kResistanceVarels, layer, 1, selectedOnly);
  WriteArelBlock(lists, file, FixedKind::kResistanceVarels, layer, 0, selectedOnly);
  WriteArelBlock(lists, file, FixedKind::kLeakyVarels, layer, 0, selectedOnly);
  WriteArelBlock(lists, file, FixedKind::kGivenVarels, layer, 1, selectedOnly);
  WriteArelBlock(lists, file, FixedKind::kGivenVarels, layer, 0, selectedOnly);
  WriteArelBlock(lists, file, FixedKind::kMResistanceVarels, layer, 1, selectedOnly);
  WriteArelBlock(lists, file, FixedKind::kMResistanceVarels, layer, 0, selectedOnly);
}

// [SECTION] Area elements
void ArelsFromNURVA(ArrayContainer_c& lists) {
  // The order resistance, leaky, given, multi-resistance must match kArelKinds, because both are
  // indexed by the same k.
  const std::int32_t counts[] = {ENGarcountres(), ENGarcountleak(), ENGarcountgiven(), ENGarcountmres()};
  std::int32_t firsts[4] = {};
  std::int32_t made[4] = {};
  for (int k = 0; k < 4; ++k) {
    const std::int32_t c = lists.Fixed(kArelKinds[k]).all.Count();
    // Remembers where the new objects begin. With 12 varels in the list and 3 area elements in the
    // engine, indices 12 to 14 are created.
    firsts[k] = c;
    if (!NewVarels(lists, kArelKinds[k], c, c + counts[k] - 1)) {
      CannotAllocate();
      // After a failure only the objects that were really appended are fetched; the count cannot
      // fall below 0.
      made[k] = std::max(0, lists.Fixed(kArelKinds[k]).all.Count() - c);
    } else {
      made[k] = counts[k];
    }
  }
  for (int k = 0; k < 4; ++k) {
    const FixedList& all = lists.Fixed(kArelKinds[k]).all;
    for (std::int32_t i = 1; i <= made[k]; ++i) {
      // The engine counts from 1, so its element i fills list position firsts + i - 1.
      AEMObject_c* o = all[firsts[k] + i - 1];
      switch (kArelKinds[k]) {
        case FixedKind::kResistanceVarels: static_cast<MLRes_c*>(o)->FetchArel(i); break;
        case FixedKind::kLeakyVarels: static_cast<MLLeaky_c*>(o)->FetchArel(i); break;
        case FixedKind::kGivenVarels: static_cast<MLGiven_c*>(o)->FetchArel(i); break;
        default: static_cast<MLMRes_c*>(o)->FetchArel(i); break;
      }
    }
  }
}

void PutArels(ArrayContainer_c& lists) {
  ENGsolinit();
  // The engine's area elements are replaced as a whole, so deleted ones disappear without being
  // named.
  ENGarclear();
  bool any = false;
  for (FixedKind kind : kArelKinds) {
    for (AEMObject_c* o : lists.Fixed(kind).all) {
      // Ordinary varels share these lists and are sent by PutVarels; without this test they would
      // be sent twice.
      if (!IsOnArelPolygon(o)) continue;
      static_cast<ML_c*>(o)->Put();
      any = true;
    }
  }
  if (any) ENGarsetup(1);
}

// What the lists do not take from the engine: its storage varels, and given varels whose constant
// kind the lists cannot keep (they take the one given varel of a polygon side as the constant one,
// so a constant one beside others is taken as given). The kinds are compared only while the lists
// have nothing to push.
std::vector<UnheldElements> VarelsUnheld(ArrayContainer_c& lists) {
  std::vector<UnheldElements> unheld;
  std::int32_t label[kEngineLabelLength] = {};
  if (ENGmlnumstorage() > 0) {
    UnheldElements storage{varel_msg::kStorageUnheld, {}};
    std::int32_t layer = 0, polygon = 0, length = 0;
    Cd point;
    std::vector<double> yield, rate;
    // Runs until the engine reports no further storage varel, so no separate count is needed.
    for (std::int32_t i = 1; ENGmlgetstorage(i, layer, point, polygon, label, length, yield, rate); ++i) {
      storage.elements.push_back(
          EngineElementPlace(lists, varel_msg::kStorageFamily, label, length, polygon, point, layer));
    }
    unheld.push_back(std::move(storage));
  }
  const Values_c* values = lists.Services().values;
  if (values != nullptr && values->IsChanged(kChangeVarels)) return unheld;
  std::int32_t constants = 0;
  for (AEMObject_c* o : lists.Fixed(FixedKind::kGivenVarels).all) {
    const auto* given = static_cast<const MLGiven_c*>(o);
    // Area elements are left out, because the engine's count of constants compared below covers
    // only the ordinary varels.
    if (!given->IsOnArel() && given->IsConstant()) ++constants;
  }
  // Equal counts mean that no constant varel was taken as a plain one, so the closer comparison is
  // not needed.
  if (constants == ENGmlnumconst()) return unheld;
  // The engine's given varels (the constant ones last), and how many stand on each polygon side.
  struct Given {
    std::int32_t layer, top, polygon;
    bool constant;
    ElementPlace place;
  };
  std::vector<Given> given;
  const std::int32_t plain = ENGmlnumgiven();
  for (std::int32_t i = 1; i <= plain + ENGmlnumconst(); ++i) {
    std::int32_t layer = 0, top = 0, index = i, extra = 0, polygon = 0, length = 0;
    double strength = 0.0;
    Cd point;
    ENGmlgetgiven(layer, top, index, point, extra, strength, polygon, label, length);
    // With 3 plain and 2 constant varels, numbers 4 and 5 are the constant ones.
    const bool constant = i > plain;
    given.push_back({layer, top, polygon, constant,
                     EngineElementPlace(lists, constant ? type_name::kGivenConstVA : type_name::kGivenVA, label,
                                        length, polygon, point, layer, top != 0 ? "top" : "bottom")});
  }
  UnheldElements beside{varel_msg::kConstantUnheld, {}};
  for (const Given& g : given) {
    if (!g.constant) continue;
    const auto sharing = std::count_if(given.begin(), given.end(), [&g](const Given& o) {
      return o.layer == g.layer && o.top == g.top && o.polygon == g.polygon;
    });
    // The count includes g itself, so a value above 1 means another given varel stands on the same
    // layer, side and polygon.
    if (sharing > 1) beside.elements.push_back(g.place);
  }
  unheld.push_back(std::move(beside));
  return unheld;
}

// [SECTION] Handler table
void UseVarels(ArrayContainer_c& lists) {
  KindHandlers& h = lists.Handlers(ModelKind::kVarels);
  h.put = PutVarels;
  h.get = GetVarels;
  // Turns the number of wrong varels into a yes or no: true when there are none.
  h.check = [](ArrayContainer_c& l, std::int32_t report) { return CheckVarelDefaults(l, report) == 0; };
  h.draw = DrawVarels;
  h.drawSelected = DrawSelectedVarels;
  h.deleteSelected = DeleteSelectedVarels;
  // An object that is no varel arrives as null, and the result then rests on UnlistFixed.
  h.deleteObject = [](ArrayContainer_c& l, AEMObject_c* o) { return DeleteVarel(l, dynamic_cast<ML_c*>(o)); };
  h.selectElement = [](ArrayContainer_c& l, AEMObject_c* o) {
    FixedKind kind{};
    if (!FixedKindOf(o->GetTypeName(), kind)) return;
    o->ToggleSelected();
    l.Fixed(kind).selected.Append(o);
    o->Redraw();
  };
  h.write = WriteVarelBlocks;
  h.writeSecond = WriteArelBlocks;
  h.unheld = VarelsUnheld;
  h.unheldKinds = {varel_msg::kStorageUnheld, varel_msg::kConstantUnheld};
  h.isArel = [](const AEMObject_c* o) { return IsOnArelPolygon(o); };
  h.isConstantGiven = [](const AEMObject_c* o) {
    const auto* g = dynamic_cast<const MLGiven_c*>(o);
    return g != nullptr && g->IsConstant();
  };
  h.polygonOf = [](const AEMObject_c* o) -> const AEMObject_c* { return PolygonOf(o); };
  // Tests the limits for the present state, with no polygon and nothing to be added.
  h.countCheck = [](ArrayContainer_c& l, const std::string& type) {
    return CheckVarelLimits(l, type, nullptr, 0) != 0;
  };
  // These hooks belong to the polygons and not to one set of lists, so setting them here affects
  // all polygons. An element other than a resistance or leaky varel counts as using no aquitard
  // data.
  PolygonHooksOf().usesAquitardData = [](const PolyElement_c* e) {
    if (const auto* r = dynamic_cast<const MLRes_c*>(e)) return r->GetUseAquitardData() != 0;
    if (const auto* l = dynamic_cast<const MLLeaky_c*>(e)) return l->GetUseAquitardData() != 0;
    return false;
  };
  PolygonHooksOf().checkVarelDefaults = [](std::int32_t report) { CheckVarelDefaults(report); };
}

}  // namespace aem
