/*
 * Checks the PNG round trip, the comparison and the probes on a small grey image with one red
 * corner. Images pass through files in the current directory, so the comparisons also exercise
 * loading. File names are reused between tests, and each test writes the files it expects to find.
 */
#include "tests/gui/support/images.hpp"

#include <gtest/gtest.h>

namespace {

using gui_test::Image;
using gui_test::Rgba;

constexpr Rgba kGrey{128, 128, 128, 255};
constexpr Rgba kRed{200, 30, 30, 255};

// An 8 x 6 grey image with a red top-left pixel, written and read back as PNG.
Image Written(const char* name, const Image& image) {
  // EXPECT is used because gtest's ASSERT macros need a function returning void. After a failed
  // load the caller gets an empty image.
  EXPECT_TRUE(gui_test::WritePng(name, image));
  auto back = gui_test::LoadPng(name);
  EXPECT_TRUE(back.has_value());
  return back.value_or(Image());
}

Image Base() {
  Image image(8, 6, kGrey);
  // One odd pixel in a corner reveals rows or columns that come back in reverse order.
  image.set(0, 0, kRed);
  return image;
}

TEST(Images, PngRoundTripKeepsPixelsAndTheTopRowFirst) {
  const Image back = Written("base.png", Base());
  // The sizes are asserted because at() does not check its coordinates.
  ASSERT_EQ(back.width, 8);
  ASSERT_EQ(back.height, 6);
  EXPECT_EQ(back.at(0, 0), kRed);
  EXPECT_EQ(back.at(7, 5), kGrey);
  std::string error;
  EXPECT_FALSE(gui_test::LoadPng("missing.png", &error).has_value());
  EXPECT_NE(error.find("missing.png"), std::string::npos);
}

TEST(Images, ComparisonWithinAndBeyondTheTolerances) {
  Written("reference.png", Base());
  // With a tolerance of 2, a change by 2 is no difference and a change by 3 is. At a bound of
  // 0.03, one such pixel passes (1/48, about 0.021) and two fail (2/48, about 0.042).
  struct Case {
    int changed;     // pixels changed
    int by;          // amount added to the green channel
    int perChannel;  // tolerance
    double share;    // bound on the share of differing pixels
    bool matches;
  };
  // 48 pixels: one changed pixel is a share of about 0.021.
  const Case cases[] = {
      {0, 0, 0, 0.0, true},  {1, 2, 2, 0.0, true},   {1, 3, 2, 0.0, false},
      {1, 3, 2, 0.03, true}, {2, 3, 2, 0.03, false}, {48, 60, 2, 0.5, false},
  };
  for (const Case& c : cases) {
    Image image = Base();
    for (int i = 0; i < c.changed; ++i) {
      // Changes run row by row from the top left, so the first differing pixel is (0, 0) in every
      // failing case, as the message check below expects.
      Rgba p = image.at(i % 8, i / 8);
      p.g = static_cast<std::uint8_t>(p.g + c.by);
      image.set(i % 8, i / 8, p);
    }
    Written("actual.png", image);
    const auto result = gui_test::MatchesReference("actual.png", "reference.png", {c.perChannel, c.share});
    EXPECT_EQ(static_cast<bool>(result), c.matches)
        << c.changed << " changed by " << c.by << ": " << result.message();
    if (!c.matches) {
      EXPECT_NE(std::string(result.message()).find("first at (0, 0)"), std::string::npos);
    }
  }
}

TEST(Images, ComparisonFailsOnOtherSizesAndMissingFiles) {
  Written("reference.png", Base());
  Written("wide.png", Image(9, 6, kGrey));
  // Tolerances of 255 and 1.0 accept any pixels, so only the size can fail here.
  const auto size = gui_test::MatchesReference("wide.png", "reference.png", {255, 1.0});
  EXPECT_FALSE(size);
  EXPECT_NE(std::string(size.message()).find("9 x 6"), std::string::npos) << size.message();
  EXPECT_FALSE(gui_test::MatchesReference("none.png", "reference.png"));
  EXPECT_FALSE(gui_test::MatchesReference("reference.png", "none.png"));
}

TEST(Images, ProbesNameEveryPixelThatIsOff) {
  const Image image = Written("base.png", Base());
  // The middle probe is off by one in red and green; the largest difference counts, not the sum,
  // so a tolerance of 1 is enough.
  EXPECT_TRUE(gui_test::ProbePixels(image, {{0, 0, kRed, 0, "corner"}, {3, 3, {129, 127, 128, 255}, 1, "middle"}}));
  const auto result =
      gui_test::ProbePixels(image, {{0, 0, kGrey, 2, "corner"}, {1, 0, kGrey, 2, ""}, {8, 0, kGrey, 2, "outside"}});
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("2 of 3 probes failed"), std::string::npos) << message;
  EXPECT_NE(message.find("corner (0, 0): (200, 30, 30, 255)"), std::string::npos) << message;
  EXPECT_NE(message.find("outside (8, 0) lies outside"), std::string::npos) << message;
}

}  // namespace
