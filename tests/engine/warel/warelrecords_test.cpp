// The well area elements in the solution file: the leaky pair solved, saved and read back gives
// the same heads, the same check summary and a byte-identical second save; counts beyond their
// tables stop the read and leave the model the user had.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/field/headleak.hpp"
#include "engine/main/dispatch.hpp"
#include "engine/warel/warel.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace warelrecords_test {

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

// The leaky pair (T1 = 80, T2 = 200, c = 1000) with its well in layer 2 as warels on boundary 2,
// bounded by a polygon that the cut-off circle crosses.
void BuildModel() {
  Session({"AQUI", "PERM 8", "THIC 10", "BASE 0", "LAYE 2", "PERM 20", "THIC 10", "BASE -20", "LAYE 1", "POLY",
           "INPUT SMALL", "-300 -200", "400 -250", "350 300", "-250 350", "RETU", "RETU", "REFE", "LAYE 1",
           "20000 0 100", "LAYE 2", "20000 0 100", "RETU", "WELL", "LAYE 2", "GIVE", "20 10 1000 0.3", "RETU",
           "WARE", "LAYE 2", "POLY SMALL", "WELL", "20 10 1000 0.3", "RESI 1000", "BOUN 2", "RETU", "RETU", "SOLV"});
}

const Cd kPoints[] = {{0, 0}, {100, 50}, {-200, 300}, {500, 10}, {2000, -900}, {398, -240}};

std::vector<double> Heads() {
  std::vector<double> h;
  for (std::int32_t layer = 1; layer <= 2; ++layer)
    for (auto z : kPoints) h.push_back(HeadAtD(layer, z));
  return h;
}

std::vector<std::string> CheckListing() {
  host::Host().console.clear();
  return Session({"CHEC", "WARE", "SUMM", "LAYE 2", "WELL 20 10", "RETU", "RETU"});
}

// Byte offset of the warel record: order 10, far terms 15, far radius 2.5 and one warel.
std::size_t WarelRecordAt(const std::string& file) {
  const std::int32_t head[2] = {10, 15};
  const double far = 2.5;
  const std::int32_t count = 1;
  for (std::size_t at = 0; at + 20 <= file.size(); at += 2)
    if (std::memcmp(&file[at], head, 8) == 0 && std::memcmp(&file[at + 8], &far, 8) == 0 &&
        std::memcmp(&file[at + 16], &count, 4) == 0)
      return at;
  return std::string::npos;
}

TEST(WarelRecords, LeakyPairRoundTrip) {
  BuildModel();
  ASSERT_EQ(WarelData.count, 1);
  ASSERT_TRUE(IsTrue(WarelData.circleMeets(1)));
  const std::vector<double> heads = Heads();
  const std::vector<std::string> check = CheckListing();
  ASSERT_GT(check.size(), 10u);
  ASSERT_TRUE(Has(Session({"SAVE", "S", "a.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  ClearModel();
  EXPECT_EQ(WarelData.count, 0);
  ASSERT_TRUE(Has(Session({"READ", "S", "a.sol"}), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_EQ(Heads(), heads);  // bit for bit
  EXPECT_EQ(CheckListing(), check);
  ASSERT_TRUE(Has(Session({"SAVE", "S", "b.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  EXPECT_TRUE(ReadFile("a.sol") == ReadFile("b.sol"));
}

TEST(WarelRecords, CountsBeyondTheirTablesKeepTheModel) {
  BuildModel();
  const std::vector<double> heads = Heads();
  ASSERT_TRUE(Has(Session({"SAVE", "S", "a.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  const std::string good = ReadFile("a.sol");
  const std::size_t at = WarelRecordAt(good);
  ASSERT_NE(at, std::string::npos);
  struct Case {
    std::size_t offset;
    std::int32_t value;
    std::vector<std::string> message;
  };
  const Case cases[] = {
      {0, 26, {"+++The order of the warel elements read in from file is   26", "   This is higher than the maximum of   25",
               "   allowed by this version of the program+++"}},
      {4, 51, {"+++The number of terms in the far-field,   51", "   exceeds the maximum of   50",
               "   allowed byt this version of the program+++"}},
      {16, 1001, {"+++The number of WARELS read from the file, 1001", "   is larger than the maximum of 1000",
                  "   allowed by this version of the program+++"}},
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
    EXPECT_EQ(WarelData.count, 1);
    EXPECT_EQ(Heads(), heads);
  }
}

}  // namespace warelrecords_test
}  // namespace engine
