// A refused line stores nothing, the model origin included: a line whose first words read as a
// position and that is refused for a later word (an empty cell, a word that is no number, an unpaired
// bracket, a surplus number, a leading comma) leaves the origin as it found it, so the model typed
// after it at map coordinates is held as it is without it, and nothing is said of its positions.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/aquifer/well.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace refusedlines_test {

struct Refused {
  const char* name;
  std::vector<std::string> before;  // from the main menu to the data routine
  const char* line;                 // refused
  bool afterModel = false;          // typed after the model, far from its origin
};

void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

const Refused kRefused[] = {
    {"well_empty_cell", {"WELL", "GIVE"}, "0,,100,0.3"},
    {"well_nan", {"WELL", "GIVE"}, "10 20 nan 0.3"},
    {"well_unpaired_bracket", {"WELL", "GIVE"}, "10 20 100 0.3 [a"},
    {"well_surplus", {"WELL", "GIVE"}, "10 20 100 0.3 7"},
    {"well_leading_comma", {"WELL", "GIVE"}, ",5700200.7,100,0.3"},
    {"head_well_second_label", {"WELL", "HEAD"}, "10 20 25 0.3 [a] [b]"},
    {"line_sink_surplus", {"LINE", "HEAD"}, "0 0 0 100 0 25"},
    {"line_sink_nan", {"LINE", "GIVE"}, "0 0 100 0 nan"},
    {"reference_point_nan", {"REFE"}, "10 20 nan"},
    {"reference_point_far_surplus", {"REFE"}, "300000 20 50 7"},
    {"pond_empty_cell", {"GIVE", "POND"}, "10 20 50,,0.001"},
    {"area_element_surplus", {"AREL", "GIVE"}, "0,0,0,10,0,10,10,0,10,-0.001"},
    {"double_root_surplus", {"DROO", "CANA"}, "0 10 10 10 12.5 3 4 [c]"},
    {"density_point_empty_cell", {"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "VDEN", "INPU"}, "0,,0,10,1010"},
    {"far_well_nan", {"WELL", "GIVE"}, "10 20 nan 0.3", true},
    {"far_line_sink_surplus", {"LINE", "HEAD"}, "0 0 0 100 0 25", true},
    {"far_reference_point_label", {"REFE"}, "10 20 50 [a", true},
};

// Two wells at map coordinates, typed after the refused line (if any) or before it.
struct Held {
  ModelOriginData origin;
  std::vector<std::complex<double>> wells;  // as held, absolute
  std::vector<std::string> errors;
};

Held RunWells(const std::vector<std::string>& refused, bool afterModel) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  const std::vector<std::string> model = {"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "WELL", "GIVE",
                                          "450100.3 5700200.7 100 0.3", "450140.6 5700230.2 200 0.2", "RETU"};
  // After the model, the refused line comes once the model was used (COIN) and its origin settled.
  std::vector<std::string> used = model;
  used.push_back("COIN");
  std::vector<std::string> lines = afterModel ? used : refused;
  if (!refused.empty()) lines.insert(lines.end(), {"RETU", "RETU", "RETU", "RETU", "RETU"});
  lines.insert(lines.end(), afterModel ? refused.begin() : model.begin(), afterModel ? refused.end() : model.end());
  lines.push_back("STOP");
  testing_support::RunScript(lines);
  Held h{ModelOrigin, {}, host::Host().errorLines};
  for (std::int32_t i = 1; i <= WellArrays.wlCount; ++i) h.wells.push_back(FromModel(WellArrays.wlPosition(i)));
  return h;
}

class RefusedLines : public testing::TestWithParam<Refused> {};

TEST_P(RefusedLines, LeaveTheOriginAsTheyFoundIt) {
  const Refused& r = GetParam();
  const Held control = RunWells({}, false);
  ASSERT_EQ(control.wells.size(), 2u);
  std::vector<std::string> first = r.before;
  first.push_back(r.line);
  const Held refused = RunWells(first, r.afterModel);
  std::int32_t said = 0;
  for (const std::string& e : refused.errors) said += e.find("NOT TAKEN+++") != std::string::npos ? 1 : 0;
  EXPECT_EQ(said, 1) << testing::PrintToString(refused.errors);
  EXPECT_EQ(refused.origin.x, control.origin.x);
  EXPECT_EQ(refused.origin.y, control.origin.y);
  EXPECT_EQ(refused.origin.warned, false);
  EXPECT_EQ(refused.wells, control.wells);
  for (const std::string& e : refused.errors) EXPECT_EQ(e.find(kFarFromOrigin1), std::string::npos) << e;
}

INSTANTIATE_TEST_SUITE_P(Menus, RefusedLines, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

}  // namespace refusedlines_test
}  // namespace engine
