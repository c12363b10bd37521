/*
 * Checks the text character by character while copying it into a normalised string, which
 * std::from_chars then converts and must consume to the end.
 */
#include "engine/shell/numtext.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace engine {

bool ParseNumber(std::string_view text, double& value) {
  value = 0.0;
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\0')) --e;
  if (b == e) return false;
  // Accept only: [sign] digits [. digits] [(E|D) [sign] digits], with at least one mantissa digit.
  std::string s;
  s.reserve(e - b);
  std::size_t i = b;
  if (text[i] == '+' || text[i] == '-') s.push_back(text[i++]);
  // std::from_chars accepts a leading minus but no plus, so the plus is dropped.
  if (!s.empty() && s[0] == '+') s.clear();
  int mant = 0;
  while (i < e && text[i] >= '0' && text[i] <= '9') { s.push_back(text[i++]); ++mant; }
  if (i < e && text[i] == '.') {
    s.push_back(text[i++]);
    while (i < e && text[i] >= '0' && text[i] <= '9') { s.push_back(text[i++]); ++mant; }
  }
  // Digits on both sides of the point count together: "5." and ".5" pass, "-" and "." do not.
  if (mant == 0) return false;
  if (i < e && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // A D exponent becomes e, the only form from_chars knows besides E: "1.5D3" is converted as
    // "1.5e3", giving 1500.
    s.push_back('e');
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) s.push_back(text[i++]);
    int ed = 0;
    while (i < e && text[i] >= '0' && text[i] <= '9') { s.push_back(text[i++]); ++ed; }
    if (ed == 0) return false;
  }
  if (i != e) return false;
  double v = 0.0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // A number too large for a double, such as 1E999, fails here and value keeps its 0.0.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace engine
