// Model lines that mark each plan position with "@": "@x y" is a position of the model's own
// coordinates, written at map coordinates by adding a shift.
#pragma once

#include <complex>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// What a run leaves of one element family: its positions (compared exactly) and what it derives
// from them (compared to rounding).
struct FamilyTables {
  std::vector<double> positions;
  std::vector<double> derived;
};

inline void AddPoint(std::vector<double>& out, std::complex<double> z) {
  out.push_back(z.real());
  out.push_back(z.imag());
}
inline void AddPoint(std::vector<double>& out, std::complex<float> z) {
  AddPoint(out, std::complex<double>(z.real(), z.imag()));
}

// The number as a data word: six decimals at most, without trailing zeros.
inline std::string MarkNumber(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", v);
  std::string s = text;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// The line with every "@x y" written as x + sx, y + sy.
inline std::string ShiftMarks(const std::string& line, double sx, double sy) {
  std::istringstream in(line);
  std::string word, out;
  while (in >> word) {
    if (!out.empty()) out += ' ';
    if (word[0] == '@') {
      std::string y;
      in >> y;
      out += MarkNumber(std::atof(word.c_str() + 1) + sx) + " " + MarkNumber(std::atof(y.c_str()) + sy);
    } else {
      out += word;
    }
  }
  return out;
}

// The marked positions of the lines, in the model's own coordinates, in the order of the lines.
inline std::vector<std::complex<double>> Marks(const std::vector<std::string>& lines) {
  std::vector<std::complex<double>> out;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
      if (word[0] != '@') continue;
      std::string y;
      in >> y;
      out.emplace_back(std::atof(word.c_str() + 1), std::atof(y.c_str()));
    }
  }
  return out;
}

}  // namespace testing_support
