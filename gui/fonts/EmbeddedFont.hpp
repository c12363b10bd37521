// The monospace font the program draws its text with, embedded in the program: the TrueType file's
// bytes, read from the system's font package when the program is built.
#pragma once

#include <cmath>
#include <cstddef>

namespace aem {

// The whole TrueType file. The widget library may read it in place (it must not own or free it).
extern const unsigned char kMonoFontTtf[];
extern const std::size_t kMonoFontTtfSize;

// Pixel size of the font at a display scale: 13 pixels at scale 1, rounded half away from zero.
inline int MonoFontPixels(float scale) { return static_cast<int>(std::round(13.0f * scale)); }

}  // namespace aem
