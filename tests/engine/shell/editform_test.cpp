/*
 * Checks that numbers and text are written into fixed-width fields as Fortran edit descriptors
 * would do it. EditReal takes the descriptor as a string, while FmtE, FmtF, FmtI and FmtA take the
 * width and, for reals, the decimals as arguments. Results are compared as whole strings, so
 * leading blanks count.
 */
#include "engine/shell/editform.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

// In a form such as "1PE13.5" the field is 13 wide with 5 decimals, and 1P moves one digit before
// the point. So 123.45 is 0.12345E+03 without it and 1.23450E+02 with it, one significant digit
// more.
struct RealCase {
  const char* form;
  double value;
  const char* text;
};

class EditRealTest : public testing::TestWithParam<RealCase> {};

TEST_P(EditRealTest, WritesTheField) {
  const RealCase& c = GetParam();
  EXPECT_EQ(EditReal(c.form, c.value), c.text) << c.form << " of " << c.value;
}

// The exponent's length depends on the scale: 1.2345e99 is written as 0.12345 times 10 to the 100
// and so loses its letter, where 1P would keep two digits. In E10.4 the full "-0.1235E+00" needs
// 11 characters, so the zero is dropped; at width 9 even that is too long.
INSTANTIATE_TEST_SUITE_P(
    Forms, EditRealTest,
    testing::Values(
        RealCase{"E13.5", 123.45, "  0.12345E+03"},
        RealCase{"1PE13.5", 123.45, "  1.23450E+02"},
        RealCase{"1PE13.5", 0.5, "  5.00000E-01"},
        RealCase{"D13.5", 2.5, "  0.25000D+01"},
        RealCase{"1PD13.5", 1e-8, "  1.00000D-08"},
        RealCase{"1PD23.15", 123.45, "  1.234500000000000D+02"},
        RealCase{"E14.6", -0.001, " -0.100000E-02"},
        RealCase{"1PE13.5", -123.45, " -1.23450E+02"},
        // Zero and minus zero carry no sign in either scale.
        RealCase{"E13.5", 0.0, "  0.00000E+00"},
        RealCase{"E13.5", -0.0, "  0.00000E+00"},
        RealCase{"1PE13.5", -0.0, "  0.00000E+00"},
        // Rounding that carries into the exponent.
        RealCase{"E13.5", 0.999999999, "  0.10000E+01"},
        RealCase{"1PE13.5", 9.999999999, "  1.00000E+01"},
        // Three-digit exponents drop the letter.
        RealCase{"E13.5", 1.2345e99, "  0.12345+100"},
        RealCase{"1PE13.5", 1.5e-150, "  1.50000-150"},
        RealCase{"1PD13.5", 1.5e200, "  1.50000+200"},
        // Too narrow: the optional leading zero goes first, then stars.
        RealCase{"E10.4", -0.12345, "-.1235E+00"},
        RealCase{"E9.4", -0.12345, "*********"},
        RealCase{"1PE8.5", 1.0, "********"},
        RealCase{"F10.3", 3.14159, "     3.142"},
        RealCase{"F6.2", -0.5, " -0.50"},
        RealCase{"F4.2", 0.5, "0.50"},
        RealCase{"F3.2", 0.5, ".50"},
        RealCase{"F5.0", 12.0, "  12."},
        RealCase{"F4.1", 123.45, "****"},
        RealCase{"F8.2", -0.0, "    0.00"},
        // Precisions beyond the usual forms are written in full.
        RealCase{"E80.60", 1.0 / 3.0,
                 "              0.333333333333333314829616256247390992939472198486328125000000E+00"},
        RealCase{"1PD90.70", -1e150 / 3.0,
                 "             -3.3333333333333331180272530132064797708012734034334513199619325573224045+149"}));

// The width adds up as 8 blanks, 31 digits, the point and 420 decimals, 460 in all. The digits are
// the exact value of the double nearest to 1e30, not a one with zeros.
TEST(EditFormTest, LongFixedFieldIsWrittenInFull) {
  const std::string expected =
      std::string(8, ' ') + "1000000000000000019884624838656." + std::string(420, '0');
  EXPECT_EQ(FmtF(1e30, 460, 420), expected);
}

// Too wide an integer becomes stars, since a cut number would mislead, but text that is too long
// keeps its first characters.
TEST(EditFormTest, IntegersAndText) {
  EXPECT_EQ(FmtI(42, 5), "   42");
  EXPECT_EQ(FmtI(-42, 3), "-42");
  EXPECT_EQ(FmtI(12345, 4), "****");
  EXPECT_EQ(FmtA("ABC", 5), "  ABC");
  EXPECT_EQ(FmtA("ABCDEF", 4), "ABCD");
}

// Names are set to the right like numbers, and a field too narrow for them gets stars.
TEST(EditFormTest, NonFiniteValues) {
  EXPECT_EQ(FmtE(std::numeric_limits<double>::quiet_NaN(), 13, 5), "          NaN");
  EXPECT_EQ(FmtE(std::numeric_limits<double>::infinity(), 13, 5), "     Infinity");
  EXPECT_EQ(FmtE(-std::numeric_limits<double>::infinity(), 13, 5), "    -Infinity");
  EXPECT_EQ(FmtF(std::numeric_limits<double>::infinity(), 2, 1), "**");
}

}  // namespace
}  // namespace engine
