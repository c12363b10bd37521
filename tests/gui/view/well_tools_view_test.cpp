// The well tools in the running view (hidden window): "+WL" switched to given wells in its options
// window places a well by a click at a computed screen point, its panel's OK pushes it and its
// marker shows; "WL" drags it with the mouse and the engine's well follows. The surface resistance
// panel of an aquitard point takes a new value typed into its field.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/External.hpp"
#include "gui/NurvaView.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Settings.hpp"
#include "gui/objects/Aquitards.hpp"
#include "gui/objects/WellTools.hpp"
#include "gui/objects/Wells.hpp"
#include "gui/widgets/Widgets.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/images.hpp"
#include "tests/gui/support/workdir.hpp"
#include "tests/gui/view/played_session.hpp"

namespace {

// The start-up command file begins in the SWITCH menu.
constexpr const char* kAquifer =
    "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nWIND -1000 -1000 1000 1000\n";
constexpr int kWidth = 480, kHeight = 360;
constexpr gui_test::Rgba kInputBackground{150, 150, 150, 255};

SDL_Event Blank(Uint32 type) {
  SDL_Event e;
  SDL_memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

class WellToolsInView : public testing::Test {
 protected:
  void SetUp() override {
    gui_test::RequireDisplay();
    if (IsSkipped() || HasFailure()) return;
    dir = std::make_unique<gui_test::WorkDir>("{}", kAquifer);
    dir->enter();
    std::ostringstream out, err;
    aem::Settings settings = aem::ReadSettings("settings.json", out, err).settings;
    settings.hidden = true;
    settings.testing = true;
    settings.size = {kWidth, kHeight};
    view = std::make_unique<aem::NurvaView>();
    aem::view = view.get();
    view->Setup(settings);
    view->Renderer().SetMinimalRendering(false);
    view->Renderer().frameUpdate = [this](float dt) {
      if (!steps.empty() && !view->m_processDialogShown) {
        auto step = std::move(steps.front());
        steps.pop_front();
        if (step) step();
      }
      view->FrameUpdate(dt);
    };
    aem::SetItemLocator(true);
  }
  void TearDown() override {
    aem::SetItemLocator(false);
    view.reset();
    if (dir) dir->leave();
  }
  void Do(std::function<void()> step) { steps.push_back(std::move(step)); }
  void Wait(int frames) { steps.insert(steps.end(), frames, nullptr); }
  void RunScript() {
    Do([this] {
      view->m_confirmExit = false;
      view->RequestExit();
    });
    for (int i = 0; i < 20000 && !steps.empty(); ++i) view->Renderer().runEventLoopPasses(1);
    EXPECT_TRUE(steps.empty()) << steps.size() << " steps left";
    view->Renderer().runEventLoopPasses(5);
  }
  static void PushNow(SDL_Event e) {
    const Uint32 window = SDL_GetWindowID(aem::view->Renderer().getSDLWindow());
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: e.key.windowID = window; break;
      case SDL_TEXTINPUT: e.text.windowID = window; break;
      case SDL_MOUSEMOTION: e.motion.windowID = window; break;
      default: e.button.windowID = window; break;
    }
    SDL_PushEvent(&e);
  }
  void Key(SDL_Keycode sym) {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
      SDL_Event e = Blank(type);
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = sym;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
      Do([e] { PushNow(e); });
      Wait(1);
    }
  }
  void Text(const std::string& text) {
    for (char c : text) {
      SDL_Event e = Blank(SDL_TEXTINPUT);
      e.text.text[0] = c;
      Do([e] { PushNow(e); });
      Wait(1);
    }
  }
  // Lines typed at the console.
  void TypeLines(const std::vector<std::string>& lines) {
    Do([] { ImGui::SetWindowFocus(aem::kConsoleTitle); });
    Wait(3);
    for (const std::string& line : lines) {
      Text(line);
      Key(SDLK_RETURN);
      Wait(3);
    }
    Wait(5);
  }
  static SDL_Event Motion(float x, float y, bool held) {
    SDL_Event e = Blank(SDL_MOUSEMOTION);
    e.motion.x = static_cast<Sint32>(x);
    e.motion.y = static_cast<Sint32>(y);
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    return e;
  }
  static SDL_Event Button(Uint32 type, float x, float y) {
    SDL_Event e = Blank(type);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
    return e;
  }
  // Press at one window point, move through to another and release there, a frame between events.
  void Drag(float x1, float y1, float x2, float y2) {
    for (const SDL_Event& e : {Motion(x1, y1, false), Button(SDL_MOUSEBUTTONDOWN, x1, y1),
                               Motion((x1 + x2) / 2, (y1 + y2) / 2, true), Motion(x2, y2, true),
                               Button(SDL_MOUSEBUTTONUP, x2, y2)}) {
      Do([e] { PushNow(e); });
      Wait(1);
    }
    Wait(3);
  }
  void Click(float x, float y) { Drag(x, y, x, y); }
  // A click on an item the widgets noted, found when the step runs.
  void ClickItem(const std::string& label) {
    Do([this, label] {
      ImVec2 c;
      if (!aem::FindItem(label, c)) {
        ADD_FAILURE() << "nothing to click: " << label;
        return;
      }
      std::deque<std::function<void()>> frames;
      for (const SDL_Event& e : {Motion(c.x, c.y, false), Button(SDL_MOUSEBUTTONDOWN, c.x, c.y),
                                 Button(SDL_MOUSEBUTTONUP, c.x, c.y)}) {
        frames.push_back([e] { PushNow(e); });
        frames.push_back(nullptr);
      }
      steps.insert(steps.begin(), frames.begin(), frames.end());
    });
    Wait(4);
  }
  bool WindowOpen(const std::string& name) {
    const ImGuiWindow* w = ImGui::FindWindowByName(name.c_str());
    return w != nullptr && w->Active;
  }
  std::complex<double> World(int px, int py) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view->Canvas().Coordinates().GetStoredWindow(x1, y1, x2, y2);
    return {x1 + (px + 0.5) / kWidth * (x2 - x1), y2 - (py + 0.5) / kHeight * (y2 - y1)};
  }
  void Capture(std::function<void(const gui_test::Image&)> check) {
    Wait(2);
    Do([this] { view->RequestCapture(); });
    Wait(3);
    imageChecks.push_back(std::move(check));
  }
  void CheckCaptures() {
    for (std::size_t i = 0; i < imageChecks.size(); ++i) {
      std::string error;
      const auto image = gui_test::LoadPng(dir->file("capture" + std::to_string(i + 1) + ".png"), &error);
      ASSERT_TRUE(image) << error;
      imageChecks[i](*image);
    }
  }
  static bool Drawn(const gui_test::Image& image, int x, int y, int radius) {
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        if (!image.contains(x + dx, y + dy)) continue;
        const gui_test::Rgba c = image.at(x + dx, y + dy);
        if (std::abs(c.r - kInputBackground.r) + std::abs(c.g - kInputBackground.g) +
                std::abs(c.b - kInputBackground.b) > 30) {
          return true;
        }
      }
    }
    return false;
  }
  // The engine's first given well.
  static std::complex<double> EngineWell() {
    std::int32_t layer = 1, index = 1, label[aem::kEngineLabelLength] = {}, count = 0;
    double x = 0, y = 0, radius = 0, discharge = 0;
    aem::ENGwlgetgiven(layer, index, x, y, radius, discharge, label, count);
    return {x, y};
  }

  std::unique_ptr<gui_test::WorkDir> dir;
  std::unique_ptr<aem::NurvaView> view;
  std::deque<std::function<void()>> steps;
  std::vector<std::function<void(const gui_test::Image&)>> imageChecks;
};

TEST_F(WellToolsInView, AddAWellByAClickThenDragIt) {
  static constexpr int sx = 330, sy = 250, tx = 150, ty = 120;
  Wait(20);
  Do([this] {
    ASSERT_TRUE(view->initializedNurva);
    aem::g_showLayerDialog = false;
    aem::g_showAddWellToolDialog = true;
    view->m_showConsole = false;  // it would cover the canvas under the clicks
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("+WL"));
  });
  Wait(5);
  Do([this] { EXPECT_TRUE(WindowOpen("Select Well Type")); });
  ClickItem("Given-Strength Wells");
  ClickItem("Select Well Type Close");
  Do([this] {
    EXPECT_FALSE(WindowOpen("Select Well Type"));
    auto* tool = dynamic_cast<aem::AddWellTool_c*>(view->CurrentToolkit()->CurrentTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->m_wellType, 1);
  });
  Click(sx, sy);
  Wait(5);
  Do([this] { EXPECT_TRUE(WindowOpen(aem::well_msg::kGivenTitle)); });
  ClickItem(std::string(aem::well_msg::kGivenTitle) + " OK");
  Wait(5);
  Do([this] {
    EXPECT_FALSE(WindowOpen(aem::well_msg::kGivenTitle));
    aem::FixedKindLists& given = view->m_arrays->Fixed(aem::FixedKind::kGivenWells);
    ASSERT_EQ(given.all.Count(), 1);
    auto* well = static_cast<aem::GivenWell_c*>(given.all[0]);
    EXPECT_STREQ(well->LabelText(), "[#1]");
    EXPECT_EQ(well->GetDischarge(), 1.0);
    EXPECT_LT(std::abs(well->GetPosition() - World(sx, sy)), 6.0);
    EXPECT_EQ(aem::ENGwlcountgiven(), 1);
    EXPECT_LT(std::abs(EngineWell() - World(sx, sy)), 6.0) << "pushed after the OK";
  });
  Capture([](const gui_test::Image& image) {
    EXPECT_TRUE(Drawn(image, sx, sy, 1)) << "no well marker at " << sx << "," << sy;
    EXPECT_FALSE(Drawn(image, tx, ty, 3)) << "nothing at the drop point yet";
  });

  Do([this] { ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("WL")); });
  Wait(3);
  Drag(sx, sy, tx, ty);
  Wait(5);
  Do([this] {
    auto* well = static_cast<aem::GivenWell_c*>(view->m_arrays->Fixed(aem::FixedKind::kGivenWells).all[0]);
    EXPECT_LT(std::abs(well->GetPosition() - World(tx, ty)), 6.0);
    EXPECT_FALSE(view->m_arrays->IsHighlighted(well));
    EXPECT_LT(std::abs(EngineWell() - World(tx, ty)), 6.0) << "the engine's well moved";
  });
  Capture([](const gui_test::Image& image) {
    EXPECT_TRUE(Drawn(image, tx, ty, 1)) << "no well marker at the drop point";
    EXPECT_FALSE(Drawn(image, sx, sy, 3)) << "the marker left its old place";
  });
  RunScript();
  CheckCaptures();
}

// An aquitard point typed at the console: its panel takes a new resistance, which the next push
// hands to the engine.
TEST_F(WellToolsInView, TheSurfaceResistancePanelTakesANewValue) {
  Wait(20);
  Do([this] {
    ASSERT_TRUE(view->initializedNurva);
    aem::g_showLayerDialog = false;
  });
  TypeLines({"POLY", "INPU BIG", "-500 -500", "500 -500", "500 500", "-500 500", "RETU", "ATAR", "POLY BIG", "TOP",
             "RRES", "0 0 500 [r1]", "100 100 600", "RETU"});
  Do([this] {
    ASSERT_EQ(view->m_arrays->Fixed(aem::FixedKind::kResistanceAquitards).all.Count(), 2)
        << testing::PrintToString(view->Console().m_lines);
    view->OpenPropertyDialog(view->m_arrays->Fixed(aem::FixedKind::kResistanceAquitards).all[0]);
  });
  Wait(5);
  Do([this] { EXPECT_TRUE(WindowOpen(aem::aquitard_msg::kResistanceTitle)); });
  Key(SDLK_TAB);
  Key(SDLK_TAB);
  Text("750");
  Wait(3);
  ClickItem(std::string(aem::aquitard_msg::kResistanceTitle) + " OK");
  Wait(5);
  Do([this] {
    EXPECT_FALSE(WindowOpen(aem::aquitard_msg::kResistanceTitle));
    auto* point =
        static_cast<aem::ATSingle_c*>(view->m_arrays->Fixed(aem::FixedKind::kResistanceAquitards).all[0]);
    EXPECT_EQ(point->m_value, 750.0);
    EXPECT_STREQ(point->LabelText(), "[r1]");
    EXPECT_FALSE(view->m_arrays->IsHighlighted(point));
    std::int32_t layer = 0, top = 0, n = 1, rows = 0, polygon = 0, length = 0, label[16] = {};
    double position[2] = {}, delta = 0, value = 0, first[1] = {}, second[1] = {};
    aem::ENGatgetelement(aem::kAtKindResistance, layer, top, n, position, delta, value, first, second, rows, polygon,
                         label, length);
    EXPECT_EQ(value, 750.0) << "pushed on a frame after the OK";
  });
  RunScript();
}

}  // namespace

namespace {

// [SECTION] The recorded session
// tests/gui/recordings/well-tools-session.actions: "+WL" places a given well and, switched back to
// head wells in its options window, a head well by clicks; "WL" drags the given well down; Solve,
// Project > Save and the head at (300, 0) at the console.
TEST(WellToolsSession, PlacesAndDragsWellsSolvesAndSaves) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::PlayedSession session("well-tools-session", "\"testing\": true, \"auto-toggle results mode\": false");
  ASSERT_TRUE(session.view);
  const bool ended = session.PlayToTheEnd();
  aem::NurvaView& view = *session.view;
  ASSERT_TRUE(ended) << "the recording ends with the close request";

  // The window points of the clicks and the drop in world coordinates.
  int width = 0, height = 0;
  SDL_GetWindowSize(view.Renderer().getSDLWindow(), &width, &height);
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  view.Canvas().Coordinates().GetStoredWindow(x1, y1, x2, y2);
  auto world = [&](int px, int py) {
    return std::complex<double>(x1 + (px + 0.5) / width * (x2 - x1), y2 - (py + 0.5) / height * (y2 - y1));
  };
  const double pixel = (x2 - x1) / width;
  aem::FixedKindLists& given = view.m_arrays->Fixed(aem::FixedKind::kGivenWells);
  aem::FixedKindLists& head = view.m_arrays->Fixed(aem::FixedKind::kHeadWells);
  ASSERT_EQ(given.all.Count(), 1);
  ASSERT_EQ(head.all.Count(), 1);
  auto* g = static_cast<aem::GivenWell_c*>(given.all[0]);
  auto* h = static_cast<aem::HeadWell_c*>(head.all[0]);
  EXPECT_STREQ(g->LabelText(), "[#1]");
  EXPECT_STREQ(h->LabelText(), "[#2]");
  EXPECT_LT(std::abs(g->GetPosition() - world(300, 320)), 3 * pixel);
  EXPECT_LT(std::abs(h->GetPosition() - world(420, 200)), 3 * pixel);
  EXPECT_EQ(h->GetHead(), 10.0);
  // The engine's given well where the drag left it.
  std::int32_t layer = 1, index = 1, label[aem::kEngineLabelLength] = {}, count = 0;
  double x = 0, y = 0, radius = 0, discharge = 0;
  aem::ENGwlgetgiven(layer, index, x, y, radius, discharge, label, count);
  EXPECT_EQ(std::complex<double>(x, y), g->GetPosition());
  EXPECT_EQ(discharge, 1.0);
  EXPECT_EQ(radius, static_cast<double>(0.03f));
  const std::string saved = session.dir->read("wells.dat");
  EXPECT_NE(saved.find("  given\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find(" 1.00000e+00 0.030000 [#1]\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find(" 10.000000 0.030000 [#2]\n"), std::string::npos) << saved;
  // CHECK's head line after "head 300 0".
  const auto& lines = view.Console().m_lines;
  const auto asked = std::find(lines.begin(), lines.end(), "head 300 0");
  ASSERT_NE(asked, lines.end());
  bool answered = false;
  for (auto l = asked + 1; l != lines.end() && !answered; ++l) {
    std::istringstream fields(*l);
    double n = 0, px = 0, py = 0, value = 0;
    answered = static_cast<bool>(fields >> n >> px >> py >> value) && px == 300.0;
  }
  EXPECT_TRUE(answered) << "the head line after \"head 300 0\"";

  view.m_showConsole = false;
  session.view.reset();
  const std::filesystem::path reference = std::filesystem::path(NURVA_GUI_REFERENCE_DIR) / "well-tools-session.png";
  if (std::getenv("NURVA_UPDATE_REFERENCE") != nullptr) {
    std::filesystem::copy_file(session.dir->file("capture1.png"), reference,
                               std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_TRUE(gui_test::MatchesReference(session.dir->file("capture1.png"), reference, {8, 0.002}));
}

}  // namespace
