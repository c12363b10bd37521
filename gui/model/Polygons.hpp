// Polygons: the closed outlines on which the area elements stand, their geometric tests, node
// editing, element bookkeeping and the rules of AREL polygons (key "AREL": the quadrilateral of one
// area element, never stored in the engine). Then the polygon operations of the model lists: keys,
// adding, selecting, the push into and rebuild from the engine's polygon store and the polygon block
// of the model file. UsePolygons fills the polygon kind's handler table.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gui/model/ArrayContainer.hpp"
#include "gui/model/ModelObjects.hpp"
#include "gui/model/PolygonNodes.hpp"

namespace aem {

class AEMStorage_c;

namespace polygon_msg {
inline constexpr const char* kMaxSides = "The maximum number of sides for a polygon is %d.";
inline constexpr const char* kInsertMax = "Node cannot be inserted; the maximum number of nodes has been reached.";
inline constexpr const char* kInsertArel = "Nodes cannot be inserted into AREL polygons.";
inline constexpr const char* kRemoveThree = "Nodes cannot be removed from polygons with 3 sides.";
inline constexpr const char* kRemoveArel = "Nodes cannot be removed from AREL polygons.";
inline constexpr const char* kMoreThanOne = "Polygon contains more than one element.";
inline constexpr const char* kNotFourSides = "Polygon does not have 4 sides.";
inline constexpr const char* kNotVarel = "Polygon contains an element other than a VAREL point.";
inline constexpr const char* kUsesAtard = "VAREL point in polygon uses ATARD data.";
inline constexpr const char* kMResToArel = "Multi-Resistance VARELs cannot be converted to ARELs.";
inline constexpr const char* kMResToVarel = "Multi-Resistance ARELs cannot be converted to VARELs.";
inline constexpr const char* kConcave =
    "AREL polygons may not be so concave that their center of mass is outside their boundary. Please adjust the "
    "polygon.";
inline constexpr const char* kArelOutside =
    "No further adjustements can be made; the AREL control point will be outside of the polygon.";
inline constexpr const char* kElementOutside =
    "No further adjustements can be made; an element will be outside of the polygon.";
// Keys.
inline constexpr const char* kNoKey = "No polygon key has been entered.";
inline constexpr const char* kNumeric = "The first character in the polygon key cannot be numeric.";
inline constexpr const char* kSpaces = "No spaces may be included in polygon keys.";
inline constexpr const char* kCharacters =
    "Polygon keys may not contain any of the following characters: '=' or '*' or '(' or ')' or ','.";
inline constexpr const char* kUsed = "The key entered has already been used.";
inline constexpr const char* kRepaired = "The polygon key '%s' was a duplicate; it was changed to '%s'";
inline constexpr const char* kRepairedCharacters =
    "The polygon key '%s' holds characters that polygon keys may not contain; it was changed to '%s'";
inline constexpr const char* kTooMany = "The maximum number of polygons (%d) has been exceeded.";
inline constexpr const char* kKeyTitle = "Polygon Key";
inline constexpr const char* kKeyErrorTitle = "Polygon Error";
// Where a new element goes.
inline constexpr const char* kArelMultiple = "Multiple elements cannot be added to AREL polygons.";
inline constexpr const char* kInsideSelected = "Element must be added inside the selected (highlighted) polygon.";
inline constexpr const char* kMultipleSelected =
    "Multiple polygons are currently selected (highlighted). Please select only one polygon to add elements.";
inline constexpr const char* kMoreThanOneFound =
    "More than one polygon was found. Please select (highlight) a single polygon (click with the right mouse "
    "button).";
inline constexpr const char* kInsidePolygon = "Element must be added inside a polygon.";
inline constexpr const char* kNotInside =
    "Mouse click was not inside a polygon. Please either click inside a polygon or select (highlight) a polygon "
    "(click with the right mouse button) to associate it with this point.";
}  // namespace polygon_msg

inline constexpr std::int32_t kPolygonMaxNodes = 100;
inline constexpr std::int32_t kPolygonMaxCount = 3500;

class PolygonBase_c : public Geometry_c {
 public:
  PolygonBase_c() = default;
  ~PolygonBase_c() override;

  void Write(std::FILE* file) override;
  void DrawShape() override;
  void RedrawShape() override { DrawShape(); }
  void Redraw() override { Draw(); }
  void Draw() override;
  bool IsOnLayer(std::int32_t, std::int32_t) const override { return true; }
  void DrawNodes() override;
  virtual void DrawEdges();
  virtual void NodeChanged(std::int32_t /*index*/) {}

  std::int32_t GetNodeCount() const { return m_nodeCount; }
  bool IsClosed() const { return m_closed; }
  // (0, 0) at or beyond the node count.
  std::complex<double> GetNode(std::int32_t i) const;
  // Node i, the array grown to hold it.
  PolygonNode_c& Node(std::int32_t i);

  bool IsPointInside(std::complex<double> point) const;
  bool IsNearNode(std::complex<double> point, double distance) const;
  bool FindNodeNear(std::complex<double> point, std::complex<double>& position, std::int32_t& index,
                    double distance) const;
  bool SnapToNode(std::complex<double>& point, double distance, std::int32_t excluded) const;
  bool FindSideNear(std::complex<double> point, std::complex<double>& nearest, double distance,
                    std::int32_t& side) const;
  bool IsNearEdge(std::complex<double> point, double distance) const;
  bool SnapToSide(std::complex<double>& point, double distance) const;
  bool SegmentCrossesEdges(std::complex<double> a, std::complex<double> b, std::complex<double>& crossing,
                           std::int32_t& index) const;
  bool IsSelfIntersecting() const;
  bool IsSameShape(const PolygonBase_c& other) const;

  // Node editing of the polygon under construction and of closed ones.
  bool CanAddNode(bool adding) const;
  bool AddPoint(std::complex<double> point, double distance);
  void SetNode(std::int32_t i, std::complex<double> point);

  void StoreInEngine();
  // Engine polygon n, counted from 1.
  void FetchFromEngine(std::int32_t n);

  const std::vector<PolyElement_c*>& Elements() const { return m_elements; }
  const std::vector<PolyElement_c*>& AreaElements() const { return m_areaElements; }
  // The node count back to 0; the node array is kept.
  void ForgetNodes() { m_nodeCount = 0; }

 protected:
  bool m_closed = false;
  std::int32_t m_lineStyle = 1;
  std::vector<PolygonNode_c> m_nodes;
  std::int32_t m_nodeCount = 0;
  // Growable: nothing is written past a fixed bound.
  std::vector<PolyElement_c*> m_elements;
  std::vector<PolyElement_c*> m_areaElements;

  std::vector<std::complex<double>> Vertices() const;
  void MoveNodes(std::int32_t from, std::int32_t to, std::int32_t count);
};

class Polygon_c : public PolygonBase_c {
 public:
  Polygon_c() = default;
  Polygon_c(const std::complex<double>* points, std::int32_t count, std::string_view key);
  // Destroys the storages, then every element on the polygon.
  ~Polygon_c() override;

  const char* GetTypeName() const override { return type_name::kPolygon; }
  std::int32_t GetTypeId() const override { return 33; }
  const char* GetGroupName() const override { return "polygon"; }
  std::int32_t GetChangeCategory() const override { return 2; }
  void Highlight() override;
  void Unhighlight() override;
  void PopupModal(PanelDrawer& panels) override;
  void NodeChanged(std::int32_t index) override;

  // Elements.
  void AddElement(PolyElement_c* element);
  void AddAreaElement(PolyElement_c* element);
  std::int32_t RemoveElement(const PolyElement_c* element);
  std::int32_t RemoveAreaElement(const PolyElement_c* element);
  std::int32_t CountElementsOfType(const std::string& type) const;
  std::int32_t CountElements(const std::string& type, std::int32_t layer, std::int32_t side) const;
  void CountZones(const std::string& type, std::int32_t& zones, std::int32_t& zoneSides,
                  std::int32_t& elementSides) const;
  void PutZones(const std::string& type, std::int32_t value);
  std::int32_t PutElements(const std::string& type);
  void WriteElements(std::FILE* file, const std::string& type, std::int32_t layer, std::int32_t side);
  void WriteSelectedElements(std::FILE* file, const std::string& type, std::int32_t layer, std::int32_t side);
  void SelectElements();

  // Area-element rules.
  bool IsConstantGiven(std::int32_t layer, std::int32_t side) const;
  bool CanAddVarel(const std::string& type, std::int32_t layer, std::int32_t side) const;
  bool CanConvertToArel(std::string& reason) const;
  bool CanConvertToVarel(std::string& reason) const;
  bool GetArelCentre(std::complex<double>& centre, std::int32_t report) const;
  std::int32_t ElementsStayInside(std::int32_t report);

  // Storages.
  void AddStorage(AEMStorage_c* storage);
  void RemoveStorageOf(const PolyElement_c* element);
  void UpdateNodeStorages();
  const std::vector<AEMStorage_c*>& Storages() const { return m_storages; }

  // Node editing.
  bool CanInsertNode(std::complex<double> point, std::int32_t i);
  bool InsertNode(std::complex<double> point, std::int32_t i);
  bool CanJoinNode(double distance, std::int32_t i, std::complex<double> point);
  bool JoinNode(double distance, std::int32_t& i, std::complex<double>& point);

 private:
  bool TryInsert(std::complex<double> point, std::int32_t i, bool keep);
  bool TryJoin(double distance, std::int32_t& i, std::complex<double>& point, bool keep);
  void Refuse(const char* text);

  std::vector<AEMStorage_c*> m_storages;
};

bool IsArelPolygon(const PolygonBase_c* polygon);
bool IsEmptyArelPolygon(const PolygonBase_c* polygon);

// Hooks of kinds built elsewhere, set by the lists' kinds as they are used (UseVarels, UseDoublets,
// UseWarels) and left for the process: the varel uses the aquitard data for its values.
struct PolygonHooks {
  std::function<bool(const PolyElement_c*)> usesAquitardData;
  // The checks after a polygon's nodes moved (report flag): varel values against the aquitard
  // data, doublets left without their polygon, well area elements.
  std::function<void(std::int32_t)> checkVarelDefaults;
  std::function<void(std::int32_t)> checkDoubletOrphans;
  std::function<void(std::int32_t)> checkWellWarels;
};
PolygonHooks& PolygonHooksOf();

// [SECTION] Polygon operations of the lists
Polygon_c* AddPolygon(ArrayContainer_c& lists, const std::complex<double>* points, std::int32_t count,
                      std::string_view key);
bool CanAddPolygon(ArrayContainer_c& lists, bool adding);
std::string NewPolygonKey(const ArrayContainer_c& lists);
bool IsPolygonKeyUnique(const ArrayContainer_c& lists, std::string_view key);
std::int32_t ValidatePolygonKey(const ArrayContainer_c& lists, std::string_view key, const Polygon_c* polygon,
                                std::int32_t report, std::string* reason);
std::int32_t IndexOfPolygon(const ArrayContainer_c& lists, const AEMObject_c* polygon);
std::int32_t CountArelPolygons(const ArrayContainer_c& lists);
void SelectPolygonAt(ArrayContainer_c& lists, std::complex<double> point);
std::int32_t FindPolygonAt(ArrayContainer_c& lists, Polygon_c*& polygon, std::complex<double> point,
                           std::int32_t inside, std::int32_t report);
void DeletePolygon(ArrayContainer_c& lists, Polygon_c* polygon);
void DeleteSelectedPolygons(ArrayContainer_c& lists);
void DrawPolygons(ArrayContainer_c& lists);
void DrawSelectedPolygons(ArrayContainer_c& lists);
void PutPolygons(ArrayContainer_c& lists);
void GetPolygons(ArrayContainer_c& lists);
void WritePolygons(ArrayContainer_c& lists, std::FILE* file, bool selectedOnly);
void UsePolygons(ArrayContainer_c& lists);

// The polygon under construction lives in the slot just past the list (index = the list's count),
// outside the list until it closes. Polygon i of the list, or that slot for i == count (null when
// empty or out of range).
Polygon_c* PolygonSlot(ArrayContainer_c& lists, std::int32_t i);
// A new empty polygon in each empty slot from first to last; only the slot past the list can be
// empty. 1 when every slot in the range holds a polygon afterwards.
bool AllocatePolygons(ArrayContainer_c& lists, std::int32_t first, std::int32_t last);
// The polygon of the slot past the list joins the list; null when the slot is empty or the list full.
Polygon_c* AppendPolygonSlot(ArrayContainer_c& lists);

// The key panel's OK: the key set and true, or false with the rule's text.
bool ApplyPolygonKey(ArrayContainer_c& lists, Polygon_c& polygon, const std::string& key, std::string& reason);

// The three checks after polygon nodes moved, in order.
void RunPolygonChecks();

}  // namespace aem
