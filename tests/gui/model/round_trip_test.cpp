// Every kind the window holds, typed at the console on two layers and both sides: the model file
// (and the file of a selection of all of it) read by a fresh engine in another process without a
// single error line and written again gives the same bytes, with automatic doublets on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

#include "gui/core/External.hpp"
#include "gui/model/Aquifers.hpp"
#include "gui/model/Aquitards.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/model/DensityPoints.hpp"
#include "gui/model/Doublets.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Varels.hpp"
#include "gui/model/Warels.hpp"
#include "gui/model/Wells.hpp"
#include "tests/gui/model/engine_lists.hpp"
#include "tests/gui/model/every_kind.hpp"
#include "tests/support/fixtures.hpp"

namespace {

namespace fs = std::filesystem;
using aem::FixedKind;
using testing_support::ReadFile;

// Polygon BIG carries the aquitards and the well area elements, SMALL an inhomogeneity on both
// layers, P and Q the varels; a typed doublet lies off SMALL on each layer.
const std::vector<std::string> kEveryKind = {
    "RESE", "Y",
    "AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "RETU",
    "REFE", "-2000 0 60", "LAYE 2", "-2000 0 60", "LAYE 1", "RETU",
    "POLY", "INPU BIG", "-500 -500", "500 -500", "500 500", "-500 500", "RETU",
    "POLY", "INPU SMALL", "300 300", "400 300", "400 400", "300 400", "RETU",
    "POLY", "INPU P", "600 0", "700 0", "700 100", "600 100", "RETU",
    "POLY", "INPU Q", "600 -200", "700 -200", "700 -100", "600 -100", "RETU",
    "AQUI", "POLY SMALL", "PERM 350 350 20", "LAYE 2", "POLY SMALL", "PERM 350 350 3", "LAYE 1", "RETU",
    "GIVE", "UNIF 0.5 0", "RAIN 3e-9 10 20 100 50 30", "POND", "-100 -100 10 0.001", "RETU",
    "WELL", "LAYE 1", "GIVE", "0 0 100 0.3 [W1]", "-300 300 200 0.5 [g]", "HEAD", "300 -300 40 0.2 [h]",
    "MULT 2", "50 50 300 0.3 [m]", "LAYE 2", "GIVE", "-100 300 50 0.3 [g2]", "TWEL", "10 10 [t]", "100 0.3 0 0.2",
    "LAYE 1", "RETU",
    "LINE", "HEAD", "-700 -400 -700 400 30 [river]", "GIVE", "-600 -100 -600 100 0.5 [ditch]", "RETU",
    "ATAR", "LAYE 1", "POLY BIG", "TOP", "RRES", "-200 -200 500 [r1]", "200 -200 600", "FHEA", "0 250 45 [h1]",
    "LKUP OFF", "LRES", "10 20 250", "TOP", "MRES", "1 2 [m1]", "100 3", "200 4", "RETU", "MFHE", "3 4", "40 1",
    "RETU", "BOTT", "RRES", "-100 -100 800", "LAYE 2", "POLY SMALL", "BOTT", "RRES", "350 350 900", "LAYE 1", "RETU",
    "WARE", "LAYE 1", "POLY BIG", "WELL", "0 0 100 0.3 [W1]", "BOUN 1", "BOUN 2", "RETU", "RETU",
    "varel", "layer 1", "top", "polygon P", "resistance", "650 50 500 12 3 [R1]", "return",
    "varel", "layer 1", "lkup off", "polygon P", "leaky", "640 40 200 0.25 [L1]", "return",
    "varel", "layer 2", "top", "polygon Q", "given const", "650 -150 0.001 [C1]", "return",
    "varel", "layer 2", "bottom", "polygon Q", "given", "640 -160 0.002 [G1]", "660 -140 0.003 [G2]", "return",
    "AREL", "GIVE", "800 0 900 0 900 100 800 100 -0.0001 [infil]", "RETU",
    "string", "open", "inpu LINE", "cu", "-800 0", "-795 0", "-790 0", "cu", "-785 5", "-780 0", "r", "retu",
    "sd", "stri LINE", "head", "boun", "-799 0 30 1", "-794 0 31 1", "ret", "retu",
    "DOUB", "LAYE 1", "ORDE 6", "OVER 4", "ELEM", "-100 -400", "100 -400", "LAYE 2", "ORDE 4", "OVER 2", "ELEM", "-100 -450", "100 -450",
    "LAYE 1", "RETU",
    "VDEN", "HSCA 2", "INPU", "1 2 -10 1025", "", "LAYE 2", "INPU", "3 4 -25 1015", "LAYE 1", "RETU",
};

// The same kinds at map coordinates (UTM-like: x about 4.5e5, y 5.7e6), values and positions with
// more digits than six, labels with a blank (typed "_"); string data points of two resistances and a
// varel with the longest label, at positions a single holds only relative to the model's origin.
const std::vector<std::string> kEveryKindAtMap = {
    "RESE", "Y", "AQUI", "PERM 12.345678", "THIC 20.5", "BASE 20.25", "LAYE 2", "PERM 5.4321", "THIC 10.125",
    "BASE 0.5", "LAYE 1", "RETU", "REFE", "449999.5 5711000.25 60.123456", "LAYE 2", "449999.5 5711000.25 60.123456",
    "LAYE 1", "RETU", "POLY", "INPU BIG", "449499.5 5708499.75", "454500.75 5708499.75", "454500.75 5713500.5",
    "449499.5 5713500.5", "RETU", "POLY", "INPU SMALL", "452300.4 5711300.4", "452400.6 5711300.4",
    "452400.6 5711400.2", "452300.4 5711400.2", "RETU", "POLY", "INPU P", "452600.1 5711000.3", "452700.7 5711000.3",
    "452700.7 5711100.9", "452600.1 5711100.9", "RETU", "POLY", "INPU Q", "452600.1 5710799.7", "452700.7 5710799.7",
    "452700.7 5710899.9", "452600.1 5710899.9", "RETU", "AQUI", "POLY SMALL", "PERM 452350.5 5711350.5 20.123456",
    "LAYE 2", "POLY SMALL", "PERM 452350.5 5711350.5 3.0987654", "LAYE 1", "RETU", "GIVE", "UNIF 0.5123 7.5",
    "RAIN -3.25e-4 452100.5 5711200.5 150.25 100.75 7.5", "POND", "451899.7 5710899.3 10.5 0.0012345", "RETU",
    "WELL", "LAYE 1", "GIVE", "452000.25 5711000.75 100.123 0.3 [W1]",
    "451699.5 5711300.25 200.5 0.25 [production_w1]", "HEAD", "452300.1 5710699.8 40.123456 0.2 [h]", "MULT 2",
    "452050.3 5711050.7 300.25 0.3 [m]", "LAYE 2", "GIVE", "451899.6 5711300.6 50.125 0.3 [g2]", "TWEL",
    "452010.1 5711010.2 [t]", "100.5 0.3 0 0.2", "LAYE 1", "RETU", "LINE", "HEAD",
    "451299.6 5710599.5 451299.4 5711400.5 30.25 [river_1]", "GIVE",
    "451399.8 5710899.7 451399.6 5711100.5 0.5 [ditch]", "RETU", "ATAR", "LAYE 1", "POLY BIG", "TOP", "RRES",
    "451799.5 5710799.5 500.25 [r1]", "452200.5 5710799.5 600.5", "FHEA", "452000.5 5711250.5 45.125 [h1]",
    "LKUP OFF", "LRES", "452010.5 5711020.5 250.75", "TOP", "MRES", "452001.5 5711002.5 [m1]", "100.25 3.5",
    "200.5 4.25", "RETU", "MFHE", "452003.5 5711004.5", "40.5 1.25", "RETU", "BOTT", "RRES",
    "451899.5 5710899.5 800.5", "LAYE 2", "POLY SMALL", "BOTT", "RRES", "452350.5 5711350.5 900.25", "LAYE 1",
    "RETU", "WARE", "LAYE 1", "POLY BIG", "WELL", "452000.25 5711000.75 100.123 0.3 [W1]", "BOUN 1", "BOUN 2",
    "RETU", "RETU", "varel", "layer 1", "top", "polygon P", "resistance",
    "452650.5 5711050.5 500.25 12.125 3.5 [resist_01]", "return", "varel", "layer 1", "lkup off", "polygon P",
    "leaky", "452640.5 5711040.5 200.5 0.25 [L1]", "return", "varel", "layer 2", "top", "polygon Q", "given const",
    "452650.5 5710849.5 0.0012345 [C1]", "return", "varel", "layer 2", "bottom", "polygon Q", "given",
    "452640.5 5710839.5 0.002 [G1]", "452660.5 5710859.5 0.003 [G2]", "return", "arel", "layer 1",
    "given", "452800.5 5711000.5", "452900.5 5711000.5", "452900.5 5711100.5", "452800.5 5711100.5",
    "-0.00012345 [infil]", "return",
    "string", "open", "inpu LINE", "cu", "451199.5 5711000.25", "451204.5 5711000.25", "451209.5 5711000.25", "cu",
    "451214.5 5711005.25", "451219.5 5711000.25", "r", "retu", "sd", "stri LINE", "head", "boun",
    "451200.5 5711000.25 30.125 1.5", "451205.5 5711000.25 31.25 1.5", "ret", "retu",
    "string", "open", "inpu LINE2", "cu", "451199.5 5711100.25", "451204.5 5711100.25", "451209.5 5711100.25", "r",
    "retu", "sd", "stri LINE2", "mres", "boun",
    "451200.123 5711100.25 123.45678 234.56789 30.123456 31.234567 1.5",
    "451205.678 5711100.375 123.45678 234.56789 30.123456 31.234567 1.5", "ret", "retu",
    "varel", "layer 1", "top", "polygon Q", "resistance",
    "452650.123 5710849.567 512.34567 12.125678 3.5123456 [resist_zone_12]", "return", "DOUB", "LAYE 1", "ORDE 6",
    "OVER 4", "ELEM", "451899.5 5710599.5", "452100.5 5710599.5", "LAYE 2", "ORDE 4", "OVER 2", "ELEM",
    "451899.5 5710549.5", "452100.5 5710549.5", "LAYE 1", "RETU", "VDEN", "HSCA 2", "INPU",
    "452001.5 5711002.5 -10.25 1025.5", "", "LAYE 2", "INPU", "452003.5 5711004.5 -25.5 1015.25", "LAYE 1", "RETU",
};

class EveryKind : public objects_testing::EngineListsTest {
 protected:
  // As the window's view does.
  void UseKinds(aem::ArrayContainer_c& l) override { objects_testing::UseEveryKind(l); }
  void TearDown() override {
    aem::ExternalSettingsOf().autoGenerateDoublets = true;
    EngineListsTest::TearDown();
  }
  // Every polygon with its elements, every well with its sequence and every object of the
  // growable lists.
  void SelectEverything() {
    for (aem::AEMObject_c* p : lists->Polygons()) {
      if (p->IsSelected()) continue;
      p->ToggleSelected();
      lists->SelectedPolygons().Append(p);
    }
    for (aem::AEMObject_c* o : lists->Fixed(FixedKind::kGivenWells).all) {
      // A given well is selected on its own layer.
      auto* well = static_cast<aem::GivenWell_c*>(o);
      values.PutILayer(well->GetLayer());
      if (!well->IsSelected()) aem::SelectGivenWell(*lists, well);
      aem::SelectWarels(*well);
      values.PutILayer(1);
    }
    for (FixedKind kind : {FixedKind::kHeadWells, FixedKind::kTheisWells, FixedKind::kMultiWells}) {
      for (aem::AEMObject_c* o : lists->Fixed(kind).all) {
        if (o->IsSelected()) continue;
        o->ToggleSelected();
        lists->Fixed(kind).selected.Append(o);
      }
    }
    lists->ExtendSelection();
    for (auto* list : {&lists->Doublets(), &lists->DensityPoints(), &lists->CurviStrings()}) {
      for (aem::AEMObject_c* o : *list) {
        if (!o->IsSelected()) o->ToggleSelected();
      }
    }
  }
  bool Write(const std::string& path, bool selectedOnly) {
    if (selectedOnly) SelectEverything();
    return selectedOnly ? lists->WriteSelectedModelFile(path) : lists->WriteModelFile(path);
  }
};

// The second half, in a fresh process: open, rebuild, write again.
TEST_F(EveryKind, RereadByAFreshEngine) {
  const char* in = std::getenv("NURVA_MODEL_IN");
  const char* out = std::getenv("NURVA_MODEL_OUT");
  if (in == nullptr || out == nullptr) GTEST_SKIP() << "run by EveryKind.WritingIsAFixedPoint";
  console.LoadFileIntoNURVA(in);
  EXPECT_EQ(console.ErrorCount(), 0);
  EXPECT_TRUE(console.ErrorLines().empty()) << testing::PrintToString(console.ErrorLines());
  Rebuild();
  EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
  ASSERT_TRUE(Write(out, std::getenv("NURVA_MODEL_SELECTED") != nullptr));
  EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
}

TEST_F(EveryKind, WritingIsAFixedPoint) {
  struct Case {
    const char* what;
    bool autoDoublets;
    bool selectedOnly;
    const char* doubletBlock;  // the start of layer 1's doublet block
  };
  const Case cases[] = {
      {"whole model, automatic doublets", true, false, "doublet\n  layer 1\n  order 6\n  overspec 4\n  element\n"},
      {"whole model, typed doublets only", false, false, "doublet\n  layer 1\n  order 6\n  overspec 4\n  element\n"},
      {"selection, automatic doublets", true, true, "doublet\n  layer 1\n  order 6\n  overspec 4\n  element\n"},
      {"selection, typed doublets only", false, true, "doublet\n  layer 1\n  order 6\n  overspec 4\n  element\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    aem::ExternalSettingsOf().autoGenerateDoublets = c.autoDoublets;
    Type(kEveryKind);
    ASSERT_TRUE(console.ErrorLines().empty()) << testing::PrintToString(console.ErrorLines());
    Rebuild();
    messages.messages.clear();
    const std::string first = fs::absolute("first" + std::to_string(n) + ".dat").string();
    const std::size_t before = console.Lines().size();
    ASSERT_TRUE(Write(first, c.selectedOnly)) << (messages.messages.empty() ? "" : messages.messages[0].text);
    EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
    const std::string written = ReadFile(first);
    // Each kind on both layers, and on both sides where it has sides.
    for (const char* block :
         {"aquifer\n  layer 2\n  global\n", "reference\n  layer 2\n", "  polygon SMALL\n    perm 350",
          "well\n  layer 2\n", "atard\n  layer 1\n  polygon BIG\n  top\n", "  polygon BIG\n  top\n  rresistivity\n",
          "  bottom\n  rresistivity\n", "atard\n  layer 2\n  polygon SMALL\n  bottom\n", "varel\n  layer 2\n  top\n", "varel\n  layer 2\n  bottom\n",
          "arel\n", "warel\n  r0 4\n  powe 6 5\n  term 11\n  fter 15\n  far 2.5\n  over 3\n  layer 1\n", "vdens\n", c.doubletBlock, "doublet\n  layer 2\n  order 4\n  overspec 2\n"}) {
      EXPECT_NE(written.find(block), std::string::npos) << block << "\n--- in ---\n" << written;
    }
    // The report counts what the file holds: the typed doublets, not those the engine makes.
    std::vector<std::string> report;
    for (std::size_t i = before; i < console.Lines().size(); ++i) report.push_back(console.Lines()[i]);
    EXPECT_NE(std::find(report.begin(), report.end(), "Wrote 2 doublets the file '" + first + "'"), report.end())
        << testing::PrintToString(report);

    const std::string second = fs::absolute("second" + std::to_string(n) + ".dat").string();
    const std::string command = std::string(c.selectedOnly ? "NURVA_MODEL_SELECTED=1 " : "") + "NURVA_MODEL_IN='" +
                                first + "' NURVA_MODEL_OUT='" + second + "' '" +
                                fs::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=EveryKind.RereadByAFreshEngine > every-kind-child.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << written << ReadFile("every-kind-child.log");
    EXPECT_EQ(ReadFile(second), written);
    ++n;
  }
}

// What the engine holds but the lists do not take: the save is refused, naming the kind, each
// element (label, polygon or string, place, layer) and the way to keep the model, and the old file
// stays (a file without them would give another model). Every kind the writer refuses has a case,
// and each case names its elements; the kinds only the console enters are also named at map
// coordinates.
TEST_F(EveryKind, WhatTheListsDoNotTakeStopsTheSaveNamed) {
  struct Case {
    std::vector<std::string> lines;
    std::string kind;
    std::vector<std::string> elements;
    std::complex<double> centre = {};  // of the square /SQ, 200 wide, typed first
  };
  const std::complex<double> kMap = {452000.0, 5711000.0};
  const std::vector<Case> cases = {
      {{"NSTE 2", "VARE", "STOR POLY", "/SQ 4 4 [s1]", "0.1 1", "0.2 2", "0.3 3", "RETU", "NSTE 0"},
       aem::varel_msg::kStorageUnheld,
       {"Storage VA [s1] on polygon /SQ at (4.00, 4.00), layer 1"}},
      {{"VARE", "GIVE POLY", "/SQ 10 10 0.001", "/SQ 20 10 0.002", "GIVE CONS POLY", "/SQ 30 30 0.003", "RETU"},
       aem::varel_msg::kConstantUnheld,
       {"Given Const VA on polygon /SQ at (30.00, 30.00), layer 1 top"}},
      {{"WARE", "LAYE 2", "POLY /SQ", "WELL", "0 0 1000 0.3 [W1]", "RESI 1000", "BOUN 2", "RETU", "RETU", "LAYE 1"},
       aem::warel_msg::kUnheld,
       {"Well area elements on polygon /SQ at (0.00, 0.00), layer 2"}},
      {{"STRI", "INPU RIVER", "CU", "0 0", "10 2", "20 0", "RET", "RETU", "CURE", "STRI RIVER", "GIVE", "BOUN",
        "0 0 0.4 1", "RET", "MRES", "BOUN", "5 0 5 6 9 11 3", "RET", "RETU"},
       aem::curvi_msg::kUnheld,
       {"Given Strength String and Multi-Resistance String of RIVER with 3 nodes from (0.00, 0.00), layer 1"}},
      // Two of one kind (as Open of a file holding the model's own string makes them).
      {{"STRI", "INPU RIVER", "CU", "0 0", "10 2", "20 0", "RET", "RETU", "CURE", "STRI RIVER", "HEAD", "BOUN",
        "0 0 28 1", "RET", "STRI RIVER", "HEAD", "BOUN", "0 0 28 1", "RET", "RETU"},
       aem::curvi_msg::kUnheld,
       {"Head-Specified String and Head-Specified String of RIVER with 3 nodes from (0.00, 0.00), layer 1"}},
      // Each kind of double-root element, on both layers, with a label and without.
      {{"DROO", "IMPE", "0 -10 0 10 [wall]", "CRAC", "-30 0 -10 0 100 1 0.3 [crack]", "LEAK", "-30 20 -10 20 50 1 0.3",
        "LAYE 2", "CANA", "20 -10 20 10 30 [canal]", "DRAI", "40 -10 40 10", "RETU", "LAYE 1"},
       aem::lists_msg::kDoubleRoots,
       {"Double-Root Crack [crack] from (-30.00, 0.00) to (-10.00, 0.00), layer 1",
        "Double-Root Leaky Wall from (-30.00, 20.00) to (-10.00, 20.00), layer 1",
        "Double-Root Impermeable Wall [wall] from (0.00, -10.00) to (0.00, 10.00), layer 1",
        "Double-Root Canal [canal] from (20.00, -10.00) to (20.00, 10.00), layer 2",
        "Double-Root Drain from (40.00, -10.00) to (40.00, 10.00), layer 2"}},
      // Measured heads of a polygon's zone and of a whole layer (a command line ends their rows).
      {{"AQUI", "POLY /SQ", "MHEA", "10 10 12 [MH1]", "20 20 13", "LAYE 2", "GLOB", "MHEA", "30 30 14 [deep]",
        "LAYE 1", "RETU"},
       aem::lists_msg::kMeasuredHeads,
       {"Measured Head [MH1] on polygon /SQ at (10.00, 10.00), layer 1",
        "Measured Head on polygon /SQ at (20.00, 20.00), layer 1", "Measured Head [deep] at (30.00, 30.00), layer 2"}},
      {{"DROO", "CRAC", "452010.25 5711020.5 452030.75 5711020.5 100 1 0.3 [crack]", "RETU", "AQUI", "POLY /SQ", "MHEA",
        "452001.5 5711002.25 12.5 [MH_2]", "RETU"},
       std::string(aem::lists_msg::kDoubleRoots) + ", " + aem::lists_msg::kMeasuredHeads,
       {"Double-Root Crack [crack] from (452010.25, 5711020.50) to (452030.75, 5711020.50), layer 1",
        "Measured Head [MH 2] on polygon /SQ at (452001.50, 5711002.25), layer 1"},
       kMap},
  };
  const std::string target = fs::absolute("model.dat").string();
  std::vector<std::string> covered;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_FALSE(c.elements.empty());
    Type(objects_testing::kTwoLayers);
    std::vector<std::string> square = {"POLY", "INPUT /SQ"};
    for (const std::complex<double> corner : {std::complex<double>(-100, -100), std::complex<double>(100, -100),
                                              std::complex<double>(100, 100), std::complex<double>(-100, 100)}) {
      const std::complex<double> at = c.centre + corner;
      square.push_back(std::to_string(at.real()) + " " + std::to_string(at.imag()));
    }
    square.emplace_back("RETU");
    Type(square);
    Type(c.lines);
    ASSERT_TRUE(console.ErrorLines().empty()) << testing::PrintToString(console.ErrorLines());
    Rebuild();
    ExpectSaveRefused(target, c.kind, c.elements);
    covered.push_back(c.kind);
  }
  for (const std::string& kind : lists->KindsTheSaveRefuses()) {
    EXPECT_NE(std::find(covered.begin(), covered.end(), kind), covered.end()) << kind << ": no case";
  }
}

// The settings the well area elements are built with are part of the model: written with them and
// read back by a fresh engine as held.
TEST_F(EveryKind, TheWarelSettingsAreWrittenWithTheElements) {
  Type(kEveryKind);
  Type({"WARE", "R0 3", "POWE 4 2", "TERM 8", "FTER 20", "FAR 3", "OVER 2", "RETU"});
  ASSERT_TRUE(console.ErrorLines().empty()) << testing::PrintToString(console.ErrorLines());
  Rebuild();
  const std::string first = fs::absolute("settings1.dat").string();
  ASSERT_TRUE(Write(first, false)) << (messages.messages.empty() ? "" : messages.messages[0].text);
  const std::string written = ReadFile(first);
  EXPECT_NE(written.find("warel\n  r0 3\n  powe 4 2\n  term 8\n  fter 20\n  far 3\n  over 2\n  layer 1\n"),
            std::string::npos)
      << written;
  const std::string second = fs::absolute("settings2.dat").string();
  const std::string command = "NURVA_MODEL_IN='" + first + "' NURVA_MODEL_OUT='" + second + "' '" +
                              fs::read_symlink("/proc/self/exe").string() +
                              "' --gtest_filter=EveryKind.RereadByAFreshEngine > settings-child.log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << written << ReadFile("settings-child.log");
  EXPECT_EQ(ReadFile(second), written);
  // The taper's settings outlive a model reset: the tests after this one get the loaded ones.
  Type({"WARE", "R0 4", "POWE 6 5", "RETU"});
}

// A layer that an element menu opens (no aquifer value typed for it) is a layer of the model: the
// file holds it, before and after a rebuild of the lists.
TEST_F(EveryKind, ALayerOpenedInAnElementMenuIsWritten) {
  Type({"RESE", "Y", "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU"});
  Rebuild();
  Type({"LINE", "LAYE 2", "RETU"});
  ASSERT_EQ(aem::ENGlayercount(), 2);
  Rebuild();
  const std::string target = fs::absolute("layers.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(target)) << (messages.messages.empty() ? "" : messages.messages[0].text);
  const std::string written = ReadFile(target);
  EXPECT_NE(written.find("aquifer\n  layer 2\n  global\n"), std::string::npos) << written;
}

// At map coordinates: the model file written, read by a fresh engine and written again, then once
// more: the second and third files are the same bytes, every line of the three is within the 80
// columns the engine reads, and the three give the same heads (to the digits the check prints).
TEST_F(EveryKind, MapCoordinatesReadBackAsHeld) {
  Type(kEveryKindAtMap);
  ASSERT_TRUE(console.ErrorLines().empty()) << testing::PrintToString(console.ErrorLines());
  Rebuild();
  messages.messages.clear();
  std::vector<std::string> files = {fs::absolute("map1.dat").string(), fs::absolute("map2.dat").string(),
                                    fs::absolute("map3.dat").string()};
  ASSERT_TRUE(Write(files[0], false)) << (messages.messages.empty() ? "" : messages.messages[0].text);
  for (std::size_t i = 1; i < files.size(); ++i) {
    const std::string command = "NURVA_MODEL_IN='" + files[i - 1] + "' NURVA_MODEL_OUT='" + files[i] + "' '" +
                                fs::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=EveryKind.RereadByAFreshEngine > map-child.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(files[i - 1]) << ReadFile("map-child.log");
  }
  const std::string second = ReadFile(files[1]);
  EXPECT_EQ(ReadFile(files[2]), second);
  // Values and labels as typed, in their shortest words (where the engine holds them as typed).
  for (const char* held : {"    perm 12.345678\n", " 100.123 0.3 [W1]\n", " 200.5 0.25 [production_w1]\n",
                           "  452650.5 5711050.5 500.25 12.125 3.5 [resist_01]\n",
                           "  rain -0.000325 452100.5 5711200.5 150.25 100.75 "}) {
    EXPECT_NE(second.find(held), std::string::npos) << held << "\n--- in ---\n" << second;
  }
  std::vector<std::vector<std::string>> heads;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    std::istringstream lines(ReadFile(file));
    for (std::string l; std::getline(lines, l);) EXPECT_LE(l.size(), 80u) << l;
    std::ofstream script("map-heads.cmd");
    script << ReadFile(file) << "SOLV\nCHEC\n";
    for (const char* at : {"452100 5711100", "452350 5711350", "451550 5710600", "452650 5711050", "451800 5711010"}) {
      script << "HEAD " << at << '\n';
    }
    script << "RETU\nSTOP\n";
    script.close();
    const std::string command = "'" NURVA_HEADLESS_PATH "' map-heads.cmd > map-heads.out 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = ReadFile("map-heads.out");
    EXPECT_EQ(out.find("+++"), std::string::npos) << out;
    std::vector<std::string> found;
    std::istringstream outLines(out);
    for (std::string l; std::getline(outLines, l);) {
      if (l.rfind("  1 ", 0) == 0 || l.rfind("  2 ", 0) == 0) found.push_back(l);
    }
    EXPECT_FALSE(found.empty()) << out;
    heads.push_back(found);
  }
  EXPECT_EQ(heads[1], heads[0]);
  EXPECT_EQ(heads[2], heads[0]);
}

// A line longer than the engine reads (a well whose position, values and label all take their
// longest words: its position as the single held once the origin has settled at the first use)
// refuses the save with the line named: the old file is kept, nothing reported.
TEST_F(EveryKind, ALineTooLongForTheEngineStopsTheSave) {
  Type({"RESE", "Y", "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "WELL", "GIVE",
        "-0.0123456789 -0.0123456789 -1.23456789e-10 1.23456789e-10 [abcdefghijklmn]", "RETU", "CHEC", "RETU"});
  // CHEC before a solve says only that the model is not solved (two lines).
  std::vector<std::string> errors = console.ErrorLines();
  ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(errors);
  EXPECT_EQ(errors[0].rfind("+++THE MODEL IS NOT SOLVED SINCE IT WAS TYPED OR CHANGED", 0), 0u) << errors[0];
  Rebuild();
  messages.messages.clear();
  const std::string target = fs::absolute("long.dat").string();
  {
    std::ofstream(target) << "old model\n";
  }
  const std::size_t before = console.Lines().size();
  EXPECT_FALSE(Write(target, false));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].title, "Error");
  const std::string& text = messages.messages[0].text;
  EXPECT_EQ(text.rfind("The file " + target + " was not written: its line ", 0), 0u) << text;
  EXPECT_NE(text.find(" is longer than the 80 characters a model file line may have:\n  -0.01234567"), std::string::npos)
      << text;
  EXPECT_NE(text.find(" [abcdefghijklmn]"), std::string::npos) << text;
  EXPECT_EQ(ReadFile(target), "old model\n");
  for (std::size_t i = before; i < console.Lines().size(); ++i) EXPECT_NE(console.Lines()[i].rfind("Wrote ", 0), 0u);
}

}  // namespace
