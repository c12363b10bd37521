// The widget helpers in a headless Dear ImGui context: the default font's atlas is built and a
// frame begun, nothing is rendered. The default font's glyphs are 7 pixels wide, its lines 13 high.
#include "gui/widgets/Widgets.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>
#include <stdexcept>

namespace {

class Widgets : public testing::Test {
 protected:
  void SetUp() override {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1130, 625);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->AddFontDefault();
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::GetStyle().ItemSpacing = ImVec2(11, 4);
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(400, 300));
    ImGui::Begin("panel");
  }
  void TearDown() override {
    ImGui::End();
    ImGui::EndFrame();
    ImGui::DestroyContext();
  }
};

TEST_F(Widgets, CharacterUnitsOfTheDefaultFont) {
  EXPECT_EQ(aem::CharWidth(1), 7.0f);
  EXPECT_EQ(aem::CharWidth(4.44f), 31.0f);  // 31.08 rounded
  EXPECT_EQ(aem::LineHeight(1), 13.0f);
  EXPECT_EQ(aem::LineHeight(1.54f), 20.0f);  // 20.02 rounded
  const ImVec2 size = aem::CharSize(83.1f, 25.32f);
  EXPECT_EQ(size.x, 582.0f);            // 581.7
  EXPECT_EQ(size.y, 329.0f);            // 329.16
  EXPECT_EQ(aem::FieldWidth(), 92.0f);  // 92.4
}

TEST_F(Widgets, ButtonSizesShareTheWidth) {
  const ImVec2 three = aem::ImGuiButtonSize(3, 300);
  EXPECT_NEAR(three.x, (300.0f - 22.0f) / 3.0f, 1e-4);
  EXPECT_EQ(three.y, 0.0f);
  EXPECT_EQ(aem::ImGuiButtonSize(1, 120).x, 120.0f);
  // Width 0: the available width less twice the window padding.
  const float available = ImGui::GetContentRegionAvail().x - 2 * ImGui::GetStyle().WindowPadding.x;
  EXPECT_EQ(aem::AvailableWidth(), available);
  EXPECT_NEAR(aem::ImGuiButtonSize(2, 0).x, (available - 11.0f) / 2.0f, 1e-4);
  EXPECT_THROW(aem::ImGuiButtonSize(0, 300), std::runtime_error);
}

TEST_F(Widgets, MenuBarHeightOnlyWhileShown) {
  EXPECT_EQ(aem::MenuBarHeight(false), 0.0f);
  EXPECT_EQ(aem::MenuBarHeight(true), 13.0f + 2.0f * ImGui::GetStyle().FramePadding.y);
}

TEST_F(Widgets, HeadingsReturnTheirWidth) {
  EXPECT_EQ(aem::CenteredHeadingText("Grid"), 28.0f);
  EXPECT_EQ(aem::CenteredHeading("Layer ", "3"), 49.0f);
  EXPECT_EQ(aem::CenteredHeadingNumber("Layer ", 12), 56.0f);
}

TEST_F(Widgets, InputCoordinatesFieldsAre24CharactersAndTheWidestRowIsReturned) {
  aem::SetItemLocator(true);
  std::complex<double> point(1.5, -2.25);
  // A field and its letter: 24 characters, the inner spacing and "x".
  const float row = 24 * 7.0f + ImGui::GetStyle().ItemInnerSpacing.x + 7.0f;
  EXPECT_EQ(aem::InputCoordinates(point, ""), row);
  EXPECT_EQ(point, std::complex<double>(1.5, -2.25));
  for (const char* field : {"panel x", "panel y"}) {
    ImVec2 min, max;
    ASSERT_TRUE(aem::FindItemRect(field, min, max)) << field;
    EXPECT_EQ(max.x - min.x, 24 * 7.0f) << field;
    // Room for the whole "%22.15le" text.
    EXPECT_GE(max.x - min.x, ImGui::CalcTextSize("-8.888888888888888e+88").x + 2 * ImGui::GetStyle().FramePadding.x);
  }
  // Each field on a line of its own, below the label.
  ImVec2 x0, x1, y0, y1;
  aem::FindItemRect("panel x", x0, x1);
  aem::FindItemRect("panel y", y0, y1);
  EXPECT_GE(y0.y, x1.y);
  EXPECT_EQ(y0.x, x0.x);
  // A label wider than the fields' rows gives its own width.
  EXPECT_EQ(aem::InputCoordinates(point, "Coordinates of the well centre:"), 31 * 7.0f);
  aem::SetItemLocator(false);
}

TEST_F(Widgets, ToggleButtonFitsItsLabelInsideTheFrame) {
  bool on = false;
  EXPECT_FALSE(aem::ToggleButton("+WL", on));
  const ImVec2 size = ImGui::GetItemRectSize();
  const ImGuiStyle& style = ImGui::GetStyle();
  EXPECT_EQ(size.x, 21.0f + 2 * style.FramePadding.x + 2 * aem::kToggleFrameThickness);
  EXPECT_EQ(size.y, 13.0f + 2 * style.FramePadding.y + 2 * aem::kToggleFrameThickness);
  EXPECT_FALSE(on);
  aem::ToggleButton("##4", on, aem::CharSize(4.44f, 1.54f));
  EXPECT_EQ(ImGui::GetItemRectSize().x, 31.0f);
  EXPECT_EQ(ImGui::GetItemRectSize().y, 20.0f);
}

TEST_F(Widgets, CloseOnEscapeNeedsTheWindowFocused) {
  bool open = true, escape = false;
  aem::CloseOnEscape(open, escape);
  EXPECT_TRUE(open);
  escape = true;
  ImGui::SetWindowFocus();
  aem::CloseOnEscape(open, escape);
  EXPECT_FALSE(open);
  EXPECT_FALSE(escape);
}

TEST(WidgetPlacement, ForcedOnceByTheFlagOtherwiseFirstUse) {
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(800, 600);
  io.DeltaTime = 1.0f / 60.0f;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  bool recentre = false;
  ImVec2 pos;
  auto frame = [&](ImVec2 moveTo) {
    ImGui::NewFrame();
    aem::CenterNextWindow(recentre);
    ImGui::SetNextWindowSize(ImVec2(200, 100));
    ImGui::Begin("dialog");
    if (moveTo.x >= 0) ImGui::SetWindowPos(moveTo);
    pos = ImGui::GetWindowPos();
    ImGui::End();
    ImGui::EndFrame();
  };
  frame(ImVec2(-1, -1));
  EXPECT_EQ(pos.x, 300.0f);  // centred: (800 - 200) / 2
  EXPECT_EQ(pos.y, 250.0f);
  frame(ImVec2(10, 20));  // the user moves it
  frame(ImVec2(-1, -1));
  EXPECT_EQ(pos.x, 10.0f);  // a window seen before stays
  recentre = true;
  frame(ImVec2(-1, -1));
  EXPECT_EQ(pos.x, 300.0f);  // forced once
  EXPECT_FALSE(recentre);
  ImGui::DestroyContext();
}

}  // namespace

namespace {

// Words typed into the number fields of a headless frame loop: the field takes the keyboard, the
// word replaces what it showed, Return lets it go; the frame after, the word is read.
class NumberFields : public testing::Test {
 protected:
  static constexpr int kReturnKey = 13;
  void SetUp() override {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(800, 600);
    io.DeltaTime = 1.0f / 60.0f;
    io.KeyMap[ImGuiKey_Enter] = kReturnKey;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  void TearDown() override { ImGui::DestroyContext(); }

  // One frame with the three fields; focus: the field to take the keyboard (-1 none). The refusals
  // shown in the frame are kept.
  void Frame(int focus = -1) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(400, 300));
    ImGui::Begin("panel");
    if (focus == 0) ImGui::SetKeyboardFocusHere();
    aem::InputNumber("single", single, "%.3f");
    if (focus == 1) ImGui::SetKeyboardFocusHere();
    aem::InputNumber("double", twice, "%22.15le");
    if (focus == 2) ImGui::SetKeyboardFocusHere();
    aem::InputNumber("whole", whole, 1, 100);
    shown = aem::ShownNumberRefusals();
    ImGui::End();
    ImGui::EndFrame();
  }
  // The word typed into field and entered; the refusals shown the frame after.
  std::vector<std::string> Enter(int field, const std::string& word) {
    ImGuiIO& io = ImGui::GetIO();
    // Two frames without the fields: the refusals of earlier words go.
    for (int k = 0; k < 2; ++k) {
      ImGui::NewFrame();
      ImGui::EndFrame();
    }
    Frame(field);
    Frame();
    for (const char c : word) io.AddInputCharacter(static_cast<unsigned char>(c));
    Frame();
    io.KeysDown[kReturnKey] = true;
    Frame();
    io.KeysDown[kReturnKey] = false;
    Frame();
    Frame();
    return shown;
  }

  float single = 7.0f;
  double twice = 7.0;
  std::int32_t whole = 7;
  std::vector<std::string> shown;
};

// Each word into each kind of field: taken whole as the number typed, or refused in words with the
// old value kept. The single range applies to every field (the engine keeps its values in single
// precision); a whole-number field takes a whole number in the 32-bit range, read as any other.
TEST_F(NumberFields, EachKindTakesTheNumberTypedOrRefusesTheWordKeepingItsValue) {
  struct Case {
    const char* word;
    const char* single;  // the value taken, or the refusal's end ("" for the number refusal)
    const char* twice;
    const char* whole;
  };
  constexpr const char* kNotANumber = "";
  constexpr const char* kNotWhole = "whole";
  const Case cases[] = {
      {"1e400", kNotANumber, kNotANumber, kNotANumber},
      {"1.5D3", "1500", "1500", "1500"},
      {"1,5", kNotANumber, kNotANumber, kNotANumber},
      {"2x", kNotANumber, kNotANumber, kNotANumber},
      {"*2", kNotANumber, kNotANumber, kNotANumber},
      {"-inf", kNotANumber, kNotANumber, kNotANumber},
      {"nan", kNotANumber, kNotANumber, kNotANumber},
      {"3e38", "3e38", "3e38", kNotWhole},
      {"1e39", kNotANumber, kNotANumber, kNotANumber},
      {"12", "12", "12", "12"},
      {"-2.5", "-2.5", "-2.5", kNotWhole},
      {"1e-400", kNotANumber, kNotANumber, kNotANumber},
      {"3e9", "3e9", "3e9", kNotWhole},
      {"-2147483648", "-2147483648", "-2147483648", "-2147483648"},
      {" 5 ", "5", "5", "5"},
  };
  const char* names[] = {"single", "double", "whole"};
  for (const Case& c : cases) {
    const char* expected[] = {c.single, c.twice, c.whole};
    for (int field = 0; field < 3; ++field) {
      SCOPED_TRACE(std::string(names[field]) + " <- '" + c.word + "'");
      single = 7.0f;
      twice = 7.0;
      whole = 7;
      const std::vector<std::string> refusals = Enter(field, c.word);
      const std::string trimmed = std::string(c.word).substr(std::string(c.word).find_first_not_of(' '),
                                                           std::string(c.word).find_last_not_of(' ') -
                                                               std::string(c.word).find_first_not_of(' ') + 1);
      const std::string e = expected[field];
      if (e.empty() || e == kNotWhole) {
        const std::string kind = e.empty() ? "a number." : "a whole number.";
        EXPECT_EQ(refusals, std::vector<std::string>{std::string(names[field]) + ": '" + trimmed + "' is not " + kind});
        EXPECT_EQ(single, 7.0f);
        EXPECT_EQ(twice, 7.0);
        EXPECT_EQ(whole, 7);
        continue;
      }
      EXPECT_TRUE(refusals.empty()) << testing::PrintToString(refusals);
      const double value = std::stod(e);
      EXPECT_EQ(single, field == 0 ? static_cast<float>(value) : 7.0f);
      EXPECT_EQ(twice, field == 1 ? value : 7.0);
      EXPECT_EQ(whole, field == 2 ? static_cast<std::int32_t>(value) : 7);
      EXPECT_TRUE(std::isfinite(single) && std::isfinite(twice));
    }
  }
}

// The whole-number field's step buttons step by one without leaving the 32-bit range.
TEST_F(NumberFields, TheStepButtonsOfAWholeNumberFieldStayInRange) {
  Frame();
  whole = 2147483647;
  ImGuiIO& io = ImGui::GetIO();
  // "+" is the last but one item of the field's row: find it by position right of the word.
  Frame();
  ImGui::NewFrame();
  ImGui::Begin("panel");
  aem::InputNumber("single", single, "%.3f");
  aem::InputNumber("double", twice, "%22.15le");
  const ImVec2 start = ImGui::GetCursorScreenPos();
  aem::InputNumber("whole", whole, 1, 100);
  const ImVec2 end = ImGui::GetItemRectMax();
  ImGui::End();
  ImGui::EndFrame();
  const float button = ImGui::GetFrameHeight();
  const float labelWidth = ImGui::CalcTextSize("whole").x + ImGui::GetStyle().ItemInnerSpacing.x;
  const ImVec2 plus(end.x - labelWidth - button * 0.5f, start.y + button * 0.5f);
  io.MousePos = plus;
  Frame();
  io.MouseDown[0] = true;
  Frame();
  io.MouseDown[0] = false;
  Frame();
  EXPECT_EQ(whole, 2147483647);
  const ImVec2 minus(plus.x - button - ImGui::GetStyle().ItemInnerSpacing.x, plus.y);
  io.MousePos = minus;
  Frame();
  io.MouseDown[0] = true;
  Frame();
  io.MouseDown[0] = false;
  Frame();
  EXPECT_EQ(whole, 2147483646);
}

}  // namespace
