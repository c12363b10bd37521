// The basemap without the window: the world file beside the image, the extent of the map in world
// coordinates, the transform that moves and scales the loaded map, and the texts of the file
// actions. No display is needed.
//
// World file: six numbers separated by white space, A (x size of a pixel), D and B (rotation terms,
// both zero), E (y size of a pixel, usually negative; its magnitude is used), C and F (centre of the
// upper-left pixel). Anything after the sixth number is ignored.
//
// Index:
//   [SECTION] Texts
//   [SECTION] World file and extent
//   [SECTION] Transform
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace aem {

// [SECTION] Texts
namespace basemap_msg {
inline constexpr const char* kLoading = "      Loading Basemap...      ";
inline constexpr const char* kXPixel = "Error getting x pixel dimension from .pgw file";
inline constexpr const char* kRotations = "Error reading rotations from .pgw file";
inline constexpr const char* kNonZeroRotation =
    "A non-zero rotation is specified in the basemap .pgw file, which is not supported by NURVA.";
inline constexpr const char* kYPixel = "Error getting y pixel dimension from .pgw file";
inline constexpr const char* kXCoordinate = "Error getting x coordinate from .pgw file";
inline constexpr const char* kYCoordinate = "Error getting y coordinate from .pgw file";
inline constexpr const char* kWorldFileRequired =
    "A '.pgw' file specifying pixel dimensions and the upper-left coordinate of the map is required to read in a "
    "basemap.";
inline constexpr const char* kTildeNote = "Note that the character '~' cannot be used in the path.";
// A pixel size that would give an empty or inverted map.
inline constexpr const char* kBadPixelSize =
    "The x pixel dimension in the .pgw file must be greater than zero and the y pixel dimension must not be zero.";
// The image could be opened but not read as a picture (or it has no pixels).
inline constexpr const char* kUnreadableImage1 = "The file '";
inline constexpr const char* kUnreadableImage2 = "' could not be read as a PNG image with pixels.";
// The map's extent is not finite, is empty, or its size is beyond what the quad can hold.
inline constexpr const char* kBadExtent = "The basemap's extent from the .pgw file cannot be shown.";
inline constexpr const char* kToggleInSection = "The basemap cannot be toggled in section mode.";
inline constexpr const char* kLoadInSection = "A basemap cannot be loaded while in section mode.";
inline constexpr const char* kNoBasemap = "Please load a basemap before transforming basemap.";
inline constexpr const char* kUndefinedScale =
    "The scale factor must be a positive number and the translation finite; the basemap was not transformed.";
}  // namespace basemap_msg

// Characters of a chosen path (directory and file name) that a file action takes.
inline constexpr std::size_t kChosenPathLimit = 256;
// The message for a longer path, with its line end.
std::string PathTooLongText();
// "The file '<name>' could not be opened from", two line ends, the directory and a line end (and
// the note on '~' when the directory begins with it).
std::string ImageNotOpenedText(const std::filesystem::path& image);

// [SECTION] World file and extent
// The world file of an image: its extension replaced by "pgw".
std::filesystem::path WorldFilePath(const std::filesystem::path& image);

// Reads A and E into pixelSize and C and F into upperLeft; false with the text of the first
// failure: the file cannot be opened, a number cannot be read, a rotation term is not zero, or
// the pixel size gives no map (A not above zero, or E zero).
bool ReadWorldFile(const std::filesystem::path& path, double pixelSize[2], double upperLeft[2], std::string& error);

// The map's rectangle in map coordinates: centre and half extents. Held in double, as the world
// file gives them: at map coordinates a single would move the map by up to half its step (a
// quarter metre at 5.7e6) against the model drawn over it. The map is drawn relative to the view
// origin.
struct BasemapExtent {
  double cx = 0.0, cy = 0.0, hw = 0.0, hh = 0.0;
  double x1() const { return cx - hw; }
  double y1() const { return cy - hh; }
  double x2() const { return cx + hw; }
  double y2() const { return cy + hh; }
};

// The extent of a width x height image with the world file's pixel size (A, E) and upper-left
// pixel centre (C, F): the corner of the upper-left pixel is (C - A/2, F + |E|/2). False for an
// image without pixels or an extent that cannot be shown: not finite, empty, or half extents that
// a single (the quad's scaling) cannot hold.
bool ComputeBasemapExtent(int width, int height, const double pixelSize[2], const double upperLeft[2],
                          BasemapExtent& extent);

// [SECTION] Transform
// The "Transform Basemap" window's state.
struct BasemapTransform {
  float scale = 1.0f;
  float translation[3] = {0.0f, 0.0f, 0.0f};
  bool fromPoints = false;
  // x1, y1, x1p, y1p, x2, y2, x2p, y2p: two points as they are and where they should be.
  float x1 = 0.0f, y1 = 0.0f, x1p = 0.0f, y1p = 0.0f, x2 = 0.0f, y2 = 0.0f, x2p = 0.0f, y2p = 0.0f;
  // Calculated from the points: the scale, its x and y parts, the translation and its estimates.
  float calcScale = 0.0f, calcScaleX = 0.0f, calcScaleY = 0.0f;
  float calcTranslation[2] = {0.0f, 0.0f};
  bool copyCalculated = false;
  bool showNote = true;

  // sx = (x1p - x2p) / (x1 - x2), sy likewise, s their mean; the translation is the mean of the
  // two points' estimates p' - s p.
  void Calculate();
  // The calculated values are numbers (the points differ in x and in y) and the scale positive.
  bool CalculatedDefined() const;
  // With "Copy calculated values to transform": the calculated scale and translation (when
  // defined) become the transform.
  void CopyCalculated();
  // The scale is a positive number and the translation finite.
  bool Defined() const;
};

// The quad's placement after the transform: scaling (s sx, s sy, sz) and location
// (s x + tx, s y + ty, z) in map coordinates, in double; the map stays at its depth behind the lines.
void ApplyBasemapTransform(const BasemapTransform& t, const double loadLocation[3], const float loadScaling[3],
                           double location[3], float scaling[3]);

}  // namespace aem
