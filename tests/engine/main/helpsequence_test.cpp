// The check examples of the help, run after the input examples their text takes as given, list what
// they say: the wells' discharge after the main input example, the two resistance points of the
// aquitard input example (the aquitard check starts on the top boundary, where they were entered).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scriptfile.hpp"

namespace engine {
namespace helpsequence_test {

using Lines = std::vector<std::string>;

// The lines of the first "Example" paragraph of a help file (its title may run over lines up to
// one ending in ":"), less their indent.
Lines ExampleOf(const std::string& file) {
  std::ifstream in(std::string(NURVA_HELP_DIR) + "/" + file);
  Lines text;
  for (std::string l; std::getline(in, l);) text.push_back(l);
  Lines out;
  std::size_t i = 0;
  while (i < text.size() && text[i].rfind("Example", 0) != 0) ++i;
  while (i < text.size() && (text[i].empty() || text[i].back() != ':')) ++i;
  for (++i; i < text.size() && text[i].rfind("  ", 0) == 0; ++i) out.push_back(text[i].substr(2));
  return out;
}

TEST(HelpSequence, CheckExamplesListWhatTheirTextSaysAfterTheInputExamples) {
  struct Case {
    const char* name;
    Lines files;
    Lines listed;  // parts of lines the check must print
  };
  const Case cases[] = {
      {"MlMnChck after MlMnIn", {"MlMnIn.hlp", "MlMnChck.hlp"}, {"NR,DISCHARGE    1  0.200000E+03"}},
      {"MlAtChck after MlAtIn", {"MlMnIn.hlp", "MlAtIn.hlp", "MlAtChck.hlp"}, {"5.00000E+02", "8.00000E+02"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines lines;
    for (const std::string& f : c.files) {
      Lines e = ExampleOf(f);
      ASSERT_FALSE(e.empty()) << f;
      // Each input example is solved before the check.
      if (f.find("Chck") == std::string::npos && e.back() != "SOLV") e.push_back("SOLV");
      lines.insert(lines.end(), e.begin(), e.end());
    }
    lines.insert(lines.end(), {"STOP", "STOP"});
    const Lines out = testing_support::RunScriptFile(lines);
    EXPECT_FALSE(testing_support::AnyLineHas(out, "RANGE FIRST"));
    EXPECT_FALSE(testing_support::AnyLineHas(out, "OUT OF RANGE"));
    for (const std::string& part : c.listed) EXPECT_TRUE(testing_support::AnyLineHas(out, part)) << part;
  }
}

}  // namespace helpsequence_test
}  // namespace engine
