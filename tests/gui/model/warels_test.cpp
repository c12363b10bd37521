// Well area elements against the real engine: a sequence of three elements rebuilt and pushed
// back, old sequences gone after any rebuild, the placement rules with their texts, the check of
// gaps and aquitard data, the "warel" block, and a solved model against the headless program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/Aquitards.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Doublets.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Varels.hpp"
#include "gui/model/Warels.hpp"
#include "gui/model/Wells.hpp"
#include "gui/tools/GeneralTools.hpp"
#include "gui/tools/PolygonTools.hpp"
#include "tests/gui/model/engine_lists.hpp"
#include "tests/support/fixtures.hpp"

namespace {

namespace fs = std::filesystem;
using aem::FixedKind;
using aem::Warel_c;
using C = std::complex<double>;
using testing_support::ReadFile;

// Four layers, each with its reference point; polygon BIG around the origin.
const std::vector<std::string> kModel = {
    "AQUI",   "PERM 10", "THIC 10", "BASE 40",  "LAYE 2",   "PERM 5",    "THIC 10",  "BASE 20",   "LAYE 3",
    "PERM 8", "THIC 10", "BASE 0",  "LAYE 4",   "PERM 6",   "THIC 10",   "BASE -20", "LAYE 1",    "RETU",
    "REFE",   "-2000 0 60",         "LAYE 2",   "-2000 0 60", "LAYE 3",  "-2000 0 60", "LAYE 4",  "-2000 0 60",
    "LAYE 1", "RETU",    "POLY",    "INPU BIG", "-500 -500", "500 -500", "500 500",  "-500 500", "RETU"};

// Resistance and head on the top of layer 1, leaky points on beds 1 to 3.
const std::vector<std::string> kAquitards = {
    "ATAR", "LAYE 1",   "POLY BIG", "TOP",        "RRES",     "-200 -200 500", "200 -200 600", "0 250 700",
    "FHEA", "-200 -200 65",         "200 -200 65", "0 250 65", "LKUP OFF",      "LRES",         "-200 -200 200",
    "200 -200 300",     "0 250 250", "LAYE 2",    "POLY BIG", "LKUP OFF",      "LRES",         "0 0 400",
    "LAYE 3", "POLY BIG", "LKUP OFF", "LRES",     "0 0 500",  "LAYE 1",        "RETU"};

class Warels : public objects_testing::EngineListsTest {
 protected:
  void UseKinds(aem::ArrayContainer_c& l) override {
    aem::UsePolygons(l);
    aem::UseWells(l);
    aem::UseAquitards(l);
    aem::UseWarels(l);
  }
  aem::GivenWell_c* Well(std::int32_t i) {
    return static_cast<aem::GivenWell_c*>(lists->Fixed(FixedKind::kGivenWells).all[i]);
  }
  aem::Polygon_c* Big() { return static_cast<aem::Polygon_c*>(lists->Polygons()[0]); }
  // Each given well's sequence: its label and the boundary, polygon and flags of every element.
  std::vector<std::string> Dump() {
    std::vector<std::string> lines;
    for (aem::AEMObject_c* o : lists->Fixed(FixedKind::kGivenWells).all) {
      auto* well = static_cast<aem::GivenWell_c*>(o);
      std::string line = std::string(well->LabelText()) + ":";
      for (Warel_c* e = well->GetWarelChain(); e != nullptr; e = e->Below()) {
        line += " " + std::to_string(e->GetBoundary()) + (e->GetPolygon() != nullptr ? e->GetPolygon()->Key() : "-");
        if (e->GetWell() != well) line += "(lost)";
        if (lists->IsHighlighted(e)) line += "(h)";
      }
      lines.push_back(line);
    }
    return lines;
  }
  std::int32_t WarelsOn(const aem::Polygon_c* polygon) {
    std::int32_t n = 0;
    for (const aem::PolyElement_c* e : polygon->Elements()) n += dynamic_cast<const Warel_c*>(e) != nullptr ? 1 : 0;
    return n;
  }
  // The engine's rows of well-area well i.
  std::string EngineWell(std::int32_t i) {
    std::string text;
    for (std::int32_t j = 1;; ++j) {
      std::int32_t boundary = 0, layer = 0, polygon = 0;
      C z;
      double q = 0, r = 0;
      if (!aem::ENGwaget(i, j, boundary, layer, z, q, r, polygon)) break;
      char b[120];
      std::snprintf(b, sizeof b, "%sL%d (%g %g) Q%g r%g b%d P%d", j == 1 ? "" : "; ", layer, z.real(), z.imag(), q, r,
                    boundary, polygon);
      text += b;
    }
    return text;
  }
  // A given well of the lists at (0, 0) on the layer (no engine).
  aem::GivenWell_c* AddWell(std::int32_t layer) {
    auto* well = static_cast<aem::GivenWell_c*>(aem::AddWell(*lists, FixedKind::kGivenWells));
    well->SetLayer(layer);
    well->SetDischarge(100.0);
    well->SetRadius(0.3);
    return well;
  }
  Warel_c* Element(std::int32_t boundary, aem::PolygonBase_c* polygon) {
    Warel_c* e = aem::CreateWarel();
    e->SetLayer(boundary);
    e->SetIsTop(true);
    e->PutPolygon(polygon);
    return e;
  }
  // An aquitard point of the front end at the origin on polygon BIG (not pushed).
  void AddPoint(FixedKind kind, std::int32_t layer, std::int32_t top) {
    aem::AT_c* p = aem::NewAquitard(*lists, kind);
    p->SetLayer(layer);
    p->SetBoundaryValue(kind == FixedKind::kLeakyAquitards ? layer : top);
    p->Move({1, 1});
    p->PutPolygon(Big());
  }
  // The aquitard data is looked for by polygon: the kind's points leave polygon BIG.
  void DeleteAll(FixedKind kind) {
    while (lists->Fixed(kind).all.Count() > 0) {
      aem::DeleteAquitard(*lists, static_cast<aem::AT_c*>(lists->Fixed(kind).all[0]));
    }
  }
  void PushAll() {
    for (std::int32_t c : {aem::kChangePolygons, aem::kChangeWells, aem::kChangeAquitards, aem::kChangeWarels}) {
      values.MarkChanged(c);
    }
    testing::internal::CaptureStdout();
    lists->ToNURVA();
    testing::internal::GetCapturedStdout();
  }
};

const std::vector<std::string> kThreeElements = {"WELL", "LAYE 1", "GIVE", "0 0 100 0.3 [W1]", "RETU",
                                                 "WARE", "LAYE 1", "POLY BIG", "WELL", "0 0 100 0.3 [W1]",
                                                 "BOUN 1", "BOUN 2", "BOUN 3", "RETU", "RETU"};

TEST_F(Warels, ASequenceOfThreeRebuiltAndPushedBack) {
  Type(kModel);
  Type(kAquitards);
  Type(kThreeElements);
  const std::string typed = EngineWell(1);
  ASSERT_EQ(typed, "L1 (0 0) Q100 r0.3 b1 P1; L1 (0 0) Q100 r0.3 b2 P1; L1 (0 0) Q100 r0.3 b3 P1");
  Rebuild();
  EXPECT_EQ(Dump(), (std::vector<std::string>{"[W1]: 1BIG 2BIG 3BIG"}));
  EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
  EXPECT_EQ(WarelsOn(Big()), 3);
  EXPECT_EQ(aem::CountWarels(*lists), 3);
  EXPECT_EQ(aem::CountWarelSequences(*lists, false), 1);

  // Pushed back, the engine holds the same rows; rebuilt again, the same sequence and no other.
  PushAll();
  EXPECT_EQ(aem::ENGwacount(), 1);
  EXPECT_EQ(EngineWell(1), typed);
  EXPECT_FALSE(aem::ENGwachanged());
  aem::ENGwasetchanged(1);
  Rebuild();
  EXPECT_EQ(Dump(), (std::vector<std::string>{"[W1]: 1BIG 2BIG 3BIG"}));
  EXPECT_EQ(WarelsOn(Big()), 3);
}

// A well typed in the well-area menu alone is no given well of the lists: a push of the window's
// sequences keeps it in the engine, rows and heads as typed.
TEST_F(Warels, APushKeepsTheWellsTheListsDoNotHold) {
  Type(kModel);
  Type(kAquitards);
  Type(kThreeElements);
  Type({"WARE", "LAYE 2", "POLY BIG", "WELL", "-100 50 80 0.25 [M1]", "BOUN 2", "BOUN 3", "RETU", "RETU"});
  ASSERT_TRUE(console.ErrorLines().empty()) << testing::PrintToString(console.ErrorLines());
  auto engineWells = [&] {
    std::vector<std::string> wells;
    for (std::int32_t i = 1; i <= aem::ENGwacount(); ++i) wells.push_back(EngineWell(i));
    std::sort(wells.begin(), wells.end());
    return wells;
  };
  auto heads = [&] {
    const std::size_t from = console.Lines().size();
    Type({"SOLV", "CHEC", "LAYE 1", "HEAD 100 100", "HEAD -120 40", "HEAD 700 0", "LAYE 2", "HEAD 100 100",
          "HEAD -120 40", "HEAD 700 0", "RETU"});
    std::vector<std::string> shown;
    for (std::size_t i = from; i < console.Lines().size(); ++i) {
      const std::string& line = console.Lines()[i];
      if (line.rfind("  1 ", 0) == 0 || line.rfind("  2 ", 0) == 0) shown.push_back(line);
    }
    return shown;
  };
  const std::vector<std::string> typed = engineWells();
  ASSERT_EQ(typed.size(), 2u);
  const std::vector<std::string> before = heads();
  ASSERT_EQ(before.size(), 6u);
  Rebuild();
  EXPECT_EQ(Dump(), (std::vector<std::string>{"[W1]: 1BIG 2BIG 3BIG"}));
  PushAll();
  EXPECT_EQ(engineWells(), typed);
  EXPECT_EQ(heads(), before);
}

// Any of the flags rebuilds the sequences; the old elements are gone, not left on their polygons.
TEST_F(Warels, ARebuildByTheAquitardFlagLeavesNoOldSequence) {
  Type(kModel);
  Type(kAquitards);
  Type(kThreeElements);
  Rebuild();
  Warel_c* old = Well(0)->GetWarelChain();
  ASSERT_NE(old, nullptr);
  aem::ENGwlsetchanged(0);
  aem::ENGwasetchanged(0);
  aem::ENGbnsetchanged(0);
  aem::ENGatsetchanged(1);
  Rebuild();
  EXPECT_EQ(Dump(), (std::vector<std::string>{"[W1]: 1BIG 2BIG 3BIG"}));
  EXPECT_EQ(WarelsOn(Big()), 3);
  for (Warel_c* e = Well(0)->GetWarelChain(); e != nullptr; e = e->Below()) EXPECT_EQ(e->GetWell(), Well(0));
}

TEST_F(Warels, PlacementRulesAndTheirTexts) {
  Type(kModel);
  Rebuild();
  // Leaky points at the well on beds 1 to 3: every element may become the top.
  for (std::int32_t bed = 1; bed <= 3; ++bed) AddPoint(FixedKind::kLeakyAquitards, bed, 0);
  const char* kEnds = aem::warel_msg::kEnds;
  struct Case {
    const char* name;
    std::int32_t wellLayer;
    std::vector<std::int32_t> sequence;  // added first, all accepted
    std::int32_t added;                  // boundary of the element then added
    bool accepted;
    std::string text;                    // the popup, or empty
    std::string after;                   // the sequence afterwards
  };
  const std::string confined = "Each confined system of well-area elements may have only 3 warels.";
  const Case cases[] = {
      {"a first element off the well's layer", 2, {}, 4, false, aem::warel_msg::kFirstBoundary, ":"},
      {"the bottom of the well's layer", 2, {}, 3, true, "", ": 3BIG"},
      {"below the bottom", 2, {2, 3}, 4, true, "", ": 2BIG 3BIG 4BIG"},
      {"above the top over a leaky bed", 2, {2, 3}, 1, true, "", ": 1BIG 2BIG 3BIG"},
      {"past the bottom", 2, {2, 3}, 5, false, kEnds, ": 2BIG 3BIG"},
      {"a boundary the sequence holds", 2, {2, 3, 4}, 3, false,
       "The well already has a well-area element on boundary 3.", ": 2BIG 3BIG 4BIG"},
      {"a fourth in a confined system", 2, {2, 3, 4}, 5, false, confined, ": 2BIG 3BIG 4BIG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    aem::GivenWell_c* well = AddWell(c.wellLayer);
    for (std::int32_t b : c.sequence) ASSERT_TRUE(aem::AddWarel(*well, Element(b, Big()), 1));
    messages.messages.clear();
    Warel_c* added = Element(c.added, Big());
    EXPECT_EQ(aem::AddWarel(*well, added, 1), c.accepted);
    if (c.text.empty()) {
      EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
    } else {
      ASSERT_EQ(messages.messages.size(), 1u);
      EXPECT_EQ(messages.messages[0].text, c.text);
    }
    if (!c.accepted) {
      EXPECT_EQ(added->Above(), nullptr);
      EXPECT_EQ(added->Below(), nullptr);
      delete added;
    }
    std::string after = ":";
    for (Warel_c* e = well->GetWarelChain(); e != nullptr; e = e->Below()) {
      after += " " + std::to_string(e->GetBoundary()) + e->GetPolygon()->Key();
      EXPECT_EQ(e->GetWell(), well);
    }
    EXPECT_EQ(after, c.after);
    aem::DeleteWell(*lists, well);
    EXPECT_EQ(WarelsOn(Big()), 0);
  }
}

TEST_F(Warels, SystemSizeAndTheTopOverAResistanceLayer) {
  Type(kModel);
  Type(kAquitards);
  Rebuild();
  // Resistance at the top of layer 1: a semi-confined system of at most four elements.
  aem::GivenWell_c* well = AddWell(1);
  for (std::int32_t b : {1, 2, 3, 4}) ASSERT_TRUE(aem::AddWarel(*well, Element(b, Big()), 1));
  Warel_c* fifth = Element(5, Big());
  EXPECT_FALSE(aem::AddWarel(*well, fifth, 1));
  delete fifth;
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Each semi-confined system of well-area elements may have only 4 warels.");
  aem::DeleteWell(*lists, well);

  // Without a leaky point at the well on the top element's bed, nothing goes above it.
  messages.messages.clear();
  aem::GivenWell_c* other = AddWell(2);
  ASSERT_TRUE(aem::AddWarel(*other, Element(2, Big()), 1));
  Warel_c* above = Element(1, Big());
  DeleteAll(FixedKind::kLeakyAquitards);
  EXPECT_FALSE(aem::AddWarel(*other, above, 1));
  delete above;
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text,
            "The top well-area element attached to this well uses resistance AT for resistance elements.\n"
            "Please add a resistance AT for leaky elements to the boundary below the current boundary.");
}

// Highlighting a given well also highlights its element on the active side of the well's own
// layer and that element's polygon; unhighlighting takes them all back.
TEST_F(Warels, AHighlightedWellShowsItsElementAndPolygonOnTheActiveSide) {
  Type(kModel);
  Type(kAquitards);
  Rebuild();
  const C small[] = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
  aem::Polygon_c* inner = aem::AddPolygon(*lists, small, 4, "SMALL");
  aem::GivenWell_c* well = AddWell(1);
  Warel_c* top = Element(1, Big());
  Warel_c* below = Element(2, inner);
  ASSERT_TRUE(aem::AddWarel(*well, top, 1));
  ASSERT_TRUE(aem::AddWarel(*well, below, 1));
  struct Case {
    std::int32_t activeLayer;
    bool activeTop;
    Warel_c* element;
    aem::Polygon_c* polygon;
  };
  // The well's layer counts, not the active one.
  for (const Case& c : {Case{1, true, top, Big()}, Case{1, false, below, inner}, Case{3, false, below, inner}}) {
    SCOPED_TRACE(std::to_string(c.activeLayer) + (c.activeTop ? " top" : " bottom"));
    values.PutILayer(c.activeLayer);
    values.PutBoundary(c.activeTop ? c.activeLayer : c.activeLayer + 1);
    well->Highlight();
    EXPECT_TRUE(lists->IsHighlighted(well));
    EXPECT_TRUE(lists->IsHighlighted(c.element));
    EXPECT_TRUE(lists->IsHighlighted(c.polygon));
    Warel_c* other = c.element == top ? below : top;
    EXPECT_FALSE(lists->IsHighlighted(other));
    EXPECT_FALSE(lists->IsHighlighted(other->GetPolygon()));
    well->Unhighlight();
    for (const aem::AEMObject_c* o : {static_cast<const aem::AEMObject_c*>(well), static_cast<const aem::AEMObject_c*>(top),
                                      static_cast<const aem::AEMObject_c*>(below), static_cast<const aem::AEMObject_c*>(Big()),
                                      static_cast<const aem::AEMObject_c*>(inner)}) {
      EXPECT_FALSE(lists->IsHighlighted(o));
    }
  }
  // A well without a sequence highlights only itself.
  aem::GivenWell_c* alone = AddWell(1);
  alone->Highlight();
  EXPECT_TRUE(lists->IsHighlighted(alone));
  EXPECT_FALSE(lists->IsHighlighted(Big()));
  alone->Unhighlight();
}

TEST_F(Warels, TheCheckReportsGapsAndMissingAquitardData) {
  Type(kModel);
  Type(kAquitards);
  Type(kThreeElements);
  Rebuild();
  EXPECT_EQ(aem::CheckWellWarels(*lists, 1), 0);
  EXPECT_TRUE(messages.messages.empty());

  // The middle element destroyed: a gap, one well reported, the sequence highlighted.
  delete Well(0)->GetWarelChain()->Below();
  EXPECT_EQ(Dump(), (std::vector<std::string>{"[W1]: 1BIG 3BIG"}));
  EXPECT_EQ(aem::CheckWellWarels(*lists, 1), 1);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text,
            "1 well(s) are missing well-area elements in their sequence - please check your model");
  EXPECT_EQ(Dump(), (std::vector<std::string>{"[W1]: 1BIG(h) 3BIG(h)"}));
  // A highlighted sequence stays out of the push and of the model file.
  PushAll();
  EXPECT_EQ(aem::ENGwacount(), 0);
  EXPECT_EQ(aem::CountWarelSequences(*lists, false), 0);

  // Without the aquitard data at the well, every element counts.
  messages.messages.clear();
  delete Well(0)->GetWarelChain()->Below();
  DeleteAll(FixedKind::kLeakyAquitards);
  DeleteAll(FixedKind::kResistanceAquitards);
  DeleteAll(FixedKind::kHeadAquitards);
  EXPECT_EQ(aem::CheckWellWarels(*lists, 1), 1);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text,
            "1 well-area element(s) do not have the proper AT elements present - please check your model");

  // Destroying the top hands the well to the element below; the only one leaves no sequence.
  messages.messages.clear();
  Warel_c* second = Element(2, Big());
  AddPoint(FixedKind::kLeakyAquitards, 1, 0);
  ASSERT_TRUE(aem::AddWarel(*Well(0), second, 1)) << messages.messages[0].text;
  delete Well(0)->GetWarelChain();
  EXPECT_EQ(Well(0)->GetWarelChain(), second);
  EXPECT_EQ(second->GetWell(), Well(0));
  delete second;
  EXPECT_EQ(Well(0)->GetWarelChain(), nullptr);
}

// A sequence the check refuses is not written; the save names it and why before anything is
// written, and writes only when the user agrees. Boundary 1 has no bed above it: the leaky
// aquitards of the beds below do not stand in for the top's resistance and head.
TEST_F(Warels, ASaveNamesTheSequencesItLeavesOut) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"the top lost its aquitard data",
       [&] {
         DeleteAll(FixedKind::kResistanceAquitards);
         DeleteAll(FixedKind::kHeadAquitards);
       },
       "no aquitard data for the element on boundary 1"},
      {"a gap", [&] { delete Well(0)->GetWarelChain()->Below(); }, "no element on boundary 2"},
  };
  const std::string path = fs::absolute("warels-left-out.dat").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Type({"RESE", "Y"});
    Type(kModel);
    Type(kAquitards);
    Type(kThreeElements);
    Rebuild();
    ASSERT_EQ(aem::CheckWellWarels(*lists, 0), 0);
    c.spoil();
    EXPECT_EQ(aem::CheckWellWarels(*lists, 0), 1);
    const std::string named = std::string("the well area elements of the well [W1] at (0, 0) on layer 1: ") + c.reason;
    {
      std::ofstream(path) << "old model\n";
    }
    view.questions.clear();
    view.answerYes = false;
    EXPECT_FALSE(lists->WriteModelFile(path));
    ASSERT_EQ(view.questions.size(), 1u);
    EXPECT_EQ(view.questions[0].title, "Save");
    EXPECT_EQ(view.questions[0].text, "These elements cannot be saved and will be missing from the file " + path +
                                          ":\n\n" + named + "\n\nSave without them?");
    EXPECT_EQ(ReadFile(path), "old model\n");

    // A selection without the well leaves nothing out.
    view.questions.clear();
    ASSERT_TRUE(lists->WriteSelectedModelFile(path));
    EXPECT_TRUE(view.questions.empty());

    view.answerYes = true;
    const std::size_t before = console.Lines().size();
    ASSERT_TRUE(lists->WriteModelFile(path));
    EXPECT_EQ(view.questions.size(), 1u);
    EXPECT_EQ(ReadFile(path).find("warel\n"), std::string::npos);
    const std::vector<std::string> report(console.Lines().begin() + static_cast<std::ptrdiff_t>(before),
                                          console.Lines().end());
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[report.size() - 2], "Wrote 0 warel sequences to the file '" + path + "'");
    EXPECT_EQ(report.back(), "Left out of the file '" + path + "': " + named);
  }
}

// Writing the selection: a selected well writes its whole sequence, with a warning when not all of
// it is selected; an element selected without its well is not written, and says so.
TEST_F(Warels, TheSelectionWriterWarnsAboutPartlySelectedSequences) {
  Type(kModel);
  Type(kAquitards);
  Type(kThreeElements);
  Type({"WELL", "LAYE 1", "GIVE", "50 50 10 0.3 [W2]", "RETU", "WARE", "LAYE 1", "POLY BIG", "WELL",
        "50 50 10 0.3 [W2]", "BOUN 1", "RETU", "RETU"});
  Rebuild();
  ASSERT_EQ(Dump(), (std::vector<std::string>{"[W1]: 1BIG 2BIG 3BIG", "[W2]: 1BIG"}));
  values.PutILayer(1);
  ASSERT_TRUE(aem::SelectGivenWell(*lists, Well(0)));
  aem::ToggleWarelSelection(*Well(0), 1, 0);  // the element on the bottom of layer 1
  aem::ToggleWarelSelection(*Well(1), 1, 1);
  EXPECT_TRUE(aem::WarelAt(*Well(1), 1, 1)->IsSelected());
  EXPECT_EQ(aem::WarelPolygonAt(*Well(0), 2, 0), Big());
  const std::string path = fs::absolute("warels-selected.dat").string();
  messages.messages.clear();
  ASSERT_TRUE(lists->WriteSelectedModelFile(path));
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("    polygon BIG\n    boundary 3\n    return\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("[W2]"), std::string::npos) << text;
  std::vector<std::string> shown;
  for (const auto& m : messages.messages) shown.push_back(m.text);
  EXPECT_EQ(shown, (std::vector<std::string>{aem::warel_msg::kOnlySelectedWells, aem::warel_msg::kSelectedWellsWritten}));
}

// The same model entered through the objects and typed as a command file for the headless program.
TEST_F(Warels, HeadsEqualThoseOfTheHeadlessProgram) {
  const std::vector<std::string> heads = {"HEAD 100 100", "HEAD -300 50", "HEAD 700 0"};
  std::ofstream script("warels-typed.cmd");
  for (const auto& l : kModel) script << l << '\n';
  for (const auto& l : kAquitards) script << l << '\n';
  for (const auto& l : kThreeElements) {
    if (l == "BOUN 3") continue;
    script << l << '\n';
  }
  script << "SOLV\nCHEC\n";
  for (const auto& l : heads) script << l << '\n';
  script << "RETU\nSTOP\n";
  script.close();
  const std::string command = "'" NURVA_HEADLESS_PATH "' warels-typed.cmd > warels-typed.out 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<std::string> expected;
  {
    std::istringstream out(ReadFile("warels-typed.out"));
    for (std::string l; std::getline(out, l);) {
      if (l.rfind("  1 ", 0) == 0) expected.push_back(l);
    }
  }
  ASSERT_EQ(expected.size(), 3u) << ReadFile("warels-typed.out");

  // The objects: the polygon and the layers from the engine, the rest made here.
  Type(kModel);
  Rebuild();
  auto point = [&](FixedKind kind, std::int32_t layer, std::int32_t boundary, C at, double value) {
    auto* p = static_cast<aem::ATSingle_c*>(aem::NewAquitard(*lists, kind));
    p->SetLayer(layer);
    p->SetBoundaryValue(boundary);
    p->Move(at);
    p->SetValue(value);
    p->PutPolygon(Big());
  };
  point(FixedKind::kResistanceAquitards, 1, 1, {-200, -200}, 500);
  point(FixedKind::kResistanceAquitards, 1, 1, {200, -200}, 600);
  point(FixedKind::kResistanceAquitards, 1, 1, {0, 250}, 700);
  point(FixedKind::kHeadAquitards, 1, 1, {-200, -200}, 65);
  point(FixedKind::kHeadAquitards, 1, 1, {200, -200}, 65);
  point(FixedKind::kHeadAquitards, 1, 1, {0, 250}, 65);
  point(FixedKind::kLeakyAquitards, 1, 1, {-200, -200}, 200);
  point(FixedKind::kLeakyAquitards, 1, 1, {200, -200}, 300);
  point(FixedKind::kLeakyAquitards, 1, 1, {0, 250}, 250);
  point(FixedKind::kLeakyAquitards, 2, 2, {0, 0}, 400);
  point(FixedKind::kLeakyAquitards, 3, 3, {0, 0}, 500);
  aem::GivenWell_c* well = AddWell(1);
  well->SetLabel("W1");
  ASSERT_TRUE(aem::AddWarel(*well, Element(1, Big()), 1));
  ASSERT_TRUE(aem::AddWarel(*well, Element(2, Big()), 1));
  PushAll();
  EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
  ASSERT_EQ(aem::ENGwacount(), 1);
  const std::size_t from = console.Lines().size();
  std::vector<std::string> typed = {"SOLV", "CHEC"};
  typed.insert(typed.end(), heads.begin(), heads.end());
  typed.push_back("RETU");
  Type(typed);
  std::vector<std::string> shown;
  for (std::size_t i = from; i < console.Lines().size(); ++i) {
    if (console.Lines()[i].rfind("  1 ", 0) == 0) shown.push_back(console.Lines()[i]);
  }
  EXPECT_EQ(shown, expected);

  // The model file holds the sequence; read by a fresh engine and written again it is the same.
  const std::string first = fs::absolute("warels-first.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(first)) << (messages.messages.empty() ? "" : messages.messages[0].text);
  const std::string written = ReadFile(first);
  EXPECT_NE(written.find("warel\n  r0 4\n  powe 6 5\n  term 11\n  fter 15\n  far 2.5\n  over 3\n"
                         "  layer 1\n  polygon BIG\n  well\n"
                         "  0 0 100 0.3 [W1]\n"
                         "    polygon BIG\n    boundary 1\n    polygon BIG\n    boundary 2\n    return\n  return\n"),
            std::string::npos)
      << written;
  const std::string second = fs::absolute("warels-second.dat").string();
  const std::string reread = "NURVA_MODEL_IN='" + first + "' NURVA_MODEL_OUT='" + second + "' '" +
                             fs::read_symlink("/proc/self/exe").string() +
                             "' --gtest_filter=Warels.RereadByAFreshEngine > warels-child.log 2>&1";
  ASSERT_EQ(std::system(reread.c_str()), 0) << written << ReadFile("warels-child.log");
  EXPECT_EQ(ReadFile(second), written);
}

TEST_F(Warels, RereadByAFreshEngine) {
  const char* in = std::getenv("NURVA_MODEL_IN");
  const char* out = std::getenv("NURVA_MODEL_OUT");
  if (in == nullptr || out == nullptr) GTEST_SKIP() << "run by Warels.HeadsEqualThoseOfTheHeadlessProgram";
  console.LoadFileIntoNURVA(in);
  EXPECT_EQ(console.ErrorCount(), 0) << testing::PrintToString(console.ErrorLines());
  Rebuild();
  EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
  ASSERT_TRUE(lists->WriteModelFile(out)) << (messages.messages.empty() ? "" : messages.messages[0].text);
}

}  // namespace

namespace {

// [SECTION] The tools over every kind the window uses
class WarelTools : public Warels {
 protected:
  void UseKinds(aem::ArrayContainer_c& l) override {
    aem::UseWells(l);
    aem::UsePolygons(l);
    aem::UseDoublets(l);
    aem::UseVarels(l);
    aem::UseAquitards(l);
    aem::UseWarels(l);
  }
  void SetUp() override {
    Warels::SetUp();
    NotePanels();
    aem::ExternalSettingsOf().autoGenerateDoublets = false;
  }
  void TearDown() override {
    aem::ExternalSettingsOf().autoGenerateDoublets = true;
    Warels::TearDown();
  }
  aem::Polygon_c* AddSquare(C centre, double half, const char* key) {
    const C nodes[] = {centre + C(-half, -half), centre + C(half, -half), centre + C(half, half),
                       centre + C(-half, half)};
    return aem::AddPolygon(*lists, nodes, 4, key);
  }
  aem::Toolkit_c toolkit{"Input"};
};

TEST_F(WarelTools, EditNearAWellOfAnotherLayerShowsItsElementAndPolygonWhileHeld) {
  Type(kModel);
  Type(kAquitards);
  Rebuild();
  aem::Polygon_c* big = Big();
  aem::Polygon_c* small = AddSquare({0, 0}, 50, "SMALL");
  aem::GivenWell_c* well = AddWell(1);
  Warel_c* top = Element(1, big);
  Warel_c* below = Element(2, small);
  ASSERT_TRUE(aem::AddWarel(*well, top, 1));
  ASSERT_TRUE(aem::AddWarel(*well, below, 1));
  values.PutILayer(2);
  values.PutBoundary(2);  // the top of layer 2: the boundary of the lower element
  lists->BuildLayerLists();
  aem::EditTool_c edit(&toolkit);
  ASSERT_TRUE(edit.MouseDown(1, 0));
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(lists->IsHighlighted(below));
  EXPECT_TRUE(lists->IsHighlighted(small));
  EXPECT_FALSE(lists->IsHighlighted(top));
  EXPECT_FALSE(lists->IsHighlighted(big));
  EXPECT_FALSE(lists->IsHighlighted(well));
  edit.MouseUp(1, 0);
  EXPECT_FALSE(lists->IsHighlighted(below));
  EXPECT_FALSE(lists->IsHighlighted(small));
  // On the well's own layer the well's panel opens instead.
  values.PutILayer(1);
  values.PutBoundary(1);
  lists->BuildLayerLists();
  ASSERT_TRUE(edit.MouseDown(1, 0));
  EXPECT_EQ(opened, std::vector<aem::AEMObject_c*>{well});
  edit.MouseUp(1, 0);
}

TEST_F(WarelTools, APolygonDropChecksVarelsDoubletsAndWellAreaElements) {
  Type(kModel);
  Type(kAquitards);
  Type({"DOUB", "LAYE 1", "ELEM", "3000 0", "3010 0", "RETU"});
  Rebuild();
  ASSERT_EQ(lists->Doublets().size(), 1u);
  // Far from polygon BIG and its aquitard data: a varel that wants them, and a well area element.
  aem::Polygon_c* big = Big();
  aem::Polygon_c* far = AddSquare({2000, 0}, 100, "FAR");
  const std::int32_t n = lists->Fixed(FixedKind::kResistanceVarels).all.Count();
  ASSERT_TRUE(aem::NewVarels(*lists, FixedKind::kResistanceVarels, n, n));
  auto* varel = static_cast<aem::MLRes_c*>(lists->Fixed(FixedKind::kResistanceVarels).all[n]);
  varel->PutPolygon(far);
  varel->SetLayer(1);
  varel->SetBoundary(1);
  varel->Move({2010, 0});
  varel->SetUseAquitardData(1);
  aem::GivenWell_c* well = AddWell(1);
  well->Move({2000, 0});
  Warel_c* element = Element(1, far);
  ASSERT_TRUE(aem::AddWarel(*well, element, 0));
  aem::AEMObject_c* doublet = lists->Doublets()[0];
  for (aem::AEMObject_c* o : std::vector<aem::AEMObject_c*>(lists->HighlightList())) lists->Unhighlight(o);
  messages.messages.clear();
  // A node of BIG, far from all of them, dragged and dropped.
  aem::PolygonJointTool_c joint(&toolkit);
  ASSERT_TRUE(joint.MouseDown(500, 500));
  joint.MouseMoved(510, 510, true);
  joint.MouseUp(520, 520);
  EXPECT_EQ(big->GetNode(2), C(520, 520));
  EXPECT_TRUE(lists->IsHighlighted(varel));
  EXPECT_TRUE(lists->IsHighlighted(element));
  EXPECT_TRUE(lists->IsHighlighted(doublet));
  std::vector<std::string> texts;
  for (const auto& m : messages.messages) texts.push_back(m.text);
  // The varels and the well area elements report; the doublets do not.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "The aquitard defaults for 1 VAREL(s) are wrong.\n\nIncorrect varels are shown in red on their "
                       "respective aquifer boundaries. Use the layer and edit tools to review.",
                       "1 well-area element(s) do not have the proper AT elements present - please check your model"}));
}

}  // namespace
