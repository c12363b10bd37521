// The basemap without the window: world file, extent and transform.
//
// Index:
//   [SECTION] Texts
//   [SECTION] World file and extent
//   [SECTION] Transform
#include "gui/core/BasemapGeometry.hpp"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <locale>
#include <system_error>

#include "gui/core/ConsoleProtocol.hpp"
#include "gui/core/FileChecks.hpp"

namespace aem {

namespace fs = std::filesystem;

// [SECTION] Texts
namespace {

// The directory of a path as the user gave it; the working directory for a bare file name.
std::string DirectoryOf(const fs::path& path) {
  if (path.has_parent_path()) return path.parent_path().string();
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  return ec ? std::string(".") : cwd.string();
}

std::string NotOpenedFrom(const fs::path& path) {
  return "The file '" + path.filename().string() + "' could not be opened from\n\n" + DirectoryOf(path);
}

// The next word of a world file as a number, read whole (ReadNumberText).
bool NextNumber(std::istream& in, double& value) {
  std::string word;
  return static_cast<bool>(in >> word) && ReadNumberText(word, value);
}

}  // namespace

std::string PathTooLongText() {
  return "The number of characters in the path plus file name exceeds " + std::to_string(kChosenPathLimit) +
         " and cannot be read.\n";
}

std::string ImageNotOpenedText(const fs::path& image) {
  std::string text = NotOpenedFrom(image) + "\n";
  // Only a '~' as the first character counts, so "~/maps/a.png" gets the note and
  // "/maps/~old/a.png" does not.
  if (DirectoryOf(image).rfind('~', 0) == 0) text += "\n" + std::string(basemap_msg::kTildeNote) + "\n";
  return text;
}

// [SECTION] World file and extent
fs::path WorldFilePath(const fs::path& image) {
  fs::path world = image;
  world.replace_extension("pgw");
  return world;
}

bool ReadWorldFile(const fs::path& path, double pixelSize[2], double upperLeft[2], std::string& error) {
  // Looked at before it is opened: opening a named pipe waits for a writer.
  std::string problem = ReadProblem(path);
  std::ifstream in;
  if (problem.empty()) {
    in.open(path);
    if (!in.is_open()) problem = SystemReason(errno);
  }
  if (!problem.empty()) {
    error = WithReason(NotOpenedFrom(path) + "\n\n" + basemap_msg::kWorldFileRequired + "\n", problem);
    return false;
  }
  // Words are split at the classic locale's white space, whatever global locale the program has
  // set.
  in.imbue(std::locale::classic());
  // Declared in file order: A, D, B, E, C, F. The reads below must keep that order, since the file
  // has no labels to tell the numbers apart.
  double a = 0.0, d = 0.0, b = 0.0, e = 0.0, c = 0.0, f = 0.0;
  if (!NextNumber(in, a)) {
    error = basemap_msg::kXPixel;
    return false;
  }
  if (!NextNumber(in, d) || !NextNumber(in, b)) {
    error = basemap_msg::kRotations;
    return false;
  }
  if (d != 0.0 || b != 0.0) {
    error = basemap_msg::kNonZeroRotation;
    return false;
  }
  if (!NextNumber(in, e)) {
    error = basemap_msg::kYPixel;
    return false;
  }
  if (!NextNumber(in, c)) {
    error = basemap_msg::kXCoordinate;
    return false;
  }
  if (!NextNumber(in, f)) {
    error = basemap_msg::kYCoordinate;
    return false;
  }
  // Zero or negative: an empty or inverted map, which no canvas window can show.
  if (!(a > 0.0) || e == 0.0) {
    error = basemap_msg::kBadPixelSize;
    return false;
  }
  // The outputs are written only after every check has passed, so a refused file leaves the
  // caller's arrays as they were.
  pixelSize[0] = a;
  pixelSize[1] = e;
  upperLeft[0] = c;
  upperLeft[1] = f;
  return true;
}

// A 100 x 50 image with A = 2, E = -2, C = 1001 and F = 4999 has its corner at (1000, 5000), half
// extents 100 and 50 and centre (1100, 4950), so it covers x 1000..1200 and y 4900..5000. On
// false, extent is left unchanged.
bool ComputeBasemapExtent(int width, int height, const double pixelSize[2], const double upperLeft[2],
                          BasemapExtent& extent) {
  if (width <= 0 || height <= 0) return false;
  const double a = pixelSize[0];
  const double e = std::fabs(pixelSize[1]);
  const double left = upperLeft[0] - a / 2.0;  // corner of the upper-left pixel
  const double top = upperLeft[1] + e / 2.0;
  BasemapExtent x;
  x.hh = static_cast<double>(height) * e / 2.0;
  x.cy = top - x.hh;
  x.hw = static_cast<double>(width) * a / 2.0;
  x.cx = x.hw + left;
  const double corners[4] = {x.x1(), x.y1(), x.x2(), x.y2()};
  for (double v : corners) {
    if (!std::isfinite(v)) return false;
  }
  // Far from the origin a small half extent can vanish in rounding: with cx = 1e20 and hw = 1, x1
  // and x2 are equal.
  if (!(x.x1() < x.x2() && x.y1() < x.y2())) return false;
  // A positive double can still become 0 as a single, such as 1e-60, so the narrowed values are
  // tested again.
  const float scaling[2] = {static_cast<float>(x.hw), static_cast<float>(x.hh)};
  for (float v : scaling) {
    if (!(std::isfinite(v) && v > 0.0f)) return false;
  }
  extent = x;
  return true;
}

// [SECTION] Transform
void BasemapTransform::Calculate() {
  // For (0, 0) to (10, 20) and (100, 100) to (210, 220) both scales are -200 / -100 = 2, and both
  // points estimate the translation (10, 20). Points that share an x or a y divide by zero, which
  // CalculatedDefined then refuses.
  calcScaleX = (x1p - x2p) / (x1 - x2);
  calcScaleY = (y1p - y2p) / (y1 - y2);
  calcScale = (calcScaleX + calcScaleY) / 2.0f;
  const float s = calcScale;
  calcTranslation[0] = ((x1p - s * x1) + (x2p - s * x2)) / 2.0f;
  calcTranslation[1] = ((y1p - s * y1) + (y2p - s * y2)) / 2.0f;
}

bool BasemapTransform::CalculatedDefined() const {
  return std::isfinite(calcScale) && calcScale > 0.0f && std::isfinite(calcTranslation[0]) &&
         std::isfinite(calcTranslation[1]);
}

void BasemapTransform::CopyCalculated() {
  // Without the option, or with undefined values, the transform keeps what it had.
  if (!copyCalculated || !CalculatedDefined()) return;
  scale = calcScale;
  translation[0] = calcTranslation[0];
  translation[1] = calcTranslation[1];
  translation[2] = 0.0f;
}

bool BasemapTransform::Defined() const {
  return std::isfinite(scale) && scale > 0.0f && std::isfinite(translation[0]) && std::isfinite(translation[1]);
}

void ApplyBasemapTransform(const BasemapTransform& t, const double loadLocation[3], const float loadScaling[3],
                           double location[3], float scaling[3]) {
  scaling[0] = t.scale * loadScaling[0];
  scaling[1] = t.scale * loadScaling[1];
  scaling[2] = loadScaling[2];
  // The scaling is about the origin of the map coordinates, so the centre moves too: with scale 2
  // and translation 10, an x of 1100 becomes 2210.
  location[0] = loadLocation[0] * t.scale + t.translation[0];
  location[1] = loadLocation[1] * t.scale + t.translation[1];
  location[2] = loadLocation[2];
}

}  // namespace aem
