// The MAIN loop's bounding-polygon gate, the layer and boundary switches with their front-end
// notices, the model reset, the readiness check before a solve, the time control, and the end of a
// run whose keyboard cannot be opened.
#include "engine/main/mainmenu.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/main/dispatch.hpp"
#include "engine/main/entry.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/units.hpp"
#include "engine/varel/varel.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace mainmenu_test {

using testing_support::ConsoleTexts;
using testing_support::OpenConsoleUnits;

long CountCalls(const std::string& name) {
  const auto& calls = host::Host().calls;
  return std::count(calls.begin(), calls.end(), name);
}

// [SECTION] Bounding-polygon gate
struct GateCase {
  const char* name;
  std::vector<std::string> lines;  // a command and the lines its menu reads
  bool blocked;
};

class BoundingPolygonGate : public testing::TestWithParam<GateCase> {};

TEST_P(BoundingPolygonGate, OnlyTheListedCommandsPassWithoutAPolygon) {
  const GateCase& c = GetParam();
  guisetup(kModeSetup);
  host::HostState& h = host::Host();
  h.viewSetting = 1;
  h.hasBoundingPolygon = false;
  h.queued.assign(c.lines.begin(), c.lines.end());
  h.queued.emplace_back("stop");
  h.errorLines.clear();
  guisetup(kModeRun);
  // STOP is not among the listed commands either: its line is gated too (the matcher still stops).
  const long gated = std::count(h.errorLines.begin(), h.errorLines.end(), main_msg::kNoBoundingPolygon);
  EXPECT_EQ(gated, c.blocked ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BoundingPolygonGate,
    testing::Values(GateCase{"well", {"WELL", "retu"}, true}, GateCase{"empty_line", {""}, true},
                    GateCase{"unknown_word", {"XYZZ"}, true}, GateCase{"time", {"TIME"}, true},
                    GateCase{"help", {"HELP"}, false}, GateCase{"title", {"TITL", ""}, false},
                    GateCase{"poly", {"POLY", "retu"}, false}, GateCase{"retu", {"RETU"}, false}),
    [](const testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

TEST(BoundingPolygonGate, AnyCommandPassesOnceThePolygonExists) {
  guisetup(kModeSetup);
  host::HostState& h = host::Host();
  h.viewSetting = 1;
  h.hasBoundingPolygon = true;
  h.queued = {"TIME 4", "stop"};
  h.errorLines.clear();
  guisetup(kModeRun);
  EXPECT_TRUE(h.errorLines.empty());
  EXPECT_EQ(CurrentTime(), 4.0);
}

// [SECTION] Layer and boundary
TEST(LayerSwitch, TheActiveLayerAgainChangesNothingAndTellsNobody) {
  OpenConsoleUnits();
  std::int32_t layer = 1;
  ChangeLayer(layer);
  EXPECT_EQ(layer, 1);
  EXPECT_EQ(CountCalls("ELAYERCHANGED"), 0);
  EXPECT_TRUE(ConsoleTexts().empty());
}

TEST(LayerSwitch, FrontEndFormAddsLayersSilentlyAndNotifiesOnlyWhenAsked) {
  OpenConsoleUnits();
  std::int32_t layer = 3;
  SetActiveLayer(layer, kFalse, kFalse);
  EXPECT_EQ(ModelSwitches.activeLayer, 3);
  EXPECT_EQ(LayerCount(), 3);
  EXPECT_EQ(CountCalls("ELAYERCHANGED"), 0);
  EXPECT_TRUE(ConsoleTexts().empty());
  layer = 2;
  SetActiveLayer(layer, kFalse, kTrue);
  EXPECT_EQ(ModelSwitches.activeLayer, 2);
  EXPECT_EQ(CountCalls("ELAYERCHANGED"), 1);
}

TEST(LayerSwitch, AnAlreadySelectedBoundaryIsReportedWithoutNotice) {
  OpenConsoleUnits();
  SelectLeakageBoundary(kTrue);
  EXPECT_EQ(ConsoleTexts(), std::vector<std::string>{modelstate_msg::kUpperAlready});
  EXPECT_EQ(CountCalls("ELAYERCHANGED"), 0);
  SetLeakageBoundary(kFalse, kFalse);
  EXPECT_FALSE(IsTrue(ModelSwitches.upperBoundary));
  EXPECT_EQ(CountCalls("ELAYERCHANGED"), 0);
  SelectLeakageBoundary(kTrue);
  EXPECT_EQ(ModelSwitches.upperBoundary, kTrue);
  EXPECT_EQ(CountCalls("ELAYERCHANGED"), 1);
}

TEST(ClearModel, ReturnsToLayerOneAndTheUpperBoundaryAndKeepsTheTime) {
  OpenConsoleUnits();
  std::int32_t layer = 3;
  SetActiveLayer(layer, kFalse, kFalse);
  SetLeakageBoundary(kFalse, kFalse);
  SetCurrentTime(7.5);
  host::Host().calls.clear();
  host::Host().console.clear();
  ClearModel();
  EXPECT_EQ(ModelSwitches.activeLayer, 1);
  EXPECT_EQ(LayerCount(), 1);
  EXPECT_EQ(ModelSwitches.upperBoundary, kTrue);
  EXPECT_EQ(CountCalls("EMODELCLEARED"), 1);
  EXPECT_EQ(CountCalls("ELAYERCHANGED"), 2);  // the layer, then the boundary
  EXPECT_EQ(ConsoleTexts(), std::vector<std::string>{modelstate_msg::kUpperSet});
  EXPECT_EQ(CurrentTime(), 7.5);
}

// [SECTION] Readiness before a solve
void MakeReady(std::int32_t layer) {
  CheckLayerNumber(layer);
  PutRfSet(layer, kTrue);
  LayerTable.setFlag(layer) = kTrue;
}

TEST(LayersReady, SecondLayerWithoutReferencePoint) {
  OpenConsoleUnits();
  MakeReady(1);
  MakeReady(2);
  PutRfSet(2, kFalse);
  host::Host().errorLines.clear();
  EXPECT_EQ(CheckLayersInitialized(kFalse), kFalse);
  EXPECT_TRUE(host::Host().errorLines.empty());
  EXPECT_EQ(LayersInitialized(), 2);
  EXPECT_EQ(CheckLayersInitialized(kTrue), kFalse);
  EXPECT_EQ(host::Host().errorLines,
            (std::vector<std::string>{"+++LAYER  2 HAS NOT BEEN INITIALIZED: SOLUTION ATTEMPT CANCELLED+++",
                                      "+++ENTER REFERENCE POINT AND/OR GLOBAL AQUIFER PROPERTIES FOR LAYER  2+++"}));
}

TEST(LayersReady, EveryLayerReadyGivesTheCountPlusTwo) {
  OpenConsoleUnits();
  for (std::int32_t l = 1; l <= 3; ++l) MakeReady(l);
  EXPECT_EQ(CheckLayersInitialized(kTrue), kTrue);
  EXPECT_EQ(LayersInitialized(), 5);
  EXPECT_EQ(TrCurveCount(), 0);
}

// [SECTION] Time control
TEST(TimeControl, SetRestoreAdvanceAndSingleForms) {
  SetCurrentTime(1.25);
  SetCurrentTime(5.0);
  RestoreTime();
  EXPECT_EQ(CurrentTime(), 1.25);
  SetTimeReal(2.5f);
  EXPECT_EQ(CurrentTime(), 2.5);
  SetCurrentTime(0.0);
  SetStepLength(0.5);
  EXPECT_FALSE(IsTrue(TimeAdvanced()));
  EXPECT_EQ(AdvanceTime(1), 0.5);
  EXPECT_EQ(CurrentStep(), 1);
  EXPECT_TRUE(IsTrue(TimeAdvanced()));
  SetCurrentStep(0);
  EXPECT_TRUE(IsTrue(TimeAdvanced()));
  SetCurrentTime(0.1);
  EXPECT_EQ(CurrentTimeReal(), 0.1f);
  EXPECT_EQ(HeaderTime(), 1.0f);
}

TEST(TimeControl, TimeFileNameDefaultSetAndEmpty) {
  std::int32_t length = 0;
  Text<kTimeFileNameLength> name;
  TimeFileName(length, name);
  EXPECT_EQ(length, 8);
  EXPECT_EQ(name.trimmed(), "dflttmfn");
  SetTimeFileName(7, "run.tim and more");
  TimeFileName(length, name);
  EXPECT_EQ(length, 7);
  EXPECT_EQ(name.trimmed(), "run.tim");
  SetTimeFileName(0, "other");
  TimeFileName(length, name);
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(name.isBlank());
}

// NSTE takes a number of steps of 0 or more; a negative one is refused and the count kept.
TEST(TimeControl, NegativeStepCountsAreRefused) {
  testing_support::RunScript({"NSTE 3", "STOP"});
  ASSERT_EQ(StepCount(), 3);
  for (const char* line : {"NSTE -1", "NSTE -2147483648"}) {
    host::Host().errorLines.clear();
    testing_support::RunScript({line, "STOP"});
    EXPECT_EQ(host::Host().errorLines, std::vector<std::string>{main_msg::kNegativeSteps}) << line;
    EXPECT_EQ(StepCount(), 3) << line;
  }
  testing_support::RunScript({"NSTE 0", "STOP"});
  EXPECT_EQ(StepCount(), 0);
}

// NSTE takes no more steps than a saved model holds (the storage series of steps 0..75): a larger
// count is refused where it is given, before TSOL solves a step it cannot save, and the count kept.
TEST(TimeControl, StepCountsPastTheSavedSeriesAreRefused) {
  const std::string refused = std::string(main_msg::kTooManySteps1) + "    75" + main_msg::kTooManySteps2;
  struct Case {
    const char* line;
    bool taken;
  };
  for (const Case& c : {Case{"NSTE 75", true}, Case{"NSTE 76", false}, Case{"NSTE 100", false},
                        Case{"NSTE 2147483647", false}}) {
    testing_support::RunScript({"NSTE 3", "STOP"});
    host::Host().errorLines.clear();
    testing_support::RunScript({c.line, "STOP"});
    EXPECT_EQ(host::Host().errorLines, c.taken ? std::vector<std::string>{} : std::vector<std::string>{refused})
        << c.line;
    EXPECT_EQ(StepCount(), c.taken ? kMlMaxStep : 3) << c.line;
  }
}

// [SECTION] A keyboard that cannot be opened
// With a folder at every console file's name (the run takes none of them over) the keyboard can
// never be read: the run ends at its first read, in the fatal stop with the reason, instead of
// printing end-of-file notices for ever (a processor-time limit ends a run that would).
TEST(NoKeyboardDeathTest, TheRunEndsAtTheFirstRead) {
  for (const char* name : units_msg::kConsoleNames) std::filesystem::create_directory(name);
  const auto run = [] {
    const rlimit cpu{5, 5};
    setrlimit(RLIMIT_CPU, &cpu);
    dup2(2, 1);  // the notices and the fatal stop's text, for the pattern below
    guisetup(kModeSetup);
    guisetup(kModeInitialise);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(1), "CONSOLE FILES CANNOT BE MADE IN THIS FOLDER: FILE EXISTS\\+\\+\\+");
}

}  // namespace mainmenu_test
}  // namespace engine
