// The iteration driver and the solver state: pass limits, the hard cap, failed passes, SOLUT once
// per reinitialisation, and the coincidence check with its conflict rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/solver/coincide.hpp"
#include "tests/engine/solver/support.hpp"
#include "tests/support/filelimit.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"
#include "host/host.hpp"
#include "engine/numerics/gausselim.hpp"

namespace engine {
namespace {

using namespace testing_solver;
using Cd = std::complex<double>;

// Runs ITERATE on the command line text with the engine's work arrays.
std::string Iterate(const char* line, bool solv) {
  ConsoleOn();
  CommandLine.line.set(line);
  ParseLine();
  auto& e = EngineWorkspace;
  std::int32_t maxEq = kMaxEquations, maxCp = kMaxControlPoints, length = kSolveWorkspaceLength;
  std::int32_t rows = kMaxOverspecRows;
  Lf flag = ToLf(solv);
  testing::internal::CaptureStdout();
  ITERATE(e.systemMatrix.d, maxEq, maxCp, e.solveWorkspace, length, e.pivotIndex, e.cpPosition, e.cpLayer, e.cpFactor,
          e.cpVarelFactor, e.rowCoef, e.cpElement, e.cpSecondPoint, e.cpSecondLayer, e.cpSecondFactor, e.cpVarelFactor2,
          e.rowCoef2, e.cpType, flag, e.blockFirstCp, e.blockFirstEq, e.overspecRows, rows, e.cpOwnScaling,
          e.colPrescaled);
  return testing::internal::GetCapturedStdout();
}

int Count(const std::string& s, const std::string& what) {
  int n = 0;
  for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) {
    // "ITERATION" lines, not the word inside the maximum-iterations message
    if (what != "ITERATION" || p + what.size() >= s.size() || s[p + what.size()] != 'S') ++n;
  }
  return n;
}

const std::string kMaxMessage = std::string(solver_msg::kMaxIterations1) + solver_msg::kMaxIterations2;

class Driver : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLayer(1, 1.0, 10.0, 0.0, Cd(0.0, 0.0), 20.0);
    Fake = FakeFamily{};
    fake_.emplace(1);  // an accuracy check of the tests' own in the varel slot
  }
  std::optional<InstalledFake> fake_;
};

TEST_F(Driver, ConvergedModelRunsOnePass) {
  const std::string out = Iterate("SOLV", true);
  EXPECT_EQ(Count(out, "ITERATION"), 1) << out;
  EXPECT_EQ(Fake.checks, 1) << out;
  EXPECT_EQ(SolPassCount(), 1);
  EXPECT_NEAR(RefPoints.constant(1), 150.0, 1e-4);
}

struct LimitCase {
  const char* name;
  const char* line;
  bool solv;
  int passes;
};

class PassLimit : public Driver, public ::testing::WithParamInterface<LimitCase> {};

// A model that never converges and whose passes keep changing its solution.
void NeverConverging() {
  Fake.converges = false;
  Fake.x = {1.0};
  Fake.value = {0.0};
  Fake.drifts = true;
}

TEST_P(PassLimit, NeverConvergingModelStopsWithTheMessage) {
  const LimitCase& c = GetParam();
  NeverConverging();
  const std::string out = Iterate(c.line, c.solv);
  EXPECT_EQ(Count(out, "ITERATION"), c.passes);
  EXPECT_EQ(Count(out, kMaxMessage), 1) << out.substr(out.size() > 400 ? out.size() - 400 : 0);
  EXPECT_EQ(SolPassCount(), c.passes);
}

INSTANTIATE_TEST_SUITE_P(Commands, PassLimit,
                         ::testing::Values(LimitCase{"solv", "SOLV", true, 3},
                                           LimitCase{"iterWithMaximum", "ITER 0.01 5", false, 5},
                                           LimitCase{"iterWithoutMaximum", "ITER 0.01", false, kSolvPasses},
                                           LimitCase{"iterWithMaximumZero", "ITER 0.01 0", false, kIterationHardCap}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pass that repeats the one before ends the command, whatever passes were asked for: the accuracy
// lies below what the conditions reach.
TEST_F(Driver, APassThatRepeatsTheLastEndsTheCommandAndSaysWhy) {
  Fake.converges = false;
  Fake.x = {1.0};
  Fake.value = {2.0};
  for (const char* line : {"SOLV", "ITER 0.01 5", "ITER 0.01"}) {
    SolInvalidate();
    const std::string out = Iterate(line, std::string(line) == "SOLV");
    EXPECT_EQ(Count(out, "ITERATION   "), 2) << line;  // the pass lines, not the message
    EXPECT_EQ(Count(out, kMaxMessage), 0) << line;
    EXPECT_EQ(Count(out, std::string(solver_msg::kNoChange1) + "\n" + solver_msg::kNoChange2), 1) << out;
    EXPECT_EQ(Fake.solved, std::vector<double>{2.0}) << line;
  }
}

TEST_F(Driver, NumberingContinuesAndTheMaximumCountsThisCommandOnly) {
  NeverConverging();
  Iterate("ITER 0 2", false);
  EXPECT_DOUBLE_EQ(IterationControl.accuracy, kDefaultAccuracy);
  const std::string out = Iterate("ITER -1 2", false);
  EXPECT_NE(out.find("ITERATION   3"), std::string::npos) << out;
  EXPECT_NE(out.find("ITERATION   4"), std::string::npos) << out;
  EXPECT_EQ(Count(out, "ITERATION"), 2);
  EXPECT_DOUBLE_EQ(IterationControl.accuracy, kDefaultAccuracy);
  SolInvalidate();
  const std::string again = Iterate("ITER 0.2 1", false);
  EXPECT_NE(again.find("ITERATION   1"), std::string::npos) << again;
  EXPECT_DOUBLE_EQ(IterationControl.accuracy, 0.2);
}

TEST_F(Driver, IllegalParameterRunsNoPass) {
  const std::string out = Iterate("ITER x", false);
  EXPECT_NE(out.find(solver_msg::kIterateIllegal), std::string::npos) << out;
  EXPECT_EQ(Count(out, "ITERATION"), 0);
  EXPECT_FALSE(IsTrue(ParserState.illegal));
}

TEST_F(Driver, FailedPassReportsAbortAndDropsTheSolution) {
  Iterate("SOLV", true);
  ASSERT_EQ(SolPassCount(), 1);
  Fake.x = {1.0};
  Fake.value = {1.0};
  Fake.skipStore = true;  // the family stores one strength too few
  const std::string out = Iterate("SOLV", true);
  EXPECT_NE(out.find(std::string(solver_msg::kAborted1) + "\n" + solver_msg::kAborted2), std::string::npos) << out;
  EXPECT_EQ(Count(out, "ITERATION"), 1);
  EXPECT_EQ(Fake.checks, 1);  // no accuracy check after the failed pass
  EXPECT_EQ(SolPassCount(), 0);
}

// A converged time step is saved as <time file name>.<step in three characters, blanks as "_">;
// a step that does not converge is not saved.
TEST_F(Driver, TransientStepFiles) {
  namespace fs = std::filesystem;
  for (std::int32_t step : {7, 12, 100}) {
    AdvanceTime(step);
    Iterate("TSOL 0.05 3", false);
  }
  EXPECT_TRUE(fs::exists("dflttmfn.__7"));
  EXPECT_TRUE(fs::exists("dflttmfn._12"));
  EXPECT_TRUE(fs::exists("dflttmfn.100"));
  Fake.converges = false;
  AdvanceTime(8);
  Iterate("TSOL 0.05 3", false);
  EXPECT_FALSE(fs::exists("dflttmfn.__8"));
}

// A step file is replaced only by a whole new body: when the new one cannot be written the old file
// stays as it was and the failure is reported.
TEST_F(Driver, AFailedStepSaveKeepsTheOldStepFile) {
  namespace fs = std::filesystem;
  testing_support::WriteFile("dflttmfn.__7", "old step");
  {
    const testing_support::FileSizeLimit limit(100);  // the new body cannot be written whole
    AdvanceTime(7);
    Iterate("TSOL 0.05 3", false);
  }
  EXPECT_EQ(testing_support::ReadFile("dflttmfn.__7"), "old step");
  bool reported = false;
  for (const auto& line : host::Host().errorLines) {
    reported = reported || line.find("SAVING TRANSIENT SOLUTIONS") != std::string::npos;
  }
  EXPECT_TRUE(reported);
  AdvanceTime(7);
  Iterate("TSOL 0.05 3", false);
  EXPECT_NE(testing_support::ReadFile("dflttmfn.__7"), "old step");
  EXPECT_FALSE(fs::exists("dflttmfn.__7.~sv"));
}

// A head well asks for head 45 beside a head line sink's control point, which asks for 40 (the sink
// from (-700,-100) to (-700,100), the reference 50 at (0,1000)): on the control point, or a fraction
// of a metre off it, the strengths grow huge and opposite and the solve says the system is
// ill-conditioned, keeping the solution; 10 m off, far away, or with the two heads alike (no
// contradiction), nothing is said. Condition bounds and growths: 1.3e5 x 254, 8.9e4 x 169 (said);
// 264 x 0.7 at 10 m.
TEST(IllConditionedSystem, ContradictingHeadsNearOnePointAreSaid) {
  struct Case {
    const char* well;
    bool said;
  };
  for (const Case& c : {Case{"-700 0 45 0.2", true}, Case{"-699.9 0 45 0.2", true}, Case{"-699.99 0 45 0.2", true},
                        Case{"-690 0 45 0.2", false}, Case{"-400 0 45 0.2", false}, Case{"-700 0 40 0.2", false},
                        Case{"-699.9 0 40 0.2", false}}) {
    SCOPED_TRACE(c.well);
    host::Host().errorLines.clear();
    testing_support::RunScript({"rese", "y", "aqui", "perm 10", "thic 10", "base 0", "poro 0.3", "retu", "refe",
                                "0 1000 50", "retu", "line", "head", "-700 -100 -700 100 40", "retu", "well", "head",
                                c.well, "retu", "solv", "stop"});
    const auto& lines = host::Host().errorLines;
    const auto said = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.rfind(solver_msg::kIllConditioned1, 0) == 0;
    });
    EXPECT_EQ(said != lines.end(), c.said);
    if (said != lines.end()) {
      ASSERT_LT(said + 2, lines.end());
      EXPECT_EQ(*(said + 2), solver_msg::kIllConditioned4);
    }
    EXPECT_EQ(kSingleRoundoff * GaussElimState.conditionBound * GaussElimState.solutionGrowth >= kUnreliableShare,
              c.said);
  }
}

TEST(SolverState, SolutRunsOncePerInitialisation) {
  SetLayer(1, 1.0, 10.0, 0.0, Cd(0.0, 0.0), 20.0);
  SolverWork w = EngineWork();
  Lf failed = kFalse;
  SOLUT(w, failed);
  EXPECT_FALSE(IsTrue(SolverState.solutPending));
  SolverState.coinDistance = 0.25;
  SolInvalidate();
  EXPECT_FALSE(IsTrue(SolverState.solutPending));
  EXPECT_EQ(SolverState.coinDistance, 0.25);
  SolInit();
  EXPECT_TRUE(IsTrue(SolverState.solutPending));
  EXPECT_EQ(SolverState.coinDistance, -1.0);
  EXPECT_EQ(IterationControl.maxPasses, -1);
}

// [SECTION] Coincidence
struct PairCase {
  const char* name;
  CoinPoint a, b;
  bool conflict;
};

CoinPoint P(std::int32_t family, std::int32_t type, std::int32_t layer = 1, double factor = 1.0,
            std::int32_t second = 1, std::int32_t element = 0) {
  return CoinPoint{family, type, layer, factor, second, element};
}

class PairRule : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairRule, EitherOrder) {
  const PairCase& c = GetParam();
  EXPECT_EQ(CoinPairConflicts(c.a, c.b), c.conflict);
  EXPECT_EQ(CoinPairConflicts(c.b, c.a), c.conflict);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PairRule,
    ::testing::Values(PairCase{"headWells", P(kFamWell, 1), P(kFamWell, 1), true},
                      PairCase{"multiWellTiesSameBottom", P(kFamWell, -1, 1, 1.0, 3), P(kFamWell, -1, 2, 1.0, 3), false},
                      PairCase{"multiWellTiesOtherBottom", P(kFamWell, -1, 1, 1.0, 3), P(kFamWell, -1, 2, 1.0, 4), true},
                      PairCase{"wellAndLinesink", P(kFamWell, 1), P(kFamLinesink, 1), true},
                      PairCase{"wellAndLinesinkSigns", P(kFamWell, 1), P(kFamLinesink, -1), false},
                      PairCase{"referenceAndWell", P(kFamReference, 1), P(kFamWell, 1), true},
                      PairCase{"referenceAndDoublet", P(kFamReference, 1), P(kFamDoublet, 1), false},
                      PairCase{"curvilinearSameElement", P(kFamCurvilinear, 3, 1, 1.0, 1, 7),
                               P(kFamCurvilinear, 3, 1, 1.0, 1, 7), false},
                      PairCase{"curvilinearOtherElement", P(kFamCurvilinear, 3, 1, 1.0, 1, 7),
                               P(kFamCurvilinear, 3, 1, 1.0, 1, 8), true},
                      PairCase{"drootAndCurvilinear", P(kFamDroot, 1), P(kFamCurvilinear, 1), false},
                      PairCase{"doubletsBothSided", P(kFamDoublet, 1, 1, 1.0, 2), P(kFamDoublet, 1, 1, 1.0, 2), true},
                      PairCase{"doubletOneSided", P(kFamDoublet, 1, 1, 1.0, 0), P(kFamDoublet, 1, 1, 1.0, 2), false},
                      // A leaky varel on boundary 2 and a resistance area element at the bottom of layer 1.
                      PairCase{"arealSameBoundary", P(kFamVarel, -1, 2), P(kFamArel, 1, 1, -1.0), true},
                      PairCase{"arealOtherBoundary", P(kFamVarel, -1, 2), P(kFamArel, 1, 1, 1.0), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every family's description, with negative positions and the widest numbers; each fits the 78
// characters a message line keeps.
struct DescriptionCase {
  const char* name;
  CoinPoint p;
  const char* text;
};

class Description : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(Description, TextAndWidth) {
  const DescriptionCase& c = GetParam();
  const std::string s = CoinDescription(c.p, 9999, 9999, Cd(-1234.6, -0.5));
  EXPECT_EQ(s, c.text);
  EXPECT_LE(s.size(), 78u);
}

INSTANTIATE_TEST_SUITE_P(
    Families, Description,
    ::testing::Values(
        DescriptionCase{"reference", P(kFamReference, 1),
                        "+++CONTROL POINT 9999 (REFERENCE POINT AT  -1.235E+03 -5.000E-01)"},
        DescriptionCase{"well", P(kFamWell, 1), "+++CONTROL POINT 9999 (WELL NR 9999 AT  -1.235E+03 -5.000E-01)"},
        DescriptionCase{"linesink", P(kFamLinesink, 1),
                        "+++CONTROL POINT 9999 (LINESINK NR 9999 AT  -1.235E+03 -5.000E-01)"},
        DescriptionCase{"droot", P(kFamDroot, 1),
                        "+++CONTROL POINT 9999 (DROOT CTRL PT 9999 AT  -1.235E+03 -5.000E-01)"},
        DescriptionCase{"doublet", P(kFamDoublet, 1),
                        "+++CONTROL POINT 9999 (DOUBLET CTRL PT NR 9999 AT  -1.235E+03 -5.000E-01)"},
        DescriptionCase{"curvilinear", P(kFamCurvilinear, 1),
                        "+++CONTROL POINT 9999 (CURVILINEAR CTRL PT 9999 AT  -1.235E+03 -5.000E-01)"},
        DescriptionCase{"arelLeaky", P(kFamArel, -1, 3),
                        "+++CONTROL POINT 9999 (LK BNDRY    3 AREL NR 9999 AT -1.235E+03 -5.000E-01)"},
        DescriptionCase{"arelResistanceBelow", P(kFamArel, 1, 3, 0.0),
                        "+++CONTROL POINT 9999 (RS BNDRY    4 AREL NR 9999 AT -1.235E+03 -5.000E-01)"},
        DescriptionCase{"varelLeaky", P(kFamVarel, -1, 2),
                        "+++CONTROL POINT 9999 (LK BNDRY    2 MLAREL NR 9999 AT -1.235E+03 -5.000E-01)"},
        DescriptionCase{"varelResistance", P(kFamVarel, 1, 2, 1.0),
                        "+++CONTROL POINT 9999 (RS BNDRY    2 MLAREL NR 9999 AT -1.235E+03 -5.000E-01)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Coincidence, ConflictFailsThePassAndIsReported) {
  SetLayer(1, 1.0, 10.0, 0.0, Cd(-100.0, 0.0), 20.0);
  Fake = FakeFamily{};
  Fake.x = {5.0, 5.0};  // two head conditions at one point
  Fake.value = {1.0, 1.0};
  Fake.unknowns = 2;
  Fake.type = 1;
  const InstalledFake fake(kFamWell);
  Lf failed = kFalse;
  const std::string out = SolvePrinted(failed);
  EXPECT_TRUE(IsTrue(failed));
  EXPECT_NE(out.find("LAYER   1\n"
                     "+++CONTROL POINT    2 (WELL NR    1 AT   5.000E+00  0.000E+00)\n"
                     "   IS WITHIN A DISTANCE   0.0000E+00 FROM\n"
                     "+++CONTROL POINT    3 (WELL NR    2 AT   5.000E+00  0.000E+00)\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(std::string(solver_msg::kConflict1) + solver_msg::kConflict2), std::string::npos);
  EXPECT_TRUE(IsTrue(SolverState.conflictFound));
  EXPECT_TRUE(IsTrue(SolverState.layerConflict(1)));
  EXPECT_EQ(SolverState.conflictCount(1), 1);
  EXPECT_EQ(SolverState.conflictPoint(1, 1), Cd(5.0, 0.0));
  EXPECT_EQ(SolPassCount(), 0);  // restored after collecting
}

TEST(Coincidence, CheckOffLetsTheSingularSystemFailThePass) {
  SetLayer(1, 1.0, 10.0, 0.0, Cd(-100.0, 0.0), 20.0);
  Fake = FakeFamily{};
  Fake.x = {5.0, 5.0};
  Fake.value = {1.0, 1.0};
  Fake.unknowns = 2;
  Fake.type = 1;
  const InstalledFake fake(kFamWell);
  CoinOff();
  Lf failed = kFalse;
  const std::string out = SolvePrinted(failed);
  EXPECT_TRUE(IsTrue(failed));
  EXPECT_EQ(out.find("LAYER"), std::string::npos) << out;
  EXPECT_NE(out.find("SINGULAR SYSTEM OF EQUATIONS!"), std::string::npos) << out;
  EXPECT_FALSE(IsTrue(SolverState.checkDue));
}

TEST(Coincidence, PointsAtExactlyTheDistanceCoincide) {
  SetLayer(1, 1.0, 10.0, 0.0, Cd(-100.0, 0.0), 20.0);
  Fake = FakeFamily{};
  Fake.x = {5.0, 5.5};
  Fake.value = {1.0, 1.0};
  Fake.unknowns = 2;
  Fake.type = 1;
  const InstalledFake fake(kFamLinesink);
  CoinOn();  // the model reset keeps the user's COIN ON/OFF
  SolverState.coinDistance = 0.5;
  SolverWork w = EngineWork();
  testing::internal::CaptureStdout();
  const Lf conflict = CheckCoincidentCp(w.cp, kMaxControlPoints);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(IsTrue(conflict));
  SolverState.coinDistance = 0.4999;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(IsTrue(CheckCoincidentCp(w.cp, kMaxControlPoints)));
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(IsTrue(SolverState.checkDue));
}

}  // namespace
}  // namespace engine
