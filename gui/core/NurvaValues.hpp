// The layer value cache: the engine's layer state read live through the wrappers, the change
// flags of the model's categories, and the defaults that element tools give new elements.
//
// Layers are 1-based; boundary k is the top of layer k, k + 1 its bottom; separating bed k lies
// between layers k and k + 1.
#pragma once

#include <cstdint>
#include <string>

namespace aem {

class EngineBusy;
class CommandPrompt;

// Change categories. There is no category 1 or 11.
enum ChangeCategory : std::int32_t {
  kChangePolygons = 2,
  kChangeWells = 3,
  kChangeVarels = 4,
  kChangeAquitards = 5,
  kChangeCurvilinear = 6,
  kChangeDoublets = 7,
  kChangeAquifers = 8,
  kChangeDensity = 9,
  kChangeWarels = 10,
  kChangeReference = 12,
};
inline constexpr int kChangeCategoryCount = 10;

// "top" when boundary == layer, "bottom" when boundary == layer + 1; any other pair fails the
// assertion.
std::string ATop(const std::int32_t& layer, const std::int32_t& boundary);
// 1 when the bed lies above the layer (bed == layer - 1), 0 when below (bed == layer); any other
// pair fails the assertion.
std::int32_t LTop(std::int32_t bed, std::int32_t layer);
// The separating bed at the top (upper) or bottom of the layer; the layer must be 1..ENGmaxlayers.
std::int32_t SBed(bool upper, std::int32_t layer);
// A number of layer rows to show, brought into 1..ENGmaxlayers.
std::int32_t ClampLayersToShow(std::int32_t n);

class Values_c {
 public:
  // busy: the console's busy flag (marks are ignored while it is set); prompt: shown after the
  // active layer changed. Either may be null (never busy; no prompt). Neither is owned.
  explicit Values_c(const EngineBusy* busy = nullptr, CommandPrompt* prompt = nullptr);
  virtual ~Values_c();

  // [SECTION] Layer state, read from the engine on every call
  std::int32_t INumOfLayers() const;
  std::int32_t IMaxNumOfLayers() const;
  std::int32_t Layer() const;
  // The leakage boundary: Layer() for its top, Layer() + 1 for its bottom.
  std::int32_t Boundary() const;
  bool IsBoundaryTop() const;
  std::string BoundarySide() const;
  // The separating bed of the leakage boundary; kept in m_iSBed as well.
  std::int32_t SBed();
  // Makes the layer active without asking; the engine must take it as given.
  void PutILayer(std::int32_t iNewLayer);
  // Makes boundary the leakage boundary: it must be the active layer's top or bottom.
  void PutBoundary(std::int32_t newBoundary);

  // [SECTION] Change flags
  // Marks the category and its cascade; ignored for 0, for unknown categories and while the
  // engine runs a command.
  void MarkChanged(std::int32_t category);
  // Clears that category's own flag only.
  void ClearChanged(std::int32_t category);
  bool IsChanged(std::int32_t category) const;
  bool AnyChanged() const;
  // Calls of MarkChanged so far (counted also when ignored).
  std::uint64_t MarkCount() const { return m_markCount; }

  // [SECTION] Element defaults, handed out as given (1-based: 1..kElementDefaults)
  static constexpr int kElementDefaults = 11;
  double ElementDefault(int i) const;

  // The last result of SBed().
  std::int32_t LastSBed() const { return m_iSBed; }

  // [SECTION] Settings of new elements and the curvilinear tools
  // A new doublet takes the order and the overspecification truncated to an integer.
  std::int32_t DoubletOrder() const { return m_doubletOrder; }
  double DoubletOverspec() const { return m_doubletOverspec; }
  // A new curvilinear element takes both.
  std::int32_t CurviOrder() const { return m_curviOrder; }
  double CurviOverspec() const { return m_curviOverspec; }
  // 1 while a curvilinear tool is the current tool; its details are shown with it.
  std::int32_t CurviToolActive() const { return m_curviToolActive; }
  std::int32_t CurviDetails() const { return m_curviDetails; }
  void SetCurviToolActive(std::int32_t on) {
    m_curviToolActive = on;
    m_curviDetails = on;
  }

 private:
  std::uint64_t m_markCount = 0;
  const EngineBusy* m_busy = nullptr;
  CommandPrompt* m_prompt = nullptr;

  // Three words, all 1 at start; the second holds the last result of SBed().
  std::int32_t m_firstWord = 1;
  std::int32_t m_iSBed = 1;
  std::int32_t m_thirdWord = 1;
  // Element defaults: the varel tool gives one kind of new varel the second to fourth values,
  // another the sixth and fifth, a third the first.
  double m_elementDefaults[kElementDefaults] = {0.001, 5.0, 1000.0, 20.0, 1000.0, 0.3,
                                                0.0,   0.0, 1000.0, 20.0, 1000.0};
  std::int32_t m_elementDefaultWords[3] = {0, 0, 0};
  // 1 while a curvilinear tool is the current tool.
  std::int32_t m_curviToolActive = 0;
  // Change flags of categories 2..10 and 12, in that order, 0 or 1.
  bool m_changed[kChangeCategoryCount] = {};
  // A new doublet takes the order and the overspecification truncated to an integer.
  std::int32_t m_doubletOrder = 6;
  double m_doubletOverspec = 4.0;
  // A new curvilinear element takes both.
  std::int32_t m_curviOrder = 6;
  double m_curviOverspec = 4.0;
  std::int32_t m_curviSetting = 0;
  std::int32_t m_wordOne = 1;
  std::int32_t m_wordZero = 0;
  // Set and cleared together with m_curviToolActive.
  std::int32_t m_curviDetails = 0;
};

}  // namespace aem
