// Aquitard data points against the real engine: the kinds' defaults and bed rules, the rebuild and
// push tables of the five kinds (pairs of the multi kinds included), polygons skipped as AREL, the
// limits with their texts, the "atard" blocks and the model file round trip through a fresh engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Aquitards.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/Wells.hpp"
#include "tests/gui/model/engine_lists.hpp"
#include "tests/support/fixtures.hpp"

namespace {

namespace fs = std::filesystem;
using aem::FixedKind;
using C = std::complex<double>;
using objects_testing::kTwoLayers;
using testing_support::ReadFile;

// Console input for two nested squares, 1000 and 100 units wide. BIG is typed first, so after a
// rebuild PolygonAt(0) is BIG and PolygonAt(1) is SMALL; the checks on their elements rest on that
// order.
const std::vector<std::string> kPolygons = {"POLY", "INPU BIG", "-500 -500", "500 -500", "500 500", "-500 500", "RETU",
                                            "POLY", "INPU SMALL", "-50 -50", "50 -50", "50 50", "-50 50", "RETU"};

// Every kind on polygon BIG, and a resistance point on the bottom of layer 2 on SMALL.
const std::vector<std::string> kAtard = {
    "ATAR",   "LAYE 1",        "POLY BIG",    "TOP",         "RRES",       "-200 -200 500 [r1]", "200 -200 600",
    "FHEA",   "0 250 45 [h1]", "LKUP OFF",    "LRES",        "10 20 250",  "TOP",                "MRES",
    "1 2 [m1]", "100 3",       "200 4",       "RETU",        "MFHE",       "3 4",                "40 1",
    "RETU",   "LAYE 2",        "POLY SMALL",  "BOTT",        "RRES",       "5 5 900",            "RETU"};

// Fixture that holds the same points in two places, the GUI lists and the engine. Type feeds
// console lines to the engine, Rebuild brings its points into the lists and Push sends them back;
// Dump and EngineDump turn each side into text, so a test can compare whole states.
class Aquitards : public objects_testing::EngineListsTest {
 protected:
  void UseKinds(aem::ArrayContainer_c& l) override {
    aem::UsePolygons(l);
    aem::UseWells(l);
    aem::UseAquitards(l);
  }
  void Push() { PushCategory(aem::kChangeAquitards); }
  // The index counts from 0 within one kind and neither it nor the cast is checked, so the kind
  // must be an aquitard kind that holds more than i points.
  aem::AT_c* At(FixedKind kind, std::int32_t i) { return static_cast<aem::AT_c*>(lists->Fixed(kind).all[i]); }
  // Kind, layer, boundary, position, delta, values, polygon and label of every point of the lists.
  std::vector<std::string> Dump() {
    // Lines follow the order of kAquitardKinds and then the order within each list, not the order
    // of typing: the SMALL resistance point typed last still comes before the head point.
    std::vector<std::string> lines;
    for (FixedKind kind : aem::kAquitardKinds) {
      for (aem::AEMObject_c* o : lists->Fixed(kind).all) {
        auto* at = static_cast<aem::AT_c*>(o);
        char b[200];
        std::snprintf(b, sizeof b, "%s L%d b%d (%g %g) d%g", at->GetTypeName(), at->OwnLayer(), at->GetBoundaryValue(),
                      at->GetPosition().real(), at->GetPosition().imag(), at->GetDelta());
        std::string line = b;
        // The two casts sort the kinds by class: a single kind adds one value, a multi kind a pair
        // for each row, such as "(100,3) (200,4)".
        if (auto* single = dynamic_cast<aem::ATSingle_c*>(at)) line += " v" + Number(single->GetValue());
        if (auto* multi = dynamic_cast<aem::ATMulti_c*>(at)) {
          for (std::int32_t i = 0; i < multi->ValueCount(); ++i) {
            line += " (" + Number(multi->Value(i)) + "," + Number(multi->SeparatingHead(i)) + ")";
          }
        }
        // The label closes the line after a space, so a point without one ends in a blank that the
        // expected texts must keep. A point without a polygon shows "-".
        const auto* polygon = at->GetPolygon();
        line += std::string(" ") + (polygon != nullptr ? polygon->Key() : "-") + " " + at->LabelText();
        lines.push_back(line);
      }
    }
    return lines;
  }
  // The engine's points in the same form (no labels).
  std::vector<std::string> EngineDump() {
    std::vector<std::string> lines;
    // Codes and counts are parallel arrays: entry k of both must mean the same kind. Their order
    // also fixes the order of the dump, which tests use when they pick a line by index.
    const std::int32_t codes[] = {aem::kAtKindResistance, aem::kAtKindHead, aem::kAtKindLeakage,
                                  aem::kAtKindMResistance, aem::kAtKindMHead};
    const std::int32_t counts[] = {aem::ENGatcountres(), aem::ENGatcounthead(), aem::ENGatcountleak(),
                                   aem::ENGatcountmres(), aem::ENGatcountmhead()};
    for (int k = 0; k < 5; ++k) {
      // The engine numbers its points from 1 within each kind. Each pass hands over n, a fresh
      // copy of i, and newly zeroed variables, so nothing is carried over from the point before.
      for (std::int32_t i = 1; i <= counts[k]; ++i) {
        std::int32_t layer = 0, top = 0, n = i, rows = 0, polygon = 0, length = 0, label[16] = {};
        double position[2] = {}, delta = 0, value = 0, first[8] = {}, second[8] = {};
        aem::ENGatgetelement(codes[k], layer, top, n, position, delta, value, first, second, rows, polygon, label,
                             length);
        char b[200];
        // Delta and the pairs of the multi kinds are fetched but not printed; a multi point shows
        // only its number of rows. Equal dumps therefore say nothing about deltas or pair values.
        std::snprintf(b, sizeof b, "k%d L%d t%d (%g %g) v%g rows %d P%d", codes[k], layer, top, position[0],
                      position[1], value, rows, polygon);
        lines.push_back(b);
      }
    }
    return lines;
  }
  static std::string Number(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
  }
  // Indexes the GUI's polygon list from 0, AREL polygons included, unlike the polygon numbers of
  // the engine.
  aem::Polygon_c* PolygonAt(std::int32_t i) { return static_cast<aem::Polygon_c*>(lists->Polygons()[i]); }
};

TEST_F(Aquitards, NewPointsTakeTheirKindsDefaultsAndBoundaries) {
  Type(kTwoLayers);
  // Layer and boundary are set before the points are constructed, because the constructors take
  // their defaults from these values.
  values.PutILayer(2);
  values.PutBoundary(3);  // the bottom of layer 2
  aem::ATRes_c res;
  aem::ATHead_c head;
  aem::ATLeaky_c leaky;
  aem::ATMRes_c mres;
  aem::ATMHead_c mhead;
  struct Row {
    const aem::AT_c* point;
    std::int32_t layer, boundary;
    bool top;
  };
  // Only the resistance point follows the chosen bottom side. Head and both multi kinds go to the
  // top of layer 2, and the leaky point takes bed 1, the one between the two layers, although
  // layer 2 is active.
  for (const Row& r : {Row{&res, 2, 0, 0}, Row{&head, 2, 1, 1}, Row{&leaky, 1, 1, 0}, Row{&mres, 2, 1, 1},
                       Row{&mhead, 2, 1, 1}}) {
    SCOPED_TRACE(r.point->GetTypeName());
    EXPECT_EQ(r.point->GetLayer(), r.layer);
    EXPECT_EQ(r.point->GetBoundaryValue(), r.boundary);
    EXPECT_EQ(r.point->IsTop(), r.top);
    EXPECT_EQ(r.point->GetDelta(), 0.0);
    EXPECT_EQ(r.point->GetChangeCategory(), 5);
  }
  EXPECT_EQ(res.GetValue(), 1000.0);
  EXPECT_EQ(head.GetValue(), 20.0);
  EXPECT_EQ(leaky.GetValue(), 1000.0);
  EXPECT_EQ(mres.ValueCount(), 0);
  // A leaky point on bed 2 lies on the bottom of layer 2 and the top of layer 3 only.
  leaky.SetLayer(2);
  // Bed 2 is accepted in a model of two layers, and the point then answers for layer 3 as well, so
  // neither call limits the number to the layers present.
  EXPECT_EQ(leaky.GetLayer(), 2);
  EXPECT_TRUE(leaky.IsOnLayer(2, 0));
  EXPECT_TRUE(leaky.IsOnLayer(3, 1));
  EXPECT_FALSE(leaky.IsOnLayer(2, 1));
  EXPECT_EQ(leaky.GetSideKeyword(0), "lkup off");
}

TEST_F(Aquitards, RebuiltFromTheEngineAndPushedBack) {
  Type(kTwoLayers);
  Type(kPolygons);
  Type(kAtard);
  Rebuild();
  // Seven points from two blocks, grouped by kind. The layer 2 point has boundary 0 because it was
  // typed under BOTT; the others were typed under TOP or, for the leaky one, under LKUP OFF.
  EXPECT_EQ(Dump(), (std::vector<std::string>{
                        "Resistance AT L1 b1 (-200 -200) d0 v500 BIG [r1]",
                        "Resistance AT L1 b1 (200 -200) d0 v600 BIG ",
                        "Resistance AT L2 b0 (5 5) d0 v900 SMALL ",
                        "Head AT L1 b1 (0 250) d0 v45 BIG [h1]",
                        "Leaky AT L1 b1 (10 20) d0 v250 BIG ",
                        "Multi-Resistance AT L1 b1 (1 2) d0 (100,3) (200,4) BIG [m1]",
                        "Multi-Head AT L1 b1 (3 4) d0 (40,1) BIG ",
                    }));
  EXPECT_EQ(aem::AquitardTotal(*lists), 7);
  // Reading from the engine must not count as an edit, or each rebuild would ask for a push of
  // what was just read.
  EXPECT_FALSE(values.IsChanged(aem::kChangeAquitards));
  const std::vector<std::string> engine = EngineDump();

  // Pushed back polygon by polygon, the engine holds the same points; a changed value reaches it.
  Push();
  EXPECT_EQ(EngineDump(), engine);
  static_cast<aem::ATSingle_c*>(At(FixedKind::kHeadAquitards, 0))->SetValue(47.5);
  Push();
  EXPECT_NE(EngineDump()[3].find("v47.5"), std::string::npos) << EngineDump()[3];
  EXPECT_FALSE(aem::ENGatchanged());

  // A rebuild that shrinks a kind reuses the first object, destroys the others and clears the
  // selection; the polygon forgets the destroyed points.
  aem::AT_c* first = At(FixedKind::kResistanceAquitards, 0);
  // Selected before the rebuild, so that the checks below can tell whether reusing the object also
  // drops its selection.
  lists->SelectElement(first);
  // Resets the engine's aquitards and types a single point on the other polygon. Resistance
  // shrinks from three points to one, and the other four kinds become empty.
  Type({"ATAR", "RESE", "Y", "LAYE 1", "POLY SMALL", "TOP", "RRES", "7 8 100", "RETU"});
  Rebuild();
  EXPECT_EQ(Dump(), (std::vector<std::string>{"Resistance AT L1 b1 (7 8) d0 v100 SMALL "}));
  EXPECT_EQ(At(FixedKind::kResistanceAquitards, 0), first);
  EXPECT_FALSE(first->IsSelected());
  EXPECT_EQ(lists->Fixed(FixedKind::kResistanceAquitards).selected.Count(), 0);
  // BIG held six points and SMALL one. The reused object has moved from BIG to SMALL, so BIG must
  // end with none and SMALL with exactly one, not two.
  EXPECT_EQ(PolygonAt(0)->Elements().size(), 0u);
  EXPECT_EQ(PolygonAt(1)->Elements().size(), 1u);
}

// The engine's polygon numbers count the polygons that are not AREL polygons.
TEST_F(Aquitards, AnArelPolygonBeforeThePolygonIsSkipped) {
  Type(kTwoLayers);
  const C arel[] = {{1000, 0}, {1010, 0}, {1010, 10}, {1000, 10}};
  // Added first on purpose: BIG is then the second polygon in the lists but must be number 1 for
  // the engine, the P1 expected below.
  ASSERT_NE(aem::AddPolygon(*lists, arel, 4, "AREL"), nullptr);
  const C big[] = {{-500, -500}, {500, -500}, {500, 500}, {-500, 500}};
  aem::Polygon_c* polygon = aem::AddPolygon(*lists, big, 4, "BIG");
  ASSERT_NE(polygon, nullptr);
  // Polygons are pushed before the points, because a point reaches the engine with the number of a
  // polygon it must already hold.
  PushCategory(aem::kChangePolygons);
  auto* point = static_cast<aem::ATRes_c*>(aem::NewAquitard(*lists, FixedKind::kResistanceAquitards));
  point->Move({1, 2});
  point->PutPolygon(polygon);
  Push();
  EXPECT_EQ(EngineDump(), (std::vector<std::string>{"k1 L1 t1 (1 2) v1000 rows 0 P1"}));
  EXPECT_FALSE(point->IsChanged());
  // The push cleared the engine's flag, so it is raised by hand before reading back. The way back
  // must turn number 1 into BIG again and not into the AREL polygon at the front of the list.
  aem::ENGatsetchanged(1);
  Rebuild();
  EXPECT_EQ(point->GetPolygon(), polygon);
}

// With nothing put the push still clears the engine's points, its flag and the category.
TEST_F(Aquitards, APushWithoutPointsClearsTheEngine) {
  Type(kTwoLayers);
  Type(kPolygons);
  Type(kAtard);
  Rebuild();
  for (FixedKind kind : aem::kAquitardKinds) {
    // Highlighted points are left out of a push. The lists still hold all seven objects, yet
    // nothing is sent.
    for (aem::AEMObject_c* o : lists->Fixed(kind).all) lists->Highlight(o);
  }
  Push();
  EXPECT_TRUE(EngineDump().empty());
  EXPECT_FALSE(aem::ENGatchanged());
  EXPECT_FALSE(values.IsChanged(aem::kChangeAquitards));
}

TEST_F(Aquitards, LimitsAndTheirTexts) {
  Type(kTwoLayers);
  const C square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case {
    const char* name;
    std::int32_t points;    // resistance points on one polygon
    std::int32_t polygons;  // polygons with one head point each
    std::int32_t nodes;     // nodes of the polygon asked about (0: none)
    std::int32_t expected;
    const char* text;
  };
  // Each case fills the lists and then asks for one more head point. With 1000 points the engine's
  // limit answers; with 4001 the text names the limit of the lists instead, so that one takes
  // precedence. For nodes the bound itself passes: 100 is taken, 101 refused.
  const Case cases[] = {
      {"room", 10, 0, 0, 1, nullptr},
      {"the engine's points", 1000, 0, 0, 0, "The maximum number of Aquitard elements is 1000."},
      {"the nodes", 0, 0, 101, 0, "The maximum number of nodes for polygons associated with Aquitard elements is 100."},
      {"one hundred nodes", 0, 0, 100, 1, nullptr},
      {"the zones", 0, 300, 0, 0,
       "The maximum number of polygons that can be associated with Aquitard elements is 300."},
      {"the lists", 4001, 0, 0, 0, "The maximum number of Aquitard elements is 4001."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    aem::Polygon_c* base = aem::AddPolygon(*lists, square, 4, "BASE");
    for (std::int32_t i = 0; i < c.points; ++i) {
      aem::AT_c* p = aem::NewAquitard(*lists, FixedKind::kResistanceAquitards);
      ASSERT_NE(p, nullptr);
      p->PutPolygon(base);
    }
    for (std::int32_t i = 0; i < c.polygons; ++i) {
      // Each head point gets a polygon of its own, which makes 300 zones. BASE stands at index 0,
      // so PolygonAt(1), asked about below, is Z0 and already has a head point.
      aem::Polygon_c* other = aem::AddPolygon(*lists, square, 4, "Z" + std::to_string(i));
      aem::NewAquitard(*lists, FixedKind::kHeadAquitards)->PutPolygon(other);
    }
    std::vector<C> nodes;
    for (std::int32_t i = 0; i < c.nodes; ++i) {
      // Spreads the nodes evenly over the unit circle without repeating the first: for 100 nodes
      // the last lies at 99/100 of a turn.
      const double a = 6.283185307179586 * i / c.nodes;
      nodes.push_back({std::cos(a), std::sin(a)});
    }
    aem::Polygon_c* asked = c.nodes > 0 ? aem::AddPolygon(*lists, nodes.data(), c.nodes, "ASKED") : nullptr;
    if (c.nodes > 0) {
      ASSERT_NE(asked, nullptr);
    }
    // Cleared after the setup, so that only the text of the question itself is counted.
    messages.messages.clear();
    EXPECT_EQ(aem::CanAddAquitard(*lists, aem::type_name::kHeadAT, asked, true), c.expected);
    if (c.text == nullptr) {
      EXPECT_TRUE(messages.messages.empty());
    } else {
      ASSERT_EQ(messages.messages.size(), 1u);
      EXPECT_EQ(messages.messages[0].text, c.text);
      EXPECT_EQ(messages.messages[0].title, "Error");
    }
    // A polygon that already holds a zone of the kind needs no new one.
    if (c.polygons > 0) {
      messages.messages.clear();
      EXPECT_TRUE(aem::CanAddAquitard(*lists, aem::type_name::kHeadAT, PolygonAt(1), true));
    }
    while (lists->Polygons().Count() > 0) aem::DeletePolygon(*lists, PolygonAt(0));
    // Empties every kind once the polygons are gone, so the next case counts from zero.
    for (FixedKind kind : aem::kAquitardKinds) {
      while (lists->Fixed(kind).all.Count() > 0) aem::DeleteAquitard(*lists, At(kind, 0));
    }
  }
  // The lists themselves stop at 4001 points.
  for (std::int32_t i = 0; i < 4001; ++i) ASSERT_NE(aem::NewAquitard(*lists, FixedKind::kHeadAquitards), nullptr);
  EXPECT_EQ(aem::NewAquitard(*lists, FixedKind::kLeakyAquitards), nullptr);
}

TEST_F(Aquitards, PanelOkTakesOnlyWhatPrintsDifferently) {
  Type(kTwoLayers);
  aem::ATHead_c point;
  point.SetValue(20.0);
  point.SetChanged(false);
  aem::AquitardPanelFields fields = aem::AquitardPanelFieldsOf(point);
  EXPECT_EQ(fields.value, "20.000");
  EXPECT_STREQ(aem::AquitardPanelTitle(point), "Surface Head Aquitard");
  // Prints as "20.000" just like the value held, so OK keeps the old value and leaves the point
  // unchanged.
  fields.value = "20.0000001";
  std::string error;
  ASSERT_TRUE(aem::ApplyAquitardPanel(point, fields, error));
  EXPECT_EQ(point.GetValue(), 20.0);
  EXPECT_FALSE(point.IsChanged());
  fields.value = "0.2";
  // The value is valid but the delta is not, and one bad field is enough to refuse the panel. The
  // error names the field and quotes the text.
  fields.delta = "x";
  EXPECT_FALSE(aem::ApplyAquitardPanel(point, fields, error));
  EXPECT_EQ(error, "Delta: 'x' is not a number.");
  fields.delta = "1.5";
  ASSERT_TRUE(aem::ApplyAquitardPanel(point, fields, error));
  // Panel values pass through single precision, so 0.2 is stored as the double nearest to 0.2f,
  // about 0.200000003; a comparison with plain 0.2 would fail.
  EXPECT_EQ(point.GetValue(), static_cast<double>(0.2f));
  EXPECT_EQ(point.GetDelta(), 1.5);
  EXPECT_TRUE(point.IsChanged());
  EXPECT_TRUE(values.IsChanged(aem::kChangeAquitards));
  aem::ATLeaky_c leaky;
  EXPECT_STREQ(aem::AquitardPanelTitle(leaky), "Layer Leakage Aquitard");
  EXPECT_STREQ(aem::AquitardValueName(leaky), "Resistance");
}

// A label past its 14th place is refused in words and the label held kept.
TEST_F(Aquitards, PanelRefusesALabelPastTheFourteenthPlace) {
  Type(kTwoLayers);
  aem::ATHead_c point;
  point.SetLabel("A1");
  aem::AquitardPanelFields fields = aem::AquitardPanelFieldsOf(point);
  // 19 characters, refused whole rather than cut to fit. "Brunnen Nord O" below has exactly 14 and
  // is the longest length taken.
  fields.label = "Brunnen Nord Ost 12";
  std::string error;
  EXPECT_FALSE(aem::ApplyAquitardPanel(point, fields, error));
  EXPECT_EQ(error, aem::label_msg::kTooLong);
  EXPECT_EQ(point.GetLabel(), "A1");
  fields.label = "Brunnen Nord O";
  EXPECT_TRUE(aem::ApplyAquitardPanel(point, fields, error)) << error;
  EXPECT_EQ(point.GetLabel(), "Brunnen Nord O");
}

// A resistance is above 0, as the engine's input takes it (also after rounding to single precision);
// a head may be any number. A refused value leaves the point as it was.
TEST_F(Aquitards, PanelRefusesAResistanceNotAbove0) {
  Type(kTwoLayers);
  aem::ATRes_c resistance;
  aem::ATLeaky_c leaky;
  aem::ATHead_c head;
  struct Case {
    aem::ATSingle_c* point;
    const char* value;
    bool taken;
  };
  // 1e-50 becomes 0 in single precision. 1e-40 and 1.1e-38 do not, but they lie below the smallest
  // normal float, about 1.175e-38, and are refused with the same text. The two head cases show
  // that the rule belongs to resistances only.
  const Case cases[] = {{&resistance, "0", false}, {&resistance, "-30", false}, {&resistance, "1e-50", false},
                        {&resistance, "1e-40", false}, {&leaky, "1.1e-38", false},
                        {&leaky, "0.0", false},    {&leaky, "-7", false},       {&resistance, "0.001", true},
                        {&leaky, "250", true},     {&head, "-40", true},        {&head, "0", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.point->GetTypeName()) + " " + c.value);
    // The three points are shared by the cases, so each case starts from 5.0; a refused value must
    // leave exactly that behind.
    c.point->SetValue(5.0);
    aem::AquitardPanelFields fields = aem::AquitardPanelFieldsOf(*c.point);
    fields.value = c.value;
    std::string error;
    EXPECT_EQ(aem::ApplyAquitardPanel(*c.point, fields, error), c.taken);
    if (c.taken) {
      EXPECT_TRUE(error.empty());
      EXPECT_EQ(c.point->GetValue(), static_cast<double>(std::strtof(c.value, nullptr)));
    } else {
      EXPECT_EQ(error, "Resistance: the value must be greater than 0.");
      EXPECT_EQ(c.point->GetValue(), 5.0);
    }
  }
}

// The aquitard summary of CHECK SUMMARY after the script, through the headless program.
std::vector<std::string> AquitardSummary(const std::string& script) {
  {
    // The inner block closes the stream, so the whole script is on disk before the program opens
    // it.
    std::ofstream out("aquitards-summary.cmd");
    out << script << "CHEC\nSUMM\nRETU\nSTOP\n";
  }
  EXPECT_EQ(std::system("'" NURVA_HEADLESS_PATH "' aquitards-summary.cmd > aquitards-summary.out 2>&1"), 0);
  std::vector<std::string> section;
  bool in = false;
  for (const std::string& line : testing_support::ReadLines("aquitards-summary.out")) {
    // Collection starts at the line that is exactly "AQUITARD SUMMARY", heading included, and ends
    // at the next line containing "SUMMARY". Without that heading the result is empty.
    if (line.find("SUMMARY") != std::string::npos) {
      if (in) break;
      in = line == "AQUITARD SUMMARY";
    }
    if (in) section.push_back(line);
  }
  return section;
}

// The child half of ModelFileRoundTrip, run in a process of its own. In a normal run the two
// variables are not set and it skips itself.
TEST_F(Aquitards, RereadByAFreshEngine) {
  const char* in = std::getenv("NURVA_MODEL_IN");
  const char* out = std::getenv("NURVA_MODEL_OUT");
  if (in == nullptr || out == nullptr) GTEST_SKIP() << "run by Aquitards.ModelFileRoundTrip";
  console.LoadFileIntoNURVA(in);
  EXPECT_EQ(console.ErrorCount(), 0) << testing::PrintToString(console.ErrorLines());
  Rebuild();
  ASSERT_TRUE(lists->WriteModelFile(out)) << (messages.messages.empty() ? "" : messages.messages[0].text);
  // Leaves the engine's points beside the model file, where the parent process can compare them
  // with the points typed.
  std::ofstream dump(std::string(out) + ".engine");
  for (const std::string& line : EngineDump()) dump << line << '\n';
}

TEST_F(Aquitards, ModelFileRoundTrip) {
  Type(kTwoLayers);
  Type(kPolygons);
  Type(kAtard);
  // Taken before the rebuild, so it shows the engine as typed and not after any transfer.
  const std::vector<std::string> typed = EngineDump();
  Rebuild();
  const std::string first = fs::absolute("aquitards-first.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(first)) << (messages.messages.empty() ? "" : messages.messages[0].text);
  const std::string written = ReadFile(first);
  // Each polygon of a layer is opened once, with every kind and side of its points.
  EXPECT_NE(written.find("atard\n  layer 1\n  polygon BIG\n  top\n  rresistivity\n  delta 0\n"
                         "  -200 -200 500 [r1]\n  delta 0\n"
                         "  200 -200 600\n  lkup off\n  lresistivity\n"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("  top\n  mresistivity\n  delta 0\n  1 2 [m1]\n"
                         "  100 3\n  200 4\n  return\n  top\n  mfhead\n"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("atard\n  layer 2\n  polygon SMALL\n  bottom\n"), std::string::npos) << written;
  const std::string second = fs::absolute("aquitards-second.dat").string();
  // Starts this same test binary again through /proc/self/exe, filtered to the child test. A new
  // process is what gives an engine with no state left from this one; the paths travel in the
  // environment.
  const std::string command = "NURVA_MODEL_IN='" + first + "' NURVA_MODEL_OUT='" + second + "' '" +
                              fs::read_symlink("/proc/self/exe").string() +
                              "' --gtest_filter=Aquitards.RereadByAFreshEngine > aquitards-child.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << written << ReadFile("aquitards-child.log");
  // Writing, reading and writing again must reproduce the file byte for byte.
  EXPECT_EQ(ReadFile(second), written);
  // The fresh engine holds the points typed, on as many aquitard polygons.
  EXPECT_EQ(testing_support::ReadLines(second + ".engine"), typed) << written;
  std::string script;
  for (const auto* lines : {&kTwoLayers, &kPolygons, &kAtard}) {
    for (const std::string& line : *lines) script += line + "\n";
  }
  const std::vector<std::string> own = AquitardSummary(script);
  // Two empty sections would compare equal, so the typed script must first be shown to give a
  // summary at all.
  EXPECT_FALSE(own.empty());
  // The written file is cut at its last "switch" line, so that the commands added by
  // AquitardSummary follow the model data directly. If there were no such line, the whole text
  // would be used.
  EXPECT_EQ(AquitardSummary(written.substr(0, written.rfind("switch\n"))), own) << written;
}

}  // namespace
