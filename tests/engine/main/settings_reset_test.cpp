// Settings that a menu shows, against a new program (the headless host started afresh): typed, then
// the main menu's RESE, they show as in a new program; saved in a solution file and read in a new
// program, they show as typed where the file carries them and as in a new program where it does not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace settings_reset_test {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The lines run by a new headless host in a directory of their own; its standard output, line by line.
Lines NewProgram(const std::string& dir, const Lines& lines) {
  const fs::path at = fs::current_path() / "settings_reset" / dir;
  fs::create_directories(at);
  {
    std::ofstream script(at / "session.cmd");
    for (const std::string& line : lines) script << line << '\n';
    script << "STOP\n";
  }
  const std::string command = "cd '" + at.string() + "' && '" NURVA_HEADLESS_PATH "' session.cmd > out.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(at / "out.txt");
  Lines out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The last lines of the output that begin with one of the settings' show texts, one a text (the
// show commands come last).
Lines Shown(const Lines& out, const Lines& texts) {
  Lines shown;
  for (const std::string& line : out)
    for (const std::string& t : texts)
      if (line.rfind(t, 0) == 0) shown.push_back(line);
  if (shown.size() > texts.size()) shown.erase(shown.begin(), shown.end() - static_cast<std::ptrdiff_t>(texts.size()));
  return shown;
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct SettingCase {
  const char* name;
  Lines typed;       // the settings given values other than a new program's
  Lines show;        // the commands that show them
  Lines texts;       // the beginnings of the lines that show them
  bool carried;      // a solution file carries them
};
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

// A model with a zone, so that its doublets are made, and its solve.
const Lines kZoneModel = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "1000 0 50", "RETU", "POLY",
                          "INPUT SQ", "-100 -100", "100 -100", "100 100", "-100 100", "RETU", "AQUI", "POLY SQ",
                          "PERM 0 0 30", "RETU", "SOLV"};

class ShownSettings : public testing::TestWithParam<SettingCase> {};

TEST_P(ShownSettings, AfterResetAreANewProgramsAndAfterReadAsTheFileCarriesThem) {
  const SettingCase& c = GetParam();
  const std::string name = c.name;
  const Lines fresh = Shown(NewProgram(name + "_new", c.show), c.texts);
  ASSERT_EQ(fresh.size(), c.texts.size()) << "each setting is shown once";
  const Lines typed = Shown(NewProgram(name + "_typed", Join({c.typed, c.show})), c.texts);
  ASSERT_NE(typed, fresh) << "the values typed are not a new program's";
  EXPECT_EQ(Shown(NewProgram(name + "_reset", Join({c.typed, {"RESE", "YES"}, c.show})), c.texts), fresh);
  // After RESE, the first zone made leaves them too.
  EXPECT_EQ(Shown(NewProgram(name + "_zone", Join({c.typed, {"RESE", "YES"}, kZoneModel, c.show})), c.texts), fresh);
  const std::string dir = name + "_saved";
  NewProgram(dir, Join({c.typed, kZoneModel, {"SAVE", "SOLU", "m.sol"}}));
  const std::string file = (fs::current_path() / "settings_reset" / dir / "m.sol").string();
  const Lines read = NewProgram(name + "_read", Join({{"READ", "SOLU", file}, c.show}));
  EXPECT_EQ(Shown(read, c.texts), c.carried ? typed : fresh);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownSettings,
    testing::Values(
        SettingCase{"DoubletToleranceAndFar", {"DOUB", "TOLE 1E-3", "FAR 3", "RETU"}, {"DOUB", "TOLE", "FAR", "RETU"},
                    {"TOLERANCE FOR DOUBLETS", "DIMENSIONLESS DISTANCE TO FAR-FIELD"}, true},
        SettingCase{"DoubletMinimumTerms", {"DOUB", "MINT 9", "RETU"}, {"DOUB", "MINT", "RETU"},
                    {"MINIMUM NUMBER OF TERMS"}, true},
        SettingCase{"VarelNodeTolerance", {"VARE", "NODE 1E-3", "RETU"}, {"VARE", "NODE", "RETU"},
                    {"TOLERANCE FOR NODES AS FRACTION"}, true},
        SettingCase{"PolygonNodeAndSideTolerances", {"POLY", "TNOD 1E-3", "TSID 2E-3", "RETU"},
                    {"POLY", "TNOD", "TSID", "RETU"}, {"TOLERANCES FOR NODES", "TOLERANCES FOR SIDES"}, false},
        SettingCase{"TimeStepAndSteps", {"TSTE 5", "NSTE 3"}, {"TSTE", "NSTE"},
                    {"CURRENT TIMESTEP", "CURRENT NUMBER OF TIMESTEPS"}, true}),
    [](const testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.name); });

}  // namespace settings_reset_test
}  // namespace engine
