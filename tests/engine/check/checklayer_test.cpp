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

}  // namespace checklayer_test
}  // namespace engine
