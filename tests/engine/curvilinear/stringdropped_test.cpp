// A string whose input fails is dropped, and its further lines up to its RETURN are passed over,
// each said: they never run as commands of the STRING menu (R as RESE, whose question took every
// later line of the script).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "tests/support/scriptfile.hpp"

namespace engine {
namespace stringdropped_test {

using Lines = std::vector<std::string>;

// Two strings, a wall on the second, solved and saved; ROW is the first row of string WALL.
Lines Model(const std::string& row, bool withWall = true) {
  Lines wall = {"INPU WALL", "T", row, "-5 20", "CU", "0 20", "5 21", "T", "10 20", "R"};
  Lines lines = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE 0 500 30", "RETU", "STRING", "OPEN"};
  if (withWall) lines.insert(lines.end(), wall.begin(), wall.end());
  for (const char* l : {"INPU EAST", "T", "100 -50", "100 50", "R", "RETU", "CURE", "STRI EAST", "IMPE", "BOUN",
                        "100 -50 1", "100 50 1", "RETURN", "RETU", "GIVE", "UNIF 1 0", "RETU", "SOLV", "CHEC",
                        "HEAD 50 0", "RETU", "SAVE SOLU s.sol", "STOP"})
    lines.push_back(l);
  return lines;
}

std::string HeadLine(const Lines& out) {
  for (std::size_t i = 0; i + 2 < out.size(); ++i)
    if (out[i] == "HEAD 50 0") return out[i + 2];
  return "";
}

TEST(StringDropped, ItsRowsUpToItsReturnArePassedOverAndTheModelGoesOn) {
  std::filesystem::remove("s.sol");
  const std::string without = HeadLine(testing_support::RunScriptFile(Model("", false)));
  ASSERT_FALSE(without.empty());
  for (const char* row : {"-10 20 7", "-10 abc", "-10,20,", "-10", "x y"}) {
    SCOPED_TRACE(row);
    std::filesystem::remove("s.sol");
    const Lines out = testing_support::RunScriptFile(Model(row));
    EXPECT_TRUE(testing_support::AnyLineHas(out, string_msg::kBadInput));
    EXPECT_FALSE(testing_support::AnyLineHas(out, "ARE YOU SURE"));
    EXPECT_FALSE(testing_support::AnyLineHas(out, string_msg::kIllegalCommand));
    // "0 20", "5 21", "T", "10 20" (lines 15-18 at most) are named.
    EXPECT_TRUE(testing_support::AnyLineHas(out, std::string("+++LINE 18") + string_msg::kDroppedRow));
    EXPECT_EQ(HeadLine(out), without) << "the model is not the one without the string dropped";
    EXPECT_TRUE(std::filesystem::exists("s.sol"));
  }
}

}  // namespace stringdropped_test
}  // namespace engine
