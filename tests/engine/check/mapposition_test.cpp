// Check and trace listings of a model held at map coordinates: every position a listing prints is absolute
// (the model origin added back) and locates its point to the centimetre; SUMMARY names the origin.
// Elements are stored directly, relative to the origin, as the readers store them.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/aquifer/given.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/check/check.hpp"
#include "engine/check/checkmenu.hpp"
#include "engine/model/tracestep.hpp"
#include "engine/shell/origin.hpp"
#include "engine/trace/trace.hpp"
#include "engine/trace/traceinternal.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"
#include "tests/engine/check/support.hpp"
#include "tests/support/enginereset.hpp"

namespace engine {
namespace mapposition_test {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

// The numbers of a line: every word that reads whole as a number.
std::vector<double> Numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> out;
  std::string word;
  while (in >> word) {
    const std::size_t eq = word.rfind('=');
    if (eq != std::string::npos) word = word.substr(eq + 1);
    if (word.empty()) continue;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end == word.c_str() + word.size()) out.push_back(v);
  }
  return out;
}

// True when a line shows x and y as two numbers, one after the other, each within 0.005.
bool Locates(const std::vector<std::string>& out, Cd point) {
  for (const std::string& line : out) {
    const std::vector<double> v = Numbers(line);
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
      if (std::fabs(v[i] - point.real()) <= 0.005 && std::fabs(v[i + 1] - point.imag()) <= 0.005) return true;
    }
  }
  return false;
}

// Three layers with heads (a constant potential in each), the origin set.
void Model(Cd origin) {
  check_testing::ThreeReferenceLayers();
  SetModelOrigin(origin.real(), origin.imag());
}

struct ListingCase {
  const char* name;
  // Stores an element with a point at relative position p; gives the point (relative) the listing
  // shows, the lines for the menu, and the menu.
  std::function<Cf(Cf p)> store;
  std::vector<std::string> lines;
  std::function<void()> menu;
};

void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.name; }

const Text<16> kNoLabel;
// The point the pathline listing case lists.
Cf TracePoint;

std::vector<ListingCase> Listings() {
  const float one[1] = {1.0f};
  return {
      {"WellInputGiven",
       [](Cf p) {
         const Cd at = FromModel(p);  // the door takes map coordinates
         WlAdd(1, 1, kWlGiven, at.real(), at.imag(), 0.5, 10.0, nullptr);
         return p;
       },
       {"RANG GIVE 1 1", "INPU", "RETU"},
       [] { WellCheck(); }},
      {"WellInputHead",
       [](Cf p) {
         const Cd at = FromModel(p);  // the door takes map coordinates
         WlAdd(1, 1, kWlHead, at.real(), at.imag(), 0.5, 10.0, nullptr);
         return p;
       },
       {"RANG HEAD 1 1", "INPU", "RETU"},
       [] { WellCheck(); }},
      {"WellControlPoint",
       [](Cf p) {
         const Cd at = FromModel(p);  // the door takes map coordinates
         WlAdd(1, 1, kWlHead, at.real(), at.imag(), 0.25, 10.0, nullptr);
         return Cf(p.real() + 0.25f, p.imag());
       },
       {"RANG HEAD 1 1", "CONT", "RETU"},
       [] { WellCheck(); }},
      {"LinesinkEnds",
       [one](Cf p) {
         LsAppend(1, kLsGiven, p, p + Cf(40.0f, 30.0f), one, kNoLabel);
         return p;
       },
       {"RANG GIVE 1 1", "ENDS", "RETU"},
       [] { LinesinkCheck(); }},
      {"LinesinkEndsSecondEnd",
       [one](Cf p) {
         LsAppend(1, kLsGiven, p + Cf(40.0f, 30.0f), p, one, kNoLabel);
         return p;
       },
       {"RANG GIVE 1 1", "ENDS", "RETU"},
       [] { LinesinkCheck(); }},
      {"LinesinkControlRow",
       [one](Cf p) {
         const std::int32_t n = LsAppend(1, kLsHead, p - Cf(3.0f, 4.0f), p + Cf(3.0f, 4.0f), one, kNoLabel);
         return LinesinkArrays.lsControlPoint(n);
       },
       {"RANG HEAD 1 1", "CONT", "RETU"},
       [] { LinesinkCheck(); }},
      {"GivenPond",
       [](Cf p) {
         GivenData.gvPondCount = 1;
         GivenData.gvPondCentre(1) = p;
         GivenData.gvPondRadius(1) = 10.0f;
         return p;
       },
       {"POND", "RETU"},
       [] { GivenCheck(); }},
      {"GivenRainCentre",
       [](Cf p) {
         GivenData.gvRainN = 0.001f;
         GivenData.gvRainCentre = p;
         GivenData.gvRainA2 = 100.0f;
         GivenData.gvRainB2 = 100.0f;
         return p;
       },
       {"RAIN", "RETU"},
       [] { GivenCheck(); }},
      {"TraceCheckPoint",
       [](Cf p) {
         TraceElementTables.points.count = 1;
         TraceElementTables.points.x(1) = p.real();
         TraceElementTables.points.y(1) = p.imag();
         return p;
       },
       {"ELEM", "RETU"},
       [] { TraceCheck(); }},
      {"TraceCheckLineEnd",
       [](Cf p) {
         TraceLineTable& l = TraceElementTables.lines;
         l.count = 1;
         l.x1(1) = p.real() - 10.0f;
         l.y1(1) = p.imag();
         l.x2(1) = p.real();
         l.y2(1) = p.imag();
         return p;
       },
       {"ELEM", "RETU"},
       [] { TraceCheck(); }},
      {"TracePathListing",
       [](Cf p) {
         TracePoint = p;
         return p;
       },
       {},
       [] {
         TraceFactors.writeOn = kTrue;
         TrListPoint(kTrue, 1, TracePoint.real(), TracePoint.imag(), 5.0f, 0.0f, 0.0f, 0.0f, 0.0f);
       }},
      {"PolygonVertex",
       [](Cf p) {
         const Cd z(p.real(), p.imag());
         polytest_support::Store({z + Cd(-50.0, -50.0), z, z + Cd(-50.0, 50.0)});
         return p;
       },
       {"POLY 1 1", "RETU"},
       [] { PolygonCheck(1); }},
      {"ReferencePoint",
       [](Cf p) {
         RefPoints.position(1) = p;
         return p;
       },
       {"CONT", "RETU"},
       [] { ReferenceCheck(); }},
  };
}

struct OriginCase {
  Cd origin;
  Cf relative;  // a point off the round numbers, near and far from the origin
};

const OriginCase kOrigins[] = {
    {{4.5e5, 5.7e6}, {1234.567f, -2345.678f}},
    {{4.5e6, 5.7e6}, {-31234.56f, 12345.67f}},
    {{5e5, 9.9e6}, {-678.9012f, 45678.9f}},
};

class CheckListingAtMap : public testing::TestWithParam<ListingCase> {};

TEST_P(CheckListingAtMap, LocatesEveryPointToTheCentimetre) {
  const ListingCase& c = GetParam();
  for (const OriginCase& o : kOrigins) {
    testing_support::ResetEngine();
    Model(o.origin);
    const Cf shown = c.store(o.relative);
    const auto out = check_testing::Transcript(c.lines, c.menu);
    const Cd expected = FromModel(shown);
    EXPECT_TRUE(Locates(out, expected)) << c.name << " at origin " << o.origin << ": no line shows "
                                        << testing::PrintToString(expected) << "\n"
                                        << testing::PrintToString(out);
    for (const std::string& line : out) EXPECT_LE(line.size(), 78u) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Listings, CheckListingAtMap, testing::ValuesIn(Listings()),
                         [](const testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

// The same listings of a model at (0, 0) are as they were: the scaled E form where it locates the
// point, and no origin line in SUMMARY.
TEST(CheckListingAtMap, NearTheOriginTheListingKeepsItsForm) {
  check_testing::ThreeReferenceLayers();
  WlAdd(1, 1, kWlGiven, 1234.5f, -234.25f, 0.5, 10.0, nullptr);
  const auto out = check_testing::Transcript({"RANG GIVE 1 1", "INPU", "RETU"}, [] { WellCheck(); });
  bool found = false;
  for (const std::string& line : out) found = found || line.find("  1.23450E+03 -2.34250E+02") != std::string::npos;
  EXPECT_TRUE(found) << testing::PrintToString(out);
  const auto summary = check_testing::Transcript({"SUMM", "RETU"}, [] { CheckMenu(); });
  for (const std::string& line : summary) EXPECT_EQ(line.find("MODEL ORIGIN"), std::string::npos) << line;
}

TEST(CheckListingAtMap, SummaryNamesTheOriginOnce) {
  check_testing::ThreeReferenceLayers();
  SetModelOrigin(4.5e5, 5.7e6);
  const auto out = check_testing::Transcript({"SUMM", "RETU"}, [] { CheckMenu(); });
  std::int32_t count = 0;
  for (const std::string& line : out) {
    if (line.rfind(checkmenu_msg::kModelOrigin, 0) != 0) continue;
    ++count;
    EXPECT_EQ(line, std::string(checkmenu_msg::kModelOrigin) + "  4.50000E+05  5.70000E+06");
  }
  EXPECT_EQ(count, 1) << testing::PrintToString(out);
}

}  // namespace mapposition_test
}  // namespace engine
