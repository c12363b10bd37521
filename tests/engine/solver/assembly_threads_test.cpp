// The rows of a solve built ahead on several threads: the same strengths, bit for bit, and the same
// console lines as the serial rows.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/solver/solver.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

// 300 head wells and 300 head line sinks at seeded random places, a reference point: 601 rows.
std::vector<std::string> Model() {
  std::vector<std::string> s = {"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "-3000 1000 20", "retu",
                                "well", "head"};
  std::mt19937 random(7u);
  auto coordinate = [&] { return 2000.0 * static_cast<double>(random()) / 4294967296.0; };
  char line[96];
  for (int i = 0; i < 300; ++i) {
    const double x = coordinate(), y = coordinate();
    std::snprintf(line, sizeof line, "%.3f %.3f %.2f 0.3", x, y, 15.0 + 0.01 * (i % 50));
    s.push_back(line);
  }
  s.insert(s.end(), {"retu", "retu", "line", "head"});
  for (int i = 0; i < 300; ++i) {
    const double x = coordinate(), y = coordinate();
    std::snprintf(line, sizeof line, "%.3f %.3f %.3f %.3f %.2f", x, y, x + 6.0, y - 8.0, 18.0 - 0.01 * (i % 40));
    s.push_back(line);
  }
  s.insert(s.end(), {"retu", "stop"});
  return s;
}

std::vector<std::uint32_t> Strengths() {
  std::vector<std::uint32_t> bits;
  for (std::int32_t i = 1; i <= WellArrays.wlCount; ++i) bits.push_back(std::bit_cast<std::uint32_t>(WellArrays.wlDischarge(i)));
  for (std::int32_t i = 1; i <= LinesinkArrays.lsCount; ++i)
    bits.push_back(std::bit_cast<std::uint32_t>(LinesinkArrays.lsStrength(i)));
  return bits;
}

TEST(SolveRows, ThreadedRowsGiveTheSerialSolution) {
  testing_support::OpenConsoleUnits();
  testing_support::RunScript(Model());
  ASSERT_EQ(WellArrays.wlCount, 300);
  ASSERT_EQ(LinesinkArrays.lsCount, 300);
  SolveRowThreads.count = 1;
  testing_support::RunScript({"solv", "stop"});  // the reference solve that only the first one makes
  std::vector<std::vector<std::uint32_t>> solutions;
  std::vector<std::vector<std::string>> transcripts;
  for (const int threads : {4, 1, 3}) {
    SolveRowThreads.count = threads;
    host::Host().console.clear();
    std::vector<std::string> lines;
    for (const std::string& l : testing_support::RunScript({"solv", "stop"}))
      if (l.rfind("ITERATION", 0) != 0) lines.push_back(l);
    transcripts.push_back(lines);
    solutions.push_back(Strengths());
  }
  EXPECT_NE(solutions[0][0], 0u);
  for (std::size_t k = 1; k < solutions.size(); ++k) {
    EXPECT_EQ(solutions[k], solutions[0]) << k;
    EXPECT_EQ(transcripts[k], transcripts[0]) << k;
  }
}

}  // namespace
}  // namespace engine
