// The VARDENS menu driven by console lines, heads of a solved model with a uniform density, and the
// basis (CUBI, LINE) changed in a later visit.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/field/headleak.hpp"
#include "engine/numerics/gausselim.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/vardens/vardens.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

// Runs the VARDENS menu on the lines (a RETU is added) with the main menu's array sizes; returns
// the error lines.
std::vector<std::string> RunVardens(std::vector<std::string> lines) {
  static std::vector<double> matrix(GaussElimStoreSize(1002));
  static std::vector<double> work(17503);
  static std::vector<std::int32_t> iwork(2501);
  for (std::int32_t l = 1; l <= 2; ++l)
    testing_support::SetLayer(l, 5.0, 10.0, -10.0 * l, testing_support::LayerMark::kCounted);
  lines.push_back("retu");
  testing_support::RunMenu(lines, [] {
    std::int32_t limit = 2500, length = 17503;
    VardensMenu(matrix.data(), limit, work.data(), length, iwork.data());
  });
  return host::Host().errorLines;
}

const std::string kParams = vardens_msg::kIllegalParameters;
const std::string kCommand = vardens_msg::kIllegalCommand;

TEST(VardensMenu, SettingsInputAndTheFitAtReturn) {
  const auto errors = RunVardens({"hsca 2", "delt 0.5", "dble 0.5", "inpu", "1 2 -15", "1 2 -15 1010",
                                  "1.2 2 -15 1020", "5 5 -12 1030", "", "laye 2", "inpu", "1 2 -15 1010",
                                  "dens 1015", "inpu", "3 4 -25", "retu"});
  const DensityDataData& d = DensityData;
  EXPECT_EQ(errors, (std::vector<std::string>{kParams, vardens_msg::kDuplicate}));
  EXPECT_EQ(d.scale(1), 4.0);
  EXPECT_EQ(d.hscale(1), 2.0);
  EXPECT_EQ(d.delta(1), 0.25);
  EXPECT_EQ(d.deltaEntered(1), 0.5);
  EXPECT_EQ(d.count(1), 2);
  EXPECT_EQ(d.count(2), 2);  // the same position in another layer, and a point of the default density
  EXPECT_EQ(d.measured(4), 1015.0);
  EXPECT_TRUE(IsTrue(LfVdLayer(1)));
  // RETU on an input line ended the input and fitted both layers.
  EXPECT_NEAR(VdDensity(1, 1.0, 2.0, -15.0), 1010.0, 1e-9);
  EXPECT_NEAR(VdDensity(2, 3.0, 4.0, -25.0), 1015.0, 1e-9);
  EXPECT_EQ(ActiveLayer(), 2);
  // The default scale and delta of layer 2 were reported with the warning.
  EXPECT_EQ(testing_support::CountLines(testing_support::ConsoleTexts(),
                                        "LAYER   2: HORIZONTAL SCALE SET TO DEFAULT (=1)"),
            1);
  EXPECT_EQ(testing_support::CountLines(testing_support::ConsoleTexts(), vardens_msg::kDefaults3), 1);
}

TEST(VardensMenu, CommandsAndTheirMessages) {
  VdSetChanged(kFalse);
  const auto errors = RunVardens({"solv 3", "xyz", "orig 1 2", "dens", "dens x", "manu 0.01 1 2", "conv 0",
                                  "cvpl on", "cvpl xyz", "farc on", "farc xyz", "maxi 7", "accu 0.25",
                                  "writ", "cubi"});
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "+++NO DATA HAVE BEEN ENTERED FOR LAYER    3 COMMAND 'IGNORED+++", kCommand, kCommand,
                        kParams, kCommand, kParams, "TERMINATION TIME FOR CONVECTION,   0.00000E+00",
                        "IS LESS THAN CURRENT TIME      ,   0.00000E+00", kCommand, kCommand, kParams}));
  const DensityDataData& d = DensityData;
  EXPECT_EQ(d.n, 0);
  EXPECT_FALSE(IsTrue(VdChanged()));
  EXPECT_TRUE(IsTrue(VdMenuState.convectionPlot));  // a word that is neither leaves it
  EXPECT_FALSE(IsTrue(d.farCorrection));           // a word that is neither clears it
  EXPECT_EQ(d.rootIterations, 7);
  EXPECT_EQ(d.rootAccuracy, 0.25);
  EXPECT_FALSE(IsTrue(d.linear));
}

// MANUAL replaces the layer's list by one new point (the old ones stay in the table, outside every
// list); CMANUAL changes it. Both mark the module changed, so that the front end rebuilds from it.
TEST(VardensMenu, ManualTermsAndTheChangedFlag) {
  VdPut(1, 1.0, 1.0, 1010.0, -5.0, kFalse);
  VdSetChanged(kFalse);
  RunVardens({"manu 0.01 1 2 -3 0.5", "cman 0.02 4 5 -6 0.7", "laye 2", "cman 0.03 7 8 -9 0.9", "susp"});
  const DensityDataData& d = DensityData;
  EXPECT_TRUE(IsTrue(VdChanged()));
  EXPECT_EQ(d.n, 3);
  EXPECT_EQ(d.count(1), 1);
  EXPECT_EQ(d.list(1, 1), 2);
  EXPECT_EQ(d.constant(1), 0.02);
  EXPECT_EQ(d.x(2), 4.0);
  EXPECT_EQ(d.coefficient(2), 0.7);
  // CMANUAL in a layer without a listed point gives it one.
  EXPECT_EQ(d.list(1, 2), 3);
  EXPECT_EQ(d.constant(2), 0.03);
  // The front end sees the listed points only.
  EXPECT_EQ(VdCount(), 2);
  // Fitting was suspended: the manual terms stand.
  EXPECT_NEAR(VdRelDensity(1, 4.0, 5.0, -6.0), 0.02 + 0.7 * VdBasis(1, 4, 5, -6, 4, 5, -6), 1e-15);
}

// Full table: INPUT and MANUAL store nothing and say so; a file that cannot be read changes
// nothing, is named, and the menu goes on.
TEST(VardensMenu, FullTableAndAFailedRead) {
  while (DensityData.n < kVdMaxPoints) VdPut(2, DensityData.n, 0.0, 1000.0, -15.0, kFalse);
  testing_support::WriteFile("empty.vd", "");
  const std::string full = "+++maximum number of density points ( 1000 )exceeded+++";
  const auto errors = RunVardens({"dble 0", "inpu", "1 2 -5 1010", "manu 0 1 2 -5 1", "read", "empty.vd",
                                  "hsca 3"});
  EXPECT_EQ(errors, (std::vector<std::string>{full, full, vardens_msg::kReadError,
                                              std::string(files_msg::kNothingTaken1) + "empty.vd" +
                                                  files_msg::kNothingTaken2}));
  EXPECT_EQ(DensityData.n, kVdMaxPoints);
  EXPECT_EQ(DensityData.count(1), 0);
  EXPECT_EQ(DensityData.count(2), kVdMaxPoints);
  // A READ refused returns from the menu as one taken does: HSCALE is not the menu's.
  EXPECT_EQ(DensityData.hscale(1), -1.0);
}

// The model file's block, read back as commands after the front end's push, restores the
// tolerance and the entered scale and delta of each layer with points, and fits at its RETURN.
TEST(VardensMenu, ModelFileBlockReadsBack) {
  testing_support::SetLayer(2, 5.0, 10.0, -20.0, testing_support::LayerMark::kCounted);
  VdPut(2, 0.0, 0.0, 1010.0, -15.0, kFalse);
  VdPut(2, 30.0, 0.0, 1020.0, -12.0, kFalse);
  DensityData.hscale(2) = 0.5;
  DensityData.duplicateTolerance = 0.25;
  host::Host().saveLines.clear();
  VdWriteModel();
  const std::vector<std::string> block = host::Host().saveLines;
  ASSERT_EQ(block.front(), "vdens");
  // The push: reset, the points again; then the block without its first line (the menu's keyword).
  VdReset();
  DensityData.duplicateTolerance = 9.0;
  VdPut(2, 0.0, 0.0, 1010.0, -15.0, kFalse);
  VdPut(2, 30.0, 0.0, 1020.0, -12.0, kFalse);
  const auto errors = RunVardens(std::vector<std::string>(block.begin() + 1, block.end()));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(DensityData.duplicateTolerance, 0.25);
  EXPECT_EQ(DensityData.hscale(2), 0.5);
  EXPECT_EQ(DensityData.scale(2), 0.25);
  EXPECT_EQ(DensityData.deltaEntered(2), 1.0);  // not set when written: the fit's default
  EXPECT_NEAR(VdDensity(2, 30.0, 0.0, -12.0), 1020.0, 1e-9);
}

// A density that is the same everywhere changes the potentials by a constant only: a confined
// layer of uniform properties gives the heads of the model without density.
TEST(VariableDensity, UniformDensityGivesTheHeadsWithoutDensity) {
  const std::vector<std::string> model = {"aqui", "perm 10", "thic 20", "base 0", "retu", "refe", "0 1000 50", "retu",
                                          "well", "head", "0 0 45 0.3", "give", "300 200 150 0.3", "retu"};
  const std::vector<std::complex<double>> at = {{10, 0}, {0, 100}, {-500, 20}, {250, 250}, {900, -300}};
  // The model (after the lines of before), the lines of density, a solve; the heads at the points.
  auto heads = [&](const std::vector<std::string>& before, const std::vector<std::string>& density) {
    std::vector<std::string> lines = before;
    lines.insert(lines.end(), model.begin(), model.end());
    lines.insert(lines.end(), density.begin(), density.end());
    lines.push_back("solv");
    lines.push_back("stop");
    testing_support::RunScript(lines);
    std::vector<double> h;
    for (const auto& z : at) h.push_back(HeadAtD(1, z));
    return h;
  };
  const std::vector<double> plain = heads({}, {});
  // The engine's tables outlive a session: the model is cleared first.
  const std::vector<double> uniform =
      heads({"rese", "yes"}, {"vden", "inpu", "0 0 5 1025", "400 0 12 1025", "0 400 18 1025", "-300 -300 2 1025", "retu"});
  ASSERT_TRUE(IsTrue(LfVdLayer(1)));
  EXPECT_NEAR(DensityData.constant(1), 0.025, 1e-12);
  for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(uniform[i], plain[i], 1e-9) << i;
  // The head varies over the vertical by the weight of the heavier fluid.
  const double top = HeadAtDens(1, at[0], 20.0), base = HeadAtDens(1, at[0], 0.0);
  EXPECT_NEAR(base - top, 0.025 * 20.0, 1e-9);
}


// CUBI or LINE typed in a later visit, whatever came between, leave the density function of the
// model typed with that basis from the start: through its points, and so its heads. A layer of one
// point (its constant or MANUAL term) keeps its function. At two map origins.
struct BasisCase {
  const char* name;
  std::complex<double> origin;
  const char* first;  // the basis typed before the points
  std::vector<std::string> between;  // after the points' visit
  const char* later;  // typed in a visit of its own after that
  bool manual;        // layer 2 holds a MANUAL term
};
void PrintTo(const BasisCase& c, std::ostream* os) { *os << c.name; }

class VardensBasis : public testing::TestWithParam<BasisCase> {};

TEST_P(VardensBasis, TypedInALaterVisitGivesTheModelTypedWithIt) {
  const BasisCase& c = GetParam();
  const std::complex<double> o = c.origin;
  auto at = [&](double x, double y) {
    return std::to_string(o.real() + x) + " " + std::to_string(o.imag() + y);
  };
  const std::vector<std::string> model = {"aqui", "perm 10", "thic 20", "base 0", "poro 0.25", "laye 2", "perm 5",
                                          "thic 10", "base -40", "retu", "refe", "laye 1", at(1000, 0) + " 30",
                                          "laye 2", at(1000, 0) + " 20", "retu", "well", "laye 1", "give",
                                          at(-300, 0) + " 200 0.3", "retu"};
  const std::vector<std::string> points = {"dble 0.01", "hsca 0.5", "delt 2", "inpu", at(0, 0) + " 5 1010",
                                           at(100, 0) + " 15 1020", at(0, 100) + " 10 1015", at(50, 50) + " 2 1012",
                                           at(200, 200) + " 18 1030"};
  const std::vector<std::string> manual = {"laye 2", "manu 0.01 " + at(10, 20) + " -30 0.002", "laye 1"};
  const std::vector<std::complex<double>> probes = {{0, 0}, {100, 0}, {50, 50}, {200, 200}, {30, 20}, {-500, 400}};
  const double depth[] = {5, 15, 2, 18, 8, 10};
  auto session = [&](const char* basis, const std::vector<std::string>& after) {
    testing_support::ResetEngine();
    std::vector<std::string> lines = model;
    lines.push_back("vden");
    lines.push_back(basis);
    lines.insert(lines.end(), points.begin(), points.end());
    if (c.manual) lines.insert(lines.end(), manual.begin(), manual.end());
    lines.push_back("retu");
    lines.insert(lines.end(), after.begin(), after.end());
    lines.insert(lines.end(), {"solv", "stop"});
    testing_support::RunScript(lines);
    EXPECT_TRUE(host::Host().errorLines.empty()) << host::Host().errorLines.front();
    std::vector<double> v;
    for (std::size_t i = 0; i < probes.size(); ++i) {
      const std::complex<double> z = ToView(o + probes[i]);
      v.push_back(VdDensity(1, z.real(), z.imag(), depth[i]));
      v.push_back(VdDensity(2, z.real(), z.imag(), -30.0));
      v.push_back(HeadAtD(1, z));
      v.push_back(HeadAtD(2, z));
    }
    return v;
  };
  std::vector<std::string> after = c.between;
  after.insert(after.end(), {"vden", c.later, "retu"});
  const std::vector<double> edited = session(c.first, after);
  const std::vector<double> once = session(c.later, {});
  // The function passes through its points.
  const double given[] = {1010, 1020, 1012, 1030};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(edited[4 * i], given[i], 1e-9) << i;
  ASSERT_EQ(edited.size(), once.size());
  for (std::size_t i = 0; i < once.size(); ++i) {
    EXPECT_TRUE(std::isfinite(once[i]));
    EXPECT_NEAR(edited[i], once[i], 1e-10 * std::fabs(once[i])) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VardensBasis,
    testing::Values(BasisCase{"CubicLater", {4.5e5, 5.7e6}, "line", {}, "cubi", false},
                    BasisCase{"CubicAfterASolve", {4.5e6, 5.7e6}, "line", {"solv"}, "cubi", false},
                    BasisCase{"LinearLater", {4.5e6, 5.7e6}, "cubi", {}, "line", false},
                    BasisCase{"LinearAfterASolve", {4.5e5, 5.7e6}, "cubi", {"solv"}, "line", false},
                    BasisCase{"CubicLaterBesideAManualTerm", {4.5e6, 5.7e6}, "line", {"solv"}, "cubi", true}),
    [](const testing::TestParamInfo<BasisCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
