// What a file run into the model in the window adds where an element of the model already stands:
// the places of the wells, string data points and density points as the engine holds them, the
// elements added at a taken place, and the words of the popup after the load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/model/DensityPoints.hpp"
#include "gui/model/ElementPlaces.hpp"
#include "gui/model/Wells.hpp"
#include "tests/gui/model/engine_lists.hpp"

namespace {

namespace fs = std::filesystem;

// A UTM model with a given well [A] and a string whose one layer has two head data points.
const char* const kModel =
    "aquifer\n  layer 1\n  global\n    base 0\n    perm 10\n    thick 20\n    por 0.3\n  ret\n  return\n"
    "well\n  layer 1\n  given\n  452130.55 5712480.72 300 0.3 [A]\n  return\n"
    "string\n  open\n  input STRING_#1\n  cu\n    451845.6 5712704\n    451864.8 5712512\n"
    "    451884 5712320\n    return\n  return\n"
    "curel\n  layer 1\n  string STRING_#1\n  head\n  element 1 6 4\n  boundary condition\n"
    "    451855.2 5712608 28 1\n    451874.4 5712416 28 1\n    return\n  return\n"
    "switch\n  end\n";
// Another project: a string of another key and a well elsewhere, one well at [A]'s place.
const char* const kOther =
    "well\n  layer 1\n  given\n  452300 5712300 100 0.3 [B]\n  452130.55 5712480.72 50 0.2 [C]\n  return\n"
    "string\n  open\n  input OTHER\n  cu\n    452000 5712704\n    452010 5712512\n    452020 5712320\n    return\n  return\n"
    "switch\n  end\n";

class ElementPlaces : public objects_testing::EngineListsTest {
 protected:
  void UseKinds(aem::ArrayContainer_c& l) override {
    aem::UseWells(l);
    aem::UseCurviStrings(l);
    aem::UseDensityPoints(l);
  }
  void TearDown() override {
    while (!lists->CurviStrings().empty()) {
      delete lists->CurviStrings().back();
      lists->CurviStrings().pop_back();
    }
    EngineListsTest::TearDown();
  }
  std::string Write(const char* name, const char* text) {
    const std::string path = fs::absolute(name).string();
    std::ofstream(path) << text;
    return path;
  }
  // The load as the window's Open runs it: the popup's words of what was added at a taken place.
  std::string Open(const std::string& path) {
    const std::vector<aem::ElementPlace> before = aem::ElementPlacesOf(*lists);
    console.LoadFileIntoNURVA(path, [&] {
      Rebuild();
      return aem::AddedAtTakenPlacesText(aem::AddedAtTakenPlaces(before, aem::ElementPlacesOf(*lists)));
    });
    return view.popups.empty() ? std::string() : view.popups.back().title + "|" + view.popups.back().text;
  }
};

TEST_F(ElementPlaces, AFileRunIntoTheModelNamesWhatItAddsAtTakenPlaces) {
  Type({"RESE", "Y"});
  EXPECT_FALSE(aem::HoldsElements(*lists));
  const std::string model = Write("model.dat", kModel);
  EXPECT_EQ(Open(model), "") << "a first load adds nothing at a taken place";
  ASSERT_TRUE(aem::HoldsElements(*lists));
  EXPECT_EQ(aem::ElementPlacesOf(*lists).size(), 3u) << "the well and two data points";

  // Each file opened into the model as the last left it: the popup's title and its words.
  struct Case {
    const char* file;
    const char* text;
    std::string title;
    std::string words;  // the popup's text from its start, or past the error count
  };
  const Case cases[] = {
      // The same project again: its string's key is refused, but its well and data points come in.
      {"again.dat", kModel, "Error",
       " error(s) occured while opening file:\n\nagain.dat\n\nSee Command Console for details.\n\n"
       "3 element(s) added at the place of one already in the model:\n"
       "Given Well [A] at (452130.55, 5712480.72), layer 1\n"
       "Head-Specified String Data point of STRING_#1 at (451855.20, 5712608.00), layer 1\n"
       "Head-Specified String Data point of STRING_#1 at (451874.40, 5712416.00), layer 1"},
      // Another project: only its well at [A]'s place is named.
      {"other.dat", kOther, "Opened",
       "other.dat\n\n1 element(s) added at the place of one already in the model:\n"
       "Given Well [C] at (452130.55, 5712480.72), layer 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    view.popups.clear();
    const std::string said = Open(Write(c.file, c.text));
    EXPECT_EQ(said.substr(0, said.find('|')), c.title);
    const std::string words = said.substr(said.find('|') + 1);
    EXPECT_EQ(c.title == "Error" ? words.substr(words.find(' ')) : words, c.words);
  }
}

TEST(ElementPlacesWords, NameTheFirstAndCountTheRest) {
  std::vector<aem::ElementPlace> added;
  EXPECT_EQ(aem::AddedAtTakenPlacesText(added), "");
  for (int i = 0; i < 10; ++i) {
    aem::ElementPlace p;
    p.family = "Head Well";
    p.layer = 2;
    p.position = {100.0 + i, -5.25};
    p.label = i % 2 ? "[W]" : "";
    added.push_back(p);
  }
  const std::string text = aem::AddedAtTakenPlacesText(added);
  EXPECT_EQ(text.substr(0, text.find('\n')), "10 element(s) added at the place of one already in the model:");
  EXPECT_NE(text.find("\nHead Well at (100.00, -5.25), layer 2\nHead Well [W] at (101.00, -5.25), layer 2\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nHead Well [W] at (107.00, -5.25), layer 2\n... and 2 more (all listed in the Command Console)."), std::string::npos) << text;
}

}  // namespace
