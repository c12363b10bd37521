// The model origin settles at the model's first use where its elements lie: the whole kilometre
// nearest the median of their positions, whatever element was typed first, the reference point
// aside; every position is then held from it as typed, and the origin moves no more.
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
namespace originsettle_test {

using Cd = std::complex<double>;

// One scripted session and the state it must leave behind. The typed coordinates stay in double so
// that the expected offsets can be worked out before anything is narrowed to float.
struct Settle {
  const char* name;
  std::vector<std::string> lines;  // after the aquifer; COIN is the model's first use
  // Compared with the engine's well table by index, so the order must be that of the GIVE lines,
  // wells typed after the first COIN included.
  std::vector<Cd> wells;           // as typed, in table order
  Cd origin;                       // where the origin settles
  std::int32_t said;               // far-position warnings
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the struct's raw bytes.
void PrintTo(const Settle& c, std::ostream* os) { *os << c.name; }

const std::vector<Settle>& Cases() {
  // In the first case the sorted x values have 4500140.6 and 4500300.1 in the middle, and both
  // round to 4500000; a mean, pulled by the far well, would be about 4512635 and round to 4513000.
  static const std::vector<Settle> cases = {
      {"lone_far_well_first",
       {"WELL", "GIVE", "4550000.5 5750000.25 0 0.3", "4500100.3 5700200.7 100 0.3", "4500140.6 5700230.2 200 0.2",
        "4500300.1 5699900.9 50 0.2", "RETU", "COIN"},
       {{4550000.5, 5750000.25}, {4500100.3, 5700200.7}, {4500140.6, 5700230.2}, {4500300.1, 5699900.9}},
       {4500000.0, 5700000.0},
       0},
      {"model_near_zero_far_well_first",
       {"WELL", "GIVE", "0.5 120000.25 0 0.3", "100.3 200.7 100 0.3", "140.6 230.2 200 0.2", "-300.1 -99.9 50 0.2",
        "RETU", "COIN"},
       {{0.5, 120000.25}, {100.3, 200.7}, {140.6, 230.2}, {-300.1, -99.9}},
       {0.0, 0.0},
       0},
      {"far_reference_point_and_well_first",
       {"REFE", "4450000.5 5650000.5 50", "RETU", "WELL", "GIVE", "4550000.5 5750000.25 0 0.3",
        "4500100.3 5700200.7 100 0.3", "4500140.6 5700230.2 200 0.2", "RETU", "COIN"},
       {{4550000.5, 5750000.25}, {4500100.3, 5700200.7}, {4500140.6, 5700230.2}},
       {4500000.0, 5700000.0},
       0},
      {"well_typed_after_the_first_use_moves_nothing",
       {"WELL", "GIVE", "4500100.3 5700200.7 100 0.3", "RETU", "COIN", "WELL", "GIVE", "4550000.5 5750000.25 0 0.3",
        "4550000.5 5750010.25 0 0.3", "RETU", "COIN"},
       {{4500100.3, 5700200.7}, {4550000.5, 5750000.25}, {4550000.5, 5750010.25}},
       {4500000.0, 5700000.0},
       0},
      {"element_too_far_said_once_at_the_first_use",
       {"WELL", "GIVE", "4800000.5 5700000.25 0 0.3", "4500100.3 5700200.7 100 0.3", "4500140.6 5700230.2 200 0.2",
        "RETU", "COIN", "COIN"},
       {{4800000.5, 5700000.25}, {4500100.3, 5700200.7}, {4500140.6, 5700230.2}},
       {4500000.0, 5700000.0},
       1},
  };
  return cases;
}

class FirstUse : public testing::TestWithParam<Settle> {};

TEST_P(FirstUse, SettlesTheOriginWhereTheElementsLieAndHoldsThemAsTyped) {
  const Settle& c = GetParam();
  CloseConsoleUnits();
  // The origin and the well table are globals that outlive a case, and an origin once settled
  // stays put, so each case needs a fresh engine.
  testing_support::ResetEngine();
  std::vector<std::string> lines = {"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU"};
  lines.insert(lines.end(), c.lines.begin(), c.lines.end());
  lines.push_back("STOP");
  testing_support::RunScript(lines);
  EXPECT_TRUE(ModelOrigin.settled);
  // Exact comparison is sound here: whole kilometres of this size have exact doubles.
  EXPECT_EQ(ModelOrigin.x, c.origin.real());
  EXPECT_EQ(ModelOrigin.y, c.origin.imag());
  // Fatal on a mismatch, because the loop below indexes the typed wells by the engine's count.
  ASSERT_EQ(WellArrays.wlCount, static_cast<std::int32_t>(c.wells.size()));
  for (std::int32_t i = 1; i <= WellArrays.wlCount; ++i) {
    const Cd typed = c.wells[static_cast<std::size_t>(i - 1)];
    // Subtract in double, then narrow. Floats near 5750000 are 0.5 apart, so 5750000.25 narrowed
    // first would lose its quarter; 50000.25 keeps it.
    const std::complex<float> held(static_cast<float>(typed.real() - c.origin.real()),
                                   static_cast<float>(typed.imag() - c.origin.imag()));
    EXPECT_EQ(WellArrays.wlPosition(i), held) << "well " << i;
  }
  std::int32_t said = 0;
  // rfind from position 0 matches only at the start of the line, so the warning counts whatever
  // follows its opening text.
  for (const std::string& e : host::Host().errorLines) said += e.rfind(kFarFromOrigin1, 0) == 0 ? 1 : 0;
  EXPECT_EQ(said, c.said);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FirstUse, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Settle>& info) { return std::string(info.param.name); });

}  // namespace originsettle_test
}  // namespace engine
