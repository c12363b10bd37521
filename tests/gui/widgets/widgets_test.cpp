// The widget helpers in a headless Dear ImGui context: the default font's atlas is built and a
// frame begun, nothing is rendered. The default font's glyphs are 7 pixels wide, its lines 13 high.
#include "gui/widgets/Widgets.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <complex>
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
