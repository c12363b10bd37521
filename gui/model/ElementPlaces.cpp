#include "gui/model/ElementPlaces.hpp"

#include <cstdio>
#include <map>
#include <tuple>

#include "gui/core/EngineRoutines.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/model/DensityPoints.hpp"
#include "gui/model/Wells.hpp"

namespace aem {

namespace {

constexpr FixedKind kWellKinds[] = {FixedKind::kGivenWells, FixedKind::kHeadWells, FixedKind::kTheisWells,
                                    FixedKind::kMultiWells};

ElementPlace PlaceOf(const Element_c& e, std::string family, std::complex<double> position) {
  ElementPlace p;
  p.family = std::move(family);
  p.layer = e.GetLayer();
  p.position = position;
  p.held = ENGheldmapposition(position);
  p.label = e.LabelText();
  return p;
}

using PlaceKey = std::tuple<std::string, std::int32_t, double, double>;
PlaceKey KeyOf(const ElementPlace& p) { return {p.family, p.layer, p.held.real(), p.held.imag()}; }

}  // namespace

bool HoldsElements(const ArrayContainer_c& lists) {
  if (lists.Polygons().Count() > 0 || !lists.CurviStrings().empty() || !lists.Doublets().empty() ||
      !lists.DensityPoints().empty()) {
    return true;
  }
  for (int k = 0; k < kFixedKinds; ++k) {
    if (lists.Fixed(static_cast<FixedKind>(k)).all.Count() > 0) return true;
  }
  return false;
}

std::vector<ElementPlace> ElementPlacesOf(const ArrayContainer_c& lists) {
  std::vector<ElementPlace> places;
  for (FixedKind kind : kWellKinds) {
    for (const AEMObject_c* o : lists.Fixed(kind).all) {
      const auto* w = static_cast<const Well_c*>(o);
      places.push_back(PlaceOf(*w, w->GetTypeName(), w->GetPosition()));
    }
  }
  for (const AEMObject_c* o : lists.CurviStrings()) {
    const auto* s = static_cast<const CurviString_c*>(o);
    for (const CurviElement_c* e : s->Elements()) {
      for (const CU_c* d : e->DataPoints()) {
        places.push_back(PlaceOf(*d, std::string(d->Kind().panelTitle) + " point of " + s->Key(), d->GetPosition()));
      }
    }
  }
  for (const AEMObject_c* o : lists.DensityPoints()) {
    const auto* d = static_cast<const Density_c*>(o);
    places.push_back(PlaceOf(*d, d->GetTypeName(), d->GetPosition()));
  }
  return places;
}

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
  return added;
}

std::vector<std::string> AddedAtTakenPlacesLines(const std::vector<ElementPlace>& added) {
  std::vector<std::string> lines;
  char line[200];
  for (const ElementPlace& p : added) {
    std::snprintf(line, sizeof line, "%s%s%s at (%.2f, %.2f), layer %d", p.family.c_str(), p.label.empty() ? "" : " ",
                  p.label.c_str(), p.position.real(), p.position.imag(), p.layer);
    lines.emplace_back(line);
  }
  return lines;
}

std::string AddedAtTakenPlacesText(const std::vector<ElementPlace>& added) {
  if (added.empty()) return {};
  std::string text = std::to_string(added.size()) + places_msg::kAddedAgain;
  const std::vector<std::string> lines = AddedAtTakenPlacesLines(added);
  for (std::size_t i = 0; i < lines.size() && i < kPlacesNamed; ++i) text += "\n" + lines[i];
  if (lines.size() > kPlacesNamed) {
    char more[120];
    std::snprintf(more, sizeof more, places_msg::kMore, static_cast<int>(lines.size() - kPlacesNamed));
    text += "\n";
    text += more;
  }
  return text;
}

}  // namespace aem
