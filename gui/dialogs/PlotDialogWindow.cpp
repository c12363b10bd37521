// The window of the plot dialog.
#include <imgui.h>

#include <cfloat>
#include <sstream>

#include "gui/core/EngineRoutines.hpp"
#include "gui/dialogs/PlotDialog.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {
// Six significant digits, shortest form.
std::string Shortest(float value) {
  std::ostringstream out;
  // The classic locale keeps the decimal point whatever the system's language: 0.5 prints as 0.5,
  // and 1234567 as 1.23457e+06.
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}
}  // namespace

void PlotDialog::Show(bool& open, bool& escapePressed, float top) {
  PlaceNextWindow(ImVec2(CharWidth(106.8f), top), m_recentre, ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(CharWidth(55.1f), FLT_MAX));
  if (!ImGui::Begin("Plot Contours", &open, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::End();
    return;
  }
  ImGui::Text("Grid of Type: %s", m_gridDescription.c_str());
  ImGui::Text("%s,", ("Grid Min: " + Shortest(m_gridMin)).c_str());
  ImGui::SameLine();
  ImGui::TextUnformatted(("Max: " + Shortest(m_gridMax)).c_str());
  ImGui::SameLine();
  ImGui::TextUnformatted(TypeInformation(m_plot.m_grid).c_str());
  ImGui::Separator();

  // Read from the engine on each drawn frame, so a change made elsewhere shows here; it is written
  // back only on a click.
  m_autoClear = ENGautoclearplot() != 0;
  if (ImGui::Checkbox("Auto-Clear Plot Contours", &m_autoClear)) ENGsetautoclearplot(m_autoClear);
  ImGui::SameLine();
  if (ImGui::Button("Clear Plot Contours")) m_host.ClearContours(false);
  ImGui::Separator();

  const ImGuiStyle& style = ImGui::GetStyle();
  // With 400 available and an item spacing of 8, the left half gets 186 and the right half,
  // widened by three spacings below, gets 210.
  const float regionWidth = ImGui::GetContentRegionAvail().x * 0.5f - 1.75f * style.ItemSpacing.x;
  // A fixed height for both halves keeps the window from jumping when the choice of levels shows
  // or hides fields.
  const float regionHeight = ImGui::GetTextLineHeightWithSpacing() * 7.5f;
  ImGui::BeginChild("Default", ImVec2(regionWidth, regionHeight), false);
  FocusFirstInput();
  if (ImGui::RadioButton("Use Default Levels", m_plot.m_levelMode == 0)) {
    m_plot.m_levelMode = 0;
    // The focus goes to the next item. The mode was just set to 0, so that is the number field
    // drawn below in this same frame.
    ImGui::SetKeyboardFocusHere();
  }
  if (m_plot.m_levelMode == 0) {
    ImGui::Indent();
    ImGui::SetNextItemWidth(CharWidth(11.1f));
    const ImVec2 field = ImGui::GetCursorScreenPos();
    // Only the lower limit is enforced while typing; a number above kMaxNumContours is refused by
    // PlotContours with a message.
    if (InputNumber("##Number of Contours", m_plot.m_numContours, 1, 100) && m_plot.m_numContours < 1) {
      m_plot.m_numContours = 1;
    }
    // The start of the word's frame (the step buttons follow it).
    const float side = ImGui::GetFrameHeight();
    NoteItemPart("Plot Contours Number of Contours", field, ImVec2(field.x + side, field.y + side));
    ImGui::Unindent();
  }
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginChild("Values", ImVec2(regionWidth + 3.0f * style.ItemSpacing.x, regionHeight), false);
  if (ImGui::RadioButton("Specify Contour Values", m_plot.m_levelMode == 1)) {
    m_plot.m_levelMode = 1;
    ImGui::SetKeyboardFocusHere();
  }
  if (m_plot.m_levelMode == 1) {
    ImGui::Indent();
    const float width = 0.4f * (ImGui::GetWindowWidth() - 2.0f * style.WindowPadding.x);
    ImGui::SetNextItemWidth(width);
    InputNumber("Start Value", m_plot.m_start, "%.3f");
    // The focus moves only when the box was just ticked, and lands on the increment field that
    // follows. Unticking keeps the value for later.
    if (ImGui::Checkbox("Increment", &m_plot.m_hasIncrement) && m_plot.m_hasIncrement) ImGui::SetKeyboardFocusHere();
    if (m_plot.m_hasIncrement) {
      ImGui::SameLine();
      ImGui::SetNextItemWidth(width);
      InputNumber("##Increment", m_plot.m_increment, "%.3f");
    }
    if (ImGui::Checkbox("End Value", &m_plot.m_hasEnd) && m_plot.m_hasEnd) {
      // An end value has no meaning without a step, so the tick is taken back at once and the
      // message tells why.
      if (!m_plot.m_hasIncrement) {
        m_host.ShowDialogMessage(dialog_msg::kEndWithoutIncrement, dialog_msg::kErrorTitle);
        m_plot.m_hasEnd = false;
      } else {
        ImGui::SetKeyboardFocusHere();
      }
    }
    // If Increment is unticked later, this field stays visible, but MakePlotArguments then chooses
    // the mode for a start value alone.
    if (m_plot.m_hasEnd) {
      ImGui::SameLine();
      ImGui::SetNextItemWidth(width);
      InputNumber("##End", m_plot.m_end, "%.3f");
    }
    ImGui::Unindent();
  }
  ImGui::EndChild();
  ImGui::Separator();

  const ImVec2 button = ImGuiButtonSize(3);
  // The click is kept in a variable so that NoteItem still refers to the button; Plot runs
  // afterwards and may open a message.
  const bool apply = ImGui::Button("Apply", button);
  NoteItem("Plot Contours Apply");
  if (apply) Plot();
  ImGui::SameLine();
  // Plot returns false when the plot was refused or the grid is missing; the window then stays
  // open with its levels.
  if (ImGui::Button("OK", button) && Plot()) open = false;
  ImGui::SameLine();
  if (ImGui::Button("Close", button)) open = false;
  CloseOnEscape(open, escapePressed);
  ImGui::End();
}

}  // namespace aem
