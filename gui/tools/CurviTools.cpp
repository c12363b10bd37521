// The curvilinear tools: "+S" draws elements (three clicks each) and adds them to strings, "S"
// drags nodes, joints and mid points and merges or splits strings on release, "+SD" puts a data
// point on an element, "SD" slides one along its element.
#include <algorithm>
#include <complex>
#include <vector>

#include "gui/tools/CurviTools.hpp"

#include "gui/core/NurvaValues.hpp"
#include "gui/core/UiSink.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"

namespace aem {

CurviToolSettings& CurviToolSettingsOf() {
  static CurviToolSettings settings;
  return settings;
}

namespace {

using C = std::complex<double>;

// Silently does nothing without the lists or their values, so the focus handlers below can call it
// unconditionally.
void SetCurviToolFlag(std::int32_t on) {
  if (arrays == nullptr) return;
  if (Values_c* values = arrays->Services().values) {
    values->SetCurviToolActive(on);
  }
}

// Falls back to layer 1 when there are no values to ask.
std::int32_t ActiveLayer() {
  const Values_c* values = arrays != nullptr ? arrays->Services().values : nullptr;
  return values != nullptr ? values->Layer() : 1;
}

// The strings as they stand now: merges may take strings out of the list while it is walked.
std::vector<CurviString_c*> Strings() {
  std::vector<CurviString_c*> out;
  if (arrays == nullptr) return out;
  for (AEMObject_c* o : arrays->CurviStrings()) out.push_back(static_cast<CurviString_c*>(o));
  return out;
}

// Compares addresses and does not look inside s, so it can be asked about a pointer from an
// earlier Strings() snapshot whose string a merge has since taken out. Call it before using such a
// pointer.
bool StillListed(const CurviString_c* s) {
  return arrays != nullptr &&
         std::find(arrays->CurviStrings().begin(), arrays->CurviStrings().end(), s) != arrays->CurviStrings().end();
}

// A setting that was not supplied counts as on; the null test comes first, so the pointer is read
// only when it is set.
std::uint8_t Shown(const bool* setting) { return setting == nullptr || *setting ? 1 : 0; }

// Without a view there is nobody to ask and the answer is no, which makes callers take the branch
// that changes nothing.
bool Ask(const char* title, const char* text) {
  UiSink* view = arrays != nullptr ? arrays->Services().view : nullptr;
  return view != nullptr && view->AskQuestion(title, text);
}

void SelectElementOrPolygon(C p, double tol) {
  if (arrays == nullptr) return;
  if (!SelectCurviElementAt(*arrays, p, tol)) SelectPolygonAt(*arrays, p);
}

void SelectDataPointOrPolygon(C p, double tol) {
  if (arrays == nullptr) return;
  if (!SelectDataPointAt(*arrays, p, tol)) SelectPolygonAt(*arrays, p);
}

}  // namespace

// [SECTION] CurviTool_c
CurviTool_c::CurviTool_c(const char* label, const char* icon, Toolkit_c* toolkit, Picks picks)
    : Tool_c(label, icon, toolkit), m_picks(picks) {}

bool CurviTool_c::GainCurToolFocus() {
  SetCurviToolFlag(1);
  return true;
}

bool CurviTool_c::LoseCurToolFocus() {
  SetCurviToolFlag(0);
  return true;
}

// The reach is 10 units passed through ScaledSize, the same as for the left button, so both
// buttons pick at the same distance.
bool CurviTool_c::RightMouseDown(double x, double y) {
  if (m_picks == Picks::kElements) {
    SelectElementOrPolygon(MousePoint(x, y), ScaledSize(10));
  } else {
    SelectDataPointOrPolygon(MousePoint(x, y), ScaledSize(10));
  }
  return true;
}

// [SECTION] NewCurviTool_c
NewCurviTool_c::NewCurviTool_c(Toolkit_c* toolkit) : CurviTool_c("+S", "circle", toolkit, Picks::kElements) {
  m_tooltip = curvi_tool_msg::kNewTooltip;
}

// An element still being drawn belongs to this tool, since no string has taken it. The lists'
// edited pointer is cleared before the delete so that it does not dangle, and only if it still
// refers to this element.
NewCurviTool_c::~NewCurviTool_c() {
  if (m_newElement != nullptr) {
    if (arrays != nullptr && arrays->EditedCurviElement() == m_newElement) arrays->SetEditedCurviElement(nullptr);
    delete m_newElement;
  }
}

bool NewCurviTool_c::GainCurToolFocus() {
  m_optionsOpen = Shown(CurviToolSettingsOf().showNewDialog);
  return CurviTool_c::GainCurToolFocus();
}

void NewCurviTool_c::ShowOptions(ToolOptionWindows& windows) {
  windows.ShowOptions(*this);
}

// Three presses make an element: the first sets the start, the second the anchor, the third the
// end. A null m_newElement marks the first press and m_clickStage tells the other two apart. A
// refused press returns false and leaves the stage as it was, so the user can simply press again.
bool NewCurviTool_c::MouseDown(double x, double y) {
  if (arrays == nullptr) return false;
  C p = MousePoint(x, y);
  m_tol = ScaledSize(10);
  const double tol = m_tol;
  if (m_newElement == nullptr) {
    m_continuing = 0;
    arrays->SnapPoint(p, tol);
    C end, anchor;
    // With option 0 a start near an open end continues that string: p moves onto the end, and the
    // neighbour's anchor is kept to hold the new element to its tangent. Selected ends get the
    // first pass. The loop does not stop at a hit, so a later string's hit replaces an earlier
    // one.
    if (CurviToolSettingsOf().newOption == 0) {
      for (CurviString_c* s : Strings()) {
        if (s->IsNearSelectedEnd(p, tol) && s->FindOpenEnd(p, end, anchor, tol)) {
          p = end;
          m_neighbourAnchor = anchor;
          m_continuing = 1;
        }
      }
      // Any open end will do once no selected end was near.
      if (m_continuing == 0) {
        for (CurviString_c* s : Strings()) {
          if (s->FindOpenEnd(p, end, anchor, tol)) {
            p = end;
            m_neighbourAnchor = anchor;
            m_continuing = 1;
          }
        }
      }
    }
    // A start that continues nothing may still land on a string's snap point, but it takes over
    // the position alone: m_continuing stays 0 and the anchor is left free.
    if (m_continuing == 0) {
      for (CurviString_c* s : Strings()) {
        C q;
        if (s->FindSnapPoint(p, q, tol)) p = q;
      }
    }
    // The tool owns the element until Finish hands it to a string; the lists merely point at it
    // meanwhile.
    m_newElement = new CurviElement_c(p);
    arrays->SetEditedCurviElement(m_newElement);
    m_clickStage = 1;
    return true;
  }
  if (m_clickStage == 1) {
    // An anchor on top of the start is refused. The stage stays 1, so the next press is again
    // taken as the anchor.
    if (IsWithinDistance(p, m_newElement->Start(), tol)) return false;
    arrays->SnapPoint(p, tol);
    // The tangent constraint follows the snap so that it has the last word; the other way round, a
    // snap could pull the anchor off the tangent.
    if (m_continuing != 0) p = m_newElement->ConstrainToTangent(p, m_neighbourAnchor, tol);
    m_newElement->SetAnchorPoint(p);
    m_clickStage = 2;
    return true;
  }
  arrays->SnapPoint(p, tol);
  // The check gets a copy, and p takes its value only when the end is accepted. Finish later uses
  // p to look for a node, so p has to match where the end really went.
  C q = p;
  if (m_newElement->CanMoveEndTo(q, tol)) {
    p = q;
    m_newElement->MoveEndTo(p, tol);
  }
  if (m_newElement->IsValidShape(tol) && m_newElement->Stage() == 3) {
    // The tool lets go of the element and resets its stage before Finish runs, so the element has
    // one owner and the next press starts a new one.
    CurviElement_c* element = m_newElement;
    m_newElement = nullptr;
    arrays->SetEditedCurviElement(nullptr);
    m_continuing = 0;
    m_clickStage = 0;
    Finish(element, p);
    return true;
  }
  // Yes throws the unfinished element away, after the lists' pointer to it is cleared. No keeps it
  // at stage 2, so another press can try a different end.
  if (Ask("Information", curvi_msg::kUnfinished)) {
    arrays->SetEditedCurviElement(nullptr);
    m_continuing = 0;
    m_clickStage = 0;
    delete m_newElement;
    m_newElement = nullptr;
  }
  return false;
}

// The finished element joins a string, is merged on, or makes a string of its own.
void NewCurviTool_c::Finish(CurviElement_c* element, C p) {
  const double tol = m_tol;
  bool joined = false;
  const std::int32_t option = CurviToolSettingsOf().newOption;
  if (option == 0 || option == 1) {
    // The selected end shows which string the user means, so strings touching the element there
    // are offered it first. AddElement returning nonzero means the string took it, and the search
    // stops so that it is not added twice.
    for (CurviString_c* s : Strings()) {
      if (s->TouchesSelectedEnd(element, tol) != 0 && s->AddElement(element, tol) != 0) {
        joined = true;
        break;
      }
    }
    // Without a taker among the selected ends, the first string that accepts the element gets it.
    if (!joined) {
      for (CurviString_c* s : Strings()) {
        if (s->AddElement(element, tol) != 0) {
          joined = true;
          break;
        }
      }
    }
    // The new element may bridge two strings, so its string is now offered to the others for
    // merging. The first merge ends the loop: it can take strings out of the list and change which
    // string the element belongs to.
    if (joined) {
      for (CurviString_c* s : Strings()) {
        if (!StillListed(s) || element->GetString() == nullptr) continue;
        if (CurviString_c::MergeCurviStrings(s, element->GetString(), tol) != 0) break;
      }
    }
  }
  // Option 2 comes here directly; options 0 and 1 come here when no string took the element, so a
  // finished element still ends up in a string.
  if (option == 2 || !joined) {
    if (option == 2) {
      for (CurviString_c* s : Strings()) {
        C node;
        if (!s->FindSnapPoint(p, node, tol)) continue;
        C q = node;
        // The end moves only if the check leaves q exactly on the node; an adjusted q would miss
        // the node, so the end then stays where it was drawn.
        if (element->CanMoveEndTo(q, tol) && q == node) element->MoveEndTo(q, tol);
        break;
      }
    }
    // The link to a string is cleared before the new string takes the element.
    element->SetString(nullptr);
    NewCurviString(*arrays)->AddElement(element, tol);
  }
  CheckStringGeometries(*arrays, 1);
  PropagateObjectChange(element);
}

// Previews the next press: at stage 1 the anchor follows the pointer, under the same tangent
// constraint as the press, and at stage 2 the end does. An end position that is not accepted
// leaves the last accepted shape on view.
bool NewCurviTool_c::MouseMoved(double x, double y, bool /*leftHeld*/) {
  if (m_newElement == nullptr) return false;
  C p = MousePoint(x, y);
  if (m_clickStage == 1) {
    if (m_continuing != 0) p = m_newElement->ConstrainToTangent(p, m_neighbourAnchor, m_tol);
    m_newElement->SetAnchorPoint(p);
  } else if (m_clickStage == 2) {
    if (m_newElement->CanMoveEndTo(p, m_tol)) m_newElement->MoveEndTo(p, m_tol);
  }
  return true;
}

// [SECTION] MoveCurviTool_c
MoveCurviTool_c::MoveCurviTool_c(Toolkit_c* toolkit) : CurviTool_c("S", "circle", toolkit, Picks::kElements) {
  m_tooltip = curvi_tool_msg::kMoveTooltip;
}

bool MoveCurviTool_c::GainCurToolFocus() {
  m_optionsOpen = Shown(CurviToolSettingsOf().showMoveDialog);
  // Forgets whatever an earlier drag held, so a move that arrives before the next press finds
  // nothing to drag.
  m_prevElement = m_midElement = m_nextElement = nullptr;
  m_dragStarted = 0;
  return CurviTool_c::GainCurToolFocus();
}

void MoveCurviTool_c::ShowOptions(ToolOptionWindows& windows) {
  windows.ShowOptions(*this);
}

// Lists what the press took hold of, without the empty slots. An empty result means that nothing
// is being dragged.
std::vector<CurviElement_c*> MoveCurviTool_c::Grabbed() const {
  std::vector<CurviElement_c*> out;
  for (CurviElement_c* e : {m_prevElement, m_midElement, m_nextElement}) {
    if (e != nullptr) out.push_back(e);
  }
  return out;
}

// Looks for something to drag in three passes: a node with a selected element beside it, then any
// node, then a mid point. At a node, m_prevElement is the element that ends there and
// m_nextElement the one that starts there; m_midElement stays null, which is how the later
// handlers tell a node drag from a mid point drag.
bool MoveCurviTool_c::MouseDown(double x, double y) {
  m_tol = ScaledSize(10);
  m_detach = 0;
  m_prevElement = m_midElement = m_nextElement = nullptr;
  if (arrays == nullptr) return true;
  const C p = MousePoint(x, y);
  bool found = false;
  for (CurviString_c* s : Strings()) {
    C node;
    CurviElement_c *before = nullptr, *after = nullptr;
    if (!s->FindNodeAt(p, node, m_tol, before, after)) continue;
    const bool beforeSelected = before != nullptr && before->IsSelected();
    const bool afterSelected = after != nullptr && after->IsSelected();
    if (!beforeSelected && !afterSelected) continue;
    // With just one of the two neighbours selected, that one is pulled off the joint. If only the
    // element before the node is selected, m_prevElement holds it, m_nextElement stays null, and
    // m_detach makes the release take it out of its string.
    if (before != nullptr && after != nullptr && beforeSelected != afterSelected) {
      (beforeSelected ? m_prevElement : m_nextElement) = beforeSelected ? before : after;
      m_detach = 1;
    } else {
      m_prevElement = before;
      m_nextElement = after;
    }
    found = true;
    break;
  }
  if (!found) {
    for (CurviString_c* s : Strings()) {
      C node;
      CurviElement_c *before = nullptr, *after = nullptr;
      if (!s->FindNodeAt(p, node, m_tol, before, after)) continue;
      m_prevElement = before;
      m_nextElement = after;
      found = true;
      break;
    }
  }
  if (!found) {
    for (CurviString_c* s : Strings()) {
      CurviElement_c *previous = nullptr, *element = nullptr, *next = nullptr;
      if (!s->FindMidPointAt(p, m_tol, previous, element, next)) continue;
      m_midElement = element;
      // Option 0 keeps the joints closed, so the neighbours are held too and follow the changed
      // ends. With the other options the element is reshaped alone.
      if (CurviToolSettingsOf().moveOption == 0) {
        m_prevElement = previous;
        m_nextElement = next;
      }
      DragMid(p);
      found = true;
      break;
    }
  }
  // A node drag starts from the press point. m_dragStarted stays 0 until the pointer moves, which
  // lets the release tell a plain click from a drag.
  if (m_midElement == nullptr && found) {
    m_lastPoint = p;
    m_dragStarted = 0;
  }
  for (CurviElement_c* e : Grabbed()) {
    e->PlaceDataPoints();
    e->Highlight();
  }
  return true;
}

// Reshapes the held element so that its mid point follows p, along with any held neighbours. It
// works out the new points, asks all the elements concerned, and changes them only if all accept;
// a refusal leaves the whole group as it was.
void MoveCurviTool_c::DragMid(C p) {
  CurviElement_c* mid = m_midElement;
  // A pointer that has run ahead too far is ignored: with m_tol at 2.0 the mid point follows up to
  // 10.0 away.
  if (mid->IsNearMidPoint(p, 5.0 * m_tol)) {
    C newStart, newAnchor, newEnd;
    const bool hasPrev = m_prevElement != nullptr, hasNext = m_nextElement != nullptr;
    // Missing neighbours are passed as zero points with a 0 flag beside them; the flag, not the
    // point, says whether there is one.
    if (mid->DragMidPoint(p, hasPrev ? m_prevElement->Start() : C{}, hasPrev ? m_prevElement->Anchor() : C{},
                          hasPrev ? 1 : 0, newStart, newAnchor, newEnd, hasNext ? m_nextElement->Anchor() : C{},
                          hasNext ? 1 : 0, hasNext ? m_nextElement->End() : C{}, m_tol) != 0) {
      C a = newStart, b = newEnd;
      const bool accepted = (!hasPrev || m_prevElement->CanMoveEndTo(a, m_tol)) &&
                            (!hasNext || m_nextElement->CanMoveStartTo(b, m_tol)) &&
                            mid->IsValidWith(newStart, newAnchor, newEnd, m_tol);
      if (accepted) {
        mid->SetPoints(newStart, newAnchor, newEnd, m_tol);
        // The checks were given a and b, so both are set again from the computed points before the
        // neighbours move; this way the joints get the same coordinates as the middle element.
        a = newStart;
        b = newEnd;
        if (hasPrev) m_prevElement->MoveEndTo(a, m_tol);
        if (hasNext) m_nextElement->MoveStartTo(b, m_tol);
      }
    }
  }
  for (CurviElement_c* e : Grabbed()) e->PlaceDataPoints();
}

// Moves the grabbed node to p. With one element held just its own end moves; with two, both must
// accept before either changes, or the joint would come apart.
void MoveCurviTool_c::MoveNode(C p) {
  CurviElement_c* prev = m_prevElement;
  CurviElement_c* next = m_nextElement;
  if (prev == nullptr && next != nullptr) {
    C q = p;
    if (next->CanMoveStartTo(q, m_tol)) next->MoveStartTo(q, m_tol);
  } else if (prev != nullptr && next == nullptr) {
    C q = p;
    if (prev->CanMoveEndTo(q, m_tol)) prev->MoveEndTo(q, m_tol);
  } else if (prev != nullptr && next != nullptr) {
    if (CurviToolSettingsOf().moveOption == 0) {
      // Both anchors are read before anything slides, so the second slide works with its
      // neighbour's original anchor and not with one the first slide may have changed.
      const C prevAnchor = prev->Anchor(), nextAnchor = next->Anchor();
      if (prev->CanSlideEnd(m_lastPoint, p, nextAnchor, true, m_tol) &&
          next->CanSlideStart(m_lastPoint, p, prevAnchor, true, m_tol)) {
        prev->SlideEnd(m_lastPoint, p, nextAnchor, true, m_tol);
        next->SlideStart(m_lastPoint, p, prevAnchor, true, m_tol);
      }
    } else {
      C q = p;
      // FindJointWith may shift q to a place that suits both elements. Each then gets its own copy
      // of that one point, so the two ends still meet.
      if (prev->FindJointWith(next, q, m_tol)) {
        C a = q, b = q;
        next->MoveStartTo(a, m_tol);
        prev->MoveEndTo(b, m_tol);
      }
    }
  }
}

bool MoveCurviTool_c::MouseMoved(double x, double y, bool /*leftHeld*/) {
  const C p = MousePoint(x, y);
  if (m_midElement != nullptr) {
    DragMid(p);
    return false;
  }
  if (m_prevElement == nullptr && m_nextElement == nullptr) return false;
  // The first move just records where the drag begins. From then on each move is a step from
  // m_lastPoint to the pointer, which is what the sliding in MoveNode needs.
  if (m_dragStarted == 0) {
    m_lastPoint = p;
    m_dragStarted = 1;
    return false;
  }
  MoveNode(p);
  m_lastPoint = p;
  for (CurviElement_c* e : Grabbed()) e->PlaceDataPoints();
  return false;
}

// Ends the drag. A mid point, a click without movement and a joint with both sides held need at
// most a last move to the snapped point; a single held end may also merge, detach or snap to
// another string. The held elements are copied first and finished from that copy.
bool MoveCurviTool_c::MouseUp(double x, double y) {
  const std::vector<CurviElement_c*> grabbed = Grabbed();
  if (grabbed.empty() || arrays == nullptr) return true;
  C p = MousePoint(x, y);
  arrays->SnapPoint(p, m_tol);
  // Undoes the highlight set by the press, after the data points are placed on the final shape and
  // the change is passed on.
  auto finish = [](CurviElement_c* e) {
    e->PlaceDataPoints();
    PropagateObjectChange(e);
    e->Unhighlight();
  };
  if (m_midElement != nullptr) {
    DragMid(p);
    for (CurviElement_c* e : grabbed) finish(e);
  } else if (m_dragStarted == 0) {
    for (CurviElement_c* e : grabbed) finish(e);
  } else if (m_prevElement != nullptr && m_nextElement != nullptr) {
    MoveNode(p);
    for (CurviElement_c* e : grabbed) finish(e);
  } else {
    MoveNode(p);
    CurviElement_c* e = m_prevElement != nullptr ? m_prevElement : m_nextElement;
    // Just one side is held in this branch, so a set m_nextElement means that the dragged end is
    // that element's start.
    const bool byStart = m_nextElement != nullptr;
    bool merged = false;
    const std::int32_t option = CurviToolSettingsOf().moveOption;
    // Merging is for an end that was not pulled off a joint, under option 0 or 1. Option 2, or a
    // detached element under any option, goes to the other branch and leaves its string.
    if (m_detach == 0 && (option == 0 || option == 1)) {
      for (CurviString_c* s : Strings()) {
        if (!StillListed(s) || e->GetString() == nullptr) continue;
        // The element's own string is tried without the open end test; other strings must have an
        // open end at the release point.
        if ((s == e->GetString() || s->IsAtOpenEnd(p, m_tol)) &&
            CurviString_c::MergeCurviStrings(s, e->GetString(), m_tol) != 0) {
          merged = true;
          break;
        }
      }
    } else if (e->GetString() != nullptr) {
      CurviString_c* former = e->GetString();
      // Read before the removal, because the test below asks how the string was while the element
      // was still in it.
      const bool wasClosed = former->IsClosed();
      CurviString_c* answer = former->RemoveElement(e);
      e->SetString(nullptr);
      bool placed = false;
      // The element is offered to the string RemoveElement answers with, except when that is the
      // same string and it was open: there it would go straight back to where it was just taken
      // from. A string that was closed may take it back.
      if (answer != nullptr && !(answer == former && !wasClosed)) placed = answer->AddElement(e, m_tol) != 0;
      // An element no string takes becomes a string of its own: nothing is lost.
      if (!placed) NewCurviString(*arrays)->AppendElement(e);
      RemoveEmptyCurviStrings(*arrays);
    }
    if (!merged) {
      // An end that did not merge can still be laid on a node of another string. The check must
      // leave q exactly on the node; otherwise the next string is tried.
      for (CurviString_c* s : Strings()) {
        if (s == e->GetString()) continue;
        C node;
        if (!s->FindSnapPoint(p, node, m_tol)) continue;
        C q = node;
        if (byStart) {
          if (e->CanMoveStartTo(q, m_tol) && q == node) {
            e->MoveStartTo(q, m_tol);
            break;
          }
        } else if (e->CanMoveEndTo(q, m_tol) && q == node) {
          e->MoveEndTo(q, m_tol);
          break;
        }
      }
    }
    finish(e);
    m_dragStarted = 0;
  }
  CheckStringGeometries(*arrays, 1);
  m_prevElement = m_midElement = m_nextElement = nullptr;
  return true;
}

// [SECTION] AddCUTool_c
AddCUTool_c::AddCUTool_c(Toolkit_c* toolkit) : CurviTool_c("+SD", "addcu", toolkit, Picks::kDataPoints) {
  m_tooltip = curvi_tool_msg::kAddCUTooltip;
}

bool AddCUTool_c::GainCurToolFocus() {
  m_optionsOpen = Shown(CurviToolSettingsOf().showAddCUDialog);
  return CurviTool_c::GainCurToolFocus();
}

void AddCUTool_c::ShowOptions(ToolOptionWindows& windows) {
  windows.ShowOptions(*this);
}

// Adds a data point of the chosen type to the element under the pointer. Nothing is created until
// an element has been found for that type and the active layer, so a press elsewhere has no
// effect.
bool AddCUTool_c::MouseDown(double x, double y) {
  if (arrays == nullptr) return true;
  const double tol = ScaledSize(10);
  const std::int32_t layer = ActiveLayer();
  const C p = MousePoint(x, y);
  CurviElement_c* element = nullptr;
  if (!FindElementForDataPoint(*arrays, element, p, tol, m_dataPointType, layer, 1)) return true;
  CurviString_c* string = element->GetString();
  // Counted before the new point is added, so it tells whether the string already had points of
  // this type on the layer.
  const std::int32_t existing = string != nullptr ? string->CountDataPoints(m_dataPointType, layer) : 0;
  m_newDataPoint = CreateCUObject(m_dataPointType);
  if (m_newDataPoint == nullptr) return false;
  m_newDataPoint->SetLayer(layer);
  C at = p;
  CU_c* other = nullptr;
  C nearest;
  C node;
  // A data point already there takes precedence over a node, and a node over the bare press point.
  // The existing point counts only if this element passes near it; otherwise the new point would
  // be placed off its own element.
  if (FindCurviDataPointAt(*arrays, other, p, tol) && element->IsNearPoint(other->GetPosition(), nearest, tol)) {
    at = other->GetPosition();
  } else if (SnapToCurviNode(*arrays, p, node, tol)) {
    at = node;
  }
  m_newDataPoint->SetPosition(at);
  element->AddDataPoint(m_newDataPoint);
  m_newDataPoint->SetElement(element);
  // Numbered after the add, so the count includes the new point: the third one on an element gets
  // label 3.
  m_newDataPoint->SetLabelNumber(static_cast<std::int32_t>(element->DataPoints().size()));
  if (m_dataPointType == 5 && existing > 0) {
    m_newDataPoint->Highlight();
    ShowUserMessage(curvi_msg::kQdrainJoin, "Information", false, true);
  }
  OpenPropertyDialog(m_newDataPoint);
  CheckStringGeometries(*arrays, 1);
  return true;
}

// [SECTION] MoveCUTool_c
MoveCUTool_c::MoveCUTool_c(Toolkit_c* toolkit) : CurviTool_c("SD", "circle", toolkit, Picks::kDataPoints) {
  m_tooltip = curvi_tool_msg::kMoveCUTooltip;
}

bool MoveCUTool_c::GainCurToolFocus() {
  m_dataPoint = nullptr;
  return CurviTool_c::GainCurToolFocus();
}

bool MoveCUTool_c::MouseDown(double x, double y) {
  if (arrays == nullptr) return false;
  const double tol = ScaledSize(10);
  CU_c* found = m_dataPoint;
  // A point without an element is refused here, because the move and release handlers use
  // GetElement() without testing it.
  if (!FindCurviDataPointAt(*arrays, found, MousePoint(x, y), tol) || found == nullptr ||
      found->GetElement() == nullptr) {
    m_dataPoint = nullptr;
    return false;
  }
  m_dataPoint = found;
  m_dataPoint->Highlight();
  return true;
}

bool MoveCUTool_c::MouseMoved(double x, double y, bool /*leftHeld*/) {
  if (m_dataPoint == nullptr) return false;
  const double tol = ScaledSize(10);
  // Starts as the present position, so there is a sensible place to set even when the pointer is
  // too far from the element.
  C nearest = m_dataPoint->GetPosition();
  m_dataPoint->GetElement()->IsNearPoint(MousePoint(x, y), nearest, tol);
  m_dataPoint->SetPosition(nearest);
  return true;
}

bool MoveCUTool_c::MouseUp(double x, double y) {
  if (m_dataPoint == nullptr || arrays == nullptr) return true;
  const double tol = ScaledSize(10);
  CurviElement_c* element = m_dataPoint->GetElement();
  C q = m_dataPoint->GetPosition();
  element->IsNearPoint(MousePoint(x, y), q, tol);
  // The search may well return the dragged point itself, which is why other is compared with it
  // before its position is used.
  CU_c* other = m_dataPoint;
  C nearest, node;
  if (FindCurviDataPointAt(*arrays, other, q, tol) && other != m_dataPoint &&
      element->IsNearPoint(other->GetPosition(), nearest, tol)) {
    q = other->GetPosition();
  } else if (SnapToCurviNode(*arrays, q, node, tol)) {
    q = node;
  }
  m_dataPoint->SetPosition(q);
  // The order matters: the position is final first, then the fraction is brought up to date with
  // it, and then the points are sorted.
  element->UpdateDataPointFraction(m_dataPoint);
  element->SortDataPoints();
  m_dataPoint->Unhighlight();
  PropagateObjectChange(m_dataPoint);
  m_dataPoint = nullptr;
  return true;
}

}  // namespace aem
