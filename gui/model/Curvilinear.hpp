// Curvilinear strings: chains of curvilinear elements under one key, each element a straight or
// curved line from a start to an end whose curvature is fixed by an anchor (the point where the
// end tangents meet). All curve geometry goes through the engine's routines, so that the front
// end draws and hands over the curve the engine computes with. Then the reshaping of elements,
// the joining and splitting of strings, the hand-over to and from the engine, and the curvilinear
// operations of the model lists (keys, limits, push, rebuild, model-file blocks).
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/ArrayContainer.hpp"
#include "gui/model/ModelObjects.hpp"
#include "gui/model/StringDataPoints.hpp"

namespace aem {

class CurviString_c;

namespace curvi_msg {
inline constexpr const char* kCouldNotAttach =
    "Could not attach curvilinear element to string. Adjust the element and try again.";
inline constexpr const char* kReadError =
    "Error reading the '%s' string data point located at (%.15le,%.15le); point discarded.";
inline constexpr const char* kNoKey = "No string key has been entered.";
inline constexpr const char* kNumeric = "The first character in the string key cannot be numeric.";
inline constexpr const char* kSpaces = "No spaces may be included in string keys.";
// ',' splits words in the engine's reader: refused like the other separators.
inline constexpr const char* kCharacters =
    "String keys may not contain any of the following characters: '=' or '*' or '(' or ')' or ','.";
inline constexpr const char* kUsed = "The string key entered has already been used.";
inline constexpr const char* kKeyTitle = "String Key";
inline constexpr const char* kKeyErrorTitle = "String Error";
inline constexpr const char* kMaxStrings = "The maximum number of string geometries has been reached.";
inline constexpr const char* kMaxNodes = "The maximum number of string geometry nodes has been reached.";
inline constexpr const char* kMaxCurviStrings = "The maximum number of curvilinear element strings has been reached.";
inline constexpr const char* kMaxCurviNodes = "The maximum number of curvilinear element nodes has been reached.";
inline constexpr const char* kMaxDataPoints = "The maximum number of curvilinear data points has been reached.";
inline constexpr const char* kWrongType = "The curvilinear element clicked on is not of the same type as the current tool.";
inline constexpr const char* kNoElement = "No curvilinear element was found.";
inline constexpr const char* kCannotAllocate = "Cannot allocate curvilinear string";
inline constexpr const char* kNoUniqueKey = "Cannot find a unique string key";
inline constexpr const char* kUnfinished =
    "An error occured in an unfinished curvilinear element.\nDo you wish to delete it?";
inline constexpr const char* kQdrainJoin =
    "This Qdrain data point is being added to an existing Qdrain string in this layer -- the discharge of the "
    "entire Qdrain will be set to this point's value.";
// Named in the save's refusal.
inline constexpr const char* kUnheld = "curvilinear strings sharing a geometry string and layer";
}  // namespace curvi_msg

inline constexpr std::int32_t kMaxTotalDischargeLayers = 50;

// Half the canvas diagonal (1 without a canvas) and the same-point distance 1e-5 of it.
double CurviHalfDiagonal();
double CurviEpsilon();

// [SECTION] CurviElement_c
class CurviElement_c : public Geometry_c {
 public:
  explicit CurviElement_c(std::complex<double> start = {0.0, 0.0});
  ~CurviElement_c() override;
  void Write(std::FILE* file) override;
  void DrawShape() override;
  void RedrawShape() override { DrawShape(); }
  void Redraw() override { Draw(); }
  void Draw() override;
  const char* GetTypeName() const override { return type_name::kCurel; }
  std::int32_t GetTypeId() const override { return 29; }
  const char* GetGroupName() const override { return type_name::kCurel; }
  std::int32_t GetChangeCategory() const override { return 6; }
  bool IsOnLayer(std::int32_t, std::int32_t) const override { return true; }
  void Highlight() override;
  void Unhighlight() override;
  void DrawNodes() override;
  virtual void DrawFirstHalf(std::complex<double> mid);
  virtual void DrawSecondHalf(std::complex<double> mid);
  virtual void DrawShapeHighlighted();
  virtual void DrawDataPointShapes();
  virtual void DrawDataPoints();
  virtual void DrawSelectedDataPointShapes();
  virtual void DrawNodesByState();
  // The pen of the element's state: selected, highlighted (itself or its string), or plain.
  void SetStatePen() const;
  virtual void DrawMidMarker();
  virtual void WriteDataPoints(std::FILE* file, std::int32_t layer);

  // Construction and state.
  void SetAnchorPoint(std::complex<double> p);
  std::int32_t NormaliseAnchor();
  void UpdateArc(double tol);
  void Reverse();
  bool IsStraight() const;
  bool IsNearlyStraight(double tol) const;

  // Curve geometry.
  std::complex<double> PointAt(double t) const;
  std::complex<double> CurveCoordinate(std::complex<double> p) const;
  std::complex<double> LocalMidPoint() const;
  std::complex<double> MidPoint() const;
  std::complex<double> ControlPointThrough(std::complex<double> p) const;
  double LengthTo(std::complex<double> p, double step) const;
  std::complex<double> PointAtLength(double& t, double s, double step) const;

  // Hit tests.
  bool IsNearPoint(std::complex<double> p, std::complex<double>& nearest, double tol) const;
  bool IsNearMidPoint(std::complex<double> p, double tol) const;
  std::complex<double> ConstrainToTangent(std::complex<double> p, std::complex<double> neighbourAnchor,
                                          double tol) const;

  // Data points.
  void AddDataPoint(CU_c* dp);
  // Takes the point out of the list (not destroyed); false when it was not there.
  bool RemoveDataPoint(CU_c* dp);
  void SortDataPoints();
  void PlaceDataPoints();
  void UpdateDataPointFraction(CU_c* dp);
  CU_c* FindDataPointAt(std::complex<double> p, double tol) const;
  std::vector<CU_c*> DataPointsAt(std::complex<double> p, double tol) const;
  std::vector<CU_c*> SelectedDataPointsAt(std::complex<double> p, double tol) const;
  std::int32_t OpenDataPointPanelsAt(std::complex<double> p, double tol);
  void ClearDataPointSelection();
  std::int32_t CountDataPoints(std::int32_t type, std::int32_t layer) const;
  std::int32_t TypeOnLayer(std::int32_t layer) const;
  void PutDataPoints(std::int32_t type, std::int32_t layer);
  void SetTotalDischarge(double q, std::int32_t layer);

  // Reshaping.
  bool IsValidShape(double tol) const;
  bool IsValidWith(std::complex<double> start, std::complex<double> anchor, std::complex<double> end,
                   double tol);
  void SetPoints(std::complex<double> start, std::complex<double> anchor, std::complex<double> end, double tol);
  void MoveStartTo(std::complex<double>& p, double tol);
  void MoveEndTo(std::complex<double>& p, double tol);
  bool CanMoveStartTo(std::complex<double>& p, double tol);
  bool CanMoveEndTo(std::complex<double>& p, double tol);
  bool CanSlideStart(std::complex<double> from, std::complex<double> to, std::complex<double> neighbourAnchor,
                     bool keepOnLine, double tol);
  void SlideStart(std::complex<double> from, std::complex<double> to, std::complex<double> neighbourAnchor,
                  bool keepOnLine, double tol);
  bool CanSlideEnd(std::complex<double> from, std::complex<double> to, std::complex<double> neighbourAnchor,
                   bool keepOnLine, double tol);
  void SlideEnd(std::complex<double> from, std::complex<double> to, std::complex<double> neighbourAnchor,
                bool keepOnLine, double tol);
  bool FindJointWith(CurviElement_c* next, std::complex<double>& p, double tol);
  std::int32_t DragMidPoint(std::complex<double> P, std::complex<double> prevStart, std::complex<double> prevAnchor,
                            std::int32_t hasPrev, std::complex<double>& newStart, std::complex<double>& newAnchor,
                            std::complex<double>& newEnd, std::complex<double> nextAnchor, std::int32_t hasNext,
                            std::complex<double> nextEnd, double tol);

  // Everything a trial or a refused join may change, to put back exactly.
  struct State {
    std::int32_t shapeDefined, stage;
    double bulge;
    std::complex<double> coefficient, start, anchor, end;
    CurviString_c* string;
    bool changed;
  };
  State Save() const;
  void Restore(const State& s);

  std::complex<double> Start() const { return m_start; }
  std::complex<double> Anchor() const { return m_anchor; }
  std::complex<double> End() const { return m_end; }
  // 1 start placed, 2 end placed, 3 complete.
  std::int32_t Stage() const { return m_stage; }
  std::int32_t Order() const { return m_order; }
  double Overspecification() const { return m_overspecification; }
  CurviString_c* GetString() const { return m_string; }
  void SetString(CurviString_c* string) { m_string = string; }
  // The end point set exactly onto a joint, the curve recomputed; the end also completes the element.
  void PlaceStartAt(std::complex<double> q);
  void PlaceEndAt(std::complex<double> q);
  const std::vector<CU_c*>& DataPoints() const { return m_dataPoints; }

 private:
  // The string places its elements' ends and reads them from the engine.
  friend class CurviString_c;

  std::int32_t m_shapeDefined = 0;
  std::int32_t m_stage = 1;
  std::int32_t m_visible = 1;
  double m_bulge = 0.0;
  std::complex<double> m_coefficient{0.0, 0.0};
  std::complex<double> m_start{0.0, 0.0};
  std::complex<double> m_anchor{0.0, 0.0};
  std::complex<double> m_end{0.0, 0.0};
  std::int32_t m_order = 6;
  double m_overspecification = 4.0;
  CurviString_c* m_string = nullptr;  // not owned
  std::vector<CU_c*> m_dataPoints;    // owned, ordered by fraction

  void MoveEndPoint(bool start, std::complex<double>& p, double tol);
  bool TrySlide(bool start, std::complex<double> from, std::complex<double> to,
                std::complex<double> neighbourAnchor, bool keepOnLine, double tol, bool apply);
  double Bend() const;
  void DrawHalf(std::complex<double> mid, bool first);
};

// [SECTION] CurviString_c
class CurviString_c : public Geometry_c {
 public:
  CurviString_c();
  ~CurviString_c() override;
  void Write(std::FILE* file) override;
  void DrawShape() override;
  void RedrawShape() override { DrawShape(); }
  void Redraw() override { Draw(); }
  void Draw() override;
  const char* GetTypeName() const override { return type_name::kString; }
  std::int32_t GetTypeId() const override { return 28; }
  const char* GetGroupName() const override { return type_name::kString; }
  std::int32_t GetChangeCategory() const override { return 6; }
  bool IsSelected() const override;
  void ToggleSelected() override;
  bool IsOnLayer(std::int32_t, std::int32_t) const override { return true; }
  void Highlight() override;
  void Unhighlight() override;
  void PopupModal(PanelDrawer& panels) override;
  void DrawNodes() override;

  // Per-layer type and discharge.
  std::int32_t TypeOnLayer(std::int32_t layer) const;
  const char* TypeNameOnLayer(std::int32_t layer) const;
  void SetTotalDischarge(double q, std::int32_t layer);
  double TotalDischarge(std::int32_t layer) const;

  // Counts.
  std::int32_t CountDataPoints(std::int32_t type, std::int32_t layer) const;
  std::int32_t CountAllDataPoints() const;
  std::int32_t NodeCount() const { return static_cast<std::int32_t>(m_elements.size()) + 1; }
  std::int32_t EndElementCount() const { return 0; }
  bool IsWhollySelected(std::int32_t layer) const;

  // Hit tests and selection.
  bool FindElementAt(CurviElement_c*& element, std::complex<double> p, double tol) const;
  bool HitTest(std::complex<double> p, std::complex<double>& nearest, double tol) const;
  bool IsNearAnyElement(std::complex<double> p, double tol) const;
  bool ToggleElementAt(std::complex<double> p, double tol);
  bool ToggleDataPointAt(std::complex<double> p, double tol);
  CU_c* FindDataPointAt(std::complex<double> p, double tol) const;
  std::vector<CU_c*> DataPointsAt(std::complex<double> p, double tol) const;
  std::vector<CU_c*> SelectedDataPointsAt(std::complex<double> p, double tol) const;
  // The active layer's data points near the point on the selected elements near it.
  std::vector<CU_c*> DataPointsOnSelectedElementsAt(std::complex<double> p, double tol) const;
  std::int32_t OpenDataPointPanelsAt(std::complex<double> p, double tol);
  bool SnapToNode(std::complex<double> p, std::complex<double>& node, double tol) const;
  bool FindNodeAt(std::complex<double> p, std::complex<double>& node, double tol, CurviElement_c*& before,
                  CurviElement_c*& after) const;
  bool FindMidPointAt(std::complex<double> p, double tol, CurviElement_c*& previous,
                      CurviElement_c*& element, CurviElement_c*& next) const;

  // Selection upkeep.
  void ClearSelection();
  void DeleteSelectedDataPoints();
  void DrawSelected();
  void SetKeyAndRefresh(std::string_view key);

  // Model file.
  void WriteCurel(std::FILE* file, std::int32_t layer);

  // Joining and splitting.
  void AppendElement(CurviElement_c* e);
  void InsertElement(CurviElement_c* e, std::size_t i);
  bool IsCompatibleWith(const CurviString_c* other) const;
  bool IsExactOpenEnd(std::complex<double> p) const;
  bool IsAtOpenEnd(std::complex<double> p, double tol) const;
  std::int32_t TouchesSelectedEnd(const CurviElement_c* e, double tol) const;
  bool IsNearSelectedEnd(std::complex<double> p, double tol) const;
  bool FindOpenEnd(std::complex<double> p, std::complex<double>& end, std::complex<double>& anchor,
                   double tol) const;
  bool FindSnapPoint(std::complex<double> p, std::complex<double>& out, double tol) const;
  std::int32_t AddElement(CurviElement_c* e, double tol);
  CurviString_c* RemoveElement(CurviElement_c* e);
  // Joins o to s, or closes s when o is s. A merge that cannot place every element of o changes
  // nothing.
  static std::int32_t MergeCurviStrings(CurviString_c* s, CurviString_c* o, double tol);
  void DeleteSelectedElements();

  // Hand-over.
  void PutGeometry();
  void PutCurvilinear();
  void ReadGeometryFromNURVA(std::int32_t p);
  void ReadCurvilinearFromNURVA(std::int32_t s, std::int32_t p);

  const std::vector<CurviElement_c*>& Elements() const { return m_elements; }
  bool IsClosed() const { return m_closed; }
  // The element list and the closed flag as they were before a refused change; the elements are
  // not destroyed.
  void RestoreElements(std::vector<CurviElement_c*> elements, bool closed);

 private:
  // An element's data point carries the string's total discharge of its layer.
  friend class CurviElement_c;

  bool m_closed = false;
  std::vector<CurviElement_c*> m_elements;  // owned, in order along the string
  double m_totalDischarge[kMaxTotalDischargeLayers] = {};
};

// [SECTION] Curvilinear operations of the lists
// What a curvilinear string of the engine's boundary type is called ("Head-Specified String").
std::string CurviStringFamily(std::int32_t type);
CurviString_c* CurviStringAt(const ArrayContainer_c& lists, std::size_t i);
CurviString_c* AddCurviString(ArrayContainer_c& lists);
CurviString_c* NewCurviString(ArrayContainer_c& lists);
void DeleteCurviString(ArrayContainer_c& lists, CurviString_c* string);
void RemoveEmptyCurviStrings(ArrayContainer_c& lists);
void DeleteSelectedDataPoints(ArrayContainer_c& lists);
void DeleteSelectedCurviElements(ArrayContainer_c& lists);
std::string NewStringKey(const ArrayContainer_c& lists);
std::string MergedStringKey(const ArrayContainer_c& lists, std::string_view first, std::string_view second);
std::string UniqueStringKey(const ArrayContainer_c& lists, std::string base);
// Upper-cases the key; false with the rule's text (in message, and in an "Error" popup with
// report 1).
bool ValidateStringKey(const ArrayContainer_c& lists, std::string& key, const CurviString_c* string,
                       std::int32_t report, std::string* message);
// The key panel's OK: the key set and true, or false with the rule's text.
bool ApplyStringKey(ArrayContainer_c& lists, CurviString_c& string, const std::string& key, std::string& reason);
std::int32_t GetCurviStringCount(const ArrayContainer_c& lists);
std::int32_t CountCurviStrings(const ArrayContainer_c& lists, std::int32_t layer);
std::int32_t CountSelectedCurviStrings(const ArrayContainer_c& lists, std::int32_t layer);
std::int32_t CountSelectedStringGeometries(const ArrayContainer_c& lists);
bool FindCurviDataPointAt(ArrayContainer_c& lists, CU_c*& current, std::complex<double> point, double tol);
bool FindElementForDataPoint(ArrayContainer_c& lists, CurviElement_c*& element, std::complex<double> point, double tol,
                             std::int32_t type, std::int32_t layer, std::int32_t report);
bool SnapToCurviNode(ArrayContainer_c& lists, std::complex<double> point, std::complex<double>& node, double tol);
bool SelectDataPointAt(ArrayContainer_c& lists, std::complex<double> point, double tol);
bool SelectCurviElementAt(ArrayContainer_c& lists, std::complex<double> point, double tol);
std::int32_t CheckStringGeometries(ArrayContainer_c& lists, std::int32_t report);
void PutCurviStrings(ArrayContainer_c& lists);
void CurviStringsFromNURVA(ArrayContainer_c& lists);
void DrawCurviStrings(ArrayContainer_c& lists);
void DrawSelectedCurviStrings(ArrayContainer_c& lists);
void WriteStringBlock(ArrayContainer_c& lists, std::FILE* file, bool selectedOnly);
void WriteCurelBlock(ArrayContainer_c& lists, std::FILE* file, std::int32_t layer, bool selectedOnly);
void UseCurviStrings(ArrayContainer_c& lists);

}  // namespace aem
