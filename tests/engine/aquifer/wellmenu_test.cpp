// The WELL menu driven by console lines: what it stores and what it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace wellmenu_test {

using Cf = std::complex<float>;

// Runs the WELL menu on the lines (a RETU is added) in a model of `layers` confined layers
// (k = 5, H = 10, base 0); returns the error lines.
std::vector<std::string> RunMenu(std::vector<std::string> lines, std::int32_t layers = 1) {
  for (std::int32_t l = 1; l <= layers; ++l)
    testing_support::SetLayer(l, 5.0, 10.0, 0.0, testing_support::LayerMark::kCounted);
  lines.push_back("retu");
  testing_support::RunMenu(lines, [] { WellMenu(); });
  return host::Host().errorLines;
}

std::string LabelOf(std::int32_t e) {
  Label label;
  UnpackLabelAt(e, label, WellArrays.wlLabel.data);
  return std::string(label.view());
}

// The menu's state and the default specific yield are the user's: the model reset keeps them.
// Each test starts from their start-up values and puts back what was there.
class WellMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    WellMenuState = WellMenuStateData{};
    WellArrays.wlDefaultSpecificYield = 0.0;
  }
  void TearDown() override {
    WellMenuState = menu_;
    WellArrays.wlDefaultSpecificYield = specificYield_;
  }

 private:
  const WellMenuStateData menu_ = WellMenuState;
  const double specificYield_ = WellArrays.wlDefaultSpecificYield;
};

const std::string kParams = wells_msg::kIllegalParameters;
const std::string kCommand = wells_msg::kIllegalCommand;

TEST_F(WellMenuTest, GivenWellsWithRadiusLabelAndFactor) {
  const auto errors =
      RunMenu({"give", "100 200 5", "1 2 3 [lbl]", "fact 2", "give", "3 4 3 0.5 [a_b]", "1 2", "5 6 7 junk",
               "5 6 7 0.1 junk"});
  const WellArraysData& a = WellArrays;
  ASSERT_EQ(a.wlCount, 4);
  EXPECT_EQ(a.wlGivenCount(1), 4);
  EXPECT_EQ(a.wlPosition(1), Cf(100.0f, 200.0f));
  EXPECT_EQ(a.wlRadius(1), 0.3f);
  EXPECT_EQ(a.wlDischarge(1), 5.0f);
  EXPECT_EQ(a.wlRadius(2), 0.3f);
  EXPECT_EQ(LabelOf(2), "[lbl]           ");
  EXPECT_EQ(a.wlRadius(3), 0.5f);
  EXPECT_EQ(a.wlDischarge(3), 6.0f);
  EXPECT_EQ(LabelOf(3), "[a b]           ");
  EXPECT_EQ(LabelOf(1), std::string(16, ' '));
  // A fourth word that is neither a radius nor a label refuses the line, naming it; a fifth word
  // without "[" is no label and the well is stored without one.
  EXPECT_EQ(a.wlRadius(4), 0.1f);
  EXPECT_EQ(LabelOf(4), std::string(16, ' '));
  EXPECT_EQ(errors, (std::vector<std::string>{"+++THIS LINE HOLDS 2 NUMBER(S) WHERE 3 ARE DUE; NOT TAKEN+++",
                                               "+++THIS LINE CANNOT TAKE WORD 4 AS A NUMBER (junk); NOT TAKEN+++"}));
  EXPECT_TRUE(IsTrue(WlChanged()));
}

TEST_F(WellMenuTest, HeadWellsNeedARadiusAndKeepTheirHeadUnscaled) {
  const auto errors = RunMenu({"fact 3", "head", "1 1 12.5", "1 1 12.5 0.2 [h]", "2 2 11 0.2 h"});
  const WellArraysData& a = WellArrays;
  ASSERT_EQ(a.wlCount, 2);
  EXPECT_EQ(a.wlHeadCount(1), 2);
  EXPECT_EQ(LabelOf(2), std::string(16, ' '));
  EXPECT_EQ(a.wlValue(1), 12.5f);
  EXPECT_EQ(a.wlRadius(1), 0.2f);
  EXPECT_EQ(LabelOf(1), "[h]             ");
  EXPECT_EQ(errors, (std::vector<std::string>{"+++THIS LINE HOLDS 3 NUMBER(S) WHERE 4 ARE DUE; NOT TAKEN+++"}));
}

// A radius of 0 (or below) would make the well's potential infinite everywhere: refused in every
// input mode, nothing stored.
TEST_F(WellMenuTest, RadiusMustBePositive) {
  const std::string kRadius = wells_msg::kRadiusNotPositive;
  const auto errors = RunMenu({"give", "1 2 3 0", "head", "1 1 12.5 -0.2", "twel", "0 0", "100 0 0", "mult 1",
                               "0 0 300 0", "give", "1 2 3 0.1"});
  EXPECT_EQ(WellArrays.wlCount, 1);
  EXPECT_EQ(errors, (std::vector<std::string>{kRadius, kRadius, kRadius, kRadius}));
}

// A present argument that is not a number keeps the previous value of FACT, SBFA and SYIE.
struct SettingCase {
  const char* name;
  std::vector<std::string> lines;
  float factor;
  float boxFactor;
  double specificYield;
  std::vector<std::string> errors;
};
class WellMenuSettingTest : public WellMenuTest, public testing::WithParamInterface<SettingCase> {};

TEST_P(WellMenuSettingTest, KeepsOrStores) {
  const SettingCase& c = GetParam();
  const auto errors = RunMenu(c.lines);
  EXPECT_EQ(WellArrays.wlFactor, c.factor);
  EXPECT_EQ(WellArrays.wlBoxFactor, c.boxFactor);
  EXPECT_EQ(WellArrays.wlDefaultSpecificYield, c.specificYield);
  EXPECT_EQ(errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WellMenuSettingTest,
    testing::Values(SettingCase{"fact", {"fact 2", "fact"}, 2.0f, 400.0f, 0.0, {}},
                    SettingCase{"fact_not_a_number", {"fact 2", "fact x"}, 2.0f, 400.0f, 0.0, {kCommand}},
                    SettingCase{"sbfa", {"sbfa 3"}, 1.0f, 600.0f, 0.0, {}},
                    SettingCase{"sbfa_without_value_takes_the_last", {"sbfa 3", "sbfa 1", "sbfa"}, 1.0f, 200.0f, 0.0, {}},
                    SettingCase{"sbfa_before_any_value", {"sbfa"}, 1.0f, 0.0f, 0.0, {}},
                    SettingCase{"sbfa_not_a_number", {"sbfa 3", "sbfa x", "sbfa"}, 1.0f, 600.0f, 0.0, {kCommand}},
                    SettingCase{"syie", {"syie 0.15"}, 1.0f, 400.0f, 0.15, {}},
                    SettingCase{"syie_not_a_number", {"syie 0.15", "syie x"}, 1.0f, 400.0f, 0.15, {kCommand}},
                    SettingCase{"unknown_word", {"frobnicate"}, 1.0f, 400.0f, 0.0, {kCommand}}),
    [](const auto& info) { return info.param.name; });

struct MultiCase {
  const char* name;
  std::vector<std::string> lines;
  std::int32_t layers;
  std::int32_t entries;
  std::vector<std::string> errors;
};
class WellMenuMultiTest : public WellMenuTest, public testing::WithParamInterface<MultiCase> {};

TEST_P(WellMenuMultiTest, RefusedCountsStoreNothing) {
  const MultiCase& c = GetParam();
  EXPECT_EQ(RunMenu(c.lines, c.layers), c.errors);
  EXPECT_EQ(WellArrays.wlCount, c.entries);
  EXPECT_EQ(WellArrays.wlMultiEntryTotal, c.entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WellMenuMultiTest,
    testing::Values(MultiCase{"zero_layers", {"mult 0", "0 0 100 0.1"}, 2, 0, {kParams, kCommand}},
                    MultiCase{"no_count_yet", {"mult"}, 2, 0, {kParams}},
                    MultiCase{"negative", {"mult -1"}, 2, 0, {kParams}},
                    MultiCase{"not_a_number", {"mult x"}, 2, 0, {kCommand}},
                    MultiCase{"below_the_last_layer",
                              {"mult 3"},
                              2,
                              0,
                              {"+++ATTEMPT TO ACCESS LAYER    3 MAXIMUM NUMBER IS    2 ENTRY VOID+++"}},
                    // layer + n - 1 would wrap past the largest int32: refused, not written past the tables
                    MultiCase{"largest_count_from_layer_2",
                              {"laye 2", "mult 2147483647", "0 0 100 0.1"},
                              2,
                              0,
                              {"+++ATTEMPT TO ACCESS LAYER **** MAXIMUM NUMBER IS    2 ENTRY VOID+++", kCommand}},
                    MultiCase{"largest_count_from_layer_1",
                              {"mult 2147483647"},
                              2,
                              0,
                              {"+++ATTEMPT TO ACCESS LAYER **** MAXIMUM NUMBER IS    2 ENTRY VOID+++"}},
                    MultiCase{"fits", {"mult 2", "0 0 100 0.1"}, 2, 2, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(WellMenuTest, MultiAquiferWellTakesOneEntryPerLayer) {
  RunMenu({"fact 2", "laye 2", "mult 2", "5 6 100 0.1 [m]"}, 3);
  const WellArraysData& a = WellArrays;
  ASSERT_EQ(a.wlCount, 2);
  EXPECT_EQ(a.wlMultiCount(2), 1);
  EXPECT_EQ(a.wlMultiList(2)(1), 1);
  for (std::int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(a.wlMultiEntryList(2 + i)(1), 1 + i);
    EXPECT_EQ(a.wlLayer(1 + i), 2 + i);
    EXPECT_EQ(a.wlFirstEntry(1 + i), 1);
    EXPECT_EQ(a.wlLayers(1 + i), 2);
    EXPECT_EQ(a.wlTotalDischarge(1 + i), 200.0f);
    EXPECT_EQ(a.wlPosition(1 + i), Cf(5.0f, 6.0f));
    EXPECT_EQ(a.wlRadius(1 + i), 0.1f);
  }
  EXPECT_EQ(LabelOf(1), "[m]             ");
  EXPECT_EQ(LabelOf(2), std::string(16, ' '));
}

// Two transient wells at the origin; the "/" line reuses the position and takes the default
// specific yield; the Theis coefficient is S / (4 k H).
// A well line with an empty field between commas, or with a number after the words its kind takes
// (a table's index column, a stray value before the label), is refused naming the slip; nothing
// of it is stored. The same words written as the kind takes them are stored.
struct WellSlipCase {
  const char* name;
  std::vector<std::string> lines;
  std::int32_t stored;
  std::vector<std::string> errors;
};

class WellSlipTest : public WellMenuTest, public testing::WithParamInterface<WellSlipCase> {};

TEST_P(WellSlipTest, RefusedNamingTheSlip) {
  const WellSlipCase& c = GetParam();
  EXPECT_EQ(RunMenu(c.lines), c.errors);
  EXPECT_EQ(WellArrays.wlCount, c.stored);
}

const std::string kFifth = "+++THIS LINE HOLDS MORE NUMBERS THAN IT TAKES (WORD 5); NOT TAKEN+++";

INSTANTIATE_TEST_SUITE_P(
    Lines, WellSlipTest,
    testing::Values(
        WellSlipCase{"Csv", {"give", "100,200,400,0.3", "-300,50,250,0.25 [w]"}, 2, {}},
        WellSlipCase{"IndexColumn", {"give", "0,100.0,200.0,400.0,0.3", "1,-300.0,50.0,250.0,0.25"}, 0, {kFifth, kFifth}},
        WellSlipCase{"EmptyCell",
                     {"give", "100,,400,0.3"},
                     0,
                     {"+++THIS LINE HAS AN EMPTY FIELD BETWEEN COMMAS (COLUMN 5); NOT TAKEN+++"}},
        WellSlipCase{"NumberBeforeTheLabel", {"give", "100 200 400 0.3 7 [a]"}, 0, {kFifth}},
        WellSlipCase{"HeadWell", {"head", "100 200 25 0.3 1"}, 0, {kFifth}},
        // The refused discharge line is passed over: the well waits for its line, which the end
        // of the input cuts off.
        WellSlipCase{"TransientDischargeLine",
                     {"twel", "0 0 [t1]", "100 0.2 0 0.15 9"},
                     0,
                     {"+++THIS LINE HOLDS MORE NUMBERS THAN IT TAKES (WORD 5); NOT TAKEN+++",
                      "+++THIS LINE ENDS AN UNFINISHED TRANSIENT WELL: ITS FIRST LINE DROPPED+++"}},
        // A refused first line is passed over alone: the line after it is read as a first line,
        // refused too, not dropped unsaid.
        WellSlipCase{"TransientWellLine",
                     {"twel", "0 0 5", "100 0.2 0"},
                     0,
                     {"+++THIS LINE HOLDS MORE NUMBERS THAN IT TAKES (WORD 3); NOT TAKEN+++",
                      "+++THIS LINE HOLDS MORE NUMBERS THAN IT TAKES (WORD 3); NOT TAKEN+++"}}),
    [](const testing::TestParamInfo<WellSlipCase>& info) { return std::string(info.param.name); });

TEST_F(WellMenuTest, TransientWellsAndTheSlashLine) {
  const auto errors = RunMenu({"syie 0.05", "twel", "0 0 [t1]", "100 0.2 0 0.15", "/", "50 0.2 10"});
  const WellArraysData& a = WellArrays;
  ASSERT_EQ(a.wlCount, 2);
  EXPECT_EQ(a.wlTransientCount(1), 2);
  EXPECT_EQ(a.wlDischarge(1), 100.0f);
  EXPECT_EQ(a.wlValue(1), 0.0f);
  EXPECT_EQ(a.wlSpecificYield(1), 0.15);
  EXPECT_DOUBLE_EQ(a.wlTheisCoef(1), 0.15 / (4.0 * 5.0 * 10.0));
  EXPECT_EQ(LabelOf(1), "[t1]            ");
  EXPECT_EQ(a.wlPosition(2), Cf(0.0f, 0.0f));
  EXPECT_EQ(a.wlDischarge(2), 50.0f);
  EXPECT_EQ(a.wlValue(2), 10.0f);
  EXPECT_EQ(a.wlSpecificYield(2), 0.05);
  EXPECT_TRUE(errors.empty());
}

// The slash line takes the position of the last well line even when that well was refused.
TEST_F(WellMenuTest, SlashLineAfterARefusedWell) {
  const auto errors = RunMenu({"give", "7 8", "twel", "/", "5 0.2 0", "0 0", "5"});
  const WellArraysData& a = WellArrays;
  ASSERT_EQ(a.wlCount, 1);
  EXPECT_EQ(a.wlPosition(1), Cf(7.0f, 8.0f));
  EXPECT_EQ(a.wlTransientCount(1), 1);
  EXPECT_EQ(errors, (std::vector<std::string>{"+++THIS LINE HOLDS 2 NUMBER(S) WHERE 3 ARE DUE; NOT TAKEN+++",
                                               "+++THIS LINE HOLDS 1 NUMBER(S) WHERE 3 ARE DUE; NOT TAKEN+++",
                                               "+++THIS LINE ENDS AN UNFINISHED TRANSIENT WELL: ITS FIRST LINE DROPPED+++"}));
}

TEST_F(WellMenuTest, FullTableRefusesTheWell) {
  WellArrays.wlCount = kWlMax - 1;
  const std::string full = "+++MAXIMUM NUMBER OF WELLS ( 1500 ) EXCEEDED+++";
  const auto errors = RunMenu({"mult 2", "0 0 1 0.1", "give", "0 0 1", "0 0 1"}, 2);
  EXPECT_EQ(WellArrays.wlCount, kWlMax);
  EXPECT_EQ(WellArrays.wlGivenCount(1), 1);
  EXPECT_EQ(WellArrays.wlMultiEntryTotal, 0);
  EXPECT_EQ(errors, (std::vector<std::string>{full, full}));
}

TEST_F(WellMenuTest, DrawSwitchAndReset) {
  EXPECT_EQ(RunMenu({"draw off"}), std::vector<std::string>{});
  EXPECT_FALSE(IsTrue(WellArrays.wlDraw));
  EXPECT_EQ(RunMenu({"draw"}), std::vector<std::string>{kParams});
  EXPECT_FALSE(IsTrue(WellArrays.wlDraw));
  RunMenu({"fact 4", "give", "0 0 1", "rese", "yes", "draw on"});
  EXPECT_EQ(WellArrays.wlCount, 0);
  EXPECT_EQ(WellArrays.wlFactor, 1.0f);
  EXPECT_TRUE(IsTrue(WellArrays.wlDraw));
}

}  // namespace wellmenu_test
}  // namespace engine
