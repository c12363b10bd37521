// The check frame: the three range rules, the refit after a change of layer, the chained keyword
// tables, and the loop's deferred messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/check/check.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "host/host.hpp"
#include "tests/engine/check/support.hpp"

namespace engine {
namespace checkframe_test {

using check_testing::Transcript;

void Parse(const std::string& line) {
  testing_support::OpenConsoleUnits();
  CommandLine.line.set(line);
  ParseLine();
  ClearFlags();
}

const std::string kStart = check_msg::kStartAddress;
const std::string kEnd = check_msg::kEndAddress;

struct RangeCase {
  const char* name;
  RangeRule rule;
  const char* line;
  std::int32_t count;
  CheckRange expected;
  std::vector<std::string> errors;
  bool missing;
  bool illegal;
};

class RangeRuleTest : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeRuleTest, StoresAndReports) {
  const RangeCase& c = GetParam();
  Parse(c.line);
  host::Host().errorLines.clear();
  CheckRange range{2, 5, 6, kTrue};  // the range before the command
  RangeCommand(range, RangeSetup{"GIVE HEAD $", c.rule, " SUCH WELLS+++"}, [&](std::int32_t) { return c.count; });
  EXPECT_EQ(range.kind, c.expected.kind);
  EXPECT_EQ(range.first, c.expected.first);
  EXPECT_EQ(range.last, c.expected.last);
  EXPECT_EQ(IsTrue(range.set), IsTrue(c.expected.set));
  EXPECT_EQ(host::Host().errorLines, c.errors);
  EXPECT_EQ(IsTrue(ParserState.missing), c.missing);
  EXPECT_EQ(IsTrue(ParserState.illegal), c.illegal);
}

const std::string kS4 = kStart + "     4 SUCH WELLS+++";
const std::string kE4 = kEnd + "     4 SUCH WELLS+++";

INSTANTIATE_TEST_SUITE_P(
    Rules, RangeRuleTest,
    testing::Values(
        RangeCase{"OneNumber", RangeRule::kKeeping, "RANG GIVE 3", 4, {1, 3, 3, kTrue}, {}, false, false},
        RangeCase{"TwoNumbers", RangeRule::kKeeping, "RANG HEAD 2 5", 9, {2, 2, 5, kTrue}, {}, false, false},
        RangeCase{"KeepStartBeyond", RangeRule::kKeeping, "RANG GIVE 7 9", 4, {1, 7, 4, kTrue}, {kS4}, false, false},
        RangeCase{"KeepStartZero", RangeRule::kKeeping, "RANG GIVE 0 2", 4, {1, 1, 2, kTrue}, {}, false, false},
        RangeCase{"KeepEndBeyond", RangeRule::kKeeping, "RANG GIVE 3 9", 4, {1, 3, 4, kTrue}, {kE4}, false, false},
        RangeCase{"AdjustBoth", RangeRule::kAdjusting, "RANG GIVE 7 9", 4, {1, 4, 4, kTrue}, {kS4, kE4}, false,
                  false},
        RangeCase{"AdjustEmptyKeepsOld", RangeRule::kAdjusting, "RANG GIVE 7 9", 0, {2, 5, 6, kTrue},
                  {kStart + "     0 SUCH WELLS+++"}, false, false},
        RangeCase{"ClearAfterMessage", RangeRule::kClearing, "RANG GIVE 7 9", 4, {1, 7, 4, kFalse}, {kS4}, false,
                  false},
        RangeCase{"ClearWithinCount", RangeRule::kClearing, "RANG GIVE 1 2", 4, {1, 1, 2, kTrue}, {}, false, false},
        RangeCase{"NoNumber", RangeRule::kKeeping, "RANG GIVE", 4, {2, 5, 6, kTrue}, {}, true, true},
        RangeCase{"NoKind", RangeRule::kKeeping, "RANG", 4, {2, 5, 6, kTrue}, {}, true, true},
        RangeCase{"UnknownKind", RangeRule::kKeeping, "RANG FOO 1", 4, {2, 5, 6, kTrue}, {}, false, true},
        RangeCase{"EndNotANumber", RangeRule::kKeeping, "RANG GIVE 1 X", 4, {2, 5, 6, kTrue}, {}, false, true}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(CheckFrame, RangeWithoutKindsReadsFromWordTwo) {
  Parse("RANG 2 3");
  CheckRange range;
  RangeCommand(range, RangeSetup{"", RangeRule::kKeeping, "+++"}, [](std::int32_t) { return 5; });
  EXPECT_EQ(range.first, 2);
  EXPECT_EQ(range.last, 3);
  EXPECT_TRUE(IsTrue(range.set));
}

TEST(CheckFrame, RefitCutsOrClears) {
  struct Case {
    CheckRange before;
    std::int32_t count;
    CheckRange after;
  };
  const Case cases[] = {
      {{1, 3, 5, kTrue}, 2, {1, 0, 2, kFalse}},  // fewer items than the start: cleared
      {{1, 1, 5, kTrue}, 7, {1, 1, 5, kTrue}},   // more items: unchanged
      {{1, 2, 5, kTrue}, 3, {1, 2, 3, kTrue}},   // the end is cut
      {{1, 1, 5, kTrue}, 0, {1, 0, 0, kFalse}},  // no items
      {{1, 1, 0, kFalse}, 3, {1, 1, 0, kFalse}},
  };
  for (const Case& c : cases) {
    CheckRange r = c.before;
    RefitRange(r, c.count);
    EXPECT_EQ(r.first, c.after.first);
    EXPECT_EQ(r.last, c.after.last);
    EXPECT_EQ(IsTrue(r.set), IsTrue(c.after.set));
  }
}

TEST(CheckFrame, ListingPositionsStayWithinTheList) {
  EXPECT_EQ(ListFirst(CheckRange{1, 0, 3, kTrue}), 1);
  EXPECT_EQ(ListLast(CheckRange{1, 2, 9, kTrue}, 4), 4);
  EXPECT_EQ(ListLast(CheckRange{1, 2, 3, kTrue}, 4), 3);
}

// The CHECK menu's three tables: the first table that matches wins, the index runs on.
TEST(CheckFrame, ChainedTablesGiveTheEarliestKeyword) {
  const std::array<std::string_view, 3> tables = {checkmenu_msg::kTable1, checkmenu_msg::kTable2,
                                                  checkmenu_msg::kTable3};
  const std::pair<const char*, std::int32_t> cases[] = {
      {"H", 5},  {"HEL", 22}, {"D", 4},    {"L", 10},   {"S", 1},     {"SD", 39}, {"V", 33},
      {"M", 28}, {"B", 21},   {"P", 24},   {"T", 18},   {"TIM", 41},  {"TOP", 20}, {"RET", 34},
      {"SDIS", 43}, {"FWHEAD", 38}, {"DENSITY", 37}, {"STRI", 36}, {"WARE", 19},
  };
  for (const auto& [word, index] : cases) {
    Parse(word);
    EXPECT_EQ(MatchCheckKeyword(tables), index) << word;
    EXPECT_FALSE(Failed()) << word;
  }
  Parse("XYZ");
  EXPECT_EQ(MatchCheckKeyword(tables), 0);
  EXPECT_TRUE(IsTrue(ParserState.illegal));
  EXPECT_FALSE(IsTrue(ParserState.missing));
}

// A sub-menu of the test's own: NEED wants a number, LIST a range that is never set.
TEST(CheckFrame, LoopReportsAtTheNextTurn) {
  std::int32_t banners = 0;
  std::vector<std::int32_t> previous;
  const auto lines = Transcript({"", "* note", "FOO", "NEED", "NEED X", "NEED 3", "LIST", "RETU"}, [&] {
    CheckFrameSetup setup;
    setup.illegalCommand = "E-CMD";
    setup.illegalParameters = "E-PAR";
    setup.tables = {"LIST NEED RETU $"};
    CheckFrame frame;
    RunCheckFrame(
        setup, frame,
        [&](const CheckFrame&) {
          ++banners;
          PutLine(1, "\\\\\\ TEST");
          return 1;
        },
        [&](CheckFrame& f) {
          previous.push_back(f.previous);
          if (f.index == 1) f.rangeNeeded = true;
          if (f.index == 2) GetInt(2);
          return f.index == 3;
        });
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"", "* note", "FOO", "E:E-CMD", "NEED", "E:E-PAR", "NEED X",
                                             "E:E-CMD", "NEED 3", "LIST", "E:" + std::string(check_msg::kRangeFirst),
                                             "RETU"}));
  EXPECT_EQ(banners, 8);
  // The index of the line before: an empty or comment line counts 1, an unmatched line 0.
  EXPECT_EQ(previous, (std::vector<std::int32_t>{0, 2, 2, 2, 1}));
}

// Lines of the field queries keep the model generation, so that evaluation caches filled by one
// query answer the next; every other line (and entering the menu) advances it before its action
// and again after it, so a query never meets a cache from before a change.
TEST(CheckFrame, OnlyFieldQueryLinesKeepTheModelGeneration) {
  for (const bool withQueries : {true, false}) {
    std::vector<std::uint64_t> seen;  // the generation at each action
    std::uint64_t before = 0, after = 0;
    Transcript({"ASK 1", "ASK 2", "", "OTHER", "ASK 3", "FOO", "ASK 4", "RETU"}, [&] {
      CheckFrameSetup setup;
      setup.tables = {"ASK OTHER RETU $"};
      if (withQueries) setup.fieldQueries = {1};
      CheckFrame frame;
      before = ModelGeneration();
      RunCheckFrame(
          setup, frame,
          [](const CheckFrame&) {
            PutLine(1, "\\\\\\ TEST");
            return 1;
          },
          [&](CheckFrame& f) {
            seen.push_back(ModelGeneration());
            return f.index == 3;
          });
      after = ModelGeneration();
    });
    ASSERT_EQ(seen.size(), 6u);  // ASK 1, ASK 2, OTHER, ASK 3, ASK 4, RETU
    EXPECT_GT(seen[0], before);
    if (withQueries) {
      EXPECT_EQ(seen[1], seen[0]);
      EXPECT_GT(after, seen.back());
    } else {
      EXPECT_GT(seen[1], seen[0]);
    }
    for (std::size_t i = 2; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << i;
    EXPECT_FALSE(TakeGenerationKeep());  // no request outlives the menu
  }
}

}  // namespace checkframe_test
}  // namespace engine
