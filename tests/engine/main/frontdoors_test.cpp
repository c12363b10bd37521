// The window's doors at map coordinates: every accessor and canvas callback that carries a plan
// position gives and takes it in map coordinates (the model origin added in double), holds it
// relative to the origin, and a section view passes its points as they are.
#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/arel/arel.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/main/entry.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/origin.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/warel/warel.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace frontdoors_test {

using Cd = std::complex<double>;

// Map positions: an origin fixed as a file or the first position would fix it, and a point off
// every round number near it.
struct Place {
  const char* name;
  double x, y;
};
constexpr Place kPlaces[] = {{"Utm", 450000.0, 5700000.0},
                             {"NationalGrid", 4500000.0, 5700000.0},
                             {"FarNorth", 500000.0, 9900000.0}};
constexpr Cd kOff(1.1234, 1.4321);
// A door holds a position to the single's step relative to the origin (a few micrometres here).
constexpr double kHeld = 1e-4;

std::array<std::int32_t, 16> Label() {
  std::array<std::int32_t, 16> codes{};
  codes.fill(' ');
  return codes;
}

class FrontDoorTest : public testing::TestWithParam<Place> {
 protected:
  void SetUp() override {
    testing_support::OpenConsoleUnits();
    SetModelOrigin(GetParam().x, GetParam().y);
  }
  Cd At(Cd offset = kOff) const { return Cd(GetParam().x, GetParam().y) + offset; }
};

// Each kind placed through its door, read back through its door.
TEST_P(FrontDoorTest, ElementsComeBackWhereTheyWerePut) {
  const auto label = Label();
  struct Kind {
    const char* name;
    Cd given, back;
  };
  std::vector<Kind> kinds;

  {  // a given well
    const Cd p = At();
    WlAdd(1, 1, 1, p.real(), p.imag(), 0.3, 100.0, label.data());
    std::int32_t layer = 1, index = 1, codes[16] = {}, count = 0;
    double x = 0, y = 0, r = 0, q = 0;
    WlGetGiven(layer, index, x, y, r, q, codes, count);
    kinds.push_back({"given well", p, {x, y}});
  }
  {  // a transient well
    const Cd p = At({3.25, -7.5});
    WlAddTransient(1, p.real(), p.imag(), 0.3, 100.0, 0.0, 0.2, label.data());
    std::int32_t layer = 1, index = 1, codes[16] = {}, count = 0;
    double x = 0, y = 0, r = 0, q = 0, t = 0, s = 0;
    WlGetTransient(layer, index, x, y, r, q, t, s, codes, count);
    kinds.push_back({"transient well", p, {x, y}});
  }
  {  // a doublet
    const Cd a = At({-20.3, 4.1}), b = At({15.7, 9.9});
    DbAdd(1, a, b, 3, 2);
    std::int32_t layer = 0, order = 0, overspec = 0;
    Cd z1, z2;
    DbGet(1, layer, z1, z2, order, overspec);
    kinds.push_back({"doublet start", a, z1});
    kinds.push_back({"doublet end", b, z2});
  }
  {  // the reference point
    const Cd p = At({-300.77, 211.31});
    RfPutPoint(1, 30.0, p, kTrue);
    double head = 0;
    Cd back;
    Lf set = kFalse;
    RfGetMapPoint(1, head, back, set);
    kinds.push_back({"reference point", p, back});
  }
  {  // a polygon
    const std::vector<Cd> v = {At({-50.5, -50.25}), At({60.125, -40.75}), At({55.5, 70.3}), At({-45.1, 66.6})};
    const std::int32_t key[3] = {'A', 'B', 'C'};
    BnStoreMapPolygon(v.data(), 4, key, 3);
    std::array<Cd, 8> back{};
    std::int32_t count = 0, keyCodes[32] = {}, keyLength = 0;
    BnFetchPolygon(back.data(), count, keyCodes, keyLength, BnPolygonCount());
    ASSERT_EQ(count, 4);
    for (std::size_t i = 0; i < v.size(); ++i) kinds.push_back({"polygon vertex", v[i], back[i]});
  }
  {  // an aquifer property point
    const Cd p = At({12.34, -56.78});
    AqAddProperty(1, 1, 0, 5.0, p);
    std::int32_t kind = 0, layer = 0, polygon = 0;
    double value = 0;
    Cd back;
    AqGetProperty(kind, layer, polygon, AqNumProperties(), value, back);
    kinds.push_back({"property point", p, back});
  }
  {  // a density point
    const Cd p = At({-8.88, 7.77});
    VdPut(1, p.real(), p.imag(), 1000.5, -10.0, kFalse);
    std::int32_t i = 1, layer = 0;
    double x = 0, y = 0, density = 0, z = 0;
    Lf suspended = kFalse;
    VdGet(i, layer, x, y, density, z, suspended);
    kinds.push_back({"density point", p, {x, y}});
  }
  {  // an area element's corners and control point
    const Cd c[4] = {At({-10.1, -10.2}), At({10.3, -10.4}), At({10.5, 10.6}), At({-10.7, 10.8})};
    double z[4][2], cp[2] = {At().real(), At().imag()};
    for (int k = 0; k < 4; ++k) {
      z[k][0] = c[k].real();
      z[k][1] = c[k].imag();
    }
    ArAddElement(1, 1, 1, 1, cp, z[0], z[1], z[2], z[3], 0.2, 10.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.001, label.data());
    ASSERT_EQ(ArCountGiven(), 1);
    std::int32_t layer = 0, top = 0, boundary = 0, n = 1, codes[16] = {}, length = 0;
    double back[5][2] = {}, por = 0, thick = 0, r1 = 0, r2 = 0, sw = 0, h1 = 0, h2 = 0, s = 0;
    ArGetElement(1, layer, top, boundary, n, back[0], back[1], back[2], back[3], back[4], por, thick, r1, r2, sw, h1, h2,
                 s, codes, length);
    kinds.push_back({"area control point", At(), {back[0][0], back[0][1]}});
    // Corners may come back in the element's order: each must be one of those given.
    for (int k = 1; k <= 4; ++k) {
      const Cd b(back[k][0], back[k][1]);
      Cd nearest = c[0];
      for (const Cd& g : c)
        if (std::abs(g - b) < std::abs(nearest - b)) nearest = g;
      kinds.push_back({"area corner", nearest, b});
    }
  }
  {  // a string of two segments
    const std::int32_t key[1] = {'S'};
    ASSERT_TRUE(IsTrue(StrAddString(key, 1, kTrue)));
    Cd start = At({-100.25, 0.5}), anchor = At({-50.1, 0.5});
    const Cd end = At({0.75, 0.5});
    ASSERT_TRUE(IsTrue(StringReadMap(kFalse, start, end, anchor)));
    Cd start2 = At({0.0, 0.0}), anchor2 = At({50.0, 50.0});
    const Cd end2 = At({100.6, 0.5});
    ASSERT_TRUE(IsTrue(StringReadMap(kFalse, start2, end2, anchor2)));
    Lf tip = kFalse;
    Cd s, e, a;
    std::int32_t count = 0;
    StrGetSegment(StrCount(count), 2, tip, s, e, a);
    kinds.push_back({"string node", end, s});
    kinds.push_back({"string node", end2, e});
    kinds.push_back({"string anchor", anchor2, a});
  }

  for (const Kind& k : kinds) {
    EXPECT_NEAR(k.back.real(), k.given.real(), kHeld) << k.name;
    EXPECT_NEAR(k.back.imag(), k.given.imag(), kHeld) << k.name;
  }
  EXPECT_EQ(ModelOrigin.x, GetParam().x) << "no door moved the origin";
  EXPECT_EQ(ModelOrigin.y, GetParam().y);
}

// The canvas: windows, strokes and the cursor in map coordinates on the plan, as they are in a
// section view.
TEST_P(FrontDoorTest, TheCanvasTakesAndGivesMapCoordinates) {
  const Cd lo = At({-2.0, -1.5}), hi = At({2.0, 2.5});
  SetMapWindow(lo.real(), lo.imag(), hi.real(), hi.imag());
  double w[4] = {};
  GetMapWindow(w[0], w[1], w[2], w[3]);
  EXPECT_NEAR(w[0], lo.real(), kHeld);
  EXPECT_NEAR(w[1], lo.imag(), kHeld);
  EXPECT_NEAR(w[2], hi.real(), kHeld);
  EXPECT_NEAR(w[3], hi.imag(), kHeld);

  auto& calls = host::Host().calls;
  calls.clear();
  PlotMapPen(At(), 0);
  ASSERT_EQ(calls.size(), 1u);
  double x = 0, y = 0;
  ASSERT_EQ(std::sscanf(calls[0].c_str(), "EMOVETO %lf %lf", &x, &y), 2) << calls[0];
  EXPECT_NEAR(x, At().real(), kHeld);
  EXPECT_NEAR(y, At().imag(), kHeld);

  host::Host().cursorX = At().real();
  host::Host().cursorY = At().imag();
  std::complex<float> cursor;
  GuiCoordinate(cursor);
  EXPECT_NEAR(cursor.real(), kOff.real(), kHeld) << "held relative to the origin";
  EXPECT_NEAR(cursor.imag(), kOff.imag(), kHeld);

  // A section view: distance and elevation, nothing added.
  SetSectionMode(kTrue);
  calls.clear();
  PlotPen({12.5f, 3.25f}, 0);
  SetCanvasWindow(0.0f, -5.0f, 100.0f, 20.0f);
  SetSectionMode(kFalse);
  EXPECT_EQ(calls, (std::vector<std::string>{"EMOVETO 12.5 3.25", "ESETCANVASWINDOW 0 -5 100 20", "ESETSECTIONMODE 0"}))
      << testing::PrintToString(calls);
}

INSTANTIATE_TEST_SUITE_P(Places, FrontDoorTest, testing::ValuesIn(kPlaces),
                         [](const testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

// A model entered only through the doors fixes the origin by the first position, and an unset
// reference slot (the window pushes all of them) fixes nothing.
TEST(FrontDoorOriginTest, TheFirstPlacedPositionFixesTheOrigin) {
  testing_support::OpenConsoleUnits();
  RfPutPoint(2, 0.0, Cd(0.0, 0.0), kFalse);
  EXPECT_FALSE(ModelOrigin.fixed);
  const auto label = Label();
  WlAdd(1, 1, 1, 450321.4, 5700876.6, 0.3, 100.0, label.data());
  EXPECT_TRUE(ModelOrigin.fixed);
  EXPECT_EQ(ModelOrigin.x, 450000.0);
  EXPECT_EQ(ModelOrigin.y, 5701000.0);
  std::int32_t layer = 1, index = 1, codes[16] = {}, count = 0;
  double x = 0, y = 0, r = 0, q = 0;
  WlGetGiven(layer, index, x, y, r, q, codes, count);
  EXPECT_NEAR(x, 450321.4, kHeld);
  EXPECT_NEAR(y, 5700876.6, kHeld);
}

}  // namespace frontdoors_test
}  // namespace engine
