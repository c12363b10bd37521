/*
 * Keeps a linked sequence of elements for a given well, ordered by boundary number from top to
 * bottom, and moves these sequences between the model lists, the engine, the model file and the
 * canvas. The top element holds the well and the well points back at that top element, so a change
 * of top has to move both pointers. Sequences grow through AddWarel, and GetWarels drops and
 * rebuilds them all from the engine. CheckWellWarels highlights a sequence with gaps or missing
 * aquitard data, and PutWarels, the writers and the counts skip highlighted ones, so their results
 * depend on a check having run first. UseWarels hooks all of this into the handlers of the lists.
 */
#include "gui/model/Warels.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/Wells.hpp"

namespace aem {

namespace {

CanvasSink* ListCanvas() { return arrays != nullptr ? arrays->Services().canvas : nullptr; }

void SetPen(std::int32_t pen) {
  if (CanvasSink* canvas = ListCanvas()) canvas->SetPenColor(pen);
}


// Without the global lists the answer is false, so callers then treat the aquitard data as
// missing.
bool HasAquitardAt(const char* type, std::complex<double> point, std::int32_t layer, std::int32_t side) {
  return arrays != nullptr ? arrays->HasElementAt(type, point, layer, side) : 0;
}

std::string KeyOf(const PolygonBase_c* polygon) { return polygon != nullptr ? polygon->Key() : ""; }

FixedList& GivenWells(ArrayContainer_c& lists) { return lists.Fixed(FixedKind::kGivenWells).all; }
const FixedList& GivenWells(const ArrayContainer_c& lists) { return lists.Fixed(FixedKind::kGivenWells).all; }
// The cast is unchecked, so it may be applied only to members of the given wells list.
GivenWell_c* Given(AEMObject_c* o) { return static_cast<GivenWell_c*>(o); }

// The layer comes from the user's values when the container has them, otherwise from the engine.
std::int32_t ActiveLayer(ArrayContainer_c& lists) {
  const Values_c* values = lists.Services().values;
  return values != nullptr ? values->Layer() : ENGactivelayer();
}
// Gives 1 for the top and 0 for the base of the active layer; without values the top is assumed.
std::int32_t ActiveTop(ArrayContainer_c& lists) {
  const Values_c* values = lists.Services().values;
  return values == nullptr || values->IsBoundaryTop() ? 1 : 0;
}

}  // namespace

// [SECTION] Warel_c
Warel_c::Warel_c() { m_layer = 0; }

// Takes the element out of its sequence and joins its neighbours to each other. From 2, 3, 4,
// deleting 3 leaves 2 and 4 linked with a gap, which CountGaps then reports.
Warel_c::~Warel_c() {
  Warel_c* above = m_above;
  Warel_c* below = m_below;
  if (above != nullptr && above->m_below != below) {
    above->m_below = below;
    MarkObjectChanged(above);
  }
  if (below != nullptr && below->m_above != above) {
    below->m_above = above;
    MarkObjectChanged(below);
  }
  // The top element carries the well, so its removal hands the well to the element below and
  // points the well at that one. If nothing is left below, the well's chain pointer is cleared, or
  // it would refer to a destroyed element.
  if (above == nullptr) {
    GivenWell_c* well = m_well;
    m_well = nullptr;
    if (below != nullptr) {
      below->m_well = well;
      if (well != nullptr) well->SetWarelChain(below);
      MarkObjectChanged(below);
    } else if (well != nullptr && well->GetWarelChain() == this) {
      well->SetWarelChain(nullptr);
    }
  }
  // The links are cut before the release, so this element no longer leads into the sequence it has
  // left.
  m_above = m_below = nullptr;
  ReleaseModelObject(this);
}

Warel_c* Warel_c::GetTop() {
  Warel_c* e = this;
  while (e->m_above != nullptr) e = e->m_above;
  return e;
}

Warel_c* Warel_c::GetBottom() {
  Warel_c* e = this;
  while (e->m_below != nullptr) e = e->m_below;
  return e;
}

// Works from anywhere in the sequence because it climbs to the top first; the result is null for a
// sequence not attached to a well.
GivenWell_c* Warel_c::GetWell() { return GetTop()->m_well; }

// Boundary n is both the top of layer n and the base of layer n - 1. An element on boundary 3
// therefore matches layer 3 with top set and layer 2 with top zero.
bool Warel_c::IsOnLayer(std::int32_t layer, std::int32_t top) const {
  return GetBoundary() == (top != 0 ? layer : layer + 1);
}

void Warel_c::SetIsTop(bool top) {
  if (top == m_isTop) return;
  m_isTop = top;
  MarkObjectChanged(this);
}

// The well is stored on the top element, whichever element this is called on, and the well is
// pointed back at that top. A null well just detaches the sequence's side.
void Warel_c::SetWell(GivenWell_c* well) {
  Warel_c* top = GetTop();
  if (well == top->m_well) return;
  top->m_well = well;
  if (well != nullptr) well->SetWarelChain(top);
  MarkObjectChanged(top);
}

// Sets both directions of the link and marks just the elements that really changed. The former
// neighbour below is not touched, so a caller that inserts into the middle has to relink that one
// itself.
void Warel_c::LinkBelow(Warel_c* element) {
  if (m_below != element) {
    m_below = element;
    MarkObjectChanged(this);
  }
  if (element != nullptr && element->m_above != this) {
    element->m_above = this;
    MarkObjectChanged(element);
  }
}

void Warel_c::LinkAbove(Warel_c* element) {
  if (m_above != element) {
    m_above = element;
    MarkObjectChanged(this);
  }
  if (element != nullptr && element->m_below != this) {
    element->m_below = this;
    MarkObjectChanged(element);
  }
}

// Puts the element directly under the one whose boundary is one less, either filling a gap or
// extending the bottom. False means it was not linked and still belongs to the caller. The caller
// must have ruled out an occupied boundary, as AddWarel does.
bool Warel_c::InsertBelow(Warel_c* element, std::int32_t report) {
  Warel_c* c = GetTop();
  const std::int32_t i = element->GetBoundary();
  // Walks down until the element fits right below c. With boundaries 2, 3, 5 and a new 4, c moves
  // from 2 to 3 and stops there, since 4 is 3 + 1. A new 7 would reach 5 and be refused, with the
  // message about the ends.
  for (;;) {
    if (c->m_below == element) return true;
    const std::int32_t j = c->GetBoundary();
    if (i == j + 1) break;
    if (c->m_below != nullptr) {
      if (c->m_below->GetBoundary() < i) {
        c = c->m_below;
        continue;
      }
      return false;
    }
    if (report != 0 && j + 1 < i) ShowErrorMessage(warel_msg::kEnds);
    return false;
  }
  const std::int32_t j = c->GetBoundary();
  // Filling a gap leaves the first and last boundary as they are, so the size limits are tested
  // just when the sequence gets longer. The lower neighbour is tied to the new element here,
  // before c is linked to it, or the part below would be lost.
  if (Warel_c* b = c->m_below; b != nullptr && b->GetBoundary() > j + 1) {
    b->m_above = element;
    MarkObjectChanged(b);
    element->m_below = b;
    MarkObjectChanged(element);
  } else {
    const std::int32_t h = GetTop()->GetBoundary(), l = GetBottom()->GetBoundary(), m = ENGwamaxpersystem();
    // The limit is on the span from first to last boundary, not on the number of elements. With m
    // = 4 and boundaries 1 to 4 the span is 4, so a fifth boundary is refused.
    if (l - h + 1 >= m) {
      if (report != 0) ShowErrorMessage(FormatCount(warel_msg::kSemiConfined, m));
      return false;
    }
    // A confined sequence may hold one element less. With m = 4 and boundaries 1 to 3, 3 - 1 + 2 =
    // 4 reaches the limit, so it stays at three, the m - 1 that the message states.
    if (IsConfined() && l - h + 2 >= m) {
      if (report != 0) ShowErrorMessage(FormatCount(warel_msg::kConfined, m - 1));
      return false;
    }
  }
  c->LinkBelow(element);
  return true;
}

// Puts the element on the boundary right above the current top and makes it the new top. With the
// top on 3, a 2 is accepted and a 1 is refused with a message. An element that lies lower is
// refused silently, so that AddWarel can go on to InsertBelow.
bool Warel_c::InsertAbove(Warel_c* element, std::int32_t report) {
  Warel_c* c = GetTop();
  const std::int32_t i = element->GetBoundary();
  for (;;) {
    if (c->m_above == element) return true;
    const std::int32_t j = c->GetBoundary();
    if (j == i + 1) break;
    if (c->m_above != nullptr) {
      if (i < c->m_above->GetBoundary()) {
        c = c->m_above;
        continue;
      }
      return false;
    }
    if (report != 0 && i < j - 1) ShowErrorMessage(warel_msg::kEnds);
    return false;
  }
  const std::int32_t j = c->GetBoundary();
  if (Warel_c* a = c->m_above; a != nullptr && a->GetBoundary() < j - 1) {
    a->m_below = element;
    MarkObjectChanged(a);
    element->m_above = a;
    MarkObjectChanged(element);
  } else {
    const std::int32_t h = GetTop()->GetBoundary(), l = GetBottom()->GetBoundary(), m = ENGwamaxpersystem();
    GivenWell_c* well = GetWell();
    if (l - h + 1 >= m) {
      if (report != 0) ShowErrorMessage(FormatCount(warel_msg::kSemiConfined, m));
      return false;
    }
    // The new element would become the top, so its own boundary decides whether the enlarged
    // sequence is confined, not that of the present top. It is not linked yet, so IsConfinedAt
    // takes it as its own top.
    if (well != nullptr && element->IsConfinedAt(well->GetPosition()) && l - h + 2 >= m) {
      if (report != 0) ShowErrorMessage(FormatCount(warel_msg::kConfined, m - 1));
      return false;
    }
    if (c->m_above == nullptr) {
      // The old top may have relied on resistance and head data, which HasAquitardData accepts for
      // a top element alone. Once something lies above it, it needs leaky data at its bed, so the
      // insertion is refused while that is absent.
      if (well != nullptr &&
          !HasAquitardAt(type_name::kLeakyAT, well->GetPosition(), c->GetBed(), 0)) {
        if (report != 0) {
          char text[200];
          std::snprintf(text, sizeof text, warel_msg::kTopUsesResistance, warel_msg::kAddLeaky);
          ShowErrorMessage(text);
        }
        return false;
      }
      // Ownership of the well moves to the new top before the two are linked, which keeps the well
      // on the top element and the well's chain pointer on the same one.
      c->m_well = nullptr;
      element->m_well = well;
      if (well != nullptr) well->SetWarelChain(element);
      MarkObjectChanged(element);
    }
  }
  c->LinkAbove(element);
  return true;
}

// Searches from this element downwards, so it has to be called on the top to cover the whole
// sequence. Layer 2 with top zero looks for boundary 3. Null means that no element lies there.
Warel_c* Warel_c::FindAtBoundary(std::int32_t layer, std::int32_t top) {
  const std::int32_t boundary = layer + (top != 0 ? 0 : 1);
  for (Warel_c* e = this; e != nullptr; e = e->m_below) {
    if (e->GetBoundary() == boundary) return e;
  }
  return nullptr;
}

PolygonBase_c* Warel_c::PolygonAtBoundary(std::int32_t layer, std::int32_t top) {
  Warel_c* e = FindAtBoundary(layer, top);
  return e != nullptr ? e->GetPolygon() : nullptr;
}
void Warel_c::DrawShapeAtBoundary(std::int32_t layer, std::int32_t top) {
  if (Warel_c* e = FindAtBoundary(layer, top)) e->DrawShape();
}
void Warel_c::DrawAtBoundary(std::int32_t layer, std::int32_t top) {
  if (Warel_c* e = FindAtBoundary(layer, top)) e->Draw();
}
void Warel_c::ToggleSelectionAtBoundary(std::int32_t layer, std::int32_t top) {
  if (Warel_c* e = FindAtBoundary(layer, top)) e->ToggleSelected();
}

namespace {
// This element and those below it, the bottom one first.
template <class F>
void BottomUp(Warel_c* from, F&& f) {
  // The elements are gathered before the first call, so the visiting order is fixed whatever the
  // action does to them.
  std::vector<Warel_c*> chain;
  for (Warel_c* e = from; e != nullptr; e = e->Below()) chain.push_back(e);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) f(*it);
}
}  // namespace

void Warel_c::HighlightChain() {
  BottomUp(this, [](Warel_c* e) {
    if (arrays != nullptr) arrays->Highlight(e);
  });
}
void Warel_c::UnhighlightChain() {
  BottomUp(this, [](Warel_c* e) {
    if (arrays != nullptr) arrays->Unhighlight(e);
  });
}
void Warel_c::SelectChain() {
  BottomUp(this, [](Warel_c* e) {
    if (!e->m_selected) e->m_selected = true;
  });
}
void Warel_c::DeselectChain() {
  BottomUp(this, [](Warel_c* e) { e->m_selected = false; });
}
// The pointers are collected first because each destructor rewrites the links. This element comes
// last, so nothing here uses it after its own deletion. With 1, 2, 3 and both ends selected, 3
// goes, then 1, and 2 becomes the top that holds the well.
void Warel_c::DeleteSelectedInChain() {
  std::vector<Warel_c*> chain;
  for (Warel_c* e = this; e != nullptr; e = e->m_below) chain.push_back(e);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if ((*it)->m_selected) delete *it;
  }
}
void Warel_c::DrawSelectedInChain() {
  BottomUp(this, [](Warel_c* e) {
    if (e->m_selected) e->DrawShape();
  });
}
bool Warel_c::AllSelected() {
  for (Warel_c* e = this; e != nullptr; e = e->m_below) {
    if (!e->m_selected) return false;
  }
  return true;
}
bool Warel_c::AnySelected() {
  for (Warel_c* e = this; e != nullptr; e = e->m_below) {
    if (e->m_selected) return true;
  }
  return false;
}

// Counts the places where neighbours are not on consecutive boundaries, not the missing
// boundaries: 2, 3, 6 gives one gap although 4 and 5 are both absent. A faulty sequence is
// highlighted when the count starts at its top.
std::int32_t Warel_c::CountGaps() {
  std::int32_t gaps = 0;
  for (Warel_c* e = this; e != nullptr; e = e->m_below) {
    if (e->m_above != nullptr && e->m_above->GetBoundary() + 1 != e->GetBoundary()) ++gaps;
  }
  if (gaps > 0 && m_above == nullptr) HighlightChain();
  return gaps;
}

// Leaky data at the bed is enough for an element anywhere in the sequence. The top element, if it
// is set as the top of its layer, may instead have resistance and head data, and both are then
// required. Without a well there is no place to look, so the answer is false.
bool Warel_c::HasAquitardData() {
  GivenWell_c* well = GetWell();
  if (well == nullptr) return false;
  const std::complex<double> at = well->GetPosition();
  if (HasAquitardAt(type_name::kLeakyAT, at, GetBed(), 0)) return true;
  return m_above == nullptr && m_isTop && HasAquitardAt(type_name::kResistanceAT, at, m_layer, m_isTop) &&
         HasAquitardAt(type_name::kHeadAT, at, m_layer, m_isTop);
}

std::int32_t Warel_c::CountMissingAT() {
  std::int32_t missing = 0;
  for (Warel_c* e = this; e != nullptr; e = e->m_below) missing += e->HasAquitardData() ? 0 : 1;
  if (missing > 0 && m_above == nullptr) HighlightChain();
  return missing;
}

// The resistance at the top element's boundary decides for the whole sequence; zero or less counts
// as confined.
bool Warel_c::IsConfinedAt(std::complex<double> position) {
  Warel_c* top = GetTop();
  std::int32_t layer = top->m_layer, boundary = top->GetBoundary();
  return ENGatresistance(layer, boundary, position, 0.0) <= 0.0;
}

// The well's position is preferred, and the element's own position serves while no well is
// attached.
bool Warel_c::IsConfined() {
  GivenWell_c* well = GetWell();
  return IsConfinedAt(well != nullptr ? well->GetPosition() : m_position);
}

// Sends this element and then those below it to the engine, so it should be called on the top. The
// polygon goes by its engine number, so the engine has to know the polygons already.
void Warel_c::Put() {
  GivenWell_c* well = GetWell();
  const std::complex<double> at = well != nullptr ? well->GetPosition() : m_position;
  const std::int32_t n = arrays != nullptr ? arrays->EngineNumberOf(m_polygon) : 0;
  const bool first = m_above == nullptr;
  std::int32_t k = GetBoundary(), layer = m_layer;
  double value = 0.0;
  // The top of a sequence that is not confined is given by the resistance above it. Lower
  // elements, and the top of a confined sequence, are given by a leakage value.
  if (first && !IsConfined()) {
    value = ENGatresistance(layer, k, at, 0.0);
  } else {
    std::int32_t k2 = k;
    value = ENGatleakage(k2, k, at, 0.0);
  }
  ENGwaput(first ? 1 : 0, k, n, value);
  if (m_below != nullptr) {
    m_below->Put();
  } else if (well != nullptr) {
    // The bottom element ends the recursion, so the well is set up after the engine has received
    // its whole sequence.
    SetupWarelWell(*well);
  }
}

// The top element writes the heading with layer, polygon and well, then every element adds its
// polygon and boundary, and the bottom one closes with the return line. The top's polygon
// therefore appears twice, once in the heading and once in its own entry.
void Warel_c::Write(std::FILE* file) {
  if (m_above == nullptr) {
    GivenWell_c* well = GetWell();
    std::fprintf(file, "  layer %d\n", well != nullptr ? well->GetLayer() : m_layer);
    std::fprintf(file, "  polygon %s\n", KeyOf(m_polygon).c_str());
    std::fprintf(file, "  well\n");
    if (well != nullptr) well->Write(file);
  }
  std::fprintf(file, "    polygon %s\n", KeyOf(m_polygon).c_str());
  std::fprintf(file, "    boundary %d\n", GetBoundary());
  if (m_below != nullptr) {
    m_below->Write(file);
  } else {
    std::fprintf(file, "    return\n");
  }
}

// The marker sits at the well, so all elements of one sequence draw on the same spot; without a
// well or canvas nothing is drawn.
void Warel_c::DrawShape() {
  GivenWell_c* well = GetWell();
  CanvasSink* canvas = ListCanvas();
  if (well != nullptr && canvas != nullptr) DrawSmallCircleMarker(*canvas, well->GetPosition());
}

// The highlight takes precedence over the selection when an element has both.
void Warel_c::Draw() {
  const bool highlighted = IsObjectHighlighted(this);
  if (IsSelected() && !highlighted) {
    SetPen(kSelectedPen);
  } else if (highlighted) {
    SetPen(kHighlightedPen);
  } else {
    SetPen(10);
  }
  DrawShape();
}

// Keeps the polygon's own list of elements in step: the element leaves the old polygon before it
// joins the new one. The lists are kept by Polygon_c alone, so another kind of polygon is stored
// without being told.
void Warel_c::PutPolygon(PolygonBase_c* polygon) {
  if (polygon == m_polygon) return;
  if (auto* old = dynamic_cast<Polygon_c*>(m_polygon)) old->RemoveElement(this);
  m_polygon = polygon;
  if (auto* p = dynamic_cast<Polygon_c*>(polygon)) p->AddElement(this);
  MarkObjectChanged(this);
}

// Builds sequence i of the engine with this element as its top. The given well that matches the
// engine's layer, position, discharge and radius must exist; if not, the result is false and the
// caller still owns this element.
bool Warel_c::ReadFromNURVA(std::int32_t i) {
  std::int32_t k = 0, layer = 0, p = 0;
  std::complex<double> z;
  double q = 0.0, radius = 0.0;
  if (!ENGwaget(i, 1, k, layer, z, q, radius, p)) {
    ShowErrorMessage(FormatCount(warel_msg::kCouldNotRetrieve, i));
    return false;
  }
  GivenWell_c* well = arrays != nullptr ? FindGivenWell(*arrays, layer, z, q, radius) : nullptr;
  if (well == nullptr) return false;
  auto polygonOf = [](std::int32_t number) {
    return arrays != nullptr ? dynamic_cast<PolygonBase_c*>(arrays->PolygonOfEngineNumber(number)) : nullptr;
  };
  // The engine gives a boundary number, stored here as the top of the layer with the same number:
  // boundary 4 becomes the top of layer 4.
  SetLayer(k);
  SetIsTop(true);
  PutPolygon(polygonOf(p));
  // The well must be attached before the loop, because AddWarel finds the sequence through the
  // well's chain pointer.
  SetWell(well);
  // Element 1 is this one, so reading goes on from 2 until the engine has no more. An element that
  // cannot be added is deleted and ends the loop, but the part already linked is kept and the
  // result is still true.
  for (std::int32_t j = 2;; ++j) {
    if (!ENGwaget(i, j, k, layer, z, q, radius, p)) break;
    Warel_c* next = CreateWarel();
    if (next == nullptr) break;
    next->SetLayer(k);
    next->SetIsTop(true);
    next->PutPolygon(polygonOf(p));
    if (!AddWarel(*well, next, 1)) {
      delete next;
      break;
    }
  }
  return true;
}

// [SECTION] The sequence of a given well
void GivenWell_c::DestroyWarelChain() {
  // Each element destroyed from the bottom; the last one clears the chain pointer.
  while (m_warelChain != nullptr) {
    Warel_c* top = m_warelChain;
    Warel_c* bottom = top->GetBottom();
    // The destructor clears the chain pointer through the top element's well. If the top does not
    // point here, the link is restored first, so that the last deletion reaches this well.
    if (top->LinkedWell() != this) top->LinkWell(this);
    delete bottom;
    if (bottom == top && m_warelChain == top) m_warelChain = nullptr;
  }
}

// Besides the well, the element at the active boundary of the well's own layer is highlighted
// together with its polygon.
void GivenWell_c::Highlight() {
  Well_c::Highlight();
  if (m_warelChain == nullptr || arrays == nullptr) return;
  if (Warel_c* element = m_warelChain->FindAtBoundary(m_layer, ActiveTop(*arrays))) {
    arrays->Highlight(element);
    arrays->Highlight(element->GetPolygon());
  }
}

void GivenWell_c::Unhighlight() {
  Well_c::Unhighlight();
  if (m_warelChain == nullptr || arrays == nullptr) return;
  if (Warel_c* element = m_warelChain->FindAtBoundary(m_layer, ActiveTop(*arrays))) {
    arrays->Unhighlight(element);
    arrays->Unhighlight(element->GetPolygon());
  }
}

bool HasWarels(const GivenWell_c& well) { return well.GetWarelChain() != nullptr; }

void HighlightWarels(GivenWell_c& well) {
  if (Warel_c* top = well.GetWarelChain()) top->HighlightChain();
}
void UnhighlightWarels(GivenWell_c& well) {
  if (Warel_c* top = well.GetWarelChain()) top->UnhighlightChain();
}
void SelectWarels(GivenWell_c& well) {
  if (Warel_c* top = well.GetWarelChain()) {
    top->SelectChain();
    top->DrawSelectedInChain();
  }
}
void DeselectWarels(GivenWell_c& well) {
  if (Warel_c* top = well.GetWarelChain()) top->DeselectChain();
}
void DeleteSelectedWarels(GivenWell_c& well) {
  if (Warel_c* top = well.GetWarelChain()) top->DeleteSelectedInChain();
}
Warel_c* WarelAt(GivenWell_c& well, std::int32_t layer, std::int32_t top) {
  Warel_c* chain = well.GetWarelChain();
  return chain != nullptr ? chain->FindAtBoundary(layer, top) : nullptr;
}
PolygonBase_c* WarelPolygonAt(GivenWell_c& well, std::int32_t layer, std::int32_t top) {
  Warel_c* chain = well.GetWarelChain();
  return chain != nullptr ? chain->PolygonAtBoundary(layer, top) : nullptr;
}
void ToggleWarelSelection(GivenWell_c& well, std::int32_t layer, std::int32_t top) {
  if (Warel_c* chain = well.GetWarelChain()) chain->ToggleSelectionAtBoundary(layer, top);
}
void DrawWarelShapeAt(GivenWell_c& well, std::int32_t layer, std::int32_t top) {
  if (Warel_c* chain = well.GetWarelChain()) chain->DrawShapeAtBoundary(layer, top);
}
void RedrawWarelAt(GivenWell_c& well, std::int32_t layer, std::int32_t top) {
  if (Warel_c* chain = well.GetWarelChain()) chain->DrawAtBoundary(layer, top);
}
// A well without a sequence counts as not selected, so callers need not test for one.
bool AllWarelsSelected(GivenWell_c& well) {
  Warel_c* top = well.GetWarelChain();
  return top != nullptr && top->AllSelected();
}
bool AnyWarelSelected(GivenWell_c& well) {
  Warel_c* top = well.GetWarelChain();
  return top != nullptr && top->AnySelected();
}
std::int32_t CountWarelGaps(GivenWell_c& well) {
  Warel_c* top = well.GetWarelChain();
  return top != nullptr ? top->CountGaps() : 0;
}
std::int32_t CountMissingAT(GivenWell_c& well) {
  Warel_c* top = well.GetWarelChain();
  return top != nullptr ? top->CountMissingAT() : 0;
}
bool IsWarelChainHighlighted(const GivenWell_c& well) {
  const Warel_c* top = well.GetWarelChain();
  return top != nullptr && IsObjectHighlighted(top);
}
// Counts boundaries from first to last, so 3 to 6 gives 4. A highlighted well or sequence gives 0,
// which keeps it out of CountWarels.
std::int32_t GetWarelSpan(GivenWell_c& well) {
  Warel_c* top = well.GetWarelChain();
  if (top == nullptr || IsObjectHighlighted(&well) || IsObjectHighlighted(top)) return 0;
  return top->GetBottom()->GetBoundary() - top->GetBoundary() + 1;
}

// Adds an element to the well's sequence, or starts one. True means the element is in the
// sequence, even if it was there before; after false it is still the caller's to delete.
bool AddWarel(GivenWell_c& well, Warel_c* element, std::int32_t report) {
  if (element == nullptr) return false;
  const std::int32_t b = element->GetBoundary();
  Warel_c* top = well.GetWarelChain();
  if (top == nullptr) {
    // The first element has to touch the well's own layer: for a well on layer 3 that is boundary
    // 3 or 4.
    if (b != well.GetLayer() && b != well.GetLayer() + 1) {
      if (report != 0) ShowErrorMessage(warel_msg::kFirstBoundary);
      return false;
    }
    element->SetWell(&well);
    return true;
  }
  // A boundary that the sequence already holds would cut it.
  for (Warel_c* e = top; e != nullptr; e = e->Below()) {
    if (e == element) return true;
    if (e->GetBoundary() == b) {
      if (report != 0) ShowErrorMessage(FormatCount(warel_msg::kOccupied, b));
      return false;
    }
  }
  // Above is tried first; it stays silent for an element that belongs lower, so one refused
  // placement does not give two messages about the ends.
  if (top->InsertAbove(element, report)) return true;
  return top->InsertBelow(element, report);
}

void PutWarels(GivenWell_c& well) {
  Warel_c* top = well.GetWarelChain();
  if (top != nullptr && !IsObjectHighlighted(top)) top->Put();
}

// Tells the engine which well the sequence belongs to and whether it is confined; Put calls this
// once the elements are in.
void SetupWarelWell(GivenWell_c& well) {
  Warel_c* top = well.GetWarelChain();
  if (top == nullptr) return;
  std::int32_t confined = top->IsConfined() ? 1 : 0;
  ENGwasetupwell(well.GetLayer(), top->GetBoundary(), confined, well.GetPosition(), well.GetDischarge(),
                 well.GetRadius(), well.EngineLabel());
}

void WriteWarels(GivenWell_c& well, std::FILE* file) {
  if (Warel_c* top = well.GetWarelChain()) top->Write(file);
}

// [SECTION] Well area elements in the lists
Warel_c* CreateWarel() {
  auto* element = new (std::nothrow) Warel_c();
  if (element == nullptr) ShowErrorMessage(warel_msg::kNoMemory);
  return element;
}

void DeleteSelectedWarels(ArrayContainer_c& lists) {
  for (AEMObject_c* o : GivenWells(lists)) DeleteSelectedWarels(*Given(o));
}

std::int32_t CheckWellWarels(std::int32_t report) { return arrays != nullptr ? CheckWellWarels(*arrays, report) : 0; }

// Returns the number of wells with gaps plus the number of elements without aquitard data. One
// well with two gaps and three such elements gives 1 + 3 = 4, so zero means complete. Messages
// appear only when report is 1.
std::int32_t CheckWellWarels(ArrayContainer_c& lists, std::int32_t report) {
  const FixedList& wells = GivenWells(lists);
  if (wells.Count() == 0) return 0;
  std::int32_t wellCount = 0, elementCount = 0;
  for (AEMObject_c* o : wells) {
    GivenWell_c& well = *Given(o);
    const std::int32_t g = CountWarelGaps(well);
    const std::int32_t a = CountMissingAT(well);
    if (g > 0) {
      HighlightWarels(well);
      ++wellCount;
    }
    if (a > 0) {
      HighlightWarels(well);
      elementCount += a;
    }
    // A sequence that has been completed loses its highlight here, or it would go on being left
    // out.
    if (g == 0 && a == 0) UnhighlightWarels(well);
  }
  if (report == 1) {
    if (wellCount > 0) ShowErrorMessage(FormatCount(warel_msg::kMissingElements, wellCount));
    if (elementCount > 0) ShowErrorMessage(FormatCount(warel_msg::kMissingAT, elementCount));
  }
  return wellCount + elementCount;
}

namespace {

// The engine's wells (numbered as ENGwaget numbers them) whose well no given well of the lists is.
std::vector<std::int32_t> UnheldWells(ArrayContainer_c& lists) {
  std::vector<std::int32_t> wells;
  // The engine numbers its wells from 1. A number it cannot deliver is skipped, not counted as
  // unheld.
  for (std::int32_t i = 1; i <= ENGwacount(); ++i) {
    std::int32_t boundary = 0, layer = 0, polygon = 0;
    std::complex<double> z;
    double q = 0.0, radius = 0.0;
    if (!ENGwaget(i, 1, boundary, layer, z, q, radius, polygon)) continue;
    if (FindGivenWell(lists, layer, z, q, radius) == nullptr) wells.push_back(i);
  }
  return wells;
}

}  // namespace

// Replaces the engine's sequences with those of the lists, but only if something was marked as
// changed.
void PutWarels(ArrayContainer_c& lists) {
  Values_c* values = lists.Services().values;
  if (values == nullptr || !values->IsChanged(kChangeWarels)) return;
  // Refreshes the highlights first, because the loop below uses them to skip incomplete sequences.
  CheckWellWarels(lists, 1);
  // The engine's wells the lists do not hold stay as they are.
  ENGwaclearkeeping(UnheldWells(lists));
  for (AEMObject_c* o : GivenWells(lists)) {
    if (!IsObjectHighlighted(o) && HasWarels(*Given(o))) PutWarels(*Given(o));
  }
  ENGsetupwarels();
  ENGreadgridraster();
  // Both change marks are cleared at the end: the engine's, which GetWarels tests before it
  // rebuilds, and that of the values, which would otherwise repeat this transfer.
  ENGwasetchanged(0);
  values->ClearChanged(kChangeWarels);
}

void GetWarels(ArrayContainer_c& lists) {
  // A change of the aquitards, boundaries or wells also forces a rebuild, not just one of the
  // sequences themselves.
  if (!ENGwachanged() && !ENGatchanged() && !ENGbnchanged() && !ENGwlchanged()) return;
  // The engine's sequences replace the old ones: none stays attached to its polygon or well.
  for (AEMObject_c* o : GivenWells(lists)) Given(o)->DestroyWarelChain();
  for (std::int32_t i = 1; i <= ENGwacount(); ++i) {
    Warel_c* element = CreateWarel();
    if (element == nullptr) break;
    // An element that found no engine data or no given well was never attached to a well, so it is
    // deleted here.
    if (!element->ReadFromNURVA(i)) delete element;
  }
  CheckWellWarels(lists, 1);
}

std::int32_t CountWarels(const ArrayContainer_c& lists) {
  std::int32_t n = 0;
  for (AEMObject_c* o : GivenWells(lists)) n += GetWarelSpan(*Given(o));
  return n;
}

// Counts sequences rather than elements. The selection that matters is that of the well, and
// highlighted sequences are left out.
std::int32_t CountWarelSequences(const ArrayContainer_c& lists, bool selectedOnly) {
  std::int32_t n = 0;
  for (AEMObject_c* o : GivenWells(lists)) {
    const GivenWell_c& well = *Given(o);
    if (selectedOnly && !well.IsSelected()) continue;
    if (HasWarels(well) && !IsWarelChainHighlighted(well)) ++n;
  }
  return n;
}

// Gives one line for each highlighted sequence, naming its well and the reasons. The check runs
// first, without messages, so the highlights fit the present data.
std::vector<std::string> WarelsLeftOut(ArrayContainer_c& lists, bool selectedOnly) {
  CheckWellWarels(lists, 0);
  std::vector<std::string> lines;
  for (AEMObject_c* o : GivenWells(lists)) {
    GivenWell_c& well = *Given(o);
    if (!HasWarels(well) || !IsWarelChainHighlighted(well) || (selectedOnly && !well.IsSelected())) continue;
    std::string reasons;
    auto add = [&reasons](const char* format, std::int32_t boundary) {
      char text[120];
      std::snprintf(text, sizeof text, format, boundary);
      reasons += reasons.empty() ? "" : ", ";
      reasons += text;
    };
    for (Warel_c* e = well.GetWarelChain(); e != nullptr; e = e->Below()) {
      if (e->Above() != nullptr) {
        // Names each missing boundary separately: between elements on 3 and 6 it adds 4 and 5.
        for (std::int32_t b = e->Above()->GetBoundary() + 1; b < e->GetBoundary(); ++b) add(warel_msg::kNoElementOn, b);
      }
      if (!e->HasAquitardData()) add(warel_msg::kNoAquitardDataOn, e->GetBoundary());
    }
    // A long list of reasons is cut to fit the buffer, and the line remains usable.
    char text[400];
    const std::complex<double> at = well.GetPosition();
    std::snprintf(text, sizeof text, warel_msg::kLeftOut, well.LabelText(), at.real(), at.imag(), well.GetLayer(),
                  reasons.c_str());
    lines.emplace_back(text);
  }
  return lines;
}

// The engine's well area elements whose well no given well of the lists is (the rebuild drops them:
// the lists hang a sequence on its given well).
std::vector<UnheldElements> WarelsUnheld(ArrayContainer_c& lists) {
  const std::vector<std::int32_t> wells = UnheldWells(lists);
  if (wells.empty()) return {};
  UnheldElements unheld{warel_msg::kUnheld, {}};
  for (std::int32_t i : wells) {
    std::int32_t boundary = 0, layer = 0, polygon = 0;
    std::complex<double> z;
    double q = 0.0, radius = 0.0;
    // The result needs no test, as UnheldWells listed just the numbers for which this same call
    // succeeded.
    ENGwaget(i, 1, boundary, layer, z, q, radius, polygon);
    unheld.elements.push_back(EngineElementPlace(lists, warel_msg::kUnheldFamily, nullptr, 0, polygon, z, layer));
  }
  return {std::move(unheld)};
}

// The engine's settings the elements are built with, first in every warel block (TERM n gives the
// order n - 1).
void WriteWarelSettings(std::FILE* file) {
  // The engine keeps the order and the file the number of terms, so order 4 is written as term 5.
  double r0 = 0.0, farRadius = 0.0, overspecification = 0.0;
  std::int32_t m = 0, n = 0, order = 0, farTerms = 0;
  ENGwasettings(r0, m, n, order, farTerms, farRadius, overspecification);
  PutModelLine(file, "  ", {"r0", DoubleWord(r0)});
  PutModelLine(file, "  ", {"powe", std::to_string(m), std::to_string(n)});
  PutModelLine(file, "  ", {"term", std::to_string(order + 1)});
  PutModelLine(file, "  ", {"fter", std::to_string(farTerms)});
  PutModelLine(file, "  ", {"far", DoubleWord(farRadius)});
  PutModelLine(file, "  ", {"over", DoubleWord(overspecification)});
}

// The wells are collected before anything is written, so a layer without complete sequences gets
// no empty block. It runs no check itself and relies on the highlights already set.
void WriteWarels(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer) {
  std::vector<GivenWell_c*> written;
  for (AEMObject_c* o : GivenWells(lists)) {
    GivenWell_c* well = Given(o);
    if (well->GetLayer() == layer && HasWarels(*well) && !IsWarelChainHighlighted(*well)) written.push_back(well);
  }
  if (written.empty()) return;
  std::fprintf(file, "warel\n");
  WriteWarelSettings(file);
  for (GivenWell_c* well : written) WriteWarels(*well, file);
  std::fprintf(file, "  return\n");
}

// The selection of the well decides: its sequence is written whole or not at all. The messages
// afterwards tell the user where the selection of single elements differed from that.
void WriteSelectedWarels(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer) {
  std::vector<GivenWell_c*> written;
  for (AEMObject_c* o : GivenWells(lists)) {
    GivenWell_c* well = Given(o);
    if (well->GetLayer() == layer && well->IsSelected() && HasWarels(*well) && !IsWarelChainHighlighted(*well)) {
      written.push_back(well);
    }
  }
  if (!written.empty()) {
    std::fprintf(file, "warel\n");
    WriteWarelSettings(file);
    for (GivenWell_c* well : written) WriteWarels(*well, file);
    std::fprintf(file, "  return\n");
  }
  for (AEMObject_c* o : GivenWells(lists)) {
    GivenWell_c* well = Given(o);
    if (well->GetLayer() != layer || !HasWarels(*well) || IsWarelChainHighlighted(*well)) continue;
    // Elements were selected here but their well was not, so nothing of this sequence went to the
    // file.
    if (!well->IsSelected() && AnyWarelSelected(*well)) {
      ShowErrorMessage(warel_msg::kOnlySelectedWells);
    }
  }
  for (GivenWell_c* well : written) {
    // The well was selected and its full sequence written, including elements that were not
    // selected.
    if (!AllWarelsSelected(*well)) ShowErrorMessage(warel_msg::kSelectedWellsWritten);
  }
}

// Shows one element at most for each well, the one on the active boundary. All are drawn in one
// pen, without the colours for selection and highlight that Draw would choose.
void DrawWarels(ArrayContainer_c& lists) {
  const std::int32_t layer = ActiveLayer(lists), top = ActiveTop(lists);
  SetPen(10);
  for (AEMObject_c* o : GivenWells(lists)) {
    Warel_c* chain = Given(o)->GetWarelChain();
    if (chain == nullptr) continue;
    if (Warel_c* e = chain->FindAtBoundary(layer, top)) e->DrawShape();
  }
}

void DrawSelectedWarels(ArrayContainer_c& lists) {
  for (AEMObject_c* o : GivenWells(lists)) {
    if (Warel_c* chain = Given(o)->GetWarelChain()) chain->DrawSelectedInChain();
  }
}

// Registers the sequences with the lists. Call it once for a container and after the wells have
// set their drawing handlers: it wraps the handlers it finds, so a second call would draw the
// sequences twice, and handlers set later would replace the wrappers.
void UseWarels(ArrayContainer_c& lists) {
  KindHandlers& h = lists.Handlers(ModelKind::kWarels);
  h.put = [](ArrayContainer_c& l) { PutWarels(l); };
  // The handler answers whether all is well, so a count of zero problems becomes true.
  h.check = [](ArrayContainer_c& l, std::int32_t report) { return CheckWellWarels(l, report) == 0; };
  h.get = GetWarels;
  h.deleteSelected = [](ArrayContainer_c& l) { DeleteSelectedWarels(l); };
  h.clearSelection = [](ArrayContainer_c& l) {
    for (AEMObject_c* o : GivenWells(l)) DeselectWarels(*Given(o));
  };
  h.write = [](ArrayContainer_c& l, std::FILE* file, std::int32_t layer, bool selectedOnly) {
    if (selectedOnly) {
      WriteSelectedWarels(l, file, layer);
    } else {
      WriteWarels(l, file, layer);
    }
  };
  h.leftOut = WarelsLeftOut;
  h.unheld = WarelsUnheld;
  h.unheldKinds = {warel_msg::kUnheld};
  h.count = [](const ArrayContainer_c& l, std::int32_t, bool) { return CountWarels(l); };
  h.countSecond = [](const ArrayContainer_c& l, bool selectedOnly) { return CountWarelSequences(l, selectedOnly); };
  // The edit tool shows a given well's element at the active boundary, with its polygon.
  h.editHighlights = [](ArrayContainer_c& l, AEMObject_c* well) {
    std::vector<AEMObject_c*> shown;
    GivenWell_c* given = Given(well);
    if (!HasWarels(*given)) return shown;
    const std::int32_t layer = ActiveLayer(l), top = ActiveTop(l);
    if (Warel_c* element = WarelAt(*given, layer, top)) shown.push_back(element);
    if (PolygonBase_c* polygon = WarelPolygonAt(*given, layer, top)) shown.push_back(polygon);
    return shown;
  };
  // The hook passes no container, so this check works on the global lists.
  PolygonHooksOf().checkWellWarels = [](std::int32_t report) { CheckWellWarels(report); };
  // The sequences are drawn and selected with their wells.
  KindHandlers& wells = lists.Handlers(ModelKind::kWells);
  // The earlier handler is copied into the wrapper, and it may be empty, hence the test before the
  // call. Wells are drawn first, so the markers of the sequences lie over them.
  ListsAction drawWells = wells.draw;
  wells.draw = [drawWells](ArrayContainer_c& l) {
    if (drawWells) drawWells(l);
    DrawWarels(l);
  };
  ListsAction drawSelectedWells = wells.drawSelected;
  wells.drawSelected = [drawSelectedWells](ArrayContainer_c& l) {
    if (drawSelectedWells) drawSelectedWells(l);
    DrawSelectedWarels(l);
  };
}

}  // namespace aem
