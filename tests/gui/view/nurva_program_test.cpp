// The program nurva as a user starts it: a child process in a fresh directory with its settings
// file, checked on exit code, output and written files; and recorded sessions replayed in a hidden
// window.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gui/view/NurvaView.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Settings.hpp"
#include "gui/model/Aquifers.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Wells.hpp"
#include "tests/gui/support/child.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/images.hpp"
#include "tests/gui/support/workdir.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace {

using gui_test::Drive;

using testing_support::TrimRight;
using testing_support::ReadLines;

namespace fs = std::filesystem;

const fs::path kRecordings = NURVA_GUI_RECORDINGS_DIR;

// A hidden replay runs its frames as fast as it can, so its length is work: the limit is on the
// program's processor time (a long recording gets more), and the wall clock is only a backstop for
// a program that hangs without working, far beyond what a loaded machine needs.
gui_test::ChildResult RunNurva(const gui_test::WorkDir& dir,
                               std::chrono::milliseconds cpuLimit = std::chrono::milliseconds(150000)) {
  gui_test::ChildOptions options;
  options.argv = {NURVA_PATH};
  options.workDir = dir.path();
  options.cpuLimit = cpuLimit;
  options.timeLimit = std::chrono::milliseconds(900000);
  options.env = {{"SDL_AUDIODRIVER", "dummy"}, {"DISPLAY", gui_test::DisplayName()}};
  return RunChild(options);
}

std::string PlaySettings(const std::string& recording) {
  return "{\"play events file\": \"" + (kRecordings / (recording + ".events")).string() + "\", \"hidden\": true}";
}

// [SECTION] Start-up failures
std::string Nested(const std::string& open, const std::string& close, int depth) {
  std::string text = "{\"x\":";
  for (int i = 0; i < depth; ++i) text += open;
  text += "1";
  for (int i = 0; i < depth; ++i) text += close;
  return text + "}";
}
const std::string kDeepObjects = Nested("{\"a\":", "}", 50000);
const std::string kDeepArrays = Nested("[", "]", 50000);
constexpr const char* kTooDeep =
    "Error reading 'settings.json' file, error below:\nobjects and arrays nested more than 100 deep at line 1";

struct FailureRow {
  const char* what;
  const char* settings;
  const char* text;  // expected in standard output, or in the error stream when toErrorStream
  bool toErrorStream;
};

void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.what; }

class StartupFailure : public testing::TestWithParam<FailureRow> {};

TEST_P(StartupFailure, EndsWithItsTextAndExitCodeOne) {
  gui_test::RequireDisplay();
  if (IsSkipped() || HasFailure()) return;
  const FailureRow& row = GetParam();
  gui_test::WorkDir dir(row.settings);
  const gui_test::ChildResult r = RunNurva(dir);
  ASSERT_TRUE(r.exitedWith(1)) << r.describe();
  EXPECT_NE((row.toErrorStream ? r.err : r.out).find(row.text), std::string::npos) << r.out << r.err;
  EXPECT_NE(r.out.find("Reading 'settings.json' file ..."), std::string::npos);
}

// No display server to reach: the program ends, naming the display and SDL's reason, instead of
// waiting in a window nobody can see.
TEST(NurvaProgram, WithoutADisplayEndsWithExitCodeOne) {
  const std::pair<const char*, const char*> rows[] = {{":65000", "Cannot open the display :65000: "},
                                                      {"", "Cannot open a display (DISPLAY is not set): "}};
  for (const auto& [display, text] : rows) {
    SCOPED_TRACE(text);
    gui_test::WorkDir dir("{}");
    gui_test::ChildOptions options;
    options.argv = {NURVA_PATH};
    options.workDir = dir.path();
    options.cpuLimit = std::chrono::milliseconds(30000);
    options.timeLimit = std::chrono::milliseconds(900000);
    options.env = {{"SDL_AUDIODRIVER", "dummy"}, {"DISPLAY", display}, {"WAYLAND_DISPLAY", "nurva-test-none"}};
    const gui_test::ChildResult r = RunChild(options);
    ASSERT_TRUE(r.exitedWith(1)) << r.describe();
    const std::size_t at = r.out.find(text);
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_NE(r.out[at + std::strlen(text)], '\n') << "no reason: " << r.out;
    EXPECT_EQ(r.out.find("OpenGL"), std::string::npos) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StartupFailure,
    testing::Values(
        FailureRow{"syntax", "{\"testing\": tru", "Error reading 'settings.json' file, error below:", true},
        FailureRow{"not an object", "[1, 2]", "", true},
        FailureRow{"both events files", "{\"play events file\": \"a\", \"record events file\": \"b\"}",
                   "Error: cannot specify both \"play events file\" and \"record events file\" in 'settings.json'.",
                   false},
        FailureRow{"hidden without playback", "{\"hidden\": true}",
                   "Error: cannot specify \"hidden\" without also specifying \"play events file\" in "
                   "'settings.json'.",
                   false},
        FailureRow{"recorder refuses while hidden", "{\"play events file\": \"missing.events\", \"hidden\": true}",
                   "Setup", true},
        FailureRow{"objects nested 50000 deep", kDeepObjects.c_str(), kTooDeep, true},
        FailureRow{"arrays nested 50000 deep", kDeepArrays.c_str(), kTooDeep, true}),
    [](const testing::TestParamInfo<FailureRow>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// A display scale too small for a font of one pixel is refused with its note and the program starts
// at the display's scale; the smallest scale taken starts and draws. Both close from the recording.
TEST(NurvaProgram, DisplayScalesTooSmallToDrawAreRefusedAndTheSmallestTakenStarts) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  const std::string note = "      NOTE: \"display scale\" is out of range; ignored.";
  const std::pair<const char*, bool> cases[] = {{"0.01", false}, {"1e-7", false}, {"0.1", true}};
  for (const auto& [scale, taken] : cases) {
    SCOPED_TRACE(scale);
    const std::string play = PlaySettings("capture-and-close");
    gui_test::WorkDir dir(play.substr(0, play.size() - 1) + ", \"display scale\": " + scale + "}");
    const gui_test::ChildResult r = RunNurva(dir);
    ASSERT_TRUE(r.exitedWith(0)) << r.describe() << r.err;
    EXPECT_EQ(r.out.find(note) == std::string::npos, taken) << r.out;
    EXPECT_EQ(r.out.find(std::string("  ... display scale: ") + scale) != std::string::npos, taken) << r.out;
    EXPECT_TRUE(dir.exists("capture1.png")) << "the frames were drawn";
  }
}

// [SECTION] Recorded sessions
TEST(NurvaProgram, ARecordingThatPressesF8AndClosesWritesTheCapture) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::WorkDir dir(PlaySettings("capture-and-close"));
  const gui_test::ChildResult r = RunNurva(dir);
  ASSERT_TRUE(r.exitedWith(0)) << r.describe();
  ASSERT_TRUE(dir.exists("capture1.png")) << r.out;
  EXPECT_FALSE(dir.exists("capture2.png"));
  std::string error;
  const auto image = gui_test::LoadPng(dir.file("capture1.png"), &error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 1130);
  EXPECT_EQ(image->height, 625);
  EXPECT_TRUE(gui_test::ProbePixels(*image, {{20, 300, {150, 150, 150, 255}, 2, "canvas background"}}));
}

// The Testing menu's fatal items end the program with exit code 1 and their texts, and the recording
// that chose them is still complete (the item's own press and release are in it).
struct FatalItem {
  const char* recording;
  const char* stream;  // "out" or "err"
  const char* text;
};

class TestingMenuItem : public testing::TestWithParam<FatalItem> {};

TEST_P(TestingMenuItem, EndsTheProgramWithExitCodeOne) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  const FatalItem& c = GetParam();
  gui_test::WorkDir dir("{\"play events file\": \"" + (kRecordings / (std::string(c.recording) + ".events")).string() +
                        "\", \"hidden\": true, \"testing\": true}");
  const gui_test::ChildResult r = RunNurva(dir);
  EXPECT_TRUE(r.exitedWith(1)) << r.describe();
  const std::string& stream = std::string(c.stream) == "out" ? r.out : r.err;
  EXPECT_NE(stream.find(c.text), std::string::npos) << c.stream << ":\n" << stream;
}

INSTANTIATE_TEST_SUITE_P(
    Items, TestingMenuItem,
    testing::Values(FatalItem{"testing-assert", "err", "Testing NURVA_ASSERT\"' failed"},
                    FatalItem{"testing-dump", "out", "Testing Dump Model"}),
    [](const testing::TestParamInfo<FatalItem>& info) {
      std::string name = info.param.recording;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// A hidden window cannot be answered: a playback that ends while a question is open (its close
// refused) stops with exit code 1 and says which popup was left, instead of running unseen; played
// whole (the question answered, then the close), the same session ends with exit code 0.
TEST(NurvaProgram, AHiddenPlaybackEndingUnderAnOpenQuestionStopsWithExitCodeOne) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  const std::string name = "string-question-close";
  const std::string initaem = testing_support::ReadFile(kRecordings / (name + ".initaem"));
  const std::string unfinished =
      "Event playback ended without closing the program (the popup \"Information\" is open); stopping program.";

  gui_test::WorkDir whole(PlaySettings(name), initaem);
  const gui_test::ChildResult played = RunNurva(whole);
  EXPECT_TRUE(played.exitedWith(0)) << played.describe();
  EXPECT_EQ(played.out.find("Event playback ended"), std::string::npos) << played.out;

  // The events up to the first close request, which the open question refuses.
  std::string cut;
  bool quit = false;
  for (const std::string& line : ReadLines(kRecordings / (name + ".events"))) {
    if (quit) break;
    cut += line + "\n";
    quit = line.find(" 256 ") != std::string::npos;
  }
  ASSERT_TRUE(quit) << "the recording's first close request";
  gui_test::WorkDir dir(std::nullopt, initaem);
  dir.write("cut.events", cut);
  dir.write("settings.json", "{\"play events file\": \"" + dir.file("cut.events").string() + "\", \"hidden\": true}");
  const gui_test::ChildResult stopped = RunNurva(dir);
  EXPECT_TRUE(stopped.exitedWith(1)) << stopped.describe();
  EXPECT_NE(stopped.out.find(unfinished), std::string::npos) << stopped.out;
}

// The lines that the actions of a recording type, one per Return.
std::vector<std::string> TypedLines(const fs::path& actions) {
  std::vector<std::string> lines;
  std::string current;
  for (const std::string& line : ReadLines(actions)) {
    if (line.rfind("text ", 0) == 0) current += line.substr(5);
    if (line == "key Return") {
      lines.push_back(current);
      current.clear();
    }
  }
  return lines;
}

TEST(NurvaProgram, ATypedSessionReplaysIntoTheConsole) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::WorkDir dir("{}");
  dir.enter();
  // What the headless program prints for the typed lines.
  {
    std::ofstream script("typed.cmd");
    for (const std::string& l : TypedLines(kRecordings / "console-session.actions")) script << l << '\n';
  }
  gui_test::ChildOptions headless;
  headless.argv = {NURVA_HEADLESS_PATH, "typed.cmd"};
  headless.workDir = dir.path();
  const gui_test::ChildResult h = RunChild(headless);
  ASSERT_TRUE(h.exitedWith(0)) << h.describe();
  std::vector<std::string> expected;
  std::istringstream out(h.out);
  for (std::string s; std::getline(out, s);) expected.push_back(TrimRight(s));
  // At the end of its script the headless program stops by itself.
  if (!expected.empty() && expected.back() == "stop") expected.pop_back();

  std::ostringstream o, e;
  dir.write("settings.json", PlaySettings("console-session"));
  aem::Settings settings = aem::ReadSettings("settings.json", o, e).settings;
  auto view = std::make_unique<aem::NurvaView>();
  aem::view = view.get();
  ASSERT_TRUE(gui_test::SetUpView(*view, settings));
  for (int i = 0; i < 100 && !Drive(view).ExitWhenIdle(); ++i) view->Renderer().runEventLoopPasses(50);
  ASSERT_TRUE(Drive(view).ExitWhenIdle()) << "the recording ends with the close request";
  EXPECT_EQ(view->ExitCode(), 0);
  std::vector<std::string> shown;
  for (const std::string& l : view->Console().Lines()) shown.push_back(TrimRight(l));
  // The first line that differs, rather than the two long lists.
  std::size_t first = 0;
  while (first < shown.size() && first < expected.size() && shown[first] == expected[first]) ++first;
  EXPECT_EQ(shown.size(), expected.size());
  if (first < shown.size() || first < expected.size()) {
    ADD_FAILURE() << "line " << first + 1 << " of the console: \""
                  << (first < shown.size() ? shown[first] : "(none)") << "\", headless: \""
                  << (first < expected.size() ? expected[first] : "(none)") << "\"";
  }
  bool headAnswered = false;
  for (const std::string& l : shown) headAnswered = headAnswered || l.find("HEAD") != std::string::npos;
  EXPECT_TRUE(headAnswered);
  view.reset();
  dir.leave();
}

// [SECTION] The leaky-well session
// tests/gui/recordings/leaky-well-session.actions, replayed by the program itself from a fresh
// directory: two aquifers (layer 2 added in the layer window) with a leaky layer between them, a
// multi-aquifer well, the section through the well captured with F8. The run switches on the
// engine's log file, from which the console's answers are read.

// The recording's settings.json with the keys that play it in a hidden window.
std::string PlaySettingsWith(const std::string& recording) {
  std::string keys;
  if (std::ifstream in(kRecordings / (recording + ".settings.json")); in) {
    keys.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::size_t open = keys.find('{'), close = keys.rfind('}');
    keys = open == std::string::npos || close == std::string::npos ? "" : keys.substr(open + 1, close - open - 1);
    if (keys.find_first_not_of(" \t\r\n") == std::string::npos) keys.clear();
  }
  const std::string base = PlaySettings(recording);
  return keys.empty() ? base : base.substr(0, base.size() - 1) + ", " + keys + "}";
}

// The two aquifers of the session, a confined pair: T = k H, the leaky layer's resistance c, the
// well's discharge, radius and place, the reference head h0 at distance R in both layers.
struct LeakyPair {
  double t1 = 10.0 * 20.0, t2 = 5.0 * 10.0, c = 500.0;
  double q = 500.0, rw = 0.3, r = 1000.0, h0 = 60.0;
  double Lambda() const { return std::sqrt(c * t1 * t2 / (t1 + t2)); }
  // The well draws q1 from layer 1 and q - q1 from layer 2. The comprehensive potential
  // T1 h1 + T2 h2 = Q/(2 pi) ln(r/R) + (T1 + T2) h0 carries the log part; the difference
  // h1 - h2 = A (K0(r/lambda) - K0(R/lambda)), A = -(q1/T1 - q2/T2)/(2 pi), the Bessel part, zero at
  // the reference points of both layers.
  double A(double q1) const { return -(q1 / t1 - (q - q1) / t2) / (2.0 * std::numbers::pi); }
  double Difference(double q1, double dist) const {
    return A(q1) * (std::cyl_bessel_k(0.0, dist / Lambda()) - std::cyl_bessel_k(0.0, r / Lambda()));
  }
  void Heads(double q1, double dist, double& h1, double& h2) const {
    const double phi = q / (2.0 * std::numbers::pi) * std::log(dist / r) + (t1 + t2) * h0;
    const double d = Difference(q1, dist);
    h1 = (phi + t2 * d) / (t1 + t2);
    h2 = h1 - d;
  }
  // The share of layer 1 for which both layers have one head at the well's radius: A times a
  // non-zero K0 difference vanishes, so q1/T1 = q2/T2 and the Bessel part is zero everywhere.
  double ShareOfLayer1() const {
    // A(q1) is linear in q1: A(q1) = a0 + a1 q1.
    const double a0 = A(0.0), a1 = A(1.0) - a0;
    return -a0 / a1;
  }
};

TEST(NurvaProgram, ALeakyWellSessionReplaysWithTheHeadsOfTheClosedFormAndTheSection) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::WorkDir dir(PlaySettingsWith("leaky-well-session"));
  // About 900 frames.
  const gui_test::ChildResult r = RunNurva(dir, std::chrono::milliseconds(400000));
  ASSERT_TRUE(r.exitedWith(0)) << r.describe();
  ASSERT_TRUE(dir.exists("log.txt")) << "the session switches the log on";

  // The log's answers: the well's discharge per layer ("LAYER,DISCHARGE,HEAD" lines) and the CHECK
  // head lines "layer x y head".
  std::map<int, double> discharge, wellHead;
  std::map<std::pair<int, double>, double> head;
  const std::string wellLine = "LAYER,DISCHARGE,HEAD";
  bool plotted = false;
  // The solve's notice that the aquitard data join no layers: the well's shares make the heads of
  // both layers equal, so no water crosses the separating layer and its resistance is never read.
  bool inNotice = false;
  for (const std::string& line : ReadLines(dir.file("log.txt").string())) {
    if (line.rfind("+++THE AQUITARD DATA LRES OF POLYGON 1 (sep) BETWEEN LAYERS 1 AND 2", 0) == 0) inNotice = true;
    if (inNotice) {
      inNotice = line.size() < 3 || line.compare(line.size() - 3, 3, "+++") != 0;
      continue;
    }
    EXPECT_EQ(line.find("+++"), std::string::npos) << "an engine message in the session: " << line;
    plotted = plotted || line == "plot";
    const bool ofWell = line.rfind(wellLine, 0) == 0;
    std::istringstream fields(ofWell ? line.substr(wellLine.size()) : line);
    int layer = 0;
    double a = 0, b = 0, c = 0;
    std::string more;
    if (ofWell && fields >> layer >> a >> b) {
      discharge[layer] = a;
      wellHead[layer] = b;
    } else if (!ofWell && fields >> layer >> a >> b >> c && !(fields >> more) && b == 0.0) {
      head[{layer, a}] = c;
    }
  }
  const LeakyPair pair;
  const double q1 = pair.ShareOfLayer1();
  EXPECT_NEAR(q1, pair.q * pair.t1 / (pair.t1 + pair.t2), 1e-9);
  ASSERT_EQ(discharge.size(), 2u) << "the well's discharges in the log";
  // Printed with six digits.
  EXPECT_NEAR(discharge[1], q1, 1e-5 * pair.q);
  EXPECT_NEAR(discharge[2], pair.q - q1, 1e-5 * pair.q);
  double h1 = 0, h2 = 0;
  pair.Heads(q1, pair.rw, h1, h2);
  EXPECT_NEAR(wellHead[1], h1, 2e-4);
  EXPECT_NEAR(wellHead[2], h2, 2e-4);
  // The heads at three distances in both layers, within 2e-4 (the log's six digits of a head of
  // about 60, and the solver's accuracy far below that).
  for (double dist : {10.0, 100.0, 300.0}) {
    SCOPED_TRACE(dist);
    pair.Heads(q1, dist, h1, h2);
    ASSERT_TRUE(head.count({1, dist}) && head.count({2, dist})) << "the head lines at x = " << dist;
    EXPECT_NEAR((head[{1, dist}]), h1, 2e-4);
    EXPECT_NEAR((head[{2, dist}]), h2, 2e-4);
  }

  // The section through the well, as F8 captured it.
  EXPECT_TRUE(plotted) << "the section menu's PLOT in the log";
  ASSERT_TRUE(dir.exists("capture1.png")) << r.out;
  EXPECT_FALSE(dir.exists("capture2.png"));
  const fs::path reference = fs::path(NURVA_GUI_REFERENCE_DIR) / "leaky-well-section.png";
  if (std::getenv("NURVA_UPDATE_REFERENCE") != nullptr) {
    fs::copy_file(dir.file("capture1.png"), reference, fs::copy_options::overwrite_existing);
  }
  EXPECT_TRUE(gui_test::MatchesReference(dir.file("capture1.png"), reference, {8, 0.002}));
}

}  // namespace

namespace {

// [SECTION] The well-field session
// tests/gui/recordings/well-field-session.actions, replayed by the program from a fresh directory:
// the aquifer, a uniform flow and the river typed at the console, three wells placed with "+WL" and
// the reference point with "+RF", solved from the Shortcuts window (gridded and contoured), gridded
// again in the Grid dialog (captured with F8), heads asked for at the console, Project > Save, RESE at the console, Project > Open of
// the saved file, solved again and the same heads asked for. The run switches on the engine's log.

// The session's model in closed form: a confined aquifer (k 10, H 20, base 0: Phi = kHh - kH^2/2),
// the uniform flow Q0 along x, wells of given discharge, the river as one head line sink of constant
// strength sigma whose head is met at its midpoint, and the reference head. The discharge potential
//   Phi(z) = -Q0 x + sum Q/(2 pi) ln|z - zw| + sigma F(z) + C,
// F the potential of a line sink of unit strength from z1 to z2, with sigma and C from the river's
// head at the midpoint and the reference head.
struct WellField {
  struct Well {
    std::complex<double> z;
    double q = 0;
  };
  double k = 10.0, thickness = 20.0, q0 = 0.5;
  std::complex<double> z1{200.0, -4000.0}, z2{200.0, 4000.0};
  double riverHead = 25.0, referenceHead = 30.0;
  std::complex<double> reference;
  std::vector<Well> wells;
  double sigma = 0, c = 0;

  double Potential(double head) const { return k * thickness * head - 0.5 * k * thickness * thickness; }
  double Head(double phi) const { return (phi + 0.5 * k * thickness * thickness) / (k * thickness); }
  double Known(std::complex<double> z) const {
    double phi = -q0 * z.real();
    for (const Well& w : wells) phi += w.q / (2.0 * std::numbers::pi) * std::log(std::abs(z - w.z));
    return phi;
  }
  // (1/2 pi) times the integral of ln|z - t| along the line: with a the half length and Z the local
  // coordinate (-1 and 1 at the ends), a (Re[(Z+1) ln(Z+1) - (Z-1) ln(Z-1)] + 2 ln a - 2).
  double F(std::complex<double> z) const {
    const double a = std::abs(z2 - z1) / 2.0;
    const std::complex<double> big = (2.0 * z - (z1 + z2)) / (z2 - z1);
    const std::complex<double> v = (big + 1.0) * std::log(big + 1.0) - (big - 1.0) * std::log(big - 1.0);
    return a * (v.real() + 2.0 * std::log(a) - 2.0) / (2.0 * std::numbers::pi);
  }
  void Solve() {
    const std::complex<double> mid = (z1 + z2) / 2.0;
    const double b1 = Potential(riverHead) - Known(mid), b2 = Potential(referenceHead) - Known(reference);
    sigma = (b1 - b2) / (F(mid) - F(reference));
    c = b1 - sigma * F(mid);
  }
  double HeadAt(std::complex<double> z) const { return Head(Known(z) + sigma * F(z) + c); }
};

// The saved model file's window, given wells and reference point.
struct SavedField {
  double window[4] = {};
  std::vector<WellField::Well> wells;
  std::vector<std::string> labels;
  std::complex<double> reference;
  double referenceHead = 0;
};

SavedField ReadSavedField(const std::string& text) {
  SavedField s;
  std::istringstream in(text);
  std::string block, sub;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (line.rfind("  ", 0) != 0 && line.rfind(" return", 0) != 0) block = first;
    if (first == "given" && block == "well") sub = "given";
    if (first == "window") words >> s.window[0] >> s.window[1] >> s.window[2] >> s.window[3];
    double x = 0, y = 0, v = 0, r = 0;
    std::string label;
    if (block == "reference" && (std::istringstream(line) >> x >> y >> v)) {
      s.reference = {x, y};
      s.referenceHead = v;
    }
    if (block == "well" && sub == "given" && (std::istringstream(line) >> x >> y >> v >> r >> label)) {
      s.wells.push_back({{x, y}, v});
      s.labels.push_back(label);
    }
  }
  return s;
}

TEST(NurvaProgram, AWellFieldSessionSavesOpensAndSolvesToTheClosedForm) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::WorkDir dir(PlaySettingsWith("well-field-session"));
  // About 1600 frames.
  const gui_test::ChildResult r = RunNurva(dir, std::chrono::milliseconds(400000));
  ASSERT_TRUE(r.exitedWith(0)) << r.describe();
  ASSERT_TRUE(dir.exists("log.txt")) << "the session switches the log on";

  // The saved model, as expected, with the window typed (WIND) and the wells and the reference
  // point where the clicks were: window pixels of a canvas of 1130 x 625 that shows the saved window
  // widened to its shape, within a pixel.
  ASSERT_TRUE(dir.exists("field.dat"));
  const std::string saved = dir.read("field.dat");
  std::ifstream expectedFile(kRecordings / "well-field-session.expected.dat");
  const std::string expected(std::istreambuf_iterator<char>(expectedFile), {});
  EXPECT_EQ(saved, expected);
  const SavedField field = ReadSavedField(saved);
  EXPECT_EQ(std::vector<double>(field.window, field.window + 4), (std::vector<double>{-1000, -1000, 1000, 1000}));
  const double pixel =
      std::max((field.window[2] - field.window[0]) / 1130.0, (field.window[3] - field.window[1]) / 625.0);
  const double left = (field.window[0] + field.window[2] - 1130.0 * pixel) / 2.0;
  const double top = (field.window[1] + field.window[3] + 625.0 * pixel) / 2.0;
  auto world = [&](int px, int py) {
    return std::complex<double>(left + (px + 0.5) * pixel, top - (py + 0.5) * pixel);
  };
  const std::pair<int, int> clicks[] = {{300, 150}, {300, 450}, {420, 330}};
  const double discharges[] = {300.0, 200.0, 250.0};
  ASSERT_EQ(field.wells.size(), 3u) << saved;
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(field.labels[i], "[#" + std::to_string(i + 1) + "]");
    EXPECT_EQ(field.wells[i].q, discharges[i]) << "typed in the well's panel";
    EXPECT_LT(std::abs(field.wells[i].z - world(clicks[i].first, clicks[i].second)), pixel);
  }
  EXPECT_LT(std::abs(field.reference - world(130, 300)), pixel);
  EXPECT_EQ(field.referenceHead, 30.0) << "typed in the reference point's panel";

  // The log at fixed points: two solves, the first gridded by the solve (100) and again by the Grid
  // dialog (60), the reset answered and taken, the saved file switched to between the solves, no
  // engine message; the head lines "layer x y head" after each solve.
  const std::vector<std::string> log = ReadLines(dir.file("log.txt").string());
  std::vector<std::size_t> solves, heads;
  std::vector<std::pair<std::size_t, std::string>> grids;
  std::size_t reset = log.size(), opened = log.size();
  for (std::size_t i = 0; i < log.size(); ++i) {
    const std::string& line = log[i];
    EXPECT_EQ(line.find("+++"), std::string::npos) << "an engine message in the session: " << line;
    if (line.rfind("SOLVING", 0) == 0 && line.find(" 2 EQUATIONS") != std::string::npos) solves.push_back(i);
    if (line == "rese") reset = i;
    if (line.rfind("grid ", 0) == 0) grids.emplace_back(i, line);
    if (line.rfind("switch ", 0) == 0 && line.ends_with("/field.dat")) opened = i;
    std::istringstream fields(line);
    int layer = 0;
    double x = 0, y = 0, h = 0;
    std::string more;
    if (fields >> layer >> x >> y >> h && !(fields >> more) && layer == 1) heads.push_back(i);
  }
  ASSERT_LT(reset + 3, log.size());
  EXPECT_EQ(log[reset + 1], "ARE YOU SURE? PLEASE ANSWER YES OR NO");
  EXPECT_EQ(log[reset + 2], "y");
  EXPECT_EQ(log[reset + 3], "ACTION TAKEN");
  ASSERT_EQ(solves.size(), 2u);
  EXPECT_TRUE(solves[0] < reset && reset < opened && opened < solves[1]) << "solve, reset, open, solve";
  ASSERT_GE(grids.size(), 2u);
  EXPECT_EQ(grids[0].second, "grid 100");
  EXPECT_EQ(grids[1].second, "grid 60");
  EXPECT_TRUE(solves[0] < grids[0].first && grids[1].first < reset);

  // The heads at three points against the closed form, the same before and after the model was
  // opened again. Within 1e-4: the log prints a head of about 27 with six digits (rounding 5e-5);
  // the engine's single-precision potentials of some 4000 add about 1e-5.
  WellField closed;
  closed.reference = field.reference;
  closed.wells = field.wells;
  closed.Solve();
  const std::complex<double> points[] = {{-600.0, 300.0}, {-400.0, -200.0}, {0.0, 400.0}};
  ASSERT_EQ(heads.size(), 6u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(heads[i], reset);
    EXPECT_GT(heads[i + 3], opened);
    EXPECT_EQ(log[heads[i + 3]], log[heads[i]]) << "the same head after the model was opened again";
    std::istringstream fields(log[heads[i]]);
    int layer = 0;
    double x = 0, y = 0, h = 0;
    fields >> layer >> x >> y >> h;
    EXPECT_EQ(std::complex<double>(x, y), points[i]);
    EXPECT_NEAR(h, closed.HeadAt(points[i]), 1e-4);
  }
  // The closed form holds the river's head at its midpoint.
  EXPECT_NEAR(closed.HeadAt({200.0, 0.0}), 25.0, 1e-9);
  EXPECT_GT(closed.sigma, 0.0) << "the river takes water from the aquifer";

  // The well field contoured on the Grid dialog's grid, as F8 captured it.
  ASSERT_TRUE(dir.exists("capture1.png")) << r.out;
  EXPECT_FALSE(dir.exists("capture2.png"));
  const fs::path reference = fs::path(NURVA_GUI_REFERENCE_DIR) / "well-field-session.png";
  if (std::getenv("NURVA_UPDATE_REFERENCE") != nullptr) {
    fs::copy_file(dir.file("capture1.png"), reference, fs::copy_options::overwrite_existing);
  }
  EXPECT_TRUE(gui_test::MatchesReference(dir.file("capture1.png"), reference, {8, 0.002}));
}

// [SECTION] The inhomogeneity and string session
// tests/gui/recordings/inhomogeneity-string-session.actions: uniform flow typed at the console, a
// polygon drawn with "+P" clicks and an inhomogeneity put on it with "+AQ", a closed impermeable
// string drawn with "+S" and "+SD", solved, pathlines started with "TR" clicks, the capture and the
// heads at the console, all from the engine's log file.
namespace inhomogeneity_session {

using C = std::complex<double>;

// The session's window 0 0 1130 625 in 1130 by 625 pixels: pixel (x, y) is the world point (x, 625 - y).
C World(double px, double py) { return {px, 625.0 - py}; }

// The polygon of the session: 24 nodes about pixel (290, 205) at radius 100, rounded to pixels as
// the actions file clicks them. Its centre and the radius of the circle of the same area.
void DrawnPolygon(C& centre, double& radius) {
  std::vector<C> nodes;
  for (int k = 0; k < 24; ++k) {
    const double a = 2.0 * std::numbers::pi * k / 24;
    nodes.push_back(World(static_cast<double>(std::lround(290.0 + 100.0 * std::cos(a))),
                          static_cast<double>(std::lround(205.0 - 100.0 * std::sin(a)))));
  }
  double area = 0.0;
  C sum = 0.0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const C a = nodes[i], b = nodes[(i + 1) % nodes.size()];
    area += 0.5 * (a.real() * b.imag() - b.real() * a.imag());
    sum += a;
  }
  centre = sum / static_cast<double>(nodes.size());
  radius = std::sqrt(std::abs(area) / std::numbers::pi);
}

// Conductivity 10 outside, 50 inside the polygon; thickness 20; uniform flow 10 along x (gradient
// 0.05); head 100 at (565, 1500); the impermeable ring about (830, 200) of radius 70. The closed
// forms of the circular inhomogeneity and the impermeable cylinder in uniform flow superposed:
// h = h_ref - G Re(W(z) - W(z_ref)), outside W = z + c R1^2 / (z - z1) + R2^2 / (z - z2) with
// c = (k1 - k2) / (k1 + k2), inside the circle z1 + (1 + c)(z - z1) + R2^2 / (z - z2).
struct Flow {
  double k1 = 10.0, k2 = 50.0, gradient = 10.0 / (10.0 * 20.0), r2 = 70.0, href = 100.0;
  C z2{830.0, 200.0}, zref{565.0, 1500.0}, z1;
  double r1 = 0.0;
  Flow() { DrawnPolygon(z1, r1); }
  double Contrast() const { return (k1 - k2) / (k1 + k2); }
  C W(C z) const {
    const C cylinder = r2 * r2 / (z - z2);
    if (std::abs(z - z1) < r1) return z1 + (1.0 + Contrast()) * (z - z1) + cylinder;
    return z + Contrast() * r1 * r1 / (z - z1) + cylinder;
  }
  double Head(C z) const { return href - gradient * (W(z) - W(zref)).real(); }
  // The y at x where the stream function Im W equals that at the start (outside both circles),
  // searched near a guess.
  double StreamlineY(C start, double x, double guess) const {
    const double psi = W(start).imag();
    double lo = guess - 40.0, hi = guess + 40.0;
    auto f = [&](double y) { return W(C(x, y)).imag() - psi; };
    if (f(lo) * f(hi) > 0.0) return std::nan("");
    for (int i = 0; i < 100; ++i) {
      const double mid = 0.5 * (lo + hi);
      (f(lo) * f(mid) <= 0.0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
  }
};

// The log's numbers.
std::vector<double> Numbers(const std::string& text) {
  std::istringstream in(text.substr(text.find(':') == std::string::npos ? 0 : text.rfind(':') + 1));
  std::vector<double> out;
  for (double v = 0; in >> v;) out.push_back(v);
  return out;
}

}  // namespace inhomogeneity_session

TEST(NurvaProgram, AnInhomogeneityAndAStringDrawnWithTheMouseReplayWithTheClosedFormsAndPathlines) {
  using namespace inhomogeneity_session;
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::WorkDir dir(PlaySettingsWith("inhomogeneity-string-session"));
  const gui_test::ChildResult r = RunNurva(dir, std::chrono::milliseconds(400000));
  ASSERT_TRUE(r.exitedWith(0)) << r.describe();
  ASSERT_TRUE(dir.exists("log.txt")) << "the session switches the log on";
  const std::vector<std::string> lines = ReadLines(dir.file("log.txt").string());

  // The solve found the inhomogeneity's doublets and the string's elements.
  bool solved = false;
  for (const std::string& l : lines) solved = solved || l.rfind("DOUBLET ITER", 0) == 0;
  EXPECT_TRUE(solved) << "the solve in the log";

  // The heads at three points: inside the circle, beside it, and beside the ring.
  const Flow flow;
  EXPECT_NEAR(flow.r1, 99.75, 0.01) << "the polygon's circle of equal area";
  std::map<std::string, std::vector<double>> answered;
  std::vector<std::pair<std::vector<double>, std::vector<double>>> pathlines;  // start, end
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    // CHECK answers "head X Y" with a heading and the line "layer x y head".
    for (std::size_t j = i + 1; lines[i].rfind("head ", 0) == 0 && j < lines.size() && j < i + 4; ++j) {
      if (std::vector<double> v = Numbers(lines[j]); v.size() == 4) {
        answered[lines[i]] = v;
        break;
      }
    }
    if (lines[i].rfind("STARTING POINT OF PATHLINE", 0) == 0) pathlines.push_back({Numbers(lines[i + 1]), {}});
    if (lines[i].rfind("ENDPOINT OF PATHLINE", 0) == 0 && !pathlines.empty()) pathlines.back().second = Numbers(lines[i + 1]);
  }
  for (const C p : {C(290, 420), C(400, 300), C(830, 120)}) {
    char asked[64];
    std::snprintf(asked, sizeof asked, "head %g %g", p.real(), p.imag());
    ASSERT_TRUE(answered.count(asked)) << asked;
    const std::vector<double>& v = answered[asked];
    EXPECT_EQ(v[1], p.real());
    EXPECT_EQ(v[2], p.imag());
    std::fprintf(stderr, "%s: %.5f closed form %.5f\n", asked, v[3], flow.Head(p));
    EXPECT_NEAR(v[3], flow.Head(p), 0.06) << asked;
  }

  // Three pathlines from the "TR" clicks at x = 120, each ending at the window's right edge on the
  // streamline of its start.
  ASSERT_EQ(pathlines.size(), 3u);
  const double starts[] = {215.0, 185.0, 420.0};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& [start, end] = pathlines[i];
    ASSERT_EQ(start.size(), 3u);
    ASSERT_EQ(end.size(), 3u);
    EXPECT_NEAR(start[0], 120.0, 0.01);
    EXPECT_NEAR(start[1], starts[i], 0.01);
    EXPECT_NEAR(end[0], 1130.0, 3.0) << "downstream, at the window's edge";
    // The closed forms' stream function is kept along a pathline within 1 (the ring and the circle
    // are drawn as 8 arcs and 24 sides). The first starts 15 above the ring's axis and passes its
    // rear stagnation point, where a small change of the start moves the end much: it is only
    // asked to pass above the ring.
    const C a(start[0], start[1]), b(end[0], end[1]);
    std::fprintf(stderr, "pathline %zu: end y %.3f psi %.4f at start %.4f\n", i, end[1], flow.W(b).imag(), flow.W(a).imag());
    if (i == 0) {
      EXPECT_GT(end[1], flow.z2.imag()) << "passes above the ring";
    } else {
      EXPECT_NEAR(flow.W(b).imag(), flow.W(a).imag(), 1.0) << i;
    }
  }

  ASSERT_TRUE(dir.exists("capture1.png")) << r.out;
  EXPECT_TRUE(gui_test::MatchesNamedReference(dir.file("capture1.png"), "inhomogeneity-string-session.png"));
}

// [SECTION] A project saved in one run and opened in the next
// tests/gui/recordings/fresh-program-save.actions: the program builds a model with its tools (the
// global aquifer through "+AQ", the reference point, one given well) and saves it as project.dat.
// A second program in the same directory (this process's first view) plays
// fresh-program-open.actions: Project > Open of that file, a capture, then "E" on the well and on
// empty canvas.
TEST(NurvaProgram, AProjectSavedInOneRunIsDrawnAndEditedInTheNext) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::WorkDir dir(PlaySettingsWith("fresh-program-save"));
  const gui_test::ChildResult saving = RunNurva(dir);
  ASSERT_TRUE(saving.exitedWith(0)) << saving.describe();
  ASSERT_TRUE(dir.exists("project.dat"));
  EXPECT_EQ(dir.read("project.dat"), testing_support::ReadFile(kRecordings / "fresh-program-save.expected.dat"));

  dir.write("settings.json", PlaySettingsWith("fresh-program-open"));
  dir.enter();
  std::ostringstream o, e;
  const aem::Settings settings = aem::ReadSettings("settings.json", o, e).settings;
  auto view = std::make_unique<aem::NurvaView>();
  aem::view = view.get();
  ASSERT_TRUE(gui_test::SetUpView(*view, settings));
  Drive(view).ConfirmExit(false);
  ASSERT_EQ(aem::ENGwlcountgiven(), 0) << "a fresh engine";

  // The panels on screen in each frame, with the objects whose panel is open.
  bool wellPanel = false, aquiferPanel = false;
  sre::SDLRenderer& r = view->Renderer();
  const auto update = r.frameUpdate;
  r.frameUpdate = [&](float dt) {
    update(dt);
    aem::ArrayContainer_c& lists = Drive(view).Lists();
    const auto shown = [](const char* title) {
      const ImGuiWindow* w = ImGui::FindWindowByName(title);
      return w != nullptr && w->Active;
    };
    const aem::FixedList& wells = lists.Fixed(aem::FixedKind::kGivenWells).all;
    if (shown(aem::well_msg::kGivenTitle) && wells.Count() == 1 && wells[0]->IsPanelOpen()) wellPanel = true;
    if (shown(aem::aquifer_msg::kGlobalTitle) && !lists.GlobalAquifers().empty() &&
        lists.GlobalAquifers()[0]->IsPanelOpen()) {
      aquiferPanel = true;
    }
  };
  for (int i = 0; i < 100 && !Drive(view).ExitWhenIdle(); ++i) r.runEventLoopPasses(50);
  ASSERT_TRUE(Drive(view).ExitWhenIdle()) << "the recording ends with the close request";
  EXPECT_FALSE(r.playingEventsAborted());
  EXPECT_EQ(Drive(view).ModelFileName(), dir.file("project.dat").string());

  // The lists hold what the file holds.
  aem::ArrayContainer_c& lists = Drive(view).Lists();
  const aem::FixedList& wells = lists.Fixed(aem::FixedKind::kGivenWells).all;
  ASSERT_EQ(wells.Count(), 1);
  const auto* well = static_cast<const aem::GivenWell_c*>(wells[0]);
  EXPECT_EQ(well->GetDischarge(), 300.0);
  EXPECT_EQ(well->GetLayer(), 1);
  EXPECT_EQ(lists.ReferencePoints().size(), 1u);
  ASSERT_EQ(lists.GlobalAquifers().size(), 1u);
  const auto* aquifer = static_cast<const aem::InfAquifer_c*>(lists.GlobalAquifers()[0]);
  EXPECT_EQ(aquifer->GetConductivity(), 10.0);
  EXPECT_EQ(aquifer->GetThickness(), 20.0);
  EXPECT_TRUE(wellPanel) << "\"E\" on the well opens its panel";
  EXPECT_TRUE(aquiferPanel) << "\"E\" on empty canvas opens the global aquifer's panel";
  view.reset();
  dir.leave();

  // The well drawn where the first run placed it (pixel 400, 300 of the saved window), and the
  // reference point's mark at 130, 300.
  ASSERT_TRUE(dir.exists("capture1.png"));
  std::string error;
  const auto image = gui_test::LoadPng(dir.file("capture1.png"), &error);
  ASSERT_TRUE(image) << error;
  EXPECT_TRUE(gui_test::ProbePixels(*image, {{400, 300, {20, 100, 20, 255}, 2, "the given well"},
                                             {250, 450, {150, 150, 150, 255}, 2, "canvas background"}}));
  EXPECT_TRUE(gui_test::MatchesNamedReference(dir.file("capture1.png"), "fresh-program-open.png"));
  ASSERT_TRUE(dir.exists("capture2.png"));
  EXPECT_TRUE(gui_test::MatchesNamedReference(dir.file("capture2.png"), "fresh-program-open-panel.png"));
}

}  // namespace

namespace {

// [SECTION] The model's window through a save and an open; what an end leaves behind
// The names of the files a run left in its directory.
std::set<std::string> FilesIn(const gui_test::WorkDir& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  return names;
}

// tests/gui/recordings/model-window-save.actions: WIND typed at the console, Project > Save As with
// "explore" typed under the filter ".dat", Project > Exit. Then model-window-open.actions, a new
// program in a new directory holding only the saved file: Project > Open of it, WIND asked for, a
// grid computed and written. Both runs leave nothing but what they were asked to write and, after a
// grid, the grid dialog's stored grid (the engine keeps its last grid in memory).
TEST(NurvaProgram, TheModelWindowSavedUnderATypedNameComesBackInANewSession) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::WorkDir first(PlaySettings("model-window-save"),
                          testing_support::ReadFile(kRecordings / "model-window-save.initaem"));
  const gui_test::ChildResult saving = RunNurva(first);
  ASSERT_TRUE(saving.exitedWith(0)) << saving.describe();
  EXPECT_EQ(FilesIn(first), (std::set<std::string>{"Initaem.dat", "explore.dat", "settings.json"}))
      << "the name took the filter's extension; the console's pseudo-files went at the exit";
  ASSERT_TRUE(first.exists("explore.dat"));
  const std::string saved = first.read("explore.dat");
  EXPECT_NE(saved.find("\nwindow 100.00000 200.00000 300.00000 400.00000\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("fitwindow"), std::string::npos) << "the engine keeps the window read" << saved;

  gui_test::WorkDir second(PlaySettings("model-window-open"));
  second.write("explore.dat", saved);
  const gui_test::ChildResult opening = RunNurva(second);
  ASSERT_TRUE(opening.exitedWith(0)) << opening.describe();
  EXPECT_EQ(FilesIn(second), (std::set<std::string>{"C5L1B1.grd", "area.xyz", "explore.dat", "log.txt", "settings.json"}));
  // The engine's window, as WIND shows it.
  const std::vector<std::string> log = ReadLines(second.file("log.txt").string());
  const auto shown = std::find_if(log.begin(), log.end(),
                                  [](const std::string& l) { return l.rfind("WINDOW X1 Y1 X2 Y2 =", 0) == 0; });
  ASSERT_NE(shown, log.end()) << "WIND answered in the log";
  EXPECT_EQ(TrimRight(*shown), "WINDOW X1 Y1 X2 Y2 =  1.00000E+02  2.00000E+02  3.00000E+02  4.00000E+02");
  // The grid's nodes span the window.
  std::istringstream nodes(second.read("area.xyz"));
  double x = 0, y = 0, v = 0;
  double xmin = 1e30, xmax = -1e30, ymin = 1e30, ymax = -1e30;
  int count = 0;
  while (nodes >> x >> y >> v) {
    xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    ++count;
  }
  EXPECT_GE(count, 25);
  EXPECT_EQ(xmin, 100.0);
  EXPECT_EQ(xmax, 300.0);
  EXPECT_EQ(ymin, 200.0);
  EXPECT_EQ(ymax, 400.0);
}

// The console's pseudo-files (CONtmp1, CONtmp2) go with the program however it ends: closed from
// the window or by Project > Exit (above), by the fatal stop of the Testing menu, and the headless
// program at the end of its script or at STOP.
TEST(NurvaProgram, NoConsolePseudoFilesAreLeftAtAnEnd) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  {
    gui_test::WorkDir dir("{\"play events file\": \"" + (kRecordings / "testing-dump.events").string() +
                          "\", \"hidden\": true, \"testing\": true}");
    const gui_test::ChildResult r = RunNurva(dir);
    EXPECT_TRUE(r.exitedWith(1)) << r.describe();
    EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"settings.json"})) << "the fatal stop";
  }
  for (const char* script : {"retu\n", "stop\n"}) {
    SCOPED_TRACE(script);
    gui_test::WorkDir dir(std::nullopt);
    dir.write("session.cmd", script);
    gui_test::ChildOptions headless;
    headless.argv = {NURVA_HEADLESS_PATH, "session.cmd"};
    headless.workDir = dir.path();
    const gui_test::ChildResult r = RunChild(headless);
    EXPECT_TRUE(r.exitedWith(0)) << r.describe();
    EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"session.cmd"}));
  }
}

}  // namespace
