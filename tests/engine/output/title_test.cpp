// TITL's next line as the project title: 16 places, bytes.
#include <gtest/gtest.h>

#include <string>

#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/termio.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace title_test {

// A title longer than its 16 places is cut to them and said; a byte past ASCII takes a place, and
// the cut never splits the bytes of one UTF-8 character.
struct TitleCase {
  const char* name;
  std::string line;
  std::string title;  // 16 characters
  bool said;
};

class TitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleTest, TakesSixteenBytes) {
  const TitleCase& c = GetParam();
  testing_support::OpenConsoleUnits();
  host::Host().queued = {c.line};
  AskProjectTitle(2, 3);
  EXPECT_EQ(std::string(ProjectTitle().view()), c.title);
  EXPECT_EQ(host::Host().errorCount, c.said ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TitleTest,
    testing::Values(TitleCase{"Short", "Reset test", "Reset test      ", false},
                    TitleCase{"Sixteen", "Grundwasser S\xC3\xBC" "d", "Grundwasser S\xC3\xBC" "d", false},
                    TitleCase{"Long", "abcdefghijklmnopq", "abcdefghijklmnop", true},
                    TitleCase{"CutWithinACharacter", "abcdefghijklmno\xC3\xBC", "abcdefghijklmno ", true}),
    [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

}  // namespace title_test
}  // namespace engine
