/*
 * Sizes items in units of the font's characters, draws the number fields, headings, toggle buttons
 * and tooltips of the dialogs, and places windows on the display. The widgets are drawn afresh in
 * each frame; what must outlast a frame (words being typed, refusals, the hover timer, the places
 * of noted items) sits in function-local statics stamped with the frame count, and a stamp that is
 * too old makes an entry void. The number fields share one routine that keeps a typed word until
 * the field loses the keyboard and only then reads it. Functions that ask for the last item's
 * rectangle or hover state must directly follow the item they are meant for.
 */
#include "gui/widgets/Widgets.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <limits>
#include <map>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "gui/core/Assert.hpp"
#include "gui/core/Misc.hpp"

namespace aem {

namespace {

// Four letters wide and one line high, hence the factor 0.25 below. If "EEEE" measures 28 pixels,
// CharWidth(13.2) is round(28 * 0.25 * 13.2) = round(92.4) = 92.
ImVec2 TextUnit() { return ImGui::CalcTextSize("EEEE"); }

// Uses up the request: the first call after recentre is set forces the placement, later ones apply
// only to a window without a remembered place. Code that needs the condition twice must keep the
// result, since a second call gives the weaker one.
ImGuiCond Condition(bool& recentre) {
  if (!recentre) return ImGuiCond_FirstUseEver;
  recentre = false;
  return ImGuiCond_Always;
}

// Text wider than the window starts at its left edge instead of at a negative position.
float Centre(float width) { return std::max(0.0f, (ImGui::GetWindowWidth() - width) * 0.5f); }

}  // namespace

// [SECTION] Character units
ImVec2 CharSize(float w, float h) {
  const ImVec2 unit = TextUnit();
  return ImVec2(std::round(unit.x * 0.25f * w), std::round(unit.y * h));
}
float CharWidth(float n) { return std::round(TextUnit().x * 0.25f * n); }
float LineHeight(float n) { return std::round(TextUnit().y * n); }
float FieldWidth() { return CharWidth(13.2f); }

float AvailableWidth() { return ImGui::GetContentRegionAvail().x - 2.0f * ImGui::GetStyle().WindowPadding.x; }

// Shares the width out after taking off the gaps between the buttons: 3 buttons in 200 pixels with
// gaps of 8 are (200 - 16) / 3 = 61.3 wide each. A width of 0 means the available width, and the
// height of 0 leaves the height to the library. The count is a divisor and must be positive.
ImVec2 ImGuiButtonSize(int numButtonsAccross, float width) {
  AEM_ASSERT(numButtonsAccross > 0);
  if (width == 0.0f) width = AvailableWidth();
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  return ImVec2((width - static_cast<float>(numButtonsAccross - 1) * spacing) / static_cast<float>(numButtonsAccross),
                0.0f);
}

// Worked out from the style, so it can be asked for before the bar is drawn.
float MenuBarHeight(bool showMainMenuBar) {
  if (!showMainMenuBar) return 0.0f;
  return ImGui::GetFontSize() + 2.0f * ImGui::GetStyle().FramePadding.y;
}

// [SECTION] Widgets
float InputCoordinates(std::complex<double>& point, const char* label) {
  const char* text = (label == nullptr || label[0] == '\0') ? "Coordinates:" : label;
  const ImGuiStyle& style = ImGui::GetStyle();
  // Wide enough for the whole "%22.15le" text with the frame's margins.
  const float fieldWidth = CharWidth(kCoordinateFieldChars);
  TextCentered(text);
  float width = ImGui::CalcTextSize(text).x;
  const std::string window = ImGui::GetCurrentWindow()->Name;
  double values[2] = {point.real(), point.imag()};
  static constexpr const char* kNames[2] = {"x", "y"};
  for (int i = 0; i < 2; ++i) {
    // The field followed by its one-letter label, centred.
    const float row = fieldWidth + style.ItemInnerSpacing.x + ImGui::CalcTextSize(kNames[i]).x;
    // Ends up as the widest of the heading and the two rows, which the caller gets back.
    width = std::max(width, row);
    ImGui::SetCursorPosX(Centre(row));
    ImGui::SetNextItemWidth(fieldWidth);
    InputNumber(kNames[i], values[i], "%22.15le");
    const ImVec2 at = ImGui::GetItemRectMin();
    NoteItemPart((window + " " + kNames[i]).c_str(), at, ImVec2(at.x + fieldWidth, ImGui::GetItemRectMax().y));
  }
  // Put together in each call; a part whose field took no word goes back with its old value.
  point = std::complex<double>(values[0], values[1]);
  return width;
}

namespace {

// Room for a word typed into a number field.
constexpr std::size_t kNumberWordChars = 256;

// The number fields' state between frames, by item: the words of fields that have the keyboard and
// the refusals shown. Live for the process; an entry goes once its field is not drawn for a frame.
struct NumberFields {
  // One word being typed. The map never moves its entries when others come or go, so a pointer to
  // word stays good until this entry is erased.
  struct Edit {
    std::string shown;  // the text when the field took the keyboard
    char word[kNumberWordChars] = {};
    int frame = 0;
  };
  struct Refusal {
    std::string text;
    int frame = 0;
  };
  std::map<ImGuiID, Edit> edits;
  std::map<ImGuiID, Refusal> refusals;
  // The refusals drawn in frame shownFrame. A frame without refusals does not clear them, so a
  // reader must check the frame first.
  std::vector<std::string> shownNow;
  int shownFrame = -1;
};
NumberFields& Fields() {
  static NumberFields fields;
  return fields;
}

// A field's state of the frame or the one before it; any other (an older frame, or one of an earlier
// context whose count ran further) is stale.
bool Recent(int stamped, int frame) { return stamped == frame || stamped == frame - 1; }

// The part of a label the field shows (before "##"), less blanks at either end.
std::string ShownName(const char* label) {
  // "Width ##w3" gives "Width"; a label without "##" is kept whole, since substr takes the failed
  // find as "to the end".
  std::string_view name(label);
  name = name.substr(0, name.find("##"));
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name);
}

std::string_view Trimmed(std::string_view word) {
  while (!word.empty() && (word.front() == ' ' || word.front() == '\t')) word.remove_prefix(1);
  while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.remove_suffix(1);
  return word;
}

void DrawRefusal(const std::string& text) {
  // Draws below the last item, so it must follow the field directly. The foreground list puts the
  // box over other windows and takes no room in the layout. The first refusal of a frame empties
  // the list of the earlier frame.
  NumberFields& s = Fields();
  const int frame = ImGui::GetFrameCount();
  if (s.shownFrame != frame) {
    s.shownNow.clear();
    s.shownFrame = frame;
  }
  s.shownNow.push_back(text);
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 at(min.x, ImGui::GetItemRectMax().y + 1.0f);
  const ImVec2 size = ImGui::CalcTextSize(text.c_str());
  const ImVec2 pad = ImGui::GetStyle().FramePadding;
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  draw->AddRectFilled(at, ImVec2(at.x + size.x + 2.0f * pad.x, at.y + size.y + 2.0f * pad.y), IM_COL32(40, 40, 40, 240));
  draw->AddText(ImVec2(at.x + pad.x, at.y + pad.y), IM_COL32(255, 90, 90, 255), text.c_str());
}

// How a field reads its word: any number the single range holds, or a whole one.
enum class Word { kNumber, kWhole };

// The field showing shown, noted and named in refusals by name; true with taken when a word was
// read from it.
bool NumberWordField(const char* label, const std::string& name, const std::string& shown, double& taken,
                     Word kind = Word::kNumber) {
  // A field without the keyboard shows the text of its value. When it takes the keyboard, an entry
  // in edits keeps the typed word from frame to frame; in the first frame without it, the entry is
  // removed and the word, if changed, is read into taken or turned into a refusal. So a half-typed
  // word such as "1e" is never judged while typing goes on.
  NumberFields& s = Fields();
  const ImGuiID id = ImGui::GetID(label);
  const int frame = ImGui::GetFrameCount();
  auto edit = s.edits.find(id);
  // The field was not drawn for a frame, for instance because its dialog closed. Its word is
  // dropped unread, so it cannot turn up when the field comes back.
  if (edit != s.edits.end() && !Recent(edit->second.frame, frame)) {
    s.edits.erase(edit);
    edit = s.edits.end();
  }
  char local[kNumberWordChars] = {};
  char* word = local;
  if (edit != s.edits.end()) {
    // The kept word wins over shown, so a value that changes elsewhere does not overwrite what is
    // being typed.
    word = edit->second.word;
  } else {
    std::snprintf(local, sizeof local, "%s", shown.c_str());
  }
  // Asked before the field is drawn, because the field uses up a width set with SetNextItemWidth.
  const float width = ImGui::CalcItemWidth();
  ImGui::InputText(label, word, kNumberWordChars, ImGuiInputTextFlags_AutoSelectAll);
  const ImVec2 min = ImGui::GetItemRectMin();
  const std::string note = std::string(ImGui::GetCurrentWindow()->Name) + " " + name;
  NoteItemPart(note.c_str(), min, ImVec2(min.x + width, ImGui::GetItemRectMax().y));
  bool took = false;
  if (ImGui::IsItemActive()) {
    // local is copied after InputText has run, so a change made in this very frame is kept; shown
    // stays the text from before it.
    if (edit == s.edits.end()) {
      edit = s.edits.emplace(id, NumberFields::Edit{}).first;
      edit->second.shown = shown;
      std::memcpy(edit->second.word, local, sizeof local);
    }
    edit->second.frame = frame;
    s.refusals.erase(id);
  } else if (edit != s.edits.end()) {
    // A copy, since the entry that owns the characters is erased before the word is read.
    const std::string typed(Trimmed(edit->second.word));
    // An untouched field is not read back. A value of 3.14159 shown as "3.14" would otherwise lose
    // its further digits just because the user passed through the field.
    const bool edited = std::string_view(edit->second.word) != edit->second.shown;
    s.edits.erase(edit);
    if (edited) {
      std::int32_t whole = 0;
      if (kind == Word::kNumber && ReadFieldNumber(typed, taken)) {
        took = true;
      } else if (kind == Word::kWhole && ReadFieldWholeNumber(typed, whole)) {
        taken = whole;
        took = true;
      } else {
        double number = 0.0;
        // In a field for whole numbers, a word that reads as a number but not as a whole one gets
        // its own message; other unreadable words get the general one.
        s.refusals[id] = {kind == Word::kWhole && ReadFieldNumber(typed, number) ? WholeNumberRefusal(name, typed)
                                                                               : NumberRefusal(name, typed),
                          frame};
      }
    }
  }
  const auto refusal = s.refusals.find(id);
  if (refusal != s.refusals.end()) {
    if (!Recent(refusal->second.frame, frame)) {
      s.refusals.erase(refusal);
    } else {
      // Renewed in each frame the field is drawn, so the refusal stays until the field takes the
      // keyboard again or is left out for a frame.
      refusal->second.frame = frame;
      DrawRefusal(refusal->second.text);
    }
  }
  return took;
}

// The format must take exactly one double. Text that does not fit is cut to 255 characters.
std::string Shown(const char* format, double value) {
  char text[kNumberWordChars];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

bool InputNumber(const char* label, double& value, const char* format) {
  double taken = 0.0;
  // A word that gives the value already held, such as "2.0" for 2, counts as no change.
  if (!NumberWordField(label, ShownName(label), Shown(format, value), taken) || taken == value) return false;
  value = taken;
  return true;
}

bool InputNumber(const char* label, float& value, const char* format) {
  double taken = 0.0;
  if (!NumberWordField(label, ShownName(label), Shown(format, static_cast<double>(value)), taken)) return false;
  // Compared only after narrowing: for a value of 0.1f, the typed 0.1 differs as a double but is
  // the same float, so no change is reported.
  const float single = static_cast<float>(taken);
  if (single == value) return false;
  value = single;
  return true;
}

bool InputNumber(const char* label, std::int32_t& value, std::int32_t step, std::int32_t fastStep) {
  // Laid out as the widget library lays out its own field with step buttons: the word's frame, "-",
  // "+", then the label's shown part.
  ImGuiStyle& style = ImGui::GetStyle();
  const float button = ImGui::GetFrameHeight();
  const std::string name = ShownName(label);
  bool changed = false;
  ImGui::BeginGroup();
  ImGui::PushID(label);
  // Takes the two buttons and their gaps off the item's width: 120 with buttons of 19 and gaps of
  // 4 leaves 120 - 2 * 23 = 74 for the word. At least one pixel remains.
  ImGui::SetNextItemWidth(std::max(1.0f, ImGui::CalcItemWidth() - (button + style.ItemInnerSpacing.x) * 2.0f));
  double taken = 0.0;
  // The empty label keeps the library from drawing a label between the field and the buttons. The
  // ID then comes from PushID, and refusals get the name separately.
  if (NumberWordField("", name, std::to_string(value), taken, Word::kWhole) && taken != value) {
    value = static_cast<std::int32_t>(taken);
    changed = true;
  }
  const ImVec2 padding = style.FramePadding;
  // Changes the live style for the buttons' signs, so every way out of the function has to pass
  // the line that restores it.
  style.FramePadding.x = style.FramePadding.y;
  const ImGuiButtonFlags flags = ImGuiButtonFlags_Repeat | ImGuiButtonFlags_DontClosePopups;
  const std::int64_t by = ImGui::GetIO().KeyCtrl ? fastStep : step;
  // Steps are reckoned in 64 bits and then limited. From 2147483647, "+" gives 2147483648, which
  // is brought back to 2147483647, and changed stays as it was; in 32 bits the sum would overflow.
  const auto stepped = [&value, &changed](std::int64_t to) {
    to = std::clamp<std::int64_t>(to, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    changed = changed || to != value;
    value = static_cast<std::int32_t>(to);
  };
  ImGui::SameLine(0.0f, style.ItemInnerSpacing.x);
  // The buttons come after the field, so a word taken in the same frame is what they step from.
  // Held down, they repeat.
  if (ImGui::ButtonEx("-", ImVec2(button, button), flags)) stepped(static_cast<std::int64_t>(value) - by);
  ImGui::SameLine(0.0f, style.ItemInnerSpacing.x);
  if (ImGui::ButtonEx("+", ImVec2(button, button), flags)) stepped(static_cast<std::int64_t>(value) + by);
  // Points at "##" or at the end of the text; a label that begins with "##" draws nothing, not
  // even the gap.
  const char* end = ImGui::FindRenderedTextEnd(label);
  if (end != label) {
    ImGui::SameLine(0.0f, style.ItemInnerSpacing.x);
    ImGui::TextEx(label, end);
  }
  style.FramePadding = padding;
  ImGui::PopID();
  ImGui::EndGroup();
  return changed;
}

std::vector<std::string> ShownNumberRefusals() {
  const NumberFields& s = Fields();
  if (!Recent(s.shownFrame, ImGui::GetFrameCount())) return {};
  return s.shownNow;
}

void ErrorText(const std::string& error) {
  // No error takes up no line in the layout.
  if (error.empty()) return;
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.35f, 0.35f, 1.0f));
  ImGui::TextUnformatted(error.c_str());
  ImGui::PopStyleColor();
}

void TextCentered(const char* text) {
  ImGui::SetCursorPosX(Centre(ImGui::CalcTextSize(text).x));
  ImGui::TextUnformatted(text);
}

float CenteredHeading(const char* first, const char* second) {
  const std::string text = std::string(first) + second;
  return CenteredHeadingText(text.c_str());
}

float CenteredHeadingText(const char* text) {
  const float width = ImGui::CalcTextSize(text).x;
  TextCentered(text);
  return width;
}

float CenteredHeadingNumber(const char* label, std::int32_t number) {
  const std::string text = std::string(label) + std::to_string(number);
  return CenteredHeadingText(text.c_str());
}

// Draws four strips around a smaller button. When on, the strips have the border colour and the
// face is more transparent by 0.4; when off, the strips match the face. The flag turns after the
// drawing, so the new look shows from the next frame.
bool ToggleButton(const char* label, bool& flag, ImVec2 size) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float t = kToggleFrameThickness;
  ImVec2 outer = size;
  // Only when both sizes are zero does the text decide: its size plus padding and a strip on
  // either side. The part of the label after "##" is not counted.
  if (size.x == 0.0f && size.y == 0.0f) {
    const ImVec2 text = ImGui::CalcTextSize(label, nullptr, true);
    outer = ImVec2(text.x + 2.0f * style.FramePadding.x + 2.0f * t, text.y + 2.0f * style.FramePadding.y + 2.0f * t);
  }
  const ImVec2 p = ImGui::GetCursorScreenPos();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImU32 strip = ImGui::GetColorU32(flag ? ImGuiCol_Border : ImGuiCol_Button);
  draw->AddRectFilled(p, ImVec2(p.x + outer.x, p.y + t), strip);
  draw->AddRectFilled(ImVec2(p.x, p.y + outer.y - t), ImVec2(p.x + outer.x, p.y + outer.y), strip);
  draw->AddRectFilled(p, ImVec2(p.x + t, p.y + outer.y), strip);
  draw->AddRectFilled(ImVec2(p.x + outer.x - t, p.y), ImVec2(p.x + outer.x, p.y + outer.y), strip);

  ImVec4 face = style.Colors[ImGuiCol_Button];
  if (flag) face.w = std::max(0.0f, face.w - 0.4f);
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, CharWidth(0.15f));
  ImGui::PushStyleColor(ImGuiCol_Button, face);
  ImGui::SetCursorScreenPos(ImVec2(p.x + t, p.y + t));
  const bool clicked = ImGui::Button(label, ImVec2(outer.x - 2.0f * t, outer.y - 2.0f * t));
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(2);
  // The cursor continues after the outer area.
  ImGui::SetCursorScreenPos(p);
  // Makes the whole outer area the last item, so a rectangle asked for after the call includes the
  // strips.
  ImGui::Dummy(outer);
  if (clicked) flag = !flag;
  return clicked;
}

namespace {

// The hover timer: the item hovered in the last frame and since when (the widget library's
// time). Live for the process.
struct HoverTimer {
  float delay = 0.3f;
  ImGuiID item = 0;
  // Older than the frame before frame 0, so the first hover starts the timer afresh.
  int lastFrame = -2;
  double since = 0.0;
};
HoverTimer& Hover() {
  static HoverTimer timer;
  return timer;
}

}  // namespace

namespace {

// Rectangles of drawn items by label, for finding an item on screen. Entries are not removed;
// their frame tells whether they still hold. A label noted twice keeps the later rectangle.
struct ItemLocator {
  bool on = false;
  struct Noted {
    ImVec2 min, max;
    int frame;
  };
  std::map<std::string, Noted> items;
};
ItemLocator& Locator() {
  static ItemLocator locator;
  return locator;
}

}  // namespace

void SetItemLocator(bool on) { Locator().on = on; }

void NoteItem(const char* label) { NoteItemPart(label, ImGui::GetItemRectMin(), ImGui::GetItemRectMax()); }

void NoteItemPart(const char* label, ImVec2 a, ImVec2 b) {
  ItemLocator& l = Locator();
  // Switched off, noting stores nothing, and entries noted before go out of date by themselves.
  if (!l.on) return;
  l.items[label] = {a, b, ImGui::GetFrameCount()};
}

bool FindItemRect(const std::string& label, ImVec2& min, ImVec2& max) {
  const ItemLocator& l = Locator();
  // On failure min and max are left as they were.
  const auto it = l.items.find(label);
  // Only items drawn in the last frame (or this one) are there.
  if (it == l.items.end() || it->second.frame < ImGui::GetFrameCount() - 1) return false;
  min = it->second.min;
  max = it->second.max;
  return true;
}

bool FindItem(const std::string& label, ImVec2& centre) {
  ImVec2 a, b;
  if (!FindItemRect(label, a, b)) return false;
  centre = ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
  return true;
}

void SetHoverDelayNormal(float seconds) { Hover().delay = seconds; }
float HoverDelayNormal() { return Hover().delay; }

bool IsItemHoveredDelayed() {
  if (!ImGui::IsItemHovered()) return false;
  HoverTimer& h = Hover();
  const ImGuiID id = ImGui::GetItemID();
  const int frame = ImGui::GetFrameCount();
  // One timer serves all items, so another item or a frame without hover restarts it. Last hovered
  // in frame 50, an item goes on counting in frame 51 but starts again in frame 52, since 50 < 51.
  if (id != h.item || h.lastFrame < frame - 1) {
    h.item = id;
    h.since = ImGui::GetTime();
  }
  h.lastFrame = frame;
  return ImGui::GetTime() - h.since >= static_cast<double>(h.delay);
}

void ShowGreyTooltip(const char* text) {
  ImGui::PushStyleColor(ImGuiCol_PopupBg, ImVec4(0.6f, 0.6f, 0.6f, 1.0f));
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.0f, 0.0f, 0.0f, 1.0f));
  ImGui::BeginTooltip();
  ImGui::TextUnformatted(text);
  ImGui::EndTooltip();
  ImGui::PopStyleColor(2);
}

void FocusFirstInput() {
  // Acts on the next item, so it belongs just before the first field. It leaves the keyboard alone
  // when some item already has it.
  if (ImGui::IsWindowAppearing() && !ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
}

void CloseOnEscape(bool& open, bool& escapePressed) {
  // Must be called inside the window. The key press is used up, so one press closes one window and
  // not also the next that asks.
  if (escapePressed && ImGui::IsWindowFocused()) {
    open = false;
    escapePressed = false;
  }
}

// [SECTION] Placement of the next window
void CenterNextWindow(bool& recentre) {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->GetCenter(), Condition(recentre), ImVec2(0.5f, 0.5f));
}

void PlaceNextWindow(ImVec2 position, bool& recentre, ImVec2 pivot) {
  ImGui::SetNextWindowPos(position, Condition(recentre), pivot);
}

void PlaceNextWindowAlways(ImVec2 position, ImVec2 pivot) {
  ImGui::SetNextWindowPos(position, ImGuiCond_Always, pivot);
}

void PlaceNextWindowSized(ImVec2 position, ImVec2 size, bool& recentre, ImVec2 pivot) {
  // Asked once for both calls, because asking clears recentre and the position would otherwise get
  // the weaker condition.
  const ImGuiCond cond = Condition(recentre);
  ImGui::SetNextWindowSize(size, cond);
  ImGui::SetNextWindowPos(position, cond, pivot);
}

// Shrinks and shifts windows so that they lie within the display; true when it changed one. Child
// windows, tooltips, menus and popups that are not modal are passed over, as the library places
// them itself.
bool KeepWindowsInsideDisplay() {
  ImGuiContext& g = *GImGui;
  const ImVec2 display = g.IO.DisplaySize;
  if (display.x <= 0.0f || display.y <= 0.0f) return false;  // minimised
  constexpr ImGuiWindowFlags kPlacedByLibrary =
      ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_ChildMenu;
  bool moved = false;
  for (ImGuiWindow* w : g.Windows) {
    if (!w->Active || w->Hidden || w->IsFallbackWindow || (w->Flags & kPlacedByLibrary) != 0) continue;
    if ((w->Flags & ImGuiWindowFlags_Popup) != 0 && (w->Flags & ImGuiWindowFlags_Modal) == 0) continue;
    if ((w->Flags & ImGuiWindowFlags_AlwaysAutoResize) == 0 && !w->Collapsed &&
        (w->SizeFull.x > display.x || w->SizeFull.y > display.y)) {
      ImGui::SetWindowSize(w, ImMin(w->SizeFull, display));
      moved = true;
    }
    // A window sized by its contents is kept within the display by the library's own fit, unless
    // its constraints make it larger: then its top-left corner stays in view.
    const ImVec2 size = ImMin(w->Size, display);
    // The size was limited to the display first, so the upper bound is never below 0, as clamp
    // requires. A window 300 wide at x = 700 on a display of 800 moves to 500.
    const ImVec2 pos(std::clamp(w->Pos.x, 0.0f, display.x - size.x), std::clamp(w->Pos.y, 0.0f, display.y - size.y));
    if (pos.x != w->Pos.x || pos.y != w->Pos.y) {
      ImGui::SetWindowPos(w, pos);
      moved = true;
    }
  }
  return moved;
}

}  // namespace aem
