// Layout helpers with which panels and dialogs place and size their widgets in character units:
// one character is a quarter of the width of "EEEE" in the current font, one line that text's
// height; sizes in whole pixels. They need a current Dear ImGui context (and frame, for those that
// draw or place); no window system or OpenGL.
#pragma once

#include <imgui.h>

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

namespace aem {

// [SECTION] Character units
// A size of w characters by h lines in pixels (also called CharsToPixels).
ImVec2 CharSize(float w, float h);
// A width of n characters in pixels (also called CharsToWidth).
float CharWidth(float n);
// A height of n lines in pixels (also called LinesToPixels).
float LineHeight(float n);
// The standard input-field width, 13.2 characters.
float FieldWidth();
// The available content width less twice the window's horizontal padding.
float AvailableWidth();
// One of numButtonsAccross buttons side by side in width (0: AvailableWidth()); height 0, the
// default. numButtonsAccross must be positive.
ImVec2 ImGuiButtonSize(int numButtonsAccross, float width = 0.0f);
// The main menu bar's height while it is shown (one line and twice the frame's vertical padding),
// else 0.
float MenuBarHeight(bool showMainMenuBar);

// [SECTION] Widgets
// A label ("Coordinates:" for an empty one) centred, then the fields "x" and "y" ("%22.15le"), each
// kCoordinateFieldChars wide and centred on a line of its own; edits the point in place and returns
// the width of the widest row. The fields are noted for the item locator as "WINDOW x", "WINDOW y".
float InputCoordinates(std::complex<double>& point, const char* label);
// [SECTION] Number fields
// A number field in place of the widget library's own, which filter and read words their own way.
// While it does not have the keyboard it shows value in format (printf, the value as a double); a
// word typed in it is read when the field lets the keyboard go (Return, Tab, a click elsewhere) and
// the word differs from what it showed: read whole by ReadFieldNumber it becomes the value, any
// other word is refused, the value kept, and NumberRefusal (the label's shown part as the name)
// appears in red under the field until it has the keyboard again or is no longer drawn. A word
// being typed when the field goes away is dropped. True in the frame that changes the value. The
// field's frame is noted for the item locator as "WINDOW NAME" (NAME: the label's shown part).
bool InputNumber(const char* label, double& value, const char* format);
bool InputNumber(const char* label, float& value, const char* format);
// A whole-number field as above, with the widget library's step buttons "-" and "+" after the word
// (by step, fastStep with Ctrl held) and the label's shown part after them. A word is read by
// ReadFieldWholeNumber; a number that is not a whole one in the 32-bit range is refused with
// WholeNumberRefusal, any other word with NumberRefusal. True in the frame that changes the value.
bool InputNumber(const char* label, std::int32_t& value, std::int32_t step, std::int32_t fastStep);
// The refusals the number fields show in this frame, in drawing order (tools that drive the window).
std::vector<std::string> ShownNumberRefusals();

// One line of text centred in the window.
void TextCentered(const char* text);
// A panel's error text in red; nothing for an empty one.
void ErrorText(const std::string& error);
// Headings centred in the window: the two texts joined, a text, or a label and an integer. Each
// returns the heading's width.
float CenteredHeading(const char* first, const char* second);
float CenteredHeadingText(const char* text);
float CenteredHeadingNumber(const char* label, std::int32_t number);
// A button that shows its state: framed by strips in the border colour while on, in the button
// colour while off; a click flips flag and returns true. A size of (0, 0) fits the label.
bool ToggleButton(const char* label, bool& flag, ImVec2 size = ImVec2(0.0f, 0.0f));
// A tooltip with black text on grey (0.6).
void ShowGreyTooltip(const char* text);
// The normal hover delay before a tooltip shows, in seconds (0.3 at start).
void SetHoverDelayNormal(float seconds);
float HoverDelayNormal();
// The last item is hovered and has been, without a break, for the normal hover delay.
bool IsItemHoveredDelayed();
// When the next item should take keyboard focus: the window has just appeared and no item is active.
void FocusFirstInput();
// With escapePressed set and the current window focused: clears open and escapePressed.
void CloseOnEscape(bool& open, bool& escapePressed);

// [SECTION] Item locations
// For tools that drive the window (event recordings): while on, NoteItem keeps the last item's
// rectangle under a label, and FindItem gives its centre in window pixels.
void SetItemLocator(bool on);
void NoteItem(const char* label);
// The same for a part of the last item (the frame of a combo, without its label).
void NoteItemPart(const char* label, ImVec2 min, ImVec2 max);
bool FindItem(const std::string& label, ImVec2& centre);
// The noted rectangle itself.
bool FindItemRect(const std::string& label, ImVec2& min, ImVec2& max);

// [SECTION] Placement of the next window
// Forced once when the flag is set (the flag is then cleared), otherwise only for a window never
// seen before.
void CenterNextWindow(bool& recentre);
void PlaceNextWindow(ImVec2 position, bool& recentre, ImVec2 pivot);
void PlaceNextWindowAlways(ImVec2 position, ImVec2 pivot);
void PlaceNextWindowSized(ImVec2 position, ImVec2 size, bool& recentre, ImVec2 pivot);
// After the frame's windows: every window and modal popup drawn in it that reaches past the
// application window is moved back inside for the next frame (to the top-left edge when larger
// than the window), and one that sizes by hand is made no larger than the window. Tooltips, menus
// and other popups that the widget library places itself are left alone. True when anything moved.
bool KeepWindowsInsideDisplay();

// The width of a coordinate field of InputCoordinates, in characters.
inline constexpr float kCoordinateFieldChars = 24.0f;

// Thickness of the frame strips of ToggleButton (the separator-line thickness).
inline constexpr float kToggleFrameThickness = 3.0f;

}  // namespace aem
