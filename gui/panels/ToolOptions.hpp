// The parts the tools' "Select ... Type" options windows share (Dear ImGui, inside the window).
#pragma once

#include <cstdint>

namespace aem {

// "Current boundary is on Top|Bottom of Layer N", centred: the boundary the values hold.
void CurrentBoundaryHeading();
// A radio button that chooses the kind; noted under its label.
void KindChoice(const char* label, std::int32_t& kind, std::int32_t value);
// The kind's default value, indented under its button: an edit chooses the kind. The field's frame
// is noted under the label.
void KindDefault(const char* label, float& field, std::int32_t& kind, std::int32_t value);
// The separator and the "Close" button (noted as "<title> Close"); Escape in the window closes it too.
void OptionsCloseRow(const char* title, bool& open);

}  // namespace aem
