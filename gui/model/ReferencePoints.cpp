/*
 * Moves reference points between the model lists and the engine's per-layer store, and draws,
 * edits and writes them. A put sends the list to the engine when the values mark reference points
 * as changed; a get rebuilds the list from the engine, in layer order, when the engine reports a
 * change. The panel functions turn a point into text fields and back, setting the engine's flag on
 * confirmation. Drawing and dialogs find their canvas and panel host through the global lists, so
 * without those they do nothing.
 */
#include "gui/model/ReferencePoints.hpp"

#include <algorithm>
#include <cstdio>

#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/PanelHost.hpp"
#include "gui/model/Wells.hpp"

namespace aem {

namespace {

CanvasSink* ListCanvas() { return arrays != nullptr ? arrays->Services().canvas : nullptr; }

void SetPen(std::int32_t pen) {
  if (CanvasSink* canvas = ListCanvas()) canvas->SetPenColor(pen);
}

// The layer held by the values wins; the engine is asked only when the lists have no values.
std::int32_t ActiveLayerOf(ArrayContainer_c& lists) {
  const Values_c* values = lists.Services().values;
  return values != nullptr ? values->Layer() : ENGactivelayer();
}

std::vector<AEMObject_c*>& Points(ArrayContainer_c& lists) { return lists.ReferencePoints(); }

}  // namespace

// [SECTION] ReferencePoint
ReferencePoint::~ReferencePoint() {
  // The host is handed this object and its panel state is read, so the panel has to close while
  // the object still exists.
  ClosePropertyDialog(this);
  if (IsObjectHighlighted(this)) Unhighlight();
  MarkObjectChanged(this);
}

void ReferencePoint::Write(std::FILE* file) {
  std::fprintf(file, "reference\n");
  std::fprintf(file, "  layer %d\n", m_layer);
  PutModelLine(file, "  ", {DoubleWord(m_position.real()), DoubleWord(m_position.imag()), ValueWord(m_head)});
  std::fprintf(file, "  return\n");
}

void ReferencePoint::DrawShape() {
  if (!ENGlfrfset(m_layer)) return;
  if (CanvasSink* canvas = ListCanvas()) DrawReferenceMarker(*canvas, m_position, 5);
}

void ReferencePoint::Draw() {
  // Selection is tested first, so a point both selected and highlighted shows the selected pen.
  if (IsSelected()) {
    SetPen(kSelectedPen);
    DrawShape();
  } else if (IsObjectHighlighted(this)) {
    SetPen(kHighlightedPen);
    DrawShape();
  } else {
    SetPen(6);
    DrawShape();
    SetPen(0);
  }
}

void ReferencePoint::Put() {
  ENGrfputpoint(m_layer, m_head, m_position, m_initialized);
  m_changed = false;
}

void ReferencePoint::ReadFromNURVA(std::int32_t layer) {
  m_layer = layer;
  ENGrfgetpoint(m_layer, m_head, m_position, m_initialized);
  m_changed = false;
}

bool IsReferencePointInitialized(ReferencePoint& point) {
  const bool engine = ENGlfrfset(point.GetLayer());
  const bool own = point.GetInitialized() != 0;
  // Both flags are reduced to yes or no, so the engine's -1 and the panel's 1 count as agreement.
  if (engine != own) {
    std::fprintf(stderr,
                 "Reference point of layer %d: the window's set flag (%d) differs from the engine's (%d); the "
                 "engine's is kept.\n",
                 point.GetLayer(), own ? 1 : 0, engine ? 1 : 0);
    std::fflush(stderr);
    point.SetInitialized(engine ? 1 : 0);
  }
  return engine;
}

// [SECTION] Panel
void ReferencePoint::PopupModal(PanelDrawer& panels) { panels.DrawPanel(*this); }

ReferencePanelFields ReferencePanelFieldsOf(const ReferencePoint& point) {
  char head[64];
  // The buffer holds any finite float: the largest needs 39 digits, a sign, the point and three
  // decimals, 44 characters in all.
  std::snprintf(head, sizeof head, "%.3f", static_cast<float>(point.GetHead()));
  return {point.GetPosition(), head};
}

bool ApplyReferencePanel(ReferencePoint& point, const ReferencePanelFields& fields, std::string& error) {
  double head = 0.0;
  if (!ParsePanelNumber(fields.head, head)) {
    error = "Reference Head: '" + fields.head + "' is not a number.";
    return false;
  }
  error.clear();
  point.Move(fields.position);
  // A typed 12.3 becomes about 12.30000019 here. The comparison and the stored head both use that
  // value, so confirming the same text again finds no difference.
  volatile float edited = static_cast<float>(head);  // single precision, through memory
  const double single = edited;
  if (!IsSameValue(single, point.GetHead())) {
    point.SetHead(single);
    point.SetChanged(true);
  }
  // A point read from the engine as set holds -1, so confirming it turns the flag into 1 and marks
  // the point changed even when no field was edited.
  if (point.GetInitialized() != 1) {
    point.SetInitialized(1);
    point.SetChanged(true);
  }
  // The engine counts the layer's point as set from the confirmation on, not from the panel's
  // opening: a panel left another way leaves both flags as they were.
  ENGputrfset(point.GetLayer(), 1);
  PropagateObjectChange(&point);
  point.Unhighlight();
  return true;
}

// [SECTION] Lists
ReferencePoint* CreateReferencePoint(ArrayContainer_c& lists) {
  auto* point = new ReferencePoint();
  // The list owns the point from here on; DeleteReferencePoint or a shrinking GetReferencePoints
  // frees it.
  Points(lists).push_back(point);
  return point;
}

bool DeleteReferencePoint(ArrayContainer_c& lists, ReferencePoint* point) {
  auto& points = Points(lists);
  // Only a pointer found in the list is deleted; null or a point of other lists gives false and
  // stays untouched. The entry is erased first, so the destructor runs with the list already free
  // of it.
  const auto it = std::find(points.begin(), points.end(), point);
  if (it == points.end()) return false;
  points.erase(it);
  delete point;
  return true;
}

ReferencePoint* FindReferencePoint(ArrayContainer_c& lists, std::int32_t layer) {
  for (AEMObject_c* o : Points(lists)) {
    auto* point = static_cast<ReferencePoint*>(o);
    if (point->GetLayer() == layer) return point;
  }
  return nullptr;
}

void DrawReferencePoints(ArrayContainer_c& lists) {
  const std::int32_t layer = ActiveLayerOf(lists);
  for (AEMObject_c* o : Points(lists)) {
    if (static_cast<ReferencePoint*>(o)->GetLayer() == layer) o->Draw();
  }
}

void PutReferencePoints(ArrayContainer_c& lists) {
  Values_c* values = lists.Services().values;
  if (values == nullptr || !values->IsChanged(kChangeReference)) return;
  auto& points = Points(lists);
  // Goes from the back, so if two points share a layer, the one FindReferencePoint would return is
  // put last.
  for (auto it = points.rbegin(); it != points.rend(); ++it) static_cast<ReferencePoint*>(*it)->Put();
  ENGrfsetchanged(0);
  values->ClearChanged(kChangeReference);
}

void GetReferencePoints(ArrayContainer_c& lists) {
  if (!ENGrfchanged()) return;
  const std::int32_t n = ENGlayercount();
  auto& points = Points(lists);
  // Entry i takes layer i + 1, whatever layer it held before. Existing objects are refilled in
  // place, so pointers to them stay valid; new ones are made only past the end of the list.
  for (std::int32_t i = 0; i < n; ++i) {
    if (i >= static_cast<std::int32_t>(points.size())) CreateReferencePoint(lists);
    static_cast<ReferencePoint*>(points[i])->ReadFromNURVA(i + 1);
  }
  // With 2 layers and 4 points, the last two go. The floor of 0 matters for a negative count: an
  // empty list would still compare greater than -1, and back() would be called on it.
  while (static_cast<std::int32_t>(points.size()) > std::max(n, 0)) {
    AEMObject_c* last = points.back();
    points.pop_back();
    delete last;
  }
}

// Points not set (a rebuild makes one for every layer) are not written: read back, their block
// would set a reference point at (0, 0) on their layer.
void WriteReferencePoints(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool /*selectedOnly*/) {
  for (AEMObject_c* o : Points(lists)) {
    auto* point = static_cast<ReferencePoint*>(o);
    if (point->GetLayer() == layer && point->GetInitialized() != 0) point->Write(file);
  }
}

std::int32_t CountWrittenReferencePoints(const ArrayContainer_c& lists) {
  std::int32_t n = 0;
  for (const AEMObject_c* o : lists.ReferencePoints()) n += static_cast<const ReferencePoint*>(o)->GetInitialized() != 0;
  return n;
}

void UseReferencePoints(ArrayContainer_c& lists) {
  KindHandlers& h = lists.Handlers(ModelKind::kReferencePoints);
  h.put = PutReferencePoints;
  h.get = GetReferencePoints;
  h.draw = DrawReferencePoints;
  // An object of another kind casts to null, which the list search does not find, so the handler
  // returns false.
  h.deleteObject = [](ArrayContainer_c& l, AEMObject_c* o) {
    return DeleteReferencePoint(l, dynamic_cast<ReferencePoint*>(o));
  };
  h.write = WriteReferencePoints;
  h.countSecond = [](const ArrayContainer_c& l, bool) { return CountWrittenReferencePoints(l); };
}

// [SECTION] Property dialogs
namespace {
PanelHost* CurrentPanelHost() { return arrays != nullptr ? arrays->Services().panels : nullptr; }
}  // namespace

void OpenPropertyDialog(AEMObject_c* object) {
  PanelHost* host = CurrentPanelHost();
  if (object != nullptr && host != nullptr) host->OpenPanel(object);
}

void ClosePropertyDialog(AEMObject_c* object) {
  PanelHost* host = CurrentPanelHost();
  // The open test lets the destructor call this for every point, whether or not it has a panel.
  if (object != nullptr && object->IsPanelOpen() && host != nullptr) host->ClosePanel(object);
}

}  // namespace aem
