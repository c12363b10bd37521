// One input rule over the menus for the numbers the model keeps in single precision: a session that
// types a value beyond the single range prints what the same session with 1e400 prints; one whose
// positive quantity single precision turns into 0 or a subnormal prints what the session with the
// refused reference value prints (0 where 0 is refused); other values go as a plain one goes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace menuvalues_test {

// A menu line that takes a value: the lines before it (from the main menu), the line with "#" for
// the value, and the value whose refusal a tiny positive value must repeat (nullptr: the quantity
// has a sign, a tiny value goes as `plain` does).
struct MenuLine {
  const char* name;
  std::vector<std::string> before;
  const char* line;
  const char* tinyAs;
  const char* plain;
};

void PrintTo(const MenuLine& m, std::ostream* os) { *os << m.name; }

const std::vector<std::string> kZone = {"POLY", "INPUT ZQ", "300 300", "400 300", "400 400", "300 400", "RETU"};

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const MenuLine kMenuLines[] = {
    {"aquifer_thickness", {"AQUI", "PERM 10"}, "THIC #", "-1", "10"},
    {"aquifer_porosity", {"AQUI"}, "PORO #", "0", "0.3"},
    {"aquifer_base", {"AQUI", "PERM 10", "THIC 10"}, "BASE #", nullptr, "-5"},
    {"zone_thickness", With(kZone, {"AQUI", "PERM 10", "THIC 10", "POLY ZQ"}), "THIC 350 350 #", "0", "2"},
    {"zone_conductivity", With(kZone, {"AQUI", "PERM 10", "THIC 10", "POLY ZQ"}), "PERM 350 350 #", "0", "2"},
    {"system_base", {"AQUI"}, "SYSB #", nullptr, "-5"},
    {"measured_head", With(kZone, {"AQUI", "PERM 10", "THIC 10", "POLY ZQ", "MHEA"}), "350 350 #", nullptr, "12"},
    {"uniform_flow", {"GIVE"}, "UNIF # 30", nullptr, "1"},
    {"rain", {"GIVE"}, "RAIN # 0 0 100 100", nullptr, "0.001"},
    {"well_discharge", {"WELL", "GIVE"}, "0 0 # 0.2", nullptr, "100"},
    {"well_radius", {"WELL", "GIVE"}, "0 0 100 #", "0", "0.2"},
    {"reference_head", {"REFE"}, "0 1000 #", nullptr, "50"},
    {"line_sink_resistance", {"LINE", "RESI"}, "0 0 10 0 # 5 1", "0", "2"},
    {"area_element_thickness", {"AREL"}, "THIC #", "0", "3"},
    {"aquitard_resistance", With(kZone, {"AQUI", "PERM 10", "THIC 10", "RETU", "ATAR", "POLY ZQ", "RRES"}), "350 350 #", "0",
     "100"},
    {"double_root_radius", {"DROO"}, "RAD #", "0", "5"},
    {"bessel_well_radius", {"WARE"}, "r0 #", "0", "3.5"},
    {"density_point", {"AQUI", "PERM 10", "THIC 20", "RETU", "VDEN", "INPU"}, "0 0 10 #", nullptr, "1010"},
    {"density_time", {"AQUI", "PERM 10", "THIC 20", "RETU", "VDEN"}, "TIME #", nullptr, "5"},
};

// The session with the value typed: its console lines, the echo of the value's line as "#".
std::vector<std::string> Session(const MenuLine& m, const std::string& value) {
  // Each session from the reset state, as each test starts: the console files of the one before
  // removed as its process end would remove them.
  CloseConsoleUnits();
  testing_support::ResetEngine();
  std::vector<std::string> lines = m.before;
  std::string line = m.line;
  line.replace(line.find('#'), 1, value);
  lines.push_back(line);
  lines.insert(lines.end(), {"RETU", "RETU", "RETU", "RETU", "RETU", "STOP"});
  std::vector<std::string> out = testing_support::RunScript(lines);
  // A data line's refusal names the word it cannot take: "#" there too.
  const std::string named = "(" + value + ")";
  for (std::string& text : out) {
    if (text == line) text = "#";
    if (const std::size_t at = text.find(named); at != std::string::npos) text.replace(at, named.size(), "(#)");
  }
  return out;
}

std::vector<std::string> ErrorsOf(const MenuLine& m, const std::string& value) {
  Session(m, value);
  return host::Host().errorLines;
}

class MenuValues : public testing::TestWithParam<MenuLine> {};

TEST_P(MenuValues, ValuesSinglePrecisionCannotHoldAreRefusedAsTheMenuRefusesItsOwn) {
  const MenuLine& m = GetParam();
  // A first session leaves what menu state outlives the model reset (the aquitard banner's level)
  // as every compared session leaves it.
  Session(m, m.plain);
  const std::vector<std::string> huge = Session(m, "1e400");
  ASSERT_FALSE(ErrorsOf(m, "1e400").empty());
  ASSERT_TRUE(ErrorsOf(m, m.plain).empty());
  const std::vector<std::string> plain = Session(m, m.plain);
  for (const char* value : {"3.5e38", "-3.5e38", "1e300", "-1e300", "1D39"}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(Session(m, value), huge);
  }
  std::vector<std::string> tiny = plain;
  if (m.tinyAs != nullptr) {
    ASSERT_FALSE(ErrorsOf(m, m.tinyAs).empty());
    tiny = Session(m, m.tinyAs);
  }
  for (const char* value : {"1e-320", "4.9e-324", "1e-46", "1e-40", "1.1e-38"}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(Session(m, value), tiny);
  }
  // The smallest normal single goes as any plain value.
  const std::vector<std::string> errors = ErrorsOf(m, "1.2e-38");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The rain's axes are kept squared: an axis whose square is beyond single precision is refused (as
// the menu refuses a rain it cannot hold; an axis of 1e400 the reader refuses, naming it).
TEST(MenuValuesTest, ARainAxisWhoseSquareIsBeyondSinglePrecisionIsRefused) {
  const MenuLine rainAxis = {"rain_axis", {"GIVE"}, "RAIN 0.001 0 0 100 #", nullptr, "50"};
  Session(rainAxis, "50");
  const std::vector<std::string> huge = Session(rainAxis, "1e20");
  ASSERT_EQ(host::Host().errorLines, std::vector<std::string>{"+++ILLEGAL COMMAND IN GIVEN+++"});
  EXPECT_EQ(Session(rainAxis, "-2e19"), huge);
  EXPECT_EQ(ErrorsOf(rainAxis, "1e19"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuValues, testing::ValuesIn(kMenuLines),
                         [](const testing::TestParamInfo<MenuLine>& info) { return std::string(info.param.name); });

}  // namespace menuvalues_test
}  // namespace engine
