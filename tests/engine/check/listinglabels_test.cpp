// Check listings write a label as one word, its blanks as "_" (which the label reader takes back as
// blanks): a listing read by whitespace (pandas sep=r"\s+", numpy loadtxt, awk) has one field a
// column, whatever blanks the labels hold.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace listinglabels_test {

// Wells and head line sinks at map coordinates, labels with and without blanks ("_" typed or a blank
// inside the brackets).
std::vector<std::string> Session(const std::vector<std::string>& check) {
  std::vector<std::string> all = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "WELL", "GIVE",
                                  "452130.55 5712480.72 420.5 0.3 [Brunnen_Nord]",
                                  "452210.13 5711655.08 310.25 0.25 [Brunnen Sued]",
                                  "451560.9 5712010.44 180 0.2 [Brunnen West 3]",
                                  "452780.31 5712125.67 -150 0.2 [Injektion]", "RETU", "LINE", "HEAD",
                                  "451000.5 5711000.25 451200.75 5711300.5 21 [Alter Bach]",
                                  "451200.75 5711300.5 451400.25 5711500.75 20.5 [Bach]", "RETU", "REFE",
                                  "446000.5 5712000.5 24", "RETU", "SOLV", "CHEC"};
  all.insert(all.end(), check.begin(), check.end());
  all.insert(all.end(), {"RETU", "RETU", "STOP"});
  host::Host().console.clear();
  return testing_support::RunScript(all);
}

std::vector<std::string> Fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

struct ListingCase {
  const char* name;
  std::vector<std::string> check;  // the CHECK lines; the listing follows the last one
  std::size_t rows;
  const char* blanked;  // a label typed with blanks, as the listing writes it
};

class ListingLabelTest : public testing::TestWithParam<ListingCase> {};

TEST_P(ListingLabelTest, EveryRowHasOneFieldAColumn) {
  const ListingCase& c = GetParam();
  const std::vector<std::string> out = Session(c.check);
  std::size_t at = out.size();
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == c.check.back()) at = i;
  }
  ASSERT_LT(at, out.size());
  std::vector<std::string> rows;
  for (std::size_t i = at + 1; i < out.size() && rows.size() < c.rows; ++i) {
    if (out[i].find('[') != std::string::npos) rows.push_back(out[i]);
  }
  ASSERT_EQ(rows.size(), c.rows) << testing::PrintToString(out);
  bool shown = false;
  for (const std::string& row : rows) {
    const std::vector<std::string> fields = Fields(row);
    EXPECT_EQ(fields.size(), Fields(rows.front()).size()) << row;
    EXPECT_EQ(fields.back().front(), '[') << row;
    EXPECT_EQ(fields.back().back(), ']') << row;
    shown = shown || fields.back() == c.blanked;
  }
  EXPECT_TRUE(shown) << c.blanked << " in " << testing::PrintToString(rows);
}

INSTANTIATE_TEST_SUITE_P(
    Listings, ListingLabelTest,
    testing::Values(ListingCase{"WellInput", {"WELL", "RANG GIVE 1 4", "INPU"}, 4, "[Brunnen_West_3]"},
                    ListingCase{"WellDischarge", {"WELL", "RANG GIVE 1 4", "DISC"}, 4, "[Brunnen_Sued]"},
                    ListingCase{"LineSinkEnds", {"LINE", "RANG HEAD 1 2", "ENDS"}, 2, "[Alter_Bach]"},
                    ListingCase{"LineSinkValues", {"LINE", "RANG HEAD 1 2", "BVAL"}, 2, "[Alter_Bach]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace listinglabels_test
}  // namespace engine
