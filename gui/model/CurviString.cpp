// CurviString_c: per-layer types, hit tests, selection, drawing, file lines, joining and
// splitting, and the hand-over to and from the engine.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "gui/core/Canvas.hpp"
#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/External.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/CurrentLists.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/model/PanelHost.hpp"
#include "gui/model/ReferencePoints.hpp"

namespace aem {

namespace {

using C = std::complex<double>;

using namespace current_lists;  // the lists' canvas, pen, values and layer
// Without values the fallback is 6 layers. PutCurvilinear loops up to this maximum, whereas
// IsCompatibleWith uses the current layer count.
std::int32_t MaxLayers() {
  const Values_c* values = ListValues();
  return values != nullptr ? values->IMaxNumOfLayers() : 6;
}
std::int32_t LayerCount() {
  const Values_c* values = ListValues();
  return values != nullptr ? values->INumOfLayers() : ENGlayercount();
}
bool Near(C a, C b, double tol) { return IsWithinDistance(a, b, tol); }

}  // namespace

// [SECTION] Construction
CurviString_c::CurviString_c() = default;

// The dialog and the highlight are released while the string is still complete. The elements are
// then swapped into a local vector, so code reached from an element's destructor finds the string
// empty and not a list of half-deleted pointers.
CurviString_c::~CurviString_c() {
  ClosePropertyDialog(this);
  if (arrays != nullptr && arrays->IsHighlighted(this)) arrays->Unhighlight(this);
  MarkObjectChanged(this);
  std::vector<CurviElement_c*> elements;
  elements.swap(m_elements);
  for (CurviElement_c* e : elements) delete e;
}

// [SECTION] Drawing
void CurviString_c::DrawShape() {
  for (CurviElement_c* e : m_elements) {
    e->DrawShape();
    e->DrawDataPointShapes();
  }
}

void CurviString_c::Draw() {
  if (const auto* window = dynamic_cast<const GraphicsWindow*>(Canvas())) {
    const std::int32_t background = window->GetBackgroundColorIndex();
    if (background == 6 || background == 9 || background == 17) SetPen(0);
  }
  for (CurviElement_c* e : m_elements) e->Draw();
  // Data points are drawn in a second loop, after all elements, so that no neighbouring element is
  // painted over them.
  for (CurviElement_c* e : m_elements) e->DrawDataPoints();
}

// A joint is drawn once, as the start of the later element, and appears if either neighbour is
// visible. Three visible elements thus give four circles: the first start, two joints and the last
// end.
void CurviString_c::DrawNodes() {
  CanvasSink* c = Canvas();
  if (c == nullptr || m_elements.empty()) return;
  if (m_elements.front()->m_visible != 0) DrawCircleMarker(*c, m_elements.front()->m_start, 6);
  for (std::size_t i = 1; i < m_elements.size(); ++i) {
    if (m_elements[i]->m_visible != 0 || m_elements[i - 1]->m_visible != 0) {
      DrawCircleMarker(*c, m_elements[i]->m_start, 6);
    }
  }
  if (m_elements.back()->m_visible != 0) DrawCircleMarker(*c, m_elements.back()->m_end, 6);
}

void CurviString_c::DrawSelected() {
  for (CurviElement_c* e : m_elements) {
    if (e->IsSelected()) {
      e->DrawShape();
      e->DrawNodes();
    }
  }
  for (CurviElement_c* e : m_elements) e->DrawSelectedDataPointShapes();
}

// [SECTION] Selection and highlighting
bool CurviString_c::IsSelected() const {
  return std::all_of(m_elements.begin(), m_elements.end(), [](const CurviElement_c* e) { return e->IsSelected(); })
             ? 1
             : 0;
}

// A partly selected string becomes wholly selected; only a wholly selected one is cleared, along
// with its data points. Elements already selected are skipped in the second loop because toggling
// would deselect them.
void CurviString_c::ToggleSelected() {
  if (IsSelected()) {
    for (CurviElement_c* e : m_elements) {
      e->ClearDataPointSelection();
      e->SetSelected(false);
    }
    return;
  }
  for (CurviElement_c* e : m_elements) {
    if (!e->IsSelected()) e->ToggleSelected();
  }
}

void CurviString_c::Highlight() {
  AEMObject_c::Highlight();
  for (CurviElement_c* e : m_elements) e->Highlight();
}

void CurviString_c::Unhighlight() {
  AEMObject_c::Unhighlight();
  for (CurviElement_c* e : m_elements) e->Unhighlight();
}

void CurviString_c::PopupModal(PanelDrawer& panels) { panels.DrawPanel(*this); }

void CurviString_c::ClearSelection() {
  for (CurviElement_c* e : m_elements) {
    e->ClearDataPointSelection();
    if (e->IsSelected()) e->ToggleSelected();
  }
}

// Replaces the list without deleting the elements it held or touching their back pointers. It
// serves MergeSnapshot, whose saved lists cover the elements of both strings.
void CurviString_c::RestoreElements(std::vector<CurviElement_c*> elements, bool closed) {
  m_elements = std::move(elements);
  m_closed = closed;
}

void CurviString_c::DeleteSelectedDataPoints() {
  for (CurviElement_c* e : m_elements) {
    // Runs backwards so that an erase does not shift points still to be visited. The element owns
    // its points, so the point is taken out of its vector and then deleted here.
    for (std::size_t i = e->m_dataPoints.size(); i-- > 0;) {
      CU_c* dp = e->m_dataPoints[i];
      if (!dp->IsSelected()) continue;
      e->m_dataPoints.erase(e->m_dataPoints.begin() + static_cast<std::ptrdiff_t>(i));
      e->SetChanged(true);
      delete dp;
    }
  }
}

void CurviString_c::SetKeyAndRefresh(std::string_view key) {
  SetKey(key);
  Unhighlight();
  PropagateObjectChange(this);
}

// [SECTION] Per-layer types and counts
std::int32_t CurviString_c::TypeOnLayer(std::int32_t layer) const {
  for (const CurviElement_c* e : m_elements) {
    if (const std::int32_t type = e->TypeOnLayer(layer); type != 0) return type;
  }
  return 0;
}

const char* CurviString_c::TypeNameOnLayer(std::int32_t layer) const {
  // The index is the type code, so the order must not change: 5 is "qdrain" and 7 is "given", the
  // two codes treated specially elsewhere. WriteCurel puts these words into the model file.
  static constexpr const char* kNames[] = {"none", "leaky", "impermeable", "crack", "drain", "qdrain",
                                           "head", "given", "ldischarge",  "resistance", "mresistance"};
  const std::int32_t type = TypeOnLayer(layer);
  return type >= 1 && type <= 10 ? kNames[type] : kNames[0];
}

// Applies to type 5 alone, the type whose total discharge WriteCurel writes. Other types and
// layers outside the array are ignored silently. The value is kept in the string and passed on to
// its elements.
void CurviString_c::SetTotalDischarge(double q, std::int32_t layer) {
  if (TypeOnLayer(layer) != 5 || layer < 0 || layer >= kMaxTotalDischargeLayers) return;
  m_totalDischarge[layer] = q;
  for (CurviElement_c* e : m_elements) e->SetTotalDischarge(q, layer);
}

double CurviString_c::TotalDischarge(std::int32_t layer) const {
  return layer >= 0 && layer < kMaxTotalDischargeLayers ? m_totalDischarge[layer] : 0.0;
}

std::int32_t CurviString_c::CountDataPoints(std::int32_t type, std::int32_t layer) const {
  std::int32_t n = 0;
  for (const CurviElement_c* e : m_elements) n += e->CountDataPoints(type, layer);
  return n;
}

std::int32_t CurviString_c::CountAllDataPoints() const {
  std::int32_t n = 0;
  for (const CurviElement_c* e : m_elements) n += static_cast<std::int32_t>(e->m_dataPoints.size());
  return n;
}

// Every element must be selected, and so must every data point on the given layer. Points on other
// layers do not count.
bool CurviString_c::IsWhollySelected(std::int32_t layer) const {
  for (const CurviElement_c* e : m_elements) {
    if (!e->IsSelected()) return false;
    for (const CU_c* dp : e->m_dataPoints) {
      if (dp->GetLayer() == layer && !dp->IsSelected()) return false;
    }
  }
  return true;
}

// [SECTION] Hit tests
bool CurviString_c::FindElementAt(CurviElement_c*& element, C p, double tol) const {
  C nearest;
  for (CurviElement_c* e : m_elements) {
    if (e->IsSelected() && e->IsNearPoint(p, nearest, tol)) {
      element = e;
      return true;
    }
  }
  for (CurviElement_c* e : m_elements) {
    if (e->IsNearPoint(p, nearest, tol)) {
      element = e;
      return true;
    }
  }
  element = nullptr;
  return false;
}

bool CurviString_c::HitTest(C p, C& nearest, double tol) const {
  for (const CurviElement_c* e : m_elements) {
    if (e->IsNearPoint(p, nearest, tol)) return true;
  }
  return false;
}

bool CurviString_c::IsNearAnyElement(C p, double tol) const {
  bool found = false;
  C nearest;
  // The call stands before the ||, so every element is asked even after one has been hit.
  for (const CurviElement_c* e : m_elements) found = e->IsNearPoint(p, nearest, tol) || found;
  return found;
}

bool CurviString_c::ToggleElementAt(C p, double tol) {
  C nearest;
  for (CurviElement_c* e : m_elements) {
    if (e->IsNearPoint(p, nearest, tol)) {
      e->ToggleSelected();
      e->Redraw();
      return true;
    }
  }
  return false;
}

// Toggles one data point at most, and only on the active layer, so points of other layers at the
// same place stay as they are.
bool CurviString_c::ToggleDataPointAt(C p, double tol) {
  C nearest;
  const std::int32_t layer = ActiveLayer();
  for (CurviElement_c* e : m_elements) {
    if (!e->IsNearPoint(p, nearest, tol)) continue;
    for (CU_c* dp : e->m_dataPoints) {
      if (dp->GetLayer() == layer && dp->IsNear(p, tol)) {
        dp->ToggleSelected();
        dp->Redraw();
        return true;
      }
    }
  }
  return false;
}

// Points on selected elements come first. If the near selected elements have no point within
// reach, the second loop looks at all elements again.
CU_c* CurviString_c::FindDataPointAt(C p, double tol) const {
  C nearest;
  for (const CurviElement_c* e : m_elements) {
    if (!e->IsSelected() || !e->IsNearPoint(p, nearest, tol)) continue;
    if (CU_c* dp = e->FindDataPointAt(p, tol)) return dp;
  }
  for (const CurviElement_c* e : m_elements) {
    if (!e->IsNearPoint(p, nearest, tol)) continue;
    if (CU_c* dp = e->FindDataPointAt(p, tol)) return dp;
  }
  return nullptr;
}

std::vector<CU_c*> CurviString_c::DataPointsAt(C p, double tol) const {
  std::vector<CU_c*> all;
  C nearest;
  for (const CurviElement_c* e : m_elements) {
    if (!e->IsNearPoint(p, nearest, tol)) continue;
    const auto found = e->DataPointsAt(p, tol);
    all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}

std::vector<CU_c*> CurviString_c::SelectedDataPointsAt(C p, double tol) const {
  std::vector<CU_c*> all;
  C nearest;
  for (const CurviElement_c* e : m_elements) {
    if (!e->IsNearPoint(p, nearest, tol)) continue;
    const auto found = e->SelectedDataPointsAt(p, tol);
    all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}

std::vector<CU_c*> CurviString_c::DataPointsOnSelectedElementsAt(C p, double tol) const {
  std::vector<CU_c*> all;
  C nearest;
  for (const CurviElement_c* e : m_elements) {
    if (!e->IsSelected() || !e->IsNearPoint(p, nearest, tol)) continue;
    const auto found = e->DataPointsAt(p, tol);
    all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}

std::int32_t CurviString_c::OpenDataPointPanelsAt(C p, double tol) {
  const std::vector<CU_c*> found = DataPointsOnSelectedElementsAt(p, tol);
  for (CU_c* dp : found) OpenPropertyDialog(dp);
  return found.empty() ? 0 : 1;
}

// The ends of selected elements are tried in the first pass and those of all elements in the
// second. The node is set to the stored end point, not to p, so whatever snaps to it meets it
// exactly.
bool CurviString_c::SnapToNode(C p, C& node, double tol) const {
  for (int pass = 0; pass < 2; ++pass) {
    for (const CurviElement_c* e : m_elements) {
      if (pass == 0 && !e->IsSelected()) continue;
      for (C end : {e->m_start, e->m_end}) {
        if (Near(p, end, tol)) {
          node = end;
          return true;
        }
      }
    }
  }
  return false;
}

// Finds a node and the elements on either side of it. At the free ends of an open string the
// missing neighbour is null; a closed string wraps round. With closed elements 0, 1 and 2, the
// start of element 0 gives element 2 as before and element 0 as after. On a miss the outputs are
// left as they were.
bool CurviString_c::FindNodeAt(C p, C& node, double tol, CurviElement_c*& before,
                               CurviElement_c*& after) const {
  const std::size_t n = m_elements.size();
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < n; ++i) {
      CurviElement_c* e = m_elements[i];
      if (pass == 0 && !e->IsSelected()) continue;
      if (Near(p, e->m_start, tol)) {
        node = e->m_start;
        after = e;
        before = i > 0 ? m_elements[i - 1] : (m_closed ? m_elements.back() : nullptr);
        return true;
      }
      if (Near(p, e->m_end, tol)) {
        node = e->m_end;
        before = e;
        after = i + 1 < n ? m_elements[i + 1] : (m_closed ? m_elements.front() : nullptr);
        return true;
      }
    }
  }
  return false;
}

bool CurviString_c::FindMidPointAt(C p, double tol, CurviElement_c*& previous, CurviElement_c*& element,
                                   CurviElement_c*& next) const {
  const std::size_t n = m_elements.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (std::abs(p - m_elements[i]->MidPoint()) > tol) continue;
    element = m_elements[i];
    previous = i > 0 ? m_elements[i - 1] : (m_closed ? m_elements.back() : nullptr);
    next = i + 1 < n ? m_elements[i + 1] : (m_closed ? m_elements.front() : nullptr);
    // In a closed string of one element the wrap-round leads back to the element itself, which is
    // not its own neighbour.
    if (previous == element) previous = nullptr;
    if (next == element) next = nullptr;
    return true;
  }
  return false;
}

// [SECTION] Model file
void CurviString_c::Write(std::FILE* file) {
  if (m_elements.empty()) return;
  std::fprintf(file, m_closed ? "  closed\n" : "  open\n");
  std::fprintf(file, "  input %s\n", m_key);
  std::fprintf(file, "  cu\n");
  const C start = m_elements.front()->m_start;
  PutModelLine(file, "    ", {DoubleWord(start.real()), DoubleWord(start.imag())});
  m_elements.front()->Write(file);
  for (std::size_t i = 1; i < m_elements.size(); ++i) {
    std::fprintf(file, "  cu\n");
    m_elements[i]->Write(file);
  }
  std::fprintf(file, "    return\n");
}

void CurviString_c::WriteCurel(std::FILE* file, std::int32_t layer) {
  const std::int32_t type = TypeOnLayer(layer);
  if (type == 0) return;
  std::fprintf(file, "  layer %d\n", layer);
  std::fprintf(file, "  string %s\n", m_key);
  // Type 5 carries its total discharge on the same line as its name; the other types write the
  // name alone.
  if (type == 5) {
    PutModelLine(file, "  ", {TypeNameOnLayer(layer), ValueWord(TotalDischarge(layer))});
  } else {
    std::fprintf(file, "  %s\n", TypeNameOnLayer(layer));
  }
  for (std::size_t i = 0; i < m_elements.size(); ++i) {
    // Elements are numbered from 1 in the file, as in the calls to the engine.
    PutModelLine(file, "  ", {"element", std::to_string(i + 1), std::to_string(m_elements[i]->m_order),
                              ValueWord(m_elements[i]->m_overspecification)});
  }
  std::fprintf(file, "  boundary condition\n");
  for (CurviElement_c* e : m_elements) e->WriteDataPoints(file, layer);
  std::fprintf(file, "    return\n");
}

// [SECTION] Joining and splitting
void CurviString_c::AppendElement(CurviElement_c* e) {
  m_elements.push_back(e);
  e->m_string = this;
}

void CurviString_c::InsertElement(CurviElement_c* e, std::size_t i) {
  m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(std::min(i, m_elements.size())), e);
  e->m_string = this;
}

// Strings clash only where both have a type on a layer and the types differ. Type 4 on layer 1
// goes with a string that has 4 on layer 1 and 5 on layer 2, but not with one that has 5 on layer
// 1. A null string clashes with nothing.
bool CurviString_c::IsCompatibleWith(const CurviString_c* other) const {
  if (other == nullptr) return true;
  for (std::int32_t layer = 1; layer <= LayerCount(); ++layer) {
    const std::int32_t a = TypeOnLayer(layer), b = other->TypeOnLayer(layer);
    if (a != 0 && b != 0 && a != b) return false;
  }
  return true;
}

// Uses a fixed, tight tolerance instead of the mouse tolerance. AddElement asks this of the
// element's old string, so that an element is joined at a free end of that string and not at one
// of its inner joints.
bool CurviString_c::IsExactOpenEnd(C p) const {
  if (m_elements.empty()) return false;
  return Near(p, m_elements.front()->m_start, 1e-5) || Near(p, m_elements.back()->m_end, 1e-5);
}

bool CurviString_c::IsAtOpenEnd(C p, double tol) const {
  if (m_elements.empty()) return false;
  if (Near(p, m_elements.front()->m_start, tol)) return true;
  // Where the start of the last element is within reach too, the point is taken to be at that
  // inner joint, even if the end is also near.
  if (Near(p, m_elements.back()->m_start, tol)) return false;
  return Near(p, m_elements.back()->m_end, tol);
}

std::int32_t CurviString_c::TouchesSelectedEnd(const CurviElement_c* e, double tol) const {
  if (m_elements.empty()) return 0;
  auto touches = [&](const CurviElement_c* end) {
    for (C a : {e->m_start, e->m_end}) {
      for (C b : {end->m_start, end->m_end}) {
        if (Near(a, b, tol)) return true;
      }
    }
    return false;
  };
  if (m_elements.back()->IsSelected() && touches(m_elements.back())) return 1;
  if (m_elements.front()->IsSelected() && touches(m_elements.front())) return 1;
  return 0;
}

bool CurviString_c::IsNearSelectedEnd(C p, double tol) const {
  if (m_elements.empty()) return false;
  for (const CurviElement_c* end : {m_elements.back(), m_elements.front()}) {
    if (end->IsSelected() && (Near(p, end->m_start, tol) || Near(p, end->m_end, tol))) return true;
  }
  return false;
}

// Gives the free end near p together with the anchor of the element there. The end of the string
// is tried before its start, and a closed string has no free ends.
bool CurviString_c::FindOpenEnd(C p, C& end, C& anchor, double tol) const {
  if (m_closed || m_elements.empty()) return false;
  if (Near(p, m_elements.back()->m_end, tol)) {
    end = m_elements.back()->m_end;
    anchor = m_elements.back()->m_anchor;
    return true;
  }
  if (Near(p, m_elements.front()->m_start, tol)) {
    end = m_elements.front()->m_start;
    anchor = m_elements.front()->m_anchor;
    return true;
  }
  return false;
}

// Tries targets from the most to the least specific: open ends, the start, the element ends, then
// a point on a curve. The start needs its own test because FindOpenEnd refuses closed strings.
bool CurviString_c::FindSnapPoint(C p, C& out, double tol) const {
  if (m_elements.empty()) return false;
  C anchor;
  if (FindOpenEnd(p, out, anchor, tol)) return true;
  if (Near(p, m_elements.front()->m_start, tol)) {
    out = m_elements.front()->m_start;
    return true;
  }
  for (const CurviElement_c* e : m_elements) {
    if (Near(p, e->m_end, tol)) {
      out = e->m_end;
      return true;
    }
  }
  for (const CurviElement_c* e : m_elements) {
    if (e->IsNearPoint(p, out, tol)) return true;
  }
  return false;
}

namespace {

// The end point set exactly onto a joint, the curve recomputed.
void PlaceStart(CurviElement_c* e, C q) { e->PlaceStartAt(q); }
void PlaceEnd(CurviElement_c* e, C q) { e->PlaceEndAt(q); }

}  // namespace

// Returns 1 if e is now in this string and 0 if not. It tries the tail, then the head, and failing
// both only snaps an end of e to the string. A 0 may still leave e moved, and a 1 leaves e in its
// old string's list as well; MergeCurviStrings handles both, by its snapshot and by RemoveElement.
std::int32_t CurviString_c::AddElement(CurviElement_c* e, double tol) {
  if (m_elements.empty()) {
    AppendElement(e);
    return 1;
  }
  // Read before AppendElement redirects e->m_string, so the compatibility tests below still
  // compare with the string e came from.
  CurviString_c* own = e->m_string;
  auto ownOk = [own](C point) { return own == nullptr || own->IsExactOpenEnd(point); };
  bool appended = false;
  bool toSnap = m_closed;
  if (!toSnap) {
    CurviElement_c* last = m_elements.back();
    if ((Near(e->m_start, last->m_start, tol) || Near(e->m_start, last->m_end, tol)) && ownOk(e->m_start)) {
      // If e starts at the start of the last element, it does not continue the tail. In a string
      // of one element that point is also the head, which is dealt with further down.
      if (!Near(e->m_start, last->m_start, tol)) {
        C q = last->m_end;
        if (!e->CanMoveStartTo(q, tol)) return 0;
        // The joint is set to last->m_end itself, so both elements share exactly the same
        // coordinates.
        PlaceStart(e, last->m_end);
        if (!IsCompatibleWith(own)) return 0;
        AppendElement(e);
        appended = true;
      }
    } else if ((Near(e->m_end, last->m_start, tol) || Near(e->m_end, last->m_end, tol)) && ownOk(e->m_end)) {
      if (!Near(e->m_end, last->m_start, tol)) {
        C q = last->m_end;
        if (!e->CanMoveEndTo(q, tol)) return 0;
        PlaceEnd(e, last->m_end);
        if (!IsCompatibleWith(own)) return 0;
        // e ends where the string ends, so it is turned round to keep all elements running one
        // way: A-B joined by C-B becomes A-B-C.
        e->Reverse();
        AppendElement(e);
        appended = true;
      }
    }
    CurviElement_c* first = m_elements.front();
    if ((Near(e->m_start, first->m_start, tol) || Near(e->m_start, first->m_end, tol)) && ownOk(e->m_start)) {
      if (Near(e->m_start, first->m_start, tol)) {
        C q = first->m_start;
        if (!e->CanMoveStartTo(q, tol)) return appended ? 1 : 0;
        PlaceStart(e, first->m_start);
        if (!IsCompatibleWith(own)) return appended ? 1 : 0;
        // If e was just appended at the tail and also reaches the head, the string is closed.
        // Otherwise e becomes the new first element, reversed because it starts where the string
        // starts: A-B joined by A-C becomes C-A-B.
        if (appended) {
          m_closed = true;
        } else {
          e->Reverse();
          InsertElement(e, 0);
        }
        return 1;
      }
      toSnap = true;
    } else if (Near(e->m_end, first->m_start, tol) && ownOk(e->m_end)) {
      C q = first->m_start;
      if (!e->CanMoveEndTo(q, tol)) return appended ? 1 : 0;
      PlaceEnd(e, first->m_start);
      if (!IsCompatibleWith(own)) return appended ? 1 : 0;
      // Here e already runs towards the head and needs no reversal. With A-B-C and e from C to A,
      // the tail step has appended e and this step closes the string.
      if (appended) {
        m_closed = true;
      } else {
        InsertElement(e, 0);
      }
      return 1;
    }
  }
  if (appended) return 1;
  C q;
  bool refused = false;
  // e could not join, so its start, or failing that its end, is attached to a point of this
  // string. The answer remains 0 because e is not a member. If the start finds a target but cannot
  // be moved there, the end is not tried.
  if (FindSnapPoint(e->m_start, q, tol)) {
    if (e->CanMoveStartTo(q, tol)) {
      e->MoveStartTo(q, tol);
      return 0;
    }
    refused = true;
  } else if (FindSnapPoint(e->m_end, q, tol)) {
    if (e->CanMoveEndTo(q, tol)) {
      e->MoveEndTo(q, tol);
      return 0;
    }
    refused = true;
  }
  if (refused) {
    SetPen(kHighlightedPen);
    e->RedrawShape();
    ShowErrorMessage(curvi_msg::kCouldNotAttach);
  }
  return 0;
}

// Takes e out without deleting it, so the caller must place or delete it. Returns null if e is not
// in this string, the new string if an open one was split, and this string otherwise.
CurviString_c* CurviString_c::RemoveElement(CurviElement_c* e) {
  const auto it = std::find(m_elements.begin(), m_elements.end(), e);
  if (it == m_elements.end()) return nullptr;
  m_changed = true;
  const std::size_t j = static_cast<std::size_t>(it - m_elements.begin());
  const std::size_t last = m_elements.size() - 1;
  // Removing an end element leaves one unbroken run, so no split is needed; a closed string simply
  // opens there.
  if (j == 0 || j == last) {
    m_elements.erase(it);
    m_closed = false;
    return this;
  }
  if (!m_closed) {
    for (std::size_t i = last; i > j; --i) {
      SetPen(kHighlightedPen);
      m_elements[i]->RedrawShape();
    }
    // An inner element splits an open string. Of elements 0 to 4 with 2 removed, this string keeps
    // 0 and 1 and a new string in the lists takes 3 and 4. The lists grow here, so callers must
    // not hold iterators into them.
    CurviString_c* split = arrays != nullptr ? NewCurviString(*arrays) : nullptr;
    for (std::size_t i = j + 1; i <= last; ++i) m_elements[i]->Redraw();
    std::vector<CurviElement_c*> after(m_elements.begin() + static_cast<std::ptrdiff_t>(j + 1), m_elements.end());
    m_elements.resize(j);
    if (split == nullptr) {
      // Without lists the later elements stay in this string: nothing is lost.
      for (CurviElement_c* a : after) AppendElement(a);
      return this;
    }
    for (CurviElement_c* a : after) split->AppendElement(a);
    return split;
  }
  std::vector<CurviElement_c*> after(m_elements.begin() + static_cast<std::ptrdiff_t>(j + 1), m_elements.end());
  std::vector<CurviElement_c*> before(m_elements.begin(), m_elements.begin() + static_cast<std::ptrdiff_t>(j));
  // A closed string stays in one piece: it is opened at the gap and rotated to start behind it. Of
  // elements 0 to 4 with 2 removed, the order becomes 3, 4, 0, 1.
  m_elements = std::move(after);
  m_elements.insert(m_elements.end(), before.begin(), before.end());
  m_closed = false;
  return this;
}

namespace {

// What a merge may change, to put back when it cannot place every element.
struct MergeSnapshot {
  struct Of {
    CurviString_c* string;
    std::vector<CurviElement_c*> elements;
    bool closed, changed;
  };
  std::vector<Of> strings;
  std::vector<std::pair<CurviElement_c*, CurviElement_c::State>> elements;

  // Must be called before the first change. It copies the order and flags of the string and the
  // state of each element, since AddElement may move or reverse elements.
  void Take(CurviString_c* s) {
    strings.push_back({s, s->Elements(), s->IsClosed(), s->IsChanged()});
    for (CurviElement_c* e : s->Elements()) elements.emplace_back(e, e->Save());
  }
  // New strings are not covered, and need not be: a merge removes elements from the ends only,
  // which never splits a string.
  void PutBack() const {
    for (const Of& o : strings) {
      o.string->RestoreElements(o.elements, o.closed);
      o.string->SetChanged(o.changed);
    }
    for (const auto& [e, state] : elements) e->Restore(state);
  }
};

}  // namespace

// Moves all elements of o into s, or leaves both as they were and returns 0. With lists present, a
// success deletes the emptied o, so the caller must not use that pointer after a 1.
std::int32_t CurviString_c::MergeCurviStrings(CurviString_c* s, CurviString_c* o, double tol) {
  if (s == nullptr || o == nullptr || s->m_elements.empty() || o->m_elements.empty()) return 0;
  // Merging a string with itself means closing it: the last element is taken off and added again,
  // which lets AddElement find that it also reaches the head. The result tells whether the string
  // is closed.
  if (o == s) {
    MergeSnapshot kept;
    kept.Take(s);
    CurviElement_c* last = s->m_elements.back();
    s->RemoveElement(last);
    if (s->AddElement(last, tol) == 0) {
      kept.PutBack();
      return s->m_closed;
    }
    return s->m_closed;
  }
  MergeSnapshot kept;
  kept.Take(s);
  kept.Take(o);
  bool merged = true;
  // The element is added to s while o still holds it, because AddElement checks the joint against
  // the free ends of o. RemoveElement follows only after success.
  if (s->AddElement(o->m_elements.back(), tol) != 0) {
    for (;;) {
      o->RemoveElement(o->m_elements.back());
      if (o->m_elements.empty()) break;
      // With the last element gone, the one before it has become the free end of o and should join
      // the element just placed. Elements x, y, z therefore go over as z, y, x.
      if (s->AddElement(o->m_elements.back(), tol) == 0) {
        merged = false;
        break;
      }
    }
  } else {
    // The failed attempt may have snapped or moved the element, so the state is restored before
    // the other end of o is tried. With a single element, front and back are the same and a second
    // attempt is pointless.
    kept.PutBack();
    if (o->m_elements.size() < 2 || s->AddElement(o->m_elements.front(), tol) == 0) {
      kept.PutBack();
      return 0;
    }
    for (;;) {
      o->RemoveElement(o->m_elements.front());
      if (o->m_elements.empty()) break;
      if (s->AddElement(o->m_elements.front(), tol) == 0) {
        merged = false;
        break;
      }
    }
  }
  if (!merged) {
    kept.PutBack();
    return 0;
  }
  if (arrays != nullptr) {
    // The key of o must be read before the next line, which deletes o once it is empty.
    s->SetKeyAndRefresh(MergedStringKey(*arrays, s->Key(), o->Key()));
    RemoveEmptyCurviStrings(*arrays);
  }
  return 1;
}

void CurviString_c::DeleteSelectedElements() {
  auto anySelected = [this] {
    return std::any_of(m_elements.begin(), m_elements.end(), [](const CurviElement_c* e) { return e->IsSelected(); });
  };
  // One backward pass can miss elements, as removal from a closed string rotates the list. With 0
  // and 2 selected out of 0 to 4, removing 2 leaves 3, 4, 0, 1 and the pass goes on with 4 and 3;
  // the next pass finds 0. Parts split off into new strings are left to
  // DeleteSelectedCurviElements.
  while (!m_elements.empty() && anySelected()) {
    for (std::size_t i = m_elements.size(); i-- > 0;) {
      if (i >= m_elements.size()) continue;
      CurviElement_c* e = m_elements[i];
      if (!e->IsSelected()) continue;
      if (RemoveElement(e) != nullptr) delete e;
    }
  }
}

// [SECTION] Hand-over
void CurviString_c::PutGeometry() {
  if (m_elements.empty()) return;
  // Open as the engine's own true (-1), as its STRING input stores it.
  ENGstraddstring(m_engineKey, m_keyLength, m_closed ? 0 : -1);
  for (CurviElement_c* e : m_elements) {
    C start = e->m_start, anchor = e->m_anchor;
    ENGstringread(0, start, e->m_end, anchor);
  }
}

void CurviString_c::PutCurvilinear() {
  if (m_elements.empty()) return;
  std::int32_t geometry = 0;
  // The count is the number of the geometry string added last, so PutGeometry of this same string
  // must have run just before.
  ENGstrcount(geometry);
  const Values_c* values = ListValues();
  const std::int32_t defaultOrder = values != nullptr ? values->CurviOrder() : 6;
  const double defaultOverspec = values != nullptr ? values->CurviOverspec() : 4.0;
  // Each layer with a type makes its own curvilinear string in the engine, all on the same
  // geometry. Layers without a type are skipped.
  for (std::int32_t layer = 1; layer <= MaxLayers(); ++layer) {
    const std::int32_t type = TypeOnLayer(layer);
    if (type < 1 || type > 10) continue;
    ENGlfcusetstr(geometry, type, layer, TotalDischarge(layer));
    ENGlfcugenerateelements(defaultOrder, defaultOverspec);
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
      // Each element's own order and overspecification are set after the elements have been
      // generated with the defaults, so they replace these.
      ENGlfcusetelement(static_cast<std::int32_t>(i + 1), m_elements[i]->m_order, m_elements[i]->m_overspecification);
      m_elements[i]->SetChanged(false);
    }
    ENGlfcusetstrengthflags();
    for (CurviElement_c* e : m_elements) e->PutDataPoints(type, layer);
    // Type 7, "given", has its own generating call; the other types share the second one. Either
    // comes after the data points have been handed over.
    if (type == 7) {
      ENGlfcugenerategiven();
    } else {
      ENGlfcugeneratecon();
    }
  }
  m_changed = false;
}

void CurviString_c::ReadGeometryFromNURVA(std::int32_t p) {
  std::int32_t key[kGeometryKeyLength];
  std::fill(std::begin(key), std::end(key), ' ');
  std::int32_t keyLength = 0, open = 1, count = 0;
  double tolerance = 0.0;
  ENGstrgetinfo(p, key, keyLength, open, tolerance, count);
  SetKeyFromEngine(key, keyLength);
  // The engine stores whether a string is open, so the flag is inverted here, as it is in
  // PutGeometry.
  m_closed = open == 0;
  for (std::int32_t i = 1; i <= count; ++i) {
    if (static_cast<std::int32_t>(m_elements.size()) < i) {
      auto* e = new (std::nothrow) CurviElement_c({0.0, 0.0});
      if (e == nullptr) DumpModelAndStop("No memory available to complete action.");
      AppendElement(e);
    }
    CurviElement_c* e = m_elements[static_cast<std::size_t>(i - 1)];
    std::int32_t tip = 0;
    ENGstrgetsegment(p, i, tip, e->m_start, e->m_end, e->m_anchor);
    // The engine supplies just the ends and the anchor. The anchor is normalised first, and then
    // the arc is recomputed from the three points.
    e->NormaliseAnchor();
    e->UpdateArc(CurviEpsilon());
    e->m_shapeDefined = 1;
    e->m_stage = 3;
  }
}

// Needs the geometry to be read already, for the data points are assigned to elements by position.
// Called once per engine string, it adds one layer's data at a time to this string.
void CurviString_c::ReadCurvilinearFromNURVA(std::int32_t s, std::int32_t /*p*/) {
  std::int32_t geometry = 0, type = 0, layer = 0, points = 0, controls = 0;
  double q = 0.0;
  ENGcusendstr(s, geometry, type, layer, q, points, controls);
  if (layer >= 0 && layer < kMaxTotalDischargeLayers) m_totalDischarge[layer] = q;
  for (std::size_t i = 0; i < m_elements.size(); ++i) {
    ENGcusendelement(s, static_cast<std::int32_t>(i + 1), m_elements[i]->m_order, m_elements[i]->m_overspecification);
  }
  for (std::int32_t j = 1; j <= points; ++j) {
    CU_c* dp = CreateCUObject(type);
    // A type for which no object can be made ends the reading of points; the orders and the
    // discharge read above are kept.
    if (dp == nullptr) break;
    dp->ReadFromNURVA(s, j);
    dp->SetLayer(layer);
    if (type == 5) dp->StoreTotalDischarge(q);
    CurviElement_c* element = nullptr;
    // The point must lie on an element within the small curvilinear tolerance. The element then
    // takes the point over; if none is found, the position is reported and the point deleted, as
    // nothing else holds it.
    if (FindElementAt(element, dp->GetPosition(), CurviEpsilon())) {
      element->AddDataPoint(dp);
    } else {
      char text[201];
      std::snprintf(text, sizeof text, curvi_msg::kReadError, dp->GetTypeName(), dp->GetPosition().real(),
                    dp->GetPosition().imag());
      ShowErrorMessage(text);
      delete dp;
    }
  }
}

}  // namespace aem
