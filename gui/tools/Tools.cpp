/*
 * Keeps a toolkit's tools with at most one of them current, and forwards mouse events, overlay
 * drawing and coordinate requests to that one. Tools hand themselves to their toolkit on
 * construction. Every change of the current tool goes through ClearCurTool, so the old tool loses
 * focus before the next is asked to take it.
 */
#include "gui/tools/Tools.hpp"

#include <algorithm>
#include <cstring>

#include "gui/core/CanvasSink.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/ArrayContainer.hpp"

namespace aem {

namespace {

// The target must have room for kToolLabelLength + 1 characters. The last one stays zero, so a
// longer text is cut but still terminated, and null gives an empty label.
void CopyLabel(char* target, const char* text) {
  std::memset(target, 0, kToolLabelLength + 1);
  if (text != nullptr) std::strncpy(target, text, kToolLabelLength);
}

// The panels' re-centre flags: filled once by the panels' Install functions, kept for the process.
std::vector<bool*>& PanelFlags() {
  static std::vector<bool*> flags;
  return flags;
}

}  // namespace

// Through memory: the compiler at hand folds the narrowing away when it feeds a complex number
// directly.
std::complex<double> MousePoint(double x, double y) { return {x, y}; }

// Turns pixels into model units: at 2.5 units per pixel, 10 becomes 25. Without a canvas the
// number comes back unchanged.
double ScaledSize(double n) {
  const CanvasSink* canvas = arrays != nullptr ? arrays->Services().canvas : nullptr;
  return canvas != nullptr ? n * canvas->UnitsPerPixel() : n;
}

// Null and repeated flags are ignored. The pointer is kept and written through later, so the flag
// must live as long as the process.
void RegisterPanelRecentreFlag(bool* flag) {
  auto& flags = PanelFlags();
  if (flag != nullptr && std::find(flags.begin(), flags.end(), flag) == flags.end()) flags.push_back(flag);
}

void RecentreAllPanels() {
  for (bool* flag : PanelFlags()) *flag = true;
}

// [SECTION] Tool_c
ToolViewHost* Tool_c::ViewHost() const { return m_toolkit != nullptr ? m_toolkit->ViewHost() : nullptr; }

Tool_c::Tool_c(const char* label, const char* /*icon*/, Toolkit_c* toolkit) : m_toolkit(toolkit) {
  CopyLabel(m_label, label);
  // The derived part is not built yet, so a virtual call made from AddTool would reach the Tool_c
  // version.
  if (toolkit != nullptr) toolkit->AddTool(this);
}

std::complex<double> Tool_c::GetCoordinate() {
  ShowErrorMessage(tool_msg::kNoCoordinate);
  return {0.0, 0.0};
}

BlankTool_c::BlankTool_c(const char* label, const char* icon, Toolkit_c* toolkit) : Tool_c(label, icon, toolkit) {
  m_tooltip = tool_msg::kPlaceholderTooltip;
}

// [SECTION] Toolkit_c
Toolkit_c::Toolkit_c(const char* name) { CopyLabel(m_name, name); }

void Toolkit_c::ClearCurTool() {
  Tool_c* tool = m_curTool;
  // Cleared before the tool is told, so a call back into ClearCurTool from there finds nothing to
  // do.
  m_curTool = nullptr;
  if (tool != nullptr) tool->LoseCurToolFocus();
}

// A tool that refuses focus leaves the toolkit with no current tool; the previous one is not
// restored.
void Toolkit_c::MakeCurrent(Tool_c* tool) {
  ClearCurTool();
  if (tool != nullptr && tool->GainCurToolFocus()) m_curTool = tool;
}

bool Toolkit_c::SelectToolByLabel(const std::string& label) {
  Tool_c* chosen = nullptr;
  for (Tool_c* tool : m_tools) {
    // No break, so the last of several equal labels wins. The result tells that a label matched,
    // not that the tool took focus.
    if (label == tool->Label()) chosen = tool;
  }
  if (chosen == nullptr) return false;
  MakeCurrent(chosen);
  return true;
}

void Toolkit_c::ToolButtonClicked(std::size_t i) {
  if (i >= m_tools.size()) return;
  Tool_c* tool = m_tools[i];
  // A second click on the current tool's button switches it off.
  if (tool == m_curTool) {
    ClearCurTool();
  } else {
    MakeCurrent(tool);
  }
}

void Toolkit_c::OpenCurToolOptions() {
  if (m_curTool != nullptr) m_curTool->SetOptionsOpen(true);
}

// False tells the caller that there was no tool to leave.
bool Toolkit_c::EscapeCurTool() {
  if (m_curTool == nullptr) return false;
  ClearCurTool();
  return true;
}

void Toolkit_c::ShowCurToolOptions(ToolOptionWindows& windows) {
  if (m_curTool != nullptr && m_curTool->OptionsOpen()) m_curTool->ShowOptions(windows);
}

std::complex<double> Toolkit_c::GetCoordinate() {
  if (m_curTool != nullptr) return m_curTool->GetCoordinate();
  ShowErrorMessage(tool_msg::kNoTool);
  return {0.0, 0.0};
}

// With no current tool each of these forwards answers false, the same as a tool that declines the
// event.
bool Toolkit_c::MouseDown(double x, double y) { return m_curTool != nullptr && m_curTool->MouseDown(x, y); }
bool Toolkit_c::MouseMoved(double x, double y, bool leftHeld) {
  return m_curTool != nullptr && m_curTool->MouseMoved(x, y, leftHeld);
}
bool Toolkit_c::MouseUp(double x, double y) { return m_curTool != nullptr && m_curTool->MouseUp(x, y); }
bool Toolkit_c::RightMouseDown(double x, double y) { return m_curTool != nullptr && m_curTool->RightMouseDown(x, y); }
bool Toolkit_c::RightMouseUp(double x, double y) { return m_curTool != nullptr && m_curTool->RightMouseUp(x, y); }
void Toolkit_c::DrawOverlay() {
  if (m_curTool != nullptr) m_curTool->DrawOverlay();
}

void Toolkit_c::RequestRecentre() {
  m_recentre = 1;
  // Marks the tools that are not current as well, whether or not their options are open.
  for (Tool_c* tool : m_tools) tool->SetRecentreOptions(true);
}

}  // namespace aem
