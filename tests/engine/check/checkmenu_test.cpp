// The CHECK menu on a layer whose potential is a constant (no elements): column headers, the
// derivative switch of DISCHARGE, the title lines, the layer and side settings, and the head that
// a layer without conductivity cannot give.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/aquifer/reference.hpp"
#include "engine/check/check.hpp"
#include "engine/check/checkmenu.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/modelstate.hpp"
#include "host/host.hpp"
#include "tests/engine/check/support.hpp"

namespace engine {
namespace checkmenu_test {

using check_testing::SetLayer;
using check_testing::Transcript;

// k 10, H 20, base 0 and the constant 4000: confined everywhere, head (4000 + 2000) / 200 = 30.
std::vector<std::string> RunCheck(const std::vector<std::string>& lines) {
  // Layer, constant and title are set anew for each run, but CheckMenuState is not reset, so
  // settings of one visit carry into the next.
  SetLayer(1, 10.0, 20.0, 0.0);
  // The 2000 in the head formula is half of 10 * 20 * 20 and the 200 is 10 * 20. A potential of
  // 4000 is above 2000, which is what makes the layer confined.
  RefPoints.constant(1) = 4000.0f;
  SetProjectTitle("UNNAMED");
  std::vector<std::string> all = lines;
  // Ends the menu for every caller, so the transcript always closes with an echoed "RETU".
  all.push_back("RETU");
  return Transcript(all, [] { CheckMenu(); });
}

std::int64_t CountStarting(const std::vector<std::string>& lines, const std::string& head) {
  // rfind with position 0 can match only at the start of the line, which makes this a prefix test.
  return std::count_if(lines.begin(), lines.end(), [&](const std::string& s) { return s.rfind(head, 0) == 0; });
}

// The header counts refer to whole lines. The measured header is the plain one with a tail, so a
// line counts for one of them and never for both.
struct HeaderCase {
  const char* name;
  std::vector<std::string> lines;
  std::int64_t plainHeaders;
  std::int64_t measuredHeaders;
};

class HeaderRuleTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderRuleTest, HeaderOnlyWhenTheQueryChanges) {
  const HeaderCase& c = GetParam();
  const auto out = RunCheck(c.lines);
  const std::string plain = checkmenu_msg::kHeadHeader;
  const std::string measured = plain + checkmenu_msg::kHeadMeasuredTail;
  // std::count compares complete strings; a prefix count would take each measured header for a
  // plain one as well.
  EXPECT_EQ(std::count(out.begin(), out.end(), plain), c.plainHeaders);
  EXPECT_EQ(std::count(out.begin(), out.end(), measured), c.measuredHeaders);
}

// A header is written when the line before was not the same query. An empty line or an unknown
// word breaks the series just as OMEG does, giving 2. A measured head after a plain one is still
// the same query, so it gets no new header and the counts are 1 and 0. A line with a bad or
// missing number writes none.
INSTANTIATE_TEST_SUITE_P(
    Series, HeaderRuleTest,
    testing::Values(HeaderCase{"SameQuery", {"HEAD 10 20", "HEAD 30 40"}, 1, 0},
                    HeaderCase{"OtherQueryBetween", {"HEAD 10 20", "OMEG 10 20", "HEAD 30 40"}, 2, 0},
                    HeaderCase{"EmptyLineBetween", {"HEAD 10 20", "", "HEAD 30 40"}, 2, 0},
                    HeaderCase{"UnknownWordBetween", {"HEAD 10 20", "XYZ", "HEAD 30 40"}, 2, 0},
                    HeaderCase{"MeasuredAfterPlain", {"HEAD 10 20", "HEAD 30 40 25"}, 1, 0},
                    HeaderCase{"MeasuredFirst", {"HEAD 30 40 25"}, 0, 1},
                    HeaderCase{"BadWordWritesNothing", {"HEAD 10 X", "HEAD 10"}, 0, 0}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST(CheckMenu, HeadLinesInTheirEditForms) {
  const auto out = RunCheck({"HEAD 1 2 25", "OMEG 1 2", "LOWE 1 2", "PERM 1 2", "THIC 1 2", "BASE 1 2"});
  // Each command is echoed before its output. The measured head gives computed, given and
  // difference: 30, 25 and 30 - 25 = 5. LOWE, PERM, THIC and BASE write their value line without a
  // header. The layer number takes three columns for HEAD and four for OMEG, and since the whole
  // list is compared, a stray line or blank fails the test.
  const std::vector<std::string> expected = {
      "HEAD 1 2 25",
      std::string(checkmenu_msg::kHeadHeader) + checkmenu_msg::kHeadMeasuredTail,
      "  1  1.00000E+00  2.00000E+00  3.00000E+01  2.50000E+01  5.00000E+00",
      "OMEG 1 2",
      checkmenu_msg::kOmegaHeader,
      "   1  1.00000E+00  2.00000E+00  4.00000E+03  0.00000E+00",
      "LOWE 1 2",
      "  1  1.00000E+00  2.00000E+00  0.00000E+00",
      "PERM 1 2",
      "X,Y,HYDR.COND.   1.00000E+00  2.00000E+00  1.00000E+01",
      "THIC 1 2",
      "X,Y,THICKNESS    1.00000E+00  2.00000E+00  2.00000E+01",
      "BASE 1 2",
      "X,Y,BASE ELEV.   1.00000E+00  2.00000E+00  0.00000E+00",
      "RETU",
  };
  EXPECT_EQ(out, expected);
}

TEST(CheckMenu, DerivativeSwitchOutlivesTheVisit) {
  // The third number of DISC is the step for the approximate derivatives. Zero is refused with a
  // message and that command computes nothing.
  auto out = RunCheck({"DISC 0 0 0", "DISC 0 0"});
  EXPECT_EQ(CountStarting(out, "QX APPROX"), 0);
  EXPECT_EQ(CountStarting(out, "E:" + std::string(checkmenu_msg::kDeltaZero)), 1);
  EXPECT_EQ(CountStarting(out, "LAYER, X , Y"), 1);  // only the second DISC computes
  out = RunCheck({"DISC 0 0 0.1"});
  EXPECT_EQ(CountStarting(out, "QX APPROX"), 1);
  // The first DISC names no step but still prints the derivatives, with the 0.1 kept from the
  // visit before. The second is refused for its zero, so one approximation line appears in all.
  out = RunCheck({"DISC 5 5", "DISC 5 5 0"});
  // An assertion that stops the test, because the iterator found next is dereferenced and must not
  // be the end.
  ASSERT_EQ(CountStarting(out, "QX APPROX"), 1);
  const auto it = std::find_if(out.begin(), out.end(), [](const std::string& s) { return s.rfind("QX APPROX", 0) == 0; });
  // The step is the last field of the line, 13 characters wide.
  EXPECT_EQ(it->substr(it->size() - 13), "  1.00000E-01");
  // The refused zero has not overwritten the stored step.
  EXPECT_FLOAT_EQ(CheckMenuState.delta, 0.1f);
}

TEST(CheckMenu, TitleLinesUnlessUnnamed) {
  EXPECT_EQ(RunCheck({}), (std::vector<std::string>{"RETU"}));
  // Set after RunCheck, which puts the title back to "UNNAMED"; for the same reason the menu is
  // run directly on the next line.
  SetProjectTitle("my model");
  EXPECT_EQ(Transcript({"RETU"}, [] { CheckMenu(); }),
            (std::vector<std::string>{"", "", "Project: my model", "", "", "RETU"}));
}

TEST(CheckMenu, LayerAndSideShowInTheBannerOnly) {
  // Storing layer 3 makes this a model of three layers, so LAYE 3 is taken and LAYE 9 refused.
  // RunCheck sets layer 1 itself.
  SetLayer(3, 10.0, 20.0, -60.0);
  RunCheck({"LAYE 3", "BOTT", "LEAK 1 1", "LAYE 9"});
  // The banner is not part of the transcript, so the returned lines are ignored and the host's
  // console is searched instead.
  const host::HostState& h = host::Host();
  const auto shown = [&](const std::string& text) {
    return std::any_of(h.console.begin(), h.console.end(),
                       [&](const host::ConsoleLine& l) { return l.text.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(shown("Layer    3,Bot Level=1"));
  EXPECT_TRUE(shown("LAYER Bot       X           Y         LEAKAGE"));
  // A layer the model lacks is refused: the layer stays.
  EXPECT_TRUE(shown("+++LAYER 9 NOT TAKEN: THE MODEL HAS 3 LAYER(S)+++"));
  EXPECT_FALSE(shown("Layer    6,Bot Level=1"));
  // After the visit the active layer is 1 although LAYE 3 was taken, while the side chosen by BOTT
  // stays at 2, the bottom.
  EXPECT_EQ(ModelSwitches.activeLayer, 1);
  EXPECT_EQ(CheckMenuState.side, 2);
}

// A conductivity of zero leaves a positive potential without a head: a notice, no stop.
TEST(CheckMenu, NoHeadWithoutConductivityIsANotice) {
  // RunCheck would set the conductivity to 10, so the layer is set and the menu run here directly.
  // With k 0 the divisor of the head, k times thickness, is zero.
  SetLayer(1, 0.0, 20.0, 0.0);
  RefPoints.constant(1) = 4000.0f;
  const auto out = Transcript({"HEAD 1 1", "CONT", "RETU"}, [] { CheckMenu(); });
  // One notice for HEAD and one for CONT.
  EXPECT_EQ(CountStarting(out, "E:" + std::string(check_msg::kNoHeadCond)), 2);
  EXPECT_EQ(CountStarting(out, "  1  1.00000E+00"), 0);
  // The menu went on reading up to RETU, which shows that the notice did not end the run.
  EXPECT_EQ(out.back(), "RETU");
}

}  // namespace checkmenu_test
}  // namespace engine
