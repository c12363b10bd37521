// DOUBLET menu: the reconciliation of order, overspecification and control points, the limits of
// the tables at ELEM, the element input and its refusals, and the four field settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace doubletmenu_test {
using testing_support::CountLines;
using testing_support::RunScript;

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The menu's settings and the minimum far-field terms are the user's: the model reset keeps them.
// Each test starts from their start-up values and puts back what was there.
class DoubletMenuGuard : public testing::Test {
 protected:
  void SetUp() override {
    DbMenu = DbMenuData{};
    DoubletData.dbMinFarTerms = 5;
  }
  void TearDown() override {
    DbMenu = menu_;
    DoubletData.dbMinFarTerms = minFarTerms_;
  }

 private:
  const DbMenuData menu_ = DbMenu;
  const std::int32_t minFarTerms_ = DoubletData.dbMinFarTerms;
};

// [SECTION] Reconciliation
struct RuleCase {
  const char* name;
  std::vector<std::string> commands;
  std::int32_t order, overspec, points;
  std::vector<std::string> errors;  // the error lines, in order
};

const std::string kP1 = "+++ CONTROLPOINTS NOT EQUAL TO ORDER * OVERSPEC +++";

const RuleCase kRules[] = {
    {"OrderAloneKeepsTheProduct", {"orde 5"}, 5, 4, 20, {}},
    {"ControlPointsAlone",
     {"cont 20"},
     6,
     3,
     18,
     {kP1, "+++           20   !=    6  *  4                +++", "+++        VALUE FOR ORDER SET TO  6            +++",
      "+++      VALUE FOR OVERSPEC SET TO  3           +++", "+++    VALUE FOR CONTROLPOINTS SET TO 18        +++"}},
    {"FewControlPoints",
     {"cont 3"},
     3,
     1,
     3,
     {kP1, "+++            3   !=    6  *  4                +++", "+++        VALUE FOR ORDER SET TO  3            +++",
      "+++      VALUE FOR OVERSPEC SET TO  1           +++", "+++    VALUE FOR CONTROLPOINTS SET TO  3        +++"}},
    {"OrderAboveTheControlPoints",
     {"cont 3", "orde 5"},
     5,
     1,
     5,
     {kP1, "+++            3   !=    6  *  4                +++", "+++        VALUE FOR ORDER SET TO  3            +++",
      "+++      VALUE FOR OVERSPEC SET TO  1           +++", "+++    VALUE FOR CONTROLPOINTS SET TO  3        +++",
      "+++ CONTROLPOINTS CANNOT BE SET LOWER THAN ORDER +++", "+++      VALUE FOR CONTROLPOINTS SET TO  5       +++"}},
    {"OverspecThatFitsTheControlPoints",
     {"cont 12", "over 2"},
     6,
     2,
     12,
     {kP1, "+++           12   !=    6  *  4                +++", "+++        VALUE FOR ORDER SET TO  6            +++",
      "+++      VALUE FOR OVERSPEC SET TO  2           +++", "+++    VALUE FOR CONTROLPOINTS SET TO 12        +++"}},
    {"OrderBeyondTheTablesIsClampedAtElem",
     {"orde 8"},
     6,
     4,
     24,
     {"+++DOUBLET ORDER 6, OVERSPEC  4, CONTROLPOINTS 24 (ORDER 1-6, <= 24 POINTS)+++"}},
};

class DoubletRules : public DoubletMenuGuard, public testing::WithParamInterface<RuleCase> {};

TEST_P(DoubletRules, ElemStoresTheReconciledSettings) {
  const RuleCase& c = GetParam();
  RunScript(With(With({"doublet"}, c.commands), {"elem", "0 0", "10 0", "retu"}));
  EXPECT_EQ(host::Host().errorLines, c.errors);
  ASSERT_EQ(DbCount(), 1);
  EXPECT_EQ(DoubletData.dbOrder(1), c.order);
  EXPECT_EQ(DoubletData.dbOverspec(1), c.overspec);
  EXPECT_EQ(DoubletData.dbControlCount(1), c.points);
}

INSTANTIATE_TEST_SUITE_P(Menu, DoubletRules, testing::ValuesIn(kRules),
                         [](const testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

TEST_F(DoubletRules, CheckControlPointsWithBothGiven) {
  std::int32_t order = 4, overspec = 3, points = 10;
  DbCheckControlPoints(order, overspec, points, 6, 4, 3, 10, kTrue, kTrue, kTrue);
  EXPECT_EQ(order, 4);
  EXPECT_EQ(overspec, 2);
  EXPECT_EQ(points, 8);
}

// [SECTION] Element input
class DoubletElem : public DoubletMenuGuard {};

TEST_F(DoubletElem, PairsOfPointsRefusalsAndTheCommandThatEndsTheLoop) {
  // A pair of points seen before (either way round) or running along a doublet of the layer over a
  // stretch is refused naming it; a bad point and a doublet of no length are refused; a line that
  // begins with a letter is the next command.
  const auto out = RunScript({"doublet", "laye 2", "elem", "0 0", "10 0", "10 0", "0 0", "* comment", "1 x", "5 5",
                              "5 5", "20 0", "25 0", "orde 2", "elem", "20 0", "30 0", "20 5", "30 5", "retu"});
  ASSERT_EQ(DbCount(), 3);
  EXPECT_EQ(DoubletData.dbLayer(1), 2);
  EXPECT_EQ(DoubletData.dbEnd(1), std::complex<double>(10, 0));
  EXPECT_EQ(DoubletData.dbLength(2), 5.0);
  EXPECT_EQ(DoubletData.dbOrder(3), 2);
  EXPECT_EQ(DoubletData.dbControlCount(3), 8);
  EXPECT_EQ(host::Host().errorLines, (std::vector<std::string>{"+++THE DOUBLET LIES ALONG DOUBLET 1 OF LAYER 2; NOT TAKEN+++",
                                                                  "+++THIS LINE CANNOT TAKE WORD 2 AS A NUMBER (x); NOT TAKEN+++",
                                                                  "+++illegal or missing parameters in dbinput+++",
                                                                  "+++THE DOUBLET LIES ALONG DOUBLET 2 OF LAYER 2; NOT TAKEN+++"}));
  EXPECT_EQ(CountLines(out, "(x1,y1)"), 10);
  EXPECT_EQ(CountLines(out, "(x2,y2)"), 6);
  EXPECT_EQ(DoubletData.dbLayerCount(2), 3);
  EXPECT_TRUE(IsTrue(DbChanged()));
}

// [SECTION] Settings
class DoubletSettings : public DoubletMenuGuard {};

TEST_F(DoubletSettings, ShownSetKeptAndRefused) {
  const auto out = RunScript({"doublet", "tole", "far", "term", "mint", "tole 1e-4", "far 3", "term 50", "mint 8",
                              "far 1", "tole x", "far", "tole", "retu"});
  // The values of the model reset.
  EXPECT_EQ(CountLines(out, "TOLERANCE FOR DOUBLETS IS   1.000000000000000E-08"), 1);
  EXPECT_EQ(CountLines(out, "DIMENSIONLESS DISTANCE TO FAR-FIELD   2.000000000000000E+00"), 1);
  EXPECT_EQ(CountLines(out, "NUMBER OF TERMS IN FAR-FIELD EXPANSION      200"), 1);
  EXPECT_EQ(CountLines(out, "MINIMUM NUMBER OF TERMS IN FAR-FIELD EXPANSION        5"), 1);
  EXPECT_EQ(CountLines(out, "DIMENSIONLESS DISTANCE TO FAR-FIELD   3.000000000000000E+00"), 1);
  EXPECT_EQ(CountLines(out, "TOLERANCE FOR DOUBLETS IS   1.000000000000000E-04"), 1);
  EXPECT_EQ(DoubletData.dbFarTerms, 50);
  EXPECT_EQ(DoubletData.dbMinFarTerms, 8);
  // FAR 1 leaves R (the far field needs R > 1); an unreadable tolerance is kept.
  EXPECT_EQ(host::Host().errorLines, (std::vector<std::string>{"+++ILLEGAL OR MISSING PARAMETERS IN DOUBLET+++",
                                                               "+++ILLEGAL COMMAND IN DOUBLET+++"}));
}

// Counts outside what the doublets can take are refused with their message and the settings kept
// (the far-field counts are sizes of the solution file's records; order and overspecification
// multiply in the reconciliation).
TEST_F(DoubletSettings, CountsOutsideTheirRangesAreRefused) {
  RunScript({"doublet", "term 50", "mint 8", "retu"});
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"term -5", "+++THE NUMBER MUST LIE BETWEEN    0 AND  200; NOT TAKEN+++"},
      {"term 2147483647", "+++THE NUMBER MUST LIE BETWEEN    0 AND  200; NOT TAKEN+++"},
      {"mint -2147483648", "+++THE NUMBER MUST LIE BETWEEN    0 AND  200; NOT TAKEN+++"},
      {"orde -2147483648", "+++THE NUMBER MUST LIE BETWEEN    1 AND   24; NOT TAKEN+++"},
      {"orde 0", "+++THE NUMBER MUST LIE BETWEEN    1 AND   24; NOT TAKEN+++"},
      {"over 2147483647", "+++THE NUMBER MUST LIE BETWEEN    1 AND   24; NOT TAKEN+++"},
      {"cont -1", "+++THE NUMBER MUST BE AT LEAST    1; NOT TAKEN+++"},
  };
  double y = 0.0;  // each case's doublet a line of its own
  for (const auto& c : cases) {
    host::Host().errorLines.clear();
    y += 20.0;
    RunScript({"doublet", c.line, "elem", "0 " + std::to_string(y), "10 " + std::to_string(y), "retu"});
    EXPECT_EQ(host::Host().errorLines, std::vector<std::string>{c.message}) << c.line;
    EXPECT_EQ(DoubletData.dbFarTerms, 50) << c.line;
    EXPECT_EQ(DoubletData.dbMinFarTerms, 8) << c.line;
    const std::int32_t n = DbCount();
    ASSERT_GE(n, 1);
    EXPECT_EQ(DoubletData.dbOrder(n), 6) << c.line;
    EXPECT_EQ(DoubletData.dbOverspec(n), 4) << c.line;
    EXPECT_EQ(DoubletData.dbControlCount(n), 24) << c.line;
  }
}

TEST_F(DoubletSettings, ResetAfterConfirmation) {
  RunScript({"doublet", "far 3", "mint 9", "elem", "0 0", "1 1", "rese", "yes", "retu"});
  EXPECT_EQ(DbCount(), 0);
  EXPECT_EQ(DoubletData.dbFarRadius, 2.0);
  EXPECT_EQ(DoubletData.dbTolerance, 1e-8);
  EXPECT_EQ(DoubletData.dbMinFarTerms, 9);
}

}  // namespace doubletmenu_test
}  // namespace engine
