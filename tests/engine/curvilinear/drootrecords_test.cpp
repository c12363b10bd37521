// Double-root elements in the solution file and the layout file: a two-layer model with every
// kind (poles, labels, a second layer's cracks and leaky walls) solved, saved and read back; counts
// and runs beyond their tables, elements out of order and cut files refused with the user's model
// kept; the settings R, TOL and PDRAW with the model; the layout file's entries of every layer.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/aquifer/well.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/field/headleak.hpp"
#include "engine/main/dispatch.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace drootrecords_test {

using testing_support::CountLines;
using testing_support::ReadFile;
using testing_support::WriteFile;

std::vector<std::string> Session(std::vector<std::string> lines) {
  lines.push_back("STOP");
  return testing_support::RunScript(lines);
}
bool Has(const std::vector<std::string>& out, const std::string& line) { return CountLines(out, line) > 0; }
std::vector<std::string> Save(const std::string& name) { return Session({"SAVE", "S", name}); }
std::vector<std::string> Read(const std::string& name) { return Session({"READ", "S", name}); }
std::vector<std::string> ReadFailing(const std::string& name) { return Session({"READ", "S", name, "R"}); }

// Two layers in uniform flow; layer 1 holds one element of each kind (the wall with two poles),
// layer 2 a crack and a leaky wall, entered before the layer-1 elements so that the ordering puts
// them at the end of the table.
std::vector<std::string> TwoLayerModel() {
  return {"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "RETU",
          "GIVE", "UNIF 1 0", "RETU", "REFE", "LAYE 1", "500 300 45", "LAYE 2", "500 300 45", "RETU",
          "DROO", "CONT 3", "POLE 0 1", "LAYE 2", "LEAK", "0 40 0 60 20 0.3 0.3 [deep wall]", "CRAC",
          "-100 50 -80 50 300 0.2 0.2", "LAYE 1", "CRAC", "-100 0 -80 0 500 0.5 0.25 [crack]", "CANA",
          "-50 -10 -50 10 43 [canal]", "LEAK", "0 -10 0 10 50 0.4 0.35 [leaky]", "DRAI", "50 -10 50 10",
          "CONT 5", "POLE 2 1", "IMPE", "100 -10 100 10 [wall]", "POLE 0 1", "CONT 1", "RETU", "SOLV"};
}

const std::complex<double> kPoints[] = {{-90, 3}, {-50.5, 0}, {0.5, 5}, {49, 2}, {101, 0}, {0, 70}, {-200, -150}};

std::vector<double> Heads() {
  std::vector<double> h;
  for (std::int32_t layer = 1; layer <= 2; ++layer)
    for (auto z : kPoints) h.push_back(HeadAtD(layer, z));
  return h;
}

// The DRCHECK summary and the control reports of both layers.
std::vector<std::string> CheckListing() {
  host::Host().console.clear();
  return Session({"CHEC", "DROO", "SUMM", "CONT", "LAYE 2", "CONT", "LAYE 1", "RETU", "RETU"});
}

void ExpectSameElements(const DrootDataData& a, const DrootDataData& b) {
  ASSERT_EQ(a.count, b.count);
  for (std::int32_t n = 1; n <= a.count; ++n) {
    EXPECT_EQ(a.kind(n), b.kind(n)) << n;
    EXPECT_EQ(a.layer(n), b.layer(n)) << n;
    EXPECT_EQ(a.z1(n), b.z1(n)) << n;
    EXPECT_EQ(a.z2(n), b.z2(n)) << n;
    EXPECT_EQ(a.controlPoints(n), b.controlPoints(n)) << n;
    EXPECT_EQ(a.polyTerms(n), b.polyTerms(n)) << n;
    EXPECT_EQ(a.poles(n), b.poles(n)) << n;
    EXPECT_EQ(a.poleOrder(n), b.poleOrder(n)) << n;
    EXPECT_EQ(a.poleRadius(n), b.poleRadius(n)) << n;
    EXPECT_EQ(a.transmissivity(n), b.transmissivity(n)) << n;
    EXPECT_EQ(a.head(n), b.head(n)) << n;
    EXPECT_EQ(a.resistance(n), b.resistance(n)) << n;
    EXPECT_EQ(a.width(n), b.width(n)) << n;
    EXPECT_EQ(a.porosity(n), b.porosity(n)) << n;
    EXPECT_EQ(a.label(n).trimmed(), b.label(n).trimmed()) << n;
    EXPECT_EQ(a.polyOffset(n), b.polyOffset(n)) << n;
    EXPECT_EQ(a.poleOffset(n), b.poleOffset(n)) << n;
  }
  ASSERT_EQ(a.polyTotal, b.polyTotal);
  ASSERT_EQ(a.poleTotal, b.poleTotal);
  for (std::int32_t k = 1; k <= a.polyTotal; ++k) EXPECT_EQ(a.polyStore(k), b.polyStore(k)) << k;
  for (std::int32_t k = 1; k <= a.poleTotal; ++k) EXPECT_EQ(a.poleStore(k), b.poleStore(k)) << k;
  for (std::int32_t m = 0; m <= kDrKinds * kMaxLayers; ++m) EXPECT_EQ(a.groupStart(m), b.groupStart(m)) << m;
}

TEST(DrootRecords, EveryKindRoundTripsWithItsSolution) {
  Session(TwoLayerModel());
  const DrootDataData before = DrootData;
  ASSERT_EQ(before.count, 7);
  ASSERT_EQ(before.layer(6), 2);
  ASSERT_EQ(before.kind(6), kDrCrack);  // layer 2's cracks start at element 6
  ASSERT_EQ(before.poles(5), 2);
  ASSERT_NE(before.poleStore(1), std::complex<float>(0.0f, 0.0f));
  const std::vector<double> heads = Heads();
  const std::vector<std::string> check = CheckListing();
  ASSERT_TRUE(Has(check, "DOUBLE ROOT SUMMARY"));
  ASSERT_TRUE(Has(Save("droot-a.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));

  ClearModel();
  EXPECT_EQ(DrootData.count, 0);
  ASSERT_TRUE(Has(Read("droot-a.sol"), "SOLUTION FILE HAS BEEN READ"));
  ExpectSameElements(DrootData, before);
  EXPECT_EQ(Heads(), heads);  // bit for bit
  EXPECT_EQ(CheckListing(), check);
  ASSERT_TRUE(Has(Save("droot-b.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  EXPECT_TRUE(ReadFile("droot-a.sol") == ReadFile("droot-b.sol"));
}

// A one-layer model with one element of each kind: the record begins with C = 1 1 1 1 1 and
// P = 1 2 3 4 5, then nD = 5, nC = 5 and nP = 0.
std::vector<std::string> OneLayerModel() {
  return {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", "500 300 30", "RETU",
          "DROO", "CRAC", "-100 0 -80 0 500 0.5 0.25", "CANA", "-50 -10 -50 10 30", "LEAK", "0 -10 0 10 50 0.4 0.35",
          "DRAI", "50 -10 50 10", "IMPE", "100 -10 100 10", "RETU", "SOLV"};
}

std::size_t RecordStart(const std::string& bytes) {
  const std::int32_t head[13] = {1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 5, 5, 0};
  for (std::size_t at = 4; at + sizeof head <= bytes.size(); at += 4)
    if (std::memcmp(&bytes[at], head, sizeof head) == 0) return at;
  return std::string::npos;
}

struct Corruption {
  const char* name;
  std::size_t word;  // 32-bit word of the record to overwrite
  std::int32_t value;
  const char* line;  // the refusal's first line
};

TEST(DrootRecords, CountsAndRunsBeyondTheirTablesAreRefusedWithTheModelKept) {
  Session(OneLayerModel());
  ASSERT_EQ(DrootData.count, 5);
  ASSERT_TRUE(Has(Save("droot-one.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  const std::string good = ReadFile("droot-one.sol");
  const std::size_t start = RecordStart(good);
  ASSERT_NE(start, std::string::npos);
  // The model in memory differs from the file's: a well was added and solved.
  Session({"WELL", "GIVE", "-30 60 20 0.2", "RETU", "SOLV"});
  const std::vector<double> heads = Heads();
  const DrootDataData kept = DrootData;

  const Corruption cases[] = {
      {"elements", 10, 11, "+++NUMBER OF DOUBLE-ROOT ELEMENTS READ FROM RESTART FILE IS   11"},
      {"negative elements", 10, -1, "+++NUMBER OF DOUBLE-ROOT ELEMENTS READ FROM RESTART FILE IS   -1"},
      {"central variables", 11, 101, "+++NUMBER OF VARIABLES IN CENTRAL POLYNOMIALS READ FROM FILE IS   101"},
      {"pole variables", 12, 101, "+++NUMBER OF VARIABLES IN EXPANSIONS ABOUT POLES READ FROM FILE IS   101"},
      {"canal count", 1, 11, "+++A COUNT READ FROM THE SOLUTION FILE IS     11"},
      {"leaky-wall run", 7, 10, "+++A COUNT READ FROM THE SOLUTION FILE IS     11"},  // P3 = 10 with C3 = 2
      {"negative start", 8, -4, "+++A COUNT READ FROM THE SOLUTION FILE IS     -4"},
      {"cracks beyond the table", 0, 12, "+++A COUNT READ FROM THE SOLUTION FILE IS     12"},
      {"counts that disagree with the elements", 4, 2, "+++DOUBLE-ROOT ELEMENT    5"},
      {"a group start that misses its element", 5, 2, "+++DOUBLE-ROOT ELEMENT    1"},
  };
  for (const Corruption& c : cases) {
    std::string bytes = good;
    std::memcpy(&bytes[start + 4 * c.word], &c.value, 4);
    if (std::string(c.name) == "leaky-wall run") {
      const std::int32_t two = 2;
      std::memcpy(&bytes[start + 4 * 2], &two, 4);
    }
    WriteFile("droot-bad.sol", bytes);
    const std::vector<std::string> out = ReadFailing("droot-bad.sol");
    EXPECT_TRUE(Has(out, c.line)) << c.name;
    EXPECT_TRUE(Has(out, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++")) << c.name;
    EXPECT_FALSE(Has(out, "SOLUTION FILE HAS BEEN READ")) << c.name;
    EXPECT_EQ(WellArrays.wlCount, 1) << c.name;
    EXPECT_EQ(Heads(), heads) << c.name;
    ExpectSameElements(DrootData, kept);
  }

  // A file cut inside the record.
  WriteFile("droot-cut.sol", good.substr(0, start + 60));
  EXPECT_TRUE(Has(ReadFailing("droot-cut.sol"), "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"));
  EXPECT_EQ(Heads(), heads);
  ExpectSameElements(DrootData, kept);
}

// The double-root settings travel with the model when they are not a new model's: a model solved
// with another radius gives the same heads after a read in a fresh session; a file without them
// (the start settings) means R = 2 whatever the session had; settings that RAD or TOL would refuse
// are refused with the model kept.
std::vector<std::string> WallModel(const std::string& settings) {
  return {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", "200 300 30", "RETU",
          "DROO", settings, "CONT 3", "IMPE", "0 -10 0 10 [wall]", "POLE 2 1", "LEAK", "30 -10 30 10 50 0.4 0.35",
          "RETU", "SOLV"};
}

TEST(DrootRecords, RadiusToleranceAndPoleDrawingTravelWithTheModel) {
  const std::complex<double> near[] = {{0.3, 5}, {-0.3, 5}, {3, 12}, {29.5, 0}, {-40, 30}};
  auto heads = [&near] {
    std::vector<double> h;
    for (auto z : near) h.push_back(HeadAtD(1, z));
    return h;
  };
  Session(WallModel("TOL 0.01"));
  ASSERT_TRUE(Has(Save("droot-start.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  Session({"DROO", "RAD 3", "PDRAW", "RETU", "SOLV"});
  ASSERT_EQ(DrootData.radius, 3.0f);
  const std::vector<double> solved = heads();
  ASSERT_TRUE(Has(Save("droot-rad3.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));

  ClearModel();
  ASSERT_EQ(DrootData.radius, 2.0f);
  ASSERT_TRUE(Has(Read("droot-rad3.sol"), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_EQ(DrootData.radius, 3.0f);
  EXPECT_EQ(DrootData.tolerance, 0.01f);
  EXPECT_TRUE(IsTrue(DrootData.drawPoles));
  EXPECT_EQ(heads(), solved);  // bit for bit

  // A file of the start settings read while the session has others: R = 2 again.
  ClearModel();
  Session(WallModel("CONT 3"));
  ASSERT_TRUE(Has(Save("droot-plain.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  const std::vector<double> plain = heads();
  Session({"DROO", "RAD 3", "TOL 0.2", "RETU", "SOLV"});
  ASSERT_NE(heads(), plain);
  ASSERT_TRUE(Has(Read("droot-plain.sol"), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_EQ(DrootData.radius, 2.0f);
  EXPECT_EQ(DrootData.tolerance, 0.001f);
  EXPECT_FALSE(IsTrue(DrootData.drawPoles));
  EXPECT_EQ(heads(), plain);

  // Settings out of range: the read is refused and the model in memory stays.
  const std::string good = ReadFile("droot-rad3.sol");
  const std::int32_t marker = -2;
  const std::size_t at = good.find(std::string(reinterpret_cast<const char*>(&marker), 4));
  ASSERT_NE(at, std::string::npos);
  for (float radius : {-3.0f, 0.0f}) {
    std::string bytes = good;
    std::memcpy(&bytes[at + 4], &radius, 4);
    WriteFile("droot-bad.sol", bytes);
    host::Host().console.clear();
    const std::vector<std::string> out = ReadFailing("droot-bad.sol");
    EXPECT_TRUE(Has(out, "+++DOUBLE-ROOT RADIUS OR TOLERANCE READ FROM FILE IS ILLEGAL; I/O ABORTED+++")) << radius;
    EXPECT_FALSE(Has(out, "SOLUTION FILE HAS BEEN READ")) << radius;
    EXPECT_EQ(DrootData.radius, 2.0f);
    EXPECT_EQ(heads(), plain);
  }
}

// The layout file: every element of every layer, whatever the active layer, after the line sinks.
struct PenEntry {
  std::int32_t pen;
  float x, y;
  bool operator==(const PenEntry&) const = default;
};

std::vector<PenEntry> LayoutEntries(const std::string& bytes, std::size_t entries) {
  std::vector<PenEntry> out;
  std::size_t at = 4;
  for (std::size_t k = 0; k < entries; ++k) {
    PenEntry e{};
    std::memcpy(&e.pen, &bytes[at], 4);
    std::memcpy(&e.x, &bytes[at + 4], 4);
    std::memcpy(&e.y, &bytes[at + 8], 4);
    at += 12;
    out.push_back(e);
  }
  return out;
}

TEST(DrootLayout, EveryLayersElementsAfterTheLineSinks) {
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "RETU",
           "LINE", "GIVE", "5 5 6 6 0.5", "RETU", "DROO", "LAYE 2", "IMPE", "5 5 5 15", "LAYE 1", "DRAI",
           "0 0 10 0", "RETU"});
  const std::vector<PenEntry> one = {{0, 5, 5}, {1, 6, 6}, {0, 0, 0}, {1, 10, 0}, {0, 5, 5}, {1, 5, 15}};
  ASSERT_TRUE(Has(Session({"SAVE", "L", "droot-one.lay"}), "LAYOUT HAS BEEN WRITTEN TO FILE"));
  EXPECT_EQ(LayoutEntries(ReadFile("droot-one.lay"), one.size()), one);

  const std::vector<PenEntry> two = {{0, 0, 0}, {1, 10, 0}, {0, 5, 5}, {1, 5, 15}};
  ASSERT_TRUE(Has(Session({"LAYE 2", "SAVE", "L", "droot-two.lay"}), "LAYOUT HAS BEEN WRITTEN TO FILE"));
  EXPECT_EQ(LayoutEntries(ReadFile("droot-two.lay"), two.size()), two);
}

}  // namespace drootrecords_test
}  // namespace engine
