/*
 * Records where the model's elements stand and finds those added at places already taken. Each
 * element becomes an ElementPlace: its positions as given, for messages, and as the engine holds
 * them, in an order independent of how the nodes were listed, for comparison. A caller takes
 * places before and after a change, passes both to AddedAtTakenPlaces and turns the result into
 * text with AddedAtTakenPlacesText. ElementPlacesOf gathers from the container's lists, the line
 * sink script and the engine's tables; double-root elements and measured heads have their own
 * functions and are not in its result.
 */
#include "gui/model/ElementPlaces.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>
#include <tuple>
#include <utility>

#include "gui/core/EngineRoutines.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/model/DensityPoints.hpp"
#include "gui/model/Doublets.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/Warels.hpp"
#include "gui/model/Wells.hpp"

namespace aem {

namespace {

using Cd = std::complex<double>;
using Shape = ElementPlace::Shape;

// ElementPlacesOf casts the objects of these lists to Well_c without a check, and those of the
// next table to PolyElement_c, so a kind added here must hold objects of that class.
constexpr FixedKind kWellKinds[] = {FixedKind::kGivenWells, FixedKind::kHeadWells, FixedKind::kTheisWells,
                                    FixedKind::kMultiWells};
// Varels (area elements among them) and aquitard points.
constexpr FixedKind kPolygonElementKinds[] = {
    FixedKind::kResistanceVarels,    FixedKind::kLeakyVarels,    FixedKind::kGivenVarels,
    FixedKind::kMResistanceVarels,   FixedKind::kPhreaticVarels, FixedKind::kResistanceAquitards,
    FixedKind::kHeadAquitards,       FixedKind::kLeakyAquitards, FixedKind::kMResistanceAquitards,
    FixedKind::kMHeadAquitards};

bool HeldBefore(const std::vector<Cd>& a, const std::vector<Cd>& b) {
  // std::complex has no ordering of its own, so positions compare by real part, then by imaginary
  // part.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](Cd x, Cd y) {
    return std::pair(x.real(), x.imag()) < std::pair(y.real(), y.imag());
  });
}

// The positions as held, in one order: a chain read from either end, a ring also from any node.
std::vector<Cd> HeldKey(const std::vector<Cd>& at, bool ring) {
  std::vector<Cd> held;
  held.reserve(at.size());
  for (Cd p : at) held.push_back(ENGheldmapposition(p));
  // No or one position has a single order. The return also keeps the rotation below from stepping
  // past the end of an empty vector.
  if (held.size() < 2) return held;
  std::vector<Cd> best = held;
  std::vector<Cd> reversed(held.rbegin(), held.rend());
  // The smallest of all readings becomes the key. A ring of 4 nodes has 4 starts in 2 directions,
  // so 8 readings; a line has 2. For held nodes (1,0) (1,1) (0,0) as a ring, the key is (0,0)
  // (1,0) (1,1), whichever node or direction the list began with.
  const std::size_t turns = ring ? held.size() : 1;
  for (std::vector<Cd>* order : {&held, &reversed}) {
    for (std::size_t k = 0; k < turns; ++k) {
      if (HeldBefore(*order, best)) best = *order;
      std::rotate(order->begin(), order->begin() + 1, order->end());
    }
  }
  return best;
}

ElementPlace Place(std::string kind, std::string family, std::int32_t layer, Shape shape, std::vector<Cd> at,
                   bool ring = false) {
  ElementPlace p;
  p.kind = std::move(kind);
  p.family = std::move(family);
  p.layer = layer;
  p.shape = shape;
  // The key must be built before the next line moves the positions away.
  p.held = HeldKey(at, ring);
  p.at = std::move(at);
  return p;
}

// Points and string data points.
template <class PointElement>
ElementPlace PointPlace(const PointElement& e, std::string kind, std::string family) {
  ElementPlace p = Place(std::move(kind), std::move(family), e.GetLayer(), Shape::kPoint, {e.GetPosition()});
  p.label = e.LabelText();
  return p;
}

std::vector<Cd> NodesOf(const PolygonBase_c& polygon) {
  std::vector<Cd> nodes;
  for (std::int32_t i = 0; i < polygon.GetNodeCount(); ++i) nodes.push_back(polygon.GetNode(i));
  return nodes;
}

// An element on a polygon: its point, then the polygon's nodes from any node.
ElementPlace PolyElementPlace(const PolyElement_c& e) {
  ElementPlace p = PointPlace(e, e.GetGroupName(), e.GetTypeName());
  // Replaces the layer that PointPlace took from GetLayer.
  p.layer = e.OwnLayer();
  p.side = e.GetSideKeyword(e.IsTop() ? 1 : 0);
  if (const PolygonBase_c* polygon = e.GetPolygon()) {
    p.on = std::string("on polygon ") + polygon->Key();
    // The ring is put in order by itself and appended, so the element's own point stays first in
    // the key. ElementPlacesOf relies on that when it replaces the front for well area elements.
    // Elements on the same polygon with different points therefore get different keys.
    const std::vector<Cd> ring = HeldKey(NodesOf(*polygon), true);
    p.held.insert(p.held.end(), ring.begin(), ring.end());
  }
  return p;
}

// The nodes of a string: each element's start and anchor, then the last end.
std::vector<Cd> NodesOf(const CurviString_c& s) {
  std::vector<Cd> nodes;
  for (const CurviElement_c* e : s.Elements()) {
    nodes.push_back(e->Start());
    nodes.push_back(e->Anchor());
  }
  // A closed string ends where it starts, so adding its last end would repeat the first node. Two
  // elements give 5 nodes when open and 4 when closed.
  if (!s.Elements().empty() && !s.IsClosed()) nodes.push_back(s.Elements().back()->End());
  return nodes;
}

// The kinds of the engine's line sinks: the keyword of the script, the name, and the value lines
// after the two ends (the label closes the last).
struct LinesinkKind {
  const char* keyword;
  const char* family;
  int valueLines;
};
constexpr LinesinkKind kLinesinkKinds[] = {{"given", "Given Line Sink", 1},
                                           {"head", "Head Line Sink", 1},
                                           {"resistance", "Resistance Line Sink", 2},
                                           {"mresistance", "M-Resistance Line Sink", 3}};

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool ReadPoint(const std::string& line, Cd& point) {
  const std::vector<std::string> words = Words(line);
  if (words.size() != 2) return false;
  char* end = nullptr;
  const double x = std::strtod(words[0].c_str(), &end);
  // The number must use up the whole word, so "12abc" is refused. The point is changed only after
  // both words have been read.
  if (*end != '\0') return false;
  const double y = std::strtod(words[1].c_str(), &end);
  if (*end != '\0') return false;
  point = {x, y};
  return true;
}

void AddEnginePlaces(ArrayContainer_c& lists, std::vector<ElementPlace>& places) {
  for (ElementPlace& p : LinesinkPlacesOf(lists.EngineLinesinkText())) places.push_back(std::move(p));
  const std::int32_t ponds = ENGgvpondcount();
  for (std::int32_t i = 1; i <= ponds; ++i) {
    Cd centre;
    double radius = 0.0, rate = 0.0;
    ENGgvgetpond(i, centre, radius, rate);
    // Radius and rate are not kept: ponds with the same centre get the same key whatever their
    // size. The layer is 1 for each pond.
    places.push_back(Place("pond", "Pond", 1, Shape::kPoint, {centre}));
  }
}

using PlaceKey = std::tuple<std::string, std::int32_t, std::string, std::vector<std::pair<double, double>>>;
PlaceKey KeyOf(const ElementPlace& p) {
  std::vector<std::pair<double, double>> held;
  for (Cd z : p.held) held.emplace_back(z.real(), z.imag());
  // Family, label and polygon name are left out, so a head well added on top of a given well in
  // the same layer still counts as being at a taken place. Coordinates are compared exactly, which
  // is why the held positions are used and not those given.
  return {p.kind, p.layer, p.side, std::move(held)};
}

}  // namespace

bool HoldsElements(const ArrayContainer_c& lists) {
  if (lists.Polygons().Count() > 0 || !lists.CurviStrings().empty() || !lists.Doublets().empty() ||
      !lists.DensityPoints().empty()) {
    return true;
  }
  // The remaining elements sit in the lists by fixed kind or are counted by the engine itself, so
  // empty lists alone do not prove an empty model.
  for (int k = 0; k < kFixedKinds; ++k) {
    if (lists.Fixed(static_cast<FixedKind>(k)).all.Count() > 0) return true;
  }
  return ENGlscount() > 0 || ENGgvpondcount() > 0 || ENGdrcount() > 0 || ENGmhcount() > 0;
}

std::vector<ElementPlace> ElementPlacesOf(ArrayContainer_c& lists) {
  std::vector<ElementPlace> places;
  for (FixedKind kind : kWellKinds) {
    for (const AEMObject_c* o : lists.Fixed(kind).all) {
      const auto* w = static_cast<const Well_c*>(o);
      places.push_back(PointPlace(*w, "well", w->GetTypeName()));
    }
  }
  for (const AEMObject_c* o : lists.Polygons()) {
    const auto* polygon = static_cast<const Polygon_c*>(o);
    // Layer 0 stands for no particular layer; the message text leaves it out. Strings below do the
    // same.
    places.push_back(Place("polygon", std::string("Polygon ") + polygon->Key(), 0, Shape::kNodes, NodesOf(*polygon),
                           true));
  }
  for (FixedKind kind : kPolygonElementKinds) {
    for (const AEMObject_c* o : lists.Fixed(kind).all) places.push_back(PolyElementPlace(*static_cast<const PolyElement_c*>(o)));
  }
  for (const AEMObject_c* o : lists.AquiferPolygons()) {
    places.push_back(PolyElementPlace(*static_cast<const PolyElement_c*>(o)));
  }
  // Well area elements stand at their well, from its top element down.
  for (const AEMObject_c* o : lists.Fixed(FixedKind::kGivenWells).all) {
    const auto* well = static_cast<const GivenWell_c*>(o);
    for (const Warel_c* e = well->GetWarelChain(); e != nullptr; e = e->Below()) {
      ElementPlace p = PolyElementPlace(*e);
      p.at = {well->GetPosition()};
      // PolyElementPlace used the area element's own position. Both the shown and the held point
      // are replaced by the well's, while the polygon's ring stays behind it in the key.
      p.held.front() = ENGheldmapposition(well->GetPosition());
      places.push_back(std::move(p));
    }
  }
  for (const AEMObject_c* o : lists.CurviStrings()) {
    const auto* s = static_cast<const CurviString_c*>(o);
    places.push_back(
        Place("string", std::string("String ") + s->Key(), 0, Shape::kNodes, NodesOf(*s), s->IsClosed()));
    for (const CurviElement_c* e : s->Elements()) {
      for (const CU_c* d : e->DataPoints()) {
        ElementPlace p = PointPlace(*d, "string data point", std::string(d->Kind().panelTitle) + " point");
        p.on = std::string("of ") + s->Key();
        places.push_back(std::move(p));
      }
    }
  }
  for (ElementPlace& p : CurvilinearStringPlacesOf(lists)) places.push_back(std::move(p));
  for (const AEMObject_c* o : lists.Doublets()) {
    const auto* d = static_cast<const Doublet_c*>(o);
    // Those the engine makes along the inhomogeneities come and go with them.
    if (d->IsGenerated()) continue;
    ElementPlace p = Place("doublet", "Doublet", d->GetLayer(), Shape::kLine, {d->GetStart(), d->GetEnd()});
    p.label = d->LabelText();
    places.push_back(std::move(p));
  }
  for (const AEMObject_c* o : lists.DensityPoints()) {
    const auto* d = static_cast<const Density_c*>(o);
    places.push_back(PointPlace(*d, "density point", d->GetTypeName()));
  }
  AddEnginePlaces(lists, places);
  return places;
}

std::vector<ElementPlace> CurvilinearStringPlacesOf(const ArrayContainer_c& lists) {
  std::vector<ElementPlace> places;
  std::int32_t n = 0;
  ENGcusendnumstr(n);
  for (std::int32_t k = 1; k <= n; ++k) {
    std::int32_t geometry = 0, type = 0, layer = 0, points = 0, controls = 0;
    double q = 0.0;
    ENGcusendstr(k, geometry, type, layer, q, points, controls);
    // The engine numbers geometries from 1 and the list counts from 0. An entry whose geometry is
    // not found is skipped.
    const CurviString_c* s = CurviStringAt(lists, static_cast<std::size_t>(geometry - 1));
    if (s == nullptr) continue;
    // The type goes only into the family, so two engine strings of one geometry on the same layer
    // share a key and are told apart by count alone.
    ElementPlace p = Place("curvilinear string", CurviStringFamily(type), layer, Shape::kNodes, NodesOf(*s),
                           s->IsClosed());
    p.on = std::string("of ") + s->Key();
    places.push_back(std::move(p));
  }
  return places;
}

ElementPlace EngineElementPlace(const ArrayContainer_c& lists, std::string family, const std::int32_t* label,
                                std::int32_t length, std::int32_t polygon, Cd at, std::int32_t layer,
                                std::string side) {
  // The kind is left empty for the caller, which must set it before the place can be compared with
  // others.
  ElementPlace p = Place("", std::move(family), layer, Shape::kPoint, {at});
  p.side = std::move(side);
  // The label comes as one character code per integer, of which the low byte is used. Codes 91 65
  // 49 93 32 give "[A1]", since reading stops at the closing bracket. A text without both brackets
  // is dropped, for example "[A1" cut short by the length.
  for (std::int32_t i = 0; i < length && i < kEngineLabelLength; ++i) {
    p.label += static_cast<char>(label[i] & 0xFF);
    if (p.label.back() == ']') break;
  }
  if (p.label.empty() || p.label.front() != '[' || p.label.back() != ']') p.label.clear();
  if (const auto* on = dynamic_cast<const PolygonBase_c*>(lists.PolygonOfEngineNumber(polygon))) {
    p.on = std::string("on polygon ") + on->Key();
  }
  return p;
}

std::vector<ElementPlace> DoubleRootPlacesOf(const ArrayContainer_c& lists) {
  // By the engine's kind numbers, from 1.
  constexpr const char* kFamilies[] = {"Double-Root Crack", "Double-Root Canal", "Double-Root Leaky Wall",
                                       "Double-Root Drain", "Double-Root Impermeable Wall"};
  std::vector<ElementPlace> places;
  std::int32_t label[kEngineLabelLength] = {};
  std::int32_t kind = 0, layer = 0, length = 0;
  Cd z1, z2;
  for (std::int32_t i = 1; ENGdrgetelement(i, kind, layer, z1, z2, label, length); ++i) {
    // A kind outside 1 to 5 gets the general name instead of reading beyond the table.
    const bool known = kind >= 1 && kind <= static_cast<std::int32_t>(std::size(kFamilies));
    ElementPlace p = EngineElementPlace(lists, known ? kFamilies[kind - 1] : "Double-Root Element", label, length,
                                        0, z1, layer);
    p.kind = "double-root element";
    p.shape = Shape::kLine;
    p.at = {z1, z2};
    // The place was built as a point at z1. The key is made again from both ends so that the same
    // element drawn the other way round matches.
    p.held = HeldKey(p.at, false);
    places.push_back(std::move(p));
  }
  return places;
}

std::vector<ElementPlace> MeasuredHeadPlacesOf(const ArrayContainer_c& lists) {
  std::vector<ElementPlace> places;
  std::int32_t label[kEngineLabelLength] = {};
  std::int32_t layer = 0, polygon = 0, length = 0;
  Cd point;
  for (std::int32_t i = 1; ENGmhget(i, layer, point, polygon, label, length); ++i) {
    ElementPlace p = EngineElementPlace(lists, "Measured Head", label, length, polygon, point, layer);
    p.kind = "measured head";
    places.push_back(std::move(p));
  }
  return places;
}

std::vector<ElementPlace> LinesinkPlacesOf(const std::string& script) {
  std::vector<std::string> lines;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<ElementPlace> places;
  // A "layer" line holds for the line sinks after it until the next one; before the first, layer 1
  // applies.
  std::int32_t layer = 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> words = Words(lines[i]);
    if (words.size() == 2 && words[0] == "layer") {
      layer = std::atoi(words[1].c_str());
      continue;
    }
    if (words.size() != 1) continue;
    const auto kind = std::find_if(std::begin(kLinesinkKinds), std::end(kLinesinkKinds),
                                   [&](const LinesinkKind& k) { return words[0] == k.keyword; });
    if (kind == std::end(kLinesinkKinds)) continue;
    Cd z1, z2;
    // Index of the block's last line: keyword, two ends, then the value lines. A "head" at index 4
    // has its ends at 5 and 6 and finishes at 7; an "mresistance" there finishes at 9.
    const std::size_t last = i + 2 + static_cast<std::size_t>(kind->valueLines);
    // A block cut short or with unreadable ends stops the reading; the places found so far are
    // still returned.
    if (last >= lines.size() || !ReadPoint(lines[i + 1], z1) || !ReadPoint(lines[i + 2], z2)) break;
    ElementPlace p = Place("line sink", kind->family, layer, Shape::kLine, {z1, z2});
    const std::vector<std::string> values = Words(lines[last]);
    if (!values.empty() && values.back().front() == '[') p.label = values.back();
    places.push_back(std::move(p));
    // Together with the loop's own step this goes on after the block, so its value lines are not
    // searched for keywords.
    i = last;
  }
  return places;
}

// Compares by count, since several elements may share a key. With one at a key before and three
// after, the second and third in the order of the later list are reported. A key absent before is
// passed over, even when the later list has it twice.
std::vector<ElementPlace> AddedAtTakenPlaces(const std::vector<ElementPlace>& before,
                                             const std::vector<ElementPlace>& after) {
  std::map<PlaceKey, std::int32_t> held;
  for (const ElementPlace& p : before) ++held[KeyOf(p)];
  std::vector<ElementPlace> added;
  std::map<PlaceKey, std::int32_t> seen;
  for (const ElementPlace& p : after) {
    const PlaceKey key = KeyOf(p);
    const auto was = held.find(key);
    if (was == held.end()) continue;
    if (++seen[key] > was->second) added.push_back(p);
  }
  // A curvilinear string named stands for its data points.
  std::vector<std::pair<std::string, std::int32_t>> strings;
  for (const ElementPlace& p : added) {
    if (p.kind == "curvilinear string") strings.emplace_back(p.on, p.layer);
  }
  // A string is matched to its data points by the "of ..." text and the layer, so ElementPlacesOf
  // and CurvilinearStringPlacesOf must go on forming that text alike.
  std::erase_if(added, [&strings](const ElementPlace& p) {
    return p.kind == "string data point" &&
           std::find(strings.begin(), strings.end(), std::pair{p.on, p.layer}) != strings.end();
  });
  return added;
}

std::vector<std::string> AddedAtTakenPlacesLines(const std::vector<ElementPlace>& added) {
  std::vector<std::string> lines;
  char where[200];
  for (const ElementPlace& p : added) {
    std::string line = p.family;
    for (const std::string* part : {&p.label, &p.on}) {
      if (!part->empty()) line += " " + *part;
    }
    // Tested first because the branches below read the first position.
    if (p.at.empty()) {
      where[0] = '\0';
    } else if (p.shape == Shape::kPoint) {
      std::snprintf(where, sizeof where, " at (%.2f, %.2f)", p.at[0].real(), p.at[0].imag());
    } else if (p.shape == Shape::kLine && p.at.size() == 2) {
      std::snprintf(where, sizeof where, " from (%.2f, %.2f) to (%.2f, %.2f)", p.at[0].real(), p.at[0].imag(),
                    p.at[1].real(), p.at[1].imag());
    } else {
      // Takes node shapes, and also a line that does not have exactly two positions. A full line
      // reads like "Head Line Sink [A1] from (0.00, 0.00) to (5.00, 0.00), layer 2".
      std::snprintf(where, sizeof where, " with %d nodes from (%.2f, %.2f)", static_cast<int>(p.at.size()),
                    p.at[0].real(), p.at[0].imag());
    }
    line += where;
    if (p.layer > 0) line += ", layer " + std::to_string(p.layer);
    if (!p.side.empty()) line += " " + p.side;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string AddedAtTakenPlacesText(const std::vector<ElementPlace>& added) {
  // An empty text means that nothing was added at a taken place.
  if (added.empty()) return {};
  std::string text = std::to_string(added.size()) + places_msg::kAddedAgain;
  const std::vector<std::string> lines = AddedAtTakenPlacesLines(added);
  for (std::size_t i = 0; i < lines.size() && i < kPlacesNamed; ++i) text += "\n" + lines[i];
  // The first line counts all the places, and those beyond the limit are summed up here: were the
  // limit 10, 12 places would give ten lines and a remainder of 2.
  if (lines.size() > kPlacesNamed) {
    char more[120];
    std::snprintf(more, sizeof more, places_msg::kMore, static_cast<int>(lines.size() - kPlacesNamed));
    text += "\n";
    text += more;
  }
  return text;
}

}  // namespace aem
