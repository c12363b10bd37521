// The canvas's line stores filled by the real engine through the window's callbacks: a model with
// wells and a line sink, contoured, with pathlines, typed into the console. The headless program's
// call log of the same script, read as the canvas routes lines (contour sets, marks, pathlines; the
// model list only while a frame is drawn), gives per store the same segments, colours and levels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui/core/External.hpp"
#include "gui/core/Canvas.hpp"
#include "gui/core/ModelLists.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "tests/gui/core/engine_setup.hpp"
#include "tests/gui/support/console_fakes.hpp"
#include "tests/support/fixtures.hpp"

namespace {

using aem::RecordedLines;
using Segments = std::vector<RecordedLines::Segment>;

const std::vector<std::string> kScript = {
    "AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU", "GIVE", "UNIF 0.5 0", "RETU", "WELL", "GIVE",
    "0 0 500 0.3", "200 300 200 0.3", "RETU", "LINE", "HEAD", "600 -400 600 400 30", "RETU", "REFE", "-2000 0 36",
    "RETU", "SOLV", "WIND -1000 -1000 1000 1000", "GRID", "GRID 20", "PLOT", "D 6", "TRAC", "CURS OFF", "SET",
    "BACK ON", "RETU", "STAR", "0 0 WGEN 4", "CONT", "RETU", "STOP"};

// The canvas of the window, with markers kept as calls.
class MarkerCanvas : public aem::GraphicsWindow {
 public:
  using aem::GraphicsWindow::GraphicsWindow;
  std::vector<std::string> markers;
  void DrawMarker(aem::MarkerShape shape, const std::complex<double>& p, double size) override {
    std::ostringstream s;
    s << static_cast<int>(shape) << " " << static_cast<float>(p.real()) << " " << static_cast<float>(p.imag()) << " "
      << size;
    markers.push_back(s.str());
  }
};

// The stores as the call log fills them.
struct LoggedStores {
  std::vector<Segments> contourSets{1};
  Segments marks, traces;
  int modelSegmentsDropped = 0;
  int symbols = 0;
};

LoggedStores ReadCallLog(const std::string& file) {
  LoggedStores s;
  bool contours = false, marks = false, traces = false;
  int level = 2;
  aem::RGB_Color pen(0, 0, 0, 0, 0);
  aem::CanvasPoint current;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string call;
    words >> call;
    if (call == "EBEGINPLOT") {
      s.contourSets.assign(1, {});
    } else if (call == "ESETPENCOLOR") {
      int number = 0;
      words >> number;
      pen.Set(aem::PaletteCodeOfEngineColor(number));
    } else if (call == "ESETCONTOURCOLOR" || call == "ESETMARKCOLOR" || call == "ESETTRACECOLOR") {
      int code = 0;
      words >> code;
      level = aem::CanvasColorIndex(code);
      (call == "ESETCONTOURCOLOR" ? contours : call == "ESETMARKCOLOR" ? marks : traces) = true;
    } else if (call == "ECLEARCONTOURCOLOR") {
      contours = false;
    } else if (call == "ECLEARMARKCOLOR") {
      marks = false;
    } else if (call == "ECLEARTRACECOLOR") {
      traces = false;
    } else if (call == "ECLEARMARKS") {
      s.marks.clear();
    } else if (call == "ECLEARTRACELINES") {
      s.traces.clear();
    } else if (call == "EDRAWSYMBOL" || call == "EDRAWCIRCLE") {
      ++s.symbols;
    } else if (call == "EMOVETO" || call == "EDRAWTO") {
      double x = 0.0, y = 0.0;
      words >> x >> y;
      const aem::CanvasPoint p{static_cast<float>(x), static_cast<float>(y), aem::DrawLevelDepth(level)};
      const bool routed = contours || marks || traces;
      if (!routed) {
        if (call == "EDRAWTO") ++s.modelSegmentsDropped;
        continue;
      }
      if (call == "EDRAWTO") {
        Segments& target = contours ? s.contourSets.back() : marks ? s.marks : s.traces;
        target.push_back({current, p,
                          {pen.m_r / 255.0f, pen.m_g / 255.0f, pen.m_b / 255.0f, 1.0f},
                          aem::LineWidthInPixels(3, 3, 1.0f)});
      }
      current = p;
    }
  }
  return s;
}

const Segments& Recorded(const aem::LineStore& store) { return dynamic_cast<const RecordedLines&>(store).segments; }

TEST(CanvasLines, StoresMatchTheHeadlessCallLog) {
  {
    std::ofstream script("model.cmd");
    for (const auto& l : kScript) script << l << '\n';
  }
  const std::string command = "'" NURVA_HEADLESS_PATH "' --calls calls.txt model.cmd > model.out 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const LoggedStores expected = ReadCallLog("calls.txt");

  ASSERT_TRUE(bridge_testing::CreateStorages());
  console_testing::FakeView view;
  console_testing::ScriptedPump pump;
  aem::ModelLists model;
  aem::NurvaConsole console{pump, view};
  aem::CanvasHost host;
  MarkerCanvas canvas(host);
  pump.console = &console;
  aem::SetExternalTargets({&console, &view, &canvas, &model, nullptr});
  console.SetUpEngine();
  view.setupDone = true;
  console.InitializeEngine();
  pump.script.assign(kScript.begin() + 1, kScript.end());
  console.InputLine() = kScript.front();
  console.SubmitInput();
  console.Update();
  aem::SetExternalTargets({});

  // The script draws into every store.
  ASSERT_FALSE(expected.contourSets.back().empty());
  ASSERT_FALSE(expected.marks.empty());  // pathlines in plan view
  ASSERT_EQ(canvas.ContourSets().size(), expected.contourSets.size());
  for (std::size_t i = 0; i < expected.contourSets.size(); ++i) {
    EXPECT_EQ(Recorded(*canvas.ContourSets()[i]), expected.contourSets[i]) << "contour set " << i;
  }
  EXPECT_EQ(Recorded(canvas.MarkLines()), expected.marks);
  EXPECT_EQ(Recorded(canvas.TraceLines()), expected.traces);
  // Outside a frame the model list keeps nothing: what the model draws comes from the model lists.
  EXPECT_TRUE(Recorded(canvas.ModelLines()).empty());
  EXPECT_EQ(static_cast<int>(canvas.markers.size()), expected.symbols);
}

}  // namespace
