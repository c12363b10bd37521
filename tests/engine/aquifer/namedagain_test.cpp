// A polygon named again for data that it holds already, in the same visit, a later one or after a
// solve: the aquitard on it (ATAR POLY) and its measured-head set (AQUI POLY, MHEA) take the points
// that follow, said; a point typed at the place of one of them replaces it, said. Each edited model
// solves as the same model typed once in a fresh engine, at two map origins.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "engine/aquifer/mhead.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "engine/model/field.hpp"
#include "engine/shell/origin.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapsession.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace namedagain_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;

const Cd kNear(4.5e5, 5.7e6);
const Cd kFar(4.5e6, 5.7e6);

// Whole sessions: each ends with STOP; the model stays for the next.
Lines (*const Session)(Lines) = testing_support::StopSession;

// "x y" of the point (x, y) placed at origin o.
std::string (*const At)(Cd, double, double) = testing_support::MapPlace;
Lines (*const Join)(std::initializer_list<Lines>) = testing_support::JoinLines;

Lines Square(Cd o, const std::string& key, double x, double y, double side) {
  return {"POLY", "INPUT " + key, At(o, x, y), At(o, x + side, y), At(o, x + side, y + side),
          At(o, x, y + side), "RETU"};
}

// Heads at the probes, and there the aquitard's resistance and head on top of layer 1 and the
// measured-head surface.
std::vector<double> Field(Cd o, std::initializer_list<Cd> probes) {
  std::vector<double> v;
  for (const Cd p : probes) {
    const Cd z = ToView(o + p);
    v.insert(v.end(), {HeadAtD(1, z), AtResistanceD(1, 1, z), AtHeadD(1, 1, z), MheadSurfaceAt(1, z)});
  }
  return v;
}

void ExpectNear(const std::vector<double>& a, const std::vector<double>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_TRUE(std::isfinite(b[i])) << i;
    EXPECT_NEAR(a[i], b[i], 1e-9 * (1.0 + std::fabs(b[i]))) << i;
  }
}

struct NamedAgainCase {
  const char* name;
  Cd origin;
  Lines (*edited)(Cd o);
  Lines (*once)(Cd o);  // the same model typed once
  const char* said;     // the line that says the polygon is named again (at kNear or kFar alike)
  int replaced;         // points said to replace one typed before
  bool saveAndRead;
};
void PrintTo(const NamedAgainCase& c, std::ostream* os) { *os << c.name; }

// [SECTION] Aquitard
// A resistance layer on polygon AREA, and resistance varels on polygon VR that read it.
Lines AquitardBase(Cd o) {
  return Join({{"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE",
                At(o, 1000, 0) + " 50", "RETU"},
               Square(o, "AREA", -800, -800, 1600)});
}
Lines Varels(Cd o) {
  return Join({Square(o, "VR", 20, -80, 20),
               {"VARE", "POLY VR", "RESI", At(o, 22.5, -78.1), At(o, 37.3, -62.2), At(o, 30.1, -70.4), "RETU"}});
}
Lines FirstPoints(Cd o) {
  return {"ATAR", "POLY AREA", "TOP", "RRES", At(o, 0, 0) + " 100", At(o, 50, 0) + " 300", At(o, -20, 60) + " 200",
          "FHEA", At(o, 0, 0) + " 51", At(o, 30, -70) + " 51"};
}
const char* const kAquitardAgain = "POLYGON 1 (AREA) HOLDS AN AQUITARD OF 5 POINTS: THOSE TYPED NOW JOIN IT";

Lines AtOnce(Cd o) {
  return Join({AquitardBase(o),
               {"ATAR", "POLY AREA", "TOP", "RRES", At(o, 0, 0) + " 100", At(o, 50, 0) + " 300",
                At(o, -20, 60) + " 200", At(o, 30, -70) + " 150", "FHEA", At(o, 0, 0) + " 51", At(o, 30, -70) + " 51",
                "RETU"},
               Varels(o)});
}
Lines AtSameVisit(Cd o) {
  return Join({AquitardBase(o), FirstPoints(o), {"POLY AREA", "TOP", "RRES", At(o, 30, -70) + " 150", "RETU"},
               Varels(o)});
}
Lines AtLaterVisit(Cd o) {
  return Join({AquitardBase(o), FirstPoints(o),
               {"RETU", "ATAR", "POLY AREA", "TOP", "RRES", At(o, 30, -70) + " 150", "RETU"}, Varels(o)});
}
Lines AtAfterASolve(Cd o) {
  return Join({AquitardBase(o), FirstPoints(o), {"RETU"}, Varels(o),
               {"SOLV", "ATAR", "POLY AREA", "TOP", "RRES", At(o, 30, -70) + " 150", "RETU"}});
}
// The resistance at (50, 0) typed again with another value, after a solve.
Lines AtRetypedOnce(Cd o) {
  return Join({AquitardBase(o),
               {"ATAR", "POLY AREA", "TOP", "RRES", At(o, 0, 0) + " 100", At(o, 50, 0) + " 250",
                At(o, -20, 60) + " 200", "FHEA", At(o, 0, 0) + " 51", At(o, 30, -70) + " 51", "RETU"},
               Varels(o)});
}
Lines AtRetyped(Cd o) {
  return Join({AquitardBase(o), FirstPoints(o), {"RETU"}, Varels(o),
               {"SOLV", "ATAR", "POLY AREA", "TOP", "RRES", At(o, 50, 0) + " 250", "RETU"}});
}

// [SECTION] Measured heads
// Measured heads on polygon SQ read by resistance varels marked for estimation, whose estimation
// points take their heads from them. The menu's modes outlast a model reset: they are turned off
// after the elements.
Lines MheadBase(Cd o) {
  return Join({Square(o, "SQ", -300, -200, 650), {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU"}});
}
const Lines kFourHeads = {"0 0 55", "200 0 54.5", "0 200 55.3", "150 150 54.8"};
Lines Heads(Cd o, const Lines& heads) {
  Lines lines = {"AQUI", "POLY SQ", "MHEA"};
  for (const std::string& h : heads) {
    double x = 0, y = 0, v = 0;
    std::sscanf(h.c_str(), "%lf %lf %lf", &x, &y, &v);
    char value[32];
    std::snprintf(value, sizeof value, " %g", v);
    lines.push_back(At(o, x, y) + value);
  }
  lines.insert(lines.end(), {"GLOB", "RETU"});
  return lines;
}
Lines MheadElements(Cd o) {
  return {"REFE", At(o, 1000, 0) + " 50", "RETU", "WELL", "GIVE", At(o, 600, 0) + " 300 0.3", "RETU",
          "VARE", "POLY SQ", "TOP", "PARE ON", "RESI", At(o, 0, 0) + " 300 51", At(o, 200, 0) + " 300 51",
          At(o, 0, 200) + " 300 51", At(o, 100, 100) + " 300 51", "EXTR ON", At(o, 50, 50), At(o, 150, 20),
          At(o, 20, 150), At(o, 120, 120), "EXTR OFF", "PARE OFF", "RETU"};
}
const char* const kMheadAgain = "POLYGON 1 (SQ), LAYER 1, HOLDS 4 MEASURED HEADS: THOSE TYPED NOW JOIN THEM";

Lines MhOnce(Cd o) { return Join({MheadBase(o), Heads(o, kFourHeads), MheadElements(o)}); }
Lines MhLaterVisit(Cd o) {
  return Join({MheadBase(o), Heads(o, kFourHeads), MheadElements(o), Heads(o, kFourHeads)});
}
Lines MhTwoVisitsBeforeTheVarels(Cd o) {
  return Join({MheadBase(o), Heads(o, kFourHeads), Heads(o, kFourHeads), MheadElements(o)});
}
Lines MhAfterASolve(Cd o) {
  return Join({MheadBase(o), Heads(o, kFourHeads), MheadElements(o), {"SOLV"}, Heads(o, kFourHeads)});
}
// Two of the heads typed in one visit and two after the polygon is named again in it.
Lines MhSameVisit(Cd o) {
  Lines lines = Heads(o, {kFourHeads[0], kFourHeads[1]});
  const Lines rest = Heads(o, {kFourHeads[2], kFourHeads[3]});
  lines.pop_back();
  lines.insert(lines.end(), rest.begin() + 1, rest.end());
  return Join({MheadBase(o), lines, MheadElements(o)});
}
const char* const kMheadAgainHalf = "POLYGON 1 (SQ), LAYER 1, HOLDS 2 MEASURED HEADS: THOSE TYPED NOW JOIN THEM";
// A head added and one changed in a later visit, after a solve.
Lines MhChangedOnce(Cd o) {
  return Join({MheadBase(o), Heads(o, {"0 0 55", "200 0 54.5", "0 200 55.1", "150 150 54.8", "100 -100 54.9"}),
               MheadElements(o)});
}
Lines MhChanged(Cd o) {
  return Join({MheadBase(o), Heads(o, kFourHeads), MheadElements(o), {"SOLV"},
               Heads(o, {"0 200 55.1", "100 -100 54.9"})});
}

// Heads typed in a later visit without POLY, the first visit ended with GLOB: each joins the set
// whose polygon holds it.
Lines HeadsWithoutPoly(Cd o, const Lines& heads) {
  Lines lines = Heads(o, heads);
  lines.erase(lines.begin() + 1);
  return lines;
}
Lines MhLaterVisitWithoutPoly(Cd o) {
  return Join({MheadBase(o), Heads(o, kFourHeads), MheadElements(o), {"SOLV"}, HeadsWithoutPoly(o, kFourHeads)});
}
Lines MhAddedWithoutPolyOnce(Cd o) {
  return Join({MheadBase(o), Heads(o, {"0 0 55", "200 0 54.5", "0 200 55.3", "150 150 54.8", "-100 -50 55.1"}),
               MheadElements(o)});
}
Lines MhAddedWithoutPoly(Cd o) {
  return Join({MheadBase(o), Heads(o, kFourHeads), MheadElements(o), {"SOLV"}, HeadsWithoutPoly(o, {"-100 -50 55.1"})});
}

class NamedAgain : public testing::TestWithParam<NamedAgainCase> {};

TEST_P(NamedAgain, TheDataOnThePolygonTakeThePointsAndSolveAsTypedOnce) {
  const NamedAgainCase& c = GetParam();
  const Cd o = c.origin;
  const std::initializer_list<Cd> probes = {{30, -70}, {0, 0}, {50, 50}, {100, 100}, {150, 20}, {500, 500}};
  Lines edited = c.edited(o);
  edited.push_back("SOLV");
  const Lines said = Session(edited);
  EXPECT_TRUE(host::Host().errorLines.empty()) << host::Host().errorLines.front();
  EXPECT_EQ(testing_support::CountLines(said, c.said), 1);
  int replaced = 0;
  for (const std::string& line : said) replaced += line.rfind("THE POINT AT", 0) == 0 ? 1 : 0;
  EXPECT_EQ(replaced, c.replaced);
  // One aquitard polygon and one measured-head set, however often the polygon was named.
  EXPECT_LE(AquitardPoints.polygonCount, 1);
  EXPECT_LE(MheadData.mhSetCount, 1);
  std::vector<double> field = Field(o, probes);
  if (c.saveAndRead) {
    ASSERT_EQ(testing_support::CountLines(Session({"SAVE", "S", "m.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"), 1);
    testing_support::ResetEngine();
    ASSERT_EQ(testing_support::CountLines(Session({"READ", "S", "m.sol", "SOLV"}), "SOLUTION FILE HAS BEEN READ"), 1);
    field = Field(o, probes);
  }
  testing_support::ResetEngine();
  Lines once = c.once(o);
  once.push_back("SOLV");
  Session(once);
  ExpectNear(field, Field(o, probes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedAgain,
    testing::Values(NamedAgainCase{"AquitardSameVisit", kNear, AtSameVisit, AtOnce, kAquitardAgain, 0, false},
                    NamedAgainCase{"AquitardLaterVisit", kFar, AtLaterVisit, AtOnce, kAquitardAgain, 0, false},
                    NamedAgainCase{"AquitardAfterASolve", kNear, AtAfterASolve, AtOnce, kAquitardAgain, 0, false},
                    NamedAgainCase{"AquitardPointRetyped", kFar, AtRetyped, AtRetypedOnce, kAquitardAgain, 1, false},
                    NamedAgainCase{"AquitardSavedAndRead", kFar, AtLaterVisit, AtOnce, kAquitardAgain, 0, true},
                    NamedAgainCase{"MeasuredHeadsLaterVisit", kNear, MhLaterVisit, MhOnce, kMheadAgain, 4, false},
                    NamedAgainCase{"MeasuredHeadsTwoVisitsBeforeTheVarels", kFar, MhTwoVisitsBeforeTheVarels, MhOnce,
                                   kMheadAgain, 4, false},
                    NamedAgainCase{"MeasuredHeadsAfterASolve", kFar, MhAfterASolve, MhOnce, kMheadAgain, 4, false},
                    NamedAgainCase{"MeasuredHeadsSameVisit", kNear, MhSameVisit, MhOnce, kMheadAgainHalf, 0, false},
                    NamedAgainCase{"MeasuredHeadsAddedAndChanged", kNear, MhChanged, MhChangedOnce, kMheadAgain, 1,
                                   false},
                    NamedAgainCase{"MeasuredHeadsSavedAndRead", kNear, MhLaterVisit, MhOnce, kMheadAgain, 4, true},
                    NamedAgainCase{"MeasuredHeadsLaterVisitWithoutPoly", kFar, MhLaterVisitWithoutPoly, MhOnce,
                                   kMheadAgain, 4, false},
                    NamedAgainCase{"MeasuredHeadAddedWithoutPoly", kNear, MhAddedWithoutPoly, MhAddedWithoutPolyOnce,
                                   kMheadAgain, 0, false}),
    [](const testing::TestParamInfo<NamedAgainCase>& info) { return std::string(info.param.name); });

// Without POLY in the visit, a point that no set of the layer holds and the polygon in force does not
// hold is refused, named; the sets stay as they were.
TEST(MeasuredHeadsWithoutPoly, APointOutsideEverySetAndThePolygonInForceIsRefusedNamingIt) {
  const Cd o = kFar;
  Lines first = Heads(o, kFourHeads);
  first.erase(first.end() - 2);  // no GLOB: SQ stays in force
  const Lines said = Session(Join({MheadBase(o), first, {"AQUI", "MHEA", At(o, 900, 900) + " 50", "RETU"}}));
  // The words, however the message is wrapped.
  std::string text;
  for (const std::string& line : host::Host().errorLines)
    for (const char c : line) text += c == ' ' ? "" : std::string(1, c);
  EXPECT_NE(text.find("LIESINNOZONEOFLAYER1(POLYGONINFORCE1(SQ));NOTTAKEN"), std::string::npos) << text;
  EXPECT_EQ(MheadData.mhCount, 4);
  EXPECT_EQ(MheadData.mhSetCount, 1);
}

}  // namespace namedagain_test
}  // namespace engine
