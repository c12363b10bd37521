// Wells and reference points against the real engine: the push of every well kind and of the
// reference points (object values in, engine tables out), their rebuild (engine tables in, objects
// out), the well limit, the panels' OK with good and bad input, the "+RF" and "RF" tools, the
// engine's reference flag set on OK only, and the model file round trip through a fresh engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/core/Canvas.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/External.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Wells.hpp"
#include "gui/tools/ReferenceTools.hpp"
#include "tests/gui/core/engine_setup.hpp"
#include "tests/gui/model/engine_lists.hpp"
#include "tests/gui/model/objects_fakes.hpp"
#include "tests/gui/support/console_fakes.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/numberwords.hpp"

namespace {

namespace fs = std::filesystem;
using aem::FixedKind;
using C = std::complex<double>;
using testing_support::ReadFile;

using objects_testing::kTwoLayers;

// Tests here compare two text views: Dump formats the objects in the lists, EngineWells formats
// the engine's well tables. A test usually fills one side, calls Push or Rebuild and checks the
// other, so a field that neither view prints needs an expectation of its own.
class WellsAndReferences : public objects_testing::EngineListsTest {
 protected:
  void UseKinds(aem::ArrayContainer_c& l) override {
    aem::UseWells(l);
    aem::UseReferencePoints(l);
    NotePanels();
  }
  template <class W>
  W* Add(FixedKind kind, std::int32_t layer, C at, const char* label) {
    // The cast is unchecked, so the caller must pair W with the matching kind. AddWell returns
    // null when a kind's list is full, so this helper is only for lists that still have room.
    auto* well = static_cast<W*>(aem::AddWell(*lists, kind));
    well->SetLayer(layer);
    well->Move(at);
    well->SetLabel(label);
    return well;
  }
  // Wells of the four kinds on two layers; the returned given well is the one to highlight.
  void AddFourKinds() {
    // W1 is added before W2 although its layer is the higher one, which lets the push test tell
    // the engine's order from the order of adding. It is given no radius, so the default 0.01
    // shows up in the expectations.
    auto* g = Add<aem::GivenWell_c>(FixedKind::kGivenWells, 2, {1000, 2000}, "W1");
    g->SetDischarge(150);
    auto* g2 = Add<aem::GivenWell_c>(FixedKind::kGivenWells, 1, {-300.5, 40.25}, "W2");
    g2->SetDischarge(-20);
    g2->SetRadius(0.3);
    auto* h = Add<aem::HeadWell_c>(FixedKind::kHeadWells, 1, {300, -400}, "H1");
    h->SetHead(45.5);
    h->SetRadius(0.2);
    auto* t = Add<aem::TheissWell_c>(FixedKind::kTheisWells, 2, {-600, 700}, "T1");
    t->SetDischarge(80);
    t->SetRadius(0.25);
    t->SetStartTime(1.5);
    t->SetStorage(0.2);
    auto* m = Add<aem::MWell_c>(FixedKind::kMultiWells, 1, {50, 60}, "M1");
    // Starting at layer 1 with a count of 2, this well takes in both layers of the model; the
    // engine's view prints it as "L1 x2".
    m->SetLayerCount(2);
    m->SetDischarge(300);
    m->SetRadius(0.3);
  }
  void AddTwoReferencePoints() {
    // The point of layer 2 is created before that of layer 1, so code that took the position in
    // the list for the layer would mix up heads 48 and 50.25.
    auto* r2 = aem::CreateReferencePoint(*lists);
    r2->SetLayer(2);
    r2->Move({5000, 0});
    r2->SetHead(48);
    r2->SetInitialized(1);
    auto* r1 = aem::CreateReferencePoint(*lists);
    r1->SetLayer(1);
    r1->Move({5000, 10});
    r1->SetHead(50.25);
    r1->SetInitialized(1);
  }
  void Push() {
    // Both kinds are marked whatever the test has touched. The push takes the marks away again,
    // which the first test checks, so a test that looks at them afterwards sees only later
    // changes.
    values.MarkChanged(aem::kChangeWells);
    values.MarkChanged(aem::kChangeReference);
    // The captured text is thrown away to keep the push's output out of the test log. The capture
    // has to be ended before another begins, because gtest allows only one on stdout at a time.
    testing::internal::CaptureStdout();
    lists->ToNURVA();
    testing::internal::GetCapturedStdout();
  }
  // Every well and reference point of the lists, one line each.
  std::vector<std::string> Dump() {
    std::vector<std::string> lines;
    char b[400];
    // Numbers are printed to six significant digits: 452130.55 would come out as 452131. Tests
    // about exact places therefore compare GetPosition directly. An empty extra leaves two blanks
    // before the label, as in "v 200  [g]", and the expected lines must carry both.
    auto well = [&](const char* kind, const aem::Well_c* w, double value, const std::string& extra) {
      std::snprintf(b, sizeof b, "%s L%d (%.6g %.6g) r %.6g v %.6g %s [%s] changed %d", kind, w->GetLayer(),
                    w->GetPosition().real(), w->GetPosition().imag(), w->GetRadius(), value, extra.c_str(),
                    w->GetLabel().c_str(), w->IsChanged());
      lines.push_back(b);
    };
    for (auto* o : lists->Fixed(FixedKind::kGivenWells).all) {
      auto* w = static_cast<aem::GivenWell_c*>(o);
      well("given", w, w->GetDischarge(), "");
    }
    for (auto* o : lists->Fixed(FixedKind::kHeadWells).all) {
      auto* w = static_cast<aem::HeadWell_c*>(o);
      well("head", w, w->GetHead(), "");
    }
    for (auto* o : lists->Fixed(FixedKind::kTheisWells).all) {
      auto* w = static_cast<aem::TheissWell_c*>(o);
      // The buffer b is used twice here, first for the extra text and then by the lambda for the
      // whole line. That works because extra is a std::string built from b before the lambda
      // writes; with a const char* parameter, snprintf would read and overwrite the same memory.
      std::snprintf(b, sizeof b, "start %.6g storage %.6g", w->GetStartTime(), w->GetStorage());
      well("theis", w, w->GetDischarge(), b);
    }
    for (auto* o : lists->Fixed(FixedKind::kMultiWells).all) {
      auto* w = static_cast<aem::MWell_c*>(o);
      well("multi", w, w->GetDischarge(), "layers " + std::to_string(w->GetLayerCount()));
    }
    for (auto* o : lists->ReferencePoints()) {
      auto* r = static_cast<aem::ReferencePoint*>(o);
      // The flag is reduced to 0 or 1 because a set point can hold either 1, from the panel, or
      // -1, from the engine's commands; printed raw, equal states would differ.
      std::snprintf(b, sizeof b, "reference L%d (%.6g %.6g) head %.6g set %d", r->GetLayer(), r->GetPosition().real(),
                    r->GetPosition().imag(), r->GetHead(), r->GetInitialized() != 0 ? 1 : 0);
      lines.push_back(b);
    }
    return lines;
  }

};

// What the engine holds of its wells, one line each.
std::vector<std::string> EngineWells() {
  std::vector<std::string> lines;
  char b[400];
  // The label comes as one character code per 32-bit integer, with n giving the count. The text is
  // cut just after the first "]", so anything behind it is dropped; without a bracket all n
  // characters are kept.
  auto text = [](const std::int32_t* label, std::int32_t n) {
    std::string s;
    for (std::int32_t i = 0; i < n; ++i) s += static_cast<char>(label[i]);
    return s.substr(0, s.find(']') == std::string::npos ? s.size() : s.find(']') + 1);
  };
  // The engine numbers its wells from 1, so the loop runs up to and including the count.
  for (std::int32_t i = 1; i <= aem::ENGwlcountgiven(); ++i) {
    std::int32_t layer = 0, n = 0, label[16];
    double x, y, r, q;
    // The getter receives a copy of the index, so nothing it does to its argument can disturb the
    // loop counter.
    std::int32_t k = i;
    aem::ENGwlgetgiven(layer, k, x, y, r, q, label, n);
    std::snprintf(b, sizeof b, "given L%d (%.6g %.6g) r %.6g q %.6g %s", layer, x, y, r, q, text(label, n).c_str());
    lines.push_back(b);
  }
  for (std::int32_t i = 1; i <= aem::ENGwlcounthead(); ++i) {
    std::int32_t layer = 0, n = 0, label[16];
    double x, y, r, h;
    std::int32_t k = i;
    aem::ENGwlgethead(layer, k, x, y, r, h, label, n);
    std::snprintf(b, sizeof b, "head L%d (%.6g %.6g) r %.6g h %.6g %s", layer, x, y, r, h, text(label, n).c_str());
    lines.push_back(b);
  }
  for (std::int32_t i = 1; i <= aem::ENGwlcounttransient(); ++i) {
    std::int32_t layer = 0, n = 0, label[16];
    double x, y, r, q, t0, s;
    std::int32_t k = i;
    // The start time comes before the storage in the argument list. Both are doubles, so swapping
    // them would compile and only show up as wrong values.
    aem::ENGwlgettransient(layer, k, x, y, r, q, t0, s, label, n);
    std::snprintf(b, sizeof b, "theis L%d (%.6g %.6g) r %.6g q %.6g t0 %.6g s %.6g %s", layer, x, y, r, q, t0, s,
                  text(label, n).c_str());
    lines.push_back(b);
  }
  for (std::int32_t i = 1; i <= aem::ENGwlcountmulti(); ++i) {
    std::int32_t layer = 0, layers = 0, n = 0, label[16];
    double x, y, r, q;
    std::int32_t k = i;
    // The first layer and the number of layers are separate outputs here, ahead of the index,
    // unlike in the getters for the other kinds.
    aem::ENGwlgetmulti(layer, layers, k, x, y, r, q, label, n);
    std::snprintf(b, sizeof b, "multi L%d x%d (%.6g %.6g) r %.6g q %.6g %s", layer, layers, x, y, r, q,
                  text(label, n).c_str());
    lines.push_back(b);
  }
  return lines;
}

TEST_F(WellsAndReferences, PushEveryKindLeavingHighlightedWellsOut) {
  Type(kTwoLayers);
  AddFourKinds();
  // This well differs from the others only in being highlighted, so its absence from the engine's
  // list below can be put down to the highlight alone.
  auto* hidden = Add<aem::GivenWell_c>(FixedKind::kGivenWells, 1, {9, 9}, "HL");
  hidden->Highlight();
  AddTwoReferencePoints();
  Push();
  EXPECT_EQ(EngineWells(), (std::vector<std::string>{
                               // The engine keeps its wells by layer.
                               "given L1 (-300.5 40.25) r 0.3 q -20 [W2]",
                               "given L2 (1000 2000) r 0.01 q 150 [W1]",
                               "head L1 (300 -400) r 0.2 h 45.5 [H1]",
                               "theis L2 (-600 700) r 0.25 q 80 t0 1.5 s 0.2 [T1]",
                               "multi L1 x2 (50 60) r 0.3 q 300 [M1]",
                           }));
  // Each layer is asked for its own point. Exact comparison is fine, since 50.25 and 48 are held
  // without rounding in single as well as in double precision.
  for (std::int32_t layer : {1, 2}) {
    double head = 0;
    C at;
    std::int32_t set = 0;
    aem::ENGrfgetpoint(layer, head, at, set);
    EXPECT_NE(set, 0) << layer;
    EXPECT_EQ(head, layer == 1 ? 50.25 : 48.0);
    EXPECT_EQ(at, layer == 1 ? C(5000, 10) : C(5000, 0));
  }
  EXPECT_FALSE(values.IsChanged(aem::kChangeWells));
  EXPECT_FALSE(values.IsChanged(aem::kChangeReference));
  // The highlighted well was not pushed, so it must keep its changed mark; were the mark cleared,
  // a later push would have no sign that the engine still lacks this well.
  for (auto* o : lists->Fixed(FixedKind::kGivenWells).all) {
    EXPECT_EQ(o->IsChanged(), o == hidden) << "pushed wells are no longer changed";
  }
}

TEST_F(WellsAndReferences, RebuildFromTheEngineReusesAndTrimsTheLists) {
  Type(kTwoLayers);
  // Objects that the rebuild must reuse, reset or destroy.
  for (int i = 0; i < 3; ++i) Add<aem::GivenWell_c>(FixedKind::kGivenWells, 1, {1.0 * i, 0}, "old");
  auto* selected = static_cast<aem::GivenWell_c*>(lists->Fixed(FixedKind::kGivenWells).all[0]);
  // Selecting through the list function puts the well in the selected list as well as setting its
  // own flag, and both have to be cleared by the rebuild.
  aem::SelectGivenWell(*lists, selected);
  ASSERT_EQ(lists->Fixed(FixedKind::kGivenWells).selected.Count(), 1);
  // A reference point is typed for layer 2 only. The transient well takes two lines: position and
  // label first, then discharge 100, radius 0.3, start time 0 and storage 0.2, as the expected
  // dump shows.
  Type({"REFE", "LAYE 2", "1000 0 48", "RETU", "WELL", "LAYE 1", "GIVE", "0 0 200 0.5 [g]", "HEAD",
        "100 0 40 0.2 [h]", "MULT 2", "50 50 300 0.3 [m]", "RETU", "WELL", "LAYE 2", "TWEL", "10 10 [t]",
        "100 0.3 0 0.2", "RETU"});
  Rebuild();
  // The rebuild gives a reference object for layer 1 too, although no point was typed there; it
  // stands at (0, 0) with head 0 and is not set.
  EXPECT_EQ(Dump(), (std::vector<std::string>{
                        "given L1 (0 0) r 0.5 v 200  [g] changed 0",
                        "head L1 (100 0) r 0.2 v 40  [h] changed 0",
                        "theis L2 (10 10) r 0.3 v 100 start 0 storage 0.2 [t] changed 0",
                        "multi L1 (50 50) r 0.3 v 300 layers 2 [m] changed 0",
                        "reference L1 (0 0) head 0 set 0",
                        "reference L2 (1000 0) head 48 set 1",
                    }));
  // Comparing pointers shows that the object itself survives, not merely an equal one. Code that
  // holds a pointer to the first well relies on this.
  EXPECT_EQ(lists->Fixed(FixedKind::kGivenWells).all[0], selected) << "the first object is reused";
  EXPECT_FALSE(selected->IsSelected());
  EXPECT_EQ(lists->Fixed(FixedKind::kGivenWells).selected.Count(), 0) << "a rebuild clears the selections";
  EXPECT_EQ(aem::WellTotal(*lists), 4);
  EXPECT_FALSE(values.AnyChanged());
  // The engine's flag for a point from its commands is its truth word.
  EXPECT_EQ(static_cast<aem::ReferencePoint*>(lists->ReferencePoints()[1])->GetInitialized(), -1);

  // Only the set point is written: the object of layer 1 would set a reference point at (0, 0).
  const std::string path = fs::absolute("rebuilt.dat").string();
  // The console already holds lines from the typed commands; starting the search at this count
  // finds the message only if this very write produced it.
  const std::size_t before = console.Lines().size();
  ASSERT_TRUE(lists->WriteModelFile(path));
  const std::string text = ReadFile(path);
  EXPECT_EQ(text.find("reference\n  layer 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("reference\n  layer 2\n  1000 0 48\n  return\n"), std::string::npos)
      << text;
  const auto& lines = console.Lines();
  EXPECT_NE(std::find(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end(),
                      "Wrote 1 reference points the file '" + path + "'"),
            lines.end());
}

// Wells typed in a panel or placed by a click keep their places in double: a far well put first
// fixes the engine's origin where a single cannot hold the later ones to the millimetre, and a
// rebuild from the engine (an element typed at the console) or the settle of the origin at the first
// solve must not move them; the model file carries them as typed. A well the engine holds elsewhere
// (typed at the console) comes back as the engine holds it.
TEST_F(WellsAndReferences, TypedAndClickedPlacesSurviveRebuildsWhateverWasPutFirst) {
  // Measured from the typed x of 452130.55, these lie 1000000, 50000 and 769.7 away. Neighbouring
  // single-precision values are 0.0625, 0.0039 and 0.00006 apart at such distances, so the first
  // two origins would lose the millimetre and the third would keep it.
  const double farX[] = {1452130.55, 502130.55, 452900.25};
  const C typed{452130.55, 5712480.72};
  const C clicked{451694.44446, 5712301.123456};
  for (double x : farX) {
    SCOPED_TRACE(x);
    // Each pass starts from a reset engine, so that the far well of this pass is again the first
    // one put and fixes the origin anew.
    Type({"RESE", "Y", "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU"});
    Rebuild();
    ASSERT_EQ(lists->Fixed(FixedKind::kHeadWells).all.Count(), 0) << "the reset clears the lists";
    auto* far = Add<aem::HeadWell_c>(FixedKind::kHeadWells, 1, {x, 5712480.72}, "far");
    far->SetHead(25);
    // The far well is pushed by itself before the others exist. In one common push, the order in
    // which the kinds are sent would decide which well came first.
    Push();
    auto* one = Add<aem::GivenWell_c>(FixedKind::kGivenWells, 1, typed, "typed");
    one->SetDischarge(100);
    auto* two = Add<aem::HeadWell_c>(FixedKind::kHeadWells, 1, clicked, "clicked");
    two->SetHead(20);
    Push();
    // A failed ASSERT leaves only this lambda, not the test. The counts are checked first because
    // the indexing below needs two wells of each kind.
    auto expectPlaces = [&](const char* when) {
      SCOPED_TRACE(when);
      ASSERT_EQ(lists->Fixed(FixedKind::kGivenWells).all.Count(), 2);
      ASSERT_EQ(lists->Fixed(FixedKind::kHeadWells).all.Count(), 2);
      auto* g = static_cast<aem::Well_c*>(lists->Fixed(FixedKind::kGivenWells).all[0]);
      auto* h0 = static_cast<aem::Well_c*>(lists->Fixed(FixedKind::kHeadWells).all[0]);
      auto* h1 = static_cast<aem::Well_c*>(lists->Fixed(FixedKind::kHeadWells).all[1]);
      EXPECT_EQ(g->GetPosition(), typed);
      EXPECT_EQ(h0->GetPosition(), C(x, 5712480.72));
      EXPECT_EQ(h1->GetPosition(), clicked);
      auto* console = static_cast<aem::Well_c*>(lists->Fixed(FixedKind::kGivenWells).all[1]);
      // The expected place is asked of the engine instead of being the typed pair: for a console
      // well the engine's own value counts, with whatever rounding it has.
      EXPECT_EQ(console->GetPosition(), aem::ENGheldmapposition({452600.5, 5712700.25}));
    };
    Type({"WELL", "GIVE", "452600.5 5712700.25 150 0.2 [console]", "RETU"});
    Rebuild();
    expectPlaces("rebuilt after a console well");
    Type({"SOLV", "WELL", "RETU"});
    // This raises the engine's own change flag for the wells, which is separate from the marks
    // kept in values, so that the rebuild after the solve deals with the wells again.
    aem::ENGwlsetchanged(1);
    Rebuild();
    expectPlaces("rebuilt after the solve");
    const std::string path = fs::absolute("typed-places.dat").string();
    ASSERT_TRUE(lists->WriteModelFile(path));
    const std::string text = ReadFile(path);
    // The file must show every typed digit. Writing the engine's value, or six significant digits,
    // would already change "452130.55".
    EXPECT_NE(text.find("  452130.55 5712480.72 100 0.01 [typed]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  451694.44446 5712301.123456 20 0.01 [clicked]\n"), std::string::npos) << text;
  }
}

TEST_F(WellsAndReferences, TheWellLimit) {
  Type(kTwoLayers);
  const std::int32_t engineLimit = aem::ENGwlmaxwells();
  ASSERT_EQ(engineLimit, 1500);
  // The kinds alternate, giving 750 given wells and 749 head wells, so 1499 in all. The limit thus
  // has to be counted over the kinds together, as neither list comes near 1500 by itself.
  for (std::int32_t i = 0; i < engineLimit - 1; ++i) aem::AddWell(*lists, i % 2 ? FixedKind::kHeadWells : FixedKind::kGivenWells);
  EXPECT_TRUE(aem::CheckWellLimit(*lists, "Given Well"));
  EXPECT_TRUE(messages.messages.empty());
  // The Theis well is the 1500th. The check asks whether one more may be added, so it passes at
  // 1499 and refuses at 1500.
  aem::AddWell(*lists, FixedKind::kTheisWells);
  EXPECT_FALSE(aem::CheckWellLimit(*lists, "Given Well"));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].title, "Error");
  EXPECT_EQ(messages.messages[0].text, "The maximum number of Wells (1500) has been exceeded.");
  // AddWell does not apply the limit of 1500 itself; it goes on until the list of the kind is full
  // and then returns null. Callers have to ask CheckWellLimit first.
  while (aem::AddWell(*lists, FixedKind::kMultiWells) != nullptr) {
  }
  EXPECT_EQ(lists->Fixed(FixedKind::kMultiWells).all.Count(), 2001) << "a full list takes no more";
  messages.messages.clear();
  EXPECT_FALSE(aem::CheckWellLimit(*lists, "Given Well"));
  // With a full list of 2001 wells the message names that number instead of the engine's 1500,
  // though the wells of all kinds now add up to 3501.
  EXPECT_EQ(messages.messages.at(0).text, "The maximum number of Wells (2001) has been exceeded.");
}

TEST_F(WellsAndReferences, WellPanelTakesGoodInputAndRefusesBadInput) {
  Type(kTwoLayers);
  auto* well = Add<aem::GivenWell_c>(FixedKind::kGivenWells, 1, {10, 20}, "W1");
  well->SetDischarge(100);
  struct Case {
    const char* radius;
    const char* value;
    const char* error;
  };
  // The limits are those of single precision: 1e39 and 3.5e38 lie above its largest value, about
  // 3.4e38, and are refused as no number. 1e-40 is below its smallest normal value, about 1.2e-38,
  // and counts as a radius not greater than 0.
  const Case refused[] = {
      {"0", "5", "Radius: the radius must be greater than 0."},
      {"-0.5", "5", "Radius: the radius must be greater than 0."},
      {"abc", "5", "Radius: 'abc' is not a number."},
      {"0.5", "12x", "Strength: '12x' is not a number."},
      {"0.5", "", "Strength: '' is not a number."},
      {"nan", "5", "Radius: 'nan' is not a number."},
      {"1e-40", "5", "Radius: the radius must be greater than 0."},
      {"1e-320", "5", "Radius: the radius must be greater than 0."},
      {"0.5", "1e39", "Strength: '1e39' is not a number."},
      {"3.5e38", "5", "Radius: '3.5e38' is not a number."},
  };
  // Adding and filling the well has raised the marks; both are lowered here so that a mark seen in
  // the loop can only come from a refused OK.
  well->SetChanged(false);
  values.ClearChanged(aem::kChangeWells);
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.radius) + " / " + c.value);
    aem::WellPanelFields fields = aem::WellPanelFieldsOf(*well);
    // The position is changed along with the bad field. If the panel stored fields one by one
    // while checking them, the dump would show (11, 21) after a refusal.
    fields.position = {11, 21};
    fields.radius = c.radius;
    fields.value = c.value;
    std::string error;
    EXPECT_FALSE(aem::ApplyWellPanel(*well, fields, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(Dump().at(0), "given L1 (10 20) r 0.01 v 100  [W1] changed 0") << "nothing changed";
    EXPECT_FALSE(values.IsChanged(aem::kChangeWells));
  }
  aem::WellPanelFields fields = aem::WellPanelFieldsOf(*well);
  // The panel shows three decimals, so the default radius 0.01 becomes "0.010". Applying this text
  // unedited must not count as an edit.
  EXPECT_EQ(fields.radius, "0.010");
  EXPECT_EQ(fields.value, "100.000");
  EXPECT_EQ(fields.label, "W1");
  std::string error;
  EXPECT_TRUE(aem::ApplyWellPanel(*well, fields, error)) << error;
  EXPECT_FALSE(well->IsChanged()) << "the values as shown change nothing";
  // Blanks around the number are accepted; 250.5 has an exact single-precision value, so the
  // expected text needs no rounding.
  fields.value = " 250.5 ";
  fields.label = "pump";
  EXPECT_TRUE(aem::ApplyWellPanel(*well, fields, error)) << error;
  EXPECT_EQ(Dump().at(0), "given L1 (10 20) r 0.01 v 250.5  [pump] changed 1");
  EXPECT_TRUE(values.IsChanged(aem::kChangeWells));

  auto* head = Add<aem::HeadWell_c>(FixedKind::kHeadWells, 1, {0, 0}, "");
  aem::WellPanelFields hf = aem::WellPanelFieldsOf(*head);
  hf.value = "0.2";
  EXPECT_TRUE(aem::ApplyWellPanel(*head, hf, error));
  // 0.2 has no exact binary form: read as a single and widened it is about 0.200000003, so
  // comparing with the plain double 0.2 would fail.
  EXPECT_EQ(head->GetHead(), static_cast<double>(0.2f)) << "edited in single precision";
  hf.value = "head";
  EXPECT_FALSE(aem::ApplyWellPanel(*head, hf, error));
  EXPECT_EQ(error, "Head: 'head' is not a number.");
}

// A label typed in the panel: one the model file cannot carry as typed ("]" ends a label there, the
// last "[" begins it, "_" reads back as a blank, a control character is no part of a line, a place
// past the 14th is cut) is refused in words with the old label kept; the others come back as typed
// from the file the window writes.
TEST_F(WellsAndReferences, PanelLabelsComeBackFromTheModelFileAsTypedOrAreRefused) {
  namespace msg = aem::label_msg;
  Type(kTwoLayers);
  auto* held = Add<aem::GivenWell_c>(FixedKind::kGivenWells, 1, {10, 20}, "W1");
  held->SetDischarge(100);
  Push();
  // "fifteen letters" has 15 characters, just one over the limit; its counterpart "fourteen chars"
  // among the accepted labels has exactly 14.
  const std::pair<const char*, const char*> refused[] = {
      {"x]y", msg::kBracket}, {"a[b", msg::kBracket},   {"[x]", msg::kBracket},  {"]", msg::kBracket},
      {"a_b", msg::kUnderscore}, {"a\tb", msg::kControl}, {"a\x7f", msg::kControl}, {"\n", msg::kControl},
      {"Brunnen Nord Ost 12", msg::kTooLong}, {"fifteen letters", msg::kTooLong},
  };
  for (const auto& [typed, words] : refused) {
    SCOPED_TRACE(typed);
    aem::WellPanelFields fields = aem::WellPanelFieldsOf(*held);
    fields.label = typed;
    // The value is valid and differs from the present 100, so a refusal that came only after
    // storing the number would be seen in the dump.
    fields.value = "250";
    std::string error;
    EXPECT_FALSE(aem::ApplyWellPanel(*held, fields, error));
    EXPECT_EQ(error, words);
    EXPECT_EQ(Dump().at(0), "given L1 (10 20) r 0.01 v 100  [W1] changed 0") << "nothing changed";
  }
  const std::vector<std::string> taken = {"a b", "#7", "x-y.z (3)", " lead", "fourteen chars", "W1"};
  for (std::size_t i = 0; i < taken.size(); ++i) {
    // The last label, "W1", goes to the well that already bears it, and the others each get a new
    // well. After the loop every given well carries exactly one of the listed labels.
    aem::Well_c* well = i + 1 == taken.size() ? held : Add<aem::GivenWell_c>(FixedKind::kGivenWells, 1, {30.0 * i, 0}, "");
    aem::WellPanelFields fields = aem::WellPanelFieldsOf(*well);
    fields.label = taken[i];
    std::string error;
    EXPECT_TRUE(aem::ApplyWellPanel(*well, fields, error)) << taken[i] << ": " << error;
  }
  Push();
  const std::string file = fs::absolute("labels.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(file));
  // The engine is emptied before the file is loaded, so the labels compared below can only have
  // come from the file.
  Type({"RESE", "Y"});
  console.LoadFileIntoNURVA(file);
  EXPECT_EQ(console.ErrorCount(), 0);
  Rebuild();
  std::vector<std::string> read;
  for (aem::AEMObject_c* o : lists->Fixed(FixedKind::kGivenWells).all) read.push_back(static_cast<aem::Well_c*>(o)->GetLabel());
  std::vector<std::string> expected = taken;
  // Both lists are sorted because only the set of labels matters here, not the order in which the
  // engine returns the wells.
  std::sort(expected.begin(), expected.end());
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, expected) << ReadFile(file);
}

// A panel's number field reads a word as the engine's readers do: whole, by the one number reader,
// under the single-precision rule.
TEST(PanelNumbers, ReadAsTheEngineReadsThem) {
  for (const testing_support::NumberWordCase& c : testing_support::kNumberWords) {
    SCOPED_TRACE(c.word);
    const bool read = c.isNumber && c.fitsSingle;
    // The value -7 is a sentinel: a word that is refused must leave the output argument as it was,
    // and the comparison below would show any write to it.
    double value = -7.0;
    EXPECT_EQ(aem::ParsePanelNumber(c.word, value), read);
    EXPECT_EQ(value, read ? c.value : -7.0);
    value = -7.0;
    EXPECT_EQ(aem::ParsePanelNumber(std::string("  ") + c.word + "\t", value), read);
  }
}

TEST_F(WellsAndReferences, AddReferencePointToolAndItsPanel) {
  Type(kTwoLayers);
  Type({"REFE", "LAYE 1", "1000 0 50", "RETU"});
  Rebuild();
  // There is one object per layer, though a point was typed for layer 1 only. The tool test
  // depends on the unset object of layer 2 being there already.
  ASSERT_EQ(lists->ReferencePoints().size(), 2u);
  aem::Toolkit_c kit("Input");
  aem::AddRFTool_c add(&kit);
  aem::MoveRFTool_c move(&kit);
  EXPECT_EQ(add.Tooltip(), "Add reference point (required)");

  // Layer 1 has its point from the engine: refused, nothing changes.
  values.PutILayer(1);
  const std::vector<std::string> before = Dump();
  // The tool returns true even when it refuses, so the return value says that the click was taken,
  // not that a point was placed. The message and the unchanged dump show the refusal.
  EXPECT_TRUE(add.MouseDown(7, 7));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text,
            "Only one reference point can be added per layer.\n\nView or modify the existing point with the Edit "
            "tool.");
  EXPECT_EQ(Dump(), before);
  EXPECT_TRUE(opened.empty());

  // Layer 2 has an object, not set: it moves there and its panel opens; the engine's flag waits for OK.
  values.PutILayer(2);
  EXPECT_TRUE(add.MouseDown(200.1, -300.2));
  ASSERT_EQ(opened.size(), 1u);
  auto* point = static_cast<aem::ReferencePoint*>(opened[0]);
  EXPECT_EQ(point, lists->ReferencePoints()[1]) << "the existing object, not a new one";
  EXPECT_EQ(point->GetPosition(), C(200.1, -300.2))
      << "the mouse position as the view gives it";
  // Until OK, the point has a place but counts as unset on both sides, so a panel closed without
  // OK leaves no reference point in force in the engine.
  EXPECT_FALSE(aem::ENGlfrfset(2)) << "opening the panel does not set the engine's flag";

  aem::ReferencePanelFields fields = aem::ReferencePanelFieldsOf(*point);
  EXPECT_EQ(fields.head, "0.000");
  fields.head = "forty";
  std::string error;
  EXPECT_FALSE(aem::ApplyReferencePanel(*point, fields, error));
  EXPECT_EQ(error, "Reference Head: 'forty' is not a number.");
  fields.head = "-1e300";  // beyond single precision, as 1e400 is beyond double
  EXPECT_FALSE(aem::ApplyReferencePanel(*point, fields, error));
  EXPECT_EQ(error, "Reference Head: '-1e300' is not a number.");
  // Neither refused head may leave a trace: the object's flag and the engine's flag both have to
  // stay down until a valid number is applied.
  EXPECT_EQ(point->GetInitialized(), 0);
  EXPECT_FALSE(aem::ENGlfrfset(2));
  fields.head = "47.5";
  EXPECT_TRUE(aem::ApplyReferencePanel(*point, fields, error));
  EXPECT_EQ(point->GetInitialized(), 1);
  EXPECT_EQ(point->GetHead(), 47.5);
  // OK sets the object's flag and the engine's flag at once and marks the kind as changed. The
  // head in the engine's table is looked at only after the push below.
  EXPECT_TRUE(aem::ENGlfrfset(2));
  EXPECT_TRUE(values.IsChanged(aem::kChangeReference));
  lists->PushKind(aem::ModelKind::kReferencePoints);
  double head = 0;
  C at;
  std::int32_t set = 0;
  aem::ENGrfgetpoint(2, head, at, set);
  EXPECT_EQ(head, 47.5);
  EXPECT_NE(set, 0);

  // A second "+RF" on the layer is refused.
  messages.messages.clear();
  add.MouseDown(1, 1);
  EXPECT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(opened.size(), 1u);

  // "RF" picks only points of the active layer, within ten pixels.
  EXPECT_TRUE(move.MouseDown(1000, 0));
  // The click lands exactly on the point of layer 1, so only the layer can be the reason that
  // nothing is held. The move that follows must cope with an empty hand.
  EXPECT_EQ(move.Held(), nullptr) << "layer 1's point is not on the active layer";
  EXPECT_TRUE(move.MouseMoved(0, 0, true));
  // This is about 4.9 away from the point at (200.1, -300.2), near enough to be picked without
  // being an exact hit.
  EXPECT_TRUE(move.MouseDown(205, -300));
  ASSERT_EQ(move.Held(), point);
  EXPECT_TRUE(aem::IsObjectHighlighted(point));
  move.MouseMoved(300, -300, true);
  // The place of the release decides, not that of the last move: the point must end at (400, -350)
  // and not at (300, -300). Releasing also ends the hold and the highlight.
  move.MouseUp(400, -350);
  EXPECT_EQ(point->GetPosition(), C(400, -350));
  EXPECT_FALSE(aem::IsObjectHighlighted(point));
  EXPECT_EQ(move.Held(), nullptr);
}

TEST_F(WellsAndReferences, AReferenceFlagMismatchIsMendedNotFatal) {
  Type(kTwoLayers);
  auto* point = aem::CreateReferencePoint(*lists);
  point->SetLayer(2);
  // The first half has the engine set and the object not, the second half the reverse. Both times
  // the engine's flag is the answer and is copied into the object as 1 or 0.
  aem::ENGputrfset(2, 1);  // set in the engine, not in the object
  testing::internal::CaptureStderr();
  EXPECT_TRUE(aem::IsReferencePointInitialized(*point));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Reference point of layer 2"), std::string::npos) << log;
  EXPECT_EQ(point->GetInitialized(), 1);
  point->SetInitialized(1);
  aem::ENGputrfset(2, 0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(aem::IsReferencePointInitialized(*point));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(point->GetInitialized(), 0);
}

// The canvas with its pen changes and the shapes drawn in between, as "pen N" and "shape".
class PenCanvas : public aem::GraphicsWindow {
 public:
  explicit PenCanvas(aem::CanvasHost& host) : aem::GraphicsWindow(host) {}
  // The call is logged and then passed on, so the base class still changes its pen and the drawing
  // code runs as on a plain canvas.
  void SetPenColor(std::int32_t colour) override {
    log.push_back("pen " + std::to_string(colour));
    aem::GraphicsWindow::SetPenColor(colour);
  }
  void MoveTo(const std::complex<double>& p) override {
    // Successive moves with no pen change between them are folded into one entry. The log shows
    // which pen drew something, not how many wells or strokes there were.
    if (log.empty() || log.back() != "shape") log.push_back("shape");
    aem::GraphicsWindow::MoveTo(p);
  }
  std::vector<std::string> log;
};

TEST_F(WellsAndReferences, SelectionDrawingAndDeletion) {
  Type(kTwoLayers);
  auto* g1 = Add<aem::GivenWell_c>(FixedKind::kGivenWells, 1, {0, 0}, "G1");
  Add<aem::GivenWell_c>(FixedKind::kGivenWells, 2, {100, 0}, "G2");
  auto* h1 = Add<aem::HeadWell_c>(FixedKind::kHeadWells, 1, {50, 0}, "H1");
  auto* m = Add<aem::MWell_c>(FixedKind::kMultiWells, 1, {200, 0}, "M");
  m->SetLayerCount(2);
  Add<aem::TheissWell_c>(FixedKind::kTheisWells, 1, {300, 0}, "T");
  values.PutILayer(1);
  // The layer lists have to be built after the active layer is chosen and the wells are added,
  // since picking and drawing are tested per layer below.
  lists->BuildLayerLists();

  aem::FixedKindLists& given = lists->Fixed(FixedKind::kGivenWells);
  aem::FixedKindLists& head = lists->Fixed(FixedKind::kHeadWells);
  // The click is about 1.4 from G1, inside the reach of 5. The same call selects and deselects, so
  // a caller cannot tell from the returned true which of the two happened.
  EXPECT_TRUE(aem::SelectWellAt(*lists, {1, 1}, 5));
  EXPECT_TRUE(g1->IsSelected());
  EXPECT_EQ(given.selected.Count(), 1);
  EXPECT_TRUE(aem::SelectWellAt(*lists, {1, 1}, 5)) << "a second right click deselects";
  EXPECT_FALSE(g1->IsSelected());
  EXPECT_EQ(given.selected.Count(), 0);
  EXPECT_FALSE(aem::SelectWellAt(*lists, {100, 0}, 5)) << "a given well of another layer without a sequence";
  EXPECT_FALSE(aem::SelectWellAt(*lists, {200, 0}, 5)) << "multi-aquifer wells are never picked";
  EXPECT_FALSE(aem::SelectWellAt(*lists, {500, 0}, 5));
  EXPECT_TRUE(aem::SelectWellAt(*lists, {50, 2}, 5));
  EXPECT_EQ(head.selected.Count(), 1);

  // Drawing on a grey background: given, Theis and multi-aquifer wells of the layer with pen 10,
  // the head wells with pen 1.
  aem::CanvasHost host;
  PenCanvas canvas(host);
  canvas.SetBackgroundColor(3);
  lists->Services().canvas = &canvas;
  canvas.log.clear();
  aem::DrawWells(*lists);
  // Wells of three kinds share the first "shape", as no pen change comes between them. The closing
  // "pen 10" has no shape after it: the pen is put back once the head wells are drawn.
  EXPECT_EQ(canvas.log, (std::vector<std::string>{"pen 10", "shape", "pen 1", "shape", "pen 10"}));
  canvas.log.clear();
  h1->Draw();
  EXPECT_EQ(canvas.log, (std::vector<std::string>{"pen 5", "shape"})) << "selected";
  canvas.SetBackgroundColor(1);
  canvas.log.clear();
  aem::DrawWells(*lists);
  // Only the pen of the head wells follows the background, 1 on background 3 and 18 on background
  // 1; the others keep pen 10.
  EXPECT_EQ(canvas.log, (std::vector<std::string>{"pen 10", "shape", "pen 18", "shape", "pen 10"}));
  // The canvas is local to this test while the lists belong to the fixture and outlive it, so the
  // pointer is withdrawn before the canvas is destroyed.
  lists->Services().canvas = nullptr;

  // Only H1 is selected at this point; it must vanish from the full, layer and selected lists
  // alike, since an entry left in one of them would outlast the object.
  aem::DeleteSelectedWells(*lists);
  EXPECT_EQ(head.all.Count(), 0);
  EXPECT_EQ(head.layer.Count(), 0);
  EXPECT_EQ(head.selected.Count(), 0);
  EXPECT_EQ(given.all.Count(), 2) << "unselected wells stay";
  EXPECT_TRUE(values.IsChanged(aem::kChangeWells));
  // Deleting by pointer needs no selection: G1 was deselected above and still goes, and the return
  // value 1 reports it.
  EXPECT_EQ(lists->DeleteObject(g1), 1);
  EXPECT_EQ(given.all.Count(), 1);
}

// [SECTION] Model file round trip
void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path);
  for (const auto& l : lines) out << l << '\n';
}

TEST_F(WellsAndReferences, RereadByAFreshEngine) {
  const char* in = std::getenv("NURVA_MODEL_IN");
  const char* out = std::getenv("NURVA_MODEL_OUT");
  // Without both variables the test skips, so an ordinary run of the whole suite passes over it;
  // ModelFileRoundTrip starts it in a process of its own.
  if (in == nullptr || out == nullptr) GTEST_SKIP() << "run by WellsAndReferences.ModelFileRoundTrip";
  console.LoadFileIntoNURVA(in);
  if (console.ErrorCount() != 0) {
    // The console's lines go to stderr, which the parent redirects into wells-child.log and prints
    // if the child fails.
    for (const auto& l : console.Lines()) std::fprintf(stderr, "%s\n", l.c_str());
  }
  EXPECT_EQ(console.ErrorCount(), 0);
  Rebuild();
  // The objects are written next to the model file under the same name plus ".objects", where the
  // parent looks for them.
  WriteLines(std::string(out) + ".objects", Dump());
  ASSERT_TRUE(lists->WriteModelFile(out));
}

TEST_F(WellsAndReferences, ModelFileRoundTrip) {
  Type(kTwoLayers);
  AddFourKinds();
  AddTwoReferencePoints();
  Push();
  const std::string first = fs::absolute("wells-first.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(first)) << (messages.messages.empty() ? "" : messages.messages[0].text);
  const std::string written = ReadFile(first);
  EXPECT_NE(written.find("well\n  layer 2\n  given\n  1000 2000 150 0.01 [W1]\n"
                         "  return\n"),
            std::string::npos)
      << written;
  // Multi-aquifer lines as given-well lines: within the 80 characters the engine reads.
  EXPECT_NE(written.find("well\n  layer 1\n  multi 2\n  50 60 300 0.3 [M1]\n"
                         "  return\n"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("well\n  layer 2\n  twell\n  -600 700 [T1]\n 80 0.25 1.5 0.2\n  return\n"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("reference\n  layer 1\n  5000 10 50.25\n  return\n"), std::string::npos)
      << written;

  // The objects as the engine gives them back: rebuilt here, for comparing with the fresh engine's.
  aem::ENGwlsetchanged(1);
  aem::ENGrfsetchanged(1);
  Rebuild();
  std::vector<std::string> objects = Dump();
  for (auto& line : objects) {
    if (line.rfind("reference", 0) != 0) continue;
  }
  const std::string second = fs::absolute("wells-second.dat").string();
  // The child is this same test program, found through the link /proc/self/exe, which ties the
  // test to Linux. The paths are absolute and quoted for the shell.
  const std::string command = "NURVA_MODEL_IN='" + first + "' NURVA_MODEL_OUT='" + second + "' '" +
                              fs::read_symlink("/proc/self/exe").string() +
                              "' --gtest_filter=WellsAndReferences.RereadByAFreshEngine > wells-child.log 2>&1";
  // A child that skipped its test would also exit with 0, so this check is not enough alone; the
  // comparison of the two files it should write completes it.
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile("wells-child.log") << written;
  EXPECT_EQ(testing_support::ReadLines(second + ".objects"), objects);
  // The second file must match the first to the character: writing, reading and writing again may
  // not change the order, the digits or the labels.
  EXPECT_EQ(ReadFile(second), written);

  // A selection file: the selected wells of each kind but no Theis wells, and every reference point.
  for (FixedKind kind : {FixedKind::kGivenWells, FixedKind::kTheisWells}) {
    for (aem::AEMObject_c* o : lists->Fixed(kind).all) {
      auto* w = static_cast<aem::Well_c*>(o);
      if (w->GetLabel() != "W1" && w->GetLabel() != "T1") continue;
      // The flag on the object and the entry in the selected list are set by hand here, and both
      // are needed to mirror a real selection.
      w->ToggleSelected();
      lists->Fixed(kind).selected.Append(w);
    }
  }
  const std::string selection = fs::absolute("wells-selection.dat").string();
  ASSERT_TRUE(lists->WriteSelectedModelFile(selection));
  const std::string part = ReadFile(selection);
  // T1 was selected as well, so the missing "twell" shows that the kind is left out on purpose.
  // The reference points were never selected and still have to appear.
  EXPECT_EQ(part.find("twell"), std::string::npos) << part;
  EXPECT_EQ(part.find("[W2]"), std::string::npos) << part;
  EXPECT_NE(part.find("[W1]"), std::string::npos) << part;
  EXPECT_NE(part.find("reference\n  layer 2\n"), std::string::npos) << part;
}

}  // namespace
