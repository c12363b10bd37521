// One model with an element of every family the solution file carries, solved, saved, read back
// and saved again: the same heads bit for bit, the same CHECK summaries and the same file.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/field/headleak.hpp"
#include "engine/main/dispatch.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

using testing_support::CountLines;
using testing_support::ReadFile;
using testing_support::RunScript;

std::vector<std::string> Session(std::vector<std::string> lines) {
  lines.push_back("STOP");
  return RunScript(lines);
}
bool Has(const std::vector<std::string>& out, const std::string& line) { return CountLines(out, line) > 0; }

std::vector<std::string> ModelLines() {
  return {
      // Two layers in uniform flow, a zone with its doublets, reference points.
      "AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "POLY",
      "INPUT SQ", "-600 400", "-500 400", "-500 500", "-600 500", "RETU", "PERM -550 450 30", "POLY", "INPUT WA",
      "1700 1800", "2400 1750", "2350 2300", "1750 2350", "RETU", "RETU",
      "GIVE", "UNIF 1 0", "POND", "600 -400 10 0.01", "RETU",
      "REFE", "LAYE 1", "1000 0 50", "LAYE 2", "1000 0 48", "RETU",
      // Aquitard data points.
      "ATAR", "POLY", "INPUT AREA", "-800 -800", "800 -800", "800 800", "-800 800", "RETU", "RRES",
      "0 0 100 [mid]", "50 0 300", "FHEA", "0 0 5", "RETU",
      // Wells and line sinks of each kind.
      "WELL", "GIVE", "500 500 100 0.2 [east]", "HEAD", "520 420 45 0.3", "MULT 2", "400 600 80 0.3", "RETU",
      "LINE", "HEAD", "-500 -100 -500 100 48 [river]", "GIVE", "-600 -100 -600 100 0.5", "RESI",
      "-700 -100 -700 100 50 2 3", "RETU",
      // Area elements of every kind.
      "AREL", "LAYE 1", "GIVE", "10 10 30 10 30 25 10 25 0.0005 [rain]", "RESI", "50 50 70 52 68 66 52 64 10 49",
      "MRES", "60 10 80 10 80 30 60 30 20 5 49.5 49 50", "BOTT", "LEAK", "5 80 25 80 25 95 5 95 100 [seep]",
      "RETU",
      // Double-root elements of every kind.
      "DROO", "CONT 3", "POLE 0 1", "CRAC", "-400 -300 -380 -300 500 0.5 0.25", "CANA", "-350 -310 -350 -290 43",
      "LEAK", "-300 -310 -300 -290 50 0.4 0.35", "DRAI", "-250 -310 -250 -290", "CONT 5", "POLE 2 1", "IMPE",
      "-200 -310 -200 -290 [wall]", "RETU",
      // A geometry string carrying a head-specified curvilinear string.
      "STRING", "INPU LINE", "CU", "0 300", "10 300", "20 300", "RETURN", "RETU",
      "CURE", "STRI LINE", "HEAD", "BOUN", "5 300 49 1", "15 300 48.5 1", "RET", "RETU",
      // A well in layer 2 as well area elements on the boundary between the layers.
      "WELL", "LAYE 2", "GIVE", "2020 2010 1000 0.3", "RETU", "WARE", "LAYE 2", "POLY WA", "WELL",
      "2020 2010 1000 0.3", "RESI 1000", "BOUN 2", "RETU", "RETU",
      // Superblocks over the area elements.
      "SUPE", "BWIN 0 0 100 100", "XBOX 5", "RETU", "SOLV"};
}

const std::complex<double> kPoints[] = {{3, 4}, {40, 60}, {-390, -290}, {10, 310}, {480, 480}, {-550, 0},
                                        {-550, 450}, {200, -200}, {2100, 2000}};

std::vector<double> Heads() {
  std::vector<double> h;
  for (std::int32_t layer = 1; layer <= 2; ++layer)
    for (auto z : kPoints) h.push_back(HeadAtD(layer, z));
  return h;
}

std::vector<std::string> Summaries() {
  host::Host().console.clear();
  return Session({"CHEC", "WELL", "SUMM", "RETU", "LINE", "SUMM", "RETU", "AREL", "SUMM", "RETU", "DROO", "SUMM",
                  "RETU", "ATAR", "SUMM", "RETU", "SUPE", "SUMM", "RETU", "WARE", "SUMM", "RETU", "RETU"});
}

TEST(EveryFamily, SolvedModelRoundTripsThroughTheSolutionFile) {
  const std::vector<std::string> built = Session(ModelLines());
  const std::vector<double> heads = Heads();
  for (double h : heads) ASSERT_TRUE(std::isfinite(h));
  const std::vector<std::string> summaries = Summaries();
  ASSERT_TRUE(Has(Session({"SAVE", "S", "a.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));

  ClearModel();
  ASSERT_TRUE(Has(Session({"READ", "S", "a.sol"}), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_EQ(Heads(), heads);  // bit for bit
  EXPECT_EQ(Summaries(), summaries);
  ASSERT_TRUE(Has(Session({"SAVE", "S", "b.sol"}), "SOLUTION FILE HAS BEEN WRITTEN"));
  EXPECT_TRUE(ReadFile("a.sol") == ReadFile("b.sol"));
}

}  // namespace
}  // namespace engine
