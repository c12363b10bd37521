// What the help files and the README show runs as they say: every "Example" of a help file runs from
// the main menu of a solved model with no line of it refused or taken as a file name, and the files
// it names are made; every command form of the README's main-menu table ("GIVE x y Q r" under WELL,
// "WIND x1 y1 x2 y2") runs with numbers for its words, is taken, and, where it enters an element,
// changes the head as its rows on the next line do. The cases are read from the files themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/field.hpp"
#include "engine/shell/origin.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace examples_test {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using testing_support::JoinLines;

Lines FileLines(const fs::path& path) {
  std::ifstream in(path);
  Lines out;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// A solved model in uniform flow, about the origin, and the grid window over it.
const Lines kSolved = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU", "GIVE", "UNIF 1 0", "RETU",
                       "REFE", "0 1500 30", "RETU", "SOLV", "WIND -500 -500 500 500"};
// The same with what some examples' titles take as given: two aquifers, the polygons BIG and FIELD.
const Lines kSolvedTwoLayers = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "LAYE 2", "PERM 20", "THIC 10",
                       "BASE -20", "PORO 0.25", "RETU", "POLY", "INPU BIG", "-50000 -50000", "50000 -50000",
                       "50000 50000", "-50000 50000", "INPU FIELD", "-100 -100", "200 -100", "200 200", "-100 200",
                       "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", "0 1500 30", "0 1500 30", "RETU", "SOLV",
                       "WIND -500 -500 500 500"};

// The well area elements' example's model: two aquifers, BIG, a reference point in each.
const Lines kWellAreaModel = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0",
                              "LAYE 1", "RETU", "POLY", "INPU BIG", "-50000 -50000", "50000 -50000", "50000 50000",
                              "-50000 50000", "RETU", "REFE", "LAYE 2", "10000 0 50", "LAYE 1", "10000 0 50", "RETU"};

// A line of the transcript that refuses a line or a word of it, or drops what it enters (not one
// about the model's state).
bool RefusesALine(const std::string& l) {
  for (const char* mark :
       {"ILLEGAL", "NOT TAKEN", "HEADER ROW", "UNFINISHED", "CANNOT TAKE", "NOT ON LINE", "NOT STORED", "NOTHING STORED"})
    if (l.find(mark) != std::string::npos) return true;
  return false;
}

Lines Session(const Lines& script) {
  testing_support::ResetEngine();
  // Many sessions in one process: the console files of the last go with it.
  for (const auto& e : fs::directory_iterator("."))
    if (e.path().filename().string().rfind("CONtmp", 0) == 0) fs::remove(e.path());
  return testing_support::RunScript(script);
}

// [SECTION] The help files' examples
struct Example {
  std::string name;  // file and the example's first words
  Lines lines;
};

void PrintTo(const Example& e, std::ostream* os) { *os << e.name; }

// Each "Example ...:" paragraph (its title may go on over lines up to the one that ends in ":")
// and the lines indented under it.
std::vector<Example> HelpExamples() {
  std::vector<Example> out;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(NURVA_HELP_DIR))
    if (e.path().extension() == ".hlp") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const Lines text = FileLines(file);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i].rfind("Example", 0) != 0) continue;
      while (i < text.size() && (text[i].empty() || text[i].back() != ':')) ++i;
      Example e{file.stem().string() + "_" + std::to_string(out.size() + 1), {}};
      for (++i; i < text.size() && text[i].rfind("  ", 0) == 0; ++i) e.lines.push_back(text[i].substr(2));
      if (!e.lines.empty()) out.push_back(e);
    }
  }
  return out;
}

// A line that names a file: one word with a dot and a letter after it, no number.
bool NamesAFile(const std::string& l) {
  static const std::regex name(R"([A-Za-z_][A-Za-z0-9_]*\.[A-Za-z]+)");
  return std::regex_match(l, name);
}

class HelpExample : public testing::TestWithParam<Example> {};

// The lines that refuse a line, and the files the example names that are missing or named after a
// line that is no file's name; empty when it ran as it says.
Lines Faults(const Example& e, const Lines& model) {
  for (const std::string& l : e.lines)
    if (fs::exists(l)) fs::remove(l);
  Lines faults;
  // A pause (LAYO) takes one line: the session is ended twice over.
  const Lines out = Session(JoinLines({model, e.lines, {"STOP", "STOP"}}));
  std::copy_if(out.begin(), out.end(), std::back_inserter(faults), RefusesALine);
  for (const std::string& l : e.lines) {
    if (NamesAFile(l)) {
      if (!fs::exists(l)) faults.push_back("no file " + l);
    } else if (!l.empty() && fs::exists(l.substr(0, l.find(' ')))) {
      faults.push_back("a file named " + l);  // a command or a row taken for a file's name
    }
  }
  return faults;
}

// Examples the program does not yet run as their text says; each fails here once it does, so that
// it leaves this list.
const std::set<std::string> kKnownFaults = {};

// On the model an example's title takes as given (one aquifer, or two with the polygons it names).
TEST_P(HelpExample, RunsWithNoLineRefusedOrTakenForAFileName) {
  const Example& e = GetParam();
  Lines faults = Faults(e, kSolved);
  if (std::any_of(faults.begin(), faults.end(), RefusesALine)) faults = Faults(e, kSolvedTwoLayers);
  if (kKnownFaults.count(e.name) > 0) {
    EXPECT_FALSE(faults.empty()) << e.name << " runs as it says now: take it off the known faults";
    return;
  }
  EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Help, HelpExample, testing::ValuesIn(HelpExamples()),
                         [](const testing::TestParamInfo<Example>& i) { return i.param.name; });

TEST(HelpExamples, AreFound) { EXPECT_GE(HelpExamples().size(), 30u); }

// Each check menu's example (MlXxChck) run after the input example of its menu (MlXxIn), as a
// newcomer tries them, on the model the input example's title takes as given (one aquifer, two with
// BIG and FIELD, or the well area elements' two): the check reports on
// what the example entered, and no line of it says +++ (a range past the elements, a point outside
// the aquifer).
TEST(HelpExamples, CheckExamplesRunCleanAfterTheirMenusInputExamples) {
  std::map<std::string, Lines> first;  // each file's first example
  for (const Example& e : HelpExamples()) first.emplace(e.name.substr(0, e.name.rfind('_')), e.lines);
  int pairs = 0;
  for (const auto& [name, check] : first) {
    const std::size_t at = name.find("Chck");
    if (at == std::string::npos) continue;
    const auto input = first.find(name.substr(0, at) + "In");
    if (input == first.end()) continue;
    ++pairs;
    Lines said;
    for (const Lines* model : {&kSolved, &kSolvedTwoLayers, &kWellAreaModel}) {
      const Lines out =
          Session(JoinLines({*model, input->second, {"LAYE 1", "SOLV"}, check, {"RETU", "RETU", "STOP", "STOP"}}));
      said.clear();
      // The solve's notice of aquitard data no element reads is no refusal: the aquitard example
      // types data alone.
      bool notice = false;
      for (const std::string& l : out) {
        if (l.rfind("+++THE AQUITARD DATA ", 0) == 0) notice = true;
        if (notice) {
          notice = l.size() < 3 || l.compare(l.size() - 3, 3, "+++") != 0;
          continue;
        }
        if (l.find("+++") != std::string::npos) said.push_back(l);
      }
      if (said.empty()) break;
    }
    EXPECT_TRUE(said.empty()) << name << " after " << input->first << ": " << testing::PrintToString(said);
  }
  EXPECT_GE(pairs, 12);
}

// The well area elements' example, run as written in the model it names (two aquifers and BIG; the
// example gives the leaky layer of resistance 700 between them), gives that model's heads: those of
// an independent multi-aquifer model with exact Bessel solutions, within the tapered Bessel
// function's offset.
// (A well area element carries the leakage only: without its ordinary well layer 2 stands 17 m
// above them.)
TEST(HelpExamples, TheWellAreaElementExampleGivesTheHeadsOfItsModel) {
  std::vector<Example> found;
  for (const Example& e : HelpExamples())
    if (e.name.rfind("MlWaIn_", 0) == 0) found.push_back(e);
  ASSERT_EQ(found.size(), 1u);
  const Lines out = Session(JoinLines({kWellAreaModel, found[0].lines, {"LAYE 1", "SOLV", "STOP"}}));
  for (const std::string& l : out) EXPECT_EQ(l.find("+++"), std::string::npos) << l;
  struct Reference {
    std::int32_t layer;
    double r, head;
  };
  const Reference references[] = {{1, 10, 47.9776}, {1, 100, 48.0522}, {1, 1000, 48.8280},
                                  {2, 10, 40.4990}, {2, 100, 46.0643}, {2, 1000, 48.8247}};
  for (const Reference& r : references)
    EXPECT_NEAR(HeadAtD(r.layer, ToModel(std::complex<double>(r.r, 0.0))), r.head, 0.08)
        << "layer " << r.layer << " at " << r.r << " m";
}

// [SECTION] The README's main-menu table
struct Form {
  std::string name;
  std::string menu;  // the menu the form is typed in ("" for the main menu)
  std::string form;  // as the README writes it
};

void PrintTo(const Form& f, std::ostream* os) { *os << f.name; }

// Numbers for the words of the forms, at map coordinates. A word without a number here fails the
// test naming it, so that a new form gets its numbers.
const std::map<std::string, std::string> kValues = {
    {"x", "450000"}, {"y", "5700000"}, {"Q", "300"}, {"r", "0.3"}, {"h", "29"}, {"x1", "450400"},
    {"y1", "5699500"}, {"x2", "450500"}, {"y2", "5700500"}, {"Q0", "0.5"}, {"ANGLE", "0"}, {"n", "1"},
    {"acc", "0.05"}, {"t", "0"}, {"dt", "1"}, {"size", "20"}, {"fx", "0"}, {"fy", "0"}, {"ON/OFF", "ON"},
    {"name", "notes.txt"}};

// The form with its words replaced by numbers, brackets dropped; "" with what when a word has none.
std::string Typed(const std::string& form, std::string& missing) {
  std::istringstream in(form);
  std::string key, word, out;
  in >> key;
  out = key;
  while (in >> word) {
    word.erase(std::remove_if(word.begin(), word.end(), [](char c) { return c == '[' || c == ']'; }), word.end());
    if (word.empty()) continue;
    if (std::isdigit(static_cast<unsigned char>(word[0]))) {  // a number the form gives
      out += " " + word;
      continue;
    }
    const auto v = kValues.find(word);
    if (v == kValues.end()) {
      missing = word;
      return "";
    }
    out += " " + v->second;
  }
  return out;
}

// The rows of the table under "The main menu's keywords": each form of a first cell with words (a
// main-menu command), and each form with words in the text of a row whose first cell is one keyword
// alone (typed in that keyword's menu).
std::vector<Form> ReadmeForms() {
  std::vector<Form> out;
  const Lines text = FileLines(fs::path(NURVA_HELP_DIR) / ".." / "README.md");
  const auto start = std::find_if(text.begin(), text.end(), [](const std::string& l) { return l.find("The main menu's keywords") != std::string::npos; });
  static const std::regex code("`([^`]*)`");
  static const std::regex form(R"(^[A-Z]{3,4} .+$)");
  for (auto it = start; it != text.end(); ++it) {
    if (it->rfind("| `", 0) != 0) {
      if (it != start && !out.empty() && it->empty()) break;
      continue;
    }
    const std::size_t split = it->find(" | ", 2);
    const std::string first = it->substr(2, split - 2), rest = it->substr(split + 3);
    std::vector<std::string> firstCodes;
    for (std::sregex_iterator m(first.begin(), first.end(), code), e; m != e; ++m) firstCodes.push_back((*m)[1]);
    for (const std::string& c : firstCodes)
      if (std::regex_match(c, form)) out.push_back({"main_" + c.substr(0, 4), "", c});
    if (firstCodes.size() != 1 || std::regex_match(firstCodes[0], form)) continue;
    for (std::sregex_iterator m(rest.begin(), rest.end(), code), e; m != e; ++m) {
      const std::string c = (*m)[1];
      if (std::regex_match(c, form)) out.push_back({firstCodes[0] + "_" + c.substr(0, 4), firstCodes[0], c});
    }
  }
  return out;
}

class ReadmeForm : public testing::TestWithParam<Form> {};

// Whether the main-menu keyword opens a menu: its banner follows it (a question's answers are there
// for a keyword that asks one instead).
bool OpensAMenu(const std::string& key) {
  const Lines out = Session({key, "RETU", "RETU", "NO", "STOP", "STOP"});
  const auto at = std::find(out.begin(), out.end(), key);
  return at != out.end() && at + 1 != out.end() && (at + 1)->rfind("\\\\\\", 0) == 0 &&
         (at + 1)->find("Main Menu") == std::string::npos;
}

TEST_P(ReadmeForm, IsTakenAndDoesWhatItsRowsDo) {
  const Form& f = GetParam();
  std::string missing;
  const std::string typed = Typed(f.form, missing);
  ASSERT_FALSE(typed.empty()) << "no number for the word " << missing << " of " << f.form;
  const Lines model = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "448000 5700000 32", "RETU"};
  const Lines head = {"SOLV", "CHEC", "HEAD 450050 5700050", "RETU", "STOP", "STOP"};
  auto headOf = [](const Lines& out) {
    const auto h = std::find_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind("LAYER      X", 0) == 0; });
    return h == out.end() || h + 1 == out.end() ? std::string("no head") : *(h + 1);
  };
  if (f.menu.empty()) {
    std::ofstream("notes.txt") << "a text file\n";
    const Lines out = Session(JoinLines({model, {typed}, head}));
    EXPECT_EQ(std::count_if(out.begin(), out.end(), RefusesALine), 0) << testing::PrintToString(out);
    return;
  }
  if (!OpensAMenu(f.menu)) GTEST_SKIP() << f.menu << " opens no menu: " << f.form << " is no form typed in it";
  const Lines out = Session(JoinLines({model, {f.menu, typed, "RETU"}, head}));
  EXPECT_EQ(std::count_if(out.begin(), out.end(), RefusesALine), 0) << testing::PrintToString(out);
  const std::string without = headOf(Session(JoinLines({model, head})));
  EXPECT_NE(headOf(out), without) << typed << " did nothing";
  // A command that opens rows takes the words on its line as the row under it.
  const std::string key = typed.substr(0, typed.find(' ')), row = typed.substr(typed.find(' ') + 1);
  const Lines twoLines = Session(JoinLines({model, {f.menu, key, row, "RETU"}, head}));
  if (std::count_if(twoLines.begin(), twoLines.end(), RefusesALine) == 0 && headOf(twoLines) != without) {
    EXPECT_EQ(headOf(out), headOf(twoLines));
  }
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeForm, testing::ValuesIn(ReadmeForms()),
                         [](const testing::TestParamInfo<Form>& i) {
                           std::string n = i.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST(ReadmeForms, AreFound) {
  const std::vector<Form> forms = ReadmeForms();
  const auto has = [&forms](const std::string& menu, const std::string& form) {
    return std::any_of(forms.begin(), forms.end(), [&](const Form& f) { return f.menu == menu && f.form == form; });
  };
  EXPECT_TRUE(has("WELL", "GIVE x y Q r"));
  EXPECT_TRUE(has("LINE", "HEAD x1 y1 x2 y2 h"));
  EXPECT_TRUE(has("", "WIND x1 y1 x2 y2"));
}

}  // namespace examples_test
}  // namespace engine
