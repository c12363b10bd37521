#include "engine/shell/posform.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/shell/editform.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

namespace {

// v with `decimals` digits after the point of its 1P E form (decimals + 1 significant digits), as
// the edit forms round it.
std::string ScientificText(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", decimals, v);
  return buf;
}

std::string FixedText(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string Trimmed(const std::string& s) {
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

// The save field of v in the 1P form with `decimals` digits: 1PE13.5 itself, or one blank and the
// form as wide as it needs.
std::string SaveField(double v, int decimals) {
  // A three-digit exponent: the edit form drops its letter, which no reader takes.
  std::string s = ScientificText(v, decimals);
  const std::size_t e = s.find('e');
  if (e != std::string::npos && s.size() - e > 4) {
    s[e] = 'E';
    return " " + s;
  }
  if (decimals <= 5) return FmtE13(v);
  return " " + Trimmed(FmtE(v, 64, decimals, 1));
}

// The fewest decimals (5 to maxDecimals) of the 1P E form of v whose text reads back right.
template <class ReadsBack>
int FewestDecimals(double v, int maxDecimals, ReadsBack readsBack) {
  for (int p = 5; p < maxDecimals; ++p) {
    if (readsBack(std::strtod(ScientificText(v, p).c_str(), nullptr))) return p;
  }
  return maxDecimals;
}

std::string SavePosition(float relative, double origin) {
  const double absolute = origin + static_cast<double>(relative);
  if (!std::isfinite(absolute)) return FmtE13(absolute);
  const int p =
      FewestDecimals(absolute, 16, [&](double read) { return static_cast<float>(read - origin) == relative; });
  return SaveField(absolute, p);
}

}  // namespace

// [SECTION] Listings
std::string PositionField(double absolute, int w, int d, int scale) {
  if (!std::isfinite(absolute)) return FmtE(absolute, w, d, scale);
  const int significant = scale == 1 ? d + 1 : d;
  const double shown = std::strtod(ScientificText(absolute, significant - 1).c_str(), nullptr);
  if (std::fabs(shown - absolute) <= kPositionPrintTolerance) return FmtE(absolute, w, d, scale);
  for (int decimals = 3; decimals >= 2; --decimals) {
    const std::string s = FixedText(absolute, decimals);
    if (static_cast<int>(s.size()) < w) return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
  }
  return " " + FixedText(absolute, 2);
}

std::string PositionX(double relative, int w, int d, int scale) {
  return PositionField(FromModelX(relative), w, d, scale);
}

std::string PositionY(double relative, int w, int d, int scale) {
  return PositionField(FromModelY(relative), w, d, scale);
}

std::string PositionXY(std::complex<double> relative, int w, int d, int scale) {
  return PositionX(relative.real(), w, d, scale) + PositionY(relative.imag(), w, d, scale);
}

std::vector<std::string> WrappedLines(std::string_view text) {
  const std::size_t width = kWrittenWidth;
  std::vector<std::string> lines;
  std::string rest(text);
  while (rest.size() > width && rest.find_last_not_of(' ') >= width) {
    // Cut at the last blank that ends a word within the width; none: at the width.
    std::size_t cut = rest.find_last_of(' ', width);
    while (cut != std::string::npos && cut > 0 && rest[cut - 1] == ' ') --cut;
    if (cut == std::string::npos || cut == 0) cut = width;
    lines.push_back(rest.substr(0, cut));
    const std::size_t word = rest.find_first_not_of(' ', cut);
    if (word == std::string::npos) return lines;
    rest = "    " + rest.substr(word);
  }
  lines.push_back(rest);
  return lines;
}

void SayWrapped(std::int32_t channel, std::string_view text) {
  for (const std::string& line : WrappedLines(text)) Say(channel, line);
}

std::size_t WidenedBy(const std::string& fields, int w, int count) {
  const std::size_t width = static_cast<std::size_t>(w) * static_cast<std::size_t>(count);
  return fields.size() > width ? fields.size() - width : 0;
}

void SayPositionLine(std::int32_t channel, std::string_view text, std::size_t widened) {
  if (widened > 0)
    SayWrapped(channel, text);
  else
    Say(channel, text);
}

void SayPointReplaced(std::complex<double> relative) {
  SayWrapped(2, "THE POINT AT" + PositionXY(relative) + " REPLACES THE ONE TYPED THERE BEFORE");
}

// [SECTION] Save lines
std::string SaveSingle(float v) {
  if (!std::isfinite(v)) return FmtE13(v);
  return SaveField(v, FewestDecimals(v, 8, [&](double read) { return static_cast<float>(read) == v; }));
}

std::string SaveDouble(double v) {
  if (!std::isfinite(v)) return FmtE13(v);
  return SaveField(v, FewestDecimals(v, 16, [&](double read) { return read == v; }));
}

std::string SavePositionX(float relative) { return SavePosition(relative, ModelOrigin.x); }
std::string SavePositionY(float relative) { return SavePosition(relative, ModelOrigin.y); }

// [SECTION] Layout exports
std::string LayoutPositionXY(std::complex<double> relative) {
  const std::complex<double> z = FromModel(relative);
  return FmtD(z.real(), 23, 15, 1) + FmtD(z.imag(), 23, 15, 1);
}

std::string PositionInText(std::complex<double> relative) {
  return Trimmed(PositionX(relative.real(), 13, 5, 1)) + "," + Trimmed(PositionY(relative.imag(), 13, 5, 1));
}

std::string FigureText(double v, int digits) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*G", digits, v);
  return text;
}

}  // namespace engine
