// The file browser's modal popup: path buttons and "*", the listing, the name field when saving,
// " OK ", "Cancel" and the type box, then the status line and the note on entries left out,
// wrapped to the popup's width so that they show whole. The rules behind the widgets are in
// gui/core/FileBrowser.cpp.
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "gui/core/FileBrowser.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

// Draws the browser for one frame and acts on what was clicked. A pending request opens the popup
// inside the same ID scope in which BeginPopupModal looks for it; outside that scope the two IDs
// would differ and the popup would not show. m_shown is true only after a frame in which the popup
// was really drawn.
void FileBrowser::Draw() {
  ImGui::PushID(this);
  if (m_openRequest) ImGui::OpenPopup(m_popupLabel.c_str());
  m_shown = false;
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(m_windowWidth), static_cast<float>(m_windowHeight)),
                           ImGuiCond_FirstUseEver);
  if (ImGui::BeginPopupModal(m_popupLabel.c_str(), nullptr, 0)) {
    m_shown = true;

    // Path buttons (the root first), then "*".
    const std::vector<std::string> elements = PathElements();
    // A click is only noted in the loop and acted on after it, so the whole row of buttons comes
    // from one path.
    std::optional<std::size_t> pathClicked;
    for (std::size_t k = 0; k < elements.size(); ++k) {
      if (k > 0) ImGui::SameLine();
      // The index serves as ID because a path such as /a/a has two buttons with the same text.
      ImGui::PushID(static_cast<int>(k));
      if (ImGui::Button(elements[k].c_str())) pathClicked = k;
      ImGui::PopID();
    }
    ImGui::SameLine();
    const bool refresh = ImGui::SmallButton("*");
    if (pathClicked) {
      ClickPathElement(*pathClicked);
    } else if (refresh) {
      RefreshKeepingSelection();
    }

    // The listing, above the name field, the buttons and the note's wrapped lines.
    const std::string note = NoteText();
    // Rows kept free below the listing: the name field and the buttons, or the buttons alone. The
    // child's negative height means "up to this far from the bottom": with rows of 23 pixels, a
    // name field and a note of 30, it is -2 * 23 - 30 = -76.
    const float rows = HasNameField() ? 2.0f : 1.0f;
    const float wrap = ImGui::GetContentRegionAvail().x;
    float noteHeight = 0.0f;
    if (!note.empty()) {
      noteHeight = ImGui::CalcTextSize(note.data(), note.data() + note.size(), false, wrap).y +
                   ImGui::GetStyle().ItemSpacing.y;
    }
    ImGui::BeginChild("ch", ImVec2(0.0f, -rows * ImGui::GetFrameHeightWithSpacing() - noteHeight), true);
    // A double click on a directory gives it back here instead of entering it at once. The change
    // waits until the child has ended, so the loop never uses its indices or the reference e on a
    // changed listing.
    std::optional<std::filesystem::path> target;
    bool chosen = false;
    for (std::size_t i : ListedEntries()) {
      const ListingEntry& e = m_entries[i];
      const bool selected = m_selection.count(e.name.string()) != 0;
      ImGui::PushID(static_cast<int>(i));
      // Without the first flag a click on an entry would close the popup. With the second, the
      // second press of a double click reports too, after the first click has already gone through
      // ClickEntry.
      if (ImGui::Selectable(e.label.c_str(), selected,
                            ImGuiSelectableFlags_DontClosePopups | ImGuiSelectableFlags_AllowDoubleClick)) {
        if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
          target = DoubleClickEntry(i);
          chosen = !target && m_confirmed;
        } else {
          ClickEntry(i);
        }
      }
      ImGui::PopID();
      if (chosen) break;
    }
    ImGui::EndChild();
    if (target) ChangeDirectory(*target);
    if (chosen) ImGui::CloseCurrentPopup();

    if (HasNameField()) {
      // The zeroed buffer and the limit of one byte less than its size keep the text terminated. A
      // longer name shows cut, and m_nameBuffer is left alone until the user edits the field.
      char buffer[kFileBrowserNameBytes] = {};
      std::memcpy(buffer, m_nameBuffer.data(), std::min(m_nameBuffer.size(), sizeof buffer - 1));
      ImGui::SetNextItemWidth(-1.0f);
      if (ImGui::InputText("##name", buffer, sizeof buffer)) EditName(buffer);
    }

    if (ImGui::Button(" OK ") && ConfirmOk()) ImGui::CloseCurrentPopup();
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();

    if (!m_filters.empty()) {
      ImGui::SameLine();
      ImGui::SetNextItemWidth(8.0f * ImGui::GetFontSize());
      const int current = std::clamp(m_filterIndex, 0, static_cast<int>(m_filters.size()) - 1);
      if (ImGui::BeginCombo("##type_filters", m_filters[static_cast<std::size_t>(current)].c_str())) {
        for (std::size_t k = 0; k < m_filters.size(); ++k) {
          if (ImGui::Selectable(m_filters[k].c_str(), static_cast<int>(k) == current)) {
            m_filterIndex = static_cast<int>(k);
          }
        }
        ImGui::EndCombo();
      }
    }

    if (!note.empty()) {
      ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
      ImGui::TextUnformatted(note.data(), note.data() + note.size());
      ImGui::PopTextWrapPos();
      NoteItem(kFileBrowserNoteItem);
    }
    ImGui::EndPopup();
  }
  // Dropped whether or not the popup showed, so one request opens it once and a closed popup stays
  // closed.
  m_openRequest = false;
  ImGui::PopID();
}

}  // namespace aem
