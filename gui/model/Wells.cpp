/*
 * Implements the given-discharge, head, transient and multi-aquifer wells together with the
 * operations on their lists. Edits, including those from a property panel, change an object's
 * fields. PutWells then replaces the engine's wells with the listed ones, and GetWells goes the
 * other way, refilling the objects by index when the engine reports a change. Every well sits in
 * the list of its kind and, while selected, in a second list that must agree with its selected
 * flag. UseWells registers the list functions as handlers, which is how the container reaches
 * them.
 */
#include "gui/model/Wells.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gui/core/Canvas.hpp"
#include "gui/core/ConsoleProtocol.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/PanelHost.hpp"
#include "gui/model/ReferencePoints.hpp"

namespace aem {

namespace {

// Also the order in which PutWells adds the wells to the engine: all given wells first, then head,
// transient and multi-aquifer wells.
constexpr FixedKind kWellKinds[] = {FixedKind::kGivenWells, FixedKind::kHeadWells, FixedKind::kTheisWells,
                                    FixedKind::kMultiWells};

// Null while no container exists or it has no canvas; the callers test for that, so drawing then
// does nothing.
CanvasSink* ListCanvas() { return arrays != nullptr ? arrays->Services().canvas : nullptr; }

void SetPen(std::int32_t pen) {
  if (CanvasSink* canvas = ListCanvas()) canvas->SetPenColor(pen);
}

// Gives -1 when the canvas is no GraphicsWindow. That matches none of the indices the callers
// compare with, so the pen for head wells is then left as it is.
std::int32_t BackgroundIndex() {
  const auto* window = dynamic_cast<const GraphicsWindow*>(ListCanvas());
  return window != nullptr ? window->GetBackgroundColorIndex() : -1;
}

std::int32_t ActiveLayerOf(ArrayContainer_c& lists) {
  const Values_c* values = lists.Services().values;
  return values != nullptr ? values->Layer() : ENGactivelayer();
}


// The single-precision value a panel field holds, widened (through memory, see MousePoint).
double Single(double v) {
  // The volatile store forces real rounding to float, where a plain cast might keep extra
  // precision in a register. For example, 0.1 comes back as about 0.1000000015.
  volatile float f = static_cast<float>(v);
  return f;
}

// On success the kind list holds the new well. When the list refuses it, the well is deleted here
// and the caller gets nullptr.
template <class W>
W* Create(ArrayContainer_c& lists, FixedKind kind) {
  auto* well = new W();
  if (!lists.Fixed(kind).all.Append(well)) {
    delete well;
    return nullptr;
  }
  return well;
}

// Reads the first count entries of the kind list from the engine, creating missing objects and
// destroying the surplus.
template <class W>
void Rebuild(ArrayContainer_c& lists, FixedKind kind, std::int32_t count) {
  // Objects are matched to engine wells by index, not by identity. With 3 objects and a count of
  // 5, two are created and all five read; with a count of 2, two are read and the last object is
  // destroyed.
  FixedList& all = lists.Fixed(kind).all;
  for (std::int32_t i = all.Count(); i < count; ++i) {
    if (Create<W>(lists, kind) == nullptr) break;
  }
  // The engine counts from 1, the list from 0. The second bound matters when creation stopped
  // early and the list is shorter than count.
  for (std::int32_t i = 0; i < count && i < all.Count(); ++i) static_cast<W*>(all[i])->ReadFromNURVA(i + 1);
  // Surplus goes from the end, so the indices of the wells just read stay valid. Unlisting comes
  // before the delete so that no list keeps a pointer to a freed well, and it is also what
  // shortens the list.
  while (all.Count() > count) {
    AEMObject_c* surplus = all[all.Count() - 1];
    UnlistFixed(lists, static_cast<Well_c*>(surplus));
    delete surplus;
  }
}

const char* LabelOrNothing(const Element_c& e) { return e.LabelText(); }

// WriteWells asks this before it writes a header, so that a kind without matching wells leaves no
// empty block.
bool HasWellOnLayer(const FixedList& list, std::int32_t layer, bool selectedOnly) {
  for (AEMObject_c* o : list) {
    const auto* w = static_cast<const Well_c*>(o);
    if (w->GetLayer() == layer && (!selectedOnly || w->IsSelected())) return true;
  }
  return false;
}

}  // namespace

// [SECTION] Well_c
Well_c::~Well_c() {
  // The dialog and the highlight both refer to this object, so they are released before it goes.
  // The derived part is already destroyed at this point, so a virtual call from here reaches no
  // override in a derived class.
  ClosePropertyDialog(this);
  if (IsObjectHighlighted(this)) Unhighlight();
}

void Well_c::DrawShape() {
  if (CanvasSink* canvas = ListCanvas()) DrawFilledSquareMarker(*canvas, m_position, 4);
}

// Selection takes precedence over highlighting, and highlighting over the colour of the kind. A
// transient or multi-aquifer well that is neither is drawn with whatever pen is current.
void Well_c::Draw() {
  if (IsSelected()) {
    SetPen(kSelectedPen);
  } else if (IsObjectHighlighted(this)) {
    SetPen(kHighlightedPen);
  } else if (std::strcmp(GetTypeName(), type_name::kGivenWell) == 0) {
    SetPen(10);
  } else if (std::strcmp(GetTypeName(), type_name::kHeadWell) == 0) {
    const std::int32_t background = BackgroundIndex();
    if (background == 9 || background == 17) SetPen(1);
    if (background == 6) SetPen(18);
  }
  DrawShape();
}

void Well_c::SetRadius(double radius) {
  // Storing an equal value must not mark the well as changed; the other setters of values follow
  // the same rule.
  if (IsSameValue(radius, m_radius)) return;
  m_radius = radius;
  m_changed = true;
}

// [SECTION] GivenWell_c
GivenWell_c::~GivenWell_c() {
  // The well owns its sequence. It is destroyed here, while the members of the given well still
  // exist, because an element that unlinks itself may hand the well on to the one below.
  DestroyWarelChain();
  MarkObjectChanged(this);
}

void GivenWell_c::SetDischarge(double discharge) {
  if (IsSameValue(discharge, m_discharge)) return;
  m_discharge = discharge;
  m_changed = true;
}

// Only stores the pointer: the sequence held before is neither destroyed nor unlinked here.
void GivenWell_c::SetWarelChain(Warel_c* chain) {
  if (chain == m_warelChain) return;
  m_warelChain = chain;
  m_changed = true;
}

void GivenWell_c::Put() {
  // The second argument is the number of layers and the third the kind of well: 1 given, 2 head, 5
  // multi-aquifer. The number after the radius is the discharge or the head, depending on that
  // kind.
  ENGwladd(m_layer, 1, 1, m_position.real(), m_position.imag(), m_radius, m_discharge, m_engineLabel);
  m_changed = false;
}

// Index i starts at 1 and counts given wells only. The engine fills layer, radius and discharge
// directly, while position and label pass through locals because they have their own setters. The
// flag is cleared last, since the object then matches the engine.
void GivenWell_c::ReadFromNURVA(std::int32_t i) {
  std::int32_t label[kEngineLabelLength] = {};
  std::int32_t count = 0;
  double x = 0.0, y = 0.0;
  ENGwlgetgiven(m_layer, i, x, y, m_radius, m_discharge, label, count);
  TakeEnginePosition({x, y});
  SetLabelFromEngine(label, count);
  m_changed = false;
}

void GivenWell_c::SetDefaults() {
  m_layer = 1;
  m_radius = kDefaultWellRadius;
  m_discharge = 0.0;
  m_selected = false;
  // After GetWells no given well has a sequence any more, because ReadFromNURVA does not restore
  // it; the sequences have to be read separately afterwards.
  DestroyWarelChain();
  MarkObjectChanged(this);
}

// The layer is not part of the line: it stands in the block header that WriteWells puts before the
// wells.
void GivenWell_c::Write(std::FILE* file) {
  PutModelLine(file, "  ", {DoubleWord(m_position.real()), DoubleWord(m_position.imag()), ValueWord(m_discharge), ValueWord(m_radius),
                            LabelWord(LabelOrNothing(*this))});
}

// [SECTION] MWell_c
MWell_c::~MWell_c() { MarkObjectChanged(this); }

void MWell_c::Put() {
  ENGwladd(m_layer, m_layerCount, 5, m_position.real(), m_position.imag(), m_radius, m_discharge, m_engineLabel);
  m_changed = false;
}

void MWell_c::ReadFromNURVA(std::int32_t i) {
  std::int32_t label[kEngineLabelLength] = {};
  std::int32_t count = 0;
  double x = 0.0, y = 0.0;
  ENGwlgetmulti(m_layer, m_layerCount, i, x, y, m_radius, m_discharge, label, count);
  TakeEnginePosition({x, y});
  SetLabelFromEngine(label, count);
  m_changed = false;
}

void MWell_c::SetDefaults() {
  m_layer = 1;
  m_radius = kDefaultWellRadius;
  m_discharge = 0.0;
  // Zero is only a placeholder until ReadFromNURVA fills in the real number of layers.
  m_layerCount = 0;
  m_selected = false;
  MarkObjectChanged(this);
}

void MWell_c::Write(std::FILE* file) {
  // Each multi-aquifer well carries its own keyword line, since the number of layers can differ
  // from well to well. A well with 3 layers writes "multi 3" before its data.
  std::fprintf(file, "  multi %d\n", m_layerCount);
  PutModelLine(file, "  ", {DoubleWord(m_position.real()), DoubleWord(m_position.imag()), ValueWord(m_discharge), ValueWord(m_radius),
                            LabelWord(LabelOrNothing(*this))});
}

// [SECTION] HeadWell_c
HeadWell_c::~HeadWell_c() { MarkObjectChanged(this); }

void HeadWell_c::SetHead(double head) {
  if (IsSameValue(head, m_head)) return;
  m_head = head;
  m_changed = true;
}

void HeadWell_c::Put() {
  ENGwladd(m_layer, 1, 2, m_position.real(), m_position.imag(), m_radius, m_head, m_engineLabel);
  m_changed = false;
}

void HeadWell_c::ReadFromNURVA(std::int32_t i) {
  std::int32_t label[kEngineLabelLength] = {};
  std::int32_t count = 0;
  double x = 0.0, y = 0.0;
  ENGwlgethead(m_layer, i, x, y, m_radius, m_head, label, count);
  TakeEnginePosition({x, y});
  SetLabelFromEngine(label, count);
  m_changed = false;
}

void HeadWell_c::SetDefaults() {
  m_layer = 1;
  m_radius = kDefaultWellRadius;
  m_head = 0.0;
  MarkObjectChanged(this);
}

void HeadWell_c::Write(std::FILE* file) {
  PutModelLine(file, "  ", {DoubleWord(m_position.real()), DoubleWord(m_position.imag()), ValueWord(m_head), ValueWord(m_radius), LabelWord(LabelOrNothing(*this))});
}

// [SECTION] TheissWell_c
TheissWell_c::~TheissWell_c() { MarkObjectChanged(this); }

void TheissWell_c::Put() {
  // Transient wells have an engine call of their own because they also carry a start time and a
  // storage value; no kind number is passed.
  ENGwladdtransient(m_layer, m_position.real(), m_position.imag(), m_radius, m_discharge, m_startTime, m_storage,
                    m_engineLabel);
  m_changed = false;
}

void TheissWell_c::ReadFromNURVA(std::int32_t i) {
  std::int32_t label[kEngineLabelLength] = {};
  std::int32_t count = 0;
  double x = 0.0, y = 0.0;
  ENGwlgettransient(m_layer, i, x, y, m_radius, m_discharge, m_startTime, m_storage, label, count);
  TakeEnginePosition({x, y});
  SetLabelFromEngine(label, count);
  m_changed = false;
}

void TheissWell_c::SetDefaults() {
  m_layer = 1;
  m_radius = kDefaultWellRadius;
  m_discharge = 0.0;
  m_startTime = 0.0;
  m_storage = 0.0;
  MarkObjectChanged(this);
}

// Takes two lines, unlike the other kinds: position and label first, then discharge, radius, start
// time and storage.
void TheissWell_c::Write(std::FILE* file) {
  PutModelLine(file, "  ", {DoubleWord(m_position.real()), DoubleWord(m_position.imag()), LabelWord(LabelOrNothing(*this))});
  PutModelLine(file, " ", {ValueWord(m_discharge), ValueWord(m_radius), ValueWord(m_startTime), ValueWord(m_storage)});
}

// [SECTION] Property panels
void GivenWell_c::PopupModal(PanelDrawer& panels) { panels.DrawPanel(*this); }
void HeadWell_c::PopupModal(PanelDrawer& panels) { panels.DrawPanel(*this); }

bool ParsePanelNumber(const std::string& text, double& value) { return ReadFieldNumber(text, value); }

namespace {
std::string Fixed3(double v) {
  char buffer[64];
  // Narrowing to float shows the value at panel precision and also bounds the text: the largest
  // float has 39 digits before the point, so sign, point and three decimals fit easily in 64
  // characters.
  std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<float>(v));
  return buffer;
}
}  // namespace

// The value field holds the head or the discharge; for the other kinds it stays as constructed.
WellPanelFields WellPanelFieldsOf(const Well_c& well) {
  WellPanelFields fields;
  fields.position = well.GetPosition();
  fields.label = well.GetLabel();
  fields.radius = Fixed3(well.GetRadius());
  if (const auto* head = dynamic_cast<const HeadWell_c*>(&well)) {
    fields.value = Fixed3(head->GetHead());
  } else if (const auto* given = dynamic_cast<const GivenWell_c*>(&well)) {
    fields.value = Fixed3(given->GetDischarge());
  }
  return fields;
}

// All fields are checked before the first one is applied, so a refusal leaves the well untouched
// and error says why.
bool ApplyWellPanel(Well_c& well, const WellPanelFields& fields, std::string& error) {
  auto* head = dynamic_cast<HeadWell_c*>(&well);
  auto* given = dynamic_cast<GivenWell_c*>(&well);
  const char* valueName = head != nullptr ? "Head" : "Strength";
  double radius = 0.0, value = 0.0;
  if (!ParsePanelNumber(fields.radius, radius)) {
    error = "Radius: '" + fields.radius + "' is not a number.";
    return false;
  }
  if (!ParsePanelNumber(fields.value, value)) {
    error = std::string(valueName) + ": '" + fields.value + "' is not a number.";
    return false;
  }
  if (!PositiveSingle(radius)) {
    error = "Radius: the radius must be greater than 0.";
    return false;
  }
  // An empty text means the label is accepted. The current label is passed along so that the new
  // one can be judged against it.
  error = LabelRefusal(fields.label, well.GetLabel());
  if (!error.empty()) return false;
  // A highlighted well is skipped by PutWells, so the edited well must lose its highlight to reach
  // the engine.
  well.Unhighlight();
  well.Move(fields.position);
  well.SetLabel(fields.label);
  well.SetRadius(Single(radius));
  if (head != nullptr) head->SetHead(Single(value));
  if (given != nullptr) given->SetDischarge(Single(value));
  // Comes last so that whatever reacts to the change sees all the new values together.
  PropagateObjectChange(&well);
  return true;
}

// [SECTION] Well operations of the lists
std::int32_t& WellTotal(ArrayContainer_c& lists) { return lists.WellTotal(); }

// Returns nullptr for a kind that is no well and when the list refuses the object. The limit on
// the number of wells is not tested here; CheckWellLimit does that separately.
Well_c* AddWell(ArrayContainer_c& lists, FixedKind kind) {
  switch (kind) {
    case FixedKind::kGivenWells: return Create<GivenWell_c>(lists, kind);
    case FixedKind::kHeadWells: return Create<HeadWell_c>(lists, kind);
    case FixedKind::kTheisWells: return Create<TheissWell_c>(lists, kind);
    case FixedKind::kMultiWells: return Create<MWell_c>(lists, kind);
    default: return nullptr;
  }
}

void PutWells(ArrayContainer_c& lists) {
  Values_c* values = lists.Services().values;
  // Without values, or with the wells not marked as changed, the engine keeps its present wells.
  if (values == nullptr || !values->IsChanged(kChangeWells)) return;
  ENGsolinit();
  ENGwlclear();
  for (FixedKind kind : kWellKinds) {
    for (AEMObject_c* o : lists.Fixed(kind).all) {
      // Highlighted wells stay in the lists but are withheld from the engine, so the engine may
      // hold fewer wells than the lists.
      if (!IsObjectHighlighted(o)) static_cast<Element_c*>(o)->Put();
    }
  }
  // GetWells acts on this engine flag; resetting it after the adds keeps the wells just sent from
  // being read straight back.
  ENGwlsetchanged(0);
  values->ClearChanged(kChangeWells);
}

void GetWells(ArrayContainer_c& lists) {
  if (!ENGwlchanged()) return;
  const std::int32_t g = ENGwlcountgiven(), h = ENGwlcounthead(), t = ENGwlcounttransient(), m = ENGwlcountmulti();
  WellTotal(lists) = g + h + t + m;
  for (FixedKind kind : kWellKinds) {
    FixedList& selected = lists.Fixed(kind).selected;
    // Every entry of a selection list has its flag set, so toggling clears it. This happens before
    // the rebuild because an object may describe a different well afterwards.
    for (AEMObject_c* o : selected) o->ToggleSelected();
    selected.Clear();
  }
  // Objects are reset rather than deleted, since Rebuild reuses them. The reset removes state that
  // reading from the engine would not overwrite.
  for (AEMObject_c* o : lists.Fixed(FixedKind::kGivenWells).all) static_cast<GivenWell_c*>(o)->SetDefaults();
  for (AEMObject_c* o : lists.Fixed(FixedKind::kHeadWells).all) static_cast<HeadWell_c*>(o)->SetDefaults();
  for (AEMObject_c* o : lists.Fixed(FixedKind::kTheisWells).all) static_cast<TheissWell_c*>(o)->SetDefaults();
  for (AEMObject_c* o : lists.Fixed(FixedKind::kMultiWells).all) static_cast<MWell_c*>(o)->SetDefaults();
  Rebuild<GivenWell_c>(lists, FixedKind::kGivenWells, g);
  Rebuild<HeadWell_c>(lists, FixedKind::kHeadWells, h);
  Rebuild<TheissWell_c>(lists, FixedKind::kTheisWells, t);
  Rebuild<MWell_c>(lists, FixedKind::kMultiWells, m);
}

bool CheckWellLimit(ArrayContainer_c& lists, const std::string& /*typeName*/) {
  // Starts at 1 to count the well about to be added. With a limit of 100, 99 existing wells give
  // 100 and pass, while 100 give 101 and are refused. All four kinds count together.
  std::int32_t n = 1;
  for (FixedKind kind : kWellKinds) n += lists.Fixed(kind).all.Count();
  std::int32_t limit = 0;
  // The list capacity is tested first, so when both limits are exceeded the message names that
  // one.
  if (n > kWellListCapacity) {
    limit = kWellListCapacity;
  } else if (n > ENGwlmaxwells()) {
    limit = ENGwlmaxwells();
  } else {
    return true;
  }
  char text[200];
  std::snprintf(text, sizeof text, well_msg::kTooMany, limit);
  ShowErrorMessage(text);
  return false;
}

bool DeleteWell(ArrayContainer_c& lists, Well_c* well) {
  // A well that could not be unlisted is not deleted, so false leaves the object alive.
  if (!UnlistFixed(lists, well)) return false;
  delete well;
  return true;
}

void DeleteSelectedWells(ArrayContainer_c& lists) {
  for (FixedKind kind : kWellKinds) {
    FixedList& selected = lists.Fixed(kind).selected;
    // Always takes the first entry, so each pass must shorten the list. UnlistFixed is relied on
    // to drop the selection entry too; where it fails, Remove does so, otherwise the same entry
    // would come up forever.
    while (selected.Count() > 0) {
      auto* well = static_cast<Well_c*>(selected[0]);
      if (!UnlistFixed(lists, well)) {
        selected.Remove(well);  // not in its kind list: only its selection entry goes
        continue;
      }
      delete well;
    }
  }
}

bool SelectGivenWell(ArrayContainer_c& lists, GivenWell_c* well) {
  if (well->GetLayer() == ActiveLayerOf(lists)) {
    FixedList& selected = lists.Fixed(FixedKind::kGivenWells).selected;
    // The flag is switched first and then decides whether the list gains or loses the well.
    // Redrawing comes last because Draw picks the pen from the flag.
    well->ToggleSelected();
    if (well->IsSelected()) {
      selected.Append(well);
    } else {
      selected.Remove(well);
    }
    well->Redraw();
    return true;
  }
  return false;  // a well on another layer is reached only through its well area elements
}

bool SelectWellAt(ArrayContainer_c& lists, std::complex<double> point, double tolerance) {
  // Searches all given wells, as SelectGivenWell tests the layer itself; a near well on another
  // layer does not end the search. Given wells take precedence over head and transient wells at
  // the same point, and multi-aquifer wells are not searched.
  for (AEMObject_c* o : lists.Fixed(FixedKind::kGivenWells).all) {
    auto* well = static_cast<GivenWell_c*>(o);
    if (well->IsNear(point, tolerance) && SelectGivenWell(lists, well)) return true;
  }
  for (FixedKind kind : {FixedKind::kHeadWells, FixedKind::kTheisWells}) {
    FixedKindLists& l = lists.Fixed(kind);
    for (AEMObject_c* o : l.layer) {
      auto* well = static_cast<Well_c*>(o);
      if (!well->IsNear(point, tolerance)) continue;
      well->ToggleSelected();
      if (well->IsSelected()) {
        l.selected.Append(well);
      } else {
        l.selected.Remove(well);
      }
      well->Redraw();
      return true;
    }
  }
  return false;
}

// Sets the pen once per group instead of calling Draw for each well. Head wells come last because
// their pen may differ: 1 on backgrounds 9 and 17, 18 on background 6, otherwise still 10. Pen 10
// is set again at the end for whatever is drawn next.
void DrawWells(ArrayContainer_c& lists) {
  const std::int32_t background = BackgroundIndex();
  SetPen(10);
  for (FixedKind kind : {FixedKind::kGivenWells, FixedKind::kTheisWells, FixedKind::kMultiWells}) {
    for (AEMObject_c* o : lists.Fixed(kind).layer) o->DrawShape();
  }
  if (background == 9 || background == 17) SetPen(1);
  if (background == 6) SetPen(18);
  for (AEMObject_c* o : lists.Fixed(FixedKind::kHeadWells).layer) o->DrawShape();
  SetPen(10);
}

void DrawSelectedWells(ArrayContainer_c& lists) {
  for (FixedKind kind : kWellKinds) {
    // Draws with the current pen, so the caller has to set the selection colour beforehand.
    for (AEMObject_c* o : lists.Fixed(kind).selected) o->DrawShape();
  }
}

// Discharge and radius are compared as well, which tells apart wells at the same point and layer.
// If several match, the first in the list is returned.
GivenWell_c* FindGivenWell(ArrayContainer_c& lists, std::int32_t layer, std::complex<double> position,
                           double discharge, double radius) {
  for (AEMObject_c* o : lists.Fixed(FixedKind::kGivenWells).all) {
    auto* well = static_cast<GivenWell_c*>(o);
    if (well->GetLayer() == layer && IsSamePoint(well->GetPosition(), position) &&
        IsSameValue(well->GetDischarge(), discharge) && IsSameValue(well->GetRadius(), radius)) {
      return well;
    }
  }
  return nullptr;
}

// Every kind present on the layer gets a block of its own, closed by "return". Given wells on
// layer 2, for instance, yield "well", "layer 2", "given", their lines and "return".
void WriteWells(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly) {
  struct Block {
    FixedKind kind;
    const char* keywordLine;  // nullptr: none (multi-aquifer wells carry theirs per well)
  };
  const Block blocks[] = {{FixedKind::kGivenWells, "  given\n"},
                          {FixedKind::kHeadWells, "  head\n"},
                          {FixedKind::kTheisWells, "  twell\n"},
                          {FixedKind::kMultiWells, nullptr}};
  for (const Block& b : blocks) {
    // Transient wells are written only with the whole model, never with a selection.
    if (selectedOnly && b.kind == FixedKind::kTheisWells) continue;
    const FixedList& all = lists.Fixed(b.kind).all;
    if (!HasWellOnLayer(all, layer, selectedOnly)) continue;
    std::fprintf(file, "well\n");
    std::fprintf(file, "  layer %d\n", layer);
    if (b.keywordLine != nullptr) std::fputs(b.keywordLine, file);
    for (AEMObject_c* o : all) {
      auto* well = static_cast<Well_c*>(o);
      if (well->GetLayer() == layer && (!selectedOnly || well->IsSelected())) well->Write(file);
    }
    std::fprintf(file, "  return\n");
  }
}

// Assigns the handlers outright. The well area elements chain themselves onto the drawing and
// selection set up here, so this must run before UseWarels; a later call would overwrite their
// links.
void UseWells(ArrayContainer_c& lists) {
  KindHandlers& h = lists.Handlers(ModelKind::kWells);
  h.put = PutWells;
  h.get = GetWells;
  h.draw = DrawWells;
  h.drawSelected = DrawSelectedWells;
  h.deleteSelected = DeleteSelectedWells;
  h.deleteObject = [](ArrayContainer_c& l, AEMObject_c* o) { return DeleteWell(l, dynamic_cast<Well_c*>(o)); };
  h.write = WriteWells;
}

}  // namespace aem
