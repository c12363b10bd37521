// LINESINK-CHECK on line sinks stored directly: element number against list position, the keeping
// rule, the ENDS heading, the summary and the control report of head-specified line sinks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/check/check.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/shell/modelstate.hpp"
#include "tests/engine/check/support.hpp"

namespace engine {
namespace linesinkcheck_test {

using check_testing::SetLayer;
using check_testing::Transcript;
using Cf = std::complex<float>;

// Layer 1 (k 10, H 20, constant 4000: head 30): element 1 head-specified, 2 given, 3 head-specified.
void Model() {
  SetLayer(1, 10.0, 20.0, 0.0);
  // For confined flow the potential is k H h - k H² / 2, so head 30 gives 10 * 20 * 30 - 10 * 400
  // / 2 = 4000. The head control test relies on this value.
  RefPoints.constant(1) = 4000.0f;
  const float head1[1] = {28.0f};
  const float given[1] = {2.0f};
  const float head3[1] = {31.5f};
  // The order of these calls fixes the element numbers 1, 2 and 3. The given element in the middle
  // makes the two numberings differ: element 3 is only the second head-specified line sink. The
  // 3-4-5 offsets give both head elements a length of exactly 5.
  LsAppend(1, kLsHead, Cf(0.0f, 0.0f), Cf(3.0f, 4.0f), head1, Text<16>("[a]"));
  LsAppend(1, kLsGiven, Cf(10.0f, 0.0f), Cf(10.0f, 8.0f), given, Text<16>());
  LsAppend(1, kLsHead, Cf(20.0f, 0.0f), Cf(23.0f, 4.0f), head3, Text<16>("[c]"));
  // Strength is addressed by element number, not by position in the head list. With length 5 it
  // gives the discharge 2 * 5 = 10 that DISC lists.
  LinesinkArrays.lsStrength(3) = 2.0f;
}

std::vector<std::string> RunLs(std::vector<std::string> lines) {
  // The closing RETU leaves the menu, so every expected list built on this helper ends with its
  // echo.
  lines.push_back("RETU");
  return Transcript(lines, [] { LinesinkCheck(); });
}

TEST(LinesinkCheck, DiscShowsTheElementWhereBvalShowsThePosition) {
  Model();
  // Position 2 of the head list is element 3. BVAL and ENDS print the 2, DISC prints the 3, and
  // the label [c] shows that all three rows belong to the same line sink.
  const auto out = RunLs({"RANG HEAD 2", "BVAL", "DISC", "ENDS"});
  const std::vector<std::string> expected = {
      "RANG HEAD 2",
      "BVAL",
      "LAYER,NR,HEAD   1  2  3.150000E+01 [c]",
      "DISC",
      "LAYER,NR,LEN,STR,Q  1  3  5.00000E+00  2.00000E+00  1.00000E+01 [c]",
      "ENDS",
      linesinkcheck_msg::kEndsHeader,
      "   1      2   2.00000E+01  0.00000E+00  2.30000E+01  4.00000E+00 [c]",
      "RETU",
  };
  EXPECT_EQ(out, expected);
}

TEST(LinesinkCheck, KeepingRuleAndEmptyRange) {
  Model();
  // An end beyond the list is reported, yet the following BVAL still lists positions 1 to 2, so
  // the start 0 and the end 3 have been brought within the list. A reversed range such as 2 1
  // draws no message and lists no rows, only the ENDS heading. After the refused start 5, BVAL
  // also lists nothing, and it does not ask for a range first.
  const auto out = RunLs({"RANG HEAD 0 3", "BVAL", "RANG HEAD 2 1", "ENDS", "RANG HEAD 5", "BVAL"});
  const std::vector<std::string> expected = {
      "RANG HEAD 0 3",
      "E:+++END ADDRESS OUT OF RANGE, THERE ARE      2 SUCH LINESINKS+++",
      "BVAL",
      "LAYER,NR,HEAD   1  1  2.800000E+01 [a]",
      "LAYER,NR,HEAD   1  2  3.150000E+01 [c]",
      "RANG HEAD 2 1",
      "ENDS",
      linesinkcheck_msg::kEndsHeader,
      "RANG HEAD 5",
      "E:+++START ADDRESS OUT OF RANGE, THERE ARE      2 SUCH LINESINKS+++",
      "BVAL",
      "RETU",
  };
  EXPECT_EQ(out, expected);
}

TEST(LinesinkCheck, ListingsNeedARange) {
  Model();
  // ENDS and CONT are tried before any RANG because they answer with different messages. Once a
  // range of given strengths is set, CONT is accepted and prints nothing.
  const auto out = RunLs({"ENDS", "CONT", "RANG GIVE 1", "CONT", "FOO"});
  const std::vector<std::string> expected = {
      "ENDS",
      "E:" + std::string(check_msg::kRangeFirst),
      "CONT",
      "E:" + std::string(check_msg::kRangeFirstForCommand),
      "RANG GIVE 1",
      "CONT",  // given strengths: nothing to control
      "FOO",
      "E:" + std::string(linesinkcheck_msg::kIllegalCommand),
      "RETU",
  };
  EXPECT_EQ(out, expected);
}

// The model reset (RESE) forgets the range: it named line sinks of the cleared model.
TEST(LinesinkCheck, ModelResetForgetsTheRange) {
  Model();
  RunLs({"RANG HEAD 1 2"});
  ClearModel();
  // The same elements are stored again, so the old range 1 to 2 would fit the new model. Only a
  // range that was really forgotten makes ENDS ask for one.
  Model();
  const auto out = RunLs({"ENDS"});
  const std::vector<std::string> expected = {"ENDS", "E:" + std::string(check_msg::kRangeFirst), "RETU"};
  EXPECT_EQ(out, expected);
}

TEST(LinesinkCheck, SummaryAndHeadControl) {
  Model();
  // Element 2 carries the given strength 2 and element 3 the strength set in Model(). Both must be
  // zero, or their flow would shift the computed head away from 30.
  LinesinkArrays.lsStrength(2) = 0.0f;  // the head stays that of the constant
  LinesinkArrays.lsStrength(3) = 0.0f;
  // CONT names the line sink by element number 3 and evaluates it at the midpoint of (20, 0) and
  // (23, 4), which is (21.5, 2). The row then shows the computed head 30, the specified head 31.5
  // and their difference 1.5.
  const auto out = RunLs({"SUMM", "RANG HEAD 2", "CONT"});
  const std::vector<std::string> expected = {
      "SUMM",
      "LINE-SINK SUMMARY - TOTAL NUMBER OF LINE-SINKS IN AQUIFER NR    1",
      "  WITH GIVEN STRENGTH                :     1",
      "  WITH HEAD SPECIFIED                :     2",
      "  WITH RESISTANCE SPECIFIED          :     0",
      "  WITH MULTI-RESISTANCE SPECIFIED    :     0",
      "MAXIMUM NUMBER OF LINE-SINKS         :  1500",
      "RANG HEAD 2",
      "CONT",
      "CONTROL: LINE-SINK WITH SPECIFIED HEAD IN LAYER   1",
      linesinkcheck_msg::kControlHeadColumns,
      "  3  2.1500E+01  2.0000E+00  3.0000E+01  3.1500E+01  1.5000E+00 [c]",
      "RETU",
  };
  EXPECT_EQ(out, expected);
}

// A layer the model lacks is refused: no layer is added and the active layer stays.
TEST(LinesinkCheck, LayerKeepsTheModelsLayers) {
  Model();
  // With one layer in the model, 2 is the first number past the end and 9 lies well beyond it.
  // Zero gets a message of its own, because it is below the numbering rather than missing from
  // this model.
  const auto out = RunLs({"LAYE 2", "LAYE 9", "LAYE 0"});
  EXPECT_EQ(out, (std::vector<std::string>{"LAYE 2", "E:+++LAYER 2 NOT TAKEN: THE MODEL HAS 1 LAYER(S)+++", "LAYE 9",
                                           "E:+++LAYER 9 NOT TAKEN: THE MODEL HAS 1 LAYER(S)+++", "LAYE 0",
                                           "E:+++LAYER 0 NOT TAKEN: THE LAYERS ARE NUMBERED FROM 1+++", "RETU"}));
  // The messages alone would not show a layer added on the side or a changed selection, so the
  // state is checked as well.
  EXPECT_EQ(LayerCount(), 1);
  EXPECT_EQ(ModelSwitches.activeLayer, 1);
}

}  // namespace linesinkcheck_test
}  // namespace engine
