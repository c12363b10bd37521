// Aquitard data points: measured resistances, heads and leakages on a polygon of a layer boundary,
// from which the engine interpolates the aquitard there. Five kinds: resistance, head and multi
// kinds on the top or bottom of a layer, leaky points on a separating bed. The model lists own them
// in five kind lists; the lists push them polygon by polygon as zones and points, rebuild them from
// the engine and write their "atard" blocks. The panels' drawing is AquitardPanel.cpp.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gui/model/ArrayContainer.hpp"
#include "gui/model/ModelObjects.hpp"

namespace aem {

namespace aquitard_msg {
inline constexpr const char* kMaxPoints = "The maximum number of Aquitard elements is %d.";
inline constexpr const char* kMaxNodes =
    "The maximum number of nodes for polygons associated with Aquitard elements is %d.";
inline constexpr const char* kMaxPolygons =
    "The maximum number of polygons that can be associated with Aquitard elements is %d.";
inline constexpr const char* kCannotAllocate = "Could not Allocate Aquitard element.";
inline constexpr const char* kResistanceTitle = "Surface Resistance Aquitard";
inline constexpr const char* kHeadTitle = "Surface Head Aquitard";
inline constexpr const char* kLeakyTitle = "Layer Leakage Aquitard";
}  // namespace aquitard_msg

// Engine kind codes.
inline constexpr std::int32_t kAtKindResistance = 1;
inline constexpr std::int32_t kAtKindLeakage = 2;
inline constexpr std::int32_t kAtKindMResistance = 3;
inline constexpr std::int32_t kAtKindHead = 4;
inline constexpr std::int32_t kAtKindMHead = 5;
inline constexpr std::int32_t kAquitardListCapacity = 4001;

// Defaults of new points, edited in the aquitard tool's options. Owned by the aquitard kind
// (Aquitards.cpp); one for the process, never reset.
struct AquitardDefaults {
  float delta = 0.0f;
  float rResistance = 1000.0f;
  float head = 20.0f;
  float lResistance = 1000.0f;
};
AquitardDefaults& AquitardDefaultsOf();

class AT_c : public PolyElement_c {
 public:
  AT_c();
  void DrawShape() override;
  void RedrawShape() override { DrawShape(); }
  void Redraw() override { Draw(); }
  void Draw() override;
  const char* GetGroupName() const override { return "AT"; }
  std::int32_t GetChangeCategory() const override { return 5; }
  bool IsOnLayer(std::int32_t layer, std::int32_t top) const override;
  void PutPolygon(PolygonBase_c* polygon) override;
  // The engine's zone of the polygon with engine number index + 1 on the layer (or bed).
  std::int32_t PutZone(std::int32_t layer, std::int32_t index, std::int32_t top) override;
  bool IsTop() const override { return m_boundary != 0; }
  // The engine's kind code.
  virtual std::int32_t EngineKind() const = 0;
  // Fills the point from the engine's point i (from 1) of its kind.
  virtual void FetchFromEngine(std::int32_t i) = 0;
  double GetDelta() const { return m_delta; }
  std::int32_t GetBoundaryValue() const { return m_boundary; }
  // A different value marks the point changed.
  void SetDelta(double delta) { SetField(m_delta, delta); }
  void SetBoundaryValue(std::int32_t boundary) { SetField(m_boundary, boundary); }

 protected:
  double m_delta = 0.0;
  // Top 1, bottom 0; the leaky kind: its separating bed.
  std::int32_t m_boundary = 1;

  // What every kind's destructor does first.
  void Release();
  void PutValues(const double* first, const double* second, std::int32_t count, double value);
};

// A point with one value: the resistance or the head.
class ATSingle_c : public AT_c {
 public:
  void Write(std::FILE* file) override;
  void Put() override;
  void FetchFromEngine(std::int32_t i) override;
  double GetValue() const { return m_value; }
  // A different value marks the point changed.
  void SetValue(double value) { SetField(m_value, value); }

 protected:
  double m_value = 0.0;
};

class ATRes_c : public ATSingle_c {
 public:
  ATRes_c();
  ~ATRes_c() override;
  const char* GetTypeName() const override { return type_name::kResistanceAT; }
  std::int32_t GetTypeId() const override { return 19; }
  void PopupModal(PanelDrawer& panels) override;
  std::string GetKeyword() const override { return "rresistivity"; }
  std::int32_t EngineKind() const override { return kAtKindResistance; }
};

class ATLeaky_c : public ATSingle_c {
 public:
  ATLeaky_c();
  ~ATLeaky_c() override;
  const char* GetTypeName() const override { return type_name::kLeakyAT; }
  std::int32_t GetTypeId() const override { return 20; }
  bool IsOnLayer(std::int32_t layer, std::int32_t top) const override;
  void PopupModal(PanelDrawer& panels) override;
  void Put() override;
  // The bed.
  std::int32_t GetLayer() const override { return m_boundary; }
  void SetLayer(std::int32_t bed) override;
  std::string GetKeyword() const override { return "lresistivity"; }
  bool IsTop() const override { return false; }
  std::int32_t EngineKind() const override { return kAtKindLeakage; }
  void FetchFromEngine(std::int32_t i) override;
};

class ATHead_c : public ATSingle_c {
 public:
  ATHead_c();
  ~ATHead_c() override;
  const char* GetTypeName() const override { return type_name::kHeadAT; }
  std::int32_t GetTypeId() const override { return 21; }
  void PopupModal(PanelDrawer& panels) override;
  std::string GetKeyword() const override { return "fhead"; }
  std::int32_t EngineKind() const override { return kAtKindHead; }
};

// A point with (value, separating head) pairs; given by command only.
class ATMulti_c : public AT_c {
 public:
  ATMulti_c();
  void Write(std::FILE* file) override;
  void Put() override;
  void FetchFromEngine(std::int32_t i) override;
  // Pair i's values; 0 beyond what is stored.
  double Value(std::int32_t i) const;
  double SeparatingHead(std::int32_t i) const;
  void SetPair(std::int32_t i, double value, double separatingHead);
  std::int32_t ValueCount() const { return m_valueCount; }

 protected:
  std::int32_t m_valueCount = 0;
  std::vector<double> m_values;
  std::vector<double> m_separatingHeads;
};

class ATMRes_c : public ATMulti_c {
 public:
  ~ATMRes_c() override;
  const char* GetTypeName() const override { return type_name::kMResistanceAT; }
  std::int32_t GetTypeId() const override { return 22; }
  std::string GetKeyword() const override { return "mresistivity"; }
  std::int32_t EngineKind() const override { return kAtKindMResistance; }
};

class ATMHead_c : public ATMulti_c {
 public:
  ~ATMHead_c() override;
  const char* GetTypeName() const override { return type_name::kMHeadAT; }
  std::int32_t GetTypeId() const override { return 23; }
  std::string GetKeyword() const override { return "mfhead"; }
  std::int32_t EngineKind() const override { return kAtKindMHead; }
};

// [SECTION] Property panels
// The fields of a single-value point's panel as typed.
struct AquitardPanelFields {
  std::complex<double> position;
  std::string label;
  std::string delta;
  std::string value;
};
// The panel's title and value field name of a point.
const char* AquitardPanelTitle(const ATSingle_c& point);
const char* AquitardValueName(const ATSingle_c& point);
// The fields as the panel opens ("%.3f" numbers).
AquitardPanelFields AquitardPanelFieldsOf(const ATSingle_c& point);
// OK: the fields into the point (numbers in single precision, taken over only when they do not
// print alike with the stored ones), or false with the reason and nothing changed.
bool ApplyAquitardPanel(ATSingle_c& point, const AquitardPanelFields& fields, std::string& error);

// [SECTION] Aquitard operations of the lists
void UseAquitards(ArrayContainer_c& lists);
// The five kinds in their list order.
inline constexpr FixedKind kAquitardKinds[] = {FixedKind::kResistanceAquitards, FixedKind::kHeadAquitards,
                                               FixedKind::kLeakyAquitards, FixedKind::kMResistanceAquitards,
                                               FixedKind::kMHeadAquitards};
// The number of aquitard points (the five kind lists).
std::int32_t AquitardCount(const ArrayContainer_c& lists);
// The lists' counter that numbers new points' labels: set by the rebuild, raised for each new point.
std::int32_t& AquitardTotal(ArrayContainer_c& lists);
// A new point of the kind at the end of its list; nullptr when the lists hold 4001 points.
AT_c* NewAquitard(ArrayContainer_c& lists, FixedKind kind);
// May a point of the type be added (adding 1) on the polygon: false with the "Error" popup of the
// first limit it breaks.
bool CanAddAquitard(ArrayContainer_c& lists, const std::string& typeName, const AEMObject_c* polygon,
                    bool adding);
// Unlisted (UnlistFixed) and destroyed; false when not listed.
bool DeleteAquitard(ArrayContainer_c& lists, AT_c* point);
void DeleteSelectedAquitards(ArrayContainer_c& lists);
// The first point of the kind's layer list near the point toggles its selection.
bool SelectAquitardAt(ArrayContainer_c& lists, FixedKind kind, std::complex<double> point, double distance);
void DrawAquitards(ArrayContainer_c& lists);
void DrawSelectedAquitards(ArrayContainer_c& lists);
void PutAquitards(ArrayContainer_c& lists);
void AquitardsFromNURVA(ArrayContainer_c& lists);
// The "atard" block of the kind for a layer and side (the leaky kind: the bed, side 0).
void WriteAquitardBlock(ArrayContainer_c& lists, std::FILE* file, FixedKind kind, std::int32_t layer,
                        std::int32_t top, bool selectedOnly);
// The nine blocks of a layer.
void WriteAquitards(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly);

}  // namespace aem
