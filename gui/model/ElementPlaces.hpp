// The places of the model's elements as the engine holds them: what a file run into the model in
// the window adds at the place of an element already there, for the words after an Open.
//
// A place is the element's kind family, its layer (and side), and its defining positions as held:
// a point's position; a line's two ends, in either direction; the nodes of a polygon or a string,
// from any node and in either direction; an element on a polygon, its position and the polygon's
// nodes. Line sinks, ponds and curvilinear strings (a string's conditions of one kind on a layer)
// are read from the engine, the rest from the lists. Double-root elements and measured heads, which
// only the console enters, are not compared. The words also name the elements a save refuses.
#pragma once

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

namespace aem {

class ArrayContainer_c;

namespace places_msg {
inline constexpr const char* kAddedAgain = " element(s) added at the place of one already in the model:";
inline constexpr const char* kMore = "... and %d more (all listed in the Command Console).";
}  // namespace places_msg

// Elements named at most in the words (the rest are counted).
inline constexpr std::size_t kPlacesNamed = 8;

struct ElementPlace {
  enum class Shape { kPoint, kLine, kNodes };
  std::string kind;               // the family compared: "well", "line sink", "polygon", ...
  std::string family;             // what it is: "Given Well", "Head Line Sink", "Polygon BIG", ...
  std::string label;              // with its brackets; empty without one
  std::string on;                 // what it stands on: "of STRING_#1", "on polygon P"; empty for none
  std::int32_t layer = 0;         // 0: on no layer (polygons, string geometries)
  std::string side;               // "top", "bottom", "lkup on", "lkup off"; empty for none
  Shape shape = Shape::kPoint;
  std::vector<std::complex<double>> at;    // as the window holds them: the point, the ends, the nodes
  std::vector<std::complex<double>> held;  // as the engine holds them, in one order (the key of the place)
};

// Whether the model holds any element: a polygon, a fixed-kind element, a string, a doublet, a
// density point, or one the engine alone holds (a line sink, a pond, a double-root element, a
// measured head). Aquifer properties and reference points alone are no model.
bool HoldsElements(const ArrayContainer_c& lists);
// The places of every element of the lists and of the engine's line sinks and ponds.
std::vector<ElementPlace> ElementPlacesOf(ArrayContainer_c& lists);
// The engine's curvilinear strings, each on its geometry string's nodes and its layer
// ("Head-Specified String of KEY").
std::vector<ElementPlace> CurvilinearStringPlacesOf(const ArrayContainer_c& lists);
// The engine's double-root elements ("Double-Root Crack [c] from (x1, y1) to (x2, y2), layer 1") and
// measured heads ("Measured Head [m] on polygon BIG at (x, y), layer 1"), for the words.
std::vector<ElementPlace> DoubleRootPlacesOf(const ArrayContainer_c& lists);
std::vector<ElementPlace> MeasuredHeadPlacesOf(const ArrayContainer_c& lists);
// An element that the engine holds on its polygon number `polygon` (none: 0), for the words: its
// label from the engine's label characters ("[" to "]"; none otherwise).
ElementPlace EngineElementPlace(const ArrayContainer_c& lists, std::string family, const std::int32_t* label,
                                std::int32_t length, std::int32_t polygon, std::complex<double> at,
                                std::int32_t layer, std::string side = {});
// The line sinks of the engine's LINESINK command text (as the model file gets it); a line the
// text does not hold whole ends the reading.
std::vector<ElementPlace> LinesinkPlacesOf(const std::string& script);
// The elements of `after` that stand where an element of the same kind family, layer and side stood
// in `before`, one entry for each added there (after holds more there than before did); a
// curvilinear string added there is named without its data points.
std::vector<ElementPlace> AddedAtTakenPlaces(const std::vector<ElementPlace>& before,
                                             const std::vector<ElementPlace>& after);
// One line per element (two decimals): "Given Well [A] at (x, y), layer 1", "Given Line Sink
// [drain] from (x1, y1) to (x2, y2), layer 1", "Polygon BIG with 4 nodes from (x, y)".
std::vector<std::string> AddedAtTakenPlacesLines(const std::vector<ElementPlace>& added);
// "N element(s) added at the place of one already in the model:" and a line per element (the
// first kPlacesNamed, the rest counted); empty for none.
std::string AddedAtTakenPlacesText(const std::vector<ElementPlace>& added);

}  // namespace aem
