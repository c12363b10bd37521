// Double-root elements in the tracer's line table: their rows (order, kinds, end points, bands),
// and pathlines that stop at drains and cracks but cross leaky walls and pass impermeable walls.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/aquifer/conversions.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/main/dispatch.hpp"
#include "engine/trace/traceinternal.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace tracetables_droots_test {

TEST(TraceDroots, RowsFollowTheLineSinksLayerByLayerAndKindByKind) {
  // Entered out of order; a line sink first. Layer 1: k 10, H 20, base 20 (top 40).
  testing_support::RunScript(
      {"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "RETU", "LINE",
       "GIVE", "-500 0 -500 100 0.1", "RETU", "DROO", "LAYE 2", "CRAC", "0 100 30 140 300 0.2 0.15", "LAYE 1", "IMPE",
       "100 0 100 10", "DRAI", "80 0 80 10", "LEAK", "60 0 60 10 50 0.4 0.35", "CANA", "40 0 40 10 30", "CRAC",
       "20 0 20 10 500 0.5 0.25", "RETU", "STOP"});
  ASSERT_EQ(TrDrootCount(), 6);
  ASSERT_EQ(TrLineCount(), 7);
  std::int32_t ierr = -1;
  TRFILL(ierr);
  ASSERT_EQ(ierr, 0);
  const TraceLineTable& t = TraceElementTables.lines;
  ASSERT_EQ(t.count, 7);
  EXPECT_EQ(t.kind(1), kTrSink);  // the line sink
  struct Row {
    float x1, y1, x2, y2;
    std::int32_t kind, layer;
    float width, porosity;
  };
  const Row rows[] = {
      {20, 0, 20, 10, kTrCrack, 1, 0.5f, 0.25f},    {40, 0, 40, 10, kTrSink, 1, 0, 0},
      {60, 0, 60, 10, kTrLeaky, 1, 0.4f, 0.35f},    {80, 0, 80, 10, kTrDrain, 1, 0, 0},
      {100, 0, 100, 10, kTrImpermeable, 1, 0, 0},   {0, 100, 30, 140, kTrCrack, 2, 0.2f, 0.15f},
  };
  for (std::int32_t i = 2; i <= 7; ++i) {
    const Row& r = rows[i - 2];
    EXPECT_EQ(t.x1(i), r.x1) << i;
    EXPECT_EQ(t.y1(i), r.y1) << i;
    EXPECT_EQ(t.x2(i), r.x2) << i;
    EXPECT_EQ(t.y2(i), r.y2) << i;
    EXPECT_EQ(t.kind(i), r.kind) << i;
    EXPECT_EQ(t.layer(i), r.layer) << i;
    EXPECT_EQ(t.width(i), r.width) << i;
    EXPECT_EQ(t.porosity(i), r.porosity) << i;
  }
  EXPECT_FLOAT_EQ(t.length(2), 10.0f);
  EXPECT_FLOAT_EQ(t.angle(2), static_cast<float>(std::acos(0.0)));
  EXPECT_FLOAT_EQ(t.length(7), 50.0f);
  EXPECT_FLOAT_EQ(t.angle(7), static_cast<float>(std::atan2(40.0, 30.0)));
  EXPECT_EQ(t.top(2), 40.0f);
  EXPECT_EQ(t.top(7), 10.0f);
  // The line distance of a row of layer 2 from a point in layer 2, beside the crack's middle.
  float r = 0.0f;
  EXPECT_TRUE(IsTrue(TrLineDistance(7, 15.0f + 4.0f, 120.0f - 3.0f, 5.0f, r)));
  EXPECT_NEAR(r, 5.0f, 1e-4);
}

// One element across uniform flow (Q0 = 1 along x) in a confined layer; a particle from upstream.
struct CrossingCase {
  const char* name;
  std::vector<std::string> droot;
  bool stops;  // at the element, with the line code
};

void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }

class DrootCrossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(DrootCrossing, StopsOrPassesByItsTracingKind) {
  const CrossingCase& c = GetParam();
  std::vector<std::string> script = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU",
                                     "REFE", "300 300 30", "RETU", "DROO", "CONT 3"};
  script.insert(script.end(), c.droot.begin(), c.droot.end());
  script.insert(script.end(), {"RETU", "SOLV", "STOP"});
  testing_support::RunScript(script);
  ASSERT_EQ(DrootData.count, 1);
  TrScaleSteps();
  std::int32_t ierr = -1;
  TRFILL(ierr);
  ASSERT_EQ(ierr, 0);
  float x = -60.0f, y = 3.0f, z = 10.0f, s = 0.0f, d = 0.0f, t = 0.0f, cc = 1.0f;
  Lf stop = kFalse;
  std::int32_t code = 0;
  for (int k = 0; k < 5000 && !IsTrue(stop) && x < 40.0f; ++k) TrStep(ToLf(k == 0), x, y, z, s, d, t, cc, stop, code);
  if (c.stops) {
    ASSERT_TRUE(IsTrue(stop));
    EXPECT_EQ(code, kTrAtLine);
    EXPECT_LE(std::fabs(x), TraceFactors.neighbourhood + TraceFactors.maxStep);
  } else {
    EXPECT_FALSE(IsTrue(stop)) << code;
    EXPECT_GE(x, 40.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DrootCrossing,
    ::testing::Values(CrossingCase{"Drain", {"DRAI", "0 -20 0 20"}, true},
                      CrossingCase{"Crack", {"CRAC", "0 -20 0 20 1e4 1 0.3"}, true},
                      CrossingCase{"LeakyWall", {"LEAK", "0 -20 0 20 1 1 0.3"}, false},
                      CrossingCase{"ImpermeableWall", {"IMPE", "0 -20 0 20"}, false}),
    [](const ::testing::TestParamInfo<CrossingCase>& i) { return std::string(i.param.name); });

}  // namespace tracetables_droots_test
}  // namespace engine
