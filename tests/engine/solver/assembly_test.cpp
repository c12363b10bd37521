// The assembly pass: layer constants from the reference points (closed forms of the head-potential
// relation), row formation, least squares of an overspecified block, and the failed passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/varel/varelinternal.hpp"
#include "tests/engine/solver/support.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

using namespace testing_solver;
using Cd = std::complex<double>;

struct LayerCase {
  const char* name;
  double k, H, b, head;
  double phi;  // k H (h - b - H/2) confined, k (h - b)^2 / 2 unconfined
};

class ReferenceOnly : public ::testing::TestWithParam<LayerCase> {};

TEST_P(ReferenceOnly, LayerConstantGivesTheReferenceHeadEverywhere) {
  const LayerCase& c = GetParam();
  SetLayer(1, c.k, c.H, c.b, Cd(120.0, -35.0), c.head);
  SolverWork w = EngineWork();
  Lf failed = kFalse;
  SolveSystem(w, failed);
  ASSERT_FALSE(IsTrue(failed));
  ASSERT_FALSE(IsTrue(SolverState.passAborted));
  EXPECT_NEAR(RefPoints.constant(1), c.phi, 1e-5 * std::abs(c.phi));
  for (Cd z : {Cd(120.0, -35.0), Cd(0.0, 0.0), Cd(-4000.0, 2500.0)}) {
    Cd omega;
    PotentialAtD(omega, 1, z);
    EXPECT_NEAR(omega.real(), c.phi, 1e-5 * std::abs(c.phi));
    EXPECT_NEAR(HeadAtD(1, z), c.head, 1e-5);
  }
}

INSTANTIATE_TEST_SUITE_P(Heads, ReferenceOnly,
                         ::testing::Values(LayerCase{"confined", 1.0, 10.0, 0.0, 20.0, 150.0},
                                           LayerCase{"unconfined", 2.0, 10.0, 0.0, 5.0, 25.0},
                                           LayerCase{"raisedBase", 0.5, 4.0, 100.0, 107.0, 10.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Assembly, EachLayerGetsItsOwnConstant) {
  SetLayer(1, 1.0, 10.0, 0.0, Cd(0.0, 0.0), 20.0);    // confined: 150
  SetLayer(2, 3.0, 10.0, -20.0, Cd(50.0, 5.0), -15.0);  // unconfined: 3 * 25 / 2
  SolverWork w = EngineWork();
  Lf failed = kFalse;
  SolveSystem(w, failed);
  ASSERT_FALSE(IsTrue(failed));
  EXPECT_NEAR(RefPoints.constant(1), 150.0, 1e-4);
  EXPECT_NEAR(RefPoints.constant(2), 37.5, 1e-4);
}

// Rows of the reference columns after the factors: a difference row holds cpFactor for its layer
// and -cpSecondFactor for the second layer; conditions other than |1| have no layer constants.
struct RowCase {
  const char* name;
  std::int32_t type, layer, secondLayer;
  double expected[3];
};

class ReferenceRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(ReferenceRow, FactorsApplied) {
  const RowCase& c = GetParam();
  CheckLayerNumber(3);
  SolverWork w = FirstBlockWork();
  ControlPointArrays& cp = w.cp;
  cp.blockFirstCp(2) = 2;
  cp.blockFirstEq(2) = 4;
  cp.cpType(1) = c.type;
  cp.cpLayer(1) = c.layer;
  cp.cpSecondLayer(1) = c.secondLayer;
  cp.cpFactor(1) = 2.5;
  cp.cpSecondFactor(1) = 4.0;
  w.knownValues(1) = 9.0;
  std::int32_t length = 0;
  w.row.diagTerm = 0.0;
  RefMatrixRow(3, 1, length, cp, w.row);
  ASSERT_EQ(length, 3);
  if (c.type >= 0) {
    for (long j = 1; j <= 3; ++j) w.row.rowCoef2(j) = 7.0;  // stale second-side values must be ignored
  }
  Ref1<double> a{w.rowBuffer.p, 4};
  BuildRow(w, 1, 1, 3, a);
  for (long j = 1; j <= 3; ++j) EXPECT_DOUBLE_EQ(a(j), c.expected[j - 1]) << "column " << j;
  EXPECT_DOUBLE_EQ(a(4), 9.0);
}

INSTANTIATE_TEST_SUITE_P(Types, ReferenceRow,
                         ::testing::Values(RowCase{"potential", 1, 2, 2, {0.0, 2.5, 0.0}},
                                           RowCase{"difference", -1, 2, 3, {0.0, 2.5, -4.0}},
                                           RowCase{"discharge", 3, 2, 2, {0.0, 0.0, 0.0}},
                                           RowCase{"sum", 5, 1, 1, {0.0, 0.0, 0.0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// An overspecified block is solved in the least-squares sense: a straight line a + b x through
// (0,1), (1,3), (2,2), (3,5) gives a = b = 1.1.
TEST(Assembly, OverspecifiedBlockByLeastSquares) {
  SetLayer(1, 1.0, 10.0, 0.0, Cd(-50.0, -50.0), 20.0);
  Fake = FakeFamily{};
  Fake.x = {0.0, 1.0, 2.0, 3.0};
  Fake.value = {1.0, 3.0, 2.0, 5.0};
  Fake.unknowns = 2;
  const InstalledFake fake(1);
  SolverWork w = EngineWork();
  Lf failed = kFalse;
  SolveSystem(w, failed);
  ASSERT_FALSE(IsTrue(failed));
  ASSERT_EQ(Fake.solved.size(), 2u);
  EXPECT_NEAR(Fake.solved[0], 1.1, 1e-12);
  EXPECT_NEAR(Fake.solved[1], 1.1, 1e-12);
  EXPECT_NEAR(RefPoints.constant(1), 150.0, 1e-4);
}

TEST(Assembly, CountLinesAndAnnouncement) {
  SetLayer(1, 1.0, 10.0, 0.0, Cd(0.0, 0.0), 20.0);
  Lf failed = kFalse;
  const std::string out = SolvePrinted(failed);
  EXPECT_NE(out.find("WELLS,LINE-SINKS,ARELS     0     0     0\n"
                     "DROOTS,DOUBLETS,CURELS         0     0     0\n"
                     "VARELS,REFERENCE               0     1\n"
                     "SOLVING     1 EQUATIONS\n"),
            std::string::npos)
      << out;
}

// A family whose phases disagree fails the pass; the strengths of the last good pass are kept
// (only a failed substitution comes after the families have stored).
struct FailureCase {
  const char* name;
  bool skipKnown, shortRow, skipStore;
  const char* message;
  bool constantKept;
};

class InconsistentFamily : public ::testing::TestWithParam<FailureCase> {};

TEST_P(InconsistentFamily, FailsThePass) {
  const FailureCase& c = GetParam();
  SetLayer(1, 1.0, 10.0, 0.0, Cd(0.0, 0.0), 20.0);
  RefPoints.constant(1) = -1.0f;  // a previous pass's value
  Fake = FakeFamily{};
  Fake.x = {10.0, 20.0};
  Fake.value = {1.0, 2.0};
  Fake.unknowns = 2;
  Fake.skipKnown = c.skipKnown;
  Fake.shortRow = c.shortRow;
  Fake.skipStore = c.skipStore;
  const InstalledFake fake(5);
  Lf failed = kFalse;
  const std::string out = SolvePrinted(failed);
  EXPECT_TRUE(IsTrue(failed));
  EXPECT_FALSE(IsTrue(SolverState.passAborted));
  EXPECT_NE(out.find(c.message), std::string::npos) << out;
  if (c.constantKept) {
    EXPECT_EQ(RefPoints.constant(1), -1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Phases, InconsistentFamily,
                         ::testing::Values(FailureCase{"knownVector", true, false, false,
                                                       solver_msg::kKnownVector, true},
                                           FailureCase{"rowLength", false, true, false, solver_msg::kRowLength,
                                                       true},
                                           FailureCase{"substitution", false, false, true,
                                                       solver_msg::kSubstitution, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two identical (or nearly identical) conditions on two unknowns: a singular or ill-conditioned
// system is a failed pass with its message, not the end of the process; the strengths are kept.
struct DegenerateCase {
  const char* name;
  double x2;
  const char* message;
};

class DegenerateSystem : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateSystem, FailsThePass) {
  const DegenerateCase& c = GetParam();
  SetLayer(1, 1.0, 10.0, 0.0, Cd(0.0, 0.0), 20.0);
  RefPoints.constant(1) = -1.0f;
  Fake = FakeFamily{};
  Fake.x = {2.0, c.x2};
  Fake.value = {1.0, 1.0};
  Fake.unknowns = 2;
  Fake.type = 5;  // never tested for coincidence
  const InstalledFake fake(4);
  Lf failed = kFalse;
  const std::string out = SolvePrinted(failed);
  EXPECT_TRUE(IsTrue(failed));
  EXPECT_NE(out.find(c.message), std::string::npos) << out;
  EXPECT_EQ(RefPoints.constant(1), -1.0f);
  EXPECT_TRUE(Fake.solved.empty());
}

INSTANTIATE_TEST_SUITE_P(Pivots, DegenerateSystem,
                         ::testing::Values(DegenerateCase{"singular", 2.0, "SINGULAR SYSTEM OF EQUATIONS!"},
                                           DegenerateCase{"illConditioned", 2.0 + 1e-12, "ILL-CONDITIONED MATRIX!"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Strengths that are not all finite name the fault: a NaN before an infinity of either sign.
TEST(Assembly, NonFiniteStrengthsAreNamed) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    std::vector<double> strengths;
    const char* message;
  };
  const Case cases[] = {
      {{}, nullptr},
      {{1.0, -2.5e300, 0.0, 1e-310}, nullptr},
      {{1.0, nan}, solver_msg::kNotANumber},
      {{inf, 1.0}, solver_msg::kInfinite},
      {{1.0, -inf}, solver_msg::kInfinite},
      {{inf, 2.0, nan}, solver_msg::kNotANumber},
  };
  for (const Case& c : cases) {
    const char* got = NonFiniteStrengths(c.strengths.data(), static_cast<std::int32_t>(c.strengths.size()));
    EXPECT_STREQ(got == nullptr ? "" : got, c.message == nullptr ? "" : c.message)
        << testing::PrintToString(c.strengths);
  }
}

TEST(Assembly, UnderspecifiedBlockAbortsThePass) {
  SetLayer(1, 1.0, 10.0, 0.0, Cd(0.0, 0.0), 20.0);
  Fake = FakeFamily{};
  Fake.x = {2.0};
  Fake.value = {1.0};
  Fake.unknowns = 2;
  const InstalledFake fake(1);
  Lf failed = kFalse;
  const std::string out = SolvePrinted(failed);
  EXPECT_FALSE(IsTrue(failed));
  EXPECT_TRUE(IsTrue(SolverState.passAborted));
  EXPECT_NE(out.find(solver_msg::kUnderspecified), std::string::npos) << out;
}

// The first count of a pass takes every family's unknowns: 1990 resistance varels on one contour
// (1991 unknowns) with 520 head-specified wells and the reference point pass the maximum of 2500,
// though the other families alone (521) do not. The pass stops at the count, before anything is set
// up, and never announces that it solves the system.
TEST(Assembly, VarelUnknownsCountInTheFirstEquationLimit) {
  std::vector<std::string> lines = {"poly",    "input SQ", "-500 -500", "500 -500", "500 500", "-500 500", "retu",
                                    "aquifer", "perm 10",  "thick 20",  "base 0",   "retu",    "refe",     "5000 0 30",
                                    "retu",    "varel",    "poly SQ",   "resi"};
  for (int n = 0; n < 1990; ++n)
    lines.push_back(std::to_string(-440 + 20 * (n / 45)) + " " + std::to_string(-440 + 20 * (n % 45)) + " 100 25");
  lines.insert(lines.end(), {"retu", "well", "head"});
  for (int n = 0; n < 520; ++n)
    lines.push_back(std::to_string(1000 + 10 * (n % 50)) + " " + std::to_string(1000 + 10 * (n / 50)) + " 29 0.3");
  lines.insert(lines.end(), {"retu", "solv"});
  const std::vector<std::string> out = testing_support::RunScript(lines);
  ASSERT_EQ(MlTotalEquations(), 1991);
  ASSERT_EQ(WlNumEquations() + RfNumEquations(), 521);
  const auto counts = std::find(out.begin(), out.end(), "VARELS,REFERENCE            1991     1");
  ASSERT_NE(counts, out.end());
  ASSERT_GE(out.end() - counts, 3);
  EXPECT_EQ(counts[1], "+++THE NUMBER OF EQUATIONS (IN 2ND ITERATION) WILL EXCEED THE MAXIMUM.");
  EXPECT_EQ(counts[2], "THIS NUMBER OF EQUATIONS IS  2512 AND THE MAXIMUM IS  2500 +++");
  EXPECT_EQ(std::find(out.begin(), out.end(), "SOLVING  2512 EQUATIONS"), out.end());
  EXPECT_TRUE(IsTrue(SolverState.passAborted));
}

}  // namespace
}  // namespace engine
