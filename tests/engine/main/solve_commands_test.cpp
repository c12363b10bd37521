// The solve commands of the main menu in whole sessions at map coordinates: ITER, REIT, ZSOL and TSOL
// without an accuracy in a session or a command file run the command line that follows them; TSOL
// without time steps says so; ZSOL gives the solution of a new program whatever was solved before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/arel/arel.hpp"
#include "engine/main/mainmenu.hpp"
#include "engine/model/field.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "engine/solver/solver.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/everyfamily.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace solve_commands_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;

constexpr double kShiftX = 4.5e6, kShiftY = 5.7e6;

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Lines Shifted(const Lines& lines) {
  Lines out;
  for (const std::string& l : lines) out.push_back(testing_support::ShiftMarks(l, kShiftX, kShiftY));
  return out;
}

std::vector<std::string> Session(const Lines& lines) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  host::Host().console.clear();
  return testing_support::RunScript(Join({Shifted(lines), {"STOP"}}));
}

// The lines that say "+++".
Lines Refusals(const std::vector<std::string>& out) {
  Lines r;
  for (const std::string& l : out)
    if (l.find("+++") != std::string::npos) r.push_back(l);
  return r;
}

// What the CHECK's HEAD commands printed: the line of values after each (and its column heading).
Lines CheckHeads(const std::vector<std::string>& out) {
  Lines r;
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    const std::size_t k = out[i + 1].rfind("LAYER", 0) == 0 ? i + 2 : i + 1;
    if (k < out.size() && out[i].rfind("HEAD ", 0) == 0 && out[k].rfind("  1  ", 0) == 0) r.push_back(out[k]);
  }
  return r;
}

// [SECTION] An accuracy asked for and a command line given
const Lines kModel = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU", "GIVE", "UNIF 0.5 30", "RETU",
                      "REFE", "@-1500 0 35", "RETU", "WELL", "GIVE", "@100 50 300 0.3", "RETU", "LINE", "HEAD",
                      "@500 -600 @520 -200 30", "@520 -200 @510 200 30", "RETU"};
const Lines kCheck = {"CHEC", "HEAD @510.5 -400", "HEAD @0 0", "RETU"};

struct CommandCase {
  const char* name;
  Lines command;  // the solve command and what precedes it
};

const CommandCase kCommands[] = {
    {"zsol", {"ZSOL"}},
    {"tsol", {"NSTE 1", "TSOL"}},
    {"tsol_two_steps", {"NSTE 2", "TSOL"}},
    {"iter", {"ITER"}},
    {"reit", {"REIT"}},
};

// What the end of a command file that CALL runs from the SWITCH menu may say.
const Lines kCallFileEnds = {" +++END OF FILE ENCOUNTERED; CONTROL TRANSFERRED TO KEYBOARD+++",
                             "  +++INPUT DATA HAVE BEEN READ INCOMPLETELY AND/OR SKIPPED.+++"};

TEST(SolveCommandsWithoutAnAccuracy, RunTheCommandLineThatFollowsThem) {
  const std::vector<std::string> solv = Session(Join({kModel, {"SOLV"}, kCheck}));
  const Lines expected = CheckHeads(solv);
  ASSERT_EQ(expected.size(), 2u);
  ASSERT_TRUE(Refusals(solv).empty()) << Refusals(solv).front();
  for (const CommandCase& c : kCommands) {
    for (const bool fromFile : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (fromFile ? " from a command file" : " typed"));
      Lines lines = Join({kModel, c.command, kCheck});
      if (fromFile) {
        std::string file;
        for (const std::string& l : Shifted(lines)) file += l + "\n";
        testing_support::WriteFile("solve.cmd", file);
        lines = {"SWIT", "CALL solve.cmd"};
      }
      const std::vector<std::string> out = Session(lines);
      Lines refusals = Refusals(out);
      std::erase_if(refusals, [](const std::string& l) {
        return std::find(std::begin(kCallFileEnds), std::end(kCallFileEnds), l) != std::end(kCallFileEnds);
      });
      EXPECT_EQ(refusals, Lines{});
      EXPECT_EQ(CheckHeads(out), expected);
      // A command file's run does not show the message channel.
      EXPECT_EQ(testing_support::CountLines(out, solver_msg::kAskAccuracy1), fromFile ? 0 : 1);
      EXPECT_EQ(testing_support::CountLines(out, solver_msg::kAccuracyNotGiven), fromFile ? 0 : 1);
    }
  }
}

TEST(SolveCommandsWithoutAnAccuracy, TakeANumberOnTheNextLineAsTheAccuracy) {
  const std::vector<std::string> solv = Session(Join({kModel, {"SOLV"}, kCheck}));
  for (const CommandCase& c : kCommands) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> out = Session(Join({kModel, c.command, {"0.01 5"}, kCheck}));
    EXPECT_EQ(Refusals(out), Lines{});
    EXPECT_EQ(CheckHeads(out), CheckHeads(solv));
    EXPECT_EQ(testing_support::CountLines(out, solver_msg::kAccuracyNotGiven), 0);
    // TSOL reads each further step's accuracy from the line it holds then: the answer's word 2.
    if (c.command.back() != "TSOL" || c.command.front() == "NSTE 1") {
      EXPECT_EQ(IterationControl.accuracy, 0.01);
    }
  }
}

// [SECTION] TSOL without time steps
TEST(TsolWithoutTimeSteps, SaysSoAndSolvesNothing) {
  const Lines changed = {"AQUI", "PERM 20", "RETU"};
  for (const Lines& tsol : {Lines{"TSOL 0 20"}, Lines{"TSOL"}}) {
    SCOPED_TRACE(tsol.front());
    const std::vector<std::string> out = Session(Join({kModel, {"SOLV"}, changed, tsol, kCheck}));
    EXPECT_EQ(Refusals(out), Lines{main_msg::kNoTimeSteps});
    EXPECT_EQ(testing_support::CountLines(out, solver_msg::kAskAccuracy1), 0);
    EXPECT_EQ(CheckHeads(out).size(), 2u);  // the CHECK ran
  }
}

// [SECTION] ZSOL from zero
// A resistance line-sink model (head, given and resistance line sinks).
const Lines kLines = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU", "GIVE", "UNIF 0.5 30", "RETU",
                      "REFE", "@-1500 0 35", "RETU", "LINE", "HEAD", "@500 -600 @520 -200 30 [riv1]",
                      "@520 -200 @510 200 30", "@510 200 @540 600 30", "GIVE", "@-200 300 @-100 320 0.5 [ditch]",
                      "RESI", "@-300 -400 @-100 -420 2 12 31 [drain]", "@-250 -300 @-50 -280 5 8 31.5", "RETU"};
const std::vector<Cd> kLinesProbes = {{510.5, -400}, {515.5, 0},  {525.5, 400}, {-150, 310}, {-200, -410},
                                      {-150, -290},  {0, 0},      {500, 500},   {-500, 500}, {-500, -500},
                                      {800, 300},    {0, -800}};

// A model with an element of every family (near (0, 0): its lines carry no marks), its own SOLV
// left out.
Lines EveryFamily() {
  Lines m = testing_support::EveryFamilyModel();
  m.pop_back();
  return m;
}

struct ZeroCase {
  const char* name;
  Lines model;
  std::vector<Cd> probes;  // model coordinates
  Lines change;            // typed after the first solve, or with the model
};

struct Results {
  std::vector<double> heads;
  std::vector<double> discharges;
  std::vector<double> strengths;  // the solved strengths of the line sinks, wells and area elements
  Lines refusals;
};

Results Solved(const Lines& lines, const std::vector<Cd>& probes, double sx, double sy) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  host::Host().console.clear();
  Lines script;
  for (const std::string& l : lines) script.push_back(testing_support::ShiftMarks(l, sx, sy));
  script.push_back("STOP");
  Results r;
  r.refusals = Refusals(testing_support::RunScript(script));
  for (const Cd& p : probes) {
    const Cd z = ToModel(p + Cd(sx, sy));
    r.heads.push_back(HeadAtD(1, z));
    Cd w;
    DischargeAtD(w, 1, z);
    r.discharges.push_back(w.real());
    r.discharges.push_back(w.imag());
  }
  const LinesinkArraysData& ls = LinesinkArrays;
  for (std::int32_t n = 1; n <= ls.lsCount; ++n) r.strengths.push_back(ls.lsStrength(n));
  for (std::int32_t n = 1; n <= WellArrays.wlCount; ++n) r.strengths.push_back(WellArrays.wlDischarge(n));
  for (std::int32_t n = 1; n <= ArelData.narel; ++n) r.strengths.push_back(ArelData.arsigma(n));
  return r;
}

TEST(ZsolFromZero, GivesTheSolutionOfANewProgramWhateverWasSolvedBefore) {
  const Lines kThicker = {"AQUI", "THIC 25", "RETU"};
  const Lines kMorePermeable = {"AQUI", "LAYE 1", "PERM 12", "RETU"};
  const std::vector<ZeroCase> cases = {
      {"resistance_line_sinks", kLines, kLinesProbes, {}},
      {"resistance_line_sinks_changed", kLines, kLinesProbes, kThicker},
      {"every_family", EveryFamily(), {}, {}},
      {"every_family_changed", EveryFamily(), {}, kMorePermeable},
  };
  for (const ZeroCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Cd> probes = c.probes;
    double sx = kShiftX, sy = kShiftY;
    if (probes.empty()) {
      probes = testing_support::EveryFamilyPlaces();
      sx = sy = 0.0;  // the every-family model's lines carry no marks
    }
    const Lines zsol = {"ZSOL 0.05 3"};
    const Results alone = Solved(Join({c.model, c.change, zsol}), probes, sx, sy);
    if (!c.probes.empty()) {
      EXPECT_EQ(alone.refusals, Lines{});
    }
    ASSERT_FALSE(alone.strengths.empty());
    for (const Lines& before : {Lines{"SOLV"}, Lines{"SOLV", "SOLV"}, Lines{"SOLV", "ITER 0.001 4"}}) {
      SCOPED_TRACE(before.back());
      const Results after = Solved(Join({c.model, before, c.change, zsol}), probes, sx, sy);
      EXPECT_EQ(after.strengths, alone.strengths);
      EXPECT_EQ(after.heads, alone.heads);
      // Discharges to rounding: the polygons' evaluation caches keep the points evaluated last, so
      // the evaluations before a discharge may change its last bits.
      ASSERT_EQ(after.discharges.size(), alone.discharges.size());
      for (std::size_t i = 0; i < alone.discharges.size(); ++i)
        EXPECT_NEAR(after.discharges[i], alone.discharges[i], 1e-12 * (1.0 + std::fabs(alone.discharges[i]))) << i;
    }
  }
}

}  // namespace solve_commands_test
}  // namespace engine
