// The drawing of the layer window.
#include <imgui.h>

#include <cmath>
#include <string>

#include "gui/dialogs/LayerWindow.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {
void Tooltip(const std::string& text) {
  if (IsItemHoveredDelayed()) ShowGreyTooltip(text.c_str());
}
}  // namespace

void LayerWindow::Show(bool& open, bool& escapePressed, bool consoleFocused) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // The position was worked out at the end of an earlier frame, when the window's new height was
  // known. The pivot (0, 1) makes it the lower left corner.
  if (m_reposition) {
    PlaceNextWindowAlways(ImVec2(m_repositionPos[0], m_repositionPos[1]), ImVec2(0.0f, 1.0f));
    m_reposition = false;
  } else {
    PlaceNextWindow(ImVec2(0.0f, display.y), m_recentre, ImVec2(0.0f, 1.0f));
  }
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, CharSize(0.6f, 0.3f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, CharSize(0.7f, 0.3f));
  ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize;
  if (consoleFocused) flags |= ImGuiWindowFlags_NoFocusOnAppearing;
  if (ImGui::Begin("Layer", &open, flags)) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float b = 2.0f * std::floor(kToggleFrameThickness);
    const ImVec2 layerSize(b + CharWidth(4.44f), b + LineHeight(1.54f));
    // A boundary button is as wide as two layer buttons and the gap between them, and half as
    // high: layer buttons of 40 by 30 with a gap of 6 give 86 by 15.
    const ImVec2 boundarySize(2.0f * layerSize.x + style.ItemSpacing.x, 0.5f * layerSize.y);

    // Must run before the bottom boundary flag is read, since it can raise the row count and turn
    // that flag on.
    const std::int32_t rows = BeginFrame();
    const std::int32_t last = m_showBottomBoundary ? rows + 1 : rows;
    for (std::int32_t i = 1; i <= last; ++i) {
      // The button works on a local copy. A refused click leaves the shown state alone, so the
      // next frame draws the button as it was.
      bool boundaryOn = i == m_shownBoundary;
      const std::string boundaryLabel = "##" + std::to_string(i);
      if (ToggleButton(boundaryLabel.c_str(), boundaryOn, boundarySize)) ClickBoundary(i, boundaryOn);
      NoteItem(("Boundary " + std::to_string(i)).c_str());
      Tooltip(BoundaryTooltip(i, rows));
      // There is one boundary more than there are layers, so the last one has no layer button
      // below it.
      if (i == rows + 1) break;
      bool layerOn = i == m_shownLayer;
      const std::string layerLabel = std::to_string(i);
      if (ToggleButton(layerLabel.c_str(), layerOn, layerSize)) ClickLayer(i, layerOn);
      NoteItem(("Layer " + layerLabel).c_str());
      Tooltip(LayerTooltip(i));
    }
    if (m_relayout) {
      const float bottom = ImGui::GetWindowPos().y + ImGui::GetWindowContentRegionMax().y;
      if (bottom > display.y) {
        m_reposition = true;
        m_repositionPos[0] = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMin().x - style.WindowPadding.x;
        m_repositionPos[1] = display.y;
      }
      m_relayout = false;
    }
    CloseOnEscape(open, escapePressed);
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
  // Called outside the Begin block, so an answer is also taken while the window is collapsed.
  TakeAddLayerAnswer();
}

}  // namespace aem
