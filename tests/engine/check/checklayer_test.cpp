// CHECK and its sub-menus take only a layer the model has: a layer past them is refused, said, and
// the layer checked stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/check/checkframe.hpp"
#include "tests/support/scriptfile.hpp"

namespace engine {
namespace checklayer_test {

using Lines = std::vector<std::string>;

// The first line of numbers after each "HEAD 0 0" (its first column is the layer).
Lines HeadRows(const Lines& out) {
  Lines rows;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] != "HEAD 0 0") continue;
    for (std::size_t j = i + 1; j < out.size(); ++j) {
      const std::size_t at = out[j].find_first_not_of(' ');
      if (at != std::string::npos && out[j][at] >= '0' && out[j][at] <= '9') {
        rows.push_back(out[j]);
        break;
      }
    }
  }
  return rows;
}

TEST(CheckLayer, ALayerTheModelDoesNotHaveIsRefusedAndTheLayerStays) {
  const Lines model = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "RETU", "GIVE", "UNIF 1 0", "RETU",
                       "REFE 1000 0 50", "RETU", "SOLV", "CHEC"};
  struct Case {
    const char* name;
    Lines lines;
  };
  const Case cases[] = {
      {"CHECK", {"LAYE 2", "HEAD 0 0", "LAYE 7", "HEAD 0 0", "RETU"}},
      {"WELL sub-menu", {"WELL", "LAYE 2", "RETU", "HEAD 0 0", "HEAD 0 0", "RETU"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines lines = model;
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back("STOP");
    const Lines out = testing_support::RunScriptFile(lines);
    const Lines rows = HeadRows(out);
    ASSERT_EQ(rows.size(), 2u);
    for (const std::string& r : rows) EXPECT_EQ(r.substr(0, r.find("0.0")).find_first_not_of(" 1"), std::string::npos) << r;
    EXPECT_TRUE(testing_support::AnyLineHas(out, std::string(check_layer_msg::kNoSuchLayer1) + "2" +
                                                     check_layer_msg::kNoSuchLayer2 + "1" +
                                                     check_layer_msg::kNoSuchLayer3));
  }
}

// A LAYE line that is no layer of the model is refused naming its word or the layer, the layer
// checked stays (the head after it is the layer's before), and no illegal-command message follows.
TEST(CheckLayer, AWordPastTheNumberANumberBelowOneAndNoWholeNumberAreRefusedNamingIt) {
  const Lines model = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1",
                       "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", "LAYE 1", "1000 0 50", "LAYE 2", "1000 0 48",
                       "RETU", "SOLV", "CHEC"};
  struct Case {
    const char* line;
    const char* said;
  };
  const Case cases[] = {
      {"LAYE 2 3", " HOLDS A WORD ITS COMMAND DOES NOT TAKE (WORD 3); NOT TAKEN+++"},
      {"LAYE 1 abc", " HOLDS A WORD ITS COMMAND DOES NOT TAKE (WORD 3); NOT TAKEN+++"},
      {"LAYE 0", "+++LAYER 0 NOT TAKEN: THE LAYERS ARE NUMBERED FROM 1+++"},
      {"LAYE -3", "+++LAYER -3 NOT TAKEN: THE LAYERS ARE NUMBERED FROM 1+++"},
      {"LAYE 2147483648", " CANNOT TAKE WORD 2 AS A LAYER NUMBER (2147483648); NOT TAKEN+++"},
      {"LAYE 1.5", " CANNOT TAKE WORD 2 AS A LAYER NUMBER (1.5); NOT TAKEN+++"},
      {"LAYE abc", " CANNOT TAKE WORD 2 AS A LAYER NUMBER (abc); NOT TAKEN+++"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // In CHECK, then in a sub-menu (the aquifer check), each after layer 2 was taken.
    Lines lines = model;
    for (const char* l : {"LAYE 2", c.line, "HEAD 0 0", "AQUI", "LAYE 2", c.line, "RETU", "RETU", "STOP"}) lines.push_back(l);
    const Lines out = testing_support::RunScriptFile(lines);
    const Lines rows = HeadRows(out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].substr(0, rows[0].find_first_not_of(' ') + 1), std::string(rows[0].find_first_not_of(' '), ' ') + "2")
        << rows[0];
    std::size_t said = 0;
    for (const std::string& l : out) said += l.find(c.said) != std::string::npos ? 1 : 0;
    EXPECT_EQ(said, 2u);
    EXPECT_FALSE(testing_support::AnyLineHas(out, "ILLEGAL"));
    EXPECT_FALSE(testing_support::AnyLineHas(out, "it is set to"));
  }
}

}  // namespace checklayer_test
}  // namespace engine
