// String data points: the points along a curvilinear element that give its string the boundary
// condition of one layer. Ten kinds, one per engine boundary type (1 leaky wall .. 10
// multi-resistance); CreateCUObject is the only way to make one. A data point belongs to one
// element, which keeps it ordered by its fraction of the element's length.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <cstdio>

#include "gui/model/ModelObjects.hpp"

namespace aem {

class CurviElement_c;
class CurviString_c;

// The eight values that travel with a data point between the front end and the engine, in the
// order of the engine's routines.
enum CUSlot : int {
  kCUResistance1,
  kCUResistance2,
  kCUWidth,
  kCUPorosity,
  kCUTransmissivity,
  kCUDischarge,
  kCUHead,
  kCUSeparatingHead,
  kCUSlots
};

// The defaults of new data points, in single precision, edited in the "+SD" options. Owned by the
// data-point kind (StringDataPoints.cpp); one for the process, never reset.
struct CUDefaults {
  float width = 1.0f;
  float leakyResistance = 1000.0f, leakyPorosity = 0.3f;
  float crackTransmissivity = 100.0f, crackPorosity = 0.3f;
  float qdrainDischarge = 10.0f;
  float headHead = 20.0f;
  float givenStrength = 1.0f;
  float ldisDischarge = 1.0f;
  float resResistance = 1000.0f, resHead = 20.0f;
  float mresResistance1 = 1000.0f, mresResistance2 = 2000.0f, mresSeparatingHead = 10.0f, mresHead = 20.0f;
};
CUDefaults& CUDefaultsOf();

// One value field of a kind's property panel.
struct CUField {
  const char* label;
  int slot;  // a CUSlot; -1: the total discharge
};

// What a kind is: its type id (the engine's boundary type), names, panel and the slots it carries.
struct CUKind {
  std::int32_t type;
  const char* className;
  const char* typeName;
  const char* panelTitle;
  std::array<CUField, 5> fields;  // after the coordinates; label nullptr ends the list
  std::array<bool, kCUSlots> carries;
};
// nullptr outside 1..10.
const CUKind* FindCUKind(std::int32_t type);

class CU_c : public Element_c {
 public:
  ~CU_c() override;
  void Write(std::FILE* file) override;
  void DrawShape() override;
  void RedrawShape() override { DrawShape(); }
  void Redraw() override { Draw(); }
  void Draw() override;
  const char* GetTypeName() const override { return m_kind->typeName; }
  std::int32_t GetTypeId() const override { return m_kind->type; }
  const char* GetGroupName() const override { return "CU"; }
  std::int32_t GetChangeCategory() const override { return 6; }
  bool IsOnLayer(std::int32_t layer, std::int32_t) const override { return m_layer == layer; }
  void Highlight() override;
  void Unhighlight() override;
  void PopupModal(PanelDrawer& panels) override;
  // Into the curvilinear string that the hand-over is building; the engine's position comes back.
  void Put() override;
  bool IsNear(std::complex<double> point, double distance) const override;
  // Data point n (from 1) of the engine's curvilinear string s (from 1).
  virtual void ReadFromNURVA(std::int32_t s, std::int32_t n);

  const CUKind& Kind() const { return *m_kind; }
  std::complex<double> GetPosition() const { return m_position; }
  void SetPosition(std::complex<double> position);
  CurviElement_c* GetElement() const { return m_element; }
  // A different element takes the data point into its list.
  void SetElement(CurviElement_c* element);
  double GetFraction() const { return m_fraction; }
  void SetFraction(double fraction);
  double GetTotalDischarge() const { return m_totalDischarge; }
  // Also the string's total discharge on the point's layer (and so every qdrain point's there).
  void SetTotalDischarge(double q);
  double Value(int slot) const { return slot == kCUWidth ? m_width : m_values[slot]; }
  void SetValue(int slot, double value);
  CurviString_c* String() const;
  const std::array<double, kCUSlots>& Values() const { return m_values; }
  // Without marking the point changed: the position as edited in its panel, the point's own total
  // discharge (not the string's), and the element forgotten before the element lets it go.
  void PlaceAt(std::complex<double> position) { m_position = position; }
  void StoreTotalDischarge(double q) { m_totalDischarge = q; }
  void DetachFromElement() { m_element = nullptr; }

 private:
  std::complex<double> m_position{0.0, 0.0};
  CurviElement_c* m_element = nullptr;  // not owned
  double m_width = 1.0;
  double m_fraction = 0.5;
  std::array<double, kCUSlots> m_values{};
  double m_totalDischarge = 0.0;
  const CUKind* m_kind;

 protected:
  explicit CU_c(std::int32_t type);
};

class CULeaky_c : public CU_c {
 public:
  CULeaky_c() : CU_c(1) {}
};
class CUImperm_c : public CU_c {
 public:
  CUImperm_c() : CU_c(2) {}
};
class CUCrack_c : public CU_c {
 public:
  CUCrack_c() : CU_c(3) {}
};
class CUDrain_c : public CU_c {
 public:
  CUDrain_c() : CU_c(4) {}
};
class CUQDrain_c : public CU_c {
 public:
  CUQDrain_c() : CU_c(5) {}
};
class CUHead_c : public CU_c {
 public:
  CUHead_c() : CU_c(6) {}
};
class CUGiven_c : public CU_c {
 public:
  CUGiven_c() : CU_c(7) {}
};
class CULDis_c : public CU_c {
 public:
  CULDis_c() : CU_c(8) {}
};
class CURes_c : public CU_c {
 public:
  CURes_c() : CU_c(9) {}
};
class CUMRes_c : public CU_c {
 public:
  CUMRes_c() : CU_c(10) {}
};

// A new data point of the type with the current defaults; nullptr outside 1..10.
CU_c* CreateCUObject(std::int32_t type);

// The values a data point panel edits (single precision, as the panel holds them). A data point's
// label is not among them: neither the engine nor the model file's data point line keeps one.
struct CUEdits {
  std::complex<double> position;
  std::array<float, kCUSlots> values{};
  float totalDischarge = 0.0f;
};
CUEdits EditsOf(const CU_c& point);
// The panel's OK: each value that does not print alike with the stored one (IsSameValue) is stored
// and marks the point changed; a new total discharge goes to the string.
void ApplyDataPointEdits(CU_c& point, const CUEdits& edits, std::complex<double> keptPosition);

}  // namespace aem
