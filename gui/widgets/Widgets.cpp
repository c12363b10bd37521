#include "gui/widgets/Widgets.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <string>

#include "gui/core/Assert.hpp"

namespace aem {

namespace {

ImVec2 TextUnit() { return ImGui::CalcTextSize("EEEE"); }

ImGuiCond Condition(bool& recentre) {
  if (!recentre) return ImGuiCond_FirstUseEver;
  recentre = false;
  return ImGuiCond_Always;
}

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

ImVec2 ImGuiButtonSize(int numButtonsAccross, float width) {
  AEM_ASSERT(numButtonsAccross > 0);
  if (width == 0.0f) width = AvailableWidth();
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  return ImVec2((width - static_cast<float>(numButtonsAccross - 1) * spacing) / static_cast<float>(numButtonsAccross),
                0.0f);
}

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
    width = std::max(width, row);
    ImGui::SetCursorPosX(Centre(row));
    ImGui::SetNextItemWidth(fieldWidth);
    ImGui::InputDouble(kNames[i], &values[i], 0.0, 0.0, "%22.15le");
    const ImVec2 at = ImGui::GetItemRectMin();
    NoteItemPart((window + " " + kNames[i]).c_str(), at, ImVec2(at.x + fieldWidth, ImGui::GetItemRectMax().y));
  }
  point = std::complex<double>(values[0], values[1]);
  return width;
}

void ErrorText(const std::string& error) {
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

bool ToggleButton(const char* label, bool& flag, ImVec2 size) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float t = kToggleFrameThickness;
  ImVec2 outer = size;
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
  int lastFrame = -2;
  double since = 0.0;
};
HoverTimer& Hover() {
  static HoverTimer timer;
  return timer;
}

}  // namespace

namespace {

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
  if (!l.on) return;
  l.items[label] = {a, b, ImGui::GetFrameCount()};
}

bool FindItemRect(const std::string& label, ImVec2& min, ImVec2& max) {
  const ItemLocator& l = Locator();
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
  if (ImGui::IsWindowAppearing() && !ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
}

void CloseOnEscape(bool& open, bool& escapePressed) {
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
  const ImGuiCond cond = Condition(recentre);
  ImGui::SetNextWindowSize(size, cond);
  ImGui::SetNextWindowPos(position, cond, pivot);
}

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
    const ImVec2 pos(std::clamp(w->Pos.x, 0.0f, display.x - size.x), std::clamp(w->Pos.y, 0.0f, display.y - size.y));
    if (pos.x != w->Pos.x || pos.y != w->Pos.y) {
      ImGui::SetWindowPos(w, pos);
      moved = true;
    }
  }
  return moved;
}

}  // namespace aem
