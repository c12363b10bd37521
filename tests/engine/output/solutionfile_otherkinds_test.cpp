// A saved file of one kind read as another (READ S of a map, READ G of a solution file or of a text
// grid export, ...) is refused with words that say the file is of another kind, and the model and
// grid stay as they were. A grid read says that alone: no I/O error that trying again would mend.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "engine/field/headleak.hpp"
#include "engine/output/output.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace solutionfile_otherkinds_test {

using testing_support::CountLines;
using testing_support::RunScript;

std::vector<std::string> Session(std::vector<std::string> lines) {
  host::Host().console.clear();
  lines.push_back("STOP");
  return RunScript(lines);
}

// A solved model with a grid, and one file of every kind: f.sol, f.grd, f.map, f.den, and the text
// grids f.asc (ESRI) and f.txt (Surfer).
void SaveFilesOfEveryKind() {
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU", "WELL", "GIVE", "0 0 200 0.5",
           "RETU", "REFE", "0 150 30", "RETU", "SOLV", "MAP", "CURV", "0 0", "10 0", "10 10", "SAVE", "f.map", "RETU",
           "VDEN", "SAVE", "f.den", "RETU", "WIND -100 -100 100 100", "GRID 10", "SAVE", "S", "f.sol", "SAVE", "G",
           "f.grd", "GRID", "AWRI", "GRID", "f.asc", "RETU", "SWRI", "GRID", "f.txt", "RETU", "RETU"});
}

// What a refused read must leave alone: the window and grid counts, the grid's values and a head.
std::vector<double> State() {
  const PlotWindowData& w = PlotWindow;
  return {w.X1, w.Y1, w.X2, w.Y2, static_cast<double>(w.NX), static_cast<double>(w.NY), w.GridMin, w.GridMax,
          HeadAtD(1, {30.0, 40.0})};
}

struct OtherKind {
  const char* name;
  const char* kind;  // the IO menu's answer
  const char* file;
  std::string message;
  int ioErrorLines;  // of "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"
};

class OtherKindTest : public testing::TestWithParam<OtherKind> {};

TEST_P(OtherKindTest, IsRefusedWithWordsForAFileOfAnotherKind) {
  const OtherKind& c = GetParam();
  SaveFilesOfEveryKind();
  const std::vector<double> before = State();
  const std::vector<std::string> out = Session({"READ", c.kind, c.file, "RETU"});
  EXPECT_EQ(CountLines(out, c.message), 1) << c.message;
  EXPECT_EQ(CountLines(out, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"), c.ioErrorLines);
  EXPECT_EQ(State(), before);
}

const std::string kNotASolution = "+++FILE IS NOT A SOLUTION FILE OF THIS PROGRAM+++";

INSTANTIATE_TEST_SUITE_P(Files, OtherKindTest,
                         testing::Values(OtherKind{"SolutionAsGrid", "G", "f.sol", grid_msg::kNotAGrid, 0},
                                         OtherKind{"MapAsGrid", "G", "f.map", grid_msg::kNotAGrid, 0},
                                         OtherKind{"DensityAsGrid", "G", "f.den", grid_msg::kNotAGrid, 0},
                                         OtherKind{"EsriTextGridAsGrid", "G", "f.asc", grid_msg::kNotAGrid, 0},
                                         OtherKind{"SurferTextGridAsGrid", "G", "f.txt", grid_msg::kNotAGrid, 0},
                                         OtherKind{"MapAsSolution", "S", "f.map", kNotASolution, 1},
                                         OtherKind{"DensityAsSolution", "S", "f.den", kNotASolution, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace solutionfile_otherkinds_test
}  // namespace engine
