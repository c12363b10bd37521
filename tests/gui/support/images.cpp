/*
 * Loads and writes PNG files through stb and judges pixels by their largest channel difference.
 * MatchesReference loads two files, hands them to CompareImages and turns the counts into a test
 * message; ProbePixels checks single places of an image already in memory. Both rest on the same
 * packed layout, four bytes a pixel without row padding, which at() and set() index without a
 * bounds check. Callers therefore settle sizes or call contains() before they read a pixel.
 */
#include "tests/gui/support/images.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace gui_test {

namespace {

std::string Describe(Rgba c) {
  // The int casts matter: a stream prints a std::uint8_t as a character, not as a number.
  std::ostringstream s;
  s << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
  return s.str();
}

// The channels are promoted to int before the subtraction, so 30 - 128 gives -98 and a difference
// of 98 instead of wrapping. Alpha counts like the colours.
int ChannelDifference(Rgba p, Rgba q) {
  return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
}

}  // namespace

// The cast comes first so that the whole product is computed as std::size_t, not int. The buffer
// has its full size before set() writes into it.
Image::Image(int w, int h, Rgba fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) set(x, y, fill);
}

Rgba Image::at(int x, int y) const {
  // In an image 8 wide, pixel (7, 5) starts at byte (5 * 8 + 7) * 4 = 188.
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return Rgba{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Image::set(int x, int y, Rgba c) {
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  pixels[i] = c.r;
  pixels[i + 1] = c.g;
  pixels[i + 2] = c.b;
  pixels[i + 3] = c.a;
}

std::optional<Image> LoadPng(const std::filesystem::path& path, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb deliver RGBA whatever the file stores; channels receives the file's own
  // count and is not used.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (data == nullptr) {
    if (error != nullptr) *error = path.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
    return std::nullopt;
  }
  Image image;
  image.width = w;
  image.height = h;
  // The pixels are copied because stb owns its buffer, which is freed next.
  image.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return image;
}

bool WritePng(const std::filesystem::path& path, const Image& image) {
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

ImageComparison CompareImages(const Image& actual, const Image& reference, const Tolerance& tolerance) {
  ImageComparison c;
  c.sameSize = actual.width == reference.width && actual.height == reference.height;
  // Images of different sizes are not compared: matches stays false and total 0.
  if (!c.sameSize) return c;
  c.total = static_cast<long>(actual.width) * actual.height;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const int d = ChannelDifference(actual.at(x, y), reference.at(x, y));
      // Updated before the tolerance check, so it also covers pixels that count as equal.
      c.largestChannelDifference = std::max(c.largestChannelDifference, d);
      if (d <= tolerance.perChannel) continue;
      // The old count is tested, so only the first differing pixel sets the position.
      if (c.differing++ == 0) {
        c.firstX = x;
        c.firstY = y;
      }
    }
  }
  // The bound is inclusive: one pixel of 48 is a share of about 0.021, which passes at 0.03 and
  // fails at 0.0.
  c.matches = c.share() <= tolerance.maxDifferingShare;
  return c;
}

testing::AssertionResult MatchesReference(const std::filesystem::path& actual, const std::filesystem::path& reference,
                                          const Tolerance& tolerance) {
  std::string error;
  const auto a = LoadPng(actual, &error);
  if (!a) return testing::AssertionFailure() << "no image: " << error;
  const auto r = LoadPng(reference, &error);
  if (!r) return testing::AssertionFailure() << "no reference image: " << error;
  const ImageComparison c = CompareImages(*a, *r, tolerance);
  if (!c.sameSize) {
    return testing::AssertionFailure() << actual << " is " << a->width << " x " << a->height << ", reference "
                                       << reference << " is " << r->width << " x " << r->height;
  }
  if (c.matches) return testing::AssertionSuccess();
  // Reached only with a share above the bound. For a bound of zero or more, at least one pixel
  // differs, so firstX and firstY are no longer -1 and at() can read them.
  return testing::AssertionFailure() << actual << " differs from " << reference << " in " << c.differing << " of "
                                     << c.total << " pixels (share " << c.share() << ", allowed "
                                     << tolerance.maxDifferingShare << ", per-channel tolerance " << tolerance.perChannel
                                     << "); first at (" << c.firstX << ", " << c.firstY << "): "
                                     << Describe(a->at(c.firstX, c.firstY)) << " against "
                                     << Describe(r->at(c.firstX, c.firstY)) << "; largest channel difference "
                                     << c.largestChannelDifference;
}

// Goes on after a failed probe so that one message lists them all; an empty list succeeds.
testing::AssertionResult ProbePixels(const Image& image, const std::vector<PixelProbe>& probes) {
  std::ostringstream failures;
  int failed = 0;
  for (const PixelProbe& p : probes) {
    const std::string name = p.what.empty() ? std::string() : p.what + " ";
    // Must come before at(), which would read another pixel or past the buffer.
    if (!image.contains(p.x, p.y)) {
      failures << "\n  " << name << "(" << p.x << ", " << p.y << ") lies outside the " << image.width << " x "
               << image.height << " image";
      ++failed;
      continue;
    }
    const Rgba got = image.at(p.x, p.y);
    if (ChannelDifference(got, p.expected) > p.tolerance) {
      failures << "\n  " << name << "(" << p.x << ", " << p.y << "): " << Describe(got) << ", expected "
               << Describe(p.expected) << " within " << p.tolerance;
      ++failed;
    }
  }
  if (failed == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << failed << " of " << probes.size() << " probes failed:" << failures.str();
}

}  // namespace gui_test
