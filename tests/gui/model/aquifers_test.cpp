// Aquifers against the real engine: the global aquifers of each layer, inhomogeneities pushed as
// zones and property points and rebuilt (points of one polygon and layer merged, AREL polygons not
// counted), a reused inhomogeneity that takes only the properties the engine still has, and the
// model file round trip through a fresh engine.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/External.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/Aquifers.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Doublets.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/tools/AquiferTools.hpp"
#include "tests/gui/model/engine_lists.hpp"
#include "tests/support/fixtures.hpp"

namespace {

namespace fs = std::filesystem;
using C = std::complex<double>;
using aem::InfAquifer_c;
using aem::PolyAquifer_c;
using objects_testing::kTwoLayers;
using testing_support::ReadFile;

// The two polygons lie 10 apart. (5, 5) is inside the square, and (15, 5) in the gap belongs to
// neither, which the panel test uses for a point outside.
const std::vector<C> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<C> kArel = {{20, 0}, {30, 0}, {30, 10}, {20, 10}};

// The tests move data three ways: Type sends command lines to the engine, Rebuild makes the lists
// from what the engine holds, and Push sends the lists back to it. Checks therefore read the
// engine through its own routines as well as the objects, so that a value kept on one side alone
// is noticed.
class Aquifers : public objects_testing::EngineListsTest {
 protected:
  void UseKinds(aem::ArrayContainer_c& l) override {
    aem::UsePolygons(l);
    aem::UseAquifers(l);
    aem::UseDoublets(l);  // the engine makes the zones' doublets when it reads the file
    NotePanels();
  }
  // Marks the aquifers as changed itself, so a test may edit objects through their setters and
  // push without depending on a mark from elsewhere. What the push prints is caught in pushed,
  // where a test can look for the routine that ran.
  void Push() {
    values.MarkChanged(aem::kChangeAquifers);
    testing::internal::CaptureStdout();
    lists->ToNURVA();
    pushed = testing::internal::GetCapturedStdout();
  }
  // A missing index makes at() throw, which fails the test instead of reading past the list. The
  // cast is not checked, so it relies on the list holding this one kind.
  InfAquifer_c* Global(std::size_t i) { return static_cast<InfAquifer_c*>(lists->GlobalAquifers().at(i)); }
  PolyAquifer_c* Inhomogeneity(std::size_t i) { return static_cast<PolyAquifer_c*>(lists->AquiferPolygons().at(i)); }
  // An AREL polygon first, then the square with an inhomogeneity of base 5 and porosity 0.2 on
  // layer 1 at (5, 5).
  PolyAquifer_c* AddSquareInhomogeneity() {
    // The AREL polygon comes first on purpose. If it were counted, the square would be polygon 2
    // in the engine; the tests expect P1.
    aem::AddPolygon(*lists, kArel.data(), 4, "AREL");
    square = aem::AddPolygon(*lists, kSquare.data(), 4, "SQ");
    PolyAquifer_c* a = aem::NewPolyAquifer(*lists);
    a->SetLayer(1);
    a->Move({5, 5});
    a->SetBase(5.0);
    // A value and its set flag are separate. The push takes the flagged properties, so these two
    // flags give two property points, and a value without its flag would not reach the engine.
    a->SetBaseSet(1);
    a->SetPorosity(0.2);
    a->SetPorositySet(1);
    a->PutPolygon(square);
    return a;
  }
  // Kind, layer, polygon number and value of every property point of the engine.
  std::vector<std::string> EngineProperties() {
    std::vector<std::string> lines;
    // The engine numbers its property points from 1, so the count itself is the last valid index.
    for (std::int32_t i = 1; i <= aem::ENGaqnumproperties(); ++i) {
      std::int32_t kind = 0, layer = 0, polygon = 0;
      double value = 0;
      C at;
      aem::ENGaqgetproperty(kind, layer, polygon, i, value, at);
      char b[100];
      // In the texts the tests expect, k1 is the conductivity, k3 the base and k4 the porosity.
      // The last pair is the point at which the property was entered.
      std::snprintf(b, sizeof b, "k%d L%d P%d %g (%g %g)", kind, layer, polygon, value, at.real(), at.imag());
      lines.push_back(b);
    }
    return lines;
  }
  // Null until AddSquareInhomogeneity has run.
  aem::Polygon_c* square = nullptr;
  std::string pushed;
};

TEST_F(Aquifers, OneGlobalAquiferPerLayer) {
  aem::NewInfAquifer(*lists);
  aem::NewInfAquifer(*lists);
  aem::NewInfAquifer(*lists);  // a third left from before goes
  Type(kTwoLayers);
  Rebuild();
  ASSERT_EQ(lists->GlobalAquifers().size(), 2u);
  struct Layer {
    std::int32_t layer;
    double base, conductivity, thickness;
  };
  // The list is in layer order, so layer n stands at index n - 1.
  for (const Layer c : {Layer{1, 20, 10, 20}, Layer{2, 0, 5, 10}}) {
    const InfAquifer_c* g = Global(c.layer - 1);
    EXPECT_EQ(g->GetLayer(), c.layer);
    EXPECT_EQ(g->GetBase(), c.base);
    EXPECT_EQ(g->GetConductivity(), c.conductivity);
    EXPECT_EQ(g->GetThickness(), c.thickness);
    EXPECT_EQ(g->GetPropertiesSet() & 1, 1);
  }
  EXPECT_EQ(aem::FindInfAquifer(*lists, 2), Global(1));

  // Pushed back last to first, and a changed conductivity reaches the engine.
  Global(1)->SetConductivity(7.5);
  Push();
  // The captured output shows that the push went through the aquifer routine, which a check of the
  // value alone would not.
  EXPECT_NE(pushed.find("     arrays->PutAquifers()\n"), std::string::npos);
  double base = 0, k = 0, h = 0, n = 0;
  std::int32_t set = 0;
  // Read back from the engine, not from the object, as the object held 7.5 before the push too.
  aem::ENGaqgetlayer(2, base, k, h, n, set);
  EXPECT_EQ(k, 7.5);
  EXPECT_FALSE(values.IsChanged(aem::kChangeAquifers));
}

// A file written before any rebuild still holds the engine's layers.
TEST_F(Aquifers, AFileBeforeTheFirstRebuildKeepsTheLayers) {
  Type(kTwoLayers);
  // No rebuild has run and the list is empty, so the text for layer 2 below can come from nowhere
  // but the engine.
  ASSERT_TRUE(lists->GlobalAquifers().empty());
  const std::string path = fs::absolute("aquifers-early.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(path));
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("aquifer\n  layer 2\n  global\n    base 0\n    perm 5\n"), std::string::npos)
      << text;
}

TEST_F(Aquifers, InhomogeneityPushedAndRebuilt) {
  Type(kTwoLayers);
  Rebuild();
  PolyAquifer_c* a = AddSquareInhomogeneity();
  Push();
  // Two of four properties, base before porosity, on the first polygon that is not AREL.
  EXPECT_EQ(EngineProperties(), (std::vector<std::string>{"k3 L1 P1 5 (5 5)", "k4 L1 P1 0.2 (5 5)"}));

  // Raised by hand, as no command is typed between the push and this rebuild that would touch the
  // aquifers.
  aem::ENGaqsetchanged(1);
  Rebuild();
  ASSERT_EQ(lists->AquiferPolygons().size(), 1u);
  // The rebuild fills the existing object again instead of making a new one, so a pointer held
  // across it, like a here, stays good.
  EXPECT_EQ(Inhomogeneity(0), a);
  EXPECT_EQ(a->GetBaseSet(), 1);
  EXPECT_EQ(a->GetPorositySet(), 1);
  // The sum is 0 only when neither flag is set: the rebuild must not turn the two unset properties
  // into set ones.
  EXPECT_EQ(a->GetConductivitySet() + a->GetThicknessSet(), 0);
  EXPECT_EQ(a->GetPolygon(), square);

  // The same polygon on layer 2 makes a second object.
  PolyAquifer_c* b = aem::NewPolyAquifer(*lists);
  b->SetLayer(2);
  b->Move({4, 4});
  b->SetThickness(3.0);
  b->SetThicknessSet(1);
  b->PutPolygon(square);
  Push();
  // Three points: base and porosity on layer 1 and the thickness on layer 2. The rebuild merges
  // those of one polygon and layer, so they come back as two objects and not as three.
  EXPECT_EQ(aem::ENGaqnumproperties(), 3);
  aem::ENGaqsetchanged(1);
  Rebuild();
  ASSERT_EQ(lists->AquiferPolygons().size(), 2u);
  EXPECT_EQ(Inhomogeneity(1)->GetLayer(), 2);
  EXPECT_EQ(Inhomogeneity(1)->PropertyCount(), 1);
}

TEST_F(Aquifers, ARebuildDoesNotBringBackAPropertyTheEngineDropped) {
  Type(kTwoLayers);
  Rebuild();
  PolyAquifer_c* a = AddSquareInhomogeneity();
  Push();
  // The engine now holds only the porosity of the zone.
  aem::ENGaqclearzones();
  // The zone's number is needed for the property point, which is tied to its zone by it.
  const std::int32_t zone = aem::ENGaqaddzone(1, 1);
  aem::ENGaqaddproperty(aem::kAquiferPorosity, 1, zone, 0.25, {5, 5});
  aem::ENGaqsetchanged(1);
  Rebuild();
  ASSERT_EQ(lists->AquiferPolygons().size(), 1u);
  EXPECT_EQ(Inhomogeneity(0), a);
  // The object is the one that had its base flagged before the push. Its old flags have to be
  // cleared when it is reused, or the dropped base would go back to the engine with the next push.
  EXPECT_EQ(a->GetBaseSet(), 0);
  EXPECT_EQ(a->GetPorositySet(), 1);
  // 0.25 differs from the 0.2 set before, so it must have come from the engine. It is exact in
  // binary, so a plain comparison will do.
  EXPECT_EQ(a->GetPorosity(), 0.25);
}

TEST_F(Aquifers, RereadByAFreshEngine) {
  const char* in = std::getenv("NURVA_MODEL_IN");
  const char* out = std::getenv("NURVA_MODEL_OUT");
  // The second half of the round trip. In an ordinary run the two variables are not set and the
  // test skips itself; the parent test sets them and runs it alone in a child process, whose exit
  // code tells the parent about a failure.
  if (in == nullptr || out == nullptr) GTEST_SKIP() << "run by Aquifers.ModelFileRoundTrip";
  console.LoadFileIntoNURVA(in);
  EXPECT_EQ(console.ErrorCount(), 0) << testing::PrintToString(console.ErrorLines());
  Rebuild();
  ASSERT_TRUE(lists->WriteModelFile(out)) << (messages.messages.empty() ? "" : messages.messages[0].text);
}

TEST_F(Aquifers, ModelFileRoundTrip) {
  Type(kTwoLayers);
  Rebuild();
  AddSquareInhomogeneity();
  Push();
  const std::string first = fs::absolute("aquifers-first.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(first)) << (messages.messages.empty() ? "" : messages.messages[0].text);
  const std::string written = ReadFile(first);
  EXPECT_NE(written.find("aquifer\n  layer 1\n  global\n    base 20\n    perm 10\n"), std::string::npos)
      << written;
  // A property line of an inhomogeneity gives the point first and the value last: "base 5 5 5" is
  // base 5 at (5, 5), and "por 5 5 0.2" is porosity 0.2 at the same point. The polygon is named by
  // its label, not by its number.
  EXPECT_NE(written.find("aquifer\n  order 6\n  overspec 4\n  layer 1\n  polygon SQ\n"
                         "    base 5 5 5\n    por 5 5 0.2\n  return\n"),
            std::string::npos)
      << written;
  const std::string second = fs::absolute("aquifers-second.dat").string();
  // The running test program is started again through /proc/self/exe with a filter for one test,
  // so the file is read by an engine that holds nothing from this process. The paths are quoted
  // for the shell, and the child's output goes to a log that is shown if it fails.
  const std::string command = "NURVA_MODEL_IN='" + first + "' NURVA_MODEL_OUT='" + second + "' '" +
                              fs::read_symlink("/proc/self/exe").string() +
                              "' --gtest_filter=Aquifers.RereadByAFreshEngine > aquifers-child.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << written << ReadFile("aquifers-child.log");
  // Compared as whole texts: reading the file and writing it again must not change a character.
  EXPECT_EQ(ReadFile(second), written);

  aem::ExternalSettingsOf().autoGenerateDoublets = false;
  ASSERT_TRUE(lists->WriteModelFile(first));
  const std::string manual = ReadFile(first);
  // Put back before the check on the text, because the setting lives outside this test's lists.
  aem::ExternalSettingsOf().autoGenerateDoublets = true;
  // In the file written above the block goes straight from "aquifer" to its layer. With automatic
  // doublets off, "auto off" comes before the layer line.
  EXPECT_NE(manual.find("aquifer\n  auto off\n  layer 1\n"), std::string::npos) << manual;
}

// Layer and ends of every doublet of the engine, in its order.
std::vector<std::string> EngineDoublets() {
  std::vector<std::string> lines;
  for (std::int32_t i = 1; i <= aem::ENGdbcount(); ++i) {
    std::int32_t layer = 0, order = 0, overspec = 0;
    C start, end;
    aem::ENGdbget(i, layer, start, end, order, overspec);
    // Order and overspec come with the call but stay out of the text, so doublets are compared by
    // layer and ends alone. The direction counts: a side with its ends swapped is a different
    // line.
    char b[120];
    std::snprintf(b, sizeof b, "L%d (%g %g)-(%g %g)", layer, start.real(), start.imag(), end.real(), end.imag());
    lines.push_back(b);
  }
  return lines;
}

// The second half, in a fresh process: open the file and list the engine's doublets.
TEST_F(Aquifers, DoubletsOfTheReopenedModel) {
  const char* in = std::getenv("NURVA_MODEL_IN");
  const char* out = std::getenv("NURVA_MODEL_OUT");
  if (in == nullptr || out == nullptr) GTEST_SKIP() << "run by Aquifers.TypedDoubletsOutliveTheInhomogeneitysEdits";
  console.LoadFileIntoNURVA(in);
  EXPECT_EQ(console.ErrorCount(), 0);
  EXPECT_TRUE(console.ErrorLines().empty()) << testing::PrintToString(console.ErrorLines());
  // One line for each doublet, in the engine's order. The parent test builds the same lines from
  // the model it expects and compares the whole file.
  std::ofstream file(out);
  for (const std::string& line : EngineDoublets()) file << line << "\n";
}

// With automatic doublets the engine makes the inhomogeneity's doublets again when the edited
// aquifers are pushed, and drops the typed one: it goes back, the doublets made for the polygon
// before the edit leave the lists, and the file reopens as the model the engine holds.
TEST_F(Aquifers, TypedDoubletsOutliveTheInhomogeneitysEdits) {
  struct Case {
    const char* what;
    std::function<void(aem::Polygon_c&, PolyAquifer_c&)> edit;
    // The category to push depends on what the edit touched: moving the polygon or a node goes out
    // as a polygon change, a new property or a deletion as an aquifer change.
    std::int32_t category;
    std::vector<std::string> sides;  // the engine's doublets along the inhomogeneity afterwards
  };
  // The sides run from node to node in the order the nodes are typed, and the last one closes the
  // polygon back to the first.
  const std::vector<std::string> square = {"L1 (0 0)-(10 0)", "L1 (10 0)-(10 10)", "L1 (10 10)-(0 10)",
                                           "L1 (0 10)-(0 0)"};
  // The four edits differ in what happens to the sides. A property leaves them where they are;
  // moving the polygon shifts all four by 100; moving node 2 from (10, 10) to (15, 15) changes the
  // two sides that meet there; deleting the inhomogeneity leaves none.
  const Case cases[] = {
      {"a property changed", [](aem::Polygon_c&, PolyAquifer_c& a) { a.SetConductivity(7.0); },
       aem::kChangeAquifers, square},
      {"the polygon moved",
       [](aem::Polygon_c& p, PolyAquifer_c& a) {
         // The polygon and the inhomogeneity's point are moved by the same amount, so the point at
         // (5, 5) is still inside when it reaches (105, 5).
         for (std::int32_t i = 0; i < p.GetNodeCount(); ++i) p.SetNode(i, p.GetNode(i) + C(100, 0));
         a.Move(a.GetPosition() + C(100, 0));
       },
       aem::kChangePolygons,
       {"L1 (100 0)-(110 0)", "L1 (110 0)-(110 10)", "L1 (110 10)-(100 10)", "L1 (100 10)-(100 0)"}},
      {"a node moved", [](aem::Polygon_c& p, PolyAquifer_c&) { p.SetNode(2, {15, 15}); }, aem::kChangePolygons,
       {"L1 (0 0)-(10 0)", "L1 (10 0)-(15 15)", "L1 (15 15)-(0 10)", "L1 (0 10)-(0 0)"}},
      {"the inhomogeneity deleted", [this](aem::Polygon_c&, PolyAquifer_c& a) { lists->DeleteObject(&a); },
       aem::kChangeAquifers, {}},
  };
  // Lies away from the square and from the places it is moved to, so it cannot be taken for a side
  // in any of the cases.
  const std::string typed = "L1 (20 20)-(30 20)";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a reset engine with the layers typed again, so no doublet of the case
    // before can be counted here.
    Type({"RESE", "Y"});
    Type(kTwoLayers);
    // "PERM 5 5 20" enters the conductivity 20 at the point (5, 5). The doublet typed after it
    // carries its own order and overspec, which the file must give back.
    Type({"POLY", "INPU SQ", "0 0", "10 0", "10 10", "0 10", "RETU", "AQUI", "POLY SQ", "PERM 5 5 20", "RETU",
          "DOUB", "LAYE 1", "ORDE 6", "OVER 4", "ELEM", "20 20", "30 20", "RETU"});
    ASSERT_TRUE(console.ErrorLines().empty()) << testing::PrintToString(console.ErrorLines());
    Rebuild();
    // Four sides made by the engine for the square, and the typed one.
    ASSERT_EQ(lists->Doublets().size(), 5u);
    ASSERT_EQ(lists->AquiferPolygons().size(), 1u);
    c.edit(*static_cast<aem::Polygon_c*>(Inhomogeneity(0)->GetPolygon()), *Inhomogeneity(0));
    // Before the push the lists still hold the doublets made for the polygon as it was: a save
    // leaves them out all the same.
    EXPECT_EQ(aem::CountWrittenDoublets(*lists, false), 1);
    PushCategory(c.category);
    ASSERT_TRUE(console.ErrorLines().empty()) << testing::PrintToString(console.ErrorLines());

    // The engine and the lists hold the sides and the typed doublet.
    std::vector<std::string> model = c.sides;
    // The typed doublet comes last: it goes back after the engine has made the sides again.
    model.push_back(typed);
    EXPECT_EQ(EngineDoublets(), model);
    std::vector<std::string> listed;
    for (aem::AEMObject_c* o : lists->Doublets()) {
      const auto* d = static_cast<aem::Doublet_c*>(o);
      char b[120];
      std::snprintf(b, sizeof b, "L%d (%g %g)-(%g %g)", d->GetLayer(), d->GetStart().real(), d->GetStart().imag(),
                    d->GetEnd().real(), d->GetEnd().imag());
      listed.push_back(b);
    }
    // The lists must agree with the engine in order as well as in content. A side left over from
    // before the edit would show up here as an extra line.
    EXPECT_EQ(listed, model);

    // The file holds the typed doublet only; a fresh engine reads it into the same model.
    const std::string path = fs::absolute("typed-doublets" + std::to_string(n) + ".dat").string();
    // The case number is part of the file name, so the files of one case are not overwritten by
    // the next.
    ASSERT_TRUE(lists->WriteModelFile(path));
    const std::string written = ReadFile(path);
    EXPECT_NE(written.find("doublet\n  layer 1\n  order 6\n  overspec 4\n  element\n"
                           "    20 20\n"
                           "    30 20\n  return\n"),
              std::string::npos)
        << written;
    // The first and the last match are the same place, so there is a single doublet block. A
    // second one would mean that a side was written as well, and the engine would then have it
    // twice on reading.
    EXPECT_EQ(written.find("doublet\n"), written.rfind("doublet\n")) << written;
    EXPECT_EQ(aem::CountWrittenDoublets(*lists, false), 1);
    const std::string reopened = fs::absolute("typed-doublets" + std::to_string(n) + ".txt").string();
    const std::string command = "NURVA_MODEL_IN='" + path + "' NURVA_MODEL_OUT='" + reopened + "' '" +
                                fs::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=Aquifers.DoubletsOfTheReopenedModel > typed-doublets-child.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << written << ReadFile("typed-doublets-child.log");
    std::string expected;
    for (const std::string& line : model) expected += line + "\n";
    // The file holds the typed doublet alone, yet the sides must be in this list again: the fresh
    // engine makes them while it reads the polygon and the inhomogeneity.
    EXPECT_EQ(ReadFile(reopened), expected) << written;
    ++n;
  }
}

// [SECTION] Panels
TEST_F(Aquifers, GlobalPanelRefusesNumbersThatAreNotAndNonPositiveConductivityOrThickness) {
  Type(kTwoLayers);
  Rebuild();
  InfAquifer_c* g = Global(0);
  // The fields are texts as the panel shows them, with three decimals for ordinary values. They
  // serve as the valid starting point for the cases below.
  const aem::GlobalAquiferFields shown = aem::GlobalAquiferFieldsOf(*g);
  EXPECT_EQ(shown.base, "20.000");
  EXPECT_EQ(shown.conductivity, "10.000");
  struct Case {
    // A pointer to member, so that a row of the table can name the field it overwrites.
    std::string aem::GlobalAquiferFields::*field;
    const char* text;
    const char* error;
  };
  // The limits are those of float. The largest is about 3.403e38, so 3.5e38 is refused as no
  // number. The smallest normal value is about 1.175e-38, so 1.1e-38 and 1e-40 count as not above
  // 0, and 1e-320 becomes 0 outright.
  const Case cases[] = {
      {&aem::GlobalAquiferFields::conductivity, "0", "Hydraulic Cond.: the value must be greater than 0."},
      {&aem::GlobalAquiferFields::conductivity, "-3", "Hydraulic Cond.: the value must be greater than 0."},
      {&aem::GlobalAquiferFields::thickness, "0.0", "Thickness: the value must be greater than 0."},
      {&aem::GlobalAquiferFields::thickness, "-1e3", "Thickness: the value must be greater than 0."},
      {&aem::GlobalAquiferFields::base, "ten", "Base: 'ten' is not a number."},
      {&aem::GlobalAquiferFields::porosity, "0.3x", "Porosity: '0.3x' is not a number."},
      {&aem::GlobalAquiferFields::conductivity, "", "Hydraulic Cond.: '' is not a number."},
      // Kept in single precision: beyond its range no number, as 1e400 is none; a tiny value that
      // becomes 0 or a subnormal there not above 0.
      {&aem::GlobalAquiferFields::conductivity, "1e400", "Hydraulic Cond.: '1e400' is not a number."},
      {&aem::GlobalAquiferFields::conductivity, "3.5e38", "Hydraulic Cond.: '3.5e38' is not a number."},
      {&aem::GlobalAquiferFields::base, "-1e300", "Base: '-1e300' is not a number."},
      {&aem::GlobalAquiferFields::thickness, "1e-320", "Thickness: the value must be greater than 0."},
      {&aem::GlobalAquiferFields::thickness, "1e-40", "Thickness: the value must be greater than 0."},
      {&aem::GlobalAquiferFields::porosity, "4.9e-324", "Porosity: the value must be greater than 0."},
      {&aem::GlobalAquiferFields::conductivity, "1.1e-38", "Hydraulic Cond.: the value must be greater than 0."},
  };
  for (const Case& c : cases) {
    // Starts from the valid fields again, so a refusal can be due only to the one field replaced.
    aem::GlobalAquiferFields fields = shown;
    fields.*c.field = c.text;
    std::string error;
    EXPECT_EQ(aem::ApplyGlobalAquiferPanel(*lists, *g, fields, error), aem::PanelOutcome::kRefused) << c.text;
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(g->GetConductivity(), 10.0);
  EXPECT_EQ(g->GetThickness(), 20.0);
  // A refusal must come before anything is stored: neither the object nor the aquifer category may
  // be marked, or the next push would carry it.
  EXPECT_FALSE(g->IsChanged());
  EXPECT_FALSE(values.IsChanged(aem::kChangeAquifers));

  // A small conductivity is shown so that OK with the fields as shown keeps it.
  g->SetConductivity(1.5e-5);
  // With three decimals this would read 0.000, and pressing OK without an edit would then be
  // refused as not above 0. A value this small is therefore shown with an exponent.
  EXPECT_EQ(aem::GlobalAquiferFieldsOf(*g).conductivity, "1.5e-05");
}

TEST_F(Aquifers, GlobalPanelEntersAndPushesTheLayer) {
  Type(kTwoLayers);
  Rebuild();
  InfAquifer_c* g = Global(1);
  aem::GlobalAquiferFields fields = aem::GlobalAquiferFieldsOf(*g);
  fields.conductivity = "2.5";
  fields.porosity = "0.35";
  std::string error;
  testing::internal::CaptureStdout();
  EXPECT_EQ(aem::ApplyGlobalAquiferPanel(*lists, *g, fields, error), aem::PanelOutcome::kDone) << error;
  // The panel pushes on its own, and the text that prints is caught and dropped.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(g->GetConductivity(), 2.5);
  // 0.35 has no exact binary form, so the float rounding shows and the expected value needs the
  // same cast; 2.5 is exact and needs none.
  EXPECT_EQ(g->GetPorosity(), static_cast<double>(0.35f)) << "edited in single precision";
  EXPECT_EQ(g->GetPropertiesSet(), 1);
  double base = 0, k = 0, h = 0, n = 0;
  std::int32_t set = 0;
  // The engine is asked directly. The panel pushes at once, unlike the inhomogeneity's panel,
  // which leaves that to the next push.
  aem::ENGaqgetlayer(2, base, k, h, n, set);
  EXPECT_EQ(k, 2.5);
  EXPECT_NE(set, 0);
  EXPECT_FALSE(values.IsChanged(aem::kChangeAquifers)) << "pushed";
  EXPECT_FALSE(console.ErrorDisplayOff());
}

// A porosity is taken in (0, 1] only, by the layer's panel and by an inhomogeneity's; a refused one
// leaves the aquifer and the engine as they were.
TEST_F(Aquifers, BothPanelsTakeAPorosityAboveZeroAndAtMostOne) {
  Type(kTwoLayers);
  Rebuild();
  PolyAquifer_c* a = AddSquareInhomogeneity();
  Push();
  InfAquifer_c* g = Global(0);
  const char* const kNotAbove0 = "Porosity: the value must be greater than 0.";
  const char* const kAbove1 = "Porosity: the value must not be greater than 1.";
  struct Case {
    const char* text;
    const char* error;  // empty: taken
    double taken;
  };
  // The limits are open at 0 and closed at 1: "0" is refused and "1" is taken. "0.3" is stored as
  // the float nearest to it, so that is the value expected.
  const Case cases[] = {
      {"0", kNotAbove0, 0.0}, {"-0.1", kNotAbove0, 0.0}, {"1.5", kAbove1, 0.0},
      {"2", kAbove1, 0.0},    {"1", "", 1.0},            {"0.3", "", static_cast<double>(0.3f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const bool taken = *c.error == '\0';
    const aem::PanelOutcome outcome = taken ? aem::PanelOutcome::kDone : aem::PanelOutcome::kRefused;
    // Read anew for each case because accepted cases change it: after "1" is taken, the case "0.3"
    // starts from 1 and not from the layer's first porosity.
    const double layerBefore = g->GetPorosity();
    const double zoneBefore = a->GetPorosity();

    aem::GlobalAquiferFields layer = aem::GlobalAquiferFieldsOf(*g);
    layer.porosity = c.text;
    std::string error;
    testing::internal::CaptureStdout();
    EXPECT_EQ(aem::ApplyGlobalAquiferPanel(*lists, *g, layer, error), outcome);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(g->GetPorosity(), taken ? c.taken : layerBefore);
    double base = 0, k = 0, h = 0, n = 0;
    std::int32_t set = 0;
    aem::ENGaqgetlayer(1, base, k, h, n, set);
    EXPECT_EQ(n, g->GetPorosity()) << "the engine holds what the layer holds";

    aem::InhomogeneityFields zone = aem::InhomogeneityFieldsOf(*a);
    // The row has to be ticked for its text to count, since unticked rows just show what applies
    // there.
    zone.set[aem::kRowPorosity] = true;
    zone.value[aem::kRowPorosity] = c.text;
    EXPECT_EQ(aem::ApplyInhomogeneityPanel(*a, zone, error), outcome);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(a->GetPorosity(), taken ? c.taken : zoneBefore);
  }
}

// The engine refuses a base that makes the layers overlap: its lines are the error text, and the
// aquifer and the engine keep the accepted layers (the zones stay built).
TEST_F(Aquifers, GlobalPanelKeepsTheLayersTheEngineAccepted) {
  Type(kTwoLayers);
  Rebuild();
  AddSquareInhomogeneity();
  Push();
  InfAquifer_c* g = Global(0);
  aem::GlobalAquiferFields fields = aem::GlobalAquiferFieldsOf(*g);
  // Layer 2 has base 0 and thickness 10, so its top is at 10. Moving the base of layer 1 from 20
  // down to 5 would put it 5 below that top, giving the separating bed a thickness of -5.
  fields.base = "5";
  // Valid by itself, but it must be undone together with the base: the engine takes or refuses the
  // fields of a layer as one.
  fields.conductivity = "12";
  std::string error;
  const std::size_t shownLines = console.Lines().size();
  testing::internal::CaptureStdout();
  EXPECT_EQ(aem::ApplyGlobalAquiferPanel(*lists, *g, fields, error), aem::PanelOutcome::kLayersRejected);
  testing::internal::GetCapturedStdout();
  EXPECT_NE(error.find("Negative thickness of separating boundary found between\n"), std::string::npos) << error;
  EXPECT_NE(error.find("aquifer  1 with base at"), std::string::npos) << error;
  EXPECT_EQ(console.Lines().size(), shownLines) << "the lines go to the panel's popup, not the console";
  // Error display has to be on once the panel is done, or errors of later commands would not be
  // shown.
  EXPECT_FALSE(console.ErrorDisplayOff());
  EXPECT_EQ(g->GetBase(), 20.0);
  EXPECT_EQ(g->GetConductivity(), 10.0);
  EXPECT_NE(g->GetPropertiesSet(), 0);
  double base = 0, k = 0, h = 0, n = 0;
  std::int32_t set = 0;
  // The engine is checked as well as the object, because it had been given the new base before it
  // refused the layers.
  aem::ENGaqgetlayer(1, base, k, h, n, set);
  EXPECT_EQ(base, 20.0);
  EXPECT_EQ(k, 10.0);
  EXPECT_TRUE(aem::ENGlayerbasecheck(0, 0));
  // The outputs come in another order than in ENGaqgetlayer: conductivity, thickness, base,
  // porosity.
  aem::ENGzonepropsat(1, {5, 5}, k, h, base, n);
  EXPECT_EQ(base, 5.0) << "the inhomogeneity still acts";
  EXPECT_FALSE(values.IsChanged(aem::kChangeAquifers));
}

TEST_F(Aquifers, InhomogeneityPanel) {
  Type(kTwoLayers);
  Rebuild();
  PolyAquifer_c* a = AddSquareInhomogeneity();
  Push();
  aem::InhomogeneityFields fields = aem::InhomogeneityFieldsOf(*a);
  // The rows stand in the order conductivity, base, thickness, porosity, so the base and porosity
  // set above are the second and the last.
  EXPECT_EQ(fields.set, (std::array<bool, 4>{false, true, false, true}));
  EXPECT_EQ(fields.value[aem::kRowBase], "5.000");
  // Unticked rows show what applies there: the layer's global values.
  aem::RefreshUntickedRows(*a, fields);
  EXPECT_EQ(fields.applied[aem::kRowConductivity], 10.0);
  EXPECT_EQ(fields.applied[aem::kRowThickness], 20.0);
  EXPECT_EQ(fields.value[aem::kRowConductivity], "10.000");
  EXPECT_EQ(fields.value[aem::kRowBase], "5.000") << "a ticked row keeps its text";

  struct Case {
    std::array<bool, 4> set;
    int row;
    const char* text;
    C position;
    aem::PanelOutcome outcome;
    const char* error;
  };
  // The first case has no row ticked, so the text "1" is not looked at. 1e-46 becomes 0 in single
  // precision and 1e39 is beyond its range. The last case has a valid base, but its point (15, 5)
  // lies outside the square.
  const Case cases[] = {
      {{false, false, false, false}, 0, "1", {5, 5}, aem::PanelOutcome::kNoProperty,
       "At least one aquifer property must be selected."},
      {{true, false, false, false}, aem::kRowConductivity, "0", {5, 5}, aem::PanelOutcome::kRefused,
       "Permeability: the value must be greater than 0."},
      {{false, false, true, false}, aem::kRowThickness, "-2", {5, 5}, aem::PanelOutcome::kRefused,
       "Thickness: the value must be greater than 0."},
      {{false, false, false, true}, aem::kRowPorosity, "a lot", {5, 5}, aem::PanelOutcome::kRefused,
       "Porosity: 'a lot' is not a number."},
      {{false, false, true, false}, aem::kRowThickness, "1e-46", {5, 5}, aem::PanelOutcome::kRefused,
       "Thickness: the value must be greater than 0."},
      {{true, false, false, false}, aem::kRowConductivity, "1e39", {5, 5}, aem::PanelOutcome::kRefused,
       "Permeability: '1e39' is not a number."},
      {{false, true, false, false}, aem::kRowBase, "3", {15, 5}, aem::PanelOutcome::kRefused,
       "Coordinates: the point must lie inside the element's polygon."},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case. The ticks are replaced as a whole, so the row under test is the
    // one ticked, and texts in the other rows play no part.
    aem::InhomogeneityFields f = fields;
    f.set = c.set;
    f.value[c.row] = c.text;
    f.position = c.position;
    std::string error;
    EXPECT_EQ(aem::ApplyInhomogeneityPanel(*a, f, error), c.outcome) << c.text;
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(a->GetPosition(), C(5, 5));
  EXPECT_EQ(a->PropertyCount(), 2);
  EXPECT_FALSE(values.IsChanged(aem::kChangeAquifers)) << "nothing refused reaches the element";

  // OK: the conductivity ticked and typed, the point moved.
  fields.set[aem::kRowConductivity] = true;
  fields.value[aem::kRowConductivity] = "2.5";
  fields.position = {6, 6};
  // Highlighted here so that the check after OK can show the highlight being taken off.
  a->Highlight();
  std::string error;
  EXPECT_EQ(aem::ApplyInhomogeneityPanel(*a, fields, error), aem::PanelOutcome::kDone) << error;
  EXPECT_FALSE(aem::IsObjectHighlighted(a));
  EXPECT_EQ(a->GetPosition(), C(6, 6));
  EXPECT_EQ(a->GetConductivitySet(), 1);
  EXPECT_EQ(a->GetConductivity(), 2.5);
  EXPECT_EQ(a->GetBase(), 5.0);
  // OK stores the values and marks the category but does not push; the engine still has the old
  // points until Push below.
  EXPECT_TRUE(values.IsChanged(aem::kChangeAquifers));
  Push();
  // The points come in the order base, conductivity, porosity, and not in the order of the panel's
  // rows. All three moved to (6, 6), since an inhomogeneity has one point for all its properties.
  EXPECT_EQ(EngineProperties(),
            (std::vector<std::string>{"k3 L1 P1 5 (6 6)", "k1 L1 P1 2.5 (6 6)", "k4 L1 P1 0.2 (6 6)"}));

  // Unticking a row takes the property off the element at once.
  a->Highlight();
  aem::UntickInhomogeneityRow(*a, fields, aem::kRowBase);
  EXPECT_FALSE(fields.set[aem::kRowBase]);
  // Unticking acts on the element itself, without waiting for OK.
  EXPECT_EQ(a->GetBaseSet(), 0);
  EXPECT_FALSE(aem::IsObjectHighlighted(a)) << "so that the next push carries it";
  EXPECT_TRUE(values.IsChanged(aem::kChangeAquifers));
  Push();
  // Refreshed after the push, when the engine no longer has the element's base of 5 at this point.
  aem::RefreshUntickedRows(*a, fields);
  EXPECT_EQ(fields.applied[aem::kRowBase], 20.0) << "the layer's base applies there again";
}

TEST_F(Aquifers, InhomogeneitySettings) {
  struct Case {
    aem::InhomogeneitySettings typed;
    aem::InhomogeneitySettings stored;
    bool marked;
  };
  // Each case starts from what the one before it stored. Values below 1 are raised to 1, so (0,
  // -5) becomes (1, 1), while 500 is taken as it is. The first case types what is already in force
  // and marks nothing; the fourth changes nothing but the switch and still marks. The last one
  // goes back to the starting values.
  const Case cases[] = {
      {{true, 6, 4}, {true, 6, 4}, false},
      {{true, 0, -5}, {true, 1, 1}, true},
      {{true, 500, 1}, {true, 500, 1}, true},
      {{false, 500, 1}, {false, 500, 1}, true},
      {{true, 6, 4}, {true, 6, 4}, true},
  };
  for (const Case& c : cases) {
    // Cleared each time, so the check below sees the mark of this case and not one left by the
    // case before.
    values.ClearChanged(aem::kChangeAquifers);
    aem::ApplyInhomogeneitySettings(c.typed, &values);
    const aem::InhomogeneitySettings now = aem::CurrentInhomogeneitySettings();
    EXPECT_EQ(now.autoDoublets, c.stored.autoDoublets);
    EXPECT_EQ(now.order, c.stored.order);
    EXPECT_EQ(now.overspec, c.stored.overspec);
    EXPECT_EQ(values.IsChanged(aem::kChangeAquifers), c.marked) << c.typed.order;
  }
}

// [SECTION] Tools
class AquiferTools : public Aquifers {
 protected:
  void SetUp() override {
    // The base fixture goes first, as the lists and the engine must exist before the layers are
    // typed and the polygons added.
    Aquifers::SetUp();
    Type(kTwoLayers);
    Rebuild();
    aem::AddPolygon(*lists, kBigArel.data(), 4, "AREL");
    big = aem::AddPolygon(*lists, kBig.data(), 4, "BIG");
    // The tools work on the active layer, so it is set explicitly; several tests switch it and
    // switch back.
    values.PutILayer(1);
  }
  const std::vector<C> kBig = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const std::vector<C> kBigArel = {{200, 0}, {300, 0}, {300, 100}, {200, 100}};
  aem::Polygon_c* big = nullptr;
  aem::Toolkit_c kit{"Input"};
};

TEST_F(AquiferTools, AddToolOpensTheGlobalPanelOutsideAndAddsInside) {
  aem::AddPolyAQTool_c add(&kit);
  EXPECT_STREQ(add.Label(), "+AQ");
  // Outside every polygon: the global panel of the active layer, nothing added.
  values.PutILayer(2);
  EXPECT_TRUE(add.MouseDown(500, 500));
  // The list of opened panels grows through the test, so later checks look at the next index.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], Global(1));
  EXPECT_TRUE(lists->AquiferPolygons().empty());

  // Inside: an inhomogeneity with nothing set and the values that apply at the point.
  values.PutILayer(1);
  EXPECT_TRUE(add.MouseDown(40.1, 60.2));
  // A click inside adds the element and also opens its panel, so both lists grow by one.
  ASSERT_EQ(lists->AquiferPolygons().size(), 1u);
  PolyAquifer_c* a = Inhomogeneity(0);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], a);
  EXPECT_EQ(a->GetLayer(), 1);
  EXPECT_EQ(a->GetPolygon(), big);
  EXPECT_EQ(a->GetPosition(), C(40.1, 60.2));
  // The values below are filled in but not flagged as set. They are the starting texts for the
  // panel, and a push would carry none of them.
  EXPECT_EQ(a->PropertyCount(), 0);
  EXPECT_EQ(a->GetConductivity(), 10.0);
  EXPECT_EQ(a->GetThickness(), 20.0);
  EXPECT_EQ(a->GetBase(), 20.0);

  // A second one in the polygon on the same layer is refused; on another layer it is added.
  EXPECT_FALSE(add.MouseDown(50, 50));
  // The click was at another point than the first one. What counts is the polygon together with
  // the layer, not the distance to the existing element.
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].title, "Information");
  EXPECT_EQ(messages.messages[0].text, "Only one AQ element may be added per polygon per layer");
  EXPECT_EQ(lists->AquiferPolygons().size(), 1u);
  values.PutILayer(2);
  EXPECT_TRUE(add.MouseDown(50, 50));
  ASSERT_EQ(lists->AquiferPolygons().size(), 2u);
  EXPECT_EQ(Inhomogeneity(1)->GetLayer(), 2);
  // Layer 2 has conductivity 5, so the value comes from the new element's own layer and not from
  // the one in the same polygon on layer 1.
  EXPECT_EQ(Inhomogeneity(1)->GetConductivity(), 5.0);

  // An AREL polygon takes none.
  EXPECT_FALSE(add.MouseDown(250, 50));
  // The messages add up through the test, so the refusal for the AREL polygon is the second one.
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_EQ(messages.messages[1].title, "Information");
  EXPECT_EQ(messages.messages[1].text, "AREL polygons may not contain Polygon-Aquifer points.");
  EXPECT_EQ(lists->AquiferPolygons().size(), 2u);
}

TEST_F(AquiferTools, AddToolStopsAtThePolygonLimit) {
  // These elements have no polygon, so BIG is still free and the click at (50, 50) would otherwise
  // succeed. The refusal can come only from the number of elements.
  for (int i = 0; i < 300; ++i) aem::NewPolyAquifer(*lists);
  aem::AddPolyAQTool_c add(&kit);
  EXPECT_FALSE(add.MouseDown(50, 50));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].title, "Error");
  EXPECT_EQ(messages.messages[0].text, "The maximum number of aquifer polygons has been reached.");
  EXPECT_EQ(lists->AquiferPolygons().size(), 300u);
  EXPECT_TRUE(opened.empty());
}

TEST_F(AquiferTools, MoveToolDragsWithinThePolygon) {
  PolyAquifer_c* a = aem::NewPolyAquifer(*lists);
  a->SetLayer(1);
  // The flag alone is enough for one property point in the engine, with the porosity 0 that the
  // check after the drag expects.
  a->SetPorositySet(1);
  a->PutPolygon(big);
  a->Move({50, 50});
  // Pushing clears the changed mark, so the mark checked after the drag must come from the drag.
  Push();
  aem::MovePolyAQTool_c move(&kit);
  EXPECT_STREQ(move.Label(), "AQ");
  EXPECT_TRUE(move.GainCurToolFocus());

  // Nothing within the pick distance, or only on another layer: nothing is held.
  EXPECT_TRUE(move.MouseDown(80, 80));
  // A click that hits nothing still returns true, so a caller has to ask Picked() whether
  // something is held.
  EXPECT_EQ(move.Picked(), nullptr);
  values.PutILayer(2);
  EXPECT_TRUE(move.MouseDown(52, 52));
  EXPECT_EQ(move.Picked(), nullptr);
  values.PutILayer(1);

  // (52, 52) is about 2.8 from the element and picks it on layer 1; the same point held nothing
  // while layer 2 was active. (80, 80) was about 42 away.
  EXPECT_TRUE(move.MouseDown(52, 52));
  EXPECT_EQ(move.Picked(), a);
  EXPECT_TRUE(move.Dragging());
  EXPECT_TRUE(aem::IsObjectHighlighted(a));
  move.MouseMoved(70, 30, true);
  EXPECT_EQ(a->GetPosition(), C(70, 30));
  move.MouseMoved(150, 30, true);  // outside its polygon: ignored
  EXPECT_EQ(a->GetPosition(), C(70, 30));
  // The release point is outside the polygon and is ignored like the move before it, but the drag
  // still ends: highlight, held element and dragging state are all cleared.
  EXPECT_TRUE(move.MouseUp(150, 30));
  EXPECT_EQ(a->GetPosition(), C(70, 30)) << "released outside: where the drag left it";
  EXPECT_FALSE(aem::IsObjectHighlighted(a));
  EXPECT_EQ(move.Picked(), nullptr);
  EXPECT_FALSE(move.Dragging());
  EXPECT_TRUE(values.IsChanged(aem::kChangeAquifers)) << "the move inside reaches the engine";
  Push();
  EXPECT_EQ(EngineProperties(), (std::vector<std::string>{"k4 L1 P1 0 (70 30)"}));

  // Inside the polygon the release point counts: the element ends at (10, 90), where the button
  // went up, and not at the last move's (20, 20).
  EXPECT_TRUE(move.MouseDown(70, 30));
  move.MouseMoved(20, 20, true);
  EXPECT_TRUE(move.MouseUp(10, 90));
  EXPECT_EQ(a->GetPosition(), C(10, 90));
  EXPECT_TRUE(values.IsChanged(aem::kChangeAquifers));
}

TEST_F(AquiferTools, RightClickSelectsTheInhomogeneityOrElseThePolygon) {
  PolyAquifer_c* a = aem::NewPolyAquifer(*lists);
  a->SetLayer(1);
  a->PutPolygon(big);
  a->Move({50, 50});
  aem::AddPolyAQTool_c add(&kit);
  aem::MovePolyAQTool_c move(&kit);
  // Both tools select in the same way. The second click undoes the first, so each pass leaves the
  // element unselected for the next tool and for the check on layer 2.
  for (aem::Tool_c* tool : {static_cast<aem::Tool_c*>(&add), static_cast<aem::Tool_c*>(&move)}) {
    EXPECT_TRUE(tool->RightMouseDown(53, 48));
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(aem::CountSelectedAquifers(*lists), 1);
    EXPECT_TRUE(tool->RightMouseDown(53, 48));
    EXPECT_FALSE(a->IsSelected());
  }
  values.PutILayer(2);
  EXPECT_TRUE(move.RightMouseDown(53, 48));
  EXPECT_FALSE(a->IsSelected()) << "not on the active layer";
  // The click falls through to the polygon because no element of layer 2 is near; on layer 1 the
  // element came first.
  EXPECT_TRUE(big->IsSelected()) << "the polygon under the point instead";
}

// [SECTION] Closed form
// A circle of radius R and conductivity k2 in an aquifer of conductivity k1 (confined, thickness
// H) with uniform flow Q0 along x. With i = Q0 / (k1 H) the head is, up to a constant,
//   inside:  -i x 2 k1 / (k1 + k2)
//   outside: -i x (1 + (k1 - k2) / (k1 + k2) R^2 / r^2).
// The reference point lies on the y axis, where both terms vanish.
class CircularInhomogeneity : public Aquifers {};

TEST_F(CircularInhomogeneity, HeadsInsideAndOutsideMatchTheClosedForm) {
  constexpr double k1 = 10.0, k2 = 50.0, thickness = 20.0, q0 = 10.0, radius = 100.0, reference = 100.0;
  // The head of 100 at the reference point is far above the aquifer's top at 20, and the heads at
  // the test points stay above it too, so the flow is confined as the closed form requires.
  Type({"RESE", "Y", "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 10 0", "RETU", "REFE",
        "0 1000 100", "RETU"});
  Rebuild();
  constexpr int kSides = 60;
  std::vector<C> circle;
  // The polygon has its corners on the circle. With 60 sides the middle of a side is at 100 cos
  // 3°, about 99.86, so it departs from the circle by at most 0.14.
  for (int i = 0; i < kSides; ++i) circle.push_back(std::polar(radius, 2.0 * std::numbers::pi * i / kSides));
  aem::AddPolygon(*lists, circle.data(), kSides, "CIRCLE");
  // The polygon goes to the engine before the element that refers to it.
  PushCategory(aem::kChangePolygons);

  // "+AQ" in the circle, the panel's conductivity ticked and typed, OK.
  aem::Toolkit_c kit("Input");
  aem::AddPolyAQTool_c add(&kit);
  values.PutILayer(1);
  ASSERT_TRUE(add.MouseDown(10, 10));
  ASSERT_EQ(lists->AquiferPolygons().size(), 1u);
  PolyAquifer_c* a = Inhomogeneity(0);
  aem::InhomogeneityFields fields = aem::InhomogeneityFieldsOf(*a);
  fields.set[aem::kRowConductivity] = true;
  fields.value[aem::kRowConductivity] = "50";
  std::string error;
  ASSERT_EQ(aem::ApplyInhomogeneityPanel(*a, fields, error), aem::PanelOutcome::kDone) << error;
  PushCategory(aem::kChangeAquifers);
  // Stops here unless the conductivity is the one property in the engine; the heads below would
  // otherwise be compared for a different model.
  ASSERT_EQ(EngineProperties(), (std::vector<std::string>{"k1 L1 P1 50 (10 10)"}));

  // Four points inside and three outside, none close to the radius of 100 where the polygon and
  // the circle differ most. (0, 0) and (0, 80) lie on the y axis, where the head must stay 100.
  const std::vector<C> points = {{0, 0}, {50, 0}, {-60, 30}, {0, 80}, {150, 0}, {-120, 90}, {300, -200}};
  std::vector<std::string> typed = {"SOLV", "CHEC"};
  for (const C& p : points) {
    char line[64];
    std::snprintf(line, sizeof line, "HEAD %g %g", p.real(), p.imag());
    typed.push_back(line);
  }
  typed.push_back("RETU");
  // Remembers where the console stood, so that the search below reads the output of these commands
  // alone.
  const std::size_t from = console.Lines().size();
  Type(typed);

  // The gradient is 10 / (10 * 20) = 0.05 and the contrast (10 - 50) / 60, about -0.667. At (50,
  // 0) this gives 100 - 0.05 * 50 * 20 / 60, about 99.17; at (150, 0) it gives 100 - 7.5 * (1 -
  // 0.296), about 94.72.
  const double gradient = q0 / (k1 * thickness);
  const double contrast = (k1 - k2) / (k1 + k2);
  for (const C& p : points) {
    // std::norm is the squared distance from the centre, so it is compared with the radius squared
    // and needs no root.
    const double r2 = std::norm(p);
    const double expected = r2 < radius * radius
                                ? reference - gradient * p.real() * 2.0 * k1 / (k1 + k2)
                                : reference - gradient * p.real() * (1.0 + contrast * radius * radius / r2);
    // Starts as not a number, so a point for which no line is found fails the comparison instead
    // of passing with a left-over value.
    double reported = std::nan("");
    for (std::size_t i = from; i < console.Lines().size(); ++i) {
      std::istringstream in(console.Lines()[i]);
      double layer = 0, x = 0, y = 0, h = 0;
      // A head line holds layer, x, y and head. Other lines either fail to parse as four numbers
      // or have other coordinates. Equality is enough for x and y, as the points are whole numbers
      // and come back unrounded.
      if (in >> layer >> x >> y >> h && x == p.real() && y == p.imag()) reported = h;
    }
    // 1 cm in heads that the circle changes by up to 2.6 m.
    EXPECT_NEAR(reported, expected, 0.01) << "at " << p;
  }
  // The engine's output is printed only after a failure, to show what it answered.
  if (HasFailure()) {
    for (std::size_t i = from; i < console.Lines().size(); ++i) std::fprintf(stderr, "%s\n", console.Lines()[i].c_str());
  }
}

}  // namespace
