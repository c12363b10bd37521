// The window's engine callbacks without the engine: the tables of the canvas routing and markers,
// number reading, progress brackets, doublet settings, console text, the model file's lines, the
// bounding polygon, and the fatal stop as a death test.
#include "gui/core/External.hpp"

#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/curvilinear/infarray.hpp"
#include "engine/shell/callbacks.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/ModelLists.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/core/NurvaValues.hpp"
#include "tests/gui/support/console_fakes.hpp"
#include "tests/gui/support/recording_canvas.hpp"

namespace {

using console_testing::FakeView;
using console_testing::RecordingCanvas;

// An I-string of the text (codes zero-extended, as the engine sends them).
std::vector<std::int32_t> Codes(const std::string& text) {
  std::vector<std::int32_t> codes;
  // The cast through unsigned char keeps codes above 127 positive: byte 0xE9 becomes 233, where a
  // signed char would give -23.
  for (const char ch : text) codes.push_back(static_cast<unsigned char>(ch));
  return codes;
}

// Keeps each line that reaches WriteSaveLine, so a test can compare the text as it stands after
// clipping.
class RecordingModel : public aem::ModelLists {
 public:
  std::vector<std::string> saveLines;
  void WriteSaveLine(const std::string& line) override { saveLines.push_back(line); }
};

class Callbacks : public testing::Test {
 protected:
  void SetUp() override {
    // Progress and yield callbacks do nothing until the view's set-up is done, so the fixture
    // starts with it done; one test switches it off again.
    view.setupDone = true;
    aem::SetExternalTargets({&console, &view, &canvas, &model, &values});
  }
  // The callbacks reach their targets through shared state that outlives the fixture. Clearing it
  // here, before the members below are destroyed, keeps a later call from using dead objects.
  void TearDown() override { aem::SetExternalTargets({}); }

  // Declaration order matters: the console is built from the pump and the view, and the values
  // from the console, so each must come after what it refers to.
  console_testing::ScriptedPump pump;
  FakeView view;
  RecordingCanvas canvas;
  RecordingModel model;
  aem::NurvaConsole console{pump, view};
  aem::Values_c values{&console, nullptr};
};

// [SECTION] Drawing on the canvas
TEST_F(Callbacks, ColourRoutingGivesTheDrawLevel) {
  struct Case {
    std::int32_t code, level;
  };
  // The listed codes from -2 to 7 give code + 2, so -2 gives 0, 1 gives 3 and 7 gives 9. The codes
  // outside that range (8, 23, -3) fall back to 2, the same level as code 0.
  const Case cases[] = {{1, 3}, {4, 6}, {7, 9}, {-2, 0}, {-1, 1}, {0, 2}, {8, 2}, {23, 2}, {-3, 2}};
  for (const Case& c : cases) {
    canvas.calls.clear();
    EXPECT_EQ(ESETCONTOURCOLOR(c.code), c.level) << c.code;
    EXPECT_EQ(ESETTRACECOLOR(c.code), c.level) << c.code;
    EXPECT_EQ(ESETMARKCOLOR(c.code), c.level) << c.code;
    const std::string level = std::to_string(c.level);
    // The whole call list is compared, so each setter must make exactly one routing call, to its
    // own target and with the level it returned.
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"route contours " + level, "route traces " + level,
                                                      "route marks " + level}));
  }
  canvas.calls.clear();
  ECLEARCONTOURCOLOR();
  ECLEARTRACECOLOR();
  ECLEARMARKCOLOR();
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"stop contours", "stop traces", "stop marks"}));
}

TEST_F(Callbacks, SymbolsAndTheirSizes) {
  struct Case {
    char symbol;
    std::int32_t size;
    const char* drawn;  // nullptr: nothing
  };
  // The last number drawn is half the size, rounded down: 7 gives 3, 11 gives 5 and 1 gives 0. The
  // round marker is the exception, with 5 for size 20 and for size 3 alike. 'x' and '*' share the
  // star, 'Q' is drawn as the letter itself, and 'z' and the blank draw nothing.
  const Case cases[] = {
      {'o', 20, "circle marker 1 2 5"}, {'O', 3, "circle marker 1 2 5"},   {'+', 7, "plus 1 2 3"},  {'x', 9, "star 1 2 4"},
      {'*', 4, "star 1 2 2"},    {'#', 6, "square 1 2 3"},   {'T', 5, "triangle 1 2 2"}, {'Q', 11, "Q 1 2 5"},
      {'+', 1, "plus 1 2 0"},    {'z', 10, nullptr},         {' ', 10, nullptr},
  };
  const std::complex<double> p(1.0, 2.0);
  for (const Case& c : cases) {
    canvas.calls.clear();
    EDRAWSYMBOL(p, c.size, c.symbol);
    if (c.drawn == nullptr) {
      EXPECT_TRUE(canvas.calls.empty()) << c.symbol;
    } else {
      EXPECT_EQ(canvas.calls, std::vector<std::string>{c.drawn}) << c.symbol << " " << c.size;
    }
  }
  canvas.calls.clear();
  EDRAWCIRCLE(std::complex<double>(1.5, -2.0), 0.25);
  EXPECT_EQ(canvas.calls, std::vector<std::string>{"circle 1.5 -2 0.25"});
}

TEST_F(Callbacks, MarkerSizeIsSevenPixelsInWorldUnits) {
  canvas.unitsPerPixel = 0.5;
  // 7 * 0.5 = 3.5, and below 7 * 20 = 140. Both are exact in a float, so plain equality is enough.
  EXPECT_EQ(EGETMARKERSIZE(), 3.5f);
  canvas.unitsPerPixel = 20.0;
  EXPECT_EQ(EGETMARKERSIZE(), 140.0f);
  EXPECT_EQ(EGETFIXEDMARKERSIZE(), 0.0f);
}

// [SECTION] Console text
TEST_F(Callbacks, ReadNumber) {
  struct Case {
    const char* text;
    std::int32_t ok;
    double value;
  };
  // A D exponent reads like an E: 1.5D3 is 1500. Blanks around the number are accepted, but the
  // rest of the text must be one complete number, so "12abc" and "1 2" fail instead of giving 12
  // or 1. Text for infinity and values beyond a double's range, such as 1D999, fail too.
  const Case cases[] = {
      {"1.5D3", 1, 1500.0}, {"1.5d-2", 1, 0.015}, {"2.5E1", 1, 25.0}, {" 7 ", 1, 7.0},    {"-4", 1, -4.0},
      {"+4", 1, 4.0},       {"12abc", 0, 0.0},    {"abc", 0, 0.0},    {"", 0, 0.0},       {"   ", 0, 0.0},
      {"1 2", 0, 0.0},      {"1e", 0, 0.0},       {"+-1", 0, 0.0},    {"inf", 0, 0.0},    {"1D999", 0, 0.0},
  };
  for (const Case& c : cases) {
    const std::vector<std::int32_t> codes = Codes(c.text);
    // The starting value is neither a result nor zero, so a failed read passes only if the
    // callback itself writes 0.
    double value = -99.0;
    const std::int32_t count = static_cast<std::int32_t>(codes.size());
    EXPECT_EQ(EREADNUMBER(codes.data(), count, value), c.ok) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST_F(Callbacks, ConsoleLinesAndCharacters) {
  // The blank after \x07 also ends the hex escape; with the C directly behind it, the compiler
  // would read \x07C as one character.
  const std::vector<std::int32_t> line = Codes("A\tB\x07 C");
  const std::int32_t n = static_cast<std::int32_t>(line.size());
  EWRITELINE(line.data(), n);
  // Single characters gather into one line, leading blanks included, until code 13 ends it. The
  // "x" sent afterwards gets no 13, yet it must stand as its own line before the error text.
  for (const char ch : std::string("   0 ..")) EWRITECHAR(static_cast<std::int32_t>(ch));
  EWRITECHAR(13);
  EWRITECHAR('x');
  EWRITECHAR(7);
  EWRITEERRORLINE(line.data(), n);
  EXPECT_EQ(console.Lines(), (std::vector<std::string>{"AB C", "   0 ..", "x", "AB C"}));
  // An error line goes to both lists: without its control characters among the console lines, and
  // unchanged here.
  EXPECT_EQ(console.ErrorLines(), std::vector<std::string>{"A\tB\x07 C"});

  // Output lines are dropped while the console replays a path or climbs out; error lines are not.
  console.SetEntry(aem::NurvaEntry::Return);
  std::int32_t mode = -1;
  ECONSOLEMODE(mode);
  EXPECT_EQ(mode, 1);
  EWRITELINE(line.data(), n);
  EWRITEERRORLINE(line.data(), n);
  // Four lines from before plus the error line make five; the ordinary line added none.
  EXPECT_EQ(console.Lines().size(), 5u);
  console.SetEntry(aem::NurvaEntry::User);
  ECONSOLEMODE(mode);
  EXPECT_EQ(mode, 0);

  std::int32_t flag = -1;
  EUSEBACKSLASH(flag);
  EXPECT_EQ(flag, 0);
}

TEST_F(Callbacks, SaveLineIsClippedAndCutAtZero) {
  std::vector<std::int32_t> codes(300, 'a');
  // The count is passed in and out: the callback replaces it with the length it really wrote, here
  // 256 of 300.
  std::int32_t count = 300;
  EWRITESAVELINE(codes.data(), count);
  EXPECT_EQ(count, 256);
  // With a zero at index 5, only the codes 0 to 4 are written, although the count says 20.
  codes[5] = 0;
  std::int32_t shorter = 20;
  EWRITESAVELINE(codes.data(), shorter);
  EXPECT_EQ(shorter, 5);
  EXPECT_EQ(model.saveLines, (std::vector<std::string>{std::string(256, 'a'), "aaaaa"}));
}

// [SECTION] Progress and yielding
TEST_F(Callbacks, NestedCalculatingBracketsAndYields) {
  ECALCULATING();
  ECALCULATING();  // an inner bracket, as a solve inside the iteration driver opens
  EYIELDTONOTIFIER();
  EENDCALCULATING();
  EYIELDTONOTIFIER();  // still inside the outer bracket
  // The depth went 1, 2, 1, and only the outermost bracket shows or hides the process display.
  EXPECT_EQ(view.processShown, 1);
  EXPECT_EQ(view.processHidden, 0);
  EENDCALCULATING();
  EXPECT_EQ(view.processHidden, 1);
  EXPECT_EQ(aem::CurrentProgressBrackets().yieldsOutside, 0);
  EYIELDTONOTIFIER();  // outside every bracket: events are pumped all the same
  EENDCALCULATING();   // unbalanced: ignored
  // Two yields inside the brackets and one outside make three pumps; opening and closing a bracket
  // pumps nothing.
  EXPECT_EQ(view.pumps, 3);
  EXPECT_EQ(aem::CurrentProgressBrackets().yieldsOutside, 1);
  // The surplus end leaves the depth at 0, not -1, so the next bracket counts from the right
  // place.
  EXPECT_EQ(aem::CurrentProgressBrackets().depth, 0);
  EXPECT_EQ(view.processHidden, 1);

  // Before the view's set-up has finished nothing happens.
  view.setupDone = false;
  ECALCULATING();
  EYIELDTONOTIFIER();
  EENDCALCULATING();
  EXPECT_EQ(view.processShown, 1);
  EXPECT_EQ(view.pumps, 3);
}

// [SECTION] Bounding polygon and doublet settings
TEST_F(Callbacks, DoubletSettingsMarkTheAquiferCategoryOnChange) {
  EXPECT_EQ(EGETAUTODOUBLETS(), 1);
  EXPECT_EQ(EGETDOUBLETORDER(), 6);
  EXPECT_EQ(EGETDOUBLETOVERSPEC(), 4);
  // Writing the values already held is no change, so no category may be marked.
  ESETDOUBLETORDER(6);
  ESETDOUBLETOVERSPEC(4);
  ESETAUTODOUBLETS(1);
  EXPECT_FALSE(values.AnyChanged());
  ESETDOUBLETORDER(8);
  EXPECT_EQ(EGETDOUBLETORDER(), 8);
  EXPECT_TRUE(values.IsChanged(aem::kChangeAquifers));
  // Cleared first, so that the last check of this test can only see marks made by the calls that
  // follow.
  values.ClearChanged(aem::kChangeAquifers);
  // While the engine runs a console command the value is kept, the mark ignored.
  console.SetInsideEngine(true);
  ESETDOUBLETOVERSPEC(2);
  ESETAUTODOUBLETS(0);
  console.SetInsideEngine(false);
  EXPECT_EQ(EGETDOUBLETOVERSPEC(), 2);
  EXPECT_EQ(EGETAUTODOUBLETS(), 0);
  EXPECT_FALSE(values.IsChanged(aem::kChangeAquifers));
}

TEST_F(Callbacks, BoundingPolygonKeptCopiedAndDeletedWithTheModel) {
  EXPECT_EQ(EHASBOUNDINGPOLYGON(), 0);
  const std::complex<double> points[] = {{0, 0}, {10, 0}, {10, 10}};
  const std::int32_t words[] = {7, 8};
  EPUTBOUNDINGPOLYGON(points, 3, words, 2, 1);
  EXPECT_EQ(EHASBOUNDINGPOLYGON(), 1);
  // The call takes no capacity, so the caller's arrays must already have room for everything that
  // was put: three points and two words.
  std::complex<double> outPoints[3];
  std::int32_t outWords[2] = {};
  std::int32_t count = 0, wordCount = 0, flag = 0;
  EGETBOUNDINGPOLYGON(outPoints, count, outWords, wordCount, flag);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(wordCount, 2);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(outPoints[2], points[2]);
  EXPECT_EQ(outWords[1], 8);
  EMODELCLEARED();
  EXPECT_EQ(EHASBOUNDINGPOLYGON(), 0);
}

// [SECTION] Fatal stop
// A view that reports what the fatal stop asks of it on the error stream, in order.
class ReportingView : public FakeView {
 public:
  // The stop runs in the death test's child process, whose objects the parent cannot see. Printing
  // to standard error is what lets the expected pattern check the calls and their order.
  void ShowMessage(const std::string& text, const std::string& title, bool, bool) override {
    std::string flat = text;
    for (char& ch : flat) {
      // Line breaks become '|', which keeps the popup on one line; the pattern's two bars stand
      // for the empty line before "Stopping program."
      if (ch == '\n') ch = '|';
    }
    std::fprintf(stderr, "POPUP %s: %s\n", title.c_str(), flat.c_str());
  }
  void SetExitCode(int code) override { std::fprintf(stderr, "EXITCODE %d\n", code); }
  void RequestExit() override { std::fprintf(stderr, "REQUESTEXIT\n"); }
  void OnAssertion() override { std::fprintf(stderr, "HOOK\n"); }
};

class FatalStop : public testing::Test {
 protected:
  void SetUp() override {
    // The stop has to work with only a console and a view; canvas, model and values are null.
    aem::SetExternalTargets({&console, &view, nullptr, nullptr, nullptr});
    stdoutFile = (std::filesystem::current_path() / "stop.out").string();
  }
  // EXPECT_EXIT matches standard error only, so the child sends its standard output to a file that
  // the parent reads here.
  std::string Stdout() const {
    std::ifstream in(stdoutFile);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  console_testing::ScriptedPump pump;
  ReportingView view;
  aem::NurvaConsole console{pump, view};
  std::string stdoutFile;
};

TEST_F(FatalStop, MessageOnStandardOutputPopupAndExitCodeOne) {
  // The percent signs must come out unchanged, which shows that the message is never used as a
  // format string.
  const std::vector<std::int32_t> codes = Codes("DISK FULL %s %n");
  const std::int32_t n = static_cast<std::int32_t>(codes.size());
  EXPECT_EXIT(
      {
        std::freopen(stdoutFile.c_str(), "w", stdout);
        EERRORSTOP(codes.data(), n);
      },
      testing::ExitedWithCode(1),
      "^POPUP Error: DISK FULL %s %n\\|\\|Stopping program\\.\nEXITCODE 1\nREQUESTEXIT\nHOOK\n"
      "assertion `Called DumpModelAndStop' failed");
  // Standard output gets the bare message and a line end, without the popup's closing sentence.
  EXPECT_EQ(Stdout(), "DISK FULL %s %n\n");
}

TEST_F(FatalStop, HiddenShowsNoPopup) {
  // Since the pattern is anchored at its start, a popup printed before the exit code would make it
  // fail.
  view.hidden = true;
  EXPECT_EXIT(
      {
        std::freopen(stdoutFile.c_str(), "w", stdout);
        aem::eDumpModelAndStop("No memory available to complete action.");
      },
      testing::ExitedWithCode(1), "^EXITCODE 1\nREQUESTEXIT\nHOOK\nassertion `Called DumpModelAndStop' failed");
  EXPECT_EQ(Stdout(), "No memory available to complete action.\n");
}

}  // namespace
