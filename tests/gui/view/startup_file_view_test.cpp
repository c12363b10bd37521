// The start-up command file (Initaem.dat) in a hidden window: the window holds the model the file
// types, whatever the file begins with and whatever position it reads first, and its Save As gives
// back that model. The parity of every example and scenario command file that makes a model: run
// as the start-up file and saved, the saved file through the headless program gives the element
// counts and heads of the file itself. One process takes the files in turn, each in a fresh folder
// from the engine's reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/core/Settings.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Wells.hpp"
#include "gui/view/NurvaView.hpp"
#include "tests/gui/support/child.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/view_driver.hpp"
#include "tests/gui/support/workdir.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/guireset.hpp"

namespace {

namespace fs = std::filesystem;
using gui_test::Drive;

// [SECTION] A hidden window on a start-up file
// Questions are answered "No" and kept: a start-up file or a save that asks is a finding.
class StartUpView : public aem::NurvaView {
 public:
  using aem::NurvaView::ShowUserMessage;
  bool AskQuestion(const std::string& title, const std::string& text) override {
    questions.push_back(title + ": " + text);
    return false;
  }
  void ShowUserMessage(const std::string& text, const std::string& title, bool wait, bool okButton) override {
    messages.push_back(title + ": " + text);
    aem::NurvaView::ShowUserMessage(text, title, wait, okButton);
  }
  std::vector<std::string> questions;
  std::vector<std::string> messages;  // popups, in the order shown
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The window in a fresh folder holding `startUp` as Initaem.dat (and the files of `files`, when
// given), run until the engine has taken the start-up file and the window has taken the model.
class StartedWindow {
 public:
  explicit StartedWindow(const std::string& startUp, const fs::path& files = {}) {
    const bool failedBefore = testing::Test::HasFailure();
    gui_test::RequireDisplay();
    if (testing::Test::IsSkipped() || (!failedBefore && testing::Test::HasFailure())) return;
    dir = std::make_unique<gui_test::WorkDir>("{}", startUp, "nurva-startup");
    if (!files.empty() && fs::is_directory(files)) {
      fs::copy(files, dir->path(), fs::copy_options::recursive | fs::copy_options::skip_existing);
    }
    dir->enter();
    std::ostringstream out, err;
    aem::Settings settings = aem::ReadSettings("settings.json", out, err).settings;
    settings.hidden = true;
    settings.testing = true;
    settings.size = {480, 360};
    view = std::make_unique<StartUpView>();
    aem::view = view.get();
    if (const testing::AssertionResult made = gui_test::SetUpView(*view, settings); !made) {
      ADD_FAILURE() << made.message();
      view.reset();
      return;
    }
    Drive(view).ConfirmExit(false);
    sre::SDLRenderer& r = view->Renderer();
    for (int pass = 0; pass < 400 && !Drive(view).EngineInitialised(); ++pass) r.runEventLoopPasses(1);
    r.runEventLoopPasses(5);  // the frames after it take the model into the window's lists
  }
  ~StartedWindow() {
    if (view) {
      view->RequestExit();
      view->Renderer().runEventLoopPasses(3);
      view.reset();
    }
    aem::view = nullptr;
    if (dir) dir->leave();
  }
  StartedWindow(const StartedWindow&) = delete;
  StartedWindow& operator=(const StartedWindow&) = delete;

  bool Ready() const { return view && Drive(view).EngineInitialised() && !view->Console().AwaitingAnswer(); }
  // Project > Save As under `name` in the folder; the file's text ("" when none was written).
  std::string SaveAs(const std::string& name) {
    view->SaveWithOverwriteCheck(dir->file(name), false);
    view->Renderer().runEventLoopPasses(2);
    return dir->exists(name) ? dir->read(name) : std::string();
  }

  std::unique_ptr<gui_test::WorkDir> dir;
  std::unique_ptr<StartUpView> view;
};

// The state the next window starts from: as a new test's.
void FreshProcessState() {
  testing_support::ResetCallbacks();
  testing_support::ResetEngineAsStarted();
  testing_support::ResetWindowState();
}

struct FreshAfter {
  FreshAfter() = default;
  FreshAfter(const FreshAfter&) = delete;
  FreshAfter& operator=(const FreshAfter&) = delete;
  ~FreshAfter() { FreshProcessState(); }
};

// [SECTION] The global aquifer of a start-up file that begins with it
struct Beginning {
  const char* name;
  const char* lines;  // before the aquifer block
};

const Beginning kBeginnings[] = {
    {"the aquifer block first", ""},
    {"a title first", "TITL\nstarting\n"},
    {"a comment first", "* the model\n"},
    {"a line of no menu first", "NOSUCH 1\n"},
    {"the SWITCH menu left first", "SWIT\nRETU\n"},
    {"a SWITCH command first", "OVER ON\n"},
};

TEST(StartUpFile, HoldsTheAquiferItBeginsWithAndSavesIt) {
  for (const Beginning& b : kBeginnings) {
    SCOPED_TRACE(b.name);
    {
      StartedWindow w(std::string(b.lines) +
                      "AQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nREFE\n451200.5 5711200.5 36\nRETU\n"
                      "WIND 451000 5711000 453500 5713500\n");
      ASSERT_TRUE(w.Ready());
      double base = 0.0, k = 0.0, thickness = 0.0, porosity = 0.0;
      std::int32_t set = 0;
      aem::ENGaqgetlayer(1, base, k, thickness, porosity, set);
      EXPECT_EQ(k, 10.0);
      EXPECT_EQ(thickness, 20.0);
      EXPECT_EQ(base, 0.0);
      const std::string saved = w.SaveAs("saved.dat");
      EXPECT_NE(saved.find("    perm 10\n    thick 20\n"), std::string::npos) << saved;
      EXPECT_TRUE(w.view->questions.empty());
    }
    FreshProcessState();
  }
}

// [SECTION] Positions of a start-up file whose first position lies far off
// A well 1000 km off typed first, then the model where it lies: near wells, a line sink, a pond and
// the rain's centre at map coordinates, none on a single's step from the far well's kilometre.
struct FarFirst {
  const char* name;
  double x0, y0;    // the model's corner
  double fx, fy;    // the far well's offset from it
};

const FarFirst kFarFirst[] = {
    {"UTM, far well east", 4.5e5, 5.7e6, 1.0e6, 0.0},
    {"x of millions, far well north", 4.5e6, 5.7e6, 0.0, 1.0e6},
};

std::string Number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// Offsets from the model's corner of the near positions: wells, the line sink's ends, the pond.
const std::complex<double> kNearWells[] = {{1130.55, 1480.72}, {560.93, 1010.44}, {1700.27, 1900.61}};
const std::complex<double> kLineEnds[] = {{2000.25, 200.75}, {2050.53, 2300.27}};
const std::complex<double> kPond = {800.37, 600.13};

std::string FarFirstStartUp(const FarFirst& c) {
  const auto at = [&c](std::complex<double> d) { return Number(c.x0 + d.real()) + " " + Number(c.y0 + d.imag()); };
  std::string s = "SWIT\nRETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nGIVE\nUNIF 0.5 30\nPOND\n" + at(kPond) +
                  " 25 0.001\nRETU\nWELL\nGIVE\n" + Number(c.x0 + c.fx + 1130.55) + " " + Number(c.y0 + c.fy + 1480.72) +
                  " 10 0.03 [far]\n";
  for (const auto& d : kNearWells) s += at(d) + " 10 0.25\n";
  s += "RETU\nLINE\nHEAD\n" + at(kLineEnds[0]) + " " + at(kLineEnds[1]) + " 28 [river]\nRETU\nREFE\n" +
       at({200.5, 200.5}) + " 36\nRETU\nWIND " + Number(c.x0) + " " + Number(c.y0) + " " + Number(c.x0 + 2500) + " " +
       Number(c.y0 + 2500) + "\n";
  return s;
}

// The numbers of a saved line (words that read as numbers).
std::vector<double> NumbersOf(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    const double d = std::strtod(word.c_str(), &end);
    if (end != word.c_str() && *end == '\0') v.push_back(d);
  }
  return v;
}

// Whether some line of the text holds the point (two numbers in a row, to a micrometre).
bool HoldsPoint(const std::string& text, std::complex<double> p) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<double> v = NumbersOf(line);
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
      if (std::fabs(v[i] - p.real()) <= 1e-6 && std::fabs(v[i + 1] - p.imag()) <= 1e-6) return true;
    }
  }
  return false;
}

// The near positions: in the window's wells and in the saved text.
void ExpectNearPositions(StartedWindow& w, const FarFirst& c, const std::string& saved) {
  const aem::FixedKindLists& wells = Drive(w.view).Lists().Fixed(aem::FixedKind::kGivenWells);
  ASSERT_EQ(wells.all.Count(), 4);
  for (const auto& d : kNearWells) {
    const std::complex<double> p(c.x0 + d.real(), c.y0 + d.imag());
    const bool held = std::any_of(wells.all.begin(), wells.all.end(), [&p](const aem::AEMObject_c* o) {
      return std::abs(static_cast<const aem::Point_c*>(o)->GetPosition() - p) <= 1e-6;
    });
    EXPECT_TRUE(held) << "no well of the window at " << Number(p.real()) << " " << Number(p.imag());
    EXPECT_TRUE(HoldsPoint(saved, p)) << "well " << Number(p.real()) << " " << Number(p.imag()) << "\n" << saved;
  }
  for (const auto& d : kLineEnds) {
    const std::complex<double> p(c.x0 + d.real(), c.y0 + d.imag());
    EXPECT_TRUE(HoldsPoint(saved, p)) << "line-sink end " << Number(p.real()) << "\n" << saved;
  }
  const std::complex<double> pond(c.x0 + kPond.real(), c.y0 + kPond.imag());
  EXPECT_TRUE(HoldsPoint(saved, pond)) << "pond " << Number(pond.real()) << "\n" << saved;
}

TEST(StartUpFile, AFarPositionReadFirstLeavesTheOthersWhereTheFileGivesThem) {
  for (const FarFirst& c : kFarFirst) {
    SCOPED_TRACE(c.name);
    std::string first;
    {
      StartedWindow w(FarFirstStartUp(c));
      ASSERT_TRUE(w.Ready());
      first = w.SaveAs("first.dat");
      ASSERT_FALSE(first.empty());
      ExpectNearPositions(w, c, first);
    }
    FreshProcessState();
    {
      // The window's own save as the start-up file of a new window: it comes back as it was saved.
      StartedWindow w(first);
      ASSERT_TRUE(w.Ready());
      const std::string again = w.SaveAs("again.dat");
      ExpectNearPositions(w, c, again);
      EXPECT_EQ(again, first);
    }
    FreshProcessState();
  }
}

// [SECTION] Parity of the project's command files as start-up files
constexpr double kHeadTolerance = 5e-4;  // m

struct HostRun {
  gui_test::ChildResult result;
  std::vector<std::string> lines;
};

// The script run through the headless program in a fresh folder holding the files of `files`.
HostRun RunHost(const fs::path& files, const std::string& script) {
  gui_test::WorkDir folder(std::nullopt, std::nullopt, "nurva-parity");
  if (fs::is_directory(files)) fs::copy(files, folder.path(), fs::copy_options::recursive);
  folder.write("probe.cmd", script);
  HostRun run;
  gui_test::ChildOptions options;
  options.argv = {NURVA_HEADLESS_PATH, "probe.cmd"};
  options.workDir = folder.path();
  run.result = gui_test::RunChild(options);
  std::istringstream in(run.result.out);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

std::string Upper(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

bool IsStopLine(const std::string& line) {
  return Upper(line.substr(0, line.find_first_of(" \t\r"))).rfind("STOP", 0) == 0;
}

// The file as a script that goes on: its last line when it is STOP taken off. Empty when a STOP
// stands before its end (such a file ends the program that takes it at start-up).
std::string Continuing(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  while (!lines.empty() && lines.back().find_first_not_of(" \t\r") == std::string::npos) lines.pop_back();
  if (!lines.empty() && IsStopLine(lines.back())) lines.pop_back();
  std::string s;
  for (const std::string& line : lines) {
    if (IsStopLine(line)) return {};
    s += line + "\n";
  }
  return s;
}

// The window's save as a script: its closing "switch" block taken off.
std::string SavedScript(const std::string& saved) {
  const std::size_t end = saved.rfind("switch\n");
  return end == std::string::npos ? saved : saved.substr(0, end);
}

constexpr const char* kProbeMark = "* probes of the start-up parity";

// Solve, the element counts (CHECK SUMMARY) and the heads at the points on every layer.
std::string Probes(const std::vector<std::complex<double>>& points, std::int32_t layers) {
  std::string s = std::string(kProbeMark) + "\nSOLV\nCHEC\nSUMM\n";
  for (std::int32_t layer = 1; layer <= layers; ++layer) {
    s += "LAYE " + std::to_string(layer) + "\n";
    for (const auto& p : points) s += "HEAD " + Number(p.real()) + " " + Number(p.imag()) + "\n";
  }
  return s + "RETU\nSTOP\n";
}

struct Probed {
  std::vector<std::string> summary;  // the CHECK SUMMARY lines
  std::vector<std::string> heads;    // the head fields, in probe order
};

Probed ProbedOf(const std::vector<std::string>& lines) {
  Probed p;
  std::size_t i = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k] == kProbeMark) i = k;
  }
  static const std::regex kHeadRow(R"(^\s*\d+\s+\S+\s+\S+\s+(\S+)\s*$)");
  bool inSummary = false;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (Upper(line).rfind("SUMM", 0) == 0) {
      inSummary = true;
      continue;
    }
    if (line.rfind("\\\\\\", 0) == 0 || line.rfind("<", 0) == 0) {
      inSummary = false;
      continue;
    }
    std::smatch m;
    if (inSummary) {
      p.summary.push_back(line);
    } else if (std::regex_match(line, m, kHeadRow)) {
      p.heads.push_back(m[1]);
    }
  }
  return p;
}

// The unit of the last digit of a printed number (1PE12.5: 5 decimals of the mantissa).
double LastDigit(const std::string& field) {
  const std::size_t e = field.find_first_of("Ee");
  if (e == std::string::npos) return 0.0;
  const std::size_t dot = field.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(e - dot - 1);
  return std::pow(10.0, std::atoi(field.c_str() + e + 1) - decimals);
}

// What keeps a command file from being a start-up file whose model can be compared; empty when it
// can be. The rule: a file that stops before its end (the window would end at start-up), brings its
// own start-up file, whose run through the headless program ends with an error (a fatal stop before
// its model stands), or that ends inside a menu (what it typed there is made only when the menu is
// left, which the file never does). Refusals the file prints are part of its model: the window takes
// the same lines.
std::string Exclusion(const std::string& script, const fs::path& files) {
  if (script.empty()) return "stops before its end";
  if (fs::exists(files / "Initaem.dat")) return "brings its own start-up file";
  const HostRun run = RunHost(files, script + "STOP\n");
  if (!run.result.exitedWith(0)) return "the headless run ends with an error: " + run.result.describe();
  std::string banner;
  for (const std::string& line : run.lines) {
    if (line.rfind("\\\\\\", 0) == 0) banner = line;
  }
  if (!banner.empty() && banner.find("Main Menu") == std::string::npos) return "ends inside a menu: " + banner;
  return {};
}

std::vector<fs::path> CommandFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".cmd") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Every example and scenario command file, in a fixed order.
std::vector<fs::path> ParityFiles() {
  std::vector<fs::path> files = CommandFiles(fs::path(NURVA_SOURCE_DIR) / "examples");
  for (fs::path& f : CommandFiles(fs::path(NURVA_SOURCE_DIR) / "tests" / "scenarios")) files.push_back(std::move(f));
  return files;
}

// The kinds a refused save names ("The model holds A, B that cannot be written ..."); a refusal
// that names no element, a line each, or not the way to keep the model fails.
std::string NamedKinds(const std::vector<std::string>& messages) {
  static const std::regex kRefusal(R"(The model holds (.*) that cannot be written to a model file.*\n\n((.+\n)+)\n(.*))");
  for (const std::string& m : messages) {
    if (m.find("The model holds ") == std::string::npos) continue;
    std::smatch match;
    if (!std::regex_search(m, match, kRefusal)) {
      ADD_FAILURE() << "a refusal without its elements: " << m;
      return "(unnamed)";
    }
    EXPECT_EQ(match[4].str(), aem::lists_msg::kKeepInSolutionFile) << m;
    return match[1];
  }
  return {};
}

// Runs the file if the rule admits it; whether it was admitted.
bool CheckParity(const fs::path& file) {
  const std::string name = file.stem().string();
  SCOPED_TRACE(file.string());
  const std::string script = Continuing(ReadText(file));
  const fs::path files = fs::path(file).replace_extension(".files");
  const std::string why = Exclusion(script, files);
  if (!why.empty()) {
    std::printf("  not a start-up model: %s (%s)\n", name.c_str(), why.substr(0, 100).c_str());
    return false;
  }
  std::string saved, named;
  std::int32_t layers = 0;
  double window[4] = {0.0, 0.0, 0.0, 0.0};
  {
    const FreshAfter fresh;  // after the window has gone, however the block is left
    StartedWindow w(script, files);
    if (!w.Ready()) {
      ADD_FAILURE() << name << ": the window did not take the start-up file";
      return true;
    }
    layers = aem::ENGlayercount();
    w.view->messages.clear();
    saved = w.SaveAs("saved.dat");
    named = NamedKinds(w.view->messages);
    EXPECT_TRUE(w.view->questions.empty()) << name << ": " << w.view->questions.front();
  }
  if (saved.empty()) {
    // A save refused names what the window cannot write; it writes nothing, so nothing differs.
    if (named.empty()) ADD_FAILURE() << name << ": Save As wrote nothing and named nothing";
    std::printf("  saved nothing, named: %s (%s)\n", name.c_str(), named.c_str());
    return true;
  }
  EXPECT_TRUE(named.empty()) << name << ": a save that names " << named;
  // Points over the window the model is saved with, off any lattice an element may sit on.
  std::istringstream in(saved);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("window ", 0) != 0) continue;
    const std::vector<double> v = NumbersOf(line);
    if (v.size() == 4) std::copy(v.begin(), v.end(), window);
  }
  std::vector<std::complex<double>> points;
  for (double fx : {0.23, 0.51, 0.77}) {
    for (double fy : {0.27, 0.49, 0.81}) {
      points.emplace_back(window[0] + fx * (window[2] - window[0]), window[1] + fy * (window[3] - window[1]));
    }
  }
  const std::string probes = Probes(points, layers);
  const HostRun own = RunHost(files, script + probes);
  const HostRun back = RunHost(files, SavedScript(saved) + probes);
  if (!own.result.exitedWith(0)) {
    ADD_FAILURE() << name << ": " << own.result.describe();
    return true;
  }
  // Every difference of the saved model from the file's own.
  std::vector<std::string> differences;
  if (!back.result.exitedWith(0)) differences.push_back("the saved file's run: " + back.result.describe());
  const Probed a = ProbedOf(own.lines), b = ProbedOf(back.lines);
  for (std::size_t i = 0; i < std::max(a.summary.size(), b.summary.size()); ++i) {
    const std::string& la = i < a.summary.size() ? a.summary[i] : std::string("(none)");
    const std::string& lb = i < b.summary.size() ? b.summary[i] : std::string("(none)");
    if (la != lb) differences.push_back("element counts: " + la + " | saved: " + lb);
  }
  if (b.heads.size() != a.heads.size()) differences.push_back("not every head of the saved model was given");
  for (std::size_t i = 0; i < std::min(a.heads.size(), b.heads.size()); ++i) {
    const double ha = std::strtod(a.heads[i].c_str(), nullptr), hb = std::strtod(b.heads[i].c_str(), nullptr);
    const double tolerance = kHeadTolerance + std::max(LastDigit(a.heads[i]), LastDigit(b.heads[i]));
    if (!(std::fabs(hb - ha) <= tolerance)) {
      differences.push_back("head " + std::to_string(i % points.size() + 1) + " of layer " +
                            std::to_string(i / points.size() + 1) + ": " + a.heads[i] + ", saved " + b.heads[i]);
    }
  }
  for (const std::string& d : differences) ADD_FAILURE() << name << ": " << d;
  if (!differences.empty()) ADD_FAILURE() << name << ": saved as\n" << saved;
  return true;
}

// The files are shared out over several tests, so that they run side by side.
constexpr int kParityShards = 8;

class StartUpParity : public testing::TestWithParam<int> {};

TEST_P(StartUpParity, EveryExampleAndScenarioThatMakesAModel) {
  const std::vector<fs::path> all = ParityFiles();
  std::size_t admitted = 0, taken = 0;
  for (std::size_t i = static_cast<std::size_t>(GetParam()); i < all.size(); i += kParityShards) {
    ++taken;
    const bool checked = CheckParity(all[i]);
    admitted += checked ? 1 : 0;
    // The README's wells model begins with its aquifer block, as every example does.
    if (all[i].stem() == "wells") {
      EXPECT_TRUE(checked) << "the README's wells model is left out";
    }
  }
  std::printf("  %zu of %zu files admitted\n", admitted, taken);
}

INSTANTIATE_TEST_SUITE_P(Shard, StartUpParity, testing::Range(0, kParityShards));

}  // namespace
