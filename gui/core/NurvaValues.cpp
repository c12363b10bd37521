/*
 * Reads the engine's layer state afresh through the ENG wrappers and keeps a separate set of
 * change flags for the model's categories. Layer and boundary setters compare against that live
 * state first, so a request for what is already set does not reach the engine. Marking a category
 * raises its own flag and those listed with it, while clearing lowers one flag. The free functions
 * convert between layers, boundaries and separating beds by arithmetic alone, asserting that the
 * pair fits.
 */
#include "gui/core/NurvaValues.hpp"

#include <algorithm>

#include "gui/core/Assert.hpp"
#include "gui/core/ConsoleState.hpp"
#include "gui/core/EngineRoutines.hpp"

namespace aem {

namespace {

// Position of a category's flag in m_changed; -1 for categories without a flag.
int FlagIndex(std::int32_t category) {
  // Categories 2..10 take slots 0..8, and 12 takes slot 9, which closes the gap left by 11.
  if (category >= 2 && category <= 10) return category - 2;
  if (category == 12) return 9;
  return -1;
}

// The flags set when a category is marked (the category first), ended by 0.
const std::int32_t* Cascade(std::int32_t category) {
  // Lists are not followed further: marking category 8 sets 8 and 7 and stops there, so each list
  // must name everything it affects. The 0 at the end stops the loop in MarkChanged.
  static const std::int32_t polygons[] = {2, 4, 5, 7, 8, 10, 0};
  static const std::int32_t wells[] = {3, 10, 0};
  static const std::int32_t varels[] = {4, 0};
  static const std::int32_t aquitards[] = {5, 4, 10, 0};
  static const std::int32_t curvilinear[] = {6, 0};
  static const std::int32_t doublets[] = {7, 0};
  static const std::int32_t aquifers[] = {8, 7, 0};
  static const std::int32_t density[] = {9, 0};
  static const std::int32_t warels[] = {10, 0};
  static const std::int32_t reference[] = {12, 0};
  switch (category) {
    case kChangePolygons: return polygons;
    case kChangeWells: return wells;
    case kChangeVarels: return varels;
    case kChangeAquitards: return aquitards;
    case kChangeCurvilinear: return curvilinear;
    case kChangeDoublets: return doublets;
    case kChangeAquifers: return aquifers;
    case kChangeDensity: return density;
    case kChangeWarels: return warels;
    case kChangeReference: return reference;
    default: return nullptr;
  }
}

}  // namespace

// [SECTION] Free functions
std::string ATop(const std::int32_t& layer, const std::int32_t& boundary) {
  AEM_ASSERT(boundary == layer || boundary == layer + 1);
  return boundary == layer ? "top" : "bottom";
}

std::int32_t LTop(std::int32_t iQuesSBed, std::int32_t iQuesLayer) {
  AEM_ASSERT(iQuesSBed == iQuesLayer - 1 || iQuesSBed == iQuesLayer);
  return iQuesSBed == iQuesLayer - 1 ? 1 : 0;
}

std::int32_t SBed(bool upper, std::int32_t iQuesLayer) {
  // For layer 1 the upper bed is 0, which is a valid result. LTop reverses this: layer 3 with
  // upper gives bed 2, and LTop(2, 3) gives 1.
  AEM_ASSERT(iQuesLayer > 0 && iQuesLayer <= ENGmaxlayers());
  return upper ? iQuesLayer - 1 : iQuesLayer;
}

// The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when its bounds
// are reversed.
std::int32_t ClampLayersToShow(std::int32_t n) { return std::clamp(n, 1, std::max(1, ENGmaxlayers())); }

// [SECTION] Values_c
Values_c::Values_c(const EngineBusy* busy, CommandPrompt* prompt) : m_busy(busy), m_prompt(prompt) {}

Values_c::~Values_c() = default;

std::int32_t Values_c::INumOfLayers() const { return ENGlayercount(); }
std::int32_t Values_c::IMaxNumOfLayers() const { return ENGmaxlayers(); }
std::int32_t Values_c::Layer() const { return ENGactivelayer(); }
std::int32_t Values_c::Boundary() const { return ENGleakageboundary(); }
bool Values_c::IsBoundaryTop() const { return ENGlfupperboundary(); }
std::string Values_c::BoundarySide() const { return IsBoundaryTop() ? "top" : "bottom"; }

std::int32_t Values_c::SBed() {
  m_iSBed = aem::SBed(IsBoundaryTop(), Layer());
  return m_iSBed;
}

void Values_c::PutILayer(std::int32_t iNewLayer) {
  if (iNewLayer == Layer()) return;
  std::int32_t iLayerIn = iNewLayer;
  ENGsetactivelayer(iLayerIn, false, false);
  AEM_ASSERT(iNewLayer == iLayerIn);
  if (m_prompt != nullptr) m_prompt->DisplayCommandPrompt();
}

void Values_c::PutBoundary(std::int32_t newBoundary) {
  AEM_ASSERT(newBoundary != 0 && newBoundary <= INumOfLayers() + 1);
  AEM_ASSERT(newBoundary == Layer() || newBoundary == Layer() + 1);
  // The engine is given a side, not a boundary number: with layer 3 active, boundary 3 becomes 1
  // and boundary 4 becomes 0.
  std::int32_t upper = newBoundary == Layer() ? 1 : 0;
  if ((upper == 1) != IsBoundaryTop()) ENGsetleakageboundary(upper, false);
}

void Values_c::MarkChanged(std::int32_t category) {
  // Counted before the early returns, so the count grows even when no flag changes.
  ++m_markCount;
  if (category == 0) return;
  if (m_busy != nullptr && m_busy->InsideEngine()) return;
  const std::int32_t* cascade = Cascade(category);
  if (cascade == nullptr) return;
  // FlagIndex needs no check here because every category in the lists has a flag; ClearChanged and
  // IsChanged take the caller's number and must test for -1.
  for (; *cascade != 0; ++cascade) m_changed[FlagIndex(*cascade)] = true;
}

void Values_c::ClearChanged(std::int32_t category) {
  const int i = FlagIndex(category);
  if (i >= 0) m_changed[i] = false;
}

bool Values_c::IsChanged(std::int32_t category) const {
  const int i = FlagIndex(category);
  return i >= 0 && m_changed[i];
}

bool Values_c::AnyChanged() const {
  return std::any_of(std::begin(m_changed), std::end(m_changed), [](bool f) { return f; });
}

double Values_c::ElementDefault(int i) const {
  AEM_ASSERT(i >= 1 && i <= kElementDefaults);
  return m_elementDefaults[i - 1];
}

}  // namespace aem
