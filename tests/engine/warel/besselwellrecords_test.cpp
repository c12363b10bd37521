// The Bessel wells in the solution file: a model with a Bessel well solved, saved and read back
// gives the same heads, the same check report and a byte-identical second save; counts beyond
// their tables stop the read and leave the model the user had.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/field/headleak.hpp"
#include "engine/main/dispatch.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace besselwellrecords_test {

using Cd = std::complex<double>;
using testing_support::CountLines;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

std::vector<std::string> Session(std::vector<std::string> lines) {
  lines.push_back("STOP");
  return RunScript(lines);
}
bool Has(const std::vector<std::string>& out, const std::string& line) { return CountLines(out, line) > 0; }

// One leaky layer; the well's mode as a Bessel well on the top of the layer, bounded by SQ, whose
// sides the R0 circle cuts.
void BuildModel() {
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "POLY", "INPUT SQ", "-300 -200", "400 -250", "350 300",
           "-250 350", "RETU", "RETU", "REFE", "1000 0 50", "RETU", "WARE", "EXAC", "POLY SQ", "WELL",
           "20 10 100 0.3", "RESI 1000", "BOUN 1", "RETU", "RETU", "SOLV"});
}

const Cd kPoints[] = {{0, 0}, {100, 50}, {-200, 300}, {500, 10}, {2000, -900}, {398, -240}};

std::vector<double> Heads() {
  std::vector<double> h;
  for (auto z : kPoints) h.push_back(HeadAtD(1, z));
  return h;
}

std::vector<std::string> CheckListing() {
  host::Host().console.clear();
  return Session({"CHEC", "WARE", "EXAC", "SUMM", "RANG 1", "WELL", "BOUN", "DISC", "FAR", "RETU", "RETU", "RETU"});
}

// Byte offset of the Bessel record: its count 1 and side count 4 followed by C = -i/(2 pi).
std::size_t BesselRecordAt(const std::string& file) {
  const std::int32_t head[2] = {1, 4};
  const double c[2] = {0.0, -1.0 / 6.283185307179586};
  for (std::size_t at = 0; at + 24 <= file.size(); at += 2)
    if (std::memcmp(&file[at], head, 8) == 0 && std::memcmp(&file[at + 8], c, 16) == 0) return at;
  return std::string::npos;
}

TEST(BesselRecords, RoundTripGivesTheSameModel) {
  BuildModel();
  ASSERT_EQ(BesselWellData.count, 1);
  ASSERT_EQ(BesselWellData.cornerCount(1), 4);
  ASSERT_TRUE(IsTrue(BesselWellData.onLayer(1, 1)));
  const std::vector<double> heads = Heads();
  const std::vector<std::string> check = CheckListing();
  ASSERT_GT(check.size(), 20u);
  ASSERT_TRUE(Has(Session({"SAVE", "S", "a.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  ClearModel();
  EXPECT_EQ(BesselWellData.count, 0);
  ASSERT_TRUE(Has(Session({"READ", "S", "a.sol"}), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_EQ(Heads(), heads);  // bit for bit
  EXPECT_EQ(CheckListing(), check);
  ASSERT_TRUE(Has(Session({"SAVE", "S", "b.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  EXPECT_TRUE(ReadFile("a.sol") == ReadFile("b.sol"));
}

TEST(BesselRecords, CountsBeyondTheirTablesKeepTheModel) {
  BuildModel();
  const std::vector<double> heads = Heads();
  ASSERT_TRUE(Has(Session({"SAVE", "S", "a.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  const std::string good = ReadFile("a.sol");
  const std::size_t at = BesselRecordAt(good);
  ASSERT_NE(at, std::string::npos);
  struct Case {
    std::size_t offset;
    std::int32_t value;
    std::vector<std::string> message;
  };
  const Case cases[] = {
      {0, 2, {"+++NUMBER OF BESSEL-WELL ELEMENTS READ FROM RESTART FILE IS    2",
              "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (   1); I/O ABORTED+++"}},
      {4, 101, {"+++ELEMENT    1 HAS  101 SIDES, WHICH EXCEEDS THE MAXIMUM OF  100"}},
      {4, -3, {"+++ELEMENT    1 HAS   -3 SIDES, WHICH EXCEEDS THE MAXIMUM OF  100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string bad = good;
    std::memcpy(&bad[at + c.offset], &c.value, 4);
    WriteFile("bad.sol", bad);
    host::Host().errorLines.clear();
    Session({"READ", "S", "bad.sol", "R"});
    const auto& errors = host::Host().errorLines;
    ASSERT_GE(errors.size(), c.message.size());
    EXPECT_EQ(std::vector<std::string>(errors.begin(), errors.begin() + c.message.size()), c.message);
    EXPECT_EQ(BesselWellData.count, 1);
    EXPECT_EQ(BesselWellData.cornerCount(1), 4);
    EXPECT_EQ(Heads(), heads);
  }
}

}  // namespace besselwellrecords_test
}  // namespace engine
