// The model lists: highlight and selection, per-layer lists, counts over the polygons, snapping,
// drawing, and the transfer to and from the engine. The model file writer is ModelFileWriter.cpp.
#include "gui/model/ArrayContainer.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/UiSink.hpp"
#include "gui/core/UserMessages.hpp"

namespace aem {

// Holds the GUI's model lists and passes changes between them and the engine. ArrayContainer_c
// keeps the lists and settles order, layer filtering and guards, while the work on a single kind
// goes through the handler table returned by Handlers(kind), where an unset handler is mostly
// skipped. Edits travel to the engine through PushKind when the kind's change category is set, and
// come back through FromNURVA, which refills the lists and then clears the flags. The per-layer
// lists are derived data: BuildLayerLists must run after the full lists or the active layer
// change, as Redraw and FromNURVA do.
ArrayContainer_c* arrays = nullptr;

// [SECTION] Fixed lists
bool FixedList::Append(AEMObject_c* object) {
  // A full list refuses the object and stays unchanged. Duplicates are not checked for here, which
  // is why Remove takes out more than one match.
  if (m_count >= m_capacity) return false;
  m_items[m_count++] = object;
  return true;
}

// Takes out every occurrence and keeps the order of the rest. Removing A from [A, B, A] first
// drops index 2, then index 0, and leaves [B].
bool FixedList::Remove(const AEMObject_c* object) {
  bool removed = false;
  // Going down means the entries shifted into slot i have already been compared, so the loop skips
  // none of them.
  for (std::int32_t i = m_count - 1; i >= 0; --i) {
    if (m_items[i] != object) continue;
    // The copy runs towards lower addresses, which std::copy allows for overlapping ranges.
    // Capacity is untouched and only the count shrinks.
    std::copy(m_items.get() + i + 1, m_items.get() + m_count, m_items.get() + i);
    --m_count;
    removed = true;
  }
  return removed;
}

bool FixedList::Contains(const AEMObject_c* object) const { return std::find(begin(), end(), object) != end(); }

// Maps an exact, case-sensitive type name to its list. The kind is written only on a match, so
// callers must test the result before using it. The mapping is not one to one: kGivenVA and
// kGivenConstVA both lead to kGivenVarels.
bool FixedKindOf(const char* typeName, FixedKind& kind) {
  static constexpr struct {
    const char* name;
    FixedKind kind;
  } kRoutes[] = {
      {type_name::kHeadWell, FixedKind::kHeadWells},
      {type_name::kGivenWell, FixedKind::kGivenWells},
      {type_name::kTheisWell, FixedKind::kTheisWells},
      {type_name::kMultiWell, FixedKind::kMultiWells},
      {type_name::kResistanceVA, FixedKind::kResistanceVarels},
      {type_name::kLeakyVA, FixedKind::kLeakyVarels},
      {type_name::kGivenVA, FixedKind::kGivenVarels},
      {type_name::kGivenConstVA, FixedKind::kGivenVarels},
      {type_name::kMResistanceVA, FixedKind::kMResistanceVarels},
      {type_name::kPhreaticVA, FixedKind::kPhreaticVarels},
      {type_name::kResistanceAT, FixedKind::kResistanceAquitards},
      {type_name::kHeadAT, FixedKind::kHeadAquitards},
      {type_name::kLeakyAT, FixedKind::kLeakyAquitards},
      {type_name::kMResistanceAT, FixedKind::kMResistanceAquitards},
      {type_name::kMHeadAT, FixedKind::kMHeadAquitards},
  };
  if (typeName == nullptr) return false;
  for (const auto& r : kRoutes) {
    if (std::strcmp(typeName, r.name) == 0) {
      kind = r.kind;
      return true;
    }
  }
  return false;
}

// Takes the object out of the selected, layer and full lists of its kind, without deleting it. The
// type name is read from the object, so it must still be alive. Returns false for null, for a type
// without a fixed list, and for an object the full list does not hold.
bool UnlistFixed(ArrayContainer_c& lists, AEMObject_c* object) {
  FixedKind kind{};
  if (object == nullptr || !FixedKindOf(object->GetTypeName(), kind)) return false;
  FixedKindLists& l = lists.Fixed(kind);
  // Membership is decided by the full list, since the other two hold subsets of it.
  if (!l.all.Contains(object)) return false;
  l.selected.Remove(object);
  l.layer.Remove(object);
  l.all.Remove(object);
  return true;
}

namespace {

// This and IsVarelKind compare enum positions: the well kinds must come first and end with
// kMultiWells, and the varel kinds must stay contiguous. A new FixedKind in the wrong place would
// get the wrong capacity, handlers and layer test.
bool IsWellKind(FixedKind k) { return k <= FixedKind::kMultiWells; }
bool IsVarelKind(FixedKind k) { return k >= FixedKind::kResistanceVarels && k <= FixedKind::kPhreaticVarels; }

// Gives the change category under which edits of a kind are flagged. A value outside the listed
// kinds gives 0.
std::int32_t CategoryOf(ModelKind kind) {
  switch (kind) {
    case ModelKind::kPolygons: return kChangePolygons;
    case ModelKind::kWells: return kChangeWells;
    case ModelKind::kAquitards: return kChangeAquitards;
    case ModelKind::kWarels: return kChangeWarels;
    case ModelKind::kVarels: return kChangeVarels;
    case ModelKind::kCurviStrings: return kChangeCurvilinear;
    case ModelKind::kAquifers: return kChangeAquifers;
    case ModelKind::kDoublets: return kChangeDoublets;
    case ModelKind::kDensityPoints: return kChangeDensity;
    case ModelKind::kReferencePoints: return kChangeReference;
  }
  return 0;
}

// Calls an action only if one is set, so a kind without that handler is passed over and the
// callers' loops need no tests.
void Run(const ListsAction& action, ArrayContainer_c& lists) {
  if (action) action(lists);
}

}  // namespace

// [SECTION] ArrayContainer_c
ArrayContainer_c::ArrayContainer_c() : ArrayContainer_c(ListServices{}) {}

// Allocates the lists of each fixed kind once, with the larger choice made by kind: wells use
// kWellListCapacity, the others kElementListCapacity. Append never grows them.
ArrayContainer_c::ArrayContainer_c(ListServices services) : m_services(std::move(services)) {
  for (int k = 0; k < kFixedKinds; ++k) {
    const std::int32_t capacity = IsWellKind(static_cast<FixedKind>(k)) ? kWellListCapacity : kElementListCapacity;
    m_fixed[k] = std::make_unique<FixedKindLists>(capacity);
  }
}

ArrayContainer_c::~ArrayContainer_c() {
  // The global pointer is reset only if it refers to this container, so destroying another
  // instance leaves the current one in place.
  if (arrays == this) arrays = nullptr;
}

void ArrayContainer_c::BeginViewUpdate() {
  if (m_services.beginViewUpdate) m_services.beginViewUpdate();
}
void ArrayContainer_c::EndViewUpdate() {
  if (m_services.endViewUpdate) m_services.endViewUpdate();
}
void ArrayContainer_c::SetPen(std::int32_t pen) {
  if (m_services.canvas != nullptr) m_services.canvas->SetPenColor(pen);
}
void ArrayContainer_c::SetDrawColorIndex(std::int32_t index) {
  if (m_services.setDrawColorIndex) m_services.setDrawColorIndex(index);
}
// Takes the layer from the GUI values when they are supplied, otherwise straight from the engine.
// LayerCount falls back in the same way.
std::int32_t ArrayContainer_c::ActiveLayer() const {
  return m_services.values != nullptr ? m_services.values->Layer() : ENGactivelayer();
}
std::int32_t ArrayContainer_c::LayerCount() const {
  return m_services.values != nullptr ? m_services.values->INumOfLayers() : ENGlayercount();
}
// Tests against the active layer and the boundary side, where 1 means top. Without GUI values the
// top side is assumed. The object must not be null.
bool ArrayContainer_c::IsOnShownLayer(const AEMObject_c* object) const {
  const std::int32_t top = m_services.values != nullptr ? (m_services.values->IsBoundaryTop() ? 1 : 0) : 1;
  return object->IsOnLayer(ActiveLayer(), top);
}

// [SECTION] Highlight list
void ArrayContainer_c::Highlight(AEMObject_c* object) {
  // A second request for the same object is ignored, so the list holds no duplicates and one
  // Unhighlight is enough.
  if (object == nullptr || IsHighlighted(object)) return;
  m_highlight.push_back(object);
  // The object is already in the list when it redraws, so drawing code that asks IsHighlighted
  // gets the new state.
  if (IsOnShownLayer(object)) object->Redraw();
}

// Removes the object from the list and repairs the picture. Nothing is drawn if it was not
// highlighted.
void ArrayContainer_c::Unhighlight(AEMObject_c* object) {
  if (object == nullptr) return;
  const auto before = m_highlight.size();
  std::erase(m_highlight, object);
  if (m_highlight.size() == before) return;
  // The object is drawn in its normal state first. That can paint over neighbours, so the selected
  // objects, the remaining highlighted ones and the curvilinear element being edited are drawn
  // again on top.
  if (IsOnShownLayer(object)) object->Draw();
  SetPen(1);
  DrawSelected();
  for (AEMObject_c* other : m_highlight) {
    if (IsOnShownLayer(other)) other->DrawShape();
  }
  // The edited element is drawn only while the service reports that drawing is in progress; a
  // missing service counts as no.
  if (m_editedCurviElement != nullptr && m_services.drawingCurviElement && m_services.drawingCurviElement()) {
    m_editedCurviElement->Draw();
  }
}

bool ArrayContainer_c::IsHighlighted(const AEMObject_c* object) const {
  return std::find(m_highlight.begin(), m_highlight.end(), object) != m_highlight.end();
}

void ArrayContainer_c::DrawHighlighted() {
  for (AEMObject_c* object : m_highlight) {
    if (IsOnShownLayer(object)) object->DrawShape();
  }
  if (m_editedCurviElement != nullptr && m_services.drawingCurviElement && m_services.drawingCurviElement()) {
    m_editedCurviElement->Draw();
  }
}

// [SECTION] Selection and deletion
void ArrayContainer_c::ClearSelection() {
  for (AEMObject_c* polygon : m_selectedPolygons) polygon->ToggleSelected();
  m_selectedPolygons.Clear();
  // The flags are toggled before the list is cleared, because the list is the only record here of
  // which objects to toggle.
  auto clearFixed = [this](FixedKind kind) {
    FixedList& selected = Fixed(kind).selected;
    for (AEMObject_c* object : selected) object->ToggleSelected();
    selected.Clear();
  };
  for (FixedKind k : {FixedKind::kGivenWells, FixedKind::kHeadWells, FixedKind::kTheisWells, FixedKind::kMultiWells}) {
    clearFixed(k);
  }
  Run(Handlers(ModelKind::kWarels).clearSelection, *this);
  // Runs from the first varel kind to the last fixed kind, which takes in the aquitards as well.
  // This relies on the enum order.
  for (int k = static_cast<int>(FixedKind::kResistanceVarels); k < kFixedKinds; ++k) clearFixed(static_cast<FixedKind>(k));
  Run(Handlers(ModelKind::kCurviStrings).clearSelection, *this);
  // These kinds have no separate selected list, so the flag of each object is tested before it is
  // toggled.
  for (auto* list : {&m_doublets, &m_aquiferPolygons, &m_densityPoints}) {
    for (AEMObject_c* object : *list) {
      if (object->IsSelected()) object->ToggleSelected();
    }
  }
  Draw();
}

void ArrayContainer_c::ExtendSelection() {
  Run(Handlers(ModelKind::kPolygons).extendSelection, *this);
  Run(Handlers(ModelKind::kWells).extendSelection, *this);
}

// Selects a varel, an aquitard or an aquifer inhomogeneity through its owner's handler. Wells and
// other types are ignored, as is an element that its list does not hold.
void ArrayContainer_c::SelectElement(AEMObject_c* element) {
  if (element == nullptr) return;
  FixedKind kind{};
  ModelKind owner{};
  if (FixedKindOf(element->GetTypeName(), kind) && !IsWellKind(kind)) {
    if (!Fixed(kind).all.Contains(element)) return;
    owner = IsVarelKind(kind) ? ModelKind::kVarels : ModelKind::kAquitards;
  } else if (std::strcmp(element->GetTypeName(), type_name::kAquiferInhomogeneity) == 0) {
    if (std::find(m_aquiferPolygons.begin(), m_aquiferPolygons.end(), element) == m_aquiferPolygons.end()) return;
    owner = ModelKind::kAquifers;
  } else {
    return;
  }
  // The handler is reached only for an unselected element, so repeating the call does not disturb
  // the selection.
  if (element->IsSelected()) return;
  if (const auto& select = Handlers(owner).selectElement) select(*this, element);
}

void ArrayContainer_c::DeleteSelected() {
  BeginViewUpdate();
  // Elements go before the polygons, and one view update spans all the deletions. Reference points
  // are not part of this sweep.
  for (ModelKind kind : {ModelKind::kWells, ModelKind::kWarels, ModelKind::kVarels, ModelKind::kAquitards,
                         ModelKind::kAquifers, ModelKind::kDoublets, ModelKind::kPolygons, ModelKind::kCurviStrings,
                         ModelKind::kDensityPoints}) {
    Run(Handlers(kind).deleteSelected, *this);
  }
  EndViewUpdate();
}

// Finds the owning kind by type name, confirms that the object is in that kind's list, and leaves
// the deletion to the handler. Returns 1 only if the handler reports success; null, unlisted
// objects, unrecognised types and an unset handler give 0. The object must be alive on entry,
// since its type name is read first.
std::int32_t ArrayContainer_c::DeleteObject(AEMObject_c* object) {
  if (object == nullptr) return 0;
  const char* type = object->GetTypeName();
  ModelKind owner{};
  bool listed = false;
  FixedKind kind{};
  auto in = [object](const std::vector<AEMObject_c*>& list) {
    return std::find(list.begin(), list.end(), object) != list.end();
  };
  if (std::strcmp(type, type_name::kPolygon) == 0) {
    owner = ModelKind::kPolygons;
    listed = m_polygons.Contains(object);
  } else if (FixedKindOf(type, kind)) {
    owner = IsWellKind(kind) ? ModelKind::kWells : IsVarelKind(kind) ? ModelKind::kVarels : ModelKind::kAquitards;
    listed = Fixed(kind).all.Contains(object);
  } else if (std::strcmp(type, type_name::kString) == 0) {
    owner = ModelKind::kCurviStrings;
    listed = in(m_curviStrings);
  } else if (std::strcmp(type, type_name::kDoublet) == 0) {
    owner = ModelKind::kDoublets;
    listed = in(m_doublets);
  } else if (std::strcmp(type, type_name::kAquiferInhomogeneity) == 0) {
    owner = ModelKind::kAquifers;
    listed = in(m_aquiferPolygons);
  } else if (std::strcmp(type, type_name::kDensity) == 0) {
    owner = ModelKind::kDensityPoints;
    listed = in(m_densityPoints);
  } else if (std::strcmp(type, type_name::kReferencePoint) == 0) {
    owner = ModelKind::kReferencePoints;
    listed = in(m_referencePoints);
  }
  // An unrecognised type leaves owner at its initial value, so this test must come before the
  // handler lookup.
  if (!listed) return 0;
  const auto& remove = Handlers(owner).deleteObject;
  return remove && remove(*this, object) ? 1 : 0;
}

// [SECTION] Per-layer lists and counts
void ArrayContainer_c::BuildLayerLists() {
  const std::int32_t layer = ActiveLayer();
  const std::int32_t top = m_services.values != nullptr ? (m_services.values->IsBoundaryTop() ? 1 : 0) : 1;
  // Leaky varels and leaky aquitards are matched against SBed() instead of the active layer. With
  // layer 3 active and SBed() at 2, a leaky element of layer 2 is listed and one of layer 3 is
  // not. Without GUI values both numbers are the same.
  const std::int32_t bed = m_services.values != nullptr ? m_services.values->SBed() : layer;
  for (int k = 0; k < kFixedKinds; ++k) {
    const auto kind = static_cast<FixedKind>(k);
    FixedKindLists& lists = Fixed(kind);
    lists.layer.Clear();
    for (AEMObject_c* object : lists.all) {
      const auto* element = dynamic_cast<const Element_c*>(object);
      if (element == nullptr) continue;
      bool on = false;
      // This case must precede the general well case, because IsWellKind also accepts kMultiWells
      // and would compare a single layer number.
      if (kind == FixedKind::kMultiWells) {
        on = object->IsOnLayer(layer, top);  // the well screens the layer
      } else if (IsWellKind(kind)) {
        on = element->GetLayer() == layer;
      } else if (kind == FixedKind::kLeakyVarels || kind == FixedKind::kLeakyAquitards) {
        on = element->GetLayer() == bed;
      } else if (const auto* poly = dynamic_cast<const PolyElement_c*>(object)) {
        // The remaining kinds must match both the layer and the side, so a top element is left out
        // while the bottom boundary is shown.
        on = poly->GetLayer() == layer && poly->IsTop() == top;
      }
      if (on) lists.layer.Append(object);
    }
  }
}

// Counts zones and nodes for a family: "AT", "ML" or the constant given varel type name. The
// outputs are zeroed first, so any other family returns three zeros. For "AT" only the zones are
// filled in.
void ArrayContainer_c::CountPolyElements(const std::string& family, std::int32_t& zones, std::int32_t& zoneNodes,
                                         std::int32_t& elementNodes) const {
  zones = zoneNodes = elementNodes = 0;
  const KindHandlers& polygons = Handlers(ModelKind::kPolygons);
  const KindHandlers& varels = Handlers(ModelKind::kVarels);
  auto countTypes = [&](std::initializer_list<const char*> types, bool allThree) {
    if (!polygons.countType) return;
    for (AEMObject_c* polygon : m_polygons) {
      // Polygons that are arels are left out of the count, as they are in EngineNumberOf.
      if (polygons.isArel && polygons.isArel(polygon)) continue;
      for (const char* type : types) {
        std::int32_t z = 0, zn = 0, en = 0;
        polygons.countType(polygon, type, z, zn, en);
        zones += z;
        if (allThree) {
          zoneNodes += zn;
          elementNodes += en;
        }
      }
    }
  };
  // The constant given varels and the node total of their polygons.
  auto constantGiven = [&](std::int32_t& count, std::int32_t& nodes) {
    count = nodes = 0;
    if (!varels.isConstantGiven) return;
    for (AEMObject_c* varel : Fixed(FixedKind::kGivenVarels).all) {
      // kGivenVarels also holds varels that are not constant, so each one is tested. Nodes are
      // added per varel: two constant varels on polygons of 5 and 7 nodes give count 2 and nodes
      // 12. One without a polygon adds to the count only.
      if (!varels.isConstantGiven(varel)) continue;
      ++count;
      const AEMObject_c* polygon = varels.polygonOf ? varels.polygonOf(varel) : nullptr;
      if (polygon != nullptr && polygons.nodeCount) nodes += polygons.nodeCount(polygon);
    }
  };
  if (family == "AT") {
    countTypes({type_name::kResistanceAT, type_name::kLeakyAT, type_name::kHeadAT}, false);
  } else if (family == "ML") {
    countTypes({type_name::kResistanceVA, type_name::kLeakyVA, type_name::kGivenVA, type_name::kMResistanceVA}, true);
    std::int32_t count = 0, nodes = 0;
    constantGiven(count, nodes);
    // Constant given varels are taken out of the element nodes but stay in the zones and zone
    // nodes. A total of 40 with one constant varel on a 6-node polygon becomes 34.
    elementNodes -= nodes;
  } else if (family == type_name::kGivenConstVA) {
    std::int32_t count = 0, nodes = 0;
    constantGiven(count, nodes);
    zones = count;
    zoneNodes = elementNodes = nodes;
  }
}

// True if one polygon both contains the point and carries an element of the type on that layer and
// side. The search goes on past polygons that contain the point but lack the element, so
// overlapping polygons are handled. Without either handler the answer is false.
bool ArrayContainer_c::HasElementAt(const std::string& type, std::complex<double> point, std::int32_t layer,
                                    std::int32_t side) const {
  const KindHandlers& polygons = Handlers(ModelKind::kPolygons);
  if (!polygons.isPointInside || !polygons.countElements) return false;
  for (AEMObject_c* polygon : m_polygons) {
    if (polygons.isPointInside(polygon, point) && polygons.countElements(polygon, type, layer, side) > 0) return true;
  }
  return false;
}

// Returns 1 if the model passes and 0 at the first failure. Polygon sizes are tested first, then
// the count checks of the varel and aquitard handlers, which run only if no polygon failed.
std::int32_t ArrayContainer_c::CheckPolygonNodeLimits() {
  const KindHandlers& polygons = Handlers(ModelKind::kPolygons);
  auto carries = [&](AEMObject_c* polygon, std::initializer_list<const char*> types) {
    if (!polygons.countElements) return false;
    for (const char* type : types) {
      if (polygons.countElements(polygon, type, kAnyLayer, 0) > 0) return true;
    }
    return false;
  };
  if (polygons.nodeCount) {
    const std::int32_t varelLimit = ENGmlmaxnodes();
    const std::int32_t aquitardLimit = ENGatmaxpolygonnodes();
    char text[200];
    for (AEMObject_c* polygon : m_polygons) {
      const std::int32_t nodes = polygons.nodeCount(polygon);
      // A limit applies only to polygons that carry elements of that family, and a node count
      // equal to the limit passes. With a limit of 50, a polygon of 51 nodes fails only if it has
      // a varel. The cheap size test runs first and spares the element search.
      if (nodes > varelLimit && carries(polygon, {type_name::kResistanceVA, type_name::kLeakyVA, type_name::kGivenVA,
                                                  type_name::kMResistanceVA})) {
        std::snprintf(text, sizeof text, lists_msg::kVarelNodeLimit, varelLimit);
        ShowErrorMessage(text);
        return 0;
      }
      if (nodes > aquitardLimit &&
          carries(polygon, {type_name::kResistanceAT, type_name::kLeakyAT, type_name::kHeadAT})) {
        std::snprintf(text, sizeof text, lists_msg::kAquitardNodeLimit, aquitardLimit);
        ShowErrorMessage(text);
        return 0;
      }
    }
  }
  for (const char* type : {type_name::kResistanceVA, type_name::kLeakyVA, type_name::kGivenVA, type_name::kMResistanceVA}) {
    const auto& check = Handlers(ModelKind::kVarels).countCheck;
    if (check && !check(*this, type)) return 0;
  }
  for (const char* type : {type_name::kResistanceAT, type_name::kLeakyAT, type_name::kHeadAT}) {
    const auto& check = Handlers(ModelKind::kAquitards).countCheck;
    if (check && !check(*this, type)) return 0;
  }
  return 1;
}

// Tries to snap the point, which is passed by reference to the handlers, and returns 1 if one of
// them accepted it. Selected polygons and the doublets of the active layer come first; the full
// polygon list is tried only if neither gave a result.
std::int32_t ArrayContainer_c::SnapPoint(std::complex<double>& point, double distance) {
  const KindHandlers& polygons = Handlers(ModelKind::kPolygons);
  const KindHandlers& doublets = Handlers(ModelKind::kDoublets);
  const std::int32_t layer = ActiveLayer();
  bool moved = false;
  // Offers the point to each accepted object and does not stop at the first hit, so a later object
  // works on the point as the earlier ones left it. An unset snap handler counts as no hit.
  auto each = [&](auto&& list, const auto& snap, auto&& accept) {
    bool any = false;
    if (!snap) return false;
    for (AEMObject_c* object : list) {
      if (accept(object) && snap(object, point, distance)) any = true;
    }
    return any;
  };
  auto all = [](AEMObject_c*) { return true; };
  auto onLayer = [layer](AEMObject_c* o) {
    const auto* e = dynamic_cast<const Element_c*>(o);
    return e != nullptr && e->GetLayer() == layer;
  };
  auto selectedOnLayer = [&](AEMObject_c* o) { return o->IsSelected() && onLayer(o); };
  // For selected polygons a node wins over a side: the sides are tried only if no node took the
  // point.
  if (each(m_selectedPolygons, polygons.snapToNode, all)) moved = true;
  if (!moved && each(m_selectedPolygons, polygons.snapToSide, all)) moved = true;
  // Selected doublets have priority over the others on the layer. This step also runs when a
  // selected polygon has already taken the point.
  bool endSnapped = each(m_doublets, doublets.snapToNode, selectedOnLayer);
  if (!endSnapped) endSnapped = each(m_doublets, doublets.snapToNode, onLayer);
  if (moved || endSnapped) return 1;
  if (each(m_polygons, polygons.snapToNode, all)) moved = true;
  if (each(m_polygons, polygons.snapToSide, all)) moved = true;
  return moved ? 1 : 0;
}

// [SECTION] Drawing
void ArrayContainer_c::Draw() {
  if (m_services.view != nullptr && !m_services.view->SetupDone()) return;
  if (m_services.console != nullptr && m_services.console->SectionMode()) return;
  const std::int32_t layer = ActiveLayer();
  const std::int32_t foreground = m_services.foregroundPen ? m_services.foregroundPen() : 1;
  if (m_services.view != nullptr && m_services.view->IsResultsMode()) {
    SetPen(23);
    SetDrawColorIndex(5);
    ENGdrawmap();
    SetPen(foreground);
    SetDrawColorIndex(2);
    ENGdrawallelements(layer);
    return;
  }
  SetPen(1);
  SetDrawColorIndex(5);
  ENGdrawmap();
  SetPen(6);
  SetDrawColorIndex(2);
  ENGdrawlinesinks(layer);
  ENGdrawponds(layer);
  ENGdrdraw(layer);
  SetPen(foreground);
  for (ModelKind kind : {ModelKind::kPolygons, ModelKind::kWells, ModelKind::kVarels, ModelKind::kAquitards,
                         ModelKind::kCurviStrings, ModelKind::kDoublets, ModelKind::kAquifers,
                         ModelKind::kDensityPoints, ModelKind::kReferencePoints}) {
    Run(Handlers(kind).draw, *this);
  }
  // Selected and then highlighted objects are drawn last, so their pens cover the ordinary
  // drawing. An object that is both shows as highlighted.
  SetPen(kSelectedPen);
  SetDrawColorIndex(5);
  DrawSelected();
  SetPen(kHighlightedPen);
  SetDrawColorIndex(6);
  DrawHighlighted();
  // Leaves the colour index at 2, the value used for ordinary elements, for whatever draws next.
  SetDrawColorIndex(2);
}

void ArrayContainer_c::DrawSelected() {
  for (ModelKind kind : {ModelKind::kPolygons, ModelKind::kWells, ModelKind::kVarels, ModelKind::kAquitards,
                         ModelKind::kCurviStrings, ModelKind::kDoublets, ModelKind::kAquifers,
                         ModelKind::kDensityPoints}) {
    Run(Handlers(kind).drawSelected, *this);
  }
}

void ArrayContainer_c::Redraw() {
  BuildLayerLists();
  Draw();
}

// [SECTION] Transfer
void ArrayContainer_c::PushKind(ModelKind kind) {
  const std::int32_t category = CategoryOf(kind);
  if (m_services.values == nullptr || !m_services.values->IsChanged(category)) return;
  if (const auto& put = Handlers(kind).put) {
    put(*this);  // resets the engine flag and clears the category itself
  } else {
    // The front end holds nothing of the kind: the engine's tables stay as they are.
    m_services.values->ClearChanged(category);
  }
}

// A kind without a check handler passes.
bool ArrayContainer_c::CheckKind(ModelKind kind, std::int32_t report) {
  const auto& check = Handlers(kind).check;
  return !check || check(*this, report);
}

// Polygons are pushed ahead of the aquifers, but only when the aquifer category itself is flagged.
void ArrayContainer_c::RefreshAquifers() {
  if (m_services.values == nullptr || !m_services.values->IsChanged(kChangeAquifers)) return;
  PushKind(ModelKind::kPolygons);
  PushKind(ModelKind::kAquifers);
}

// Does nothing unless at least one aquitard of some kind is listed; then polygons go first,
// followed by the aquitards.
void ArrayContainer_c::RefreshAquitards() {
  bool any = false;
  for (FixedKind k : {FixedKind::kResistanceAquitards, FixedKind::kHeadAquitards, FixedKind::kLeakyAquitards,
                      FixedKind::kMResistanceAquitards, FixedKind::kMHeadAquitards}) {
    any = any || Fixed(k).all.Count() > 0;
  }
  if (!any) return;
  PushKind(ModelKind::kPolygons);
  PushKind(ModelKind::kAquitards);
}

void ArrayContainer_c::ToNURVA() {
  // The busy flag is shared with FromNURVA, so a transfer that is triggered from inside another
  // one returns at once and is not counted. Direct PushKind calls from the sync callbacks do not
  // look at it.
  if (m_transferBusy) return;
  ++m_pushCount;
  m_transferBusy = true;
  std::printf("# T%u arrays->ToNURVA()\n", m_pushCount);
  std::fflush(stdout);
  // TRACE is left through a command, which cannot run while the engine is running one.
  if (NurvaConsole* console = m_services.console; console != nullptr && console->InTrace() && !console->InsideEngine()) {
    console->ExitTrace();
  }
  // Polygons go first, ahead of the elements that refer to them. The checks run with reporting on,
  // and their result does not hold back the push that follows.
  PushKind(ModelKind::kPolygons);
  PushKind(ModelKind::kWells);
  PushKind(ModelKind::kAquitards);
  CheckKind(ModelKind::kWarels, 1);
  PushKind(ModelKind::kWarels);
  CheckKind(ModelKind::kVarels, 1);
  PushKind(ModelKind::kVarels);
  CheckKind(ModelKind::kCurviStrings, 1);
  PushKind(ModelKind::kCurviStrings);
  PushKind(ModelKind::kAquifers);
  CheckKind(ModelKind::kDoublets, 1);
  PushKind(ModelKind::kDoublets);
  PushKind(ModelKind::kDensityPoints);
  PushKind(ModelKind::kReferencePoints);
  m_transferBusy = false;
}

// Refills every kind through its get handler, rebuilds the layer lists and then clears the engine
// and GUI change flags together. It does not draw.
void ArrayContainer_c::FromNURVA() {
  if (m_transferBusy) return;
  ++m_rebuildCount;
  m_transferBusy = true;
  std::printf("# F%u arrays->FromNURVA()\n", m_rebuildCount);
  std::fflush(stdout);
  // The get handlers run while the engine's flags are still set; nothing in this function clears
  // one until all kinds have been read.
  for (ModelKind kind : {ModelKind::kPolygons, ModelKind::kWells, ModelKind::kAquitards, ModelKind::kWarels,
                         ModelKind::kVarels, ModelKind::kCurviStrings, ModelKind::kAquifers, ModelKind::kDoublets,
                         ModelKind::kDensityPoints, ModelKind::kReferencePoints}) {
    Run(Handlers(kind).get, *this);
  }
  BuildLayerLists();

  // Each step tests the flags as they stand then; a flag that several steps test stays set until
  // the last of them has run.
  auto clear = [this](std::int32_t category) {
    if (m_services.values != nullptr) m_services.values->ClearChanged(category);
  };
  // The order of these blocks matters, because a kind is also cleared when something it depends on
  // has changed. If only the polygon flag is set, varels, warels, aquitards, aquifers and polygons
  // are cleared and doublets are not. Resetting the polygon flag earlier would leave the GUI
  // categories of the later blocks set.
  if (ENGmlchanged() || ENGatchanged() || ENGbnchanged()) {
    ENGmlsetchanged(0);
    clear(kChangeVarels);
  }
  // Also tests the wells flag, so it must stay ahead of the block that resets the wells.
  if (ENGwachanged() || ENGatchanged() || ENGbnchanged() || ENGwlchanged()) {
    ENGwasetchanged(0);
    clear(kChangeWarels);
  }
  if (ENGatchanged() || ENGbnchanged()) {
    ENGatsetchanged(0);
    clear(kChangeAquitards);
  }
  // Depends on the aquifer flag, which the next block resets.
  if (ENGaqchanged() || ENGdbchanged()) {
    ENGdbsetchanged(0);
    clear(kChangeDoublets);
  }
  if (ENGaqchanged() || ENGbnchanged()) {
    ENGaqsetchanged(0);
    clear(kChangeAquifers);
  }
  if (ENGbnchanged()) {
    ENGbnsetchanged(0);
    clear(kChangePolygons);
  }
  if (ENGcuchanged() || ENGstrchanged()) {
    ENGcusetchanged(0);
    ENGstrsetchanged(0);
    clear(kChangeCurvilinear);
  }
  if (ENGwlchanged()) {
    ENGwlsetchanged(0);
    clear(kChangeWells);
  }
  if (ENGvdchanged()) {
    ENGvdsetchanged(0);
    clear(kChangeDensity);
  }
  if (ENGrfchanged()) {
    ENGrfsetchanged(0);
    clear(kChangeReference);
  }
  m_transferBusy = false;
}

// Returns 1 if at least one of the engine's change flags is set. It only reads them.
std::int32_t ArrayContainer_c::AnyEngineChanged() const {
  return ENGmlchanged() || ENGatchanged() || ENGbnchanged() || ENGaqchanged() || ENGdbchanged() || ENGrfchanged() ||
                 ENGcuchanged() || ENGstrchanged() || ENGwlchanged() || ENGvdchanged() || ENGwachanged()
             ? 1
             : 0;
}

// The engine's sync callbacks (called only once the view is set up).
void ArrayContainer_c::SyncAll() {
  // The whole sequence sits inside one view update. Polygons and aquitards go before the varels,
  // aquifers before the doublets, and wells before the warels.
  BeginViewUpdate();
  PushKind(ModelKind::kPolygons);
  RefreshAquitards();
  PushKind(ModelKind::kVarels);
  RefreshAquifers();
  PushKind(ModelKind::kDoublets);
  PushKind(ModelKind::kWells);
  PushKind(ModelKind::kWarels);
  EndViewUpdate();
}
void ArrayContainer_c::SyncAquifers() {
  RefreshAquifers();
  BeginViewUpdate();
  PushKind(ModelKind::kDoublets);
  EndViewUpdate();
}
void ArrayContainer_c::SyncAtards() {
  RefreshAquitards();
  BeginViewUpdate();
  PushKind(ModelKind::kVarels);
  PushKind(ModelKind::kWarels);
  EndViewUpdate();
}
void ArrayContainer_c::SyncVarels() {
  RefreshAquitards();
  BeginViewUpdate();
  PushKind(ModelKind::kVarels);
  EndViewUpdate();
}
void ArrayContainer_c::SyncStrings() {
  BeginViewUpdate();
  CheckKind(ModelKind::kCurviStrings, 1);
  PushKind(ModelKind::kCurviStrings);
  EndViewUpdate();
}
void ArrayContainer_c::SyncDensity() {
  BeginViewUpdate();
  PushKind(ModelKind::kDensityPoints);
  EndViewUpdate();
}
void ArrayContainer_c::SyncWarels() {
  PushKind(ModelKind::kWells);
  RefreshAquitards();
  BeginViewUpdate();
  PushKind(ModelKind::kWarels);
  EndViewUpdate();
}
void ArrayContainer_c::SyncWells() {
  BeginViewUpdate();
  PushKind(ModelKind::kWells);
  // Wells and aquitards are brought up to date before the warels, matching the dependencies that
  // FromNURVA uses when it clears the warel flag.
  RefreshAquitards();
  PushKind(ModelKind::kWarels);
  EndViewUpdate();
}
// Wraps a full push in one view update. The begin and end calls stay paired even if ToNURVA
// returns early because a transfer is running.
void ArrayContainer_c::PushModel() {
  BeginViewUpdate();
  ToNURVA();
  EndViewUpdate();
}
void ArrayContainer_c::ModelCleared() { Bounding().Clear(); }

// [SECTION] Polygon numbers in the engine
std::int32_t ArrayContainer_c::EngineNumberOf(const AEMObject_c* polygon) const {
  const auto& isArel = Handlers(ModelKind::kPolygons).isArel;
  std::int32_t k = 0;
  for (AEMObject_c* p : m_polygons) {
    const bool arel = isArel && isArel(p);
    if (!arel) ++k;
    if (p == polygon) return arel ? 0 : k;
  }
  return 0;
}

// The inverse of EngineNumberOf: it skips arels while counting, so 2 gives Q in the list P, arel,
// Q. Zero, negative and too large numbers give null.
AEMObject_c* ArrayContainer_c::PolygonOfEngineNumber(std::int32_t k) const {
  if (k <= 0) return nullptr;
  const auto& isArel = Handlers(ModelKind::kPolygons).isArel;
  std::int32_t n = 0;
  for (AEMObject_c* p : m_polygons) {
    if (isArel && isArel(p)) continue;
    if (++n == k) return p;
  }
  return nullptr;
}

// [SECTION] Growable kind lists
bool DeleteListed(std::vector<AEMObject_c*>& list, AEMObject_c* object) {
  const auto end = std::remove(list.begin(), list.end(), object);
  const bool listed = end != list.end();
  // The entry is erased before the delete, so a destructor that searches or edits this list does
  // not meet the object being destroyed.
  list.erase(end, list.end());
  delete object;
  return listed;
}

void DeleteSelectedListed(std::vector<AEMObject_c*>& list) {
  // A destructor may take other entries out of the list: the index is checked at every step.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (i < list.size() && list[i]->IsSelected()) DeleteListed(list, list[i]);
  }
}

// Draws the shape only, so the caller must have set the pen and colour, as Draw does before
// DrawSelected.
void DrawSelectedListed(const std::vector<AEMObject_c*>& list) {
  for (AEMObject_c* o : list) {
    if (o->IsSelected()) o->DrawShape();
  }
}

}  // namespace aem
