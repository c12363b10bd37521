// DROOT menu: elements stored with their kinds' values, labels and numbers of control points; the
// pole settings and their warnings; refused element lines and settings (the old values kept); the
// order after RETU; and what leaving the menu does to a solution.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "engine/curvilinear/droot.hpp"
#include "engine/model/state.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace drootmenu_test {

using testing_support::CountLines;

// One session on a fresh recording: the console lines it printed, error lines among them.
std::vector<std::string> RunScript(const std::vector<std::string>& lines) {
  host::Host().console.clear();
  host::Host().errorLines.clear();
  return testing_support::RunScript(lines);
}

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::string> Errors() {
  std::vector<std::string> out;
  for (const auto& l : host::Host().errorLines) out.push_back(l);
  return out;
}

const std::vector<std::string> kAquifer = {"aquifer", "perm 10", "thick 20", "base 0", "retu",
                                           "give",    "unif 1 0", "retu", "refe", "200 300 30", "retu"};

// The menu keeps CONT, POLE and DELT through the model reset: each test starts from their values
// at program start.
class DrootMenu : public testing::Test {
 protected:
  void SetUp() override { RunScript({"droo", "cont 1", "pole 0 1", "delt 0.5", "retu", "stop"}); }
};

TEST_F(DrootMenu, StoresEveryKindWithValuesLabelsAndControlPoints) {
  RunScript({"droo", "crac", "0 0 10 0 500 0.1 0.25", "0 5 10 5 400 0.2 0.35 3 [cr two]", "cana", "0 10 10 10 12.5 [canal]",
             "leak", "0 20 10 20 50 0.5 0.4 2", "drai", "0 30 10 30", "impe", "0 40 10 40 4", "retu", "stop"});
  const DrootDataData& d = DrootData;
  ASSERT_EQ(d.count, 6);
  EXPECT_EQ(d.kind(1), kDrCrack);
  EXPECT_FLOAT_EQ(d.transmissivity(1), 500.0f);
  EXPECT_FLOAT_EQ(d.width(1), 0.1f);
  EXPECT_FLOAT_EQ(d.porosity(1), 0.25f);
  EXPECT_EQ(d.controlPoints(1), 1);
  EXPECT_EQ(d.controlPoints(2), 3);
  EXPECT_EQ(d.label(2).trimmed(), "[cr two]");
  EXPECT_EQ(d.kind(3), kDrCanal);
  EXPECT_FLOAT_EQ(d.head(3), 12.5f);
  EXPECT_EQ(d.label(3).trimmed(), "[canal]");
  EXPECT_FLOAT_EQ(d.resistance(4), 50.0f);
  EXPECT_EQ(d.controlPoints(4), 2);
  EXPECT_EQ(d.kind(6), kDrImpermeable);
  EXPECT_EQ(d.controlPoints(6), 4);
  EXPECT_EQ(DrNumEquations(), 1 + 3 + 1 + 2 + 1 + 4);
  EXPECT_EQ(d.polyTotal, 12);
  EXPECT_EQ(d.polyOffset(6), 9);
}

TEST_F(DrootMenu, OrdersByLayerAndKindAtReturn) {
  RunScript({"droo", "laye 2", "crac", "0 0 10 0 500 0.1 0.25", "laye 1", "drai", "0 30 10 30", "cana",
             "0 10 10 10 12.5", "retu", "stop"});
  const DrootDataData& d = DrootData;
  ASSERT_EQ(d.count, 3);
  EXPECT_EQ(d.layer(1), 1);
  EXPECT_EQ(d.kind(1), kDrCanal);
  EXPECT_EQ(d.kind(2), kDrDrain);
  EXPECT_EQ(d.layer(3), 2);
  EXPECT_EQ(d.kind(3), kDrCrack);
  EXPECT_FLOAT_EQ(d.transmissivity(3), 500.0f);
  EXPECT_EQ(DrGroupFirst(1, kDrCanal), 1);
  EXPECT_EQ(DrGroupCount(1, kDrDrain), 1);
  EXPECT_EQ(DrGroupFirst(2, kDrCrack), 3);
}

TEST_F(DrootMenu, PoleSettingsAndTheirWarnings) {
  // POLE 1 3 warns, and the next element takes two poles of order 3 (N = 9 - 6 = 3).
  const auto out = RunScript({"droo", "cont 9", "pole 1 3", "crac", "0 0 10 0 5 1 1", "pole 2 11", "pole 0 1",
                              "drai", "0 5 10 5", "pole 3 3", "retu", "stop"});
  const DrootDataData& d = DrootData;
  ASSERT_EQ(d.count, 2);
  EXPECT_EQ(d.poles(1), 2);
  EXPECT_EQ(d.poleOrder(1), 3);
  EXPECT_EQ(d.polyTerms(1), 3);
  EXPECT_FLOAT_EQ(d.poleRadius(1), 1.0f);
  EXPECT_EQ(d.poles(2), 0);
  EXPECT_EQ(d.polyTerms(2), 9);
  const auto errors = Errors();
  EXPECT_EQ(CountLines(errors, droot_msg::kTooFewPoles), 2);
  EXPECT_EQ(CountLines(errors, droot_msg::kPoleOrder), 1);
  EXPECT_EQ(CountLines(out, "+++THE NUMBER OF CONTROL POINTS MUST BE >=    13  ; IT IS     9 +++"), 1);
}

// Settings that cannot be read or make no sense are refused with the menu's parameter message and
// the previous value stays.
TEST_F(DrootMenu, RefusedSettingsKeepTheirValues) {
  const auto lines = {"rad 0", "rad -1", "rad abc", "delt 1", "delt -0.1", "tol 0.5", "tol -1", "cont 0",
                      "cont x", "pole -1 2", "pole 2 0", "pole 2 x", "laye x"};
  for (const char* bad : lines) {
    DrReset();
    RunScript({"droo", "cont 3", "pole 2 1", "delt 0.25", "tol 0.01", bad, "impe", "0 0 10 0", "retu", "stop"});
    const DrootDataData& d = DrootData;
    ASSERT_EQ(d.count, 1) << bad;
    EXPECT_FLOAT_EQ(d.radius, 2.0f) << bad;
    EXPECT_FLOAT_EQ(d.tolerance, 0.01f) << bad;
    EXPECT_FLOAT_EQ(d.poleRadius(1), 1.5f) << bad;
    EXPECT_EQ(d.controlPoints(1), 3) << bad;
    EXPECT_EQ(d.poles(1), 2) << bad;
    EXPECT_EQ(d.poleOrder(1), 1) << bad;
    EXPECT_EQ(d.layer(1), 1) << bad;
    const auto errors = Errors();
    const bool reported = CountLines(errors, droot_msg::kIllegalParameters) + CountLines(errors, droot_msg::kIllegalCommand) >= 1;
    EXPECT_TRUE(reported) << bad;
  }
}

// A radius below a stored element's pole radius would put its poles into the flow domain.
TEST_F(DrootMenu, RadiusBelowAPoleRadiusIsRefused) {
  RunScript({"droo", "cont 3", "pole 2 1", "delt 0.25", "drai", "0 0 10 0", "rad 1.4", "retu", "stop"});
  ASSERT_EQ(DrootData.count, 1);
  EXPECT_FLOAT_EQ(DrootData.poleRadius(1), 1.5f);
  EXPECT_FLOAT_EQ(DrootData.radius, 2.0f);
  EXPECT_EQ(CountLines(Errors(), droot_msg::kIllegalParameters), 1);
  RunScript({"droo", "rad 1.5", "retu", "stop"});
  EXPECT_FLOAT_EQ(DrootData.radius, 1.5f);
}

TEST_F(DrootMenu, RefusedElementLinesStoreNothing) {
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"crac", "0 0 10 0 500 1"}, "+++THIS LINE HOLDS 6 NUMBER(S) WHERE 7 ARE DUE; NOT TAKEN+++"},  // a value missing
      {{"crac", "0 0 10 0 0 1 0.3"}, droot_msg::kIllegalElement},          // no transmissivity
      {{"leak", "0 0 10 0 -5 1 0.3"}, droot_msg::kIllegalElement},         // negative resistance
      {{"drai", "3 3 3 3"}, droot_msg::kIllegalElement},                   // no length
      {{"drai", "0 0 10 0 abc"}, "+++THIS LINE CANNOT TAKE WORD 5 AS A NUMBER (abc); NOT TAKEN+++"},
      {{"pole 2 2", "cont 4", "drai", "0 0 10 0"}, droot_msg::kPolesTooHigh},
      {{"pole 0 1", "cont 10", "drai", "0 0 10 0"}, droot_msg::kPolynomialOrder},
      // Pole counts whose products pass the 32-bit range.
      {{"pole 2147483647 1", "cont 3", "drai", "0 0 10 0"}, droot_msg::kPolesTooHigh},
      {{"pole 1073741825 2", "cont 3", "drai", "0 0 10 0"}, droot_msg::kPolesTooHigh},
      {{"pole 2147483647 1", "drai", "0 0 10 0 2147483647"}, droot_msg::kPolesTooHigh},
  };
  for (const Case& c : cases) {
    DrReset();
    RunScript(With(With({"droo"}, c.lines), {"retu", "stop"}));
    EXPECT_EQ(DrootData.count, 0) << c.lines.back();
    EXPECT_EQ(CountLines(Errors(), c.message), 1) << c.lines.back();
  }
}

// A label whose brackets are no pair, a second label or a word that is no number in the place of
// the count of control points: the line is refused naming the fault, as in the other menus; the
// element after it is stored.
TEST_F(DrootMenu, LabelFaultsAndAWordInTheCountAreNamed) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"0 -10 0 10 ]ab[", "+++THIS LINE HAS A LABEL WITHOUT ITS PAIR OF BRACKETS (WORD 5); NOT TAKEN+++"},
      {"0 -10 0 10 [ab", "+++THIS LINE HAS A LABEL WITHOUT ITS PAIR OF BRACKETS (WORD 5); NOT TAKEN+++"},
      {"0 -10 0 10 [[x]]", "+++THIS LINE HAS A LABEL WITHOUT ITS PAIR OF BRACKETS (WORD 5); NOT TAKEN+++"},
      {"0 -10 0 10 [a] [b]", "+++THIS LINE HOLDS A SECOND LABEL (WORD 6); NOT TAKEN+++"},
      {"0 -10 0 10 3 [a] [b]", "+++THIS LINE HOLDS A SECOND LABEL (WORD 7); NOT TAKEN+++"},
      {"0 -10 0 10 nan", "+++THIS LINE CANNOT TAKE WORD 5 AS A NUMBER (nan); NOT TAKEN+++"},
      {"0 -10 0 10 nan [a]", "+++THIS LINE CANNOT TAKE WORD 5 AS A NUMBER (nan); NOT TAKEN+++"},
  };
  for (const Case& c : cases) {
    DrReset();
    RunScript({"droo", "impe", c.line, "0 -10 0 10 [ok]", "retu", "stop"});
    EXPECT_EQ(Errors(), std::vector<std::string>{c.message}) << c.line;
    ASSERT_EQ(DrootData.count, 1) << c.line;
    EXPECT_EQ(DrootData.label(1).trimmed(), "[ok]") << c.line;
  }
}

TEST_F(DrootMenu, TableAndStoreLimits) {
  std::vector<std::string> lines = {"droo", "drai"};
  for (int k = 0; k < 11; ++k) lines.push_back("0 " + std::to_string(k) + " 10 " + std::to_string(k));
  lines.insert(lines.end(), {"retu", "stop"});
  RunScript(lines);
  EXPECT_EQ(DrootData.count, 10);
  EXPECT_EQ(DrCount(), 10);  // the front end's count
  EXPECT_EQ(CountLines(Errors(), "+++MAXIMUM NUMBER (  10) OF DOUBLE ROOT ELEMENTS EXCEEDED;"), 1);
  // After RESE the storage is free again; 98 polynomial coefficients at most (9 per element).
  RunScript({"droo", "rese", "yes", "cont 9", "drai", "0 0 1 0", "0 1 1 1", "0 2 1 2", "retu", "stop"});
  EXPECT_EQ(DrootData.count, 3);
  EXPECT_EQ(DrCount(), 3);
  EXPECT_EQ(DrootData.polyTotal, 27);
}

TEST_F(DrootMenu, LetterLineInElementInputRunsAsCommand) {
  RunScript({"droo", "drai", "0 0 10 0", "cont 2", "0 5 10 5", "retu", "stop"});
  // "cont 2" left the element input; the next number line is not an element.
  EXPECT_EQ(DrootData.count, 1);
}

// Leaving the menu without a change keeps the solved coefficients and the solution; a new element
// discards both.
TEST_F(DrootMenu, ReturnWithoutChangeKeepsTheSolution) {
  RunScript(With(kAquifer, {"droo", "cont 2", "impe", "0 -10 0 10", "retu", "solv", "stop"}));
  ASSERT_GT(SolPassCount(), 0);
  const float a1 = DrootData.polyStore(1);
  ASSERT_NE(a1, 0.0f);
  RunScript({"droo", "pdraw", "rad 2", "retu", "stop"});
  EXPECT_EQ(DrootData.polyStore(1), a1);
  EXPECT_GT(SolPassCount(), 0);
  // A new radius changes what the coefficients mean.
  RunScript({"droo", "rad 3", "retu", "stop"});
  EXPECT_EQ(DrootData.polyStore(1), 0.0f);
  EXPECT_EQ(SolPassCount(), 0);
  RunScript({"solv", "stop"});
  ASSERT_GT(SolPassCount(), 0);
  RunScript({"droo", "drai", "50 0 60 0", "retu", "stop"});
  EXPECT_EQ(DrootData.polyStore(1), 0.0f);
  EXPECT_EQ(SolPassCount(), 0);
}

}  // namespace drootmenu_test
}  // namespace engine
