// Values that are not finite never go out unsaid: a console line that shows one is followed by the
// notice, a grid names its nodes that are not finite and is not exported, a grid export without a
// grid writes no file, and a pathline ends before a point that is not finite. The models take only
// values that the input rule takes (a uniform flow of 1e38, a conductivity of the smallest normal
// single, a window of +-1e20) and are finite at their reference point.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "engine/output/output.hpp"
#include "engine/shell/termio.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace nonfinite_output_test {

using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

bool Exists(const std::string& name) {
  struct stat st{};
  return stat(name.c_str(), &st) == 0;
}

bool ShowsNonFinite(const std::string& line) {
  return line.find("Inf") != std::string::npos || line.find("NaN") != std::string::npos;
}

// Every line that shows a value that is not finite is followed by the notice, after the rest of its
// group of lines (eight at most).
void ExpectEveryNonFiniteLineSaid(const std::vector<std::string>& out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!ShowsNonFinite(out[i])) continue;
    const auto end = out.begin() + static_cast<std::ptrdiff_t>(std::min(out.size(), i + 9));
    EXPECT_NE(std::find(out.begin() + static_cast<std::ptrdiff_t>(i) + 1, end, std::string(termio_msg::kValueNotFinite)),
              end)
        << "after: " << out[i];
  }
}

// One layer (k 10, H 10, base 0), the reference point at (0, 1000) with head 50, then `flow`,
// solved.
std::vector<std::string> Model(const std::vector<std::string>& flow) {
  std::vector<std::string> lines = {"AQUI", "PERM 10", "THIC 10", "BASE 0", "PORO 0.3", "RETU",
                                    "REFE", "0 1000 50", "RETU"};
  lines.insert(lines.end(), flow.begin(), flow.end());
  lines.emplace_back("SOLV");
  return lines;
}

const std::vector<std::string> kUnif1e38 = {"GIVE", "UNIF 1e38 0", "RETU"};
const std::vector<std::string> kPermFltMin = {"AQUI", "PERM 1.17549435e-38", "RETU", "GIVE", "UNIF 1 0", "RETU"};

struct OutputCase {
  const char* name;
  std::vector<std::string> model;  // solved
  std::vector<std::string> pass;
  const char* message;             // on the error channel, once (nullptr: the notice, once a line)
  int nonFiniteLines;              // lines that show a value that is not finite
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class NonFiniteOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(NonFiniteOutput, IsSaidWhereItGoesOut) {
  const OutputCase& c = GetParam();
  std::vector<std::string> lines = Model(c.model);
  lines.insert(lines.end(), c.pass.begin(), c.pass.end());
  lines.emplace_back("STOP");
  const auto out = RunScript(lines);
  // No message given: one notice a line shown.
  const std::string message = c.message != nullptr ? c.message : termio_msg::kValueNotFinite;
  EXPECT_EQ(std::count(out.begin(), out.end(), message), c.message != nullptr ? 1 : c.nonFiniteLines) << c.name;
  EXPECT_EQ(std::count_if(out.begin(), out.end(), ShowsNonFinite), c.nonFiniteLines) << c.name;
  ExpectEveryNonFiniteLineSaid(out);
  EXPECT_EQ(out.back(), "STOP") << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NonFiniteOutput,
    testing::Values(
        // The potential 300 m from the reference point is beyond single precision.
        OutputCase{"check_head_unif_1e38", kUnif1e38, {"CHEC", "HEAD 0 0", "HEAD -300 200", "RETU"},
                   termio_msg::kValueNotFinite, 1},
        OutputCase{"check_omega_unif_1e38", kUnif1e38, {"CHEC", "OMEG -300 200", "RETU"},
                   termio_msg::kValueNotFinite, 1},
        OutputCase{"check_line_discharge_unif_1e38", kUnif1e38, {"CHEC", "NDIS 0 -500 0 500", "RETU"},
                   termio_msg::kValueNotFinite, 1},
        // The potential is finite, the head Phi / (k H) is not.
        OutputCase{"check_head_perm_flt_min", kPermFltMin, {"CHEC", "HEAD 0 0", "HEAD -300 200", "RETU"},
                   termio_msg::kValueNotFinite, 1},
        OutputCase{"check_heads_of_a_range_perm_flt_min", kPermFltMin,
                   {"CHEC", "HEAD -300 200", "HEAD -400 200", "HEAD 0 0", "RETU"}, nullptr, 2},
        // The window's step reaches past single precision at once: nothing of the path is shown.
        OutputCase{"trace_window_1e20",
                   {"GIVE", "UNIF 1 0", "RETU", "WELL", "GIVE", "0 0 100 0.2", "RETU"},
                   {"WIND -1e20 -1e20 1e20 1e20", "TRAC", "CURS OFF", "STAR", "0 50 TRAC 5", "RETU", "RETU"},
                   "+++NEXT POINT OF PATHLINE NOT FINITE; PATHLINE TERMINATED BEFORE IT+++", 0},
        // 5 of the 11 columns of nodes lie 100 m or more west of the reference point.
        OutputCase{"grid_head_unif_1e38", kUnif1e38, {"WIND -500 -500 500 500", "GRID", "GRID 10", "RETU"},
                   "+++GRID VALUES NOT FINITE AT       55 NODES: UNDEFINED THERE+++", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Grid exports: none without a grid (none computed, or the last GRID refused as not finite) or with
// values that are not finite; the name is read all the same and a file of it keeps its bytes.
struct ExportCase {
  const char* name;
  std::vector<std::string> before;  // the session up to the GRID menu, inclusive
  const char* message;
};

void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

class GridExport : public testing::TestWithParam<ExportCase> {};

TEST_P(GridExport, WritesNoFileAndSaysWhy) {
  const ExportCase& c = GetParam();
  WriteFile("kept.xyz", "old bytes\n");
  std::vector<std::string> lines = c.before;
  const std::vector<std::string> exports = {"WRIT", "kept.xyz", "YES", "WRIT", "new.xyz", "SWRI", "GRID", "new.grd",
                                            "RETU", "AWRI", "GRID", "new.asc", "RETU", "RETU", "TIME 77", "STOP"};
  lines.insert(lines.end(), exports.begin(), exports.end());
  const auto out = RunScript(lines);
  EXPECT_EQ(std::count(out.begin(), out.end(), std::string(c.message)), 4) << c.name;
  EXPECT_EQ(ReadFile("kept.xyz"), "old bytes\n");
  EXPECT_FALSE(Exists("new.xyz"));
  EXPECT_FALSE(Exists("new.grd"));
  EXPECT_FALSE(Exists("new.asc"));
  // The name lines were taken as names: no line of the session was refused as a command.
  EXPECT_EQ(std::count(out.begin(), out.end(), std::string(grid_msg::kIllegalCommand)), 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), std::string("CURRENT TIME IS   0.77000E+02  UNITS")), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridExport,
    testing::Values(
        ExportCase{"fresh", {"WIND -100 -100 100 100", "GRID"}, grid_msg::kNoGridToWrite},
        ExportCase{"after_a_refused_grid",
                   {"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "0 1000 50", "RETU", "WELL", "GIVE",
                    "0 0 30 0.2", "RETU", "SOLV", "WIND -100 -100 100 100", "GRID", "GRID 10", "WELL", "GIVE",
                    "0 0 3e38 0.2", "0.001 0 -3e38 0.2", "RETU", "SOLV", "GRID", "GRID 10"},
                   grid_msg::kNoGridToWrite},
        ExportCase{"values_not_finite",
                   [] {
                     std::vector<std::string> l = Model(kUnif1e38);
                     for (const char* s : {"WIND -500 -500 500 500", "GRID", "GRID 10", "GRID"}) l.emplace_back(s);
                     return l;
                   }(),
                   grid_msg::kNotFiniteNotWritten}),
    [](const auto& info) { return std::string(info.param.name); });

// Nor is such a grid saved in a grid file; the session goes on.
TEST(GridExport, AGridWithValuesNotFiniteIsNotSaved) {
  std::vector<std::string> lines = Model(kUnif1e38);
  for (const char* s : {"WIND -500 -500 500 500", "GRID", "GRID 10", "SAVE", "G", "g.grd", "TIME 77", "STOP"})
    lines.emplace_back(s);
  const auto out = RunScript(lines);
  EXPECT_EQ(std::count(out.begin(), out.end(), std::string(grid_msg::kNotFiniteNotWritten)), 1);
  EXPECT_FALSE(Exists("g.grd"));
  EXPECT_EQ(std::count(out.begin(), out.end(), std::string("CURRENT TIME IS   0.77000E+02  UNITS")), 1);
}

}  // namespace nonfinite_output_test
}  // namespace engine
