// Zones edited through whole sessions at map coordinates: POLYGON RESE takes the zones and
// measured-head sets on its polygons along, or is refused while an element of another family is
// built on one; AQUIFER RESE leaves a new model's aquifer; a zone value typed by point in a later
// visit goes to the zone that holds the point, or is refused naming the point. Each edited model
// is compared with the same model typed whole in a fresh engine. DOUBLET RESE keeps the doublets
// that stand on the zones; the zone doublets keep the AQUIFER menu's order, also through a solution
// file.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/mhead.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/field.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapsession.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace zoneedits_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;

const Cd kNear(4.5e5, 5.7e6);
const Cd kFar(4.5e6, 5.7e6);

// Whole sessions: each ends with STOP; the model stays for the next.
Lines (*const Session)(Lines) = testing_support::StopSession;

bool Has(const Lines& out, const std::string& line) { return testing_support::CountLines(out, line) > 0; }

// "x y" of the point (x, y) placed at origin o.
std::string (*const At)(Cd, double, double) = testing_support::MapPlace;
Lines (*const Join)(std::initializer_list<Lines>) = testing_support::JoinLines;

// One layer in uniform flow with a reference point and a well.
Lines Aquifer(Cd o) {
  return {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.3", "RETU", "GIVE", "UNIF 1 0", "RETU",
          "REFE",  At(o, 1000, 0) + " 50", "RETU", "WELL", "GIVE", At(o, 150, -120) + " 300 0.2", "RETU"};
}

// Square polygon KEY with its lower left corner at (x, y).
Lines Square(Cd o, const std::string& key, double x, double y, double side) {
  return {"POLY", "INPUT " + key, At(o, x, y), At(o, x + side, y), At(o, x + side, y + side),
          At(o, x, y + side), "RETU"};
}

// Zone SQ of conductivity 30 around (-55, 45).
Lines Zone(Cd o) {
  return Join({Square(o, "SQ", -60, 40, 10), {"AQUI", "POLY SQ", "PERM " + At(o, -55, 45) + " 30", "RETU"}});
}

const Cd kProbes[] = {{-55.5, 45.25}, {100, 100}, {-300, 200}, {250, 250}};

// Conductivity, the four properties and the head of layers 1..layers at every probe.
std::vector<double> Field(Cd o, std::int32_t layers = 1) {
  std::vector<double> v;
  for (std::int32_t layer = 1; layer <= layers; ++layer) {
    for (const Cd p : kProbes) {
      const Cd z = ToView(o + p);
      double k = 0, H = 0, b = 0, n = 0;
      ZonePropsAt(layer, z, k, H, b, n);
      v.insert(v.end(), {CondAtD(layer, z), ThicknessAtD(layer, z), BaseAtD(layer, z), PorosityAtD(layer, z), k, H,
                         b, n, HeadAtD(layer, z)});
    }
  }
  return v;
}

// The field of the lines typed whole in an engine as a new process has it, then solved.
std::vector<double> FieldTypedWhole(Cd o, Lines lines, std::int32_t layers = 1) {
  testing_support::ResetEngineAsStarted();
  host::ResetHost();
  lines.push_back("SOLV");
  Session(lines);
  return Field(o, layers);
}

// The error lines as one text, a wrapped line joined to the one before it.
std::string ErrorText() {
  std::string text;
  for (const std::string& line : host::Host().errorLines) {
    const bool continued = line.rfind("    ", 0) == 0;
    text += continued ? line.substr(3) : (text.empty() ? "" : "\n") + line;
  }
  return text;
}

// Equal values; heads of a model solved twice may differ from one solved once in the last bits.
void ExpectNear(const std::vector<double>& a, const std::vector<double>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-12 * std::fabs(b[i])) << i;
}

void ExpectFinite(const std::vector<double>& v) {
  for (const double x : v) EXPECT_TRUE(std::isfinite(x));
}

// SAVE, then READ in a fresh engine with the lines after it, and SOLV.
void SaveAndReadInAFreshEngine(const Lines& after = {}) {
  ASSERT_TRUE(Has(Session({"SAVE", "S", "m.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  testing_support::ResetEngine();
  ASSERT_TRUE(Has(Session(Join({{"READ", "S", "m.sol"}, after, {"SOLV"}})), "SOLUTION FILE HAS BEEN READ"));
}

// The doublet table as the front end sees it: layer, ends, order, overspecification.
std::vector<std::string> DoubletTable() {
  std::vector<std::string> rows;
  for (std::int32_t i = 1; i <= DbCount(); ++i) {
    std::int32_t layer = 0, order = 0, overspec = 0;
    Cd z1, z2;
    DbGet(i, layer, z1, z2, order, overspec);
    char row[200];
    std::snprintf(row, sizeof row, "%d %.17g %.17g %.17g %.17g %d %d", layer, z1.real(), z1.imag(), z2.real(), z2.imag(),
                  order, overspec);
    rows.emplace_back(row);
  }
  return rows;
}

// The CHECK menu's control points of the doublets.
std::int32_t ControlPoints() {
  std::int32_t n = 0;
  for (const std::string& line : Session({"CHEC", "CONT", "RETU"}))
    if (line.rfind("X,Y,HEAD+,HEAD-", 0) == 0) ++n;
  return n;
}

// The doublet table and the field at o against those of the lines typed whole and solved.
void ExpectAsTypedWhole(Cd o, const Lines& lines) {
  const std::vector<std::string> table = DoubletTable();
  const std::vector<double> edited = Field(o);
  const std::vector<double> whole = FieldTypedWhole(o, lines);
  EXPECT_EQ(table, DoubletTable());
  ExpectFinite(whole);
  ExpectNear(edited, whole);
}

// [SECTION] POLYGON RESE
struct PolygonResetCase {
  const char* name;
  Cd origin;
  Lines (*edit)(Cd o);   // typed after the model with its zone
  Lines (*after)(Cd o);  // the model without the zone typed whole: what follows the aquifer
  bool saveAndRead;
};
void PrintTo(const PolygonResetCase& c, std::ostream* os) { *os << c.name; }

Lines ResetInPolygonMenu(Cd) { return {"SOLV", "POLY", "RESE", "YES", "RETU"}; }
Lines ResetThenNewPolygon(Cd o) {
  return Join({{"POLY", "RESE", "YES", "RETU"}, Square(o, "OTHER", 200, 200, 100)});
}
Lines NewPolygon(Cd o) { return Square(o, "OTHER", 200, 200, 100); }
Lines Nothing(Cd) { return {}; }
// RESE in the POLYGON menu that AQUIFER's POLY opens.
Lines ResetFromAquifer(Cd) { return {"AQUI", "POLY", "RESE", "YES", "RETU", "RETU"}; }
// Measured heads in the zone go with it.
Lines MeasuredHeadsThenReset(Cd o) {
  return {"AQUI", "POLY SQ", "MHEA", At(o, -58, 42) + " 50.1", At(o, -52, 48) + " 50.2", "RETU",
          "POLY", "RESE", "YES", "RETU"};
}

class PolygonReset : public testing::TestWithParam<PolygonResetCase> {};

TEST_P(PolygonReset, TakesTheZonesAlongAndSolvesAsTheModelWithout) {
  const PolygonResetCase& c = GetParam();
  const Cd o = c.origin;
  const Lines said = Session(Join({Aquifer(o), Zone(o), c.edit(o), {"SOLV"}}));
  EXPECT_EQ(LayerTable.zoneCount, 0);
  EXPECT_EQ(LayerTable.pointCount, 0);
  EXPECT_EQ(MheadData.mhSetCount, 0);
  EXPECT_EQ(MheadData.mhCount, 0);
  EXPECT_EQ(DoubletData.dbCount, 0);  // the zone's doublets went with it
  EXPECT_EQ(AquiferMenuState.aqCurrentPolygon, 0);
  const bool heads = c.edit == MeasuredHeadsThenReset;
  EXPECT_TRUE(Has(said, std::string("REMOVED WITH THE POLYGONS:   1 ZONES (    1 POINTS),") +
                            (heads ? "   1" : "   0") + " MEASURED-HEAD SETS"));
  std::vector<double> edited = Field(o);
  if (c.saveAndRead) {
    ASSERT_NO_FATAL_FAILURE(SaveAndReadInAFreshEngine());
    EXPECT_EQ(LayerTable.zoneCount, 0);
    edited = Field(o);
  }
  const std::vector<double> whole = FieldTypedWhole(o, Join({Aquifer(o), c.after(o)}));
  ExpectFinite(whole);
  EXPECT_EQ(edited, whole);
  EXPECT_EQ(CondAtD(1, ToView(o + Cd(-55, 45))), 10.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonReset,
    testing::Values(PolygonResetCase{"AfterASolve", kNear, ResetInPolygonMenu, Nothing, false},
                    PolygonResetCase{"APolygonTypedAfterIsNoZone", kFar, ResetThenNewPolygon, NewPolygon, false},
                    PolygonResetCase{"SavedAndReadInAFreshEngine", kFar, ResetInPolygonMenu, Nothing, true},
                    PolygonResetCase{"FromTheAquiferMenu", kNear, ResetFromAquifer, Nothing, false},
                    PolygonResetCase{"WithMeasuredHeads", kFar, MeasuredHeadsThenReset, Nothing, false}),
    [](const testing::TestParamInfo<PolygonResetCase>& info) { return std::string(info.param.name); });

struct PolygonInUseCase {
  const char* name;
  Lines (*users)(Cd o);  // elements built on polygon 1, /SQ
  const char* refusal;
};
void PrintTo(const PolygonInUseCase& c, std::ostream* os) { *os << c.name; }

Lines Varels(Cd o) {
  return {"VARE", "GIVE POLY", "/SQ " + At(o, 102.1, -48.3) + " 0.001", "/SQ " + At(o, 103.7, -47.1) + " 0.001",
          "RETU"};
}
Lines WellAreaElement(Cd o) {
  return {"WARE", "POLY /SQ", "WELL", At(o, 105, -45) + " 100 0.3", "RESI 1000", "BOUN 1", "RETU", "RETU"};
}
Lines AquitardPoints(Cd o) { return {"ATAR", "POLY /SQ", "RRES", At(o, 105, -45) + " 100", "RETU"}; }

class PolygonInUse : public testing::TestWithParam<PolygonInUseCase> {};

TEST_P(PolygonInUse, RefusesTheResetNamingTheElementAndSolvesOn) {
  const PolygonInUseCase& c = GetParam();
  const Cd o = kFar;
  Session(Join({Aquifer(o), Square(o, "/SQ", 100, -50, 10), c.users(o), {"SOLV"}}));
  const std::vector<double> before = Field(o);
  ExpectFinite(before);
  host::Host().errorLines.clear();
  const Lines said = Session({"POLY", "RESE", "YES", "RETU", "SOLV"});
  EXPECT_TRUE(Has(host::Host().errorLines, c.refusal));
  EXPECT_FALSE(Has(said, "ACTION TAKEN"));
  EXPECT_EQ(BnPolygonCount(), 1);
  const std::vector<double> after = Field(o);
  ExpectFinite(after);
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonInUse,
    testing::Values(
        PolygonInUseCase{"VariableAreaElement", Varels,
                         "+++POLYGON 1 (/SQ) CARRIES GIVEN VARIABLE AREA ELEMENT 1; NOTHING REMOVED+++"},
        PolygonInUseCase{"WellAreaElement", WellAreaElement,
                         "+++POLYGON 1 (/SQ) CARRIES WELL AREA ELEMENT 1; NOTHING REMOVED+++"},
        PolygonInUseCase{"AquitardPolygon", AquitardPoints,
                         "+++POLYGON 1 (/SQ) CARRIES AQUITARD POLYGON 1; NOTHING REMOVED+++"}),
    [](const testing::TestParamInfo<PolygonInUseCase>& info) { return std::string(info.param.name); });

// [SECTION] DOUBLET RESE
struct DoubletResetCase {
  const char* name;
  Cd origin;
  Lines (*edit)(Cd o);   // typed after the model with its zone
  Lines (*after)(Cd o);  // what the model typed whole holds after its zone
  bool saveAndRead;
};
void PrintTo(const DoubletResetCase& c, std::ostream* os) { *os << c.name; }

Lines HandDoublet(Cd o) { return {"DOUB", "ELEM", At(o, 300, 0), At(o, 330, 10), "RETU"}; }
Lines DoubletsReset(Cd) { return {"DOUB", "RESE", "YES", "RETU"}; }
Lines DoubletsResetAfterASolve(Cd) { return {"SOLV", "DOUB", "RESE", "YES", "RETU"}; }
Lines HandDoubletResetAndTypedAgain(Cd o) {
  return {"DOUB", "ELEM", At(o, 300, 0), At(o, 330, 10), "RESE", "YES", "ELEM", At(o, 300, 0), At(o, 330, 10), "RETU"};
}

class DoubletReset : public testing::TestWithParam<DoubletResetCase> {};

TEST_P(DoubletReset, KeepsTheDoubletsOfTheZonesAndSaysSo) {
  const DoubletResetCase& c = GetParam();
  const Cd o = c.origin;
  const Lines said = Session(Join({Aquifer(o), Zone(o), c.edit(o), {"SOLV"}}));
  EXPECT_TRUE(Has(said, "KEPT WITH THE AQUIFER ZONES:     4 DOUBLETS (AQUI RESE REMOVES THE ZONES)"));
  EXPECT_EQ(LayerTable.zoneCount, 1);
  if (c.saveAndRead) {
    ASSERT_NO_FATAL_FAILURE(SaveAndReadInAFreshEngine());
  }
  ExpectAsTypedWhole(o, Join({Aquifer(o), Zone(o), c.after(o)}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubletReset,
    testing::Values(DoubletResetCase{"AfterTheZone", kNear, DoubletsReset, Nothing, false},
                    DoubletResetCase{"AfterASolve", kFar, DoubletsResetAfterASolve, Nothing, false},
                    DoubletResetCase{"HandTypedOnesTypedAgain", kNear, HandDoubletResetAndTypedAgain, HandDoublet, false},
                    DoubletResetCase{"SavedAndReadInAFreshEngine", kFar, DoubletsReset, Nothing, true}),
    [](const testing::TestParamInfo<DoubletResetCase>& info) { return std::string(info.param.name); });

// The zone doublets made again at a later AQUIFER visit keep the settings the DOUBLET menu was given.
TEST(ZoneDoublets, KeepTheDoubletSettingsThroughALaterAquiferVisit) {
  const Cd o = kFar;
  const Lines settings = {"DOUB", "TOLE 1e-5", "FAR 3", "TERM 50", "RETU"};
  const Lines later = {"AQUI", "POLY SQ", "PERM " + At(o, -55, 45) + " 25", "RETU"};
  Session(Join({Aquifer(o), Zone(o), settings, {"SOLV"}, later, {"SOLV"}}));
  EXPECT_EQ(DoubletData.dbTolerance, 1e-5);
  EXPECT_EQ(DoubletData.dbFarRadius, 3.0);
  EXPECT_EQ(DoubletData.dbFarTerms, 50);
  EXPECT_EQ(DoubletData.dbCount, 4);
  const std::vector<double> edited = Field(o);
  ExpectNear(edited, FieldTypedWhole(o, Join({Aquifer(o), Square(o, "SQ", -60, 40, 10), later, settings})));
}

// [SECTION] Hand-typed doublets through the zone doublets made again
struct TypedDoubletCase {
  const char* name;
  Cd origin;
  Lines (*edit)(Cd o);       // typed after the aquifer, then solved
  Lines (*afterRead)(Cd o);  // typed after SAVE and READ in a fresh engine (none: no SAVE), then solved
  Lines (*whole)(Cd o);      // the model typed once after the aquifer
};
void PrintTo(const TypedDoubletCase& c, std::ostream* os) { *os << c.name; }

Lines LaterVisit(Cd) { return {"AQUI", "RETU"}; }
Lines LaterValue(Cd o) { return {"AQUI", "POLY SQ", "PERM " + At(o, -55, 45) + " 25", "RETU"}; }
Lines ZoneThenHand(Cd o) { return Join({Zone(o), HandDoublet(o)}); }
Lines HandThenVisit(Cd o) { return Join({Zone(o), HandDoublet(o), LaterVisit(o)}); }
Lines HandThenValue(Cd o) { return Join({Zone(o), HandDoublet(o), LaterValue(o)}); }
Lines HandThenZone(Cd o) { return Join({HandDoublet(o), Zone(o)}); }
Lines HandSolvedThenVisit(Cd o) { return Join({Zone(o), HandDoublet(o), {"SOLV"}, LaterVisit(o)}); }
Lines ZoneValueThenHand(Cd o) { return Join({Zone(o), LaterValue(o), HandDoublet(o)}); }
Lines HandThenDoubletsReset(Cd o) { return Join({Zone(o), HandDoublet(o), LaterVisit(o), DoubletsReset(o)}); }
Lines NoEdit(Cd) { return {}; }

class TypedDoublets : public testing::TestWithParam<TypedDoubletCase> {};

// Remaking the zone doublets replaces only those: the typed ones stay, as in the model typed once
// (the doublets, their control points and the field).
TEST_P(TypedDoublets, StayThroughTheZoneDoubletsMadeAgain) {
  const TypedDoubletCase& c = GetParam();
  const Cd o = c.origin;
  testing_support::ResetEngineAsStarted();  // the DOUBLET menu's order of an earlier test gone
  host::ResetHost();
  Session(Join({Aquifer(o), c.edit(o), {"SOLV"}}));
  if (c.afterRead != nullptr) {
    ASSERT_NO_FATAL_FAILURE(SaveAndReadInAFreshEngine(c.afterRead(o)));
  }
  const std::int32_t points = ControlPoints();
  ExpectAsTypedWhole(o, Join({Aquifer(o), c.whole(o)}));
  EXPECT_EQ(points, ControlPoints());
}

// [SECTION] Order and overspecification of the doublets
// The zone doublets take the AQUIFER menu's ORDE and OVER whenever they are made again; the DOUBLET
// menu's ORDE, OVER and CONT count for the doublets typed after them.
Lines AquiferOrder(Cd) { return {"AQUI", "ORDE 4", "OVER 2", "RETU"}; }
Lines DoubletOrder(Cd) { return {"DOUB", "ORDE 3", "OVER 2", "CONT 6", "RETU"}; }
Lines OrderedHandDoublet(Cd o) {
  return {"DOUB", "ORDE 3", "OVER 2", "CONT 6", "ELEM", At(o, 300, 0), At(o, 330, 10), "RETU"};
}
Lines SameValueVisit(Cd) { return {"AQUI", "PERM 10", "RETU"}; }

Lines ZoneThenAquiferOrder(Cd o) { return Join({Zone(o), AquiferOrder(o)}); }
Lines AquiferOrderThenZone(Cd o) { return Join({AquiferOrder(o), Zone(o)}); }
Lines DoubletOrderThenValue(Cd o) { return Join({AquiferOrder(o), Zone(o), DoubletOrder(o), LaterValue(o)}); }
Lines ValueThenDoubletOrder(Cd o) { return Join({AquiferOrder(o), Zone(o), LaterValue(o), DoubletOrder(o)}); }
Lines OrderedHandThenVisit(Cd o) {
  return Join({AquiferOrder(o), Zone(o), OrderedHandDoublet(o), SameValueVisit(o), {"SOLV"}, LaterValue(o)});
}
Lines OrderedHandWhole(Cd o) { return Join({AquiferOrder(o), Zone(o), LaterValue(o), OrderedHandDoublet(o)}); }
Lines HandThenDoubletOrder(Cd o) { return Join({AquiferOrder(o), Zone(o), HandDoublet(o), DoubletOrder(o)}); }
Lines HandThenDoubletOrderAndVisit(Cd o) { return Join({HandThenDoubletOrder(o), LaterValue(o)}); }
Lines HandWithValue(Cd o) { return Join({AquiferOrder(o), Zone(o), LaterValue(o), HandDoublet(o)}); }
Lines OrderedZoneAndHand(Cd o) { return Join({AquiferOrder(o), Zone(o), OrderedHandDoublet(o)}); }

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedDoublets,
    testing::Values(
        TypedDoubletCase{"LaterVisitUnchanged", kNear, HandThenVisit, nullptr, ZoneThenHand},
        TypedDoubletCase{"LaterVisitWithAChange", kFar, HandThenValue, nullptr, ZoneValueThenHand},
        TypedDoubletCase{"TypedBeforeTheZone", kNear, HandThenZone, nullptr, ZoneThenHand},
        TypedDoubletCase{"LaterVisitAfterASolve", kFar, HandSolvedThenVisit, nullptr, ZoneThenHand},
        TypedDoubletCase{"SavedReadThenALaterVisit", kNear, ZoneThenHand, LaterVisit, ZoneThenHand},
        TypedDoubletCase{"SavedReadThenTheZoneGoes", kFar, ZoneThenHand, ResetFromAquifer, HandDoublet},
        TypedDoubletCase{"SavedAndReadOnly", kNear, ZoneThenHand, NoEdit, ZoneThenHand},
        TypedDoubletCase{"DoubletResetAfter", kFar, HandThenDoubletsReset, nullptr, Zone},
        TypedDoubletCase{"AquiferOrderInALaterVisit", kNear, ZoneThenAquiferOrder, nullptr, AquiferOrderThenZone},
        TypedDoubletCase{"DoubletOrderThenAZoneChange", kFar, DoubletOrderThenValue, nullptr, ValueThenDoubletOrder},
        TypedDoubletCase{"OrderedHandDoubletThenVisits", kNear, OrderedHandThenVisit, nullptr, OrderedHandWhole},
        TypedDoubletCase{"DoubletOrderAfterAHandDoublet", kFar, HandThenDoubletOrderAndVisit, nullptr, HandWithValue},
        TypedDoubletCase{"SavedReadThenAZoneChange", kNear, OrderedZoneAndHand, LaterValue, OrderedHandWhole},
        TypedDoubletCase{"DoubletOrderSavedReadThenAVisit", kFar, HandThenDoubletOrder, LaterValue, HandWithValue}),
    [](const testing::TestParamInfo<TypedDoubletCase>& info) { return std::string(info.param.name); });

// [SECTION] AQUIFER RESE
TEST(AquiferReset, WhatFollowsInTheVisitSolvesAsAFreshModel) {
  const Cd o = kNear;
  // Two layers with a zone in each, then RESE in a visit at layer 2 and one layer typed again.
  const Lines before = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "LAYE 2", "PERM 4", "THIC 10", "BASE -40",
                        "POLY SQ", "PERM " + At(o, -55, 45) + " 2", "LAYE 1", "POLY SQ", "PERM " + At(o, -55, 45) + " 30",
                        "RETU", "AQUI", "LAYE 2", "RESE", "YES"};
  const Lines rest = {"PERM 10", "THIC 20", "BASE 0", "PORO 0.3", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE",
                      At(o, 1000, 0) + " 50", "RETU", "WELL", "GIVE", At(o, 150, -120) + " 300 0.2", "RETU"};
  Session(Join({Square(o, "SQ", -60, 40, 10), before, rest, {"SOLV"}}));
  EXPECT_EQ(LayerCount(), 1);
  EXPECT_EQ(LayerTable.zoneCount, 0);
  EXPECT_EQ(DoubletData.dbCount, 0);
  const std::vector<double> edited = Field(o);
  EXPECT_EQ(edited, FieldTypedWhole(o, Join({Square(o, "SQ", -60, 40, 10), {"AQUI"}, rest})));
}

// [SECTION] Values by point in a later visit
// Square A (0..100) and square PQ (-400..-200) in layer L, each with a conductivity point, typed
// in one visit; PQ entered last.
Lines TwoZones(Cd o, std::int32_t layer) {
  const std::string L = "LAYE " + std::to_string(layer);
  return Join({Square(o, "A", 0, 0, 100), Square(o, "PQ", -400, -100, 200),
               {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.3", "LAYE 2", "PERM 5", "THIC 10", "BASE -40",
                "PORO 0.2", L, "POLY A", "PERM " + At(o, 50, 50) + " 40", "POLY PQ", "PERM " + At(o, -300, 0) + " 20",
                "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", "LAYE 1", At(o, 2000, 500) + " 100", "LAYE 2",
                At(o, 2000, 500) + " 90", "RETU"}});
}

struct LaterValueCase {
  const char* name;
  Cd origin;
  std::int32_t layer;
  const char* command;  // PERM, THIC, BASE or PORO
  double value;
};
void PrintTo(const LaterValueCase& c, std::ostream* os) { *os << c.name; }

class LaterVisitValue : public testing::TestWithParam<LaterValueCase> {};

TEST_P(LaterVisitValue, GoesToTheZoneThatHoldsThePoint) {
  const LaterValueCase& c = GetParam();
  const Cd o = c.origin;
  const std::string L = "LAYE " + std::to_string(c.layer);
  char value[32];
  std::snprintf(value, sizeof value, " %g", c.value);
  const std::string line = std::string(c.command) + " " + At(o, 60, 40) + value;
  // The value typed in a later visit, after a solve.
  Session(Join({TwoZones(o, c.layer), {"SOLV", "AQUI", L, line, "RETU", "SOLV"}}));
  EXPECT_EQ(LayerTable.zoneCount, 2);
  const std::vector<double> later = Field(o, 2);
  // The same value typed in the first visit, in zone A.
  Lines whole = TwoZones(o, c.layer);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (whole[i] != "POLY PQ") continue;
    whole.insert(whole.begin() + static_cast<std::ptrdiff_t>(i), line);
    break;
  }
  ExpectNear(later, FieldTypedWhole(o, whole, 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, LaterVisitValue,
                         testing::Values(LaterValueCase{"Conductivity", kNear, 1, "PERM", 25},
                                         LaterValueCase{"ConductivityRetyped", kFar, 1, "PERM", 40},
                                         LaterValueCase{"Thickness", kFar, 1, "THIC", 15},
                                         LaterValueCase{"Base", kNear, 1, "BASE", -2},
                                         LaterValueCase{"Porosity", kFar, 1, "PORO", 0.1},
                                         LaterValueCase{"ConductivityOfLayer2", kFar, 2, "PERM", 8},
                                         LaterValueCase{"ThicknessOfLayer2", kNear, 2, "THIC", 6}),
                         [](const testing::TestParamInfo<LaterValueCase>& info) {
                           return std::string(info.param.name);
                         });

struct PointRefusalCase {
  const char* name;
  Lines (*typed)(Cd o);  // typed after the two zones
  const char* refusal;   // the point placed at kFar
};
void PrintTo(const PointRefusalCase& c, std::ostream* os) { *os << c.name; }

Lines InNoZone(Cd o) { return {"AQUI", "LAYE 1", "PERM " + At(o, 500, 500) + " 7", "RETU"}; }
Lines InTwoZones(Cd o) {
  return Join({Square(o, "IN", 10, 10, 20), {"AQUI", "LAYE 1", "POLY IN", "PORO " + At(o, 20, 20) + " 0.2", "RETU", "AQUI", "LAYE 1",
                                             "PERM " + At(o, 20, 20) + " 7", "RETU"}});
}
Lines OutsideTheChosenPolygon(Cd o) { return {"AQUI", "LAYE 1", "POLY A", "THIC " + At(o, -300, 0) + " 7", "RETU"}; }
Lines MeasuredHeadOutside(Cd o) { return {"AQUI", "LAYE 1", "POLY A", "MHEA", At(o, -300, 0) + " 70", "RETU"}; }

class PointRefused : public testing::TestWithParam<PointRefusalCase> {};

TEST_P(PointRefused, NamingThePointAndTheZones) {
  const PointRefusalCase& c = GetParam();
  const Cd o = kFar;
  Session(TwoZones(o, 1));
  const std::int32_t points = LayerTable.pointCount;
  host::Host().errorLines.clear();
  Session(c.typed(o));
  const std::string errors = ErrorText();
  EXPECT_NE(errors.find(c.refusal), std::string::npos) << errors;
  const bool nested = c.typed == InTwoZones;
  EXPECT_EQ(LayerTable.pointCount, points + (nested ? 1 : 0));
  EXPECT_EQ(MheadData.mhCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointRefused,
    testing::Values(
        PointRefusalCase{"InNoZone", InNoZone,
                         "+++THIS LINE: POINT 4.50050E+06 5.70050E+06 LIES IN NO ZONE OF LAYER  1 (POLYGON IN "
                         "FORCE 2 (PQ)); NOT TAKEN+++"},
        PointRefusalCase{"InTwoZones", InTwoZones,
                         "+++THIS LINE: POINT 4.50002E+06 5.70002E+06 LIES IN THE ZONES OF POLYGONS 1 (A), 3 (IN) "
                         "OF LAYER  1; CHOOSE ONE WITH POLY; NOT TAKEN+++"},
        PointRefusalCase{"OutsideTheChosenPolygon", OutsideTheChosenPolygon,
                         "+++THIS LINE: POINT 4.49970E+06 5.70000E+06 LIES OUTSIDE THE ZONE OF POLYGON 1 (A) OF "
                         "LAYER  1, THE ZONE IN FORCE; NOT TAKEN+++"},
        PointRefusalCase{"MeasuredHeadOutsideItsPolygon", MeasuredHeadOutside,
                         "+++THIS LINE: POINT 4.49970E+06 5.70000E+06 LIES OUTSIDE THE ZONE OF POLYGON 1 (A) OF "
                         "LAYER  1, THE ZONE IN FORCE; NOT TAKEN+++"}),
    [](const testing::TestParamInfo<PointRefusalCase>& info) { return std::string(info.param.name); });

// A polygon named again by POLY keeps its one zone in the layer: its later value holds everywhere.
TEST(ZoneOfAPolygon, IsOneZoneHoweverOftenPolyNamesIt) {
  const Cd o = kNear;
  Session(Join({TwoZones(o, 1), {"AQUI", "LAYE 1", "POLY A", "PERM " + At(o, 20, 80) + " 60", "RETU", "SOLV"}}));
  EXPECT_EQ(LayerTable.zoneCount, 2);
  const Cd z = ToView(o + Cd(50, 50));
  double k = 0, H = 0, b = 0, n = 0;
  ZonePropsAt(1, z, k, H, b, n);
  EXPECT_EQ(k, 60.0);
  EXPECT_EQ(CondAtD(1, z), 60.0);
}

// [SECTION] Doublets along one another
// Zone SQ's sides carry its doublets; a doublet typed by hand along any stretch of one of them, in
// either direction, asks for a second jump there: it is refused naming the zone, and the heads are
// the zone's alone. Beside a side, past its end or in another layer it is taken.
struct AlongCase {
  const char* name;
  Cd z1, z2;
  bool refused;
};
const AlongCase kAlongCases[] = {
    {"whole side", {-60, 40}, {-50, 40}, true},
    {"whole side reversed", {-50, 40}, {-60, 40}, true},
    {"half a side from its corner", {-60, 40}, {-55, 40}, true},
    {"inside a side", {-58, 40}, {-52, 40}, true},
    {"over a side and past both corners", {-70, 40}, {-40, 40}, true},
    {"from inside a side past its corner", {-52, 50}, {-52, 60}, false},
    {"on its line past its corner", {-45, 40}, {-30, 40}, false},
    {"end to end at a corner", {-50, 40}, {-40, 40}, false},
    {"beside a side", {-60, 39}, {-50, 39}, false},
    {"along the upper side", {-52, 50}, {-62, 50}, true},
};

TEST(DoubletsAlongOneAnother, AHandDoubletOnAZoneSideIsRefusedNamingTheZone) {
  const Cd o = kFar;
  FieldTypedWhole(o, Join({Aquifer(o), Zone(o)}));
  const std::vector<double> zoneAlone = Field(o);
  for (const AlongCase& c : kAlongCases) {
    CloseConsoleUnits();  // a folder has nine console names
    testing_support::ResetEngineAsStarted();
    host::ResetHost();
    const Lines doublet = {"DOUB", "ELEM", At(o, c.z1.real(), c.z1.imag()), At(o, c.z2.real(), c.z2.imag()), "RETU"};
    const Lines out = Session(Join({Aquifer(o), Zone(o), doublet, {"SOLV"}}));
    EXPECT_EQ(DbCount(), c.refused ? 4 : 5) << c.name;
    EXPECT_EQ(ErrorText(), c.refused ? "+++THE DOUBLET LIES ALONG A SIDE OF ZONE POLYGON 1 (SQ) OF LAYER 1, WHICH HAS "
                                       "DOUBLETS OF ITS OWN; NOT TAKEN+++"
                                     : "")
        << c.name;
    EXPECT_EQ(testing_support::CountLines(out, "+++AN ITERATION NO LONGER CHANGES THE SOLUTION: THE ACCURACY ASKED"), 0);
    if (c.refused) ExpectNear(Field(o), zoneAlone);
  }
}

// Typed before the zone, such a doublet is left out when the zone's doublets are made, and said;
// typed by the front end (which checks nothing), the solve refuses the two, naming them.
TEST(DoubletsAlongOneAnother, TypedBeforeTheZoneLeftOutAndThroughTheFrontEndNotSolved) {
  const Cd o = kNear;
  FieldTypedWhole(o, Join({Aquifer(o), Zone(o)}));
  const std::vector<double> zoneAlone = Field(o);

  CloseConsoleUnits();
  testing_support::ResetEngineAsStarted();
  host::ResetHost();
  Session(Join({Aquifer(o), {"DOUB", "ELEM", At(o, -60, 40), At(o, -55, 40), "RETU"}, Zone(o), {"SOLV"}}));
  EXPECT_EQ(ErrorText(), "+++A DOUBLET TYPED BY HAND LIES ALONG A SIDE OF ZONE POLYGON 1 (SQ) OF LAYER 1, WHICH "
                         "HAS DOUBLETS OF ITS OWN; LEFT OUT+++");
  EXPECT_EQ(DbCount(), 4);
  ExpectNear(Field(o), zoneAlone);

  CloseConsoleUnits();
  host::Host().errorLines.clear();
  // Two of its own along one another, then one along the zone's lower side (doublet 1).
  DbAdd(1, o + Cd(300, 0), o + Cd(330, 10), 6, 4);
  DbAdd(1, o + Cd(310, 10.0 / 3.0), o + Cd(360, 20), 6, 4);
  for (const char* said : {"+++DOUBLETS 5 AND 6 OF LAYER 1 LIE ALONG ONE ANOTHER; NOT SOLVED+++",
                           "+++DOUBLETS 1 AND 5 OF LAYER 1 LIE ALONG ONE ANOTHER; NOT SOLVED+++"}) {
    if (said[12] == '1') {
      DoubletData.dbCount = 4;
      DbAdd(1, o + Cd(-58, 40), o + Cd(-52, 40), 6, 4);
    }
    host::Host().errorLines.clear();
    CloseConsoleUnits();
    const Lines out = Session({"SOLV"});
    ASSERT_FALSE(host::Host().errorLines.empty());
    EXPECT_EQ(host::Host().errorLines[0], said) << testing::PrintToString(DoubletTable());
    EXPECT_EQ(testing_support::CountLines(out, "DOUBLET ITER:MAX ER,AV ER,ACC"), 0);
  }
}

// A zone of each layer on one polygon: each gets its doublets (a zone of the layer's own
// conductivity then changes no head), and a doublet typed in layer 2 on a side of a layer-1 zone
// is a doublet of layer 2.
TEST(ZonesOfTwoLayers, OnOnePolygonEachHasItsDoublets) {
  const Cd o = kFar;
  const Lines twoLayers = {"AQUI", "PERM 10", "THIC 10", "BASE 10", "PORO 0.25", "LAYE 2", "PERM 20", "THIC 10",
                           "BASE 0", "PORO 0.25", "RETU", "REFE", "LAYE 1", At(o, 1000, 0) + " 50", "LAYE 2",
                           At(o, 1000, 0) + " 50", "LAYE 1", "RETU", "WELL", "LAYE 1", "GIVE",
                           At(o, 0, 0) + " 300 0.3", "RETU"};
  const Lines square = Square(o, "Z2", -200, -200, 400);
  const Lines lower = {"AQUI", "LAYE 2", "POLY Z2", "PERM " + At(o, 0, 0) + " 40", "LAYE 1", "RETU"};
  const Lines upperOwnK = {"AQUI", "LAYE 1", "POLY Z2", "PERM " + At(o, 0, 0) + " 10", "RETU"};
  auto heads = [&](std::int32_t layer) {
    std::vector<double> v;
    for (const Cd p : {Cd(0.5, 0), Cd(150, 0), Cd(300, 0), Cd(-500, 500)}) v.push_back(HeadAtD(layer, ToView(o + p)));
    return v;
  };
  FieldTypedWhole(o, Join({twoLayers, square, lower}), 2);
  const std::vector<double> a1 = heads(1), a2 = heads(2);
  CloseConsoleUnits();
  FieldTypedWhole(o, Join({twoLayers, square, lower, upperOwnK}), 2);
  EXPECT_EQ(DbCount(), 8);
  for (std::size_t i = 0; i < a1.size(); ++i) {
    EXPECT_NEAR(heads(1)[i], a1[i], 1e-6) << i;
    EXPECT_NEAR(heads(2)[i], a2[i], 1e-6) << i;
  }
  CloseConsoleUnits();
  FieldTypedWhole(o, Join({twoLayers, square, upperOwnK,
                           {"DOUB", "LAYE 2", "ELEM", At(o, -200, -200), At(o, 200, -200), "LAYE 1", "RETU"}}),
                  2);
  EXPECT_EQ(DbCount(), 5);
  EXPECT_EQ(ErrorText(), "");
}

}  // namespace zoneedits_test
}  // namespace engine
