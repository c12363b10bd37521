/*
 * Turns numbers and text into fields exactly w characters wide, and into an empty string when w is
 * zero or less. The real forms let snprintf do the rounding, then rearrange its digits, sign and
 * exponent. Numeric results end in one right-aligning step that also decides on overflow. EditReal
 * reads a form given as text and hands over to the same functions.
 */
#include "engine/shell/editform.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

std::string Stars(int w) { return std::string(w > 0 ? static_cast<std::size_t>(w) : 0, '*'); }

std::string RightAlign(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return Stars(w);
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// Values written by NonFinite on this thread (an evaluation cache of the forms).
thread_local std::uint64_t NonFiniteFields = 0;

// NaN and infinities as a Fortran run-time library writes them.
std::string NonFinite(double v, int w) {
  // Counted before the width is checked, so a value that ends up as stars counts too.
  ++NonFiniteFields;
  if (std::isnan(v)) return w >= 3 ? RightAlign("NaN", w) : Stars(w);
  const bool neg = std::signbit(v);
  // The longest spelling that fits is chosen: at w = 8 plus infinity is "Infinity", while minus
  // infinity needs 9 and becomes "    -Inf".
  if (w >= 9 || (!neg && w >= 8)) return RightAlign(neg ? "-Infinity" : "Infinity", w);
  if (w >= 4 || (!neg && w >= 3)) return RightAlign(neg ? "-Inf" : "Inf", w);
  return Stars(w);
}

// Ew.d with the exponent letter given.
std::string EditExponent(double v, int w, int d, int scale, char letter) {
  if (w <= 0) return {};
  if (!std::isfinite(v)) return NonFinite(v, w);
  if (d < 1) d = 1;
  const bool neg = v < 0.0;  // minus zero prints as zero
  // The 1P form shows one digit before the point and d after it, hence one more significant digit.
  const int sig = scale == 1 ? d + 1 : d;
  std::string digits;
  int exp10 = 0;
  if (v == 0.0) {
    digits.assign(static_cast<std::size_t>(sig), '0');
  } else {
    // "d.ddddde+XXX": sig digits, the point, the exponent and the terminator.
    std::string buf(static_cast<std::size_t>(sig) + 16, '\0');
    std::snprintf(buf.data(), buf.size(), "%.*e", sig - 1, std::fabs(v));
    // buf: "d.ddddde+XX" (or "de+XX" for one digit)
    const char* e = buf.c_str();
    while (*e != 'e') {
      if (*e != '.') digits.push_back(*e);
      ++e;
    }
    exp10 = std::atoi(e + 1);
    // Moving the point left of the first digit raises the exponent by one: 123.45 with d = 5 gives
    // digits 12345 and exponent 2, written 0.12345E+03. A rounding carry is already in snprintf's
    // exponent.
    if (scale != 1) exp10 += 1;
  }
  std::string s = neg ? "-" : "";
  if (scale == 1) {
    s += digits[0];
    s += '.';
    s.append(digits, 1, std::string::npos);
  } else {
    s += "0.";
    s += digits;
  }
  const int ae = exp10 < 0 ? -exp10 : exp10;
  if (ae > 999) return Stars(w);
  char eb[8];
  // Both branches write four characters, so the field needs the same width for E+99 and +100.
  if (ae <= 99)
    std::snprintf(eb, sizeof eb, "%c%c%02d", letter, exp10 < 0 ? '-' : '+', ae);
  else
    std::snprintf(eb, sizeof eb, "%c%03d", exp10 < 0 ? '-' : '+', ae);
  s += eb;
  // The 1P form is left out because its leading digit is significant. With w = 10, 0.12345E+03
  // becomes .12345E+03.
  if (static_cast<int>(s.size()) > w && scale != 1) {
    // The optional zero before the point goes first.
    const std::size_t z = neg ? 1 : 0;
    s.erase(z, 1);
  }
  return RightAlign(s, w);
}

}  // namespace

std::uint64_t NonFiniteFieldCount() { return NonFiniteFields; }

std::string FmtE(double v, int w, int d, int scale) { return EditExponent(v, w, d, scale, 'E'); }

std::string FmtD(double v, int w, int d, int scale) { return EditExponent(v, w, d, scale, 'D'); }

std::string FmtF(double v, int w, int d) {
  if (w <= 0) return {};
  if (!std::isfinite(v)) return NonFinite(v, w);
  if (d < 0) d = 0;
  const bool neg = v < 0.0;
  // Up to 309 integer digits, the point, d decimals and the terminator.
  std::string buf(static_cast<std::size_t>(d) + 320, '\0');
  std::snprintf(buf.data(), buf.size(), "%.*f", d, std::fabs(v));
  std::string s = neg ? "-" : "";
  s += buf.c_str();
  // snprintf writes no point for zero decimals; the one added here takes a column of w.
  if (d == 0) s += '.';
  if (static_cast<int>(s.size()) > w) {
    const std::size_t z = neg ? 1 : 0;
    // Only a lone zero before the point may go: 0.50 fits w = 3 as .50, but 10.50 becomes stars.
    if (s.size() > z + 1 && s[z] == '0' && s[z + 1] == '.') s.erase(z, 1);
  }
  return RightAlign(s, w);
}

std::string FmtI(long long v, int w) {
  if (w <= 0) return {};
  return RightAlign(std::to_string(v), w);
}

std::string FmtA(std::string_view s, int w) {
  if (w <= 0) return {};
  if (static_cast<int>(s.size()) >= w) return std::string(s.substr(0, static_cast<std::size_t>(w)));
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + std::string(s);
}

std::string EditReal(std::string_view form, double v) {
  int scale = 0;
  std::size_t i = 0;
  // "1PE13.5" gives scale 1, then kind E, w 13 and d 5. Scales other than 1 print as plain E or D,
  // and F ignores the scale.
  if (form.size() >= 2 && (form[1] == 'P' || form[1] == 'p') && form[0] >= '0' && form[0] <= '9') {
    scale = form[0] - '0';
    i = 2;
  }
  if (i >= form.size()) std::abort();
  const char kind = form[i++];
  int w = 0, d = 0;
  while (i < form.size() && form[i] >= '0' && form[i] <= '9') w = w * 10 + (form[i++] - '0');
  if (i < form.size() && form[i] == '.') {
    ++i;
    while (i < form.size() && form[i] >= '0' && form[i] <= '9') d = d * 10 + (form[i++] - '0');
  }
  switch (kind) {
    case 'E': case 'e': return FmtE(v, w, d, scale);
    case 'D': case 'd': return FmtD(v, w, d, scale);
    case 'F': case 'f': return FmtF(v, w, d);
    default: std::abort();
  }
}

}  // namespace engine
