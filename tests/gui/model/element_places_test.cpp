// What a file run into the model in the window adds where an element of the model already stands:
// the places of the elements of every kind as the engine holds them, the elements added at a taken
// place, and the words of the popup after the load.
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
#include "tests/gui/model/every_kind.hpp"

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
  EXPECT_EQ(aem::ElementPlacesOf(*lists).size(), 5u)
      << "the well, the string, its curvilinear string and its two data points";

  // Each file opened into the model as the last left it: the popup's title and its words.
  struct Case {
    const char* file;
    const char* text;
    std::string title;
    std::string words;  // the popup's text from its start, or past the error count
  };
  const Case cases[] = {
      // The same project again: its string's key is refused, but its well and a second curvilinear
      // string on the string come in (named as the string, not by its data points).
      {"again.dat", kModel, "Error",
       " error(s) occured while opening file:\n\nagain.dat\n\nSee Command Console for details.\n\n"
       "2 element(s) added at the place of one already in the model:\n"
       "Given Well [A] at (452130.55, 5712480.72), layer 1\n"
       "Head-Specified String of STRING_#1 with 3 nodes from (451845.60, 5712704.00), layer 1"},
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
    p.at = {{100.0 + i, -5.25}};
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

// An element of every kind on two layers at map coordinates: polygons BIG (aquitard point, well
// area element), SMALL (inhomogeneity), P (varel), an area element, a pond, wells, a line sink of
// each kind, a string with a data point, a typed doublet and a density point.
const std::vector<std::string> kEveryKind = {
    "RESE", "Y", "AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "RETU",
    "REFE", "449999.5 5711000.25 60", "RETU",
    "POLY", "INPU BIG", "451499.5 5710499.75", "452500.75 5710499.75", "452500.75 5711500.5", "451499.5 5711500.5",
    "RETU", "POLY", "INPU SMALL", "452300.4 5711300.4", "452400.6 5711300.4", "452400.6 5711400.2",
    "452300.4 5711400.2", "RETU", "POLY", "INPU P", "452600.1 5711000.3", "452700.7 5711000.3", "452700.7 5711100.9",
    "452600.1 5711100.9", "RETU",
    "AQUI", "POLY SMALL", "PERM 452350.5 5711350.5 20.5", "RETU",
    "GIVE", "POND", "451899.7 5710899.3 10.5 0.0012345", "RETU",
    "WELL", "LAYE 1", "GIVE", "452000.25 5711000.75 100 0.3 [W1]", "HEAD", "452300.1 5710699.8 40 0.2 [h]", "RETU",
    "LINE", "GIVE", "451399.8 5710899.7 451399.6 5711100.5 0.5 [ditch]", "HEAD",
    "451299.6 5710599.5 451299.4 5711400.5 30.25 [river]", "RESI", "451199.5 5710599.5 451199.5 5711400.5 100 30 2 [res]",
    "LAYE 2", "MRES", "451099.5 5710599.5 451099.5 5711400.5 100 200 25 30 2 [mres]", "LAYE 1", "RETU",
    "ATAR", "LAYE 1", "POLY BIG", "TOP", "RRES", "451799.5 5710799.5 500.25 [r1]", "452200.5 5710799.5 600.5",
    "FHEA", "452000.5 5711250.5 45.125 [h1]", "LKUP OFF", "LRES", "452010.5 5711020.5 250.75", "TOP", "MRES",
    "452001.5 5711002.5 [m1]", "100.25 3.5", "200.5 4.25", "RETU", "MFHE", "452003.5 5711004.5", "40.5 1.25", "RETU",
    "BOTT", "RRES", "451899.5 5710899.5 800.5", "RETU",
    "WARE", "LAYE 1", "POLY BIG", "WELL", "452000.25 5711000.75 100 0.3 [W1]", "BOUN 1", "BOUN 2", "RETU", "RETU",
    "varel", "layer 1", "top", "polygon P", "resistance", "452650.5 5711050.5 500 12 3 [R1]", "return",
    "arel", "layer 1", "given", "452800.5 5711000.5", "452900.5 5711000.5", "452900.5 5711100.5", "452800.5 5711100.5",
    "-0.0001 [infil]", "return",
    "string", "open", "inpu LINE", "cu", "451199.5 5711000.25", "451204.5 5711000.25", "451209.5 5711000.25", "r",
    "retu", "sd", "stri LINE", "head", "boun", "451200.5 5711000.25 30 1.5", "ret", "retu",
    "DOUB", "LAYE 1", "ORDE 6", "OVER 4", "ELEM", "451899.5 5710599.5", "452100.5 5710599.5", "RETU",
    "VDEN", "HSCA 2", "INPU", "452001.5 5711002.5 -10.25 1025.5", "", "RETU",
};
// Another project with elements at places of the model's, in other orders and under other keys: a
// varel at R1's point of P, the ditch from its other end, the string LINE backwards, the area
// element's corners from another one the other way round; and a well at W1's place on layer 2.
const char* const kAtTheSamePlaces =
    "varel\n  layer 1\n  top\n  polygon P\n  resistance\n  452650.5 5711050.5 400 12 3 [R2]\n  return\n"
    "LINE\nGIVE\n451399.6 5711100.5 451399.8 5710899.7 0.25 [ditch2]\nRETU\n"
    "string\n  open\n  input LINE2\n  cu\n    451209.5 5711000.25\n    451204.5 5711000.25\n    451199.5 5711000.25\n"
    "    return\n  return\n"
    "arel\n  layer 1\n  given\n  452900.5 5711100.5\n  452900.5 5711000.5\n  452800.5 5711000.5\n  452800.5 5711100.5\n"
    "  -0.0002 [infil2]\n  return\n"
    "WELL\nLAYE 2\nGIVE\n452000.25 5711000.75 100 0.3 [W2]\nLAYE 1\nRETU\n"
    "switch\n  end\n";
// Elements half a metre from the model's: none at a taken place.
const char* const kNextToThem =
    "LINE\nGIVE\n451400.3 5710899.7 451400.1 5711100.5 0.5\nHEAD\n451299.6 5710600 451299.4 5711400.5 30\nRETU\n"
    "WELL\nLAYE 1\nGIVE\n452000.75 5711000.75 100 0.3\nRETU\n"
    "POLY\nINPU P3\n452600.6 5711000.3\n452700.7 5711000.3\n452700.7 5711100.9\n452600.1 5711100.9\nRETU\n"
    "switch\n  end\n";

class EveryKindPlaces : public ElementPlaces {
 protected:
  void UseKinds(aem::ArrayContainer_c& l) override { objects_testing::UseEveryKind(l); }
  // The lines of what the file run into the model adds at taken places.
  std::vector<std::string> OpenLines(const std::string& path) {
    std::vector<std::string> lines;
    const std::vector<aem::ElementPlace> before = aem::ElementPlacesOf(*lists);
    console.LoadFileIntoNURVA(path, [&] {
      Rebuild();
      lines = aem::AddedAtTakenPlacesLines(aem::AddedAtTakenPlaces(before, aem::ElementPlacesOf(*lists)));
      return std::string();
    });
    return lines;
  }
};

TEST_F(EveryKindPlaces, EachKindAddedAtATakenPlaceIsNamed) {
  Type(kEveryKind);
  ASSERT_TRUE(console.ErrorLines().empty()) << testing::PrintToString(console.ErrorLines());
  Rebuild();
  ASSERT_TRUE(aem::HoldsElements(*lists));
  const std::string model = fs::absolute("model.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(model)) << (messages.messages.empty() ? "" : messages.messages[0].text);

  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      // Its keys are refused (the polygons and the string stay one each) and the engine keeps one
      // inhomogeneity, well area element and density point at a place, and the aquitard on BIG takes
      // its points again in their places; every other element comes again, the AREL polygon of the
      // area element too.
      {"the model's own file",
       model,
       {"Given Well [W1] at (452000.25, 5711000.75), layer 1",
        "Head Well [h] at (452300.10, 5710699.80), layer 1",
        "Polygon AREL with 4 nodes from (452800.50, 5711000.50)",
        "Resistance VA [R1] on polygon P at (452650.50, 5711050.50), layer 1 top",
        "Given VA [infil] on polygon AREL at (452850.50, 5711050.50), layer 1 top",
        "Head-Specified String of LINE with 3 nodes from (451199.50, 5711000.25), layer 1",
        "Given Line Sink [ditch] from (451399.80, 5710899.70) to (451399.60, 5711100.50), layer 1",
        "Head Line Sink [river] from (451299.60, 5710599.50) to (451299.40, 5711400.50), layer 1",
        "Resistance Line Sink [res] from (451199.50, 5710599.50) to (451199.50, 5711400.50), layer 1",
        "M-Resistance Line Sink [mres] from (451099.50, 5710599.50) to (451099.50, 5711400.50), layer 2",
        "Pond at (451899.70, 5710899.30), layer 1"}},
      {"at the same places in other orders",
       Write("same.dat", kAtTheSamePlaces),
       {"Polygon AREL with 4 nodes from (452900.50, 5711000.50)",
        "Resistance VA [R2] on polygon P at (452650.50, 5711050.50), layer 1 top",
        "Given VA [infil2] on polygon AREL at (452850.50, 5711050.50), layer 1 top",
        "String LINE2 with 3 nodes from (451209.50, 5711000.25)",
        "Given Line Sink [ditch2] from (451399.60, 5711100.50) to (451399.80, 5710899.70), layer 1"}},
      {"next to the model's elements", Write("next.dat", kNextToThem), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OpenLines(c.file), c.named);
  }
}

// The engine's line-sink text: each line sink with its kind, layer, ends and label; a text cut
// short ends the reading at the line sink it does not hold whole.
TEST(LinesinkPlaces, ReadFromTheEnginesText) {
  const std::string text =
      "linesink\n  layer  1\n  given\n 4.527005E+05 5.71180025E+06\n 4.527505E+05 5.71290075E+06\n"
      "   2.00000E-01 [drainA] \n  layer  2\n  mresistance\n 1 2\n 3 4\n 1 2\n 3 4\n 5 \n  return\n";
  const std::vector<aem::ElementPlace> all = aem::LinesinkPlacesOf(text);
  EXPECT_EQ(aem::AddedAtTakenPlacesLines(all),
            (std::vector<std::string>{
                "Given Line Sink [drainA] from (452700.50, 5711800.25) to (452750.50, 5712900.75), layer 1",
                "M-Resistance Line Sink from (1.00, 2.00) to (3.00, 4.00), layer 2"}));
  for (std::size_t cut : {text.find(" 5 \n"), text.find(" 3 4\n"), text.find("  given")}) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(aem::LinesinkPlacesOf(text.substr(0, cut)).size(), cut < text.find("  layer  2") ? 0u : 1u);
  }
}

}  // namespace
