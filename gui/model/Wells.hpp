// Wells: given-discharge, head-specified, multi-aquifer and transient (Theis) wells, their push
// into and rebuild from the engine, selection, drawing, property panels (the drawing of the panels
// is WellPanel.cpp) and their blocks of the model file. The wells live in the model lists' four
// well lists; UseWells fills the well kind's handler table.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "gui/model/ArrayContainer.hpp"
#include "gui/model/ModelObjects.hpp"

namespace aem {

class Warel_c;

namespace well_msg {
inline constexpr const char* kTooMany = "The maximum number of Wells (%d) has been exceeded.";
inline constexpr const char* kGivenTitle = "Given-Strength Well";
inline constexpr const char* kHeadTitle = "Head-Specified Well";
}  // namespace well_msg

inline constexpr double kDefaultWellRadius = 0.01;

class Well_c : public Point_c {
 public:
  ~Well_c() override;
  void DrawShape() override;
  void RedrawShape() override { DrawShape(); }
  void Redraw() override { Draw(); }
  void Draw() override;
  const char* GetGroupName() const override { return "Well"; }
  std::int32_t GetChangeCategory() const override { return kChangeWellsCategory; }
  bool IsOnLayer(std::int32_t layer, std::int32_t /*top*/) const override { return m_layer == layer; }
  // Stored, and the well marked changed, unless it prints alike with six digits.
  void SetRadius(double radius);
  double GetRadius() const { return m_radius; }

  static constexpr std::int32_t kChangeWellsCategory = 3;

 protected:
  double m_radius = kDefaultWellRadius;
};

class GivenWell_c : public Well_c {
 public:
  ~GivenWell_c() override;
  void Write(std::FILE* file) override;
  const char* GetTypeName() const override { return type_name::kGivenWell; }
  std::int32_t GetTypeId() const override { return 11; }
  void PopupModal(PanelDrawer& panels) override;
  void Put() override;
  std::string GetKeyword() const override { return "given"; }
  virtual void ReadFromNURVA(std::int32_t i);
  virtual void SetDefaults();

  void SetDischarge(double discharge);
  double GetDischarge() const { return m_discharge; }
  // The top element of the well's well-area-element sequence (not owned as a list).
  void SetWarelChain(Warel_c* chain);
  Warel_c* GetWarelChain() const { return m_warelChain; }
  // Destroys the well's well area elements (Warels.cpp).
  void DestroyWarelChain();
  // The well, and its well area element on the active side of the well's layer with that
  // element's polygon (Warels.cpp).
  void Highlight() override;
  void Unhighlight() override;

 protected:
  Warel_c* m_warelChain = nullptr;
  double m_discharge = 0.0;
};

class MWell_c : public GivenWell_c {
 public:
  ~MWell_c() override;
  void Write(std::FILE* file) override;
  const char* GetTypeName() const override { return type_name::kMultiWell; }
  std::int32_t GetTypeId() const override { return 30; }
  bool IsOnLayer(std::int32_t layer, std::int32_t /*top*/) const override { return ScreensLayer(layer); }
  void Put() override;
  std::string GetKeyword() const override { return "multi"; }
  void ReadFromNURVA(std::int32_t i) override;
  void SetDefaults() override;
  // The well screens layers m_layer to m_layer + m_layerCount - 1.
  bool ScreensLayer(std::int32_t layer) const { return m_layer <= layer && m_layer + m_layerCount - 1 >= layer; }
  std::int32_t GetLayerCount() const { return m_layerCount; }
  void SetLayerCount(std::int32_t count) { SetField(m_layerCount, count); }

 private:
  std::int32_t m_layerCount = 0;
};

class HeadWell_c : public Well_c {
 public:
  ~HeadWell_c() override;
  void Write(std::FILE* file) override;
  const char* GetTypeName() const override { return type_name::kHeadWell; }
  std::int32_t GetTypeId() const override { return 12; }
  void PopupModal(PanelDrawer& panels) override;
  void Put() override;
  std::string GetKeyword() const override { return "head"; }
  void ReadFromNURVA(std::int32_t i);
  void SetDefaults();
  void SetHead(double head);
  double GetHead() const { return m_head; }

 private:
  double m_head = 0.0;
};

class TheissWell_c : public Well_c {
 public:
  ~TheissWell_c() override;
  void Write(std::FILE* file) override;
  const char* GetTypeName() const override { return type_name::kTheisWell; }
  std::int32_t GetTypeId() const override { return 38; }
  void Put() override;
  std::string GetKeyword() const override { return "Theiss"; }
  void ReadFromNURVA(std::int32_t i);
  void SetDefaults();
  double GetDischarge() const { return m_discharge; }
  double GetStorage() const { return m_storage; }
  double GetStartTime() const { return m_startTime; }
  // A different value marks the well changed.
  void SetDischarge(double discharge) { SetField(m_discharge, discharge); }
  void SetStorage(double storage) { SetField(m_storage, storage); }
  void SetStartTime(double time) { SetField(m_startTime, time); }

 private:
  double m_discharge = 0.0;
  double m_storage = 0.3;
  double m_startTime = 0.0;
};

// [SECTION] Property panels
// The panel's fields as typed: numbers as text, so that what is not a number can be refused.
struct WellPanelFields {
  std::complex<double> position;
  std::string label;
  std::string radius;
  std::string value;  // strength or head
};
// The fields of a well as its panel opens ("%.3f" numbers).
WellPanelFields WellPanelFieldsOf(const Well_c& well);
// OK of the panel: the fields into the well (numbers in single precision), or false with the
// reason in error and nothing changed.
bool ApplyWellPanel(Well_c& well, const WellPanelFields& fields, std::string& error);
// A number field of a panel: false for text that is not one number (read whole, as the engine's
// numbers are: ReadNumberText) or that single precision does not hold.
bool ParsePanelNumber(const std::string& text, double& value);

// [SECTION] Well operations of the lists
// Fills the well kind's handler table of the lists.
void UseWells(ArrayContainer_c& lists);
void PutWells(ArrayContainer_c& lists);
void GetWells(ArrayContainer_c& lists);
// May one more well be added: false, with its "Error" popup, past 2001 wells or the engine's limit.
bool CheckWellLimit(ArrayContainer_c& lists, const std::string& typeName);
// The lists' total-well counter (numbers new wells' labels; never lowered by a deletion).
std::int32_t& WellTotal(ArrayContainer_c& lists);
// Unlisted (UnlistFixed) and destroyed; false when not listed.
bool DeleteWell(ArrayContainer_c& lists, Well_c* well);
void DeleteSelectedWells(ArrayContainer_c& lists);
bool SelectGivenWell(ArrayContainer_c& lists, GivenWell_c* well);
bool SelectWellAt(ArrayContainer_c& lists, std::complex<double> point, double tolerance);
void DrawWells(ArrayContainer_c& lists);
void DrawSelectedWells(ArrayContainer_c& lists);
GivenWell_c* FindGivenWell(ArrayContainer_c& lists, std::int32_t layer, std::complex<double> position,
                           double discharge, double radius);
// A new default well of the kind appended to its kind list (nullptr when the list is full or the
// kind is not a well kind).
Well_c* AddWell(ArrayContainer_c& lists, FixedKind kind);
// The wells' blocks of one layer, all wells or the selected ones (no Theis wells then).
void WriteWells(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly);

}  // namespace aem
