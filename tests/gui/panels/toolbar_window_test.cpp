// The toolbar window in a headless Dear ImGui context (default font: glyphs 7 pixels wide, lines
// 13 high): six tools in three rows of two buttons, a click on a button selects and a second click
// deselects, the right button opens the current tool's options, and Escape first deselects the
// tool, then closes the toolbar.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <memory>
#include <vector>

#include "gui/tools/Tools.hpp"

namespace {

class Toolbar : public testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(800, 600);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->AddFontDefault();
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    for (const char* label : {"CR", "##8", "TR", "##9", "Z", "##10"}) {
      tools.push_back(std::make_unique<aem::BlankTool_c>(label, "", &kit));
    }
  }
  void TearDown() override { ImGui::DestroyContext(); }

  // One frame with the mouse at (x, y), the buttons as given.
  void Frame(float x, float y, bool left = false, bool right = false) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    io.MouseDown[0] = left;
    io.MouseDown[1] = right;
    ImGui::NewFrame();
    kit.ShowToolbar(open, escape, false, 0.0f);
    ImGui::EndFrame();
  }
  void Click(float x, float y) {
    Frame(x, y);
    Frame(x, y, true);
    Frame(x, y);
  }
  // The centre of the button of tool i: two columns of 31 x 20 pixels below the title bar (19),
  // window margins 4.9 x 3.9, spacing 4.2 x 3.9.
  static ImVec2 Button(int i) {
    return {4.9f + static_cast<float>(i % 2) * 35.2f + 15.5f, 19.0f + 3.9f + static_cast<float>(i / 2) * 23.9f + 10.0f};
  }

  aem::Toolkit_c kit{"Result"};
  std::vector<std::unique_ptr<aem::Tool_c>> tools;
  bool open = true;
  bool escape = false;
};

TEST_F(Toolbar, SixToolsMakeThreeRowsOfTwo) {
  Frame(-100, -100);
  Frame(-100, -100);
  const ImGuiWindow* w = ImGui::FindWindowByName("Result");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Pos.x, 0.0f);
  EXPECT_EQ(w->Pos.y, 0.0f);
  // Two buttons across, three down.
  EXPECT_NEAR(w->Size.x, 2 * 4.9f + 2 * 31.0f + 4.2f, 2.0f);
  EXPECT_GE(w->Size.y, 19.0f + 3 * 20.0f + 2 * 3.9f);
  EXPECT_LT(w->Size.y, 19.0f + 4 * 20.0f);
}

TEST_F(Toolbar, ClicksRightButtonAndEscape) {
  Frame(-100, -100);
  Frame(-100, -100);
  Click(Button(3).x, Button(3).y);
  EXPECT_EQ(kit.CurrentTool(), tools[3].get());
  Click(Button(4).x, Button(4).y);
  EXPECT_EQ(kit.CurrentTool(), tools[4].get());
  Click(Button(4).x, Button(4).y);
  EXPECT_EQ(kit.CurrentTool(), nullptr) << "a second click deselects";

  Click(Button(0).x, Button(0).y);
  ASSERT_EQ(kit.CurrentTool(), tools[0].get());
  Frame(Button(1).x, Button(1).y, false, false);
  Frame(Button(1).x, Button(1).y, false, true);
  Frame(Button(1).x, Button(1).y, false, false);
  EXPECT_TRUE(tools[0]->OptionsOpen()) << "the right button opens the current tool's options";
  EXPECT_EQ(kit.CurrentTool(), tools[0].get());

  escape = true;
  Frame(-100, -100);
  EXPECT_EQ(kit.CurrentTool(), nullptr);
  EXPECT_FALSE(escape) << "consumed by the tool";
  EXPECT_TRUE(open);
  escape = true;
  Frame(-100, -100);
  EXPECT_FALSE(open) << "without a current tool Escape closes the focused toolbar";
}

}  // namespace
