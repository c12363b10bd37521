// Water balance of the well area elements over layouts made as a cross product: one to three
// aquifers, the well in each layer, the approximate and the exact form, resistances typed and taken
// from the aquitard (RESI AUTO), the polygon larger and smaller than the element's cut-off circle.
// Each layout either keeps the balance (the flow into a closed square round the well, summed over the
// layers, plus the leakage through the model's top inside it equals the well's discharge), or the
// program says, naming the well, that it lies outside what the form represents: refused at input
// (nothing stored) or said at the solve (cut-off circle leaving the polygon). Heads are compared with
// an independent multi-aquifer model (exact Bessel solutions) where the layout is that model's.
// Everything at map coordinates far from the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/field/linedischarge.hpp"
#include "engine/model/field.hpp"
#include "engine/shell/origin.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"
#include "engine/warel/warelinternal.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace warelbalance_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;

constexpr double kX0 = 4.5e5, kY0 = 5.7e6;  // map origin of the well
constexpr double kQ = 800.0;
constexpr double kRadius = 0.3;
constexpr double kC = 700.0;  // every resistance of the layouts

// [SECTION] Layouts
// The aquifers: conductivity, thickness and base of each layer (a gap between layers is the
// aquitard), and the head the reference point gives every layer far away.
struct Aquifer {
  int layers;
  double k[3], H[3], base[3];
  double farHead;
};
const Aquifer kAquifers[] = {
    {1, {5, 0, 0}, {10, 0, 0}, {0, 0, 0}, 48.0},
    {2, {10, 5, 0}, {20, 10, 0}, {20, 0, 0}, 50.0},
    {3, {10, 5, 8}, {20, 10, 10}, {50, 30, 0}, 80.0},  // above every top: no layer dry
};
enum class Form { kApproximate, kExact };
enum class Resistance { kTyped, kAuto };
enum class Polygon { kLarge, kSmall };  // 100 km square; 70 m square round the well

struct Layout {
  const Aquifer* aquifer;
  int layer;  // the well's
  Form form;
  Resistance resistance;
  Polygon polygon;
  std::string Name() const {
    return std::to_string(aquifer->layers) + "_aquifers_well_in_" + std::to_string(layer) +
           (form == Form::kExact ? "_exact" : "_approximate") +
           (resistance == Resistance::kAuto ? "_auto" : "_typed") + (polygon == Polygon::kSmall ? "_small" : "_large");
  }
};

std::vector<Layout> Layouts() {
  std::vector<Layout> all;
  for (const Aquifer& a : kAquifers)
    for (int layer = 1; layer <= a.layers; ++layer)
      for (Form f : {Form::kApproximate, Form::kExact})
        for (Resistance r : {Resistance::kTyped, Resistance::kAuto})
          for (Polygon p : {Polygon::kLarge, Polygon::kSmall}) all.push_back({&a, layer, f, r, p});
  return all;
}

std::string Num(double v) { return testing_support::MarkNumber(v); }

// The session of a layout: the aquifer; the polygon; the aquitard over it (one aquifer: a resistance
// layer on its top with a given head above; more: a leaky layer between each two); the ordinary well;
// the element: on boundary 1 in one aquifer, on boundaries 2..n in more (RESI AUTO joins them to
// layer 1 through the leaky layer; a typed resistance makes boundary 2 a top with a given head).
Lines Session(const Layout& l) {
  const Aquifer& a = *l.aquifer;
  Lines s = {"AQUI"};
  for (int i = 0; i < a.layers; ++i) {
    if (i > 0) s.push_back("LAYE " + std::to_string(i + 1));
    s.insert(s.end(), {"PERM " + Num(a.k[i]), "THIC " + Num(a.H[i]), "BASE " + Num(a.base[i])});
  }
  s.insert(s.end(), {"LAYE 1", "RETU", "REFE"});
  for (int i = a.layers; i >= 1; --i) s.insert(s.end(), {"LAYE " + std::to_string(i), "@10000 0 " + Num(a.farHead)});
  const double h = l.polygon == Polygon::kSmall ? 35.0 : 50000.0;
  s.insert(s.end(), {"RETU", "POLY", "INPUT WB", "@" + Num(-h) + " " + Num(-h), "@" + Num(h) + " " + Num(-h),
                     "@" + Num(h) + " " + Num(h), "@" + Num(-h) + " " + Num(h), "RETU", "ATAR", "POLY WB"});
  const std::string c = Num(kC);
  if (a.layers == 1) {
    s.insert(s.end(), {"TOP", "RRES", "@0 0 " + c, "@20 0 " + c, "@0 20 " + c, "FHEA", "@0 0 48", "@20 0 48",
                       "@0 20 48"});
  } else {
    for (int i = 1; i < a.layers; ++i)
      s.insert(s.end(), {"LAYE " + std::to_string(i), "BOTT", "LRES", "@0 0 " + c, "@20 0 " + c, "@0 20 " + c});
  }
  const std::string layer = "LAYE " + std::to_string(l.layer);
  s.insert(s.end(), {"RETU", "WELL", layer, "GIVE", "@0 0 " + Num(kQ) + " " + Num(kRadius), "RETU", "WARE",
                     l.form == Form::kExact ? "EXAC" : "APPR", layer, "POLY WB", "WELL",
                     "@0 0 " + Num(kQ) + " " + Num(kRadius) + " [W]",
                     l.resistance == Resistance::kAuto ? "RESI AUTO" : "RESI " + c});
  for (int b = a.layers == 1 ? 1 : 2; b <= a.layers; ++b) s.push_back("BOUN " + std::to_string(b));
  s.insert(s.end(), {"RETU", "RETU", "LAYE 1", "SOLV", "STOP"});
  for (std::string& line : s) line = testing_support::ShiftMarks(line, kX0, kY0);
  return s;
}

// What the program must do with a layout, reasoned from the forms: the exact form holds one Bessel
// well on a leaky top (a top with a given head above it that the model holds, or the model's own
// top); the approximate form needs the polygon to hold its cut-off circle.
enum class Outcome { kBalance, kRefusedLayerOutside, kRefusedBesselWells, kRefusedBetweenLayers, kSaidCircle };

Outcome Expected(const Layout& l) {
  const int n = l.aquifer->layers;
  // Typed on boundary 2: a top of layer 2, whose system is layers 2..n.
  if (n > 1 && l.resistance == Resistance::kTyped && l.layer == 1) return Outcome::kRefusedLayerOutside;
  if (l.form == Form::kExact) {
    if (n == 1) return Outcome::kBalance;
    // AUTO joins layers 1..n (n - 1 boundaries, no top); typed gives a top over n - 1 boundaries.
    if (l.resistance == Resistance::kAuto || n > 2) return Outcome::kRefusedBesselWells;
    return Outcome::kRefusedBetweenLayers;
  }
  return l.polygon == Polygon::kSmall ? Outcome::kSaidCircle : Outcome::kBalance;
}

// [SECTION] Measures
Cd Model(double dx, double dy) { return ToModel(Cd(kX0 + dx, kY0 + dy)); }

// Flow into the square of half-width a round the well in the layer (the sides counter-clockwise:
// the discharge across each to its left, the inside).
double InflowAcrossSquare(std::int32_t layer, double a) {
  const Cd corners[] = {Model(-a, -a), Model(a, -a), Model(a, a), Model(-a, a)};
  double sum = 0.0;
  for (int i = 0; i < 4; ++i) {
    const Cd z1 = corners[i], z2 = corners[(i + 1) % 4];
    float error = 0.0f;
    sum += DischargeAcrossLine(layer, std::complex<float>(z1), std::complex<float>(z2), 0.0f, 1e-5f, error, 16);
  }
  return sum;
}

// Water entering layer 1 through its top (leakage is positive upward) within radius R of the well:
// rings spaced evenly in ln r from the well radius on, the leakage sampled at the middle of each cell.
double InflowThroughTop(double R) {
  constexpr int kRings = 240, kSectors = 96;
  const double span = std::log(R / kRadius);
  double sum = 0.0;
  for (int i = 0; i < kRings; ++i) {
    const double r = kRadius * std::exp(span * (i + 0.5) / kRings);
    const double area = r * r * span / kRings * (2.0 * M_PI / kSectors);
    for (int j = 0; j < kSectors; ++j) {
      const double t = 2.0 * M_PI * (j + 0.5) / kSectors;
      sum -= area * LeakageAtD(1, 1, Model(r * std::cos(t), r * std::sin(t)), 0.0);
    }
  }
  return sum;
}

// The output as one text, a message's wrapped lines joined.
std::string Joined(const Lines& out) {
  std::string all;
  for (const std::string& l : testing_support::JoinWrapped(out)) all += "\n" + l;
  return all;
}

// [SECTION] References
// Heads of an independent multi-aquifer model with exact Bessel solutions for the layouts that are
// its own (the large polygon), at distances 10, 100, 1000 m east of the well: one aquifer with a
// leaky top (Hantush); two aquifers joined through the leaky layer, the well in layer 2.
struct Reference {
  int layers, wellLayer;
  Resistance resistance;
  int layer;
  double heads[3];
};
const Reference kReferences[] = {
    {1, 1, Resistance::kTyped, 1, {40.2389, 45.7855, 47.9936}},
    {1, 1, Resistance::kAuto, 1, {40.2389, 45.7855, 47.9936}},
    {2, 2, Resistance::kAuto, 1, {47.9776, 48.0522, 48.8280}},
    {2, 2, Resistance::kAuto, 2, {40.4990, 46.0643, 48.8247}},
};
// The tapered Bessel function's known offset near the well, with room.
constexpr double kReferenceTolerance = 0.08;

// [SECTION] The layouts
TEST(WarelBalance, EveryLayoutKeepsTheWaterBalanceOrIsSaidNamingTheWell) {
  const std::string name = "THE WELL [W]";
  for (const Layout& l : Layouts()) {
    SCOPED_TRACE(l.Name());
    CloseConsoleUnits();
    testing_support::ResetEngine();
    const std::string said = Joined(testing_support::RunScript(Session(l)));
    const Outcome expected = Expected(l);
    const bool stored = WarelData.count > 0 || BesselWellData.count > 0;
    auto saysNaming = [&](const std::string& text) {
      const std::size_t at = said.find(text);
      if (at == std::string::npos) return false;
      const std::size_t line = said.rfind('\n', at);
      return said.find(name, line) < at;
    };
    switch (expected) {
      case Outcome::kRefusedLayerOutside:
        EXPECT_FALSE(stored);
        EXPECT_NE(said.find(std::string(warel_msg::kLayerOutside) + name), std::string::npos) << said;
        continue;
      case Outcome::kRefusedBesselWells:
        EXPECT_FALSE(stored);
        EXPECT_TRUE(saysNaming(bw_msg::kNeedsWells1)) << said;
        continue;
      case Outcome::kRefusedBetweenLayers:
        EXPECT_FALSE(stored);
        EXPECT_TRUE(saysNaming(std::string(warel_msg::kBetween1) + "2" + warel_msg::kBetween2)) << said;
        continue;
      case Outcome::kSaidCircle: {
        EXPECT_TRUE(stored);
        EXPECT_TRUE(saysNaming(warel_msg::kCircle1)) << said;
        // EXAC is offered only where the exact form holds the same well.
        Layout exact = l;
        exact.form = Form::kExact;
        std::string flat = said;
        for (std::size_t at; (at = flat.find("\n    ")) != std::string::npos;) flat.replace(at, 5, " ");
        EXPECT_EQ(flat.find(warel_msg::kCircleExact) != std::string::npos, Expected(exact) == Outcome::kBalance)
            << said;
        EXPECT_EQ(flat.find(warel_msg::kCircleNoExact) != std::string::npos, Expected(exact) != Outcome::kBalance)
            << said;
        continue;
      }
      case Outcome::kBalance: break;
    }
    ASSERT_TRUE(stored);
    EXPECT_EQ(said.find("+++"), std::string::npos) << said;
    // The square holds every cut-off circle of the layouts (at most about 1.5 km).
    constexpr double kHalfWidth = 3000.0;
    double inflow = 0.0;
    for (int layer = 1; layer <= l.aquifer->layers; ++layer) inflow += InflowAcrossSquare(layer, kHalfWidth);
    // Only one aquifer has a top through which water enters the model.
    const double fromAbove = l.aquifer->layers == 1 ? InflowThroughTop(kHalfWidth) : 0.0;
    // The flows across the square are the discharge's; the leakage takes the untapered K0 where the
    // potential takes the tapered one, about 1.2% of the water it carries.
    EXPECT_NEAR(inflow + fromAbove, kQ, 0.002 * kQ + 0.02 * std::fabs(fromAbove))
        << "across the square " << inflow << ", from above " << fromAbove;
    for (const Reference& r : kReferences) {
      if (r.layers != l.aquifer->layers || r.wellLayer != l.layer || r.resistance != l.resistance ||
          l.polygon != Polygon::kLarge)
        continue;
      const double at[] = {10, 100, 1000};
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(HeadAtD(r.layer, Model(at[i], 0)), r.heads[i], kReferenceTolerance)
            << "layer " << r.layer << " at " << at[i] << " m";
    }
  }
}

}  // namespace warelbalance_test
}  // namespace engine
