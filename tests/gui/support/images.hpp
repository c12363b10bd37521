// Images for the window tests: captured frames (PNG) compared with reference images within a
// per-channel tolerance and a bound on the share of pixels that differ, and pixel probes at
// computed places. Pixels are RGBA, 8 bits a channel, rows from the top.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gui_test {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  Image() = default;
  Image(int w, int h, Rgba fill = {});
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Rgba at(int x, int y) const;
  void set(int x, int y, Rgba c);
};

// Reads a PNG as RGBA; nothing (and the reason in error) when it cannot be read.
std::optional<Image> LoadPng(const std::filesystem::path& path, std::string* error = nullptr);
bool WritePng(const std::filesystem::path& path, const Image& image);

struct Tolerance {
  int perChannel = 2;                // a pixel differs when a channel differs by more than this
  double maxDifferingShare = 0.001;  // the images match while at most this share of pixels differs
};

struct ImageComparison {
  bool sameSize = false;
  long differing = 0;      // pixels beyond the per-channel tolerance
  long total = 0;          // pixels compared
  int largestChannelDifference = 0;
  int firstX = -1, firstY = -1;  // the first differing pixel, row by row from the top
  bool matches = false;    // same size and the share of differing pixels within the bound
  double share() const { return total > 0 ? static_cast<double>(differing) / static_cast<double>(total) : 0.0; }
};

ImageComparison CompareImages(const Image& actual, const Image& reference, const Tolerance& tolerance);

// Success when the PNG at actual matches the one at reference; otherwise a message naming the
// files, sizes, the share of differing pixels and the first of them.
testing::AssertionResult MatchesReference(const std::filesystem::path& actual,
                                          const std::filesystem::path& reference, const Tolerance& tolerance = {});

#ifdef NURVA_GUI_REFERENCE_DIR
// The capture against the reference image of that name in the tests' reference folder, within 8 a
// channel on 0.2 % of the pixels (NURVA_UPDATE_REFERENCE=1 writes the reference first).
inline testing::AssertionResult MatchesNamedReference(const std::filesystem::path& capture, const std::string& name) {
  const std::filesystem::path reference = std::filesystem::path(NURVA_GUI_REFERENCE_DIR) / name;
  if (std::getenv("NURVA_UPDATE_REFERENCE") != nullptr) {
    std::filesystem::copy_file(capture, reference, std::filesystem::copy_options::overwrite_existing);
  }
  return MatchesReference(capture, reference, {8, 0.002});
}
#endif

// A pixel expected at a place, each channel within the tolerance.
struct PixelProbe {
  int x = 0, y = 0;
  Rgba expected;
  int tolerance = 2;
  std::string what;  // named in the failure message
};

// Success when every probe holds; otherwise a message listing each one that does not.
testing::AssertionResult ProbePixels(const Image& image, const std::vector<PixelProbe>& probes);

// How many pixels of the image are wanted (wanted(Rgba) is true).
template <class Wanted>
long CountPixels(const Image& image, Wanted wanted) {
  long n = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) n += wanted(image.at(x, y)) ? 1 : 0;
  }
  return n;
}

}  // namespace gui_test
