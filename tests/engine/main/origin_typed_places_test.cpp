// Positions typed before the origin settles are held again at the settle from where each was typed:
// two positions that one single held alike at the provisional origin stay apart, in every family
// that keeps positions in single. A file saved with a free origin holds its reference points at
// their places on the map, wherever the elements typed after the read settle the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/aquifer/given.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/arel/arel.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/model/field.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "engine/warel/besselwell.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace origin_typed_places_test {

using Cd = std::complex<double>;
using Cf = std::complex<float>;

constexpr double kMapX = 4.5e6, kMapY = 5.7e6;
// Where a single holds positions to 0.5 m: the origin (0, 0) that an element near it typed first
// fixes until the settle. The pairs of the cases lie 0.1 m apart in x and in y.
const std::vector<std::string> kStrayWell = {"WELL", "GIVE", "0.37 0.61 5 0.3 [stray]", "RETU"};
const std::vector<std::string> kStrayPond = {"GIVE", "POND", "0.37 0.61 1 0.001", "RETU"};

void Add(std::vector<double>& out, Cf z) { testing_support::AddPoint(out, z); }
void Add(std::vector<double>& out, Cd z) { testing_support::AddPoint(out, z); }

std::vector<double> Wells() {
  std::vector<double> out;
  for (std::int32_t i = 1; i <= WellArrays.wlCount; ++i) Add(out, WellArrays.wlPosition(i));
  return out;
}
std::vector<double> LineSinks() {
  std::vector<double> out;
  for (std::int32_t i = 1; i <= LinesinkArrays.lsCount; ++i) {
    Add(out, LinesinkArrays.lsStart(i));
    Add(out, LinesinkArrays.lsEnd(i));
    out.push_back(LinesinkArrays.lsLength(i));
  }
  return out;
}
std::vector<double> GivenElements() {
  std::vector<double> out;
  for (std::int32_t i = 1; i <= GivenData.gvPondCount; ++i) Add(out, GivenData.gvPondCentre(i));
  Add(out, GivenData.gvRainCentre);
  return out;
}
std::vector<double> AreaElements() {
  std::vector<double> out;
  for (std::int32_t i = 1; i <= ArelData.narel; ++i)
    for (std::int32_t k = 1; k <= 4; ++k) Add(out, ArelData.arcorner(k, i));
  return out;
}
std::vector<double> DoubleRoots() {
  std::vector<double> out;
  for (std::int32_t i = 1; i <= DrootData.count; ++i) {
    Add(out, DrootData.z1(i));
    Add(out, DrootData.z2(i));
  }
  return out;
}
std::vector<double> BesselWells() {
  std::vector<double> out;
  const BesselWellDataData& d = BesselWellData;
  for (std::int32_t i = 1; i <= d.count; ++i) {
    Add(out, d.position(i));
    for (std::int32_t v = 1; v <= d.cornerCount(i); ++v) Add(out, d.corners(v, i));
  }
  return out;
}

struct TypedCase {
  const char* name;
  std::vector<std::string> lines;  // "@x y": a position at map coordinates, (x, y) from (kMapX, kMapY)
  std::vector<std::string> stray;  // an element near (0, 0), of another family
  std::vector<double> (*tables)();
  std::int32_t numbers;  // what the family's record holds when every element was taken
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kOneLayer = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "PORO 0.3", "RETU",
                                            "REFE", "@1000 0 50", "RETU"};
const std::vector<std::string> kTwoLayers = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "PORO 0.25", "LAYE 2",
                                             "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "RETU",
                                             "REFE", "LAYE 1", "@1000 0 50", "LAYE 2", "@1000 0 48", "RETU"};

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const std::vector<TypedCase>& Cases() {
  static const std::vector<TypedCase> cases = {
      {"wells",
       Join({kOneLayer, {"WELL", "GIVE", "@10.1 20.1 100 0.3", "@10.2 20.2 50 0.3", "HEAD", "@10.3 20.3 45 0.3",
                         "RETU"}}),
       kStrayPond, Wells, 6},
      {"line_sinks",
       Join({kOneLayer, {"LINE", "GIVE", "@100.1 100.1 @100.2 100.2 1", "@100.3 100.3 @140 100 1", "HEAD",
                         "@140.1 100.1 @160 120 48", "RETU"}}),
       kStrayWell, LineSinks, 15},
      {"ponds_and_rain",
       Join({kOneLayer, {"GIVE", "POND", "@10.1 20.1 5 0.001", "@10.2 20.2 3 0.002", "RETU", "RAIN 0.001 @10.3 20.3 50 40",
                         "RETU"}}),
       kStrayWell, GivenElements, 6},
      {"area_elements_typed_clockwise",
       Join({kTwoLayers, {"AREL", "LAYE 1", "GIVE", "@10.1 10.1", "@10.2 25.1", "@30.1 25.2", "@30.2 10.2", "0.0005",
                          "GIVE", "@30.15 10.15", "@30.05 25.05", "@50 25", "@50 10", "0.0005", "RETU"}}),
       kStrayWell, AreaElements, 16},
      {"double_roots",
       Join({kOneLayer, {"DROO", "CONT 3", "POLE 0 1", "DRAI", "@-250.1 -310.1 @-250.2 -310.2", "IMPE",
                         "@-250.3 -310.3 @-250 -290", "RETU"}}),
       kStrayWell, DoubleRoots, 8},
      {"bessel_wells_typed",
       Join({kTwoLayers, {"WARE", "MANU", "LAYE 1", "BOTT", "LAMB 100", "BOUN", "@200.1 150.1", "@200.2 150.2",
                          "GIVE", "@200.3 150.3 500 0.3", "RETU", "RETU"}}),
       kStrayWell, BesselWells, 6},
  };
  return cases;
}

std::vector<std::string> Shifted(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(testing_support::ShiftMarks(line, kMapX, kMapY));
  return out;
}

struct CaseRun {
  std::vector<double> tables;
  Cd origin;
};

// The case's lines with the stray element typed first (the origin fixed at (0, 0) until the model's
// first use, COIN) or after the first use (the origin settled where the case's lines put it).
CaseRun RunCase(const TypedCase& c, bool strayFirst) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  std::vector<std::string> script = strayFirst ? c.stray : std::vector<std::string>{};
  const std::vector<std::string> lines = Shifted(c.lines);
  script.insert(script.end(), lines.begin(), lines.end());
  script.push_back("COIN");
  if (!strayFirst) script.insert(script.end(), c.stray.begin(), c.stray.end());
  script.push_back("STOP");
  testing_support::RunScript(script);
  EXPECT_TRUE(ModelOrigin.settled) << c.name;
  return {c.tables(), {ModelOrigin.x, ModelOrigin.y}};
}

class TypedPlaces : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedPlaces, PositionsOneSingleHeldAlikeStayApartAtTheSettle) {
  const TypedCase& c = GetParam();
  const CaseRun settled = RunCase(c, false);
  const CaseRun strayFirst = RunCase(c, true);
  ASSERT_EQ(settled.origin, Cd(kMapX, kMapY)) << c.name;
  ASSERT_EQ(strayFirst.origin, Cd(kMapX, kMapY)) << c.name;
  ASSERT_EQ(settled.tables.size(), static_cast<std::size_t>(c.numbers)) << c.name;
  // Every element taken, each position where it was typed.
  EXPECT_EQ(strayFirst.tables, settled.tables) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Families, TypedPlaces, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// [SECTION] A file saved with a free origin
struct FreeFileCase {
  const char* name;
  std::vector<std::string> saved;  // aquifer and reference points only: the origin free
  std::vector<std::string> typed;  // after the read: elements that fix and settle the origin
  std::vector<Cd> references;      // map places, layer by layer
  std::vector<double> heads;
  Cd origin;                       // where the origin settles
};

void PrintTo(const FreeFileCase& c, std::ostream* os) { *os << c.name; }

const std::vector<FreeFileCase>& FreeFileCases() {
  static const std::vector<FreeFileCase> cases = {
      {"reference_point_1_km_from_the_elements",
       {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.3", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE",
        "4501000.3 5700000.7 50", "RETU"},
       {"WELL", "GIVE", "4500010 5700020 100 0.3", "RETU"},
       {{4501000.3, 5700000.7}},
       {50.0},
       {4500000.0, 5700000.0}},
      {"two_layers_20_km_from_the_elements",
       {"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "RETU",
        "GIVE", "UNIF 1 0", "RETU", "REFE", "LAYE 1", "4520300.5 5690100.25 50", "LAYE 2", "4520300.5 5690100.25 48",
        "RETU"},
       {"LINE", "HEAD", "4500010 5700020 4500050 5700060 45", "RETU"},
       {{4520300.5, 5690100.25}, {4520300.5, 5690100.25}},
       {50.0, 48.0},
       {4500000.0, 5700000.0}},
  };
  return cases;
}

class FreeOriginFile : public testing::TestWithParam<FreeFileCase> {};

TEST_P(FreeOriginFile, ReadReferencePointsStayAtTheirMapPlacesWhereverTheOriginSettles) {
  const FreeFileCase& c = GetParam();
  CloseConsoleUnits();
  testing_support::ResetEngine();
  std::vector<std::string> save = c.saved;
  save.insert(save.end(), {"SAVE", "S", "free.sol", "STOP"});
  testing_support::RunScript(save);
  ASSERT_FALSE(ModelOrigin.fixed) << c.name;

  CloseConsoleUnits();
  testing_support::ResetEngine();
  std::vector<std::string> read = {"READ", "S", "free.sol", "RETU"};
  read.insert(read.end(), c.typed.begin(), c.typed.end());
  read.insert(read.end(), {"SOLV", "STOP"});
  testing_support::RunScript(read);
  ASSERT_TRUE(ModelOrigin.settled) << c.name;
  ASSERT_EQ(Cd(ModelOrigin.x, ModelOrigin.y), c.origin) << c.name;
  for (std::int32_t layer = 1; layer <= static_cast<std::int32_t>(c.references.size()); ++layer) {
    const Cd typed = c.references[static_cast<std::size_t>(layer - 1)];
    double head = 0.0;
    Cd at;
    Lf set = kFalse;
    RfGetMapPoint(layer, head, at, set);
    ASSERT_TRUE(IsTrue(set)) << c.name << " layer " << layer;
    // Held in single from the settled origin: to a few millimetres at 20 km.
    EXPECT_NEAR(at.real(), typed.real(), 2e-3) << c.name << " layer " << layer;
    EXPECT_NEAR(at.imag(), typed.imag(), 2e-3) << c.name << " layer " << layer;
    // The solved field meets the reference head there.
    EXPECT_NEAR(HeadAtD(layer, ToView(typed)), c.heads[static_cast<std::size_t>(layer - 1)], 1e-3)
        << c.name << " layer " << layer;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FreeOriginFile, testing::ValuesIn(FreeFileCases()),
                         [](const testing::TestParamInfo<FreeFileCase>& info) { return std::string(info.param.name); });

}  // namespace origin_typed_places_test
}  // namespace engine
