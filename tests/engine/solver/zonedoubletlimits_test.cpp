// Zones the doublets cannot take: a zone too small for its doublets (a millimetre square alone, at a
// 10 km zone's corner or on its side; a side of a fraction of a millimetre on a 20 m zone) is
// refused before the solve naming the zone, its layer, the sides and where, once, at the origin and
// at map coordinates; a layout past the doublet table says the limit once with the count and is
// refused at the solve without its work.
#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/shell/origin.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"
#include "tests/support/freshsession.hpp"

namespace engine {
namespace zonedoubletlimits_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;
using testing_support::FreshSession;
using testing_support::CountPrefix;
using testing_support::JoinedText;

std::string Word(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}
std::string At(Cd o, Cd z) { return Word(o.real() + z.real()) + " " + Word(o.imag() + z.imag()); }

struct Zone {
  std::string key;
  std::vector<Cd> corners;
  Cd inside;
  double k;
};

// One layer k 10, H 20, base 20, uniform flow 1, reference 50 at (1000, 0) off the zones; the zones
// at a model placed at o; then SOLV.
Lines Model(Cd o, const std::vector<Zone>& zones) {
  Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE",
             At(o, {1000, 0}) + " 50", "RETU", "POLY"};
  for (const Zone& z : zones) {
    s.push_back("INPU " + z.key);
    for (const Cd c : z.corners) s.push_back(At(o, c));
  }
  s.insert(s.end(), {"RETU", "AQUI"});
  for (const Zone& z : zones) s.insert(s.end(), {"POLY " + z.key, "PERM " + At(o, z.inside) + " " + Word(z.k)});
  s.insert(s.end(), {"RETU", "SOLV"});
  return s;
}

Zone Square(const std::string& key, Cd a, double side, double k) {
  return {key, {a, a + Cd(side, 0), a + Cd(side, side), a + Cd(0, side)}, a + Cd(0.5 * side, 0.5 * side), k};
}

const Zone kBig = {"BIG", {{0, -5000}, {10000, -5000}, {10000, 5000}, {0, 5000}}, {5000.5, 0.5}, 2};

// A 20 m square with a fifth corner `off` west of its corner (-60, 60).
Zone Notched(double off) {
  return {"ZA", {{-60, 40}, {-40, 40}, {-40, 60}, {-60, 60}, {-60 - off, 60}}, {-59.3, 40.6}, 100};
}

struct SmallCase {
  const char* name;
  std::vector<Zone> zones;
  const char* said;  // the refusal's start; empty: solved
};

// Before the mend each was refused only as coinciding control points, naming no zone (or BIG, whose
// side holds none of the points).
TEST(ZoneTooSmall, IsRefusedNamingTheZoneTheSidesAndWhereOnce) {
  const SmallCase cases[] = {
      {"a lone 1 mm square", {Square("TINY", {0, 0}, 0.001, 0.5)},
       "+++ZONE POLYGON 1 (TINY) OF LAYER 1: ITS SIDES MEETING AT "},
      {"1 mm at a 10 km zone's corner", {kBig, Square("TINY", {-0.001, -5000.001}, 0.001, 0.5)},
       "+++ZONE POLYGON 2 (TINY) OF LAYER 1: ITS SIDES MEETING AT "},
      // Its corner lies 1 mm off BIG's: the layout check names both zones and the place first.
      {"1 mm on a 10 km zone's side", {kBig, Square("TINY", {-0.001, -5000}, 0.001, 0.5)},
       "+++A CORNER OF ZONE POLYGON 1 (BIG) AND A CORNER OF ZONE POLYGON 2 (TINY) OF LAYER 1 LIE 0.001 APART"},
      {"a 0.2 mm side on a 20 m zone", {Notched(0.0002)}, "+++ZONE POLYGON 1 (ZA) OF LAYER 1: ITS SIDE AT "},
      {"a 0.5 mm side on a 20 m zone", {Notched(0.0005)}, "+++ZONE POLYGON 1 (ZA) OF LAYER 1: ITS SIDE AT "},
      {"a lone 1 cm square", {Square("TINY", {0, 0}, 0.01, 0.5)}, ""},
      {"a 1 mm side on a 20 m zone", {Notched(0.001)}, ""},
  };
  for (const SmallCase& c : cases) {
    for (const Cd o : {Cd(0, 0), Cd(4.5e5, 5.7e6)}) {
      const std::string what = std::string(c.name) + (o == Cd(0, 0) ? " at the origin" : " at map coordinates");
      const Lines out = FreshSession(Model(o, c.zones));
      const std::string said = JoinedText(out);
      EXPECT_EQ(CountPrefix(out, "+++CONTROL POINT"), 0) << what << "\n" << said;
      EXPECT_EQ(said.find("CONFLICTING BOUNDARY CONDITIONS"), std::string::npos) << what << "\n" << said;
      if (*c.said == '\0') {
        EXPECT_EQ(CountPrefix(out, "+++ZONE POLYGON"), 0) << what << "\n" << said;
        continue;
      }
      const bool corners = std::string(c.said).rfind("+++A CORNER", 0) == 0;
      EXPECT_EQ(CountPrefix(out, "+++ZONE POLYGON") + CountPrefix(out, "+++A CORNER"), 1) << what << "\n" << said;
      const std::size_t at = said.find(c.said);
      ASSERT_NE(at, std::string::npos) << what << "\n" << said;
      const std::string line = said.substr(at, said.find('\n', at) - at);
      EXPECT_NE(line.find(corners ? "TOO CLOSE FOR THEIR DOUBLETS" : "TOO SHORT FOR"), std::string::npos) << line;
      if (corners) {
        EXPECT_NE(line.find(" AT "), std::string::npos) << line;
      } else {
        EXPECT_NE(line.find("WITHIN THE COINCIDENCE DISTANCE"), std::string::npos) << line;
      }
      EXPECT_NE(line.find("; NOT SOLVED+++"), std::string::npos) << line;
    }
  }
}

// [SECTION] A layout past the doublet table

// 47 regular zones of 64 sides (3,008 sides, 8 past the 3,000 doublets) in a row, 30 m apart.
Lines PastTheTable() {
  Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", "5000 0 50", "RETU",
             "POLY"};
  const double pi = 3.14159265358979323846;
  for (int q = 0; q < 47; ++q) {
    s.push_back("INPU M" + std::to_string(q));
    for (int j = 0; j < 64; ++j)
      s.push_back(Word(30.0 * q + 10.0 * std::cos(2 * pi * j / 64)) + " " + Word(10.0 * std::sin(2 * pi * j / 64)));
  }
  s.insert(s.end(), {"RETU", "AQUI"});
  for (int q = 0; q < 47; ++q)
    s.insert(s.end(), {"POLY M" + std::to_string(q), "PERM " + Word(30.0 * q + 1) + " 0.7 " + (q % 2 ? "30" : "2")});
  s.insert(s.end(), {"RETU", "SOLV"});
  return s;
}

// Before the mend the limit was said once per side past it (8 identical lines here, 2,120 for 80
// zones of 64 sides), and the solve went on to the equation limit.
TEST(ZoneDoubletTable, ALayoutPastItIsSaidOnceWithTheCountAndRefusedAtTheSolve) {
  const Lines out = FreshSession(PastTheTable());
  const Lines joined = testing_support::JoinWrapped(out);
  const std::string said = JoinedText(out);
  EXPECT_EQ(testing_support::CountLines(out, "+++max.number of elements,   3000 exceeded+++"), 1) << said;
  EXPECT_EQ(testing_support::CountLines(joined,
                                        "+++THE ZONE SIDES NEED 3008 DOUBLETS: 8 PAST THE LIMIT ARE LEFT OUT, AND THE "
                                        "LAYOUT CANNOT BE SOLVED; DRAW FEWER ZONES OR CORNERS+++"),
            1)
      << said;
  EXPECT_EQ(testing_support::CountLines(joined, "+++8 ZONE SIDES PAST THE LIMIT OF 3000 DOUBLETS HAVE NONE; NOT SOLVED+++"),
            1)
      << said;
  EXPECT_EQ(said.find("THIS NUMBER OF EQUATIONS"), std::string::npos) << said;
  EXPECT_EQ(DoubletData.dbCount, kDbMax);
}

}  // namespace zonedoubletlimits_test
}  // namespace engine
