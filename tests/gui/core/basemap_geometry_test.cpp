// The basemap without the window: world files with each of their error texts and the pixel sizes
// that give no map, the map's extent, the transform, and the texts of the file actions.
#include "gui/core/BasemapGeometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace msg = aem::basemap_msg;

TEST(WorldFile, ReadsSixNumbersOrReportsTheFirstFailure) {
  struct Case {
    const char* text;
    const char* error;  // nullptr: read
  };
  const Case cases[] = {
      {"2\n0\n0\n-2\n1001\n2999\n", nullptr},
      {"2 0 0 -2 1001 2999 and anything after", nullptr},
      {"2.0e0\r\n0\r\n0\r\n-2\r\n1001\r\n2999\r\n", nullptr},
      {"", msg::kXPixel},
      {"x 0 0 -2 1001 2999", msg::kXPixel},
      {"2 0", msg::kRotations},
      {"2 0 r -2 1001 2999", msg::kRotations},
      {"2 0 0.5 -2 1001 2999", msg::kNonZeroRotation},
      {"2 0.5 0.5 -2 1001 2999", msg::kNonZeroRotation},
      {"2 0 0", msg::kYPixel},
      {"2 0 0 -2", msg::kXCoordinate},
      {"2 0 0 -2 1001", msg::kYCoordinate},
      {"2 0 0 -2 1001 north", msg::kYCoordinate},
      // Each word read whole, as the engine reads numbers: never a value from a part of a word.
      {"2x 0 0 -2 1001 2999", msg::kXPixel},
      {"2 0 0 -2 1.001e3. 2999", msg::kXCoordinate},
      {"2.0D0 0 0 -2.0d0 1001 2999", nullptr},
      {"2.000000000000000000e+00 0.000000000000000000e+00 0.000000000000000000e+00\n"
       "-2.000000000000000000e+00 1.001000000000000000e+03 2.999000000000000000e+03\n",
       nullptr},
      {"2 0 0 -2 1e999 2999", msg::kXCoordinate},
      // No map: an empty or inverted extent.
      {"0 0 0 -2 1001 2999", msg::kBadPixelSize},
      {"-2 0 0 -2 1001 2999", msg::kBadPixelSize},
      {"2 0 0 0 1001 2999", msg::kBadPixelSize},
  };
  for (const Case& c : cases) {
    std::ofstream("map.pgw", std::ios::binary) << c.text;
    double pixel[2] = {7, 7}, corner[2] = {7, 7};
    std::string error;
    const bool read = aem::ReadWorldFile("map.pgw", pixel, corner, error);
    EXPECT_EQ(read, c.error == nullptr) << c.text;
    if (c.error != nullptr) {
      EXPECT_EQ(error, c.error) << c.text;
      EXPECT_EQ(pixel[0], 7.0) << "nothing taken from a refused file: " << c.text;
    } else {
      EXPECT_EQ(pixel[0], 2.0);
      EXPECT_EQ(pixel[1], -2.0);
      EXPECT_EQ(corner[0], 1001.0);
      EXPECT_EQ(corner[1], 2999.0);
    }
  }
}

TEST(WorldFile, AMissingFileNamesItsDirectoryAndWhatIsRequired) {
  fs::create_directories("maps");
  double pixel[2], corner[2];
  std::string error;
  EXPECT_FALSE(aem::ReadWorldFile(aem::WorldFilePath("maps/site.png"), pixel, corner, error));
  EXPECT_EQ(error, std::string("The file 'site.pgw' could not be opened from\n\nmaps\n\n") + msg::kWorldFileRequired +
                       "\nNo such file or directory.");
  EXPECT_EQ(aem::WorldFilePath("maps/site.PNG"), fs::path("maps/site.pgw"));
  EXPECT_EQ(aem::WorldFilePath("site"), fs::path("site.pgw"));
}

TEST(BasemapTexts, MissingImageAndLongPath) {
  EXPECT_EQ(aem::ImageNotOpenedText("maps/site.png"), "The file 'site.png' could not be opened from\n\nmaps\n");
  EXPECT_EQ(aem::ImageNotOpenedText("~/maps/site.png"),
            "The file 'site.png' could not be opened from\n\n~/maps\n\nNote that the character '~' cannot be used in "
            "the path.\n");
  EXPECT_EQ(aem::PathTooLongText(),
            "The number of characters in the path plus file name exceeds 256 and cannot be read.\n");
}

TEST(BasemapExtent, FromTheImageSizeAndTheWorldFile) {
  const double pixel[2] = {2.0, -2.0}, corner[2] = {1001.0, 2999.0};
  aem::BasemapExtent x;
  ASSERT_TRUE(aem::ComputeBasemapExtent(1000, 500, pixel, corner, x));
  EXPECT_EQ(x.cx, 2000.0f);
  EXPECT_EQ(x.cy, 2500.0f);
  EXPECT_EQ(x.hw, 1000.0f);
  EXPECT_EQ(x.hh, 500.0f);
  EXPECT_EQ(x.x1(), 1000.0f);
  EXPECT_EQ(x.y1(), 2000.0f);
  EXPECT_EQ(x.x2(), 3000.0f);
  EXPECT_EQ(x.y2(), 3000.0f);
  // E positive gives the same map.
  const double up[2] = {2.0, 2.0};
  aem::BasemapExtent same;
  ASSERT_TRUE(aem::ComputeBasemapExtent(1000, 500, up, corner, same));
  EXPECT_EQ(same.cy, 2500.0f);

  // Refused, and the extent left as it was: no pixels, an empty map, or half extents that the
  // quad's single-precision scaling cannot hold.
  struct Case {
    int w, h;
    double a, e, c, f;
  };
  const Case refused[] = {
      {0, 500, 2, -2, 1001, 2999}, {1000, 0, 2, -2, 1001, 2999}, {1000, 500, 1e36, -2, 0, 0},
      {1000, 500, 2, -2, 1e39, 0}, {10, 10, 1e-30, -1, 1e6, 0}, {10, 10, 1, -1, 1e300, 0},
      {1000, 500, 2, -1e308, 0, 0}, {1000, 500, 1e-50, -2, 0, 0},
  };
  for (const Case& c : refused) {
    const double p[2] = {c.a, c.e}, q[2] = {c.c, c.f};
    aem::BasemapExtent kept;
    kept.cx = 42.0f;
    EXPECT_FALSE(aem::ComputeBasemapExtent(c.w, c.h, p, q, kept)) << c.w << "x" << c.h << " A " << c.a << " C " << c.c;
    EXPECT_EQ(kept.cx, 42.0f);
  }
}

// The world file's corner at map coordinates, off the lattice of singles there (their step is 0.5 m
// at 5.7e6): the extent holds it to well under a millimetre, as the world file gives it.
TEST(BasemapExtent, HoldsTheCornerAtMapCoordinates) {
  struct Place {
    const char* name;
    double x, y;
  };
  const Place places[] = {{"origin", 0.0, 0.0}, {"UTM", 450000.0, 5700000.0}, {"national grid", 4500000.0, 5700000.0}};
  for (const Place& p : places) {
    // 400 x 400 pixels of 0.5 m, the upper-left pixel's centre 0.13 m east and north of a point of
    // the place: the corner is 0.12 m west and 0.38 m north of it.
    const double pixel[2] = {0.5, -0.5}, corner[2] = {p.x + 0.13, p.y + 0.13};
    aem::BasemapExtent x;
    ASSERT_TRUE(aem::ComputeBasemapExtent(400, 400, pixel, corner, x)) << p.name;
    EXPECT_NEAR(x.x1() - p.x, -0.12, 1e-6) << p.name;
    EXPECT_NEAR(x.y2() - p.y, 0.38, 1e-6) << p.name;
    EXPECT_NEAR(x.cx - p.x, 99.88, 1e-6) << p.name;
    EXPECT_NEAR(x.cy - p.y, -99.62, 1e-6) << p.name;
    EXPECT_EQ(x.hw, 100.0) << p.name;
    EXPECT_EQ(x.hh, 100.0) << p.name;
  }
}

TEST(BasemapTransform, MovesAndScalesTheQuadAsLoaded) {
  aem::BasemapTransform t;
  t.scale = 2.0f;
  t.translation[0] = 10.0f;
  const double loadLocation[3] = {100.0, 50.0, -0.3};
  const float loadScaling[3] = {5.0f, 4.0f, 1.0f};
  double location[3];
  float scaling[3];
  aem::ApplyBasemapTransform(t, loadLocation, loadScaling, location, scaling);
  EXPECT_EQ(location[0], 210.0);
  EXPECT_EQ(location[1], 100.0);
  EXPECT_EQ(location[2], -0.3) << "the map stays behind the lines";
  EXPECT_EQ(scaling[0], 10.0f);
  EXPECT_EQ(scaling[1], 8.0f);
  EXPECT_EQ(scaling[2], 1.0f);

  // At map coordinates a move of a few centimetres is kept.
  t.scale = 1.0f;
  t.translation[0] = 0.25f;
  t.translation[1] = -0.125f;
  const double far[3] = {4500000.13, 5700000.13, -0.3};
  aem::ApplyBasemapTransform(t, far, loadScaling, location, scaling);
  EXPECT_NEAR(location[0] - 4500000.0, 0.38, 1e-6);
  EXPECT_NEAR(location[1] - 5700000.0, 0.005, 1e-6);
}

TEST(BasemapTransform, CalculatedFromTwoPointsAndCopiedOnlyWhenDefined) {
  aem::BasemapTransform t;
  t.copyCalculated = true;
  // All points at zero (the window's start): no scale can be calculated, the transform stays.
  t.Calculate();
  EXPECT_FALSE(t.CalculatedDefined());
  t.CopyCalculated();
  EXPECT_EQ(t.scale, 1.0f);
  EXPECT_TRUE(t.Defined());

  // (0, 0) -> (10, 20) and (10, 10) -> (30, 40): twice the size, moved by (10, 20).
  t.x2 = 10.0f;
  t.y2 = 10.0f;
  t.x1p = 10.0f;
  t.y1p = 20.0f;
  t.x2p = 30.0f;
  t.y2p = 40.0f;
  t.Calculate();
  EXPECT_TRUE(t.CalculatedDefined());
  EXPECT_EQ(t.calcScaleX, 2.0f);
  EXPECT_EQ(t.calcScaleY, 2.0f);
  EXPECT_EQ(t.calcScale, 2.0f);
  EXPECT_EQ(t.calcTranslation[0], 10.0f);
  EXPECT_EQ(t.calcTranslation[1], 20.0f);
  t.translation[2] = 5.0f;
  t.CopyCalculated();
  EXPECT_EQ(t.scale, 2.0f);
  EXPECT_EQ(t.translation[0], 10.0f);
  EXPECT_EQ(t.translation[1], 20.0f);
  EXPECT_EQ(t.translation[2], 0.0f);

  // Points that mirror the map give a negative scale: calculated, but not copied.
  t.x2p = -10.0f;
  t.y2p = 0.0f;
  t.Calculate();
  EXPECT_FALSE(t.CalculatedDefined());

  // A typed scale that is no positive number is not a transform.
  for (float s : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    t.scale = s;
    EXPECT_FALSE(t.Defined()) << s;
  }
}

}  // namespace
