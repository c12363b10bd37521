/*
 * Turns mouse input into object editing, coordinate and trace commands, and zooming or panning.
 * The edit tool searches the lists in phases, from selected objects through the active layer to
 * the global aquifer, and opens the panels of what it hits; highlights set by a press last until
 * the release. The cross tool takes a point, marks it on the canvas and can repeat the last trace
 * command, and the trace tool builds on it to send a command of its own. Both ask the same
 * permission check on gaining focus and again at a press. The zoom tool passes drags to the view
 * host and turns held keys into whole zoom steps.
 */
#include "gui/tools/GeneralTools.hpp"

#include <cmath>
#include <cstdio>

#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/tools/ToolHelpers.hpp"

namespace aem {

namespace {

using namespace tool_helpers;  // Cd, the active layer, the lists' console and canvas

// The order is a priority: the first selected object near the press ends the search, so a kind
// listed earlier wins where two overlap.
constexpr FixedKind kSelectedOrder[] = {
    FixedKind::kGivenWells,          FixedKind::kHeadWells,           FixedKind::kResistanceVarels,
    FixedKind::kLeakyVarels,         FixedKind::kGivenVarels,         FixedKind::kMResistanceVarels,
    FixedKind::kPhreaticVarels,      FixedKind::kResistanceAquitards, FixedKind::kHeadAquitards,
    FixedKind::kLeakyAquitards,      FixedKind::kMResistanceAquitards, FixedKind::kMHeadAquitards,
};
// Here the order decides just the sequence in which panels open, since every hit opens. Unlike the
// list above, it includes kTheisWells.
constexpr FixedKind kLayerOrder[] = {
    FixedKind::kGivenWells,          FixedKind::kHeadWells,          FixedKind::kTheisWells,
    FixedKind::kResistanceVarels,    FixedKind::kLeakyVarels,        FixedKind::kGivenVarels,
    FixedKind::kMResistanceVarels,   FixedKind::kPhreaticVarels,     FixedKind::kResistanceAquitards,
    FixedKind::kHeadAquitards,       FixedKind::kLeakyAquitards,     FixedKind::kMResistanceAquitards,
    FixedKind::kMHeadAquitards,
};

// Without a console this counts as not being in section mode.
bool SectionMode() {
  const NurvaConsole* console = ListConsole();
  return console != nullptr && console->SectionMode();
}

// A panel already on the stack is not pushed again.
void Open(AEMObject_c* object) {
  if (object != nullptr && !object->IsPanelOpen()) OpenPropertyDialog(object);
}

}  // namespace

// Meant to be called repeatedly while a key is held. Three calls with minus held add up to 1.0002,
// just past the threshold, and return 1; three with plus return -1. Both keys together cancel out.
// The sum is cleared after a step, so the small excess is not carried over.
std::int32_t ZoomTool::AdvanceZoomSteps(bool minusHeld, bool plusHeld) {
  if (minusHeld) m_zoomSteps += 0.3334f;
  if (plusHeld) m_zoomSteps -= 0.3334f;
  if (std::fabs(m_zoomSteps) <= 1.0f) return 0;
  const auto steps = static_cast<std::int32_t>(m_zoomSteps);
  m_zoomSteps = 0.0f;
  return steps;
}

// [SECTION] EditTool_c
EditTool_c::EditTool_c(Toolkit_c* toolkit) : Tool_c("E", "edit", toolkit) {
  m_tooltip = "Edit the properties of objects";
}

bool EditTool_c::MouseDown(double x, double y) {
  if (arrays == nullptr) return true;
  ArrayContainer_c& lists = *arrays;
  const Cd point = MousePoint(x, y);
  m_pickDistance = ScaledSize(8);
  const double d = m_pickDistance;
  const std::int32_t layer = ActiveLayerOf(lists);
  // Objects that are not elements fail the cast and count as not near, so mixed lists can be
  // tested without sorting them first.
  auto near = [&](AEMObject_c* o) {
    const auto* e = dynamic_cast<const Element_c*>(o);
    return e != nullptr && e->IsNear(point, d);
  };
  auto onLayer = [&](AEMObject_c* o) {
    const auto* e = dynamic_cast<const Element_c*>(o);
    return e != nullptr && e->GetLayer() == layer;
  };
  // A polygon is hit at its outline, by a side or a node within reach; a press well inside it does
  // not count.
  auto polygonNear = [&](AEMObject_c* o) {
    const auto* q = static_cast<const Polygon_c*>(o);
    Cd at{};
    std::int32_t k = -1;
    return q->FindSideNear(point, at, d, k) || q->FindNodeNear(point, at, k, d);
  };
  const auto& strings = lists.Handlers(ModelKind::kCurviStrings).editHits;
  // Gives an empty list when no string handler is registered, so the phases below need no test of
  // their own.
  auto stringHits = [&](EditStep step) {
    return strings ? strings(lists, step, point, d) : std::vector<AEMObject_c*>{};
  };
  const std::vector<AEMObject_c*>* pointKinds[] = {&lists.AquiferPolygons(), &lists.DensityPoints(),
                                                   &lists.Doublets()};

  // Phase A: selected objects; the first hit ends the press (selected strings excepted).
  for (FixedKind kind : kSelectedOrder) {
    for (AEMObject_c* o : lists.Fixed(kind).selected) {
      if (!near(o)) continue;
      Open(o);
      return true;
    }
  }
  if (const auto hits = stringHits(EditStep::kSelectedPartFirst); !hits.empty()) {
    Open(hits.front());
    return true;
  }
  if (const auto hits = stringHits(EditStep::kSelectedPartPanels); !hits.empty()) {
    for (AEMObject_c* o : hits) Open(o);
    return true;
  }
  for (AEMObject_c* o : stringHits(EditStep::kSelectedWhole)) Open(o);
  for (const auto* list : pointKinds) {
    for (AEMObject_c* o : *list) {
      if (!near(o) || !onLayer(o) || !o->IsSelected()) continue;
      Open(o);
      return true;
    }
  }
  for (AEMObject_c* o : lists.SelectedPolygons()) {
    if (!polygonNear(o)) continue;
    Open(o);
    return true;
  }

  // Phase B: every hit of the active layer opens.
  bool found = false;
  for (FixedKind kind : kLayerOrder) {
    for (AEMObject_c* o : lists.Fixed(kind).layer) {
      if (!near(o)) continue;
      Open(o);
      found = true;
    }
  }
  // Whole strings are looked up only when no part of one was hit, so a press on a part does not
  // open the panel of the string as well.
  const auto parts = stringHits(EditStep::kLayerParts);
  for (AEMObject_c* o : parts) Open(o);
  found = found || !parts.empty();
  if (parts.empty()) {
    const auto wholes = stringHits(EditStep::kLayerWhole);
    for (AEMObject_c* o : wholes) Open(o);
    found = found || !wholes.empty();
  }

  // Phase C: reference points and the point kinds of the active layer, then every polygon.
  const std::vector<AEMObject_c*>* layerKinds[] = {&lists.ReferencePoints(), pointKinds[0], pointKinds[1],
                                                   pointKinds[2]};
  for (const auto* list : layerKinds) {
    for (AEMObject_c* o : *list) {
      if (!near(o) || !onLayer(o)) continue;
      Open(o);
      found = true;
    }
  }
  for (AEMObject_c* o : lists.Polygons()) {
    if (!polygonNear(o)) continue;
    Open(o);
    found = true;
  }
  if (found) return true;

  // A given well of any layer near the point shows its well area element at the active layer's
  // boundary, with that element's polygon, while the button is held.
  bool qualified = false;
  if (const auto& highlights = lists.Handlers(ModelKind::kWarels).editHighlights) {
    for (AEMObject_c* well : lists.Fixed(FixedKind::kGivenWells).all) {
      if (!near(well)) continue;
      const std::vector<AEMObject_c*> shown = highlights(lists, well);
      // Counts even when all of the shown objects are highlighted already, so such a press still
      // ends here and does not fall through to the global aquifer.
      qualified = qualified || !shown.empty();
      for (AEMObject_c* o : shown) {
        // An object highlighted before the press is left out of the list; otherwise the release
        // would take away a highlight this press did not set.
        if (lists.IsHighlighted(o)) continue;
        lists.Highlight(o);
        m_pressHighlights.push_back(o);
      }
    }
  }
  if (qualified) return true;

  // Nothing hit: the global aquifer of the active layer.
  for (AEMObject_c* o : lists.GlobalAquifers()) {
    if (!onLayer(o)) continue;
    Open(o);
    break;
  }
  return true;
}

// Takes back the highlights of the press. The list is emptied even when there are no lists to
// tell, so old pointers do not reach the next release.
bool EditTool_c::MouseUp(double /*x*/, double /*y*/) {
  for (AEMObject_c* o : m_pressHighlights) {
    if (arrays != nullptr) arrays->Unhighlight(o);
  }
  m_pressHighlights.clear();
  return true;
}

// [SECTION] CrossTool_c and TraceTool_c
CrossTool_c::CrossTool_c(Toolkit_c* toolkit)
    : CrossTool_c("CR", "Enter coordinates\nRepeat command (right click)", general_tool_msg::kSectionInputCross,
                  toolkit) {}

CrossTool_c::CrossTool_c(const char* label, const char* tooltip, const char* sectionInputText, Toolkit_c* toolkit)
    : Tool_c(label, "cross", toolkit), m_sectionInputText(sectionInputText) {
  m_tooltip = tooltip;
}

// The two refusals differ: during section input the tool stays current and merely reports, while a
// cursor that cannot be turned on also clears the current tool.
bool CrossTool_c::MayUse() {
  if (const NurvaConsole* console = ListConsole(); console != nullptr && console->SectionInput()) {
    ShowErrorMessage(m_sectionInputText);
    return false;
  }
  if (!ENGtrcursoron()) {
    ShowErrorMessage(general_tool_msg::kCursorOff);
    if (m_toolkit != nullptr) m_toolkit->ClearCurTool();
    return false;
  }
  return true;
}

bool CrossTool_c::GainCurToolFocus() { return MayUse(); }

bool CrossTool_c::LoseCurToolFocus() {
  SetCursor(false);
  return true;
}

// Permission is asked again at the press, because the console's state can change after the tool
// gained focus. The point is stored before SetCursor, which draws the marker at m_point.
bool CrossTool_c::TakePoint(double x, double y) {
  if (!MayUse()) return false;
  m_point = MousePoint(x, y);
  SetCursor(true);
  return true;
}

bool CrossTool_c::MouseDown(double x, double y) { return TakePoint(x, y); }

bool CrossTool_c::RightMouseDown(double x, double y) {
  // MouseDown is virtual, so a derived tool's own press runs first; a refused press repeats
  // nothing.
  if (!MouseDown(x, y)) return false;
  if (NurvaConsole* console = ListConsole()) console->RepeatTraceCommand();
  return true;
}

// The flag is stored even without a canvas, while the marker is drawn just when turning on. In
// section mode the marker goes to the traces route, otherwise to the marks, and routing is stopped
// afterwards so that later drawing does not land there.
void CrossTool_c::SetCursor(bool on) {
  m_cursorOn = on;
  CanvasSink* c = ListCanvas();
  if (!on || c == nullptr) return;
  const CanvasRoute route = SectionMode() ? CanvasRoute::kTraces : CanvasRoute::kMarks;
  c->Route(route, 5);
  c->SetPenColor(23);
  DrawPlusMarker(*c, m_point, 9);
  c->Route(route, 2);
  c->StopRouting(route);
}

void CrossTool_c::DrawOverlay() {
  CanvasSink* c = ListCanvas();
  if (!HasCursor() || c == nullptr) return;
  c->SetPenColor(12);
  DrawPlusMarker(*c, m_point, 9);
}

TraceTool_c::TraceTool_c(Toolkit_c* toolkit)
    : CrossTool_c("TR", "Trace a particle from an elevation", general_tool_msg::kSectionInputTrace, toolkit) {}

bool TraceTool_c::GainCurToolFocus() {
  if (!MayUse()) return false;
  // The options hold the elevation, which the command leaves out in section mode, so they open
  // only outside it.
  if (!SectionMode()) m_optionsOpen = 1;
  return true;
}

// Outside section mode the elevation follows the word, so 12.5 gives "trace 12.5". The %g format
// keeps six significant digits: 1234.567 is sent as 1234.57.
std::string TraceTool_c::CommandText() const {
  if (SectionMode()) return "trace";
  char text[64];
  std::snprintf(text, sizeof text, "trace %g", static_cast<double>(m_elevation));
  return text;
}

// Nothing while section input is in progress or a section is shown.
void TraceTool_c::ShowOptions(ToolOptionWindows& windows) {
  if (const NurvaConsole* console = ListConsole(); console != nullptr && console->SectionInput()) return;
  if (SectionMode()) return;
  windows.ShowOptions(*this);
}

// The point is taken and marked before the command runs, and a refused point sends no command. The
// command text itself carries no coordinates.
bool TraceTool_c::MouseDown(double x, double y) {
  if (!TakePoint(x, y)) return false;
  if (NurvaConsole* console = ListConsole()) console->RunTraceCommand(CommandText());
  return true;
}

// [SECTION] ZoomTool
ZoomTool::ZoomTool(Toolkit_c* toolkit) : Tool_c("Z", "zoom", toolkit) {
  m_tooltip =
      "Zoom and pan (mouse drag) map and model\n - Ctrl + =/- or two finger / mouse\n   wheel scrolling to zoom any "
      "time\n - Ctrl + left mouse drag to pan any time\n";
}

bool ZoomTool::GainCurToolFocus() {
  m_optionsOpen = 1;
  // Drops a part step left from earlier use, so zooming starts from zero.
  m_zoomSteps = 0.0f;
  return true;
}

void ZoomTool::ShowOptions(ToolOptionWindows& windows) {
  windows.ShowOptions(*this);
}

bool ZoomTool::MouseDown(double, double) {
  // Paired with EndToolCursor in MouseUp, which must pass the same number.
  if (ToolViewHost* host = ViewHost()) host->BeginToolCursor(3);
  return true;
}

bool ZoomTool::MouseUp(double, double) {
  if (ToolViewHost* host = ViewHost()) host->EndToolCursor(3);
  return true;
}

bool ZoomTool::MouseMoved(double x, double y, bool leftHeld) {
  ToolViewHost* host = ViewHost();
  // Moves without the left button do not pan. The coordinates are passed as they came, not
  // converted by MousePoint.
  if (leftHeld && host != nullptr) host->PanCamera(x, y);
  return true;
}

}  // namespace aem
