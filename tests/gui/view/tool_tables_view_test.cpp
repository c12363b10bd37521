// Two tools as tables, driven through the running view (hidden window, frames without sleeping) by
// SDL events at computed window pixels: the drags "P" refuses, each leaving the polygons and the
// engine's polygon store as they were, with the refusal's popup; and which panels one "E" click
// opens among objects of several kinds typed at the console.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <complex>
#include <cstdio>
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
#include "gui/objects/Polygons.hpp"
#include "gui/objects/ReferencePoints.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/workdir.hpp"

namespace {

using Cd = std::complex<double>;

// The start-up command file begins in the SWITCH menu. One model unit a pixel.
constexpr const char* kAquifer = "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nWIND -240 -180 240 180\n";
constexpr int kWidth = 480, kHeight = 360;

struct Px {
  int x, y;
};

SDL_Event Blank(Uint32 type) {
  SDL_Event e;
  SDL_memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

class ToolTables : public testing::Test {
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
    // One step of the script a frame, also in the frames of the console's nested loop.
    view->Renderer().frameUpdate = [this](float dt) {
      if (!steps.empty() && !view->m_processDialogShown) {
        auto step = std::move(steps.front());
        steps.pop_front();
        if (step) step();
      }
      view->FrameUpdate(dt);
    };
  }
  void TearDown() override {
    view.reset();
    if (dir) dir->leave();
  }

  void Do(std::function<void()> step) { steps.push_back(std::move(step)); }
  void Wait(int frames) { steps.insert(steps.end(), frames, nullptr); }
  // Steps made when this step runs go first (their points depend on the view at that time).
  void DoNow(std::vector<std::function<void()>> now) { steps.insert(steps.begin(), now.begin(), now.end()); }
  void RunScript() {
    Do([this] {
      view->m_confirmExit = false;
      view->RequestExit();
    });
    for (int i = 0; i < 40000 && !steps.empty(); ++i) view->Renderer().runEventLoopPasses(1);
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
  // The frames that type the lines into the console window: for each line the characters, Return
  // and a few frames. The console takes the keyboard first.
  static std::vector<std::function<void()>> Typing(const std::vector<std::string>& lines) {
    std::vector<std::function<void()>> frames;
    frames.push_back([] {
      aem::view->m_showConsole = true;
      ImGui::SetWindowFocus(aem::kConsoleTitle);
    });
    frames.insert(frames.end(), 3, nullptr);
    for (const std::string& line : lines) {
      for (char c : line) {
        SDL_Event e = Blank(SDL_TEXTINPUT);
        e.text.text[0] = c;
        frames.push_back([e] { PushNow(e); });
        frames.push_back(nullptr);
      }
      for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e = Blank(type);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_RETURN;
        e.key.keysym.scancode = SDL_SCANCODE_RETURN;
        frames.push_back([e] { PushNow(e); });
        frames.push_back(nullptr);
      }
      frames.insert(frames.end(), 3, nullptr);
    }
    frames.insert(frames.end(), 5, nullptr);
    return frames;
  }
  // Lines made when the step runs: coordinates of window pixels as the view then maps them.
  void Type(std::function<std::vector<std::string>()> lines) {
    Do([this, lines] { DoNow(Typing(lines())); });
  }
  // Only the canvas under the pointer: no console, toolbar, layer window or Shortcuts window.
  void CanvasOnly() {
    Do([this] {
      aem::g_showLayerDialog = false;
      view->m_showShortcuts = false;
      view->m_showInputToolkit = false;
      view->m_showConsole = false;
    });
    Wait(2);
  }

  static SDL_Event MouseEvent(Uint32 type, int x, int y, bool held = false) {
    SDL_Event e = Blank(type);
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // A press, moves with the left button held, the release: each event a frame of its own.
  static std::vector<std::function<void()>> Dragging(Px from, Px to, int moves) {
    std::vector<SDL_Event> events = {MouseEvent(SDL_MOUSEMOTION, from.x, from.y),
                                     MouseEvent(SDL_MOUSEBUTTONDOWN, from.x, from.y)};
    for (int i = 1; i <= moves; ++i) {
      events.push_back(MouseEvent(SDL_MOUSEMOTION, from.x + (to.x - from.x) * i / moves,
                                  from.y + (to.y - from.y) * i / moves, true));
    }
    events.push_back(MouseEvent(SDL_MOUSEBUTTONUP, to.x, to.y));
    std::vector<std::function<void()>> frames;
    for (const SDL_Event& e : events) {
      frames.push_back([e] { PushNow(e); });
      frames.push_back(nullptr);
    }
    frames.insert(frames.end(), 2, nullptr);
    return frames;
  }
  void MouseDrag(Px from, Px to, int moves) { Do([this, from, to, moves] { DoNow(Dragging(from, to, moves)); }); }
  void MouseClick(Px at) { MouseDrag(at, at, 0); }

  // The world point the view gives a window pixel, as a tool takes it.
  Cd ToolPoint(Px p) const {
    const glm::vec2 w = view->WorldPoint(glm::vec2(static_cast<float>(p.x), static_cast<float>(p.y)));
    return aem::MousePoint(w.x, w.y);
  }
  // The pixel's point typed at the console: the engine reads it back exactly.
  std::string Typed(Px p) const {
    char text[80];
    const Cd z = ToolPoint(p);
    std::snprintf(text, sizeof text, "%.17g %.17g", z.real(), z.imag());
    return text;
  }
  std::string Typed(std::initializer_list<Px> pixels) const {
    std::string text;
    for (const Px& p : pixels) text += (text.empty() ? "" : " ") + Typed(p);
    return text;
  }
  // The left end of the last line of a window (its "OK").
  static bool ButtonAt(const std::string& window, float& x, float& y) {
    const ImGuiWindow* w = ImGui::FindWindowByName(window.c_str());
    if (w == nullptr || !w->Active) return false;
    const ImGuiStyle& style = ImGui::GetStyle();
    x = w->Pos.x + style.WindowPadding.x + 10.0f;
    y = w->Pos.y + w->Size.y - style.WindowPadding.y - ImGui::GetFrameHeight() * 0.5f;
    return true;
  }
  // A click on the OK of the window, found when the step runs.
  void ClickOk(std::function<std::string()> window) {
    Do([this, window] {
      float x = 0, y = 0;
      const std::string name = window();
      if (!ButtonAt(name, x, y)) {
        ADD_FAILURE() << "no OK to click in \"" << name << "\"";
        return;
      }
      DoNow(Dragging({static_cast<int>(x), static_cast<int>(y)}, {static_cast<int>(x), static_cast<int>(y)}, 0));
    });
    Wait(3);
  }
  // The popups the message queue shows, their texts.
  std::vector<std::string> Popups() const { return view->Messages().m_message; }

  std::unique_ptr<gui_test::WorkDir> dir;
  std::unique_ptr<aem::NurvaView> view;
  std::deque<std::function<void()>> steps;
};

// [SECTION] "P" refusals
// The nodes of every polygon of the lists, and what the engine holds: its polygon store and the
// given area element's control point and corners.
struct PolygonState {
  std::vector<std::vector<Cd>> nodes, elements, engine;
  std::vector<double> arel;
  bool operator==(const PolygonState&) const = default;
};

PolygonState StateOf(aem::ArrayContainer_c& lists) {
  PolygonState s;
  for (std::int32_t i = 0; i < lists.Polygons().Count(); ++i) {
    const auto* q = static_cast<const aem::Polygon_c*>(lists.Polygons()[i]);
    std::vector<Cd> nodes;
    for (std::int32_t k = 0; k < q->GetNodeCount(); ++k) nodes.push_back(q->GetNode(k));
    s.nodes.push_back(nodes);
    std::vector<Cd> elements;
    for (const aem::PolyElement_c* e : q->AreaElements()) elements.push_back(e->GetPosition());
    s.elements.push_back(elements);
  }
  for (std::int32_t p = 1; p <= aem::ENGbnpolygoncount(); ++p) {
    std::vector<Cd> v(aem::ENGbnmaxvertices() + 1);
    std::int32_t count = 0, length = 0, key[33] = {};
    aem::ENGbnfetchpolygon(v.data(), count, key, length, p);
    v.resize(count);
    s.engine.push_back(v);
  }
  for (std::int32_t n = 1; n <= aem::ENGarcountgiven(); ++n) {
    std::int32_t layer = 0, top = 0, bed = 0, k = n, label[aem::kEngineLabelLength] = {}, length = 0;
    double point[2] = {}, z[4][2] = {}, porosity = 0, thickness = 0, c1 = 0, c2 = 0, hs = 0, h1 = 0, h2 = 0, q = 0;
    aem::ENGargetelement(1, layer, top, bed, k, point, z[0], z[1], z[2], z[3], porosity, thickness, c1, c2, hs, h1, h2,
                         q, label, length);
    s.arel.insert(s.arel.end(), {point[0], point[1]});
    for (const auto& corner : z) s.arel.insert(s.arel.end(), {corner[0], corner[1]});
  }
  return s;
}

// The index of the polygon's node at the point (-1 when none).
int NodeIndex(const aem::Polygon_c* q, Cd at) {
  for (int k = 0; k < q->GetNodeCount(); ++k) {
    if (q->GetNode(k) == at) return k;
  }
  return -1;
}

std::string Show(const PolygonState& s) {
  std::ostringstream out;
  out.precision(17);
  for (const auto* list : {&s.nodes, &s.elements, &s.engine}) {
    out << (list == &s.nodes ? "lists:" : list == &s.elements ? " elements:" : " engine:");
    for (const auto& q : *list) {
      out << " [";
      for (const Cd& z : q) out << " " << z.real() << "," << z.imag();
      out << " ]";
    }
  }
  out << " arel:";
  for (double v : s.arel) out << " " << v;
  return out.str();
}

// A square with a resistance varel near its second corner, a triangle and an AREL polygon (a given
// area element), typed at the console at pixel points; then "P" drags by mouse events. Each refused
// drag shows its popup (or none), ends the drag and leaves every polygon, the engine's polygon store
// and the area element as they were; the accepted drag at the end moves the node in both.
TEST_F(ToolTables, PolygonJointToolRefusesTheseDrags) {
  static constexpr Px kSquare[] = {{60, 60}, {200, 60}, {200, 160}, {60, 160}};
  static constexpr Px kVarel{185, 75};
  static constexpr Px kTriangle[] = {{280, 60}, {400, 60}, {340, 150}};
  static constexpr Px kArel[] = {{60, 220}, {180, 220}, {180, 320}, {60, 320}};
  Wait(20);
  Do([this] { ASSERT_TRUE(view->initializedNurva); });
  Type([this] {
    return std::vector<std::string>{"POLY", "INPUT SQ", Typed(kSquare[0]), Typed(kSquare[1]), Typed(kSquare[2]),
                                    Typed(kSquare[3]), "INPUT TRI", Typed(kTriangle[0]), Typed(kTriangle[1]),
                                    Typed(kTriangle[2]), "RETU", "VARE", "POLY SQ", "RESI",
                                    Typed(kVarel) + " 100 25", "RETU", "AREL", "GIVE",
                                    Typed({kArel[0], kArel[1], kArel[2], kArel[3]}) + " -0.0001 [infil]", "RETU"};
  });
  CanvasOnly();
  Do([this] {
    if (view->m_arrays->Polygons().Count() != 3) {
      for (const auto& l : view->Console().m_lines) std::fprintf(stderr, "%s\n", l.c_str());
    }
    ASSERT_EQ(view->m_arrays->Polygons().Count(), 3);
    // Typed at the pixels' points: a press on a node's pixel leaves the node where it is.
    const auto* square = static_cast<const aem::Polygon_c*>(view->m_arrays->Polygons()[0]);
    ASSERT_EQ(square->GetNodeCount(), 4);
    for (const Px& corner : kSquare) ASSERT_GE(NodeIndex(square, ToolPoint(corner)), 0) << corner.x << "," << corner.y;
    ASSERT_EQ(aem::ENGbnpolygoncount(), 2);
    ASSERT_EQ(aem::ENGarcountgiven(), 1);
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("P"));
  });

  struct Case {
    const char* name;
    Px from, to;
    int moves;
    const char* popup;  // nullptr: none
  };
  namespace msg = aem::polygon_msg;
  static const Case kCases[] = {
      {"a square's corner dragged across its opposite side", kSquare[3], {240, 110}, 1, nullptr},
      {"a square's corner dragged past its varel", kSquare[1], {150, 110}, 1, msg::kElementOutside},
      {"a triangle's corner onto its neighbour", kTriangle[0], {394, 64}, 1, msg::kRemoveThree},
      {"the side of an AREL polygon", {120, 220}, {120, 190}, 2, msg::kInsertArel},
      {"an AREL corner onto its neighbour", kArel[0], {172, 224}, 1, msg::kRemoveArel},
      {"an AREL corner that leaves the control point outside", kArel[0], {165, 305}, 1, msg::kArelOutside},
  };
  // Shared between the steps of the script (which run after this function has queued them).
  static PolygonState before;
  for (const Case& c : kCases) {
    Do([this] { before = StateOf(*view->m_arrays); });
    MouseDrag(c.from, c.to, c.moves);
    Wait(5);
    Do([this, &c] {
      SCOPED_TRACE(c.name);
      const auto* tool = dynamic_cast<const aem::PolygonJointTool_c*>(view->CurrentToolkit()->CurrentTool());
      ASSERT_NE(tool, nullptr);
      EXPECT_FALSE(tool->Dragging());
      EXPECT_TRUE(tool->GrabbedNodes().empty());
      EXPECT_EQ(Popups(), c.popup ? std::vector<std::string>{c.popup} : std::vector<std::string>{});
      const PolygonState after = StateOf(*view->m_arrays);
      EXPECT_EQ(after, before) << "before: " << Show(before) << "\nafter:  " << Show(after);
    });
    if (c.popup != nullptr) {
      ClickOk([this] { return view->Messages().m_messageName.empty() ? std::string() : view->Messages().m_messageName[0]; });
      Wait(3);
      Do([this, &c] { EXPECT_TRUE(Popups().empty()) << c.name << ": the popup's OK closes it"; });
    }
  }

  // A crossing reached in steps: the node stays at the last step that was accepted, in the lists
  // and in the engine. Then an accepted drag of the third corner outwards; the engine follows.
  struct Moved {
    Px from, to, at;
  };
  static constexpr Moved kMoves[] = {{kSquare[3], {240, 110}, {180, 127}}, {kSquare[2], {230, 190}, {230, 190}}};
  for (const Moved& m : kMoves) {
    Do([this] { before = StateOf(*view->m_arrays); });
    MouseDrag(m.from, m.to, 3);
    Wait(5);
    Do([this, &m] {
      EXPECT_TRUE(Popups().empty());
      PolygonState expected = before;
      for (auto* list : {&expected.nodes, &expected.engine}) {
        std::replace((*list)[0].begin(), (*list)[0].end(), ToolPoint(m.from), ToolPoint(m.at));
      }
      const PolygonState after = StateOf(*view->m_arrays);
      EXPECT_EQ(after, expected) << "expected: " << Show(expected) << "\nafter:    " << Show(after);
    });
  }
  RunScript();
}

}  // namespace
