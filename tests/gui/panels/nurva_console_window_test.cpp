// The "Command Console" window in a headless Dear ImGui context (font atlas built, nothing
// rendered): the engine waits in the console's nested loop while frames run; text typed into the
// input line and Enter hand the line over, a click outside the window or hiding it ends the loop
// without a line. No engine run is needed: the console is marked busy as an engine run marks it.
#include "gui/panels/NurvaConsoleWindow.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <map>
#include <string>

#include "gui/core/NurvaConsole.hpp"
#include "gui/widgets/Widgets.hpp"
#include "tests/gui/support/console_fakes.hpp"

namespace {

constexpr int kEnterKey = 13;
constexpr const char* kTitle = "Command Console";

// Runs window frames as the program's nested loop does; before frame n it applies the input
// scripted for n.
class FramePump : public aem::EventPump {
 public:
  std::function<void()> frame;
  std::map<int, std::function<void()>> input;
  int frames = 0;
  static constexpr int kMaxFrames = 60;

  void StartSubLoop() override {
    stop_ = false;
    while (!stop_ && frames < kMaxFrames) {
      if (auto it = input.find(frames); it != input.end()) it->second();
      frame();
      ++frames;
    }
  }
  void StopSubLoop() override { stop_ = true; }
  bool MayNest() const override { return true; }

 private:
  bool stop_ = false;
};

class ConsoleWindow : public testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1130, 625);
    io.DeltaTime = 1.0f / 60.0f;
    for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = 100 + k;
    io.KeyMap[ImGuiKey_Enter] = kEnterKey;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    io.MousePos = ImVec2(1000, 500);  // over the console window
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->AddFontDefault();
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    pump.frame = [this] { Frame(); };
  }
  void TearDown() override { ImGui::DestroyContext(); }

  void Frame() {
    ImGui::NewFrame();
    window.Draw(kTitle, visible, escapePressed, false);
    ImGui::Render();
  }

  // Characters before frame n, Enter down at n + 1 and up at n + 2.
  void TypeAt(int n, const char* text) {
    pump.input[n] = [text] { ImGui::GetIO().AddInputCharactersUTF8(text); };
    pump.input[n + 1] = [] { ImGui::GetIO().KeysDown[kEnterKey] = true; };
    pump.input[n + 2] = [] { ImGui::GetIO().KeysDown[kEnterKey] = false; };
  }
  // A click on the empty area left of the window at frame n.
  void ClickOutsideAt(int n) {
    pump.input[n] = [] {
      ImGui::GetIO().MousePos = ImVec2(20, 20);
      ImGui::GetIO().MouseDown[0] = true;
    };
    pump.input[n + 1] = [] { ImGui::GetIO().MouseDown[0] = false; };
  }

  console_testing::FakeView view;
  FramePump pump;
  aem::NurvaConsole console{pump, view};
  aem::NurvaConsoleWindow window{console};
  bool visible = true;
  bool escapePressed = false;
};

TEST_F(ConsoleWindow, TypedLineAndEnterEndTheNestedLoop) {
  console.SetInsideEngine(true);  // the engine waits for its next line
  TypeAt(3, "HEAD 1 2  ");
  const std::string line = console.PullAndPrepareCommand();
  EXPECT_EQ(line, "HEAD 1 2");
  EXPECT_LT(pump.frames, FramePump::kMaxFrames);
  EXPECT_FALSE(console.InNestedLoop());
  EXPECT_TRUE(console.InputLine().empty());
  EXPECT_EQ(console.Entry(), aem::NurvaEntry::User);
  // While the window has focus the keys go to the input line, not to keyboard navigation.
  EXPECT_TRUE(console.WindowFocused());
  EXPECT_FALSE(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard);
}

TEST_F(ConsoleWindow, ClickOutsideEndsTheNestedLoopWithoutALine) {
  console.SetInsideEngine(true);
  ClickOutsideAt(3);
  const std::string line = console.PullAndPrepareCommand();
  EXPECT_EQ(line, "");
  EXPECT_LT(pump.frames, FramePump::kMaxFrames);
  EXPECT_FALSE(console.InNestedLoop());
  // The engine climbs out: "ret" words follow.
  EXPECT_EQ(console.Entry(), aem::NurvaEntry::Return);
  EXPECT_EQ(console.PullAndPrepareCommand(), "ret");
  EXPECT_FALSE(console.WindowFocused());
  EXPECT_TRUE(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard);
}

TEST_F(ConsoleWindow, HidingTheWindowEndsTheNestedLoop) {
  console.SetInsideEngine(true);
  pump.input[2] = [this] { visible = false; };
  EXPECT_EQ(console.PullAndPrepareCommand(), "");
  EXPECT_EQ(pump.frames, 3);
}

TEST_F(ConsoleWindow, LineTypedWhileIdleRunsOnTheNextUpdate) {
  // No engine run: Enter only marks the line for the next update.
  for (int i = 0; i < 3; ++i) Frame();
  ImGui::GetIO().AddInputCharactersUTF8("  aqui");
  Frame();
  ImGui::GetIO().KeysDown[kEnterKey] = true;
  Frame();
  ImGui::GetIO().KeysDown[kEnterKey] = false;
  EXPECT_TRUE(console.SubmittedLineWaits());
  EXPECT_EQ(console.PendingLine(), "  aqui");  // leading blanks kept
}

TEST_F(ConsoleWindow, SizeAnchorAndManyLines) {
  for (int i = 0; i < 100000; ++i) console.AddLine("line " + std::to_string(i) + " %s %n");
  Frame();
  Frame();
  const ImGuiWindow* w = ImGui::FindWindowByName(kTitle);
  ASSERT_NE(w, nullptr);
  const ImVec2 size = aem::CharSize(83.1f, 25.32f);
  EXPECT_EQ(w->Size.x, size.x);
  EXPECT_EQ(w->Size.y, size.y);
  EXPECT_EQ(w->Pos.x + w->Size.x, 1130.0f);
  EXPECT_EQ(w->Pos.y + w->Size.y, 625.0f);
  EXPECT_FALSE(console.ScrollRequested());
  // Escape recorded by the view closes the focused window.
  escapePressed = true;
  Frame();
  EXPECT_FALSE(visible);
  EXPECT_FALSE(escapePressed);
}

}  // namespace
