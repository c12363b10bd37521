// One model with an element of every family the solution file carries, solved, saved, read back
// and saved again: the same heads bit for bit, the same CHECK summaries and the same file.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/field/headleak.hpp"
#include "engine/main/dispatch.hpp"
#include "host/host.hpp"
#include "tests/support/everyfamily.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace solutionfile_everyfamily_test {

using testing_support::CountLines;
using testing_support::ReadFile;
using testing_support::RunScript;

// The model outlives the call: each script ends with STOP, and later sessions and Heads() work on
// what it left in memory.
std::vector<std::string> Session(std::vector<std::string> lines) {
  lines.push_back("STOP");
  return RunScript(lines);
}
bool Has(const std::vector<std::string>& out, const std::string& line) { return CountLines(out, line) > 0; }

// Layer 1 comes first, then layer 2, over the same places each time, so two results can be
// compared entry by entry.
std::vector<double> Heads() {
  std::vector<double> h;
  for (std::int32_t layer = 1; layer <= 2; ++layer)
    for (auto z : testing_support::EveryFamilyPlaces()) h.push_back(HeadAtD(layer, z));
  return h;
}

std::vector<std::string> Summaries() {
  // Without this, lines from earlier sessions could enter the listing that the test compares
  // whole.
  host::Host().console.clear();
  return Session({"CHEC", "WELL", "SUMM", "RETU", "LINE", "SUMM", "RETU", "AREL", "SUMM", "RETU", "DROO", "SUMM",
                  "RETU", "ATAR", "SUMM", "RETU", "SUPE", "SUMM", "RETU", "WARE", "SUMM", "RETU", "VARE", "SUMM",
                  "RETU", "SD", "SUMM", "RETU", "RETU"});
}

TEST(EveryFamily, SolvedModelRoundTripsThroughTheSolutionFile) {
  const std::vector<std::string> built = Session(testing_support::EveryFamilyModel());
  const std::vector<double> heads = Heads();
  // A NaN never equals itself and would fail the comparison after the read even if restored
  // exactly, while equal infinities would pass it.
  for (double h : heads) ASSERT_TRUE(std::isfinite(h));
  const std::vector<std::string> summaries = Summaries();
  ASSERT_TRUE(Has(Session({"SAVE", "S", "a.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));

  // With the solved model still in memory, a read that restored nothing would pass the checks
  // below.
  ClearModel();
  ASSERT_TRUE(Has(Session({"READ", "S", "a.sol"}), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_EQ(Heads(), heads);  // bit for bit
  EXPECT_EQ(Summaries(), summaries);
  ASSERT_TRUE(Has(Session({"SAVE", "S", "b.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  // The second save also catches stored values that neither heads nor summaries show; EXPECT_TRUE
  // keeps binary contents out of a failure message.
  EXPECT_TRUE(ReadFile("a.sol") == ReadFile("b.sol"));
}

}  // namespace solutionfile_everyfamily_test
}  // namespace engine
