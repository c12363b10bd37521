// A move of the model origin holds the wells, line sinks, given elements, doublets, polygons, zones
// and measured heads as if they had been typed at the new origin: a model typed after a far well
// (which fixes the origin 50 km away) and then moved equals the model typed with the origin set
// there beforehand, in its tables and in the heads and discharges it solves for.
//
// The model lines mark each plan position with "@": "@x y" is written as the place (x, y) from
// kOrigin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/given.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/mhead.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/sidetable.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/field.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace origin_move_aquifer_test {

using Cd = std::complex<double>;

// Where the model lies, and the origin its far first well fixes.
const Cd kOrigin(4500000.0, 5700000.0);
const Cd kFarOrigin(4550000.0, 5700000.0);

// The line with every "@x y" written as a place from kOrigin.
std::string Placed(const std::string& line) {
  std::istringstream in(line);
  std::string word, out;
  while (in >> word) {
    if (!out.empty()) out += ' ';
    if (word[0] != '@') {
      out += word;
      continue;
    }
    std::string y;
    in >> y;
    char text[80];
    std::snprintf(text, sizeof text, "%.3f %.3f", kOrigin.real() + std::atof(word.c_str() + 1),
                  kOrigin.imag() + std::atof(y.c_str()));
    out += text;
  }
  return out;
}

using Tables = testing_support::FamilyTables;
using testing_support::AddPoint;

Tables Snapshot() {
  Tables t;
  const WellArraysData& w = WellArrays;
  for (std::int32_t i = 1; i <= w.wlCount; ++i) AddPoint(t.positions, w.wlPosition(i));
  AddPoint(t.positions, WellMenuState.lastPosition);
  const LinesinkArraysData& l = LinesinkArrays;
  for (std::int32_t i = 1; i <= l.lsCount; ++i) {
    AddPoint(t.positions, l.lsStart(i));
    AddPoint(t.positions, l.lsEnd(i));
    AddPoint(t.derived, l.lsControlPoint(i));
    t.derived.push_back(l.lsLength(i));
  }
  const GivenDataData& g = GivenData;
  AddPoint(t.positions, g.gvRainCentre);
  for (std::int32_t i = 1; i <= g.gvPondCount; ++i) AddPoint(t.positions, g.gvPondCentre(i));
  const DoubletDataData& d = DoubletData;
  for (std::int32_t i = 1; i <= d.dbCount; ++i) {
    AddPoint(t.positions, d.dbStart(i));
    AddPoint(t.positions, d.dbEnd(i));
    t.derived.push_back(d.dbLength(i));
    for (std::int32_t m = 1; m <= d.dbControlCount(i); ++m) AddPoint(t.derived, d.dbControlPoint(i)(m));
  }
  const PolygonStoreData& p = PolygonStore;
  for (std::int32_t k = 1; k <= p.poolCount; ++k) {
    AddPoint(t.positions, p.vertexPool(k));
    t.derived.push_back(p.sideLength(k));
    t.derived.push_back(p.vertexAngle(k));
  }
  for (std::int32_t n = 1; n <= p.polygonCount; ++n) {
    for (double v : {p.perimeter(n), p.area(n), p.boxXMin(n), p.boxYMin(n), p.boxXMax(n), p.boxYMax(n),
                     p.longestSide(n), p.nodeTolerance(n), p.sideTolerance(n)})
      t.derived.push_back(v);
  }
  for (std::int32_t k = 1; k <= BnSideTotal(); ++k) {
    AddPoint(t.positions, BnSideTable.sideStart(k));
    AddPoint(t.positions, BnSideTable.sideEnd(k));
  }
  const MheadDataData& h = MheadData;
  for (std::int32_t i = 1; i <= h.mhCount; ++i) AddPoint(t.positions, h.mhPosition(i));
  const PropertyZonesData& z = PropertyZones;
  for (std::int32_t i = 1; i <= LayerTable.pointCount; ++i) AddPoint(t.positions, z.aqPointPosition(i));
  for (std::int32_t i = 1; i <= LayerTable.zoneCount; ++i) AddPoint(t.derived, z.zonePosition(i));
  return t;
}

struct ModelRun {
  Tables tables;
  std::vector<double> field;  // heads and discharges at the probes, layer after layer
  Cd origin;
};

struct MoveCase {
  const char* name;
  std::vector<std::string> lines;  // after the far well, up to the last RETU
  std::vector<Cd> probes;          // places from kOrigin
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// The far well first: it fixes the origin 50 km from where the rest of the model lies.
const std::vector<std::string> kFarWell = {"WELL", "GIVE", "@50000.37 0.61 5 0.3", "RETU"};
const std::vector<std::string> kAquifer = {
    "AQUI", "PERM 10", "THIC 20", "BASE 20", "PORO 0.25", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "RETU",
    "GIVE", "UNIF 0.5 30", "RETU", "REFE", "LAYE 1", "@-1500.13 40.27 50", "LAYE 2", "@-1500.13 40.27 48", "LAYE 1",
    "RETU"};

// moved: typed after the far well fixed the origin, then moved to kOrigin; otherwise typed with
// the origin set at kOrigin.
ModelRun RunCase(const MoveCase& c, bool moved) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  if (!moved) SetModelOrigin(kOrigin.real(), kOrigin.imag());
  std::vector<std::string> script;
  for (const auto* part : {&kFarWell, &kAquifer, &c.lines})
    for (const std::string& line : *part) script.push_back(Placed(line));
  script.push_back("STOP");
  host::Host().console.clear();
  const std::vector<std::string> said = testing_support::RunScript(script);
  // Every line was taken.
  for (const std::string& line : said) EXPECT_EQ(line.find("+++"), std::string::npos) << line;
  ModelRun r;
  if (moved) {
    EXPECT_EQ(Cd(ModelOrigin.x, ModelOrigin.y), kFarOrigin);
    MoveModelOrigin(kOrigin);
  }
  r.tables = Snapshot();
  host::Host().console.clear();
  testing_support::RunScript({"SOLV", "STOP"});
  r.origin = Cd(ModelOrigin.x, ModelOrigin.y);
  for (const Cd& p : c.probes) {
    const Cd z = ToModel(kOrigin + p);
    for (std::int32_t layer = 1; layer <= 2; ++layer) {
      Cd w;
      DischargeAtD(w, layer, z);
      r.field.insert(r.field.end(), {HeadAtD(layer, z), w.real(), w.imag()});
    }
  }
  return r;
}

bool Near(double a, double b) { return a == b || std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)); }

class OriginMoveAquifer : public ::testing::TestWithParam<MoveCase> {};

TEST_P(OriginMoveAquifer, MovedTablesAndSolutionEqualThoseTypedAtTheNewOrigin) {
  const MoveCase& c = GetParam();
  const ModelRun typed = RunCase(c, false);
  const ModelRun moved = RunCase(c, true);
  EXPECT_EQ(typed.origin, kOrigin);
  EXPECT_EQ(moved.origin, kOrigin);
  ASSERT_EQ(moved.tables.positions.size(), typed.tables.positions.size());
  for (std::size_t i = 0; i < typed.tables.positions.size(); ++i)
    EXPECT_EQ(moved.tables.positions[i], typed.tables.positions[i]) << "place " << i;
  ASSERT_EQ(moved.tables.derived.size(), typed.tables.derived.size());
  for (std::size_t i = 0; i < typed.tables.derived.size(); ++i)
    EXPECT_PRED2(Near, moved.tables.derived[i], typed.tables.derived[i]) << "derived value " << i;
  ASSERT_EQ(moved.field.size(), typed.field.size());
  for (std::size_t i = 0; i < typed.field.size(); ++i) {
    const double a = typed.field[i], b = moved.field[i];
    EXPECT_TRUE(std::isfinite(a)) << "field value " << i;
    EXPECT_LE(std::fabs(b - a), 1e-9 * std::max(1.0, std::fabs(a)))
        << "field value " << i << ": " << b << " against " << a;
  }
}

const std::vector<Cd> kProbes = {{0.0, 0.0}, {250.5, -30.25}, {-120.75, 310.5}, {-55.5, 45.25}, {405.0, -260.0}};

INSTANTIATE_TEST_SUITE_P(
    Families, OriginMoveAquifer,
    ::testing::Values(
        MoveCase{"wells",
                 {"WELL", "LAYE 1", "GIVE", "@150.37 -120.41 300 0.2 [q1]", "HEAD", "@60.11 60.73 40 0.3 [h1]", "TWEL",
                  "@-310.29 -60.17 [tw]", "80 0.3 0 0.2", "MULT 2", "@210.53 130.19 150 0.3", "RETU"},
                 kProbes},
        MoveCase{"line_sinks_and_given_elements",
                 {"LINE", "HEAD", "@400.31 -400.77 @420.13 -20.59 42 [riv1]", "@420.13 -20.59 @410.91 380.47 41.8",
                  "GIVE", "@-200.5 300.25 @-100.75 320.125 0.5 [ditch]", "RESI",
                  "@-300.3 -400.4 @-100.1 -420.2 2 12 41", "RETU", "GIVE", "POND", "@300.33 -400.66 10 0.01", "RAIN 0.0005 @-100.17 -200.83 400 300 20", "RETU"},
                 kProbes},
        MoveCase{"polygons_zones_measured_heads_doublets",
                 {"POLY", "INPUT SQ", "@-60.31 40.17", "@-50.73 40.19", "@-50.11 50.83", "@-60.29 50.61", "INPUT BIG",
                  "@-400.5 -400.25", "@-400.25 400.75", "@400.25 400.5", "@400.75 -400.5", "RETU", "AQUI", "POLY SQ",
                  "PERM @-55.37 45.21 30", "POLY BIG", "MHEA", "@110.37 -90.29 49.5 [MH1]", "@-230.11 170.53 49.2",
                  "RETU", "RETU", "DOUB", "ELEM", "@300.13 -20.71", "@330.57 10.29", "RETU"},
                 kProbes}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

}  // namespace origin_move_aquifer_test
}  // namespace engine
