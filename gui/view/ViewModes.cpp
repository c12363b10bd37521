// Modes and tools: the two toolkits with their tools, input and results mode, the toolbars and the
// current tool's mouse events.
#include <imgui.h>

#include <string_view>

#include "gui/core/UserMessages.hpp"
#include "gui/panels/ToolOptions.hpp"
#include "gui/tools/AquiferTools.hpp"
#include "gui/tools/AquitardTools.hpp"
#include "gui/tools/CurviTools.hpp"
#include "gui/tools/GeneralTools.hpp"
#include "gui/tools/PolygonTools.hpp"
#include "gui/tools/ReferenceTools.hpp"
#include "gui/tools/VarelTools.hpp"
#include "gui/tools/WellTools.hpp"
#include "gui/view/ModesAndTools.hpp"
#include "gui/view/ViewTexts.hpp"

namespace aem {

namespace {

// Tool labels of the "Input" toolkit in button order; the aquifer tools move behind "P" in the
// old tool configuration.
constexpr const char* kAquiferTools[] = {"+AQ", "AQ"};
// Each label in these lists must match a branch in CreateTools exactly; one that matches none
// becomes a BlankTool_c with that label.
constexpr const char* kInputTools[] = {"+RF", "RF", "+WL", "WL", "+P", "P"};
constexpr const char* kInputToolsAfterAquifer[] = {"+AT", "AT", "+VA", "VA", "+S", "S", "+SD", "SD", "Z", "E"};
// The "##" labels match no branch and become blank tools. ImGui shows no text from "##" on but
// still uses it for the item's identity, which is why the numbers differ. "Z" is also in the input
// list, so each toolkit gets a zoom tool of its own.
constexpr const char* kResultTools[] = {"CR", "##8", "TR", "##9", "Z", "##10"};

}  // namespace

// [SECTION] Toolkits
ModesAndTools::~ModesAndTools() { Clear(); }

void ModesAndTools::Clear() {
  // The shared settings hold pointers into this object and must not outlive it. They are cleared
  // only if they are this object's own, since another one may have put its flags there since.
  // Testing one pointer is enough because UseToolDialogFlags sets all three together.
  if (CurviToolSettingsOf().showNewDialog == &m_showNewCurviToolDialog) {
    CurviToolSettingsOf().showNewDialog = nullptr;
    CurviToolSettingsOf().showMoveDialog = nullptr;
    CurviToolSettingsOf().showAddCUDialog = nullptr;
  }
  m_inputToolkit.reset();
  m_resultsToolkit.reset();
  // This pointer does not own anything; it refers to one of the two toolkits just destroyed. Every
  // method that uses it tests for null, so the object can still be called after Clear.
  m_currentToolkit = nullptr;
  m_tools.clear();
}

bool ModesAndTools::*ModesAndTools::ToolDialogFlag(ToolDialog d) {
  switch (d) {
    case ToolDialog::kNewCurvi: return &ModesAndTools::m_showNewCurviToolDialog;
    case ToolDialog::kMoveCurvi: return &ModesAndTools::m_showMoveCurviToolDialog;
    case ToolDialog::kAddCU: return &ModesAndTools::m_showAddCUToolDialog;
    // Shares the return below, which also catches a value outside the enumerators, so the result
    // is a real member in every case.
    case ToolDialog::kAddWell: break;
  }
  return &ModesAndTools::m_showAddWellToolDialog;
}

void ModesAndTools::UseToolDialogFlags() {
  // The curvilinear tools find their flags through these shared settings, whereas AddWellTool_c is
  // given its flag's address when it is made. Both rely on this object staying where it is in
  // memory.
  CurviToolSettingsOf().showNewDialog = &m_showNewCurviToolDialog;
  CurviToolSettingsOf().showMoveDialog = &m_showMoveCurviToolDialog;
  CurviToolSettingsOf().showAddCUDialog = &m_showAddCUToolDialog;
}

// m_tools owns the tools, and each tool is given a pointer to its toolkit. The list is only
// appended to here while the toolkits are replaced, so a second call needs Clear first, or the
// earlier tools would stay behind with pointers to destroyed toolkits.
void ModesAndTools::CreateTools(bool oldConfiguration, ToolViewHost* host) {
  m_inputToolkit = std::make_unique<Toolkit_c>("Input");
  m_resultsToolkit = std::make_unique<Toolkit_c>("Result");
  Toolkit_c* input = m_inputToolkit.get();
  auto add = [&](const char* label, Toolkit_c* toolkit) {
    // Wrapping the label in a string_view compares the characters; comparing the bare pointers
    // would compare addresses.
    if (std::string_view(label) == "+RF") {
      m_tools.push_back(std::make_unique<AddRFTool_c>(toolkit));
    } else if (std::string_view(label) == "RF") {
      m_tools.push_back(std::make_unique<MoveRFTool_c>(toolkit));
    } else if (std::string_view(label) == "+S") {
      m_tools.push_back(std::make_unique<NewCurviTool_c>(toolkit));
    } else if (std::string_view(label) == "S") {
      m_tools.push_back(std::make_unique<MoveCurviTool_c>(toolkit));
    } else if (std::string_view(label) == "+SD") {
      m_tools.push_back(std::make_unique<AddCUTool_c>(toolkit));
    } else if (std::string_view(label) == "SD") {
      m_tools.push_back(std::make_unique<MoveCUTool_c>(toolkit));
    } else if (std::string_view(label) == "+P") {
      m_tools.push_back(std::make_unique<NewPolygonTool_c>(toolkit));
    } else if (std::string_view(label) == "P") {
      m_tools.push_back(std::make_unique<PolygonJointTool_c>(toolkit));
    } else if (std::string_view(label) == "E") {
      m_tools.push_back(std::make_unique<EditTool_c>(toolkit));
    } else if (std::string_view(label) == "CR") {
      m_tools.push_back(std::make_unique<CrossTool_c>(toolkit));
    } else if (std::string_view(label) == "TR") {
      m_tools.push_back(std::make_unique<TraceTool_c>(toolkit));
    } else if (std::string_view(label) == "Z") {
      m_tools.push_back(std::make_unique<ZoomTool>(toolkit));
    } else if (std::string_view(label) == "+VA") {
      m_tools.push_back(std::make_unique<AddMLTool_c>(toolkit));
    } else if (std::string_view(label) == "VA") {
      m_tools.push_back(std::make_unique<MoveMLTool_c>(toolkit));
    } else if (std::string_view(label) == "+AT") {
      m_tools.push_back(std::make_unique<AddATTool_c>(toolkit));
    } else if (std::string_view(label) == "AT") {
      m_tools.push_back(std::make_unique<MoveATTool_c>(toolkit));
    } else if (std::string_view(label) == "+WL") {
      m_tools.push_back(std::make_unique<AddWellTool_c>(toolkit, &m_showAddWellToolDialog));
    } else if (std::string_view(label) == "WL") {
      m_tools.push_back(std::make_unique<MoveWellTool_c>(toolkit));
    } else if (std::string_view(label) == "+AQ") {
      m_tools.push_back(std::make_unique<AddPolyAQTool_c>(toolkit));
    } else if (std::string_view(label) == "AQ") {
      m_tools.push_back(std::make_unique<MovePolyAQTool_c>(toolkit));
    } else {
      // Tools still to come keep their place and label.
      m_tools.push_back(std::make_unique<BlankTool_c>(label, "", toolkit));
    }
  };
  // The order of the calls is the order of the buttons. The new configuration gives +AQ, AQ, +RF
  // and so on to P, then +AT; the old one gives +RF to P, then +AQ, AQ, +AT.
  if (!oldConfiguration) {
    for (const char* label : kAquiferTools) add(label, input);
  }
  for (const char* label : kInputTools) add(label, input);
  if (oldConfiguration) {
    for (const char* label : kAquiferTools) add(label, input);
  }
  for (const char* label : kInputToolsAfterAquifer) add(label, input);
  for (const char* label : kResultTools) add(label, m_resultsToolkit.get());
  input->SetViewHost(host);
  m_resultsToolkit->SetViewHost(host);
  // The start in input mode is set directly, so the host gets no ModeChanged call for it.
  m_currentToolkit = input;
}

void ModesAndTools::RequestRecentre() {
  // Either toolkit may be missing, before CreateTools or after Clear, and a request made then is
  // dropped.
  if (m_inputToolkit) m_inputToolkit->RequestRecentre();
  if (m_resultsToolkit) m_resultsToolkit->RequestRecentre();
}

// [SECTION] Modes
bool ModesAndTools::IsInputMode() const {
  // The mode is not stored anywhere: it follows from the current toolkit's name. The text must
  // equal the one given in CreateTools, which is "Result" without an s for the other toolkit. With
  // no toolkit, both mode tests are false.
  return m_currentToolkit != nullptr && std::string_view(m_currentToolkit->Name()) == "Input";
}
bool ModesAndTools::IsResultsMode() const {
  return m_currentToolkit != nullptr && std::string_view(m_currentToolkit->Name()) == "Result";
}

void ModesAndTools::SetInputMode() {
  // Acts only when coming from results mode, so a repeated call neither clears the current tool
  // nor tells the host again.
  if (!m_inputToolkit || !IsResultsMode()) return;
  // Must come before the pointer moves; afterwards it would clear the tool of the toolkit being
  // entered, and the old one would keep its tool.
  m_currentToolkit->ClearCurTool();
  m_currentToolkit = m_inputToolkit.get();
  // On the way to input mode the second argument follows the user's setting; SetResultsMode passes
  // true regardless of it.
  m_host.ModeChanged(false, m_autoToggleResultsActivity);
  m_host.RequestFrame();
}

void ModesAndTools::SetResultsMode() {
  if (!m_resultsToolkit || !IsInputMode()) return;
  m_currentToolkit->ClearCurTool();
  m_currentToolkit = m_resultsToolkit.get();
  m_host.ModeChanged(true, true);
  m_host.RequestFrame();
}

void ModesAndTools::ToggleInputMode() {
  // The refusal comes before any change, so the toolbars and the mode stay as they were.
  if (m_host.SectionBusy()) {
    m_host.ShowModeError(view_msg::kNoInputInSection);
    return;
  }
  // The toolbars first: a mode switch can run the engine, whose wait for the console runs further
  // frames, and keys, before it returns.
  m_showResultsToolkit = false;
  // Toolbar and mode are separate states. From results mode with its toolbar shown, the first call
  // hides that toolbar, shows the input one and switches the mode. A second call only hides the
  // input toolbar, and the mode stays input.
  m_showInputToolkit = !m_showInputToolkit;
  m_host.RequestFrame();
  if (IsResultsMode()) SetInputMode();
}

void ModesAndTools::ToggleResultsMode() {
  m_showInputToolkit = false;
  m_showResultsToolkit = !m_showResultsToolkit;
  m_host.RequestFrame();
  // The switch comes last here too, for the reason given in ToggleInputMode.
  if (IsInputMode()) SetResultsMode();
}

void ModesAndTools::SwitchToResultsMode() {
  // Unlike the toggle, this shows the results toolbar outright. In results mode it returns at
  // once, so a toolbar the user has hidden there stays hidden.
  if (!IsInputMode()) return;
  m_showInputToolkit = false;
  m_showResultsToolkit = true;
  SetResultsMode();
}

// [SECTION] Current tool
bool ModesAndTools::HasCursorTool() const {
  return m_currentToolkit != nullptr && m_currentToolkit->CurrentTool() != nullptr &&
         m_currentToolkit->CurrentTool()->HasCursor();
}

void ModesAndTools::CursorOff() {
  if (m_currentToolkit != nullptr && m_currentToolkit->CurrentTool() != nullptr) {
    m_currentToolkit->CurrentTool()->SetCursor(false);
  }
}

bool ModesAndTools::DrawingCurviElement() const {
  const Tool_c* tool = m_currentToolkit != nullptr ? m_currentToolkit->CurrentTool() : nullptr;
  // True for as long as "+S" is the current tool, whether or not a point has been placed yet.
  return tool != nullptr && std::string_view(tool->Label()) == "+S";
}

void ModesAndTools::SelectTool(const char* label) {
  if (m_currentToolkit == nullptr) return;
  // The old tool is let go first. The label is then looked up in the current toolkit alone, so the
  // mode decides which tools can be reached.
  m_currentToolkit->ClearCurTool();
  m_currentToolkit->SelectToolByLabel(label);
}

bool ModesAndTools::ToolMouseDown(double x, double y, int button) {
  if (m_currentToolkit == nullptr) return false;
  // Button 3 is the right button and every other number takes the ordinary path. The result tells
  // the caller whether a tool used the event, and a new frame is requested only in that case.
  const bool taken = button == 3 ? m_currentToolkit->RightMouseDown(x, y) : m_currentToolkit->MouseDown(x, y);
  if (taken) m_host.RequestFrame();
  return taken;
}

bool ModesAndTools::ToolMouseMove(double x, double y, bool leftHeld) {
  if (m_currentToolkit == nullptr) return false;
  const bool taken = m_currentToolkit->MouseMoved(x, y, leftHeld);
  if (taken) m_host.RequestFrame();
  return taken;
}

bool ModesAndTools::ToolMouseUp(double x, double y, int button) {
  if (m_currentToolkit == nullptr) return false;
  const bool taken = button == 3 ? m_currentToolkit->RightMouseUp(x, y) : m_currentToolkit->MouseUp(x, y);
  if (taken) m_host.RequestFrame();
  return taken;
}

void ModesAndTools::GetCoordinate(double& x, double& y) {
  std::complex<double> p(0.0, 0.0);
  if (m_currentToolkit != nullptr) {
    p = m_currentToolkit->GetCoordinate();
  } else {
    // Without a toolkit the user sees an error, and the caller still gets a defined point, (0, 0).
    ShowErrorMessage(tool_msg::kNoTool);
  }
  x = p.real();
  y = p.imag();
}

// [SECTION] Frame
void ModesAndTools::DrawToolbars(bool& escapePressed, bool consoleKeeps, bool consoleShown, float top) {
  // Each toolkit is paired with the address of its flag, so the loop hands ShowToolbar the member
  // itself and not a copy.
  for (auto [toolkit, shown] : {std::pair{m_inputToolkit.get(), &m_showInputToolkit},
                                std::pair{m_resultsToolkit.get(), &m_showResultsToolkit}}) {
    if (toolkit == nullptr || !*shown) continue;
    toolkit->ShowToolbar(*shown, escapePressed, consoleKeeps, top);
    // A toolbar that gained the focus without the user asking for it gives it back to the console,
    // so typing there is not interrupted.
    if (toolkit->FocusArrivedUnasked() && consoleShown) ImGui::SetWindowFocus(kConsoleTitle);
  }
  // Stands outside the loop: the current tool's options are drawn even when both toolbars are
  // hidden.
  if (m_currentToolkit != nullptr) m_currentToolkit->ShowCurToolOptions(ToolOptions());
}

void ModesAndTools::DrawToolOverlay() {
  if (m_currentToolkit != nullptr) m_currentToolkit->DrawOverlay();
}

}  // namespace aem
