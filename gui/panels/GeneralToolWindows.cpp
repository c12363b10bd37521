// The option windows of the general tools: "Trace Elevation" of "TR" and "Zoom" of "Z".
#include <imgui.h>

#include "gui/panels/ToolOptions.hpp"
#include "gui/tools/GeneralTools.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {

// The tool's flags as the window functions take them, written back afterwards.
struct WindowFlags {
  explicit WindowFlags(Tool_c& tool)
      : m_tool(tool), open(tool.OptionsOpen()), recentre(tool.RecentreOptions()) {}
  // Runs when the window function returns, after ImGui::End, so changes by the close box, the
  // button and Escape all reach the tool. Code in between must change these copies, because a
  // value set on the tool itself would be overwritten here.
  ~WindowFlags() {
    m_tool.SetOptionsOpen(open);
    m_tool.SetRecentreOptions(recentre);
  }
  WindowFlags(const WindowFlags&) = delete;
  WindowFlags& operator=(const WindowFlags&) = delete;
  Tool_c& m_tool;
  bool open;
  bool recentre;
};

// Leaves the window alone when the tool has no host or the host offers no Escape flag. The flag is
// passed on as the host's own variable, not as a copy.
void EscapeCloses(const Tool_c& tool, bool& open) {
  ToolViewHost* host = tool.ViewHost();
  if (bool* escape = host != nullptr ? host->PendingEscape() : nullptr) CloseOnEscape(open, *escape);
}

void TraceElevationWindow(TraceTool_c& tool) {
  WindowFlags flags(tool);
  CenterNextWindow(flags.recentre);
  if (ImGui::Begin("Trace Elevation", &flags.open,
                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
    FocusFirstInput();
    ImGui::SetNextItemWidth(1.5f * FieldWidth());
    float elevation = tool.Elevation();
    // The tool is told only when the number was edited, not on every frame.
    if (InputNumber("##", elevation, "%.0f")) tool.SetElevation(elevation);
    NoteItem("Trace Elevation");
    ImGui::Separator();
    if (ImGui::Button("Close", ImGuiButtonSize(1))) flags.open = false;
    EscapeCloses(tool, flags.open);
  }
  ImGui::End();
}

void ZoomWindow(ZoomTool& tool) {
  WindowFlags flags(tool);
  CenterNextWindow(flags.recentre);
  if (ImGui::Begin("Zoom", &flags.open, ImGuiWindowFlags_AlwaysAutoResize)) {
    const ImVec2 size(LineHeight(1.9f), LineHeight(1.9f));
    ImGui::Button("-", size);
    // IsItemActive refers to the last item submitted, so it is read before the next button. It
    // stays true while the button is held, whereas Button's own result reports a single click.
    const bool minusHeld = ImGui::IsItemActive();
    NoteItem("Zoom -");
    ImGui::SameLine();
    ImGui::Button("+", size);
    const bool plusHeld = ImGui::IsItemActive();
    NoteItem("Zoom +");
    // Called in every frame with contents, also with both buttons up, so the tool sees releases as
    // well. Zero steps leave the camera alone.
    if (const std::int32_t steps = tool.AdvanceZoomSteps(minusHeld, plusHeld); steps != 0) {
      if (ToolViewHost* host = tool.ViewHost()) host->ZoomCameraSteps(steps);
    }
    EscapeCloses(tool, flags.open);
  }
  ImGui::End();
}

}  // namespace

void ToolOptionPanels::ShowOptions(TraceTool_c& tool) { TraceElevationWindow(tool); }
void ToolOptionPanels::ShowOptions(ZoomTool& tool) { ZoomWindow(tool); }

}  // namespace aem
