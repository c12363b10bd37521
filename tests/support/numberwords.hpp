// Number words for the tests of every number reader (the engine's readers, the front end's number
// reader, the window's fields): each word is read whole, as the number it is, or refused. Each word
// fits a command line between two words of one character.
#pragma once

#include <cstdint>
#include <ostream>

namespace testing_support {

struct NumberWordCase {
  const char* word;
  bool isInt;           // read by the integer reader
  std::int32_t intValue;
  bool isNumber;        // read by the double readers
  double value;
  bool fitsSingle;      // read by the single-precision readers (beyond its range unreadable)
};

inline void PrintTo(const NumberWordCase& c, std::ostream* os) { *os << '"' << c.word << '"'; }

inline constexpr NumberWordCase kNumberWords[] = {
    // The full-precision exponent form of numerical tools (24 and 25 characters).
    {"1.000000000000000000e+01", false, 0, true, 10.0, true},
    {"-1.000000000000000000e+01", false, 0, true, -10.0, true},
    {"1.500000000000000000e+03", false, 0, true, 1500.0, true},
    {"2.500000000000000000D+02", false, 0, true, 250.0, true},
    {"-2.000000000000000111e-01", false, 0, true, -0.2000000000000000111, true},
    // Long mantissas.
    {"123456789012345678901234567890", false, 0, true, 1.2345678901234568e29, true},
    {"1.0000000000000000000000000000000000000000000000000000000000000000000000001", false, 0, true, 1.0, true},
    {"0.000000000000000000000000001", false, 0, true, 1e-27, true},
    {"-0.000000000000000000000000000000000000000000000000000000000000000000000003", false, 0, true, -3e-72, true},
    // Past the single range, read in double.
    {"1234567890123456789012345678901234567890", false, 0, true, 1.2345678901234568e39, false},
    {"10000000000000000000000000000000000000000000000000000000000000000000000000", false, 0, true, 1e73, false},
    // Long exponents.
    {"1e+0000000000000000000000001", false, 0, true, 10.0, true},
    {"1.5E-00000000000000000000000000000000000000000000000000000000000000000003", false, 0, true, 1.5e-3, true},
    {"1e+0000000000000000000000039", false, 0, true, 1e39, false},
    {"0e+99999999999999999999999999", false, 0, true, 0.0, true},
    // Leading zeros.
    {"000000000000000000000000000042", true, 42, true, 42.0, true},
    {"-000000000000000000000000000042", true, -42, true, -42.0, true},
    {"+000000000000000000000000002147483647", true, 2147483647, true, 2147483647.0, true},
    {"-000000000000000000000000002147483648", true, -2147483647 - 1, true, -2147483648.0, true},
    {"000000000000000000000000002147483648", false, 0, true, 2147483648.0, true},
    {"0000000000000000000000000000000000000000000000000000000000000000000000001.5", false, 0, true, 1.5, true},
    // Not a number, or past the double range: refused by every reader.
    {"1.000000000000000000e+01x", false, 0, false, 0.0, false},
    {"1.000000000000000000e+", false, 0, false, 0.0, false},
    {"0x10", false, 0, false, 0.0, false},
    {"1.5e3.", false, 0, false, 0.0, false},
    {"1.000000000000000000e+400", false, 0, false, 0.0, false},
    {"1e+99999999999999999999999999", false, 0, false, 0.0, false},
    {"1e-99999999999999999999999999", false, 0, false, 0.0, false},
    {"1.00000000000000000000000000000000000000000000000000000000000000000000000x", false, 0, false, 0.0, false},
    {"00000000000000000000000000000000000000000000000000000000000000000000000042-", false, 0, false, 0.0, false},
};

}  // namespace testing_support
