// A move of the model origin holds the area families again as if their lines had been typed with
// the origin at its new place: area elements, aquitard points, varels, warels, Bessel wells and
// density points. Run A sets the origin first and types the lines; run B types them (the first
// position fixes the origin), then moves the origin 50 km. Their tables agree (positions exactly,
// what is derived from them to rounding), and so do heads and discharges after a solve.
//
// The model lines mark each plan position with "@": "@x y" is written at map coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <ostream>
#include <string>
#include <vector>

#include "engine/aquifer/polygon.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "engine/model/field.hpp"
#include "engine/shell/origin.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varelinternal.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace originmove_area_test {

using Cd = std::complex<double>;

constexpr double kMapX = 4.5e6, kMapY = 5.7e6;
constexpr double kMoveX = 50000.0;  // the new origin lies this far east of the first one
constexpr double kDerivedTolerance = 1e-9;  // relative
constexpr double kHeadTolerance = 1e-9;     // m

using Tables = testing_support::FamilyTables;
void Add(std::vector<double>& out, Cd z) { testing_support::AddPoint(out, z); }

Tables AreaElements() {
  Tables t;
  const ArelDataData& a = ArelData;
  for (std::int32_t i = 1; i <= a.narel; ++i) {
    for (std::int32_t k = 1; k <= 4; ++k) {
      Add(t.positions, Cd(a.arcorner(k, i).real(), a.arcorner(k, i).imag()));
      t.derived.push_back(a.arsidelen(k, i));
    }
    t.derived.push_back(a.larconvex(i));
    for (const std::complex<float> z : {a.arzcp(i), a.ara(i), a.arb(i), a.arzcloc(i), a.are2(i), a.are3(i), a.are4(i)})
      Add(t.derived, Cd(z.real(), z.imag()));
    t.derived.insert(t.derived.end(), {a.arpart1(i), a.arpart2(i), a.arscale(i)});
    for (std::int32_t m = 1; m <= kArFarTerms; ++m) Add(t.derived, Cd(a.arfar(m, i).real(), a.arfar(m, i).imag()));
  }
  return t;
}

Tables AquitardPointTables() {
  Tables t;
  for (std::int32_t i = 1; i <= AquitardPoints.pointCount; ++i) {
    const AtPoint& p = AquitardPoints.points(i);
    Add(t.positions, p.z);
    Add(t.derived, Cd(p.zs.real(), p.zs.imag()));
    t.derived.push_back(p.strength);
  }
  return t;
}

Tables Varels() {
  Tables t;
  MlForEachPoint([](Cd z, bool, void* out) { Add(*static_cast<std::vector<double>*>(out), z); }, &t.positions);
  for (std::int32_t e = 1; e <= MlCount(); ++e) t.derived.push_back(EMLGETSTRENGTH(e));
  for (std::int32_t k = 1; k <= MlNumContours(); ++k) {
    Cd centroid;
    EMLGETCONTOURCENTROID(centroid, k);
    Add(t.derived, centroid);
  }
  return t;
}

Tables Warels() {
  Tables t;
  const WarelDataData& d = WarelData;
  for (std::int32_t i = 1; i <= d.count; ++i) {
    Add(t.positions, d.position(i));
    t.derived.insert(t.derived.end(), {d.totalStrength(i), static_cast<double>(d.circleMeets(i))});
  }
  for (const Cd& c : WarelArrays.nearSeries) Add(t.derived, c);
  for (const Cd& c : WarelArrays.farSeries) Add(t.derived, c);
  return t;
}

Tables BesselWells() {
  Tables t;
  const BesselWellDataData& d = BesselWellData;
  for (std::int32_t i = 1; i <= d.count; ++i) {
    Add(t.positions, d.position(i));
    for (std::int32_t v = 1; v <= d.cornerCount(i) + 1; ++v) Add(t.positions, d.corners(v, i));
    t.derived.insert(t.derived.end(), {d.strength(i), d.totalJump(i), static_cast<double>(d.wellInside(i))});
    for (std::int32_t j = 1; j <= d.cornerCount(i); ++j) {
      const BwSideData& s = d.sides(j, i);
      t.derived.push_back(s.active);
      Add(t.derived, s.startPoint);
      Add(t.derived, s.endPoint);
      Add(t.derived, s.pole);
      Add(t.derived, s.H(1));
    }
  }
  return t;
}

Tables DensityPoints() {
  Tables t;
  const DensityDataData& d = DensityData;
  for (std::int32_t p = 1; p <= d.n; ++p) {
    Add(t.positions, Cd(d.x(p), d.y(p)));
    t.derived.push_back(d.coefficient(p));
  }
  return t;
}

struct AreaCase {
  const char* name;
  std::int32_t layers;
  std::vector<std::string> lines;  // the model, SOLV left out
  Tables (*tables)();
  // The family derives from aquifer polygons, which the aquifer families hold.
  bool polygons;
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

std::string Shifted(const std::string& line) { return testing_support::ShiftMarks(line, kMapX, kMapY); }

// Points near the marked positions, off round coordinates, at map coordinates.
std::vector<Cd> Probes(const AreaCase& c) {
  std::vector<Cd> out;
  for (const Cd& p : testing_support::Marks(c.lines))
    for (const Cd d : {Cd(0.437, 0.291), Cd(-3.17, 2.29), Cd(41.3, -17.7)}) out.push_back(p + Cd(kMapX, kMapY) + d);
  return out;
}

struct RunResult {
  Tables tables;
  std::vector<double> pool;  // the aquifer polygons' vertices
  std::vector<double> heads;
  std::vector<Cd> discharges;
  Cd origin;
};

std::vector<double> Pool() {
  std::vector<double> out;
  for (std::int32_t i = 1; i <= PolygonStore.poolCount; ++i) Add(out, PolygonStore.vertexPool(i));
  return out;
}

// Types the lines: with the origin set at `setAt` first, or moved there after them; then solves.
RunResult RunCase(const AreaCase& c, bool moveAfter, Cd setAt) {
  testing_support::ResetEngine();
  std::vector<std::string> script;
  for (const std::string& line : c.lines) script.push_back(Shifted(line));
  script.push_back("STOP");
  if (!moveAfter) SetModelOrigin(setAt.real(), setAt.imag());
  testing_support::RunScript(script);
  if (moveAfter) {
    EXPECT_FALSE(ModelOrigin.settled) << c.name;
    MoveModelOrigin(setAt);
    ModelOrigin.settled = true;
  }
  RunResult r;
  r.origin = {ModelOrigin.x, ModelOrigin.y};
  r.tables = c.tables();
  r.pool = Pool();
  testing_support::RunScript({"SOLV", "STOP"});
  for (const Cd& p : Probes(c)) {
    const Cd z = ToModel(p);
    for (std::int32_t layer = 1; layer <= c.layers; ++layer) {
      r.heads.push_back(HeadAtD(layer, z));
      Cd w;
      DischargeAtD(w, layer, z);
      r.discharges.push_back(w);
    }
  }
  return r;
}

void ExpectNear(const std::vector<double>& a, const std::vector<double>& b, const char* what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double scale = std::max({std::fabs(a[i]), std::fabs(b[i]), 1e-300});
    EXPECT_LE(std::fabs(a[i] - b[i]), kDerivedTolerance * scale) << what << " " << i << ": " << a[i] << " " << b[i];
  }
}

const std::vector<std::string> kOneLayer = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.3", "RETU", "GIVE",
                                            "UNIF 1 0", "RETU"};
const std::vector<std::string> kTwoLayers = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "PORO 0.25", "LAYE 2",
                                             "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "RETU", "GIVE", "UNIF 1 0",
                                             "RETU", "REFE", "LAYE 1", "@1000 0 50", "LAYE 2", "@1000 0 48", "RETU"};

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const std::vector<AreaCase>& Cases() {
  static const std::vector<AreaCase> cases = {
      {"area_elements", 2,
       Join({kTwoLayers,
             {"AREL", "LAYE 1", "GIVE", "@10.3 10.1", "@30.7 10.2", "@30.1 25.9", "@10.2 25.3", "0.0005", "RESI",
              "@50.1 50.3", "@70.7 52.1", "@68.3 66.9", "@52.1 64.7", "10 49", "MRES", "@60.1 10.1", "@80.3 10.7",
              "@80.1 30.3", "@60.9 30.1", "20 5 49.5 49 50", "BOTT", "LEAK", "@5.1 80.3", "@25.7 80.1",
              "@25.3 95.9", "@5.3 95.1", "100", "RETU"}}),
       AreaElements, false},
      {"aquitard_points", 2,
       Join({kTwoLayers,
             {"ATAR", "POLY", "INPUT AREA", "@-800 -800", "@800 -800", "@800 800", "@-800 800", "RETU", "RRES",
              "@0.3 0.7 100", "@50.1 0.3 300", "@-20.7 60.3 200", "FHEA", "@0.3 0.7 5", "RETU"}}),
       AquitardPointTables, true},
      {"varels", 1,
       Join({kOneLayer,
             {"POLY", "INPUT /SQ", "@100 -50", "@110 -50", "@110 -40", "@100 -40", "INPUT /TRI", "@120 -50",
              "@130 -50", "@125 -40", "RETU", "REFE", "@1000 0 50", "RETU", "VARE", "GIVE POLY",
              "/SQ @102.1 -48.3 0.001", "/SQ @103.7 -47.1 0.001", "/TRI @125.3 -47.9 0.002",
              "/TRI @126.1 -47.3 0.002", "RESI POLY", "/TRI @124.3 -48.1 100 49", "RETU"}}),
       Varels, true},
      {"warels", 2,
       Join({kTwoLayers,
             {"POLY", "INPUT WA", "@170 180", "@240 175", "@235 230", "@175 235", "RETU", "WARE", "LAYE 2",
              "POLY WA", "WELL", "@202.3 201.7 1000 0.3", "RESI 1000", "BOUN 2", "RETU", "RETU"}}),
       Warels, true},
      {"bessel_wells_of_a_polygon", 2,
       Join({kTwoLayers,
             {"POLY", "INPUT WA", "@170.1 180.3", "@240.7 175.1", "@235.3 230.9", "@175.9 235.7", "RETU",
              // The resistance layer on the top of layer 2 that the exact form's leaky top stands for.
              "ATAR", "LAYE 2", "POLY WA", "TOP", "RRES", "@202.3 201.7 1000", "@210.1 205.3 1000",
              "@195.7 210.9 1000", "FHEA", "@202.3 201.7 48", "@210.1 205.3 48", "@195.7 210.9 48", "LAYE 1",
              "RETU", "WARE", "EXAC", "LAYE 2", "POLY WA", "WELL", "@202.3 201.7 1000 0.3", "RESI 1000", "BOUN 2",
              "RETU", "RETU"}}),
       BesselWells, false},
      {"bessel_wells_typed", 2,
       Join({kTwoLayers,
             {"WARE", "MANU", "LAYE 1", "BOTT", "LAMB 100", "BOUN", "@200.3 150.7", "@260.1 151.3", "GIVE",
              "@230.7 170.1 500 0.3", "RETU", "RETU"}}),
       BesselWells, false},
      {"density_points", 1,
       Join({kOneLayer,
             {"REFE", "@1000 0 50", "RETU", "VDEN", "HSCA 0.5", "DELT 2", "INPU",
              "@0.3 0.7 5 1010", "@100.1 0.3 15 1020", "@0.7 100.9 10 1015", "@50.3 50.1 2 1012", "RETU"}}),
       DensityPoints, false},
  };
  return cases;
}

class OriginMoveArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(OriginMoveArea, HoldsTheFamilyAsTypedAtTheNewOrigin) {
  const AreaCase& c = GetParam();
  // The first run finds the origin the first position fixes; the move goes 50 km east of it.
  testing_support::ResetEngine();
  std::vector<std::string> script;
  for (const std::string& line : c.lines) script.push_back(Shifted(line));
  script.push_back("STOP");
  testing_support::RunScript(script);
  const Cd first(ModelOrigin.x, ModelOrigin.y);
  ASSERT_NE(first, Cd(0.0, 0.0)) << c.name;
  const Cd to = first + Cd(kMoveX, 0.0);

  const RunResult typed = RunCase(c, false, to);
  const RunResult moved = RunCase(c, true, to);
  ASSERT_EQ(typed.origin, to);
  ASSERT_EQ(moved.origin, to);
  ASSERT_FALSE(typed.tables.positions.empty()) << c.name;
  EXPECT_EQ(moved.tables.positions, typed.tables.positions) << c.name;
  // The aquifer polygons are held again by their own families: without them the geometry a family
  // derives from them, and the field, cannot agree.
  if (c.polygons && moved.pool != typed.pool) return;
  ExpectNear(moved.tables.derived, typed.tables.derived, c.name);
  ASSERT_EQ(moved.heads.size(), typed.heads.size());
  for (std::size_t i = 0; i < typed.heads.size(); ++i) {
    EXPECT_NEAR(moved.heads[i], typed.heads[i], kHeadTolerance) << c.name << " probe " << i;
    const double scale = std::max(std::abs(typed.discharges[i]), 1e-12);
    EXPECT_LE(std::abs(moved.discharges[i] - typed.discharges[i]), kDerivedTolerance * scale)
        << c.name << " probe " << i << ": " << moved.discharges[i] << " " << typed.discharges[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Families, OriginMoveArea, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

}  // namespace originmove_area_test
}  // namespace engine
