// Area elements in the solution file and the layout file: a model with every kind of area element
// and superblock boxes, solved, saved and read back; counts and element numbers beyond their tables
// and cut files refused with the user's model kept; the pen codes of the drawn elements.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/arel/arel.hpp"
#include "engine/field/headleak.hpp"
#include "engine/main/dispatch.hpp"
#include "engine/model/superblock.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace arelrecords_test {

using testing_support::CountLines;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

std::vector<std::string> Session(std::vector<std::string> lines) {
  lines.push_back("STOP");
  return RunScript(lines);
}

bool Has(const std::vector<std::string>& out, const std::string& line) { return CountLines(out, line) > 0; }

// Two layers; area elements of every kind on both sides (leaky ones between the layers), with
// labels; boxes of 20 over [0, 100]^2 with SBFA 1; solved. Element 1 has the corner (1234.5, 7.25).
std::vector<std::string> ModelLines() {
  return {"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "RETU",
          "REFE", "LAYE 1", "1000 0 50", "LAYE 2", "1000 0 48", "RETU",
          "AREL", "LAYE 1", "SBFA 1", "DRAW ON",
          "GIVE", "1234.5 7.25 1250 7.25 1250 20 1234.5 20 -0.001 [far]", "10 10 30 10 30 25 10 25 0.0005 [rain]",
          "RESI", "50 50 70 52 68 66 52 64 10 49 [lake]",
          "MRES", "60 10 80 10 80 30 60 30 20 5 49.5 49 50",
          "BOTT", "GIVE", "20 60 40 60 40 80 20 80 0.0002",
          "RESI", "-40 -40 -10 -40 -10 -10 -40 -10 30 45",
          "LEAK", "5 80 25 80 25 95 5 95 100 [seep]",
          "LAYE 2", "TOP", "RESI", "70 70 90 70 90 90 70 90 5 47",
          "RETU",
          "SUPE", "BWIN 0 0 100 100", "XBOX 5", "RETU", "SOLV"};
}

const std::complex<double> kPoints[] = {{15, 15}, {60, 58}, {70, 20}, {30, 70}, {-25, -25}, {15, 88}, {80, 80},
                                        {200, -150}, {1240, 10}};

std::vector<double> Heads() {
  std::vector<double> h;
  for (std::int32_t layer = 1; layer <= 2; ++layer)
    for (auto z : kPoints) h.push_back(HeadAtD(layer, z));
  return h;
}

std::vector<std::string> Summary() {
  host::Host().console.clear();
  return Session({"CHEC", "AREL", "SUMM", "RETU", "RETU"});
}

void BuildModel() {
  Session(ModelLines());
  ASSERT_EQ(ArelData.narel, 8);
  ASSERT_TRUE(SbInUse());
  ASSERT_GE(ArelData.narbox(1, 1), 1);
}

TEST(ArelRecords, RoundTripGivesTheSameModelAndFile) {
  BuildModel();
  const std::vector<double> heads = Heads();
  const std::vector<std::string> summary = Summary();
  const ArelDataData before = ArelData;
  ASSERT_TRUE(Has(Session({"SAVE", "S", "a.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));

  ClearModel();
  ASSERT_EQ(ArelData.narel, 0);
  ASSERT_TRUE(Has(Session({"READ", "S", "a.sol"}), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_TRUE(SbInUse());
  EXPECT_EQ(Heads(), heads);  // bit for bit, with the boxes in use
  const ArelDataData& a = ArelData;
  ASSERT_EQ(a.narel, before.narel);
  for (std::int32_t n = 1; n <= a.narel; ++n) {
    for (std::int32_t k = 1; k <= 4; ++k) EXPECT_EQ(a.arcorner(k, n), before.arcorner(k, n));
    EXPECT_EQ(a.jarkind(n), before.jarkind(n));
    EXPECT_EQ(a.jarlayer(n), before.jarlayer(n));
    EXPECT_EQ(a.jarside(n), before.jarside(n));
    EXPECT_EQ(a.larconvex(n), before.larconvex(n));
    EXPECT_EQ(a.arsigma(n), before.arsigma(n));
    EXPECT_EQ(a.arcphead(n), before.arcphead(n));
    EXPECT_EQ(a.arfar(3, n), before.arfar(3, n));  // set up again from the corners
    EXPECT_EQ(std::string(a.arlabel(n).c, 16), std::string(before.arlabel(n).c, 16));
  }
  EXPECT_EQ(std::memcmp(&a.narbox, &before.narbox, sizeof a.narbox), 0);
  EXPECT_EQ(std::memcmp(&a.ardraw, &before.ardraw, sizeof a.ardraw), 0);
  EXPECT_EQ(a.arsbfar, 0.5f);
  EXPECT_EQ(Summary(), summary);
  ASSERT_TRUE(Has(Session({"SAVE", "S", "b.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  EXPECT_TRUE(ReadFile("a.sol") == ReadFile("b.sol"));
}

// Byte offsets inside the area-element record of the model (2 layers, 8 elements, 25 boxes, 9 far
// terms per edge): the record starts 4 + 48 + 4 + 4 nA bytes before the first corner of element 1.
TEST(ArelRecords, CountsAndElementNumbersBeyondTheirTablesStopTheRead) {
  BuildModel();
  const std::vector<double> heads = Heads();
  ASSERT_TRUE(Has(Session({"SAVE", "S", "one.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  const std::string good = ReadFile("one.sol");
  const float corner[2] = {1234.5f, 7.25f};
  const std::size_t at = good.find(std::string(reinterpret_cast<const char*>(corner), 8));
  ASSERT_NE(at, std::string::npos);
  const std::size_t nA = 8, start = at - 56 - 4 * nA, farTerms = start + 116 + 92 * nA,
                    boxTotals = farTerms + 8 + 472 * nA;
  auto word = [&](std::size_t offset) {
    std::int32_t v = 0;
    std::memcpy(&v, &good[offset], 4);
    return v;
  };
  ASSERT_EQ(word(start), 8);
  ASSERT_EQ(word(farTerms), 9);
  ASSERT_EQ(word(boxTotals), ArelData.narbox(1, 1));
  ASSERT_GT(word(boxTotals), 0);
  struct Patch {
    std::size_t offset;
    std::int32_t value;
    const char* line1;
    const char* line2;
  };
  const Patch patches[] = {
      {start, 3001, "+++NUMBER OF AREA-ELEMENTS READ FROM RESTART FILE IS 3001",
       "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (3000); I/O ABORTED+++"},
      {start + 4, 9, "+++A COUNT READ FROM THE SOLUTION FILE IS      9", "AND EXCEEDS THE ROW THAT HOLDS IT (     8); I/O ABORTED+++"},
      {start + 56, 9, "+++A COUNT READ FROM THE SOLUTION FILE IS   3001", nullptr},  // an element number
      {farTerms, 13, "+++A COUNT READ FROM THE SOLUTION FILE IS     13", "AND EXCEEDS THE ROW THAT HOLDS IT (    12); I/O ABORTED+++"},
      {boxTotals, 11, "+++A COUNT READ FROM THE SOLUTION FILE IS     11", "AND EXCEEDS THE ROW THAT HOLDS IT (    10); I/O ABORTED+++"},
      {boxTotals + 4 * 25, 3001, "+++A COUNT READ FROM THE SOLUTION FILE IS   3001", nullptr},  // outer expansion
      // The first box's first entry, a signed element number: the most negative integer has no magnitude.
      {boxTotals + 4 * 26, INT32_MIN, "+++A COUNT READ FROM THE SOLUTION FILE IS   3001", nullptr},
  };
  for (const Patch& p : patches) {
    std::string bytes = good;
    std::memcpy(&bytes[p.offset], &p.value, 4);
    WriteFile("bad.sol", bytes);
    const std::vector<std::string> out = Session({"READ", "S", "bad.sol", "R"});
    EXPECT_TRUE(Has(out, p.line1)) << p.line1;
    if (p.line2 != nullptr) {
      EXPECT_TRUE(Has(out, p.line2)) << p.line2;
    }
    EXPECT_TRUE(Has(out, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"));
    EXPECT_EQ(ArelData.narel, 8);
    EXPECT_EQ(Heads(), heads);
  }
  // A file cut inside the record.
  WriteFile("cut.sol", good.substr(0, boxTotals));
  const std::vector<std::string> out = Session({"READ", "S", "cut.sol", "R"});
  EXPECT_TRUE(Has(out, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"));
  EXPECT_EQ(ArelData.narel, 8);
  EXPECT_EQ(Heads(), heads);
}

// Layout file entries of the layer's drawn elements: a closed outline of five pen entries each, the
// kinds in order, top before bottom, the leaky element with the layer above it and below it.
TEST(ArelRecords, LayoutFileHoldsTheDrawnElements) {
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "RETU",
           "AREL", "BOTT", "RESI", "0 0 20 0 20 10 0 10 10 45", "TOP", "GIVE", "100 0 120 0 120 10 100 10 0.001",
           "LEAK", "200 0 220 0 220 10 200 10 100", "LAYE 2", "TOP", "GIVE", "300 0 320 0 320 10 300 10 0.001",
           "DRAW ON", "DRAW RESI BOTT OFF", "RETU"});
  ASSERT_EQ(ArelData.narel, 4);
  struct Entry {
    std::int32_t pen;
    float x, y;
  };
  // The first n entries of the stream (pen code and a C8 point each).
  auto entries = [](const std::string& bytes, std::size_t n) {
    std::vector<Entry> out;
    for (std::size_t k = 0, at = 4; k < n && at + 12 <= bytes.size(); ++k, at += 12) {
      Entry e{};
      std::memcpy(&e.pen, &bytes[at], 4);
      std::memcpy(&e.x, &bytes[at + 4], 4);
      std::memcpy(&e.y, &bytes[at + 8], 4);
      out.push_back(e);
    }
    return out;
  };
  // Corners in the stored order: corner 1 starts the longest side (20 long), counter-clockwise.
  auto outline = [](float x0) {
    return std::vector<Entry>{{0, x0, 0}, {1, x0 + 20, 0}, {1, x0 + 20, 10}, {1, x0, 10}, {1, x0, 0}};
  };
  auto same = [&entries](const std::string& file, const std::vector<Entry>& want) {
    const std::vector<Entry> got = entries(ReadFile(file), want.size());
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(got[k].pen, want[k].pen) << k;
      EXPECT_EQ(got[k].x, want[k].x) << k;
      EXPECT_EQ(got[k].y, want[k].y) << k;
    }
  };
  // Layer 1: the given element on the top, then the leaky one below; the resistance element's
  // switch is off.
  ASSERT_TRUE(Has(Session({"SAVE", "L", "one.lay"}), "LAYOUT HAS BEEN WRITTEN TO FILE"));
  std::vector<Entry> want = outline(100);
  for (const Entry& e : outline(200)) want.push_back(e);
  same("one.lay", want);
  // Layer 2: the leaky element above the layer, then the given one on its top.
  ASSERT_TRUE(Has(Session({"LAYE 2", "SAVE", "L", "two.lay"}), "LAYOUT HAS BEEN WRITTEN TO FILE"));
  want = outline(300);
  for (const Entry& e : outline(200)) want.push_back(e);
  same("two.lay", want);
}

}  // namespace arelrecords_test
}  // namespace engine
