// Well area elements: the leaky multi-aquifer system that a given-discharge well pumps, one element
// per layer boundary that the system spans, each on a polygon around the well. The elements of a
// well form a sequence from the top boundary down; the top element links to the well and the well
// to the top element. The well owns its sequence. The lists check every sequence for gaps and for
// the aquitard data it needs, push the sequences, rebuild them from the engine and write their
// "warel" blocks.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/model/ArrayContainer.hpp"
#include "gui/model/ModelObjects.hpp"

namespace aem {

class GivenWell_c;

namespace warel_msg {
inline constexpr const char* kFirstBoundary =
    "Warels must be added to the boundary either above or below the well layer before they can be added to the "
    "current boundary.";
inline constexpr const char* kEnds =
    "New warels must be added to either the boundary above the top warel or the boundary below the bottom warel.";
inline constexpr const char* kSemiConfined = "Each semi-confined system of well-area elements may have only %d warels.";
inline constexpr const char* kConfined = "Each confined system of well-area elements may have only %d warels.";
inline constexpr const char* kTopUsesResistance =
    "The top well-area element attached to this well uses resistance AT for resistance elements.\n%s";
inline constexpr const char* kAddLeaky =
    "Please add a resistance AT for leaky elements to the boundary below the current boundary.";
inline constexpr const char* kOccupied = "The well already has a well-area element on boundary %d.";
inline constexpr const char* kMissingElements =
    "%d well(s) are missing well-area elements in their sequence - please check your model";
inline constexpr const char* kMissingAT =
    "%d well-area element(s) do not have the proper AT elements present - please check your model";
inline constexpr const char* kCouldNotRetrieve = "Could not retrieve warel %d";
inline constexpr const char* kNoMemory = "No memory available to run command.";
inline constexpr const char* kOnlySelectedWells =
    "Only the well area-elements associated with selected (highlighted) wells have been written.";
inline constexpr const char* kSelectedWellsWritten =
    "The well area-elements associated with selected (highlighted) wells have been written.";
// A sequence the model file leaves out: the well's label, position and layer, then the reasons.
inline constexpr const char* kLeftOut = "the well area elements of the well %s at (%g, %g) on layer %d: %s";
inline constexpr const char* kNoElementOn = "no element on boundary %d";
inline constexpr const char* kNoAquitardDataOn = "no aquitard data for the element on boundary %d";
// Named in the save's refusal.
inline constexpr const char* kUnheld = "well area elements whose well is no given well of the window";
inline constexpr const char* kUnheldFamily = "Well area elements";
}  // namespace warel_msg

class Warel_c : public PolyElement_c {
 public:
  // Layer 0: the caller sets it.
  Warel_c();
  // Unlinks the element; the one below a destroyed top takes over the well.
  ~Warel_c() override;

  // The element's lines of the "warel" block and those of every element below it.
  void Write(std::FILE* file) override;
  // A small circle around the well.
  void DrawShape() override;
  void RedrawShape() override { DrawShape(); }
  void Redraw() override { Draw(); }
  void Draw() override;
  const char* GetTypeName() const override { return type_name::kWarel; }
  std::int32_t GetTypeId() const override { return 32; }
  const char* GetGroupName() const override { return type_name::kWarel; }
  std::int32_t GetChangeCategory() const override { return 10; }
  bool IsOnLayer(std::int32_t layer, std::int32_t top) const override;
  // The element and every one below it, then the well.
  void Put() override;
  std::string GetKeyword() const override { return "warel"; }
  void PutPolygon(PolygonBase_c* polygon) override;
  std::int32_t PutZone(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
  bool IsTop() const override { return m_isTop; }

  // Boundary k is the top of layer k, k + 1 its bottom.
  std::int32_t GetBoundary() const { return m_isTop ? m_layer : m_layer + 1; }
  // The separating bed of the element's boundary.
  std::int32_t GetBed() const { return m_isTop ? m_layer - 1 : m_layer; }
  Warel_c* GetTop();
  Warel_c* GetBottom();
  GivenWell_c* GetWell();
  Warel_c* Above() const { return m_above; }
  Warel_c* Below() const { return m_below; }
  void SetIsTop(bool top);
  // On the top element: the well's sequence starts here.
  void SetWell(GivenWell_c* well);
  void LinkBelow(Warel_c* element);
  void LinkAbove(Warel_c* element);
  bool InsertBelow(Warel_c* element, std::int32_t report);
  bool InsertAbove(Warel_c* element, std::int32_t report);

  // From this element down: the first on the boundary of the layer and side, its polygon, its
  // shape, its drawing, or its selected flag toggled (without a selection list).
  Warel_c* FindAtBoundary(std::int32_t layer, std::int32_t top);
  PolygonBase_c* PolygonAtBoundary(std::int32_t layer, std::int32_t top);
  void DrawShapeAtBoundary(std::int32_t layer, std::int32_t top);
  void DrawAtBoundary(std::int32_t layer, std::int32_t top);
  void ToggleSelectionAtBoundary(std::int32_t layer, std::int32_t top);
  void HighlightChain();
  void UnhighlightChain();
  void SelectChain();
  void DeselectChain();
  // Destroys the selected elements from the bottom up.
  void DeleteSelectedInChain();
  void DrawSelectedInChain();
  bool AllSelected();
  bool AnySelected();
  // Each counts from this element down; a positive count from the top highlights the sequence.
  std::int32_t CountGaps();
  std::int32_t CountMissingAT();
  // The aquitard data the element needs lies at its well: a leaky aquitard on its bed, or for the
  // top element on the top of its layer, resistance and head.
  bool HasAquitardData();
  // The top element has no resistance (0 or less) at the position.
  bool IsConfinedAt(std::complex<double> position);
  bool IsConfined();
  // Reads the engine's well-area well i into this fresh element and the elements below it. False
  // when the element belongs to no well (the caller destroys it).
  bool ReadFromNURVA(std::int32_t i);
  // Points the element at its well without telling the well.
  void LinkWell(GivenWell_c* well) { m_well = well; }
  GivenWell_c* LinkedWell() const { return m_well; }

 private:
  bool m_isTop = false;
  Warel_c* m_above = nullptr;
  Warel_c* m_below = nullptr;
  GivenWell_c* m_well = nullptr;  // the top element's only
};

// [SECTION] The sequence of a given well
bool HasWarels(const GivenWell_c& well);
void HighlightWarels(GivenWell_c& well);
void UnhighlightWarels(GivenWell_c& well);
void SelectWarels(GivenWell_c& well);
void DeselectWarels(GivenWell_c& well);
void DeleteSelectedWarels(GivenWell_c& well);
Warel_c* WarelAt(GivenWell_c& well, std::int32_t layer, std::int32_t top);
PolygonBase_c* WarelPolygonAt(GivenWell_c& well, std::int32_t layer, std::int32_t top);
void ToggleWarelSelection(GivenWell_c& well, std::int32_t layer, std::int32_t top);
void DrawWarelShapeAt(GivenWell_c& well, std::int32_t layer, std::int32_t top);
void RedrawWarelAt(GivenWell_c& well, std::int32_t layer, std::int32_t top);
bool AllWarelsSelected(GivenWell_c& well);
bool AnyWarelSelected(GivenWell_c& well);
std::int32_t CountWarelGaps(GivenWell_c& well);
std::int32_t CountMissingAT(GivenWell_c& well);
bool IsWarelChainHighlighted(const GivenWell_c& well);
// Bottom boundary - top boundary + 1; 0 without a sequence or when the well or its top is
// highlighted.
std::int32_t GetWarelSpan(GivenWell_c& well);
// Attaches the element where its boundary belongs; false (with the popup when report is 1) when it
// may not go there. A refused element stays unattached.
bool AddWarel(GivenWell_c& well, Warel_c* element, std::int32_t report);
void PutWarels(GivenWell_c& well);
void SetupWarelWell(GivenWell_c& well);
void WriteWarels(GivenWell_c& well, std::FILE* file);

// [SECTION] Well area elements in the lists
// Chains the well area elements into the wells' drawing and selection: after UseWells.
void UseWarels(ArrayContainer_c& lists);
// A new element; nullptr with its popup when it cannot be made.
Warel_c* CreateWarel();
void DeleteSelectedWarels(ArrayContainer_c& lists);
// Highlights the sequences with gaps or without their aquitard data (report 1: with the popups);
// the number of such wells and elements.
std::int32_t CheckWellWarels(std::int32_t report);
std::int32_t CheckWellWarels(ArrayContainer_c& lists, std::int32_t report);
void PutWarels(ArrayContainer_c& lists);
void GetWarels(ArrayContainer_c& lists);
std::int32_t CountWarels(const ArrayContainer_c& lists);
std::int32_t CountWarelSequences(const ArrayContainer_c& lists, bool selectedOnly);
// The sequences the writer leaves out (after the check, without its popups), one line each with
// the well and what the sequence lacks; only selected wells for a selection.
std::vector<std::string> WarelsLeftOut(ArrayContainer_c& lists, bool selectedOnly);
void WriteWarels(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer);
void WriteSelectedWarels(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer);
// The element of every given well's sequence on the active boundary (pen 10), and the selected ones.
void DrawWarels(ArrayContainer_c& lists);
void DrawSelectedWarels(ArrayContainer_c& lists);

}  // namespace aem
