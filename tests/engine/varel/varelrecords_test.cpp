// The varels in the solution file: a model with varels of every kind saved and read back whole
// (same tables, byte-identical second save), and the record alone with counts, entries and a
// truncated file refused while the family keeps its model.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/main/dispatch.hpp"
#include "engine/main/entry.hpp"
#include "engine/model/blocked.hpp"
#include "engine/model/workspace.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/varel/varelinternal.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace varelrecords_test {

using testing_support::CountLines;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;
using Cd = std::complex<double>;

std::vector<std::string> Session(std::vector<std::string> lines) {
  lines.push_back("STOP");
  return RunScript(lines);
}
bool Has(const std::vector<std::string>& out, const std::string& line) { return CountLines(out, line) > 0; }

// Three polygons; given, given-constant, resistance, multi-resistance, leaky and storage varels
// over two layers and two time steps; a contour of given-constant varels only.
void BuildModel() {
  ASSERT_TRUE(aem::CreateMlStorage());
  ClearModel();
  Session({"poly",    "input /sq", "0 0",  "10 0",  "10 10", "0 10",  "input /tri", "20 0", "30 0", "25 10",
           "input /cst", "40 0", "50 0", "50 10", "retu", "atar",   "poly /sq",   "rres", "5 5 250", "fhea",
           "5 5 8",   "retu",      "nste 2", "vare", "give poly", "/sq 7 7 0.001", "/sq 8 8 0.002 [g2]",
           "give cons poly", "/cst 45 2 0.005 [const]", "resi poly", "/sq 1 1 100 12", "/sq 1 2 100 12 3 [r2]",
           "mres poly", "/tri 22 1", "/tri 23 1 4 [m2]", "layer 2", "lkup on", "leak poly", "/sq 5 5 300 0.2",
           "/sq 5 6 0.25", "layer 1", "stor poly", "/sq 4 4 [s1]", "0.1 1", "0.2 2", "0.3 3", "/sq 4 5", "0.2 1",
           "0.3 2", "0.4 3", "retu"});
  ASSERT_GE(MlCount(), 9);
  ASSERT_EQ(MlConstCount(), 1);
  ASSERT_EQ(VarelTables.storageCount, 2);
}

// The varel state the file carries, as one comparable value.
struct Snapshot {
  std::vector<double> reals;
  std::vector<std::int32_t> words;
  bool operator==(const Snapshot&) const = default;
};
Snapshot Take() {
  Snapshot s;
  const VarelTablesData& t = VarelTables;
  const std::int32_t n = MlCount(), nC = MlConstCount(), nK = MlNumContours(), nL = LayerCount();
  auto w = [&](std::int32_t v) { s.words.push_back(v); };
  auto r = [&](double v) { s.reals.push_back(v); };
  for (std::int32_t v : {n, nC, nK, t.givenCount, t.numSolved, t.parEstCount, t.storageCount, nL}) w(v);
  for (std::int32_t L = 1; L <= nL; ++L)
    for (std::int32_t side = 1; side <= 2; ++side) {
      for (std::int32_t i = 1; i <= MlNumGivenAt(L, side); ++i) w(GetJmlptrs(i, L, side));
      for (std::int32_t i = 1; i <= MlNumResistanceAt(L, side); ++i) w(GetJmlptrr(i, L, side));
      for (std::int32_t i = 1; i <= MlNumMResistanceAt(L, side); ++i) w(GetJmlptrmr(i, L, side));
      for (std::int32_t i = 1; i <= MlNumConstAt(L, side); ++i) w(GetJmlptrsc(i, L, side));
      w(MlStorageCount(L));
      for (std::int32_t m = 1; m <= MlStorageCount(L); ++m) {
        w(MlStorageElement(m, L));
        w(MlStorageIndex(m, L));
      }
    }
  for (std::int32_t b = 1; b < nL; ++b)
    for (std::int32_t i = 1; i <= MlNumLeakyAt(b); ++i) w(GetJmlptrl(i, b));
  for (std::int32_t e = 1; e <= n; ++e) {
    for (std::int32_t v : {GetJmlcont(e), t.jmltype(e), t.extra(e), t.aquitardDefault(e)}) w(v);
    for (std::int32_t k = 1; k <= 4; ++k) w(MlLabelWord(k, e));
    Cd z;
    MlPoint(z, e);
    for (double v : {z.real(), z.imag(), MlGivenStrength(e), MlResistance(e, 1), MlResistance(e, 2), MlHead(e, 1),
                     MlHead(e, 2), MlThickness(e), EMLGETPOROSITY(e), EMLGETSTRENGTH(e)})
      r(v);
  }
  for (std::int32_t c = 1; c <= nC; ++c) {
    w(GetJmlcontc(c));
    Cd z;
    EMLGETCONSTPOINT(z, c);
    for (double v : {z.real(), z.imag(), EMLGETCONSTSTRENGTH(c)}) r(v);
  }
  for (std::int32_t k = 1; k <= nK; ++k)
    for (std::int32_t v : {GetJmlcontlay(k), GetJmlbnptrcont(k), MlContourSideCount(k), GetJmladconstcont(k)}) w(v);
  for (std::int32_t sIndex = 1; sIndex <= t.storageCount; ++sIndex)
    for (std::int32_t step = 0; step <= 2; ++step) {
      r(MlStorageYield(step, sIndex));
      r(MlStorageRate(step, sIndex));
    }
  const VarelSettingsData& v = VarelSettings;
  for (double x : {v.rmlt, v.far, v.cfar, v.zmfa, v.node, v.samplingFactor}) r(x);
  for (std::int32_t x : {v.fter, v.fcte, v.fzmt, v.term, v.order, v.approximate, v.top, v.leakyUp}) w(x);
  return s;
}

TEST(VarelRecords, EveryKindRoundTripsThroughTheSolutionFile) {
  BuildModel();
  VarelSettings.fter = 33;
  // Side tables of the approximate mode in use.
  VarelApproxTables.inUse(1) = 3;
  VarelApproxTables.inUse(3) = 2;
  VarelApproxTables.jmlsidelog(3) = Cd(1.5, -2.5);
  VarelApproxTables.jmlsidefar(2) = Cd(0.25, 4.0);
  VarelApproxTables.jmlcontlog(2) = 7.5;
  const Snapshot before = Take();
  ASSERT_TRUE(Has(Session({"SAVE", "S", "a.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));

  ClearModel();
  ASSERT_EQ(MlCount(), 0);
  VarelApproxTables.inUse.fill(0);
  VarelApproxTables.jmlsidelog(3) = VarelApproxTables.jmlsidefar(2) = Cd(0.0, 0.0);
  VarelApproxTables.jmlcontlog(2) = 0.0;
  ASSERT_TRUE(Has(Session({"READ", "S", "a.sol"}), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_TRUE(Take() == before);
  EXPECT_EQ(VarelSettings.fter, 33);
  EXPECT_EQ(VarelApproxTables.inUse(1), 3);
  EXPECT_EQ(VarelApproxTables.inUse(3), 2);
  EXPECT_EQ(VarelApproxTables.jmlsidelog(3), Cd(1.5, -2.5));
  EXPECT_EQ(VarelApproxTables.jmlsidefar(2), Cd(0.25, 4.0));
  EXPECT_EQ(VarelApproxTables.jmlcontlog(2), 7.5);
  EXPECT_TRUE(IsTrue(VarelSettings.setupDue));  // approximate mode: the next solve runs the set-up
  ASSERT_TRUE(Has(Session({"SAVE", "S", "b.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  EXPECT_TRUE(ReadFile("a.sol") == ReadFile("b.sol"));
}

// The record alone in a file of its own.
void WriteRecord(const char* name) {
  constexpr std::int32_t kUnit = 30;
  ASSERT_EQ(OpenUnit(kUnit, name, FileStatus::kUnknown, FileForm::kUnformatted), 0);
  char mode = kWriteMode;
  std::int32_t unit = kUnit, status = 0;
  BlkFill(mode, unit, status);
  VarelRecords(mode, unit, status);
  BlkFlush(mode, unit, status);
  ASSERT_EQ(status, 0);
  CloseUnit(kUnit);
}

std::int32_t ReadRecord(const char* name) {
  constexpr std::int32_t kUnit = 30;
  EXPECT_EQ(OpenUnit(kUnit, name, FileStatus::kOld, FileForm::kUnformatted), 0);
  char mode = kReadMode;
  std::int32_t unit = kUnit, status = 0;
  BlkFill(mode, unit, status);
  if (status == 0) VarelRecords(mode, unit, status);
  BlkFlush(mode, unit, status);
  CloseUnit(kUnit);
  return status;
}

std::int32_t WordAt(const std::string& bytes, std::size_t at) {
  std::int32_t w = 0;
  std::memcpy(&w, &bytes[at], 4);
  return w;
}

// More contours than elements: a model of one given-constant varel on each of two contours keeps
// the layers of both (positions beyond the element count).
TEST(VarelRecords, ContourLayersBeyondTheElementCount) {
  ASSERT_TRUE(aem::CreateMlStorage());
  ClearModel();
  Session({"poly", "input /a", "0 0", "10 0", "10 10", "input /b", "20 0", "30 0", "25 10", "retu", "vare",
           "give cons poly", "/a 5 2 0.1", "/b 25 3 0.2", "retu"});
  ASSERT_EQ(MlCount(), 0);
  ASSERT_EQ(MlNumContours(), 2);
  const std::int32_t layer1 = GetJmlcontlay(1), layer2 = GetJmlcontlay(2);
  ASSERT_NE(layer1, 0);
  WriteRecord("c.rec");
  SetJmlcontlay(1, 0);
  SetJmlcontlay(2, 0);
  ASSERT_EQ(ReadRecord("c.rec"), 0);
  EXPECT_EQ(GetJmlcontlay(1), layer1);
  EXPECT_EQ(GetJmlcontlay(2), layer2);
}

TEST(VarelRecords, CountsAndEntriesBeyondTheirTablesLeaveTheFamilyAlone) {
  BuildModel();
  VarelApproxTables.inUse(1) = 7;
  const Snapshot before = Take();
  WriteRecord("v.rec");
  const std::string good = ReadFile("v.rec");
  const std::size_t nK = static_cast<std::size_t>(MlNumContours()), nL = static_cast<std::size_t>(LayerCount());
  ASSERT_EQ(WordAt(good, 4), MlCount());
  ASSERT_EQ(WordAt(good, 12), MlNumContours());
  // The (layer, side) counts follow the three counts, the side counts and the kind counts; the
  // first list follows them and the leaky counts.
  const std::size_t perSide = 4 + 12 + 4 * nK + 12;
  const std::size_t firstList = perSide + 32 * nL + 4 * (nL - 1);
  ASSERT_EQ(WordAt(good, firstList), GetJmlptrs(1, 1, 1));

  struct Patch {
    std::size_t at;
    std::int32_t value;
    const char* line;
  };
  const Patch patches[] = {
      {4, 2001, "+++NUMBER OF MLAREA-ELEMENTS READ FROM RESTART FILE IS  2001"},
      {4, -3, "+++NUMBER OF MLAREA-ELEMENTS READ FROM RESTART FILE IS    -3"},
      {8, 301, "+++NUMBER OF CONSTANT MLAREA-ELEMENTS READ FROM RESTART FILE IS   301"},
      {12, 301, "+++NUMBER OF MLAREA-POLYGONS READ FROM RESTART FILE IS   301"},
      {16, 101, "+++THE NUMBER OF SIDES READ FROM THE RESTART FILE FOR POLYGON NR      1"},
      {perSide, 2001, "+++A COUNT READ FROM THE SOLUTION FILE IS   2001"},
      {firstList, 9999, "+++AN ENTRY OF THE MLAREA TABLES READ FROM RESTART FILE IS     9999"},
      {firstList, 0, "+++AN ENTRY OF THE MLAREA TABLES READ FROM RESTART FILE IS        0"},
  };
  for (const Patch& p : patches) {
    std::string bytes = good;
    std::memcpy(&bytes[p.at], &p.value, 4);
    WriteFile("bad.rec", bytes);
    host::Host().errorLines.clear();
    EXPECT_EQ(ReadRecord("bad.rec"), -2) << p.line;
    EXPECT_EQ(CountLines(host::Host().errorLines, p.line), 1) << p.line;
    EXPECT_TRUE(Take() == before) << p.line;
  }
  // The approximation settings (order, sampling factor, switch) and the first table count after
  // them: kinds, EXTRA flags and counts, the parameter-estimation items of no points.
  std::string settings(16, '\0');
  const std::int32_t order = VarelSettings.order, on = VarelSettings.approximate;
  const double sampling = VarelSettings.samplingFactor;
  std::memcpy(&settings[0], &order, 4);
  std::memcpy(&settings[4], &sampling, 8);
  std::memcpy(&settings[12], &on, 4);
  const std::size_t at = good.find(settings);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(VarelTables.parEstCount, 0);
  const std::size_t n = static_cast<std::size_t>(MlCount());
  const std::size_t firstTableCount = at + 16 + 8 * n + 12 * nK + 4;
  ASSERT_EQ(WordAt(good, firstTableCount), VarelApproxTables.inUse(1));
  const double tooFine = 0.5;
  const Patch more[] = {
      {at, 1, "+++THE APPROXIMATION ORDER READ FROM THE RESTART FILE IS      1"},
      {at, 11, "+++THE APPROXIMATION ORDER READ FROM THE RESTART FILE IS     11"},
      {firstTableCount, kMlSideLogSize + 1, "+++A COUNT READ FROM THE SOLUTION FILE IS  49501"},
  };
  for (const Patch& p : more) {
    std::string bytes = good;
    std::memcpy(&bytes[p.at], &p.value, 4);
    WriteFile("bad.rec", bytes);
    host::Host().errorLines.clear();
    EXPECT_EQ(ReadRecord("bad.rec"), -2) << p.line;
    EXPECT_EQ(CountLines(host::Host().errorLines, p.line), 1) << p.line;
    EXPECT_TRUE(Take() == before) << p.line;
  }
  // The sides before the last contour, a word checked only after the total it gives: the largest
  // value is refused with the total's message, without an overflow on the way.
  {
    ASSERT_GE(nK, 2u);
    std::string sums;
    for (std::size_t k = 1; k <= nK; ++k) {
      const std::int32_t v = GetJmlsumofsides(static_cast<std::int32_t>(k));
      sums.append(reinterpret_cast<const char*>(&v), 4);
    }
    const std::size_t where = good.find(sums);
    ASSERT_NE(where, std::string::npos);
    ASSERT_EQ(good.rfind(sums), where);
    std::string bytes = good;
    const std::int32_t largest = INT32_MAX;
    std::memcpy(&bytes[where + 4 * (nK - 2)], &largest, 4);
    WriteFile("bad.rec", bytes);
    host::Host().errorLines.clear();
    EXPECT_EQ(ReadRecord("bad.rec"), -2);
    EXPECT_EQ(CountLines(host::Host().errorLines, "+++THE TOTAL NUMBER OF SIDES READ FROM THE RESTART FILE IS ********"),
              1);
    EXPECT_TRUE(Take() == before);
  }
  // A contour that holds varels and names a given constant as well.
  {
    ASSERT_GE(MlConstCount(), 1);
    const std::int32_t k = GetJmlcont(1);
    const std::int32_t kept = GetJmladconstcont(k);
    VarelTables.jmladconstcont(k) = 1;
    WriteRecord("mixed.rec");
    VarelTables.jmladconstcont(k) = kept;
    host::Host().errorLines.clear();
    EXPECT_EQ(ReadRecord("mixed.rec"), -2);
    EXPECT_EQ(CountLines(host::Host().errorLines,
                         "+++AN ENTRY OF THE MLAREA TABLES READ FROM RESTART FILE IS " + FmtI(k, 8)),
              1);
    EXPECT_TRUE(Take() == before);
  }
  std::string bytes = good;
  std::memcpy(&bytes[at + 4], &tooFine, 8);
  WriteFile("bad.rec", bytes);
  EXPECT_EQ(ReadRecord("bad.rec"), -2);
  EXPECT_TRUE(Take() == before);

  // Cut short: the end of the file comes before the last item.
  WriteFile("short.rec", good.substr(0, 4 + 200));
  EXPECT_NE(ReadRecord("short.rec"), 0);
  EXPECT_TRUE(Take() == before);
}

// Through the IO menu: a truncated solution file is refused and the model in memory is put back.
TEST(VarelRecords, ATruncatedSolutionFileKeepsTheModel) {
  BuildModel();
  const Snapshot before = Take();
  ASSERT_TRUE(Has(Session({"SAVE", "S", "a.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  const std::string whole = ReadFile("a.sol");
  WriteFile("cut.sol", whole.substr(0, whole.size() / 2));
  host::Host().console.clear();
  const auto out = Session({"READ", "S", "cut.sol", "RETU"});
  EXPECT_FALSE(Has(out, "SOLUTION FILE HAS BEEN READ"));
  EXPECT_TRUE(Has(out, "THE MODEL IN MEMORY BEFORE THE READ HAS BEEN RESTORED"));
  EXPECT_TRUE(Take() == before);
}

}  // namespace varelrecords_test
}  // namespace engine
