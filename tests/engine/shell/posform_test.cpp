// Positions as they leave the engine in text: the listing fields and the save fields.
#include "engine/shell/posform.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/shell/origin.hpp"
#include "engine/shell/termio.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace {

struct FieldCase {
  double absolute;
  int w, d, scale;
  const char* text;
};

class PositionFieldTest : public testing::TestWithParam<FieldCase> {};

// The listing's own form where it shows the point within half a millimetre; fixed point in the same
// width otherwise; wider only where two decimals do not fit.
TEST_P(PositionFieldTest, WritesTheField) {
  const FieldCase& c = GetParam();
  const std::string s = PositionField(c.absolute, c.w, c.d, c.scale);
  EXPECT_EQ(s, c.text);
  const double read = std::strtod(s.c_str(), nullptr);
  EXPECT_LE(std::fabs(read - c.absolute), kPositionPrintTolerance + 1e-9) << s;  // a tie rounds either way
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PositionFieldTest,
    testing::Values(
        // Kept: round values and the other forms where they show the millimetre.
        FieldCase{123.456, 13, 5, 1, "  1.23456E+02"}, FieldCase{-9999.99, 13, 5, 1, " -9.99999E+03"},
        FieldCase{4.5e5, 13, 5, 1, "  4.50000E+05"}, FieldCase{1500.0, 12, 4, 1, "  1.5000E+03"},
        FieldCase{50.0, 13, 5, 1, "  5.00000E+01"}, FieldCase{123.4, 13, 5, 0, "  0.12340E+03"},
        FieldCase{0.001, 14, 6, 1, "  1.000000E-03"},
        // Fixed point where the E form would move the point by a millimetre or more: map positions
        // typed to the millimetre, values under 1e4 with more digits than the form shows.
        FieldCase{451620.002, 13, 5, 1, "   451620.002"}, FieldCase{452439.996, 13, 5, 1, "   452439.996"},
        FieldCase{-9999.994, 13, 5, 1, "    -9999.994"}, FieldCase{1234.5678, 13, 5, 1, "     1234.568"},
        FieldCase{451234.567, 13, 5, 1, "   451234.567"}, FieldCase{5697654.322, 13, 5, 1, "  5697654.322"},
        FieldCase{9900045.678, 12, 4, 1, " 9900045.678"}, FieldCase{-4468765.4375, 13, 5, 1, " -4468765.438"},
        FieldCase{1234.567, 12, 4, 1, "    1234.567"}, FieldCase{5712345.678, 16, 8, 1, "     5712345.678"},
        FieldCase{5712345.68, 16, 8, 1, "  5.71234568E+06"},
        FieldCase{12345.678, 13, 5, 0, "    12345.678"},
        // Too narrow for two decimals: one blank and the fixed form.
        FieldCase{-10000000.25, 12, 4, 1, " -10000000.25"}));

TEST(PositionField, AddsTheOriginToStoredPositions) {
  SetModelOrigin(4.5e5, 5.7e6);
  EXPECT_EQ(PositionXY(std::complex<float>(1234.567f, -2345.678f)), "   451234.567  5697654.322");
  EXPECT_EQ(PositionX(0.0), "  4.50000E+05");
  ResetModelOrigin();
  EXPECT_EQ(PositionXY(std::complex<float>(1234.567f, -2345.678f)), "     1234.567    -2345.678");
  EXPECT_EQ(PositionXY(std::complex<float>(1234.5f, -2345.25f)), "  1.23450E+03 -2.34525E+03");
}

TEST(SayWrapped, KeepsEveryLineWithinTheWrittenWidth) {
  testing_support::OpenConsoleUnits();
  host::Host().console.clear();
  const std::string word(12, 'x');
  std::string text;
  for (int i = 0; i < 9; ++i) text += " " + word;  // 117 characters
  SayWrapped(4, text);
  SayWrapped(4, "short line");
  std::vector<std::string> lines;
  for (const auto& l : host::Host().console) lines.push_back(l.text);
  ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
  for (const std::string& l : lines) {
    EXPECT_LE(l.find_last_not_of(' ') + 1, static_cast<std::size_t>(kWrittenWidth)) << l;
  }
  EXPECT_EQ(lines[1].rfind("    x", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("short line", 0), 0u);
}

// Save fields read back as the value held: 1PE13.5 where that does, else the fewest digits that do.
TEST(SaveFields, ReadBackAsHeld) {
  const float singles[] = {0.0f,   1.0f,    100.5f,  -20.0f,  0.1f, 1.0f / 3.0f, 123.45679f, -7.0e-8f,
                           1e-30f, 3.4e38f, FLT_MIN, 12.125f, 0.3f, 16777217.0f, -2.5e-5f};
  for (float v : singles) {
    const std::string s = SaveSingle(v);
    EXPECT_EQ(static_cast<float>(std::strtod(s.c_str(), nullptr)), v) << s;
    EXPECT_LE(s.size(), 16u) << s;  // at most 9 significant digits
  }
  EXPECT_EQ(SaveSingle(100.5f), "  1.00500E+02");
  EXPECT_EQ(SaveSingle(1.0f / 3.0f), " 3.3333334E-01");
  const double doubles[] = {0.5, -1.0, 0.1, 1.0 / 3.0, static_cast<double>(-0.0001f), 2.5, 1e-300, 6.02214076e23};
  for (double v : doubles) {
    const std::string s = SaveDouble(v);
    EXPECT_EQ(std::strtod(s.c_str(), nullptr), v) << s;
    EXPECT_LE(s.size(), 24u) << s;  // at most 17 significant digits
  }
  EXPECT_EQ(SaveDouble(0.5), "  5.00000E-01");
  EXPECT_EQ(SaveDouble(0.1), "  1.00000E-01");
}

TEST(SaveFields, PositionsAreWrittenAbsoluteAndReadBackAsHeld) {
  const std::complex<double> origins[] = {{0.0, 0.0}, {4.5e5, 5.7e6}, {4.5e6, 5.7e6}, {5e5, 9.9e6}};
  // Exact from 2 cm off the origin on; a position closer still reads back within 1e-9 m (the
  // double that holds the absolute position cannot carry every bit of so small a single).
  const float relatives[] = {0.0f, 1234.567f, -2345.678f, 0.1f, -31234.56f, 45678.9f, 0.0234f, 250000.12f};
  for (const auto& o : origins) {
    SetModelOrigin(o.real(), o.imag());
    for (float r : relatives) {
      const std::string x = SavePositionX(r), y = SavePositionY(r);
      EXPECT_EQ(static_cast<float>(std::strtod(x.c_str(), nullptr) - o.real()), r) << x << " at " << o;
      EXPECT_EQ(static_cast<float>(std::strtod(y.c_str(), nullptr) - o.imag()), r) << y << " at " << o;
      EXPECT_NEAR(std::strtod(x.c_str(), nullptr), o.real() + r, 0.01) << x;
      EXPECT_LE(x.size(), 24u);
    }
    const std::string tiny = SavePositionY(1.0e-3f);
    EXPECT_NEAR(std::strtod(tiny.c_str(), nullptr) - o.imag(), 1.0e-3f, 1e-9) << tiny;
  }
  ResetModelOrigin();
  EXPECT_EQ(SavePositionX(100.5f), "  1.00500E+02");
}

}  // namespace
}  // namespace engine
