// The model lists: the one object that holds the front end's editing copy of the model (a list
// per kind, the highlight list, selection and per-layer lists), pushes pending kinds into the
// engine and rebuilds what the engine changed (ToNURVA / FromNURVA), and writes the model file.
//
// Each kind's own operations (push, rebuild, draw, delete, its model-file blocks) come with the
// kind, through that kind's handler table; a kind whose table is empty holds no objects here.
//
// Index:
//   [SECTION] Services and kind handler tables
//   [SECTION] Fixed lists
//   [SECTION] ArrayContainer_c
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/core/ModelLists.hpp"
#include "gui/model/ElementPlaces.hpp"
#include "gui/model/ModelObjects.hpp"

namespace aem {

class CanvasSink;
class NurvaConsole;
class PanelHost;
class UiSink;
class Values_c;

// [SECTION] Services and kind handler tables
// What the lists need of the view, the console and the canvas. Any may be left empty.
struct ListServices {
  UiSink* view = nullptr;         // set-up state and modes
  NurvaConsole* console = nullptr;  // report lines, TRACE, engine running, section mode
  Values_c* values = nullptr;     // change categories, layer state
  CanvasSink* canvas = nullptr;   // pen colours
  PanelHost* panels = nullptr;    // the objects' property panels open and close
  std::function<void()> beginViewUpdate;
  std::function<void()> endViewUpdate;
  std::function<void(std::int32_t)> setDrawColorIndex;
  // The canvas window line of the model file.
  std::function<void(std::FILE*)> writeWindowLine;
  // The pen colour number of the canvas foreground.
  std::function<std::int32_t()> foregroundPen;
  // True while the current tool is "+S" (the edited curvilinear element stays on top).
  std::function<bool()> drawingCurviElement;
};

// The kinds, in the order of the pushes.
enum class ModelKind : int {
  kPolygons,
  kWells,
  kAquitards,
  kWarels,
  kVarels,
  kCurviStrings,
  kAquifers,
  kDoublets,
  kDensityPoints,
  kReferencePoints,
};
inline constexpr int kModelKinds = 10;

class ArrayContainer_c;

// The steps of the edit tool's search that reach objects through others (a string's data points
// through its elements): selected parts (the first opens), selected parts on selected elements
// (all open and end the press), selected wholes, parts of the active layer, wholes of the active
// layer (only when no part opened).
enum class EditStep { kSelectedPartFirst, kSelectedPartPanels, kSelectedWhole, kLayerParts, kLayerWhole };

using ListsAction = std::function<void(ArrayContainer_c&)>;
// The layer argument of the element counts that stands for every layer and side.
inline constexpr std::int32_t kAnyLayer = -1;
// The kind's model-file blocks of one layer (0 for a block written once), all or selected objects.
// A kind of element the save refuses (as its refusal names it) and the elements of it the engine
// holds.
struct UnheldElements {
  const char* kind;
  std::vector<ElementPlace> elements;
};

using BlockWriter = std::function<void(ArrayContainer_c&, std::FILE*, std::int32_t layer, bool selectedOnly)>;

// One table per kind, filled by the kind. Empty entries do nothing.
struct KindHandlers {
  // Transfer. The lists test the kind's change category before put; check runs before it in a
  // full push (report 1: with its popup) and answers false when it highlighted objects.
  ListsAction put;
  std::function<bool(ArrayContainer_c&, std::int32_t report)> check;
  ListsAction get;
  // Doublets: the aquifers were pushed with automatic doublets (and the engine made the
  // inhomogeneities' doublets again when regenerated).
  std::function<void(ArrayContainer_c&, bool regenerated)> keepTyped;
  // Lists, selection and drawing (the kind's objects in the lists' pen).
  ListsAction draw;
  ListsAction drawSelected;
  ListsAction deleteSelected;
  ListsAction clearSelection;   // kinds whose objects carry the selection themselves
  ListsAction extendSelection;  // polygons: their elements; given wells: their sequences
  std::function<bool(ArrayContainer_c&, AEMObject_c*)> deleteObject;
  std::function<void(ArrayContainer_c&, AEMObject_c*)> selectElement;
  // Model file. Aquifers: write the global aquifers, writeSecond the inhomogeneities; varels:
  // varel and area-element blocks; strings: geometries (layer 0) and curvilinear strings.
  BlockWriter write;
  BlockWriter writeSecond;
  // What the kind's writer will leave out (all or selected objects), one line each that says
  // what and why; asked before anything is written.
  std::function<std::vector<std::string>(ArrayContainer_c&, bool selectedOnly)> leftOut;
  // What the engine holds of the kind that the lists do not take (so no writer can write it): one
  // entry per refused kind it holds, with the elements named as Open names them; none when the
  // lists hold it all. unheldKinds: every refused kind the entries may name.
  std::function<std::vector<UnheldElements>(ArrayContainer_c&)> unheld;
  std::vector<const char*> unheldKinds;
  // Polygons: the key "AREL"; varels: on an "AREL" polygon.
  std::function<bool(const AEMObject_c*)> isArel;
  // Counts for the writer's report: warels, warel sequences, curvilinear strings of a layer;
  // doublets: those the file holds.
  std::function<std::int32_t(const ArrayContainer_c&, std::int32_t layer, bool selectedOnly)> count;
  std::function<std::int32_t(const ArrayContainer_c&, bool selectedOnly)> countSecond;
  // Polygons: the key; the element lines of one type on a layer and side (all or selected).
  std::function<std::string(const AEMObject_c*)> key;
  std::function<void(AEMObject_c*, std::FILE*, const std::string& type, std::int32_t layer, std::int32_t side,
                     bool selectedOnly)>
      writeElements;
  // Polygons: geometry questions of one polygon.
  std::function<std::int32_t(const AEMObject_c*)> nodeCount;
  std::function<bool(const AEMObject_c*, std::complex<double>)> isPointInside;
  // Elements of a type on the polygon: on a layer (or bed) and side, or on any (kAnyLayer, side
  // ignored). Layer 0 is a layer number like any other: bed 0 holds nothing.
  std::function<std::int32_t(const AEMObject_c*, const std::string& type, std::int32_t layer, std::int32_t side)>
      countElements;
  // Zones, zone nodes and element nodes of one type on the polygon.
  std::function<void(const AEMObject_c*, const std::string& type, std::int32_t& zones, std::int32_t& zoneNodes,
                     std::int32_t& elementNodes)>
      countType;
  // Polygons: move the point onto a node / a side; doublets: onto an end.
  std::function<bool(AEMObject_c*, std::complex<double>&, double)> snapToNode;
  std::function<bool(AEMObject_c*, std::complex<double>&, double)> snapToSide;
  // Varels: the given varel's polygon carries a constant given value; the polygon it lies on.
  std::function<bool(const AEMObject_c*)> isConstantGiven;
  std::function<const AEMObject_c*(const AEMObject_c*)> polygonOf;
  // Count checks of the engine limits for one type, without a position.
  std::function<bool(ArrayContainer_c&, const std::string& type)> countCheck;
  // Polygons: elements leave the polygon's lists when they are destroyed.
  std::function<void(PolyElement_c*)> removeElement;
  // The edit tool: the objects of the kind to open at a step of its search, within the distance
  // of the point (strings: their data points and elements).
  std::function<std::vector<AEMObject_c*>(ArrayContainer_c&, EditStep, std::complex<double>, double)> editHits;
  // Well area elements: the element of a given well at the active layer's current boundary and
  // its polygon, highlighted while the edit tool's button is held (empty without a sequence).
  std::function<std::vector<AEMObject_c*>(ArrayContainer_c&, AEMObject_c* givenWell)> editHighlights;
};

// [SECTION] Fixed lists
// A count and a fixed number of object pointers; nothing is written past the capacity.
class FixedList {
 public:
  explicit FixedList(std::int32_t capacity) : m_items(new AEMObject_c*[capacity]()), m_capacity(capacity) {}
  std::int32_t Count() const { return m_count; }
  std::int32_t Capacity() const { return m_capacity; }
  AEMObject_c* operator[](std::int32_t i) const { return m_items[i]; }
  // False when full.
  bool Append(AEMObject_c* object);
  // Removes every occurrence, keeping the order; true when one was removed.
  bool Remove(const AEMObject_c* object);
  bool Contains(const AEMObject_c* object) const;
  void Clear() { m_count = 0; }
  AEMObject_c** begin() const { return m_items.get(); }
  AEMObject_c** end() const { return m_items.get() + m_count; }

 private:
  std::unique_ptr<AEMObject_c*[]> m_items;
  std::int32_t m_capacity;
  std::int32_t m_count = 0;
};

// The kinds with kind, layer and selection lists, in the order of their lists.
enum class FixedKind : int {
  kHeadWells,
  kGivenWells,
  kTheisWells,
  kMultiWells,
  kResistanceVarels,
  kLeakyVarels,
  kGivenVarels,
  kMResistanceVarels,
  kPhreaticVarels,
  kResistanceAquitards,
  kHeadAquitards,
  kLeakyAquitards,
  kMResistanceAquitards,
  kMHeadAquitards,
};
inline constexpr int kFixedKinds = 14;
inline constexpr std::int32_t kPolygonListCapacity = 3501;
inline constexpr std::int32_t kWellListCapacity = 2001;
inline constexpr std::int32_t kElementListCapacity = 4001;

struct FixedKindLists {
  explicit FixedKindLists(std::int32_t capacity) : all(capacity), layer(capacity), selected(capacity) {}
  FixedList all, layer, selected;
};

// The fixed kind a type name routes to; false for other names ("Given Const VA" goes with the
// given varels).
bool FixedKindOf(const char* typeName, FixedKind& kind);
// Takes the object out of its fixed kind's lists (not destroyed); false when it was not listed.
bool UnlistFixed(ArrayContainer_c& lists, AEMObject_c* object);

// Texts of the lists.
namespace lists_msg {
inline constexpr const char* kVarelNodeLimit = "The maximum number of nodes for polygons associated with varels is %d.";
inline constexpr const char* kAquitardNodeLimit =
    "The maximum number of nodes for polygons associated with Aquitard elements is %d.";
inline constexpr const char* kCouldNotOpen = "Could not open the file %s \n";
inline constexpr const char* kCouldNotWrite = "Could not write the file %s";
// A line the engine could not read whole: the path, the line's number and the line.
inline constexpr const char* kLineTooLong =
    "The file %s was not written: its line %d is longer than the 80 characters a model file line may have:\n%s";
// The refusal: the kinds, the path, then a line per element and the way to keep the model.
inline constexpr const char* kCannotWriteKinds =
    "The model holds %s that cannot be written to a model file yet. The file %s was not written.";
inline constexpr const char* kKeepInSolutionFile =
    "To keep the whole model, type SAVE SOLU and a file name at the console: the solution file keeps "
    "every element (READ SOLU and the name reads it back).";
inline constexpr const char* kDoubleRoots = "double-root elements";
inline constexpr const char* kMeasuredHeads = "measured heads";
inline constexpr const char* kDeleteQuestion = "Are you sure you want to delete all selected objects?";
// Elements that the model file cannot hold: the question before the write (the path, then one
// line per element) and the report line after it.
inline constexpr const char* kLeftOutTitle = "Save";
inline constexpr const char* kLeftOutQuestion = "These elements cannot be saved and will be missing from the file %s:\n\n%s\nSave without them?";
inline constexpr const char* kLeftOutLine = "Left out of the file '%s': %s";
}  // namespace lists_msg

// [SECTION] ArrayContainer_c
class ArrayContainer_c : public ModelLists {
 public:
  ArrayContainer_c();
  explicit ArrayContainer_c(ListServices services);
  // Releases the lists' storage; the model objects are not destroyed (the program is ending).
  ~ArrayContainer_c() override;
  ArrayContainer_c(const ArrayContainer_c&) = delete;
  ArrayContainer_c& operator=(const ArrayContainer_c&) = delete;

  // Input mode: map, engine-drawn elements, the kinds, selection and highlights; results mode:
  // map and every element drawn by the engine.
  virtual void Draw();

  ListServices& Services() { return m_services; }
  KindHandlers& Handlers(ModelKind kind) { return m_handlers[static_cast<int>(kind)]; }
  const KindHandlers& Handlers(ModelKind kind) const { return m_handlers[static_cast<int>(kind)]; }

  // [SECTION] Highlight list
  void Highlight(AEMObject_c* object);
  void Unhighlight(AEMObject_c* object);
  bool IsHighlighted(const AEMObject_c* object) const;
  void DrawHighlighted();
  const std::vector<AEMObject_c*>& HighlightList() const { return m_highlight; }

  // [SECTION] Selection and deletion
  void ClearSelection();
  void ExtendSelection();
  void SelectElement(AEMObject_c* element);
  // Every selected object, kind by kind, inside one view update.
  void DeleteSelected();
  std::int32_t DeleteObject(AEMObject_c* object);

  // [SECTION] Per-layer lists and counts
  void BuildLayerLists();
  void CountPolyElements(const std::string& family, std::int32_t& zones, std::int32_t& zoneNodes,
                         std::int32_t& elementNodes) const;
  // 1 when a polygon holding the point carries an element of the type on the layer (or bed) and
  // side, or on any of them with kAnyLayer.
  bool HasElementAt(const std::string& type, std::complex<double> point, std::int32_t layer,
                    std::int32_t side) const;
  std::int32_t CheckPolygonNodeLimits();
  std::int32_t SnapPoint(std::complex<double>& point, double distance);
  void SetEditedCurviElement(AEMObject_c* element) { m_editedCurviElement = element; }
  AEMObject_c* EditedCurviElement() const { return m_editedCurviElement; }
  void DrawSelected();
  void Redraw();

  // [SECTION] Transfer
  void ToNURVA();
  void FromNURVA();
  std::int32_t AnyEngineChanged() const;
  std::int32_t EngineChanged() const { return AnyEngineChanged(); }
  // One kind's push under the push contract: nothing unless its category is pending.
  void PushKind(ModelKind kind);
  bool CheckKind(ModelKind kind, std::int32_t report);
  // Polygons, then aquifers when their category is pending.
  void RefreshAquifers();
  // Polygons, then aquitard points, when any aquitard point exists.
  void RefreshAquitards();
  std::uint32_t PushCount() const { return m_pushCount; }
  std::uint32_t RebuildCount() const { return m_rebuildCount; }
  bool TransferBusy() const { return m_transferBusy; }

  // The engine's sync callbacks.
  void SyncAll() override;
  void SyncAquifers() override;
  void SyncAtards() override;
  void SyncVarels() override;
  void SyncStrings() override;
  void SyncDensity() override;
  void SyncWells() override;
  void SyncWarels() override;
  void PushModel() override;
  void ModelCleared() override;

  // [SECTION] Polygon numbers in the engine
  // The engine's polygon k is the k-th polygon of the list that is not an AREL polygon.
  // 0 for an AREL polygon or one not in the list.
  std::int32_t EngineNumberOf(const AEMObject_c* polygon) const;
  // nullptr when there is no such polygon.
  AEMObject_c* PolygonOfEngineNumber(std::int32_t k) const;

  // [SECTION] Model file
  // Every kind of element that the engine may hold and a whole-model save refuses (the kinds' own
  // lists and those only the console enters).
  std::vector<std::string> KindsTheSaveRefuses() const;
  // False when nothing was written (the reason is in an "Error" popup, or the user declined to
  // save without the elements the file cannot hold); an existing file at path is then left as it
  // was.
  virtual bool WriteModelFile(const std::string& path);
  virtual bool WriteSelectedModelFile(const std::string& path);
  void WriteGivenBlock(std::FILE* file);
  void WritePolygonElements(std::FILE* file, std::int32_t layer, std::int32_t side, const FixedList& list,
                            bool selectedOnly);
  void WriteSaveLine(const std::string& line) override;
  // The engine's line sinks as the LINESINK command text a model file gets; empty without any
  // (or while a model file is being written).
  std::string EngineLinesinkText();
  // The model file being written; null between writes.
  std::FILE* ModelFile() const { return m_modelFile; }

  // [SECTION] Lists
  FixedList& Polygons() { return m_polygons; }
  FixedList& SelectedPolygons() { return m_selectedPolygons; }
  const FixedList& Polygons() const { return m_polygons; }
  FixedKindLists& Fixed(FixedKind kind) { return *m_fixed[static_cast<int>(kind)]; }
  const FixedKindLists& Fixed(FixedKind kind) const { return *m_fixed[static_cast<int>(kind)]; }

  // The polygon under construction: the slot just past the polygon list, not in the list.
  AEMObject_c* PolygonUnderConstruction() const { return m_polygonSlot; }
  void SetPolygonUnderConstruction(AEMObject_c* polygon) { m_polygonSlot = polygon; }
  // Label counters of new wells, varels and aquitard points: set by the rebuild, raised for each
  // new object, never lowered by a deletion.
  std::int32_t& WellTotal() { return m_wellTotal; }
  std::int32_t& VarelLabelCounter() { return m_varelLabelCounter; }
  std::int32_t& AquitardTotal() { return m_aquitardTotal; }
  // Growable lists; their objects carry the selection themselves.
  std::vector<AEMObject_c*>& CurviStrings() { return m_curviStrings; }
  const std::vector<AEMObject_c*>& CurviStrings() const { return m_curviStrings; }
  std::vector<AEMObject_c*>& Doublets() { return m_doublets; }
  const std::vector<AEMObject_c*>& Doublets() const { return m_doublets; }
  std::vector<AEMObject_c*>& GlobalAquifers() { return m_globalAquifers; }
  const std::vector<AEMObject_c*>& GlobalAquifers() const { return m_globalAquifers; }
  std::vector<AEMObject_c*>& ReferencePoints() { return m_referencePoints; }
  const std::vector<AEMObject_c*>& ReferencePoints() const { return m_referencePoints; }
  std::vector<AEMObject_c*>& AquiferPolygons() { return m_aquiferPolygons; }
  const std::vector<AEMObject_c*>& AquiferPolygons() const { return m_aquiferPolygons; }
  std::vector<AEMObject_c*>& DensityPoints() { return m_densityPoints; }
  const std::vector<AEMObject_c*>& DensityPoints() const { return m_densityPoints; }

 protected:
  // The blocks between the file's first and last lines.
  virtual void WriteBlocks(std::FILE* file, bool selectedOnly);

 private:
  bool WriteFile(const std::string& path, bool selectedOnly);
  void WriteEngineGlobalAquifers(std::FILE* file, std::int32_t layer);
  void WriteEngineReferencePoint(std::FILE* file, std::int32_t layer);
  void WriteClock(std::FILE* file);
  void ReportWritten(const std::string& path, bool selectedOnly, const std::vector<std::string>& leftOut);
  // The kinds as the refusal names them, and a line per element of them (none without).
  std::string KindsTheWriterCannotWrite(std::vector<std::string>& elements);
  std::vector<std::string> ElementsLeftOut(bool selectedOnly);
  void BeginViewUpdate();
  void EndViewUpdate();
  void SetPen(std::int32_t pen);
  void SetDrawColorIndex(std::int32_t index);
  std::int32_t ActiveLayer() const;
  std::int32_t LayerCount() const;
  bool IsOnShownLayer(const AEMObject_c* object) const;

  ListServices m_services;
  std::array<KindHandlers, kModelKinds> m_handlers;
  std::vector<AEMObject_c*> m_highlight;
  FixedList m_polygons{kPolygonListCapacity};
  FixedList m_selectedPolygons{kPolygonListCapacity};
  std::array<std::unique_ptr<FixedKindLists>, kFixedKinds> m_fixed;
  bool m_givenBlockWritten = false;
  std::int32_t m_engineAquifersWritten = -1;   // written from the engine's tables; -1: from the list
  std::int32_t m_engineReferencesWritten = -1;
  AEMObject_c* m_editedCurviElement = nullptr;
  AEMObject_c* m_polygonSlot = nullptr;
  std::FILE* m_modelFile = nullptr;
  bool m_transferBusy = false;
  std::uint32_t m_pushCount = 0;
  std::uint32_t m_rebuildCount = 0;
  std::int32_t m_wellTotal = 0;
  std::int32_t m_varelLabelCounter = 0;
  std::int32_t m_aquitardTotal = 0;
  std::vector<AEMObject_c*> m_curviStrings;
  std::vector<AEMObject_c*> m_doublets;
  std::vector<AEMObject_c*> m_globalAquifers;
  std::vector<AEMObject_c*> m_referencePoints;
  std::vector<AEMObject_c*> m_aquiferPolygons;
  std::vector<AEMObject_c*> m_densityPoints;
};

// The current model lists, as the objects' own code and the tools reach them. The lists are owned
// by the view (NurvaView::m_arrays, made by its set-up, gone with the view; in tests by the test);
// the owner sets this pointer, and the lists' destructor clears it. Null while no lists are set.
extern ArrayContainer_c* arrays;

// [SECTION] Growable kind lists
// Takes the object out of the list and destroys it; true when it was listed.
bool DeleteListed(std::vector<AEMObject_c*>& list, AEMObject_c* object);
// Destroys the selected objects of the list, the last first.
void DeleteSelectedListed(std::vector<AEMObject_c*>& list);
// Draws the shapes of the selected objects of the list.
void DrawSelectedListed(const std::vector<AEMObject_c*>& list);

}  // namespace aem
