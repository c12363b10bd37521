/*
 * Holds the polygons' geometry, their elements and storages, and the operations the model lists
 * run on them. Corners are drawn with AddPoint until the outline closes, then edited by trial
 * changes that are undone if the shape or its elements no longer fit. Each element gives the
 * polygon a template storage, which is cloned to every node and updated whenever a side changes.
 * Polygons with the key AREL follow their own rules: several may share the key, and they are
 * neither stored in the engine nor written as polygons here. UsePolygons plugs the list operations
 * into the container's handlers, through which the rest of the model reaches them.
 */
#include "gui/model/Polygons.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/CurrentLists.hpp"
#include "gui/model/PanelHost.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Storages.hpp"

namespace aem {

namespace {

constexpr const char* kArel = "AREL";
using Cd = std::complex<double>;

CanvasSink* ListCanvas() { return arrays != nullptr ? arrays->Services().canvas : nullptr; }
void SetPen(std::int32_t pen) {
  if (CanvasSink* c = ListCanvas()) c->SetPenColor(pen);
}
void SetDrawIndex(std::int32_t index) {
  if (arrays != nullptr && arrays->Services().setDrawColorIndex) arrays->Services().setDrawColorIndex(index);
}

// The foot of the perpendicular from point on the side a-b, kept on the side.
Cd NearestOnSide(Cd point, Cd a, Cd b) {
  // The projection parameter t runs from 0 at a to 1 at b. For the side (0,0)-(10,0), the point
  // (3,4) gives t = 30/100 = 0.3 and the foot (3,0); the point (12,1) gives 1.2, which is clamped
  // to 1 and yields b. A side of zero length returns a, which avoids the division by zero.
  const Cd d = b - a;
  const double length2 = std::norm(d);
  if (length2 == 0.0) return a;
  const double t = std::clamp(((point - a) * std::conj(d)).real() / length2, 0.0, 1.0);
  return a + t * d;
}

bool SideNear(Cd point, Cd a, Cd b, double distance, Cd& nearest) {
  // The engine only decides whether the side is near. Its own nearest point is dropped and the
  // foot is computed here in double; nearest stays untouched when the answer is false.
  Cd engineNear{};
  double dist = 0.0;
  if (!ENGpointnearsegment(point, a, b, engineNear, dist, distance)) return false;
  nearest = NearestOnSide(point, a, b);
  return true;
}

}  // namespace

PolygonHooks& PolygonHooksOf() {
  // One set of hooks for the whole program, built on the first call. Each hook can be empty, so
  // callers test it before use.
  static PolygonHooks hooks;
  return hooks;
}

bool IsArelPolygon(const PolygonBase_c* polygon) {
  return polygon != nullptr && std::strcmp(polygon->Key(), kArel) == 0;
}
bool IsEmptyArelPolygon(const PolygonBase_c* polygon) {
  return IsArelPolygon(polygon) && polygon->AreaElements().empty();
}

// [SECTION] PolygonBase_c
PolygonBase_c::~PolygonBase_c() {
  // The base version is named because the loop below takes the elements out itself.
  if (IsObjectHighlighted(this)) AEMObject_c::Unhighlight();
  for (PolyElement_c* e : m_elements) {
    if (IsObjectHighlighted(e)) e->Unhighlight();
  }
  // Elements leave the lists through their destructors; work on a copy, last first.
  const std::vector<PolyElement_c*> elements = m_elements;
  // Deleting one element may take others out of m_elements, so each entry of the copy is looked up
  // again before it is touched; a pointer no longer in the list may already be gone.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    PolyElement_c* e = *it;
    if (std::find(m_elements.begin(), m_elements.end(), e) == m_elements.end()) continue;
    // The pointer is cleared first so that the element's release does not call the polygon kind's
    // removeElement on a polygon that is half destroyed. The two erases below do that work
    // instead.
    e->SetPolygon(nullptr);
    m_elements.erase(std::remove(m_elements.begin(), m_elements.end(), e), m_elements.end());
    m_areaElements.erase(std::remove(m_areaElements.begin(), m_areaElements.end(), e), m_areaElements.end());
    // A nonzero result means that a kind has deleted the element, so it must not be used after
    // this line.
    if (arrays != nullptr && arrays->DeleteObject(e) != 0) continue;
    // No kind deleted it: it leaves whatever list still names it, then goes.
    if (FixedKind kind{}; arrays != nullptr && FixedKindOf(e->GetTypeName(), kind)) {
      FixedKindLists& lists = arrays->Fixed(kind);
      lists.all.Remove(e);
      lists.layer.Remove(e);
      lists.selected.Remove(e);
    }
    delete e;
  }
}

Cd PolygonBase_c::GetNode(std::int32_t i) const {
  // An index outside the counted nodes gives the origin rather than an error, so a caller that
  // needs a real corner must check the index itself.
  if (i < 0 || i >= m_nodeCount || i >= static_cast<std::int32_t>(m_nodes.size())) return {0.0, 0.0};
  return m_nodes[i].GetPosition();
}

PolygonNode_c& PolygonBase_c::Node(std::int32_t i) {
  // Grows m_nodes on demand but leaves m_nodeCount alone; the caller counts the node. Growing may
  // move the vector's memory, so a reference from an earlier call must not be kept across this
  // one. A negative index means node 0.
  if (i < 0) i = 0;
  if (static_cast<std::int32_t>(m_nodes.size()) <= i) m_nodes.resize(i + 1);
  return m_nodes[i];
}

std::vector<Cd> PolygonBase_c::Vertices() const {
  // At least one entry, so that the engine calls get a valid pointer even for a polygon without
  // nodes.
  std::vector<Cd> v(std::max(m_nodeCount, 1));
  for (std::int32_t i = 0; i < m_nodeCount; ++i) v[i] = GetNode(i);
  return v;
}

void PolygonBase_c::Write(std::FILE* file) {
  std::fprintf(file, "  input %s\n", m_key);
  for (std::int32_t i = 0; i < m_nodeCount; ++i) {
    PutModelLine(file, "  ", {DoubleWord(GetNode(i).real()), DoubleWord(GetNode(i).imag())});
  }
}

void PolygonBase_c::DrawEdges() {
  CanvasSink* c = ListCanvas();
  if (c == nullptr || m_nodeCount < 1) return;
  for (std::int32_t i = 0; i + 1 < m_nodeCount; ++i) DrawLine(*c, GetNode(i), GetNode(i + 1));
  // The closing side is drawn only once the polygon is closed; one under construction shows as an
  // open line.
  if (m_closed && m_nodeCount > 1) DrawLine(*c, GetNode(m_nodeCount - 1), GetNode(0));
}

void PolygonBase_c::DrawNodes() {
  CanvasSink* c = ListCanvas();
  if (c == nullptr) return;
  for (std::int32_t i = 0; i < m_nodeCount; ++i) DrawDiscMarker(*c, GetNode(i), 6);
}

void PolygonBase_c::DrawShape() {
  DrawEdges();
  DrawNodes();
}

void PolygonBase_c::Draw() {
  const bool highlighted = IsObjectHighlighted(this);
  // Highlighting decides the pen and is tested before selection alone; the draw index tells the
  // three states apart. The index is put to 2 afterwards, while the plain case below sets only the
  // pen.
  if (m_selected || highlighted) {
    if (m_selected && highlighted) {
      SetDrawIndex(7);
      SetPen(kHighlightedPen);
    } else if (highlighted) {
      SetDrawIndex(6);
      SetPen(kHighlightedPen);
    } else {
      SetDrawIndex(5);
      SetPen(kSelectedPen);
    }
    DrawShape();
    SetDrawIndex(2);
    return;
  }
  const std::int32_t foreground =
      arrays != nullptr && arrays->Services().foregroundPen ? arrays->Services().foregroundPen() : 1;
  SetPen(foreground);
  DrawShape();
}

bool PolygonBase_c::IsPointInside(Cd point) const {
  if (m_nodeCount < 1) return false;
  // The outline is tested as it stands, whether or not m_closed is set.
  const std::vector<Cd> v = Vertices();
  return ENGpointinvertexlistd(point, m_nodeCount, v.data());
}

bool PolygonBase_c::IsNearNode(Cd point, double distance) const {
  for (std::int32_t i = 0; i < m_nodeCount; ++i) {
    if (IsWithinDistance(point, GetNode(i), distance)) return true;
  }
  return false;
}

bool PolygonBase_c::FindNodeNear(Cd point, Cd& position, std::int32_t& index, double distance) const {
  // index goes in as the node to pass over and comes out as the node found. Another near node is
  // preferred; only if the given one is the sole node near is it returned. With nodes 1 and 4
  // near, index 1 gives 4 and index 4 gives 1, while index -1 gives the first, 1.
  bool givenNear = false;
  for (std::int32_t i = 0; i < m_nodeCount; ++i) {
    if (!IsWithinDistance(point, GetNode(i), distance)) continue;
    if (i != index) {
      position = GetNode(i);
      index = i;
      return true;
    }
    givenNear = true;
  }
  if (givenNear) {
    position = GetNode(index);
    return true;
  }
  return false;
}

bool PolygonBase_c::SnapToNode(Cd& point, double distance, std::int32_t excluded) const {
  Cd position{};
  // The excluded node is a last resort, not a ban: if it is the only one within distance, the
  // point still snaps to it. point changes only on success.
  std::int32_t index = excluded;
  if (!FindNodeNear(point, position, index, distance)) return false;
  point = position;
  return true;
}

bool PolygonBase_c::FindSideNear(Cd point, Cd& nearest, double distance, std::int32_t& side) const {
  const std::int32_t n = m_nodeCount;
  // Side i runs from node i to node i + 1, and side n - 1 closes the polygon from the last node to
  // node 0. The closing side is tested first and wins if several are near. Fewer than three nodes
  // have no sides here.
  if (n < 3) return false;
  if (SideNear(point, GetNode(n - 1), GetNode(0), distance, nearest)) {
    side = n - 1;
    return true;
  }
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    if (SideNear(point, GetNode(i), GetNode(i + 1), distance, nearest)) {
      side = i;
      return true;
    }
  }
  return false;
}

bool PolygonBase_c::IsNearEdge(Cd point, double distance) const {
  Cd nearest{};
  std::int32_t side = 0;
  return FindSideNear(point, nearest, distance, side);
}

bool PolygonBase_c::SnapToSide(Cd& point, double distance) const {
  Cd nearest{};
  std::int32_t side = 0;
  if (!FindSideNear(point, nearest, distance, side)) return false;
  point = nearest;
  return true;
}

bool PolygonBase_c::SegmentCrossesEdges(Cd a, Cd b, Cd& crossing, std::int32_t& index) const {
  const std::int32_t n = m_nodeCount;
  // index is the node at the end of the crossed side: a crossing between nodes 1 and 2 gives 2,
  // one on the closing side gives 0. In an open outline the search starts at n - 3, because the
  // last side shares node n - 1 with the new segment AddPoint tests and would always touch it.
  if (!m_closed) {
    for (std::int32_t i = n - 3; i >= 0; --i) {
      if (SegmentsIntersect(GetNode(i), GetNode(i + 1), a, b, crossing)) {
        index = i + 1;
        return true;
      }
    }
    return false;
  }
  if (n >= 2 && SegmentsIntersect(GetNode(n - 1), GetNode(0), a, b, crossing)) {
    index = 0;
    return true;
  }
  for (std::int32_t i = n - 2; i >= 0; --i) {
    if (SegmentsIntersect(GetNode(i), GetNode(i + 1), a, b, crossing)) {
      index = i + 1;
      return true;
    }
  }
  return false;
}

bool PolygonBase_c::IsSelfIntersecting() const {
  const std::int32_t n = m_nodeCount;
  Cd crossing{};
  bool result = false;
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    for (std::int32_t j = 0; j + 1 < n; ++j) {
      // Neighbouring sides share a node and would always meet, so they are left out.
      if (j == i || j == i + 1 || j == i - 1) continue;
      if (SegmentsIntersect(GetNode(i), GetNode(i + 1), GetNode(j), GetNode(j + 1), crossing)) result = true;
    }
  }
  // The closing side, from node n - 1 to node 0, is tested even while m_closed is false, since
  // AddPoint asks before it closes the outline. Only sides that touch neither end are compared:
  // with five nodes these are 1-2 and 2-3.
  if (n > 3) {
    for (std::int32_t i = 1; i <= n - 3; ++i) {
      if (SegmentsIntersect(GetNode(0), GetNode(n - 1), GetNode(i), GetNode(i + 1), crossing)) return true;
    }
  }
  return result;
}

bool PolygonBase_c::IsSameShape(const PolygonBase_c& other) const {
  if (other.m_nodeCount != m_nodeCount) return false;
  // The tolerance follows the size given by HalfDiagonal: 1000 gives 0.01. Every node of the other
  // polygon needs a partner here, but neither the order nor the starting node matters.
  const double half = current_lists::HalfDiagonal();
  const double tolerance = 1e-5 * half;
  for (std::int32_t j = 0; j < other.m_nodeCount; ++j) {
    bool found = false;
    for (std::int32_t i = 0; i < m_nodeCount && !found; ++i) found = IsWithinDistance(other.GetNode(j), GetNode(i), tolerance);
    if (!found) return false;
  }
  return true;
}

bool PolygonBase_c::CanAddNode(bool adding) const {
  // With adding false the present count is checked, with true the count after one more node. The
  // engine's limit is tested before the front end's own, and a refusal shows its message here, so
  // callers need not report it again.
  const std::int32_t n = m_nodeCount + (adding ? 1 : 0);
  const std::int32_t engineMax = ENGbnmaxvertices();
  if (n > engineMax) {
    ShowErrorMessage(FormatCount(polygon_msg::kMaxSides, engineMax));
    return false;
  }
  if (n <= kPolygonMaxNodes) return true;
  ShowErrorMessage(FormatCount(polygon_msg::kMaxSides, kPolygonMaxNodes));
  return false;
}

void PolygonBase_c::MoveNodes(std::int32_t from, std::int32_t to, std::int32_t count) {
  if (count <= 0 || from == to) return;
  // Grows the vector to the highest index touched, so that the plain indexing below stays in
  // range.
  Node(std::max(from, to) + count - 1);
  // The copying direction keeps overlapping ranges intact: downward moves go from the front,
  // upward moves from the back. The source slots keep copies that share storage pointers with the
  // moved nodes, so a caller with storages must release the leftover slot, or the same storage
  // would be destroyed twice.
  if (to < from) {
    for (std::int32_t k = 0; k < count; ++k) m_nodes[to + k] = m_nodes[from + k];
  } else {
    for (std::int32_t k = count - 1; k >= 0; --k) m_nodes[to + k] = m_nodes[from + k];
  }
}

// Adds one clicked point to the outline, or closes it when the point comes back near an earlier
// node or the new side crosses the outline. False means that the node limit was reached and the
// outline dropped; true also covers a point that was ignored.
bool PolygonBase_c::AddPoint(Cd p, double d) {
  std::int32_t n = m_nodeCount;
  if (n == 0) {
    Node(0).SetPosition(p);
    m_nodeCount = 1;
    return true;
  }
  // A repeated click on the last node changes nothing. The loop below starts at node 0 and stops
  // at n - 3, so a near node found there leaves at least three nodes to close.
  if (IsWithinDistance(p, GetNode(n - 1), d)) return true;
  for (std::int32_t i = 0; i <= n - 3; ++i) {
    if (!IsWithinDistance(p, GetNode(i), d)) continue;
    // Nodes before the one hit are cut off as a loose tail. With six nodes and a hit on node 2,
    // nodes 2 to 5 become 0 to 3 and the count is 4.
    if (i != 0) {
      MoveNodes(i, 0, n - i);
      m_nodeCount = n - i;
    }
    // If the remaining outline crosses itself it stays open, and the point goes through the
    // crossing test and the append below.
    m_closed = m_nodeCount >= 3 && !IsSelfIntersecting() ? 1 : 0;
    break;
  }
  n = m_nodeCount;
  if (!m_closed && n >= 3) {
    Cd crossing{};
    std::int32_t k = 0;
    if (SegmentCrossesEdges(GetNode(n - 1), p, crossing, k)) {
      // The crossing becomes node 0 and the nodes from k on follow it. With n = 5 and a crossing
      // between nodes 1 and 2, k is 2: nodes 2, 3, 4 become 1, 2, 3 and the count is 1 + 5 - 2 =
      // 4. If node 2 lies within d of the crossing it is skipped, which avoids two nodes almost on
      // one spot and leaves 3.
      if (IsWithinDistance(GetNode(k), crossing, d)) ++k;
      std::vector<PolygonNode_c> kept(m_nodes.begin() + k, m_nodes.begin() + n);
      Node(0).SetPosition(crossing);
      for (std::size_t j = 0; j < kept.size(); ++j) Node(static_cast<std::int32_t>(j) + 1) = kept[j];
      m_nodeCount = 1 + n - k;
      m_closed = true;
    }
  }
  // A point that closed the outline is not stored as a node of its own.
  if (m_closed) return true;
  if (!CanAddNode(true)) {
    m_nodeCount = 0;
    return false;
  }
  Node(n).SetPosition(p);
  m_nodeCount = n + 1;
  return true;
}

void PolygonBase_c::SetNode(std::int32_t i, Cd p) {
  // Equality is exact, so the smallest move counts as a change. m_nodeCount is not raised when i
  // lies beyond it.
  if (Node(i).GetPosition() == p) return;
  Node(i).SetPosition(p);
  m_changed = true;
}

void PolygonBase_c::StoreInEngine() {
  const std::vector<Cd> v = Vertices();
  ENGbnstorepolygon(v.data(), m_nodeCount, m_engineKey, m_keyLength);
  m_changed = false;
}

void PolygonBase_c::FetchFromEngine(std::int32_t n) {
  m_closed = true;
  // The buffer covers the larger of the engine's limit and the front end's own, and the count that
  // comes back is clamped to it before any node is copied. n counts from 1, as the callers use it.
  std::vector<Cd> v(std::max(ENGbnmaxvertices(), kPolygonMaxNodes) + 1);
  std::int32_t count = 0, keyLength = 0;
  std::int32_t key[kGeometryKeyLength + 1] = {};
  ENGbnfetchpolygon(v.data(), count, key, keyLength, n);
  m_nodeCount = std::clamp(count, 0, static_cast<std::int32_t>(v.size()));
  for (std::int32_t i = 0; i < m_nodeCount; ++i) Node(i).SetPosition(v[i]);
  SetKeyFromEngine(key, keyLength);
  // Cleared last, after the nodes and the key are set, so that a polygon just read counts as
  // unchanged.
  m_changed = false;
}

// [SECTION] Polygon_c
Polygon_c::Polygon_c(const Cd* points, std::int32_t count, std::string_view key) {
  for (std::int32_t i = 0; i < count; ++i) Node(i).SetPosition(points[i]);
  // A negative count skips the loop and gives a polygon without nodes. The outline is taken as
  // closed and is not checked for crossings or limits here.
  m_nodeCount = std::max(count, 0);
  m_closed = true;
  SetKey(key);
}

Polygon_c::~Polygon_c() {
  ClosePropertyDialog(this);
  // The nodes' clones and the templates go while the elements they point to still exist; the base
  // destructor deletes the elements afterwards.
  for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) it->DeleteStorages();
  while (!m_storages.empty()) {
    delete m_storages.back();
    m_storages.pop_back();
  }
  // Done in this destructor because the category comes from a virtual call, which answers for
  // Polygon_c only until this body ends.
  MarkObjectChanged(this);
}

void Polygon_c::Highlight() {
  AEMObject_c::Highlight();
  for (PolyElement_c* e : m_elements) {
    // The lists are called directly, since the element's own Highlight would enter this polygon
    // again for every element.
    if (arrays != nullptr) arrays->Highlight(e);
  }
}

void Polygon_c::Unhighlight() {
  AEMObject_c::Unhighlight();
  for (PolyElement_c* e : m_elements) {
    if (arrays != nullptr) arrays->Unhighlight(e);
  }
}

void Polygon_c::PopupModal(PanelDrawer& panels) { panels.DrawPanel(*this); }

void Polygon_c::AddElement(PolyElement_c* element) {
  if (element == nullptr) return;
  m_elements.push_back(element);
  AddStorage(element->NewStorage());
}

void Polygon_c::AddAreaElement(PolyElement_c* element) {
  if (element == nullptr) return;
  // An area element stands in both lists, so loops over m_elements meet it too and
  // RemoveAreaElement has to clear both. An element without a storage returns null, which
  // AddStorage ignores.
  m_areaElements.push_back(element);
  m_elements.push_back(element);
  AddStorage(element->NewStorage());
}

std::int32_t Polygon_c::RemoveElement(const PolyElement_c* element) {
  const auto it = std::find(m_elements.begin(), m_elements.end(), element);
  if (it != m_elements.end()) m_elements.erase(it);
  return static_cast<std::int32_t>(m_elements.size());
}

std::int32_t Polygon_c::RemoveAreaElement(const PolyElement_c* element) {
  const auto it = std::find(m_areaElements.begin(), m_areaElements.end(), element);
  if (it != m_areaElements.end()) m_areaElements.erase(it);
  // The result is the number of all elements left, not just the area elements. An element absent
  // from either list is simply skipped, so this also serves elements added with AddElement.
  return RemoveElement(element);
}

std::int32_t Polygon_c::CountElementsOfType(const std::string& type) const {
  return static_cast<std::int32_t>(
      std::count_if(m_elements.begin(), m_elements.end(), [&](const PolyElement_c* e) { return type == e->GetTypeName(); }));
}

std::int32_t Polygon_c::CountElements(const std::string& type, std::int32_t layer, std::int32_t side) const {
  std::int32_t n = 0;
  for (const PolyElement_c* e : m_elements) {
    // IsTop is a bool compared with an integer, so side must be 0 or 1; any other value matches
    // nothing. The same holds for the other methods that take a side.
    if (type == e->GetTypeName() && e->GetLayer() == layer && e->IsTop() == side) ++n;
  }
  return n;
}

void Polygon_c::CountZones(const std::string& type, std::int32_t& zones, std::int32_t& zoneSides,
                           std::int32_t& elementSides) const {
  zones = zoneSides = elementSides = 0;
  if (IsArelPolygon(this)) return;
  // Elements with the same layer and side share a zone. Three elements on a polygon of four nodes,
  // two of them on the same layer and side, give elementSides 3 * 4 = 12, zones 2 and zoneSides 2
  // * 4 = 8. An AREL polygon leaves all three at zero.
  std::set<std::pair<std::int32_t, std::int32_t>> pairs;
  std::int32_t count = 0;
  for (const PolyElement_c* e : m_elements) {
    if (type != e->GetTypeName()) continue;
    ++count;
    pairs.insert({e->GetLayer(), e->IsTop()});
  }
  elementSides = count * m_nodeCount;
  zones = static_cast<std::int32_t>(pairs.size());
  zoneSides = zones * m_nodeCount;
}

void Polygon_c::PutZones(const std::string& type, std::int32_t value) {
  if (IsArelPolygon(this)) return;
  std::set<std::int32_t> seen;
  for (std::size_t i = 0; i < m_elements.size(); ++i) {
    PolyElement_c* e = m_elements[i];
    if (IsObjectHighlighted(e) || type != e->GetTypeName()) continue;
    // One number per layer and side: layer 3 gives 6 for the top and 7 for the bottom. The first
    // element with a new number asks the engine for a zone, and later ones take over a zone number
    // already set. Highlighted elements are left out.
    const std::int32_t key = e->GetLayer() * 2 + (e->IsTop() ? 0 : 1);
    if (seen.insert(key).second) {
      e->SetZone(e->PutZone(e->GetLayer(), value, e->IsTop()));
      continue;
    }
    for (std::size_t j = 0; j < i; ++j) {
      const PolyElement_c* earlier = m_elements[j];
      if (type == earlier->GetTypeName() && earlier->GetLayer() == e->GetLayer() && earlier->IsTop() == e->IsTop()) {
        e->SetZone(earlier->GetZone());
      }
    }
  }
}

std::int32_t Polygon_c::PutElements(const std::string& type) {
  std::int32_t any = 0;
  for (PolyElement_c* e : m_elements) {
    // Highlighted elements are passed over as in PutZones, so they neither reach the engine nor
    // count towards the result.
    if (IsObjectHighlighted(e) || type != e->GetTypeName()) continue;
    e->Put();
    any = 1;
  }
  return any;
}

void Polygon_c::WriteElements(std::FILE* file, const std::string& type, std::int32_t layer, std::int32_t side) {
  auto matches = [&](const PolyElement_c* e) {
    return type == e->GetTypeName() && e->GetLayer() == layer && e->IsTop() == side;
  };
  // Two passes, because the extra elements must all stand after the "extra" line: the first writes
  // the ordinary ones and notes whether any extras exist, the second writes those. Without extras
  // the line is not written.
  bool extra = false;
  for (PolyElement_c* e : m_elements) {
    if (!matches(e)) continue;
    if (e->IsExtra()) {
      extra = true;
    } else {
      e->Write(file);
    }
  }
  if (!extra) return;
  std::fprintf(file, "  extra\n");
  for (PolyElement_c* e : m_elements) {
    if (matches(e) && e->IsExtra()) e->Write(file);
  }
}

void Polygon_c::WriteSelectedElements(std::FILE* file, const std::string& type, std::int32_t layer, std::int32_t side) {
  auto matches = [&](const PolyElement_c* e) {
    // Same order as WriteElements, with the selection as a further condition in both passes, so
    // the "extra" line appears only for a selected extra element.
    return type == e->GetTypeName() && e->GetLayer() == layer && e->IsTop() == side && e->IsSelected();
  };
  bool extra = false;
  for (PolyElement_c* e : m_elements) {
    if (!matches(e)) continue;
    if (e->IsExtra()) {
      extra = true;
    } else {
      e->Write(file);
    }
  }
  if (!extra) return;
  std::fprintf(file, "  extra\n");
  for (PolyElement_c* e : m_elements) {
    if (matches(e) && e->IsExtra()) e->Write(file);
  }
}

void Polygon_c::SelectElements() {
  if (arrays == nullptr) return;
  // A copy, so that the loop holds even if selecting an element changes m_elements.
  const std::vector<PolyElement_c*> elements = m_elements;
  for (PolyElement_c* e : elements) arrays->SelectElement(e);
}

bool Polygon_c::IsConstantGiven(std::int32_t layer, std::int32_t side) const {
  std::int32_t n = 0;
  for (const PolyElement_c* e : m_areaElements) {
    const bool given = arrays != nullptr && arrays->Fixed(FixedKind::kGivenVarels).all.Contains(e);
    if (given && e->GetLayer() == layer && e->IsTop() == side) ++n;
  }
  // Exactly one given varel must stand on this layer and side; two no longer make a constant
  // value. An AREL polygon is refused as well when it has four nodes and that varel is its only
  // element.
  if (n != 1) return false;
  if (!IsArelPolygon(this)) return true;
  return !(m_elements.size() == 1 && m_nodeCount == 4);
}

bool Polygon_c::CanAddVarel(const std::string& type, std::int32_t layer, std::int32_t side) const {
  if (IsArelPolygon(this)) return false;
  for (const PolyElement_c* e : m_areaElements) {
    // At most one area element of a type per layer and side; a different type, layer or side is
    // still accepted.
    if (type == e->GetTypeName() && e->GetLayer() == layer && e->IsTop() == side) return false;
  }
  return true;
}

bool Polygon_c::CanConvertToArel(std::string& reason) const {
  // The count of area elements and the four corners are tested before the element itself, and
  // reason holds the first rule broken. A polygon without area elements needs only the four
  // corners.
  if (m_areaElements.size() >= 2) {
    reason = polygon_msg::kMoreThanOne;
    return false;
  }
  if (m_nodeCount != 4) {
    reason = polygon_msg::kNotFourSides;
    return false;
  }
  if (m_areaElements.size() == 1) {
    const PolyElement_c* e = m_areaElements.front();
    if (e->GetChangeCategory() != kChangeVarels) {
      reason = polygon_msg::kNotVarel;
      return false;
    }
    const std::int32_t id = e->GetTypeId();
    // In the class table, ids 13 and 14 are the Resistance and Leaky VA and 17 is the M-Resistance
    // VA. Without the hook the aquitard question is skipped. An M-Resistance VA blocks only a
    // polygon that is not AREL yet, so revalidating an existing AREL key still succeeds.
    if ((id == 13 || id == 14) && PolygonHooksOf().usesAquitardData && PolygonHooksOf().usesAquitardData(e)) {
      reason = polygon_msg::kUsesAtard;
      return false;
    }
    if (id == 17 && !IsArelPolygon(this)) {
      reason = polygon_msg::kMResToArel;
      return false;
    }
  }
  return true;
}

bool Polygon_c::CanConvertToVarel(std::string& reason) const {
  // The counterpart of the id 17 rule above: an AREL polygon whose single area element is an
  // M-Resistance VA must keep its key.
  if (IsArelPolygon(this) && m_areaElements.size() == 1 && m_areaElements.front()->GetTypeId() == 17) {
    reason = polygon_msg::kMResToVarel;
    return false;
  }
  return true;
}

bool Polygon_c::GetArelCentre(Cd& centre, std::int32_t report) const {
  if (!IsArelPolygon(this)) return false;
  // Reads nodes 0 to 3 without checking the count; GetNode gives the origin for a missing one.
  // When the engine finds no centre, centre is left as it was and the message appears only if
  // report is not 0.
  double z[4][2];
  for (std::int32_t i = 0; i < 4; ++i) {
    z[i][0] = GetNode(i).real();
    z[i][1] = GetNode(i).imag();
  }
  double c[2] = {0.0, 0.0};
  if (ENGarquadcentre(z[0], z[1], z[2], z[3], c)) {
    centre = {c[0], c[1]};
    return true;
  }
  if (report != 0) ShowErrorMessage(polygon_msg::kConcave);
  return false;
}

// Returns 1 when the area elements still fit the outline. This is more than a test: the single
// element of an AREL polygon is moved to the centre of the quadrilateral, even with report 0.
std::int32_t Polygon_c::ElementsStayInside(std::int32_t report) {
  // The polygon and the offending element are highlighted only around the message and restored
  // afterwards; with report 0 the refusal is silent.
  auto refuse = [&](PolyElement_c* e, const char* text) {
    if (report == 0) return;
    if (arrays != nullptr) {
      arrays->Highlight(this);
      arrays->Highlight(e);
    }
    ShowErrorMessage(text);
    if (arrays != nullptr) {
      arrays->Unhighlight(e);
      arrays->Unhighlight(this);
      arrays->Draw();
    }
  };
  if (IsArelPolygon(this) && m_areaElements.size() == 1) {
    Cd centre{};
    PolyElement_c* e = m_areaElements.front();
    if (GetArelCentre(centre, 0)) {
      e->Move(centre);
      return 1;
    }
    refuse(e, polygon_msg::kArelOutside);
    return 0;
  }
  for (PolyElement_c* e : m_areaElements) {
    if (IsPointInside(e->GetPosition())) continue;
    refuse(e, polygon_msg::kElementOutside);
    return 0;
  }
  return 1;
}

// Takes ownership of the template, whether it is kept or deleted as a duplicate. A new template is
// cloned to the nodes at once.
void Polygon_c::AddStorage(AEMStorage_c* storage) {
  if (storage == nullptr) return;
  for (const AEMStorage_c* s : m_storages) {
    if (s->GetElement() == storage->GetElement()) {
      delete storage;  // one template per element; the spare is not kept anywhere
      return;
    }
  }
  m_storages.push_back(storage);
  UpdateNodeStorages();
}

void Polygon_c::RemoveStorageOf(const PolyElement_c* element) {
  for (auto i = static_cast<std::ptrdiff_t>(m_storages.size()) - 1; i >= 0; --i) {
    if (m_storages[i]->GetElement() != element) continue;
    delete m_storages[i];
    m_storages.erase(m_storages.begin() + i);
  }
  // The nodes' clones point to the same element as the template, so both must go before the
  // element is deleted.
  for (PolygonNode_c& node : m_nodes) node.RemoveStorageOf(element);
}

void Polygon_c::UpdateNodeStorages() {
  const std::int32_t n = m_nodeCount;
  for (std::int32_t i = 0; i < n; ++i) {
    // Nodes created since the last call have no storages yet; this gives them a clone of each
    // template they lack.
    for (const AEMStorage_c* t : m_storages) {
      if (!Node(i).HasStorageOf(t->GetElement())) Node(i).AddStorage(t->Clone());
    }
  }
  std::vector<std::int32_t> before;
  for (std::int32_t i = 0; i < n; ++i) {
    // A side belongs to the node where it starts, so a changed node also changes its predecessor's
    // side. The indices are collected first, because marking at once would spread: with four nodes
    // and node 0 changed, node 3 would be marked and, when its turn came, would mark node 2 as
    // well.
    if (Node(i).IsChanged()) before.push_back(i == 0 ? n - 1 : i - 1);
  }
  for (std::int32_t i : before) Node(i).SetChanged(true);
  // Each node gets the next corner as the end of its side, and the last gets node 0. This clears
  // the flags, so it must come after the marking above.
  for (std::int32_t i = 0; i < n; ++i) Node(i).UpdateStorages(GetNode(i + 1 < n ? i + 1 : 0));
  for (AEMStorage_c* t : m_storages) {
    if (t->GetElement() != nullptr) t->GetElement()->SetChanged(false);
  }
}

void Polygon_c::NodeChanged(std::int32_t k) {
  if (k < 0 || k >= m_nodeCount) return;
  for (const AEMStorage_c* t : m_storages) {
    if (!Node(k).HasStorageOf(t->GetElement())) Node(k).AddStorage(t->Clone());
  }
  // Only the side starting at k is updated. The side that ends at k belongs to the node before it,
  // which needs a call of its own.
  Node(k).UpdateStorages(GetNode(k + 1 < m_nodeCount ? k + 1 : 0));
}

void Polygon_c::Refuse(const char* text) {
  if (arrays != nullptr) arrays->Highlight(this);
  ShowErrorMessage(text);
  if (arrays != nullptr) arrays->Unhighlight(this);
}

// Puts p between node i and the next one, checks the result on the polygon itself, and takes it
// out again if it fails or if keep is false. The answer is thus the same for asking and for doing.
bool Polygon_c::TryInsert(Cd p, std::int32_t i, bool keep) {
  const std::int32_t n = m_nodeCount;
  if (n <= 2 || i < 0 || i >= n) return false;
  if (!CanAddNode(true)) {
    Refuse(polygon_msg::kInsertMax);
    return false;
  }
  // AREL polygons must keep their four corners.
  if (IsArelPolygon(this)) {
    Refuse(polygon_msg::kInsertArel);
    return false;
  }
  // With n = 4 and i = 1, nodes 2 and 3 move to 3 and 4 and the new corner becomes node 2. For i =
  // n - 1 nothing moves and the corner is added at the end.
  MoveNodes(i + 1, i + 2, n - 1 - i);
  m_nodeCount = n + 1;
  // The slot still shares its storages with the node just moved up. They must be released before
  // SetPosition, which would otherwise mark that node's storages changed, and released rather than
  // deleted, as the moved node still uses them.
  Node(i + 1).ReleaseStorages();
  Node(i + 1).SetPosition(p);
  bool ok = !IsSelfIntersecting() && ElementsStayInside(0) != 0;
  // Runs with m_nodeCount already raised, so that counts taken from this polygon include the trial
  // corner.
  if (ok && arrays != nullptr) ok = arrays->CheckPolygonNodeLimits() != 0;
  if (!ok || !keep) {
    MoveNodes(i + 2, i + 1, n - 1 - i);
    m_nodeCount = n;
    // After moving back, the slot behind the last node may hold a second copy of its storage
    // pointers; only the lists are emptied.
    Node(n).ReleaseStorages();
    return ok;
  }
  // The new node has no storages yet and counts as changed; UpdateNodeStorages gives it clones and
  // updates the side before it too.
  m_changed = true;
  return true;
}

bool Polygon_c::InsertNode(Cd p, std::int32_t i) { return TryInsert(p, i, true); }
bool Polygon_c::CanInsertNode(Cd p, std::int32_t i) { return TryInsert(p, i, false); }

// Removes node i when p lies within d of one of its neighbours. If neither is near, nothing is
// joined and the result is still true; with keep set, p is put back to the node's own position.
bool Polygon_c::TryJoin(double d, std::int32_t& i, Cd& p, bool keep) {
  const std::int32_t n = m_nodeCount;
  if (n < 1 || i < 0 || i >= n) return false;
  const std::int32_t previous = i == 0 ? n - 1 : i - 1;
  const std::int32_t next = i == n - 1 ? 0 : i + 1;
  if (!IsWithinDistance(p, GetNode(previous), d) && !IsWithinDistance(p, GetNode(next), d)) {
    if (keep) p = GetNode(i);
    return true;
  }
  // A triangle cannot lose a corner, and an AREL polygon needs all four.
  if (n == 3) {
    Refuse(polygon_msg::kRemoveThree);
    return false;
  }
  if (IsArelPolygon(this)) {
    Refuse(polygon_msg::kRemoveArel);
    return false;
  }
  // This copy holds the only pointers to the node's storages once its slot is overwritten or
  // released. It serves both the undo and the final deletion.
  const PolygonNode_c removed = m_nodes[i];
  // With n = 5 and i = 2, nodes 3 and 4 move to 2 and 3. Slot 4 then repeats node 3, so its lists
  // are released without destroying anything.
  MoveNodes(i + 1, i, n - 1 - i);
  m_nodeCount = n - 1;
  Node(n - 1).ReleaseStorages();
  const bool ok = !IsSelfIntersecting() && ElementsStayInside(0) != 0;
  if (!ok || !keep) {
    MoveNodes(i, i + 1, n - 1 - i);
    m_nodes[i] = removed;
    m_nodeCount = n;
    return ok;
  }
  PolygonNode_c copy = removed;
  // Only now is the removal final, so the storages of the lost node are destroyed; doing it before
  // the checks would leave the undo with dangling pointers.
  copy.DeleteStorages();
  // The node before the gap now has a side to a different corner, so its storages are marked and
  // updated. For i = 0 that is the new last node.
  const std::int32_t before = i == 0 ? m_nodeCount - 1 : i - 1;
  Node(before).SetChanged(true);
  NodeChanged(before);
  // i and p are handed back for the surviving neighbour: removing node 2 gives node 1, and
  // removing node 0 gives the old node 1, now node 0.
  i = i == 0 ? 0 : i - 1;
  m_changed = true;
  p = GetNode(i);
  return true;
}

bool Polygon_c::JoinNode(double d, std::int32_t& i, Cd& p) { return TryJoin(d, i, p, true); }
bool Polygon_c::CanJoinNode(double d, std::int32_t i, Cd p) { return TryJoin(d, i, p, false); }

// [SECTION] Polygon operations of the lists
namespace {

Polygon_c* PolygonAt(const ArrayContainer_c& lists, std::int32_t i) {
  // The cast is unchecked, so nothing but Polygon_c objects may be put into the polygon list.
  return static_cast<Polygon_c*>(lists.Polygons()[i]);
}

bool IsBadKeyCharacter(char c) { return c == '=' || c == '(' || c == '*' || c == ')' || c == ','; }

}  // namespace

Polygon_c* AddPolygon(ArrayContainer_c& lists, const Cd* points, std::int32_t count, std::string_view key) {
  auto* polygon = new Polygon_c(points, count, key);
  // The list takes the polygon over only if Append succeeds; otherwise it is deleted here and the
  // caller gets nullptr.
  if (!lists.Polygons().Append(polygon)) {
    delete polygon;
    return nullptr;
  }
  return polygon;
}

bool CanAddPolygon(ArrayContainer_c& lists, bool adding) {
  const std::int32_t p = lists.Polygons().Count() + (adding ? 1 : 0);
  if (p + 1 > kPolygonListCapacity) {
    ShowErrorMessage(FormatCount(polygon_msg::kTooMany, kPolygonMaxCount));
    return false;
  }
  // The front end's list counts all polygons, but PutPolygons never stores AREL ones, so their
  // area elements are taken off before the engine's limit is tested. With ten polygons, three of
  // them AREL with one area element each, adding one gives 11 - 3 + 1 = 9 against engineMax. An
  // AREL polygon without elements still counts.
  std::int32_t arels = 0;
  for (std::int32_t i = 0; i < lists.Polygons().Count(); ++i) {
    if (IsArelPolygon(PolygonAt(lists, i))) arels += static_cast<std::int32_t>(PolygonAt(lists, i)->AreaElements().size());
  }
  const std::int32_t engineMax = ENGbnmaxpolygons();
  if (p - arels + 1 > engineMax) {
    ShowErrorMessage(FormatCount(polygon_msg::kTooMany, engineMax - 1));
    return false;
  }
  return true;
}

bool IsPolygonKeyUnique(const ArrayContainer_c& lists, std::string_view key) {
  // Stored keys are upper case, so the candidate is raised first; "Lake" collides with "LAKE".
  std::string upper(key);
  ToUpperString(upper);
  for (std::int32_t i = 0; i < lists.Polygons().Count(); ++i) {
    if (upper == PolygonAt(lists, i)->Key()) return false;
  }
  return true;
}

std::string NewPolygonKey(const ArrayContainer_c& lists) {
  // With three polygons the first candidate is "polygon_#3", then "polygon_#3-1", and so on until
  // one is free.
  std::string candidate = "polygon_#" + std::to_string(lists.Polygons().Count());
  for (int attempt = 0; attempt < 21; ++attempt) {
    if (IsPolygonKeyUnique(lists, candidate)) return candidate;
    candidate += "-1";
  }
  // Twenty-one taken candidates: a numbered key instead of stopping the program.
  for (std::int32_t k = lists.Polygons().Count() + 1;; ++k) {
    candidate = "polygon_#" + std::to_string(k);
    if (IsPolygonKeyUnique(lists, candidate)) return candidate;
  }
}

std::int32_t ValidatePolygonKey(const ArrayContainer_c& lists, std::string_view key, const Polygon_c* polygon,
                                std::int32_t report, std::string* reason) {
  // The rules run from cheap to costly: empty, numeric start, spaces, forbidden characters,
  // conversion to or from AREL, uniqueness. The first one broken ends the check. A null polygon
  // stands for one not yet made and skips the conversion rules.
  std::string upper(key);
  ToUpperString(upper);
  auto refuse = [&](const std::string& text) {
    if (reason != nullptr) *reason = text;
    if (report != 0) ShowErrorMessage(text);
    return 0;
  };
  if (upper.empty()) return refuse(polygon_msg::kNoKey);
  const char first = upper.front();
  if (first == '+' || first == '-' || first == '.' || (first >= '0' && first <= '9')) return refuse(polygon_msg::kNumeric);
  if (upper.find(' ') != std::string::npos) return refuse(polygon_msg::kSpaces);
  if (std::any_of(upper.begin(), upper.end(), IsBadKeyCharacter)) return refuse(polygon_msg::kCharacters);
  std::string why;
  // The reasons are appended piece by piece: GCC 12 misjudges the bounds of joined temporaries.
  const auto keyRefusal = [&](const char* head) {
    std::string text = head;
    text += kArel;
    text += "'. ";
    text += why;
    return refuse(text);
  };
  if (upper != kArel && polygon != nullptr && !polygon->CanConvertToVarel(why)) {
    return keyRefusal("Polygon may not have a key other than '");
  }
  if (upper == kArel && polygon != nullptr && !polygon->CanConvertToArel(why)) {
    return keyRefusal("Polygon may not have the key '");
  }
  // AREL is the one key that several polygons may share, so the search for duplicates is skipped.
  if (upper == kArel) return 1;
  for (std::int32_t i = 0; i < lists.Polygons().Count(); ++i) {
    const Polygon_c* other = PolygonAt(lists, i);
    // The polygon itself is left out, so keeping its present key is allowed.
    if (other != polygon && upper == other->Key()) return refuse(polygon_msg::kUsed);
  }
  return 1;
}

std::int32_t IndexOfPolygon(const ArrayContainer_c& lists, const AEMObject_c* polygon) {
  for (std::int32_t i = 0; i < lists.Polygons().Count(); ++i) {
    if (lists.Polygons()[i] == polygon) return i;
  }
  return -1;
}

std::int32_t CountArelPolygons(const ArrayContainer_c& lists) {
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < lists.Polygons().Count(); ++i) n += IsArelPolygon(PolygonAt(lists, i)) ? 1 : 0;
  return n;
}

void SelectPolygonAt(ArrayContainer_c& lists, Cd point) {
  std::vector<Polygon_c*> found;
  for (std::int32_t i = 0; i < lists.Polygons().Count(); ++i) {
    if (PolygonAt(lists, i)->IsPointInside(point)) found.push_back(PolygonAt(lists, i));
  }
  if (found.empty()) return;
  FixedList& selected = lists.SelectedPolygons();
  const auto selectedCount =
      std::count_if(found.begin(), found.end(), [](const Polygon_c* p) { return p->IsSelected(); });
  // This toggles only the object's flag; each caller must also update the selected list, so that
  // flag and list agree.
  auto select = [&](Polygon_c* p) {
    p->ToggleSelected();
    p->Redraw();
  };
  if (selectedCount == 0) {
    select(found.front());
    selected.Append(found.front());
  } else if (selectedCount == 1) {
    const auto it = std::find_if(found.begin(), found.end(), [](const Polygon_c* p) { return p->IsSelected(); });
    Polygon_c* current = *it;
    select(current);
    selected.Remove(current);
    if (it + 1 != found.end()) {
      select(*(it + 1));
      selected.Append(*(it + 1));
    }
  } else if (selectedCount < static_cast<std::ptrdiff_t>(found.size())) {
    const auto it = std::find_if(found.begin(), found.end(), [](const Polygon_c* p) { return !p->IsSelected(); });
    select(*it);
    selected.Append(*it);
  } else {
    for (Polygon_c* p : found) {
      select(p);
      selected.Remove(p);
    }
  }
  // The selected outlines come last, so that they lie over whatever the toggles redrew.
  for (AEMObject_c* p : selected) p->DrawShape();
}

std::int32_t FindPolygonAt(ArrayContainer_c& lists, Polygon_c*& polygon, Cd p, std::int32_t inside,
                           std::int32_t report) {
  polygon = nullptr;
  auto refuse = [&](const char* text) {
    if (report != 0 && text != nullptr) ShowErrorMessage(text);
    return 0;
  };
  // Sorts the polygons around p into ordinary ones, empty AREL ones and AREL ones with elements.
  // AREL polygons shaped like the first count as one shape, so a stack of equal quadrilaterals is
  // a single hit.
  std::int32_t ordinary = 0, emptyArels = 0, arelShapes = 0;
  Polygon_c *lastOrdinary = nullptr, *lastEmpty = nullptr, *firstArel = nullptr;
  for (std::int32_t i = 0; i < lists.Polygons().Count(); ++i) {
    Polygon_c* q = PolygonAt(lists, i);
    if (!q->IsPointInside(p)) continue;
    if (!IsArelPolygon(q)) {
      ++ordinary;
      lastOrdinary = q;
    } else if (IsEmptyArelPolygon(q)) {
      ++emptyArels;
      lastEmpty = q;
    } else if (firstArel == nullptr) {
      firstArel = q;
      ++arelShapes;
    } else if (!firstArel->IsSameShape(*q)) {
      ++arelShapes;
    }
  }
  const FixedList& selected = lists.SelectedPolygons();
  // A lone ordinary polygon is taken at once. With inside 0, an existing selection takes
  // precedence and is handled further down.
  if (ordinary == 1 && emptyArels == 0 && arelShapes == 0 && (inside != 0 || selected.Count() == 0)) {
    polygon = lastOrdinary;
    return 1;
  }
  if (ordinary == 0) {
    // One empty AREL polygon is the place for a new element, also when filled ones of the same
    // shape lie at the same spot; a different filled shape leaves the choice to the selection.
    if (emptyArels == 1 && (arelShapes == 0 || (arelShapes == 1 && firstArel->IsSameShape(*lastEmpty)))) {
      polygon = lastEmpty;
      return 1;
    }
    if (emptyArels == 0 && arelShapes == 1) return refuse(polygon_msg::kArelMultiple);
  }
  // The selection decides what the point left open. With inside 0 the selected polygon is taken
  // even if p lies outside it, but one that is AREL and already filled is refused.
  if (selected.Count() == 1) {
    auto* chosen = static_cast<Polygon_c*>(selected[0]);
    if (inside != 0 && !chosen->IsPointInside(p)) return refuse(polygon_msg::kInsideSelected);
    if (!IsArelPolygon(chosen) || IsEmptyArelPolygon(chosen)) {
      polygon = chosen;
      return 1;
    }
    return refuse(polygon_msg::kArelMultiple);
  }
  if (selected.Count() >= 2) return refuse(polygon_msg::kMultipleSelected);
  if (ordinary >= 2) return refuse(polygon_msg::kMoreThanOneFound);
  if (ordinary == 1) return 0;
  return refuse(inside != 0 ? polygon_msg::kInsidePolygon : polygon_msg::kNotInside);
}

void DeletePolygon(ArrayContainer_c& lists, Polygon_c* polygon) {
  if (polygon == nullptr) return;
  // Out of the selection first, so that no list still points to the polygon when it is deleted. If
  // it was not in the polygon list it is not deleted either.
  lists.SelectedPolygons().Remove(polygon);
  if (!lists.Polygons().Remove(polygon)) return;
  delete polygon;
}

void DeleteSelectedPolygons(ArrayContainer_c& lists) {
  // Takes the first entry until none is left instead of iterating, since every removal changes the
  // list.
  while (lists.SelectedPolygons().Count() > 0) {
    auto* p = static_cast<Polygon_c*>(lists.SelectedPolygons()[0]);
    lists.SelectedPolygons().Remove(p);
    if (lists.Polygons().Remove(p)) delete p;
  }
}

void DrawPolygons(ArrayContainer_c& lists) {
  for (AEMObject_c* p : lists.Polygons()) p->Draw();
}

void DrawSelectedPolygons(ArrayContainer_c& lists) {
  for (AEMObject_c* p : lists.SelectedPolygons()) p->DrawShape();
}

// Replaces the engine's whole polygon set. The clearing must come before the storing and the area
// update after it; both changed marks are lowered last, when everything is in place.
void PutPolygons(ArrayContainer_c& lists) {
  ENGsolinit();
  ENGbnclear();
  for (std::int32_t i = 0; i < lists.Polygons().Count(); ++i) {
    Polygon_c* p = PolygonAt(lists, i);
    if (!IsArelPolygon(p)) p->StoreInEngine();
  }
  ENGbnupdateareas();
  // With this mark lowered, GetPolygons returns early and keeps the front end's polygons until the
  // engine reports a change.
  ENGbnsetchanged(0);
  if (Values_c* values = lists.Services().values) values->ClearChanged(kChangePolygons);
}

namespace {

// A key from the engine that the rules refuse: characters the front end refuses become "_", then
// "_" is appended (or put at the end) until the key is unique. The polygon is never dropped.
// Keys of engine polygons still to be read are avoided too, so that a repaired key does not take
// the key of a later polygon.
void RepairKey(ArrayContainer_c& lists, Polygon_c& polygon, const std::vector<std::string>& later) {
  auto refused = [&] {
    return ValidatePolygonKey(lists, polygon.Key(), &polygon, 0, nullptr) == 0 ||
           std::find(later.begin(), later.end(), polygon.Key()) != later.end();
  };
  // A copy, because SetKey overwrites the text behind Key() and the message at the end still shows
  // the old key.
  const std::string original = polygon.Key();
  std::string key = original;
  bool characters = false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    // Digits and signs are refused only in first place: "7 A(B" becomes "__A_B", while "A7" stays.
    const bool numericFirst = i == 0 && (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'));
    if (c == ' ' || IsBadKeyCharacter(c) || numericFirst) {
      key[i] = '_';
      characters = true;
    }
  }
  if (key.empty()) key = "_";
  polygon.SetKey(key);
  for (int m = 1; m <= 31 && refused(); ++m) {
    key = polygon.Key();
    // The key is read back on every pass, so the changes add up. A key of full length cannot grow,
    // so characters are overwritten instead, from index 30 towards the front as m rises.
    if (key.size() < static_cast<std::size_t>(kGeometryKeyLength)) {
      key += '_';
    } else {
      key[31 - m] = '_';
    }
    polygon.SetKey(key);
  }
  // The last resort when no variant was free within 31 tries.
  if (refused()) polygon.SetKey(NewPolygonKey(lists));
  char text[256];
  std::snprintf(text, sizeof text, characters ? polygon_msg::kRepairedCharacters : polygon_msg::kRepaired,
                original.c_str(), polygon.Key());
  ShowErrorMessage(text);
}

}  // namespace

void GetPolygons(ArrayContainer_c& lists) {
  // Without a change in the engine the present polygons, their elements and the selection all
  // stay. Otherwise every polygon is deleted with its elements and read again.
  if (!ENGbnchanged()) return;
  const std::int32_t n = ENGbnpolygoncount();
  // The flags are lowered through the list before it is cleared, while it still names the selected
  // polygons.
  for (AEMObject_c* p : lists.SelectedPolygons()) p->ToggleSelected();
  lists.SelectedPolygons().Clear();
  while (lists.Polygons().Count() > 0) {
    auto* p = static_cast<Polygon_c*>(lists.Polygons()[lists.Polygons().Count() - 1]);
    lists.Polygons().Remove(p);
    delete p;
  }
  std::vector<std::string> keys;
  for (std::int32_t k = 1; k <= n; ++k) {
    // A first pass only collects the keys, so that a repair can avoid names belonging to polygons
    // not read yet.
    Polygon_c probe;
    probe.FetchFromEngine(k);
    keys.emplace_back(probe.Key());
  }
  for (std::int32_t k = 1; k <= n; ++k) {
    auto* polygon = new Polygon_c();
    polygon->FetchFromEngine(k);
    if (ValidatePolygonKey(lists, polygon->Key(), polygon, 0, nullptr) == 0) {
      // k counts from 1 and keys from 0, so keys from index k on belong to the polygons after this
      // one: with n = 5 and k = 2, entries 2 to 4 are polygons 3 to 5.
      RepairKey(lists, *polygon, std::vector<std::string>(keys.begin() + k, keys.end()));
    }
    // A full list ends the reading; the polygon it refused is deleted and the remaining ones are
    // not fetched.
    if (!lists.Polygons().Append(polygon)) {
      delete polygon;
      break;
    }
  }
}

void WritePolygons(ArrayContainer_c& lists, std::FILE* file, bool selectedOnly) {
  const FixedList& list = selectedOnly ? lists.SelectedPolygons() : lists.Polygons();
  bool any = false;
  for (AEMObject_c* o : list) {
    auto* p = static_cast<Polygon_c*>(o);
    if (IsArelPolygon(p)) continue;
    // The heading waits for the first polygon that is really written, so a list of AREL polygons
    // alone leaves neither heading nor "return" in the file.
    if (!any) std::fprintf(file, "polygon\n");
    any = true;
    p->Write(file);
  }
  if (any) std::fprintf(file, "  return\n");
}

Polygon_c* PolygonSlot(ArrayContainer_c& lists, std::int32_t i) {
  const std::int32_t n = lists.Polygons().Count();
  if (i >= 0 && i < n) return PolygonAt(lists, i);
  // The index just past the list means the polygon under construction, which may be null; any
  // other index outside the list gives nullptr.
  return i == n ? static_cast<Polygon_c*>(lists.PolygonUnderConstruction()) : nullptr;
}

bool AllocatePolygons(ArrayContainer_c& lists, std::int32_t first, std::int32_t last) {
  const std::int32_t n = lists.Polygons().Count();
  for (std::int32_t i = std::max(first, 0); i <= last; ++i) {
    // Only slot n can be created. With three polygons, 0 to 3 succeeds and 0 to 4 fails, though
    // the polygon under construction has then been made and stays. A range with last below first
    // succeeds without doing anything.
    if (i == n && lists.PolygonUnderConstruction() == nullptr) lists.SetPolygonUnderConstruction(new Polygon_c());
    if (PolygonSlot(lists, i) == nullptr) return false;
  }
  return true;
}

Polygon_c* AppendPolygonSlot(ArrayContainer_c& lists) {
  auto* polygon = static_cast<Polygon_c*>(lists.PolygonUnderConstruction());
  // On failure the polygon stays under construction and keeps its owner. On success the pointer is
  // cleared next, so that the list alone owns it.
  if (polygon == nullptr || !lists.Polygons().Append(polygon)) return nullptr;
  lists.SetPolygonUnderConstruction(nullptr);
  return polygon;
}

bool ApplyPolygonKey(ArrayContainer_c& lists, Polygon_c& polygon, const std::string& key, std::string& reason) {
  // A refused key leaves the polygon untouched and gives the rule broken in reason, without a
  // message box; on success reason comes back empty.
  if (ValidatePolygonKey(lists, key, &polygon, 0, &reason) == 0) return false;
  reason.clear();
  polygon.SetKey(key);
  polygon.Unhighlight();
  PropagateObjectChange(&polygon);
  return true;
}

void UsePolygons(ArrayContainer_c& lists) {
  KindHandlers& h = lists.Handlers(ModelKind::kPolygons);
  auto poly = [](const AEMObject_c* o) { return static_cast<const Polygon_c*>(o); };
  auto mut = [](AEMObject_c* o) { return static_cast<Polygon_c*>(o); };
  h.put = PutPolygons;
  h.get = GetPolygons;
  h.draw = DrawPolygons;
  h.drawSelected = DrawSelectedPolygons;
  h.deleteSelected = DeleteSelectedPolygons;
  // False tells the container that the object is no polygon of this list, so nothing was deleted.
  h.deleteObject = [mut](ArrayContainer_c& l, AEMObject_c* o) {
    if (!l.Polygons().Contains(o)) return false;
    DeletePolygon(l, mut(o));
    return true;
  };
  h.extendSelection = [mut](ArrayContainer_c& l) {
    for (AEMObject_c* p : l.SelectedPolygons()) mut(p)->SelectElements();
  };
  h.write = [](ArrayContainer_c& l, std::FILE* file, std::int32_t, bool selectedOnly) {
    WritePolygons(l, file, selectedOnly);
  };
  h.isArel = [poly](const AEMObject_c* o) { return IsArelPolygon(poly(o)); };
  h.key = [poly](const AEMObject_c* o) { return std::string(poly(o)->Key()); };
  h.writeElements = [mut](AEMObject_c* o, std::FILE* file, const std::string& type, std::int32_t layer,
                          std::int32_t side, bool selectedOnly) {
    if (selectedOnly) {
      mut(o)->WriteSelectedElements(file, type, layer, side);
    } else {
      mut(o)->WriteElements(file, type, layer, side);
    }
  };
  h.nodeCount = [poly](const AEMObject_c* o) { return poly(o)->GetNodeCount(); };
  h.isPointInside = [poly](const AEMObject_c* o, Cd z) { return poly(o)->IsPointInside(z); };
  h.countElements = [poly](const AEMObject_c* o, const std::string& type, std::int32_t layer, std::int32_t side) {
    // With kAnyLayer the side is ignored too, and all elements of the type count.
    return layer == kAnyLayer ? poly(o)->CountElementsOfType(type) : poly(o)->CountElements(type, layer, side);
  };
  h.countType = [poly](const AEMObject_c* o, const std::string& type, std::int32_t& z, std::int32_t& zn,
                       std::int32_t& en) { poly(o)->CountZones(type, z, zn, en); };
  // No node has index -1, so none is passed over and the first one near is taken.
  h.snapToNode = [poly](AEMObject_c* o, Cd& z, double d) { return poly(o)->SnapToNode(z, d, -1); };
  h.snapToSide = [poly](AEMObject_c* o, Cd& z, double d) { return poly(o)->SnapToSide(z, d); };
  // Reached from ReleaseModelObject while the element is being destroyed. The storages go first,
  // because they point to the element; then it leaves both element lists. A polygon pointer that
  // is null or of another class is ignored.
  h.removeElement = [](PolyElement_c* e) {
    auto* p = dynamic_cast<Polygon_c*>(e->GetPolygon());
    if (p == nullptr) return;
    p->RemoveStorageOf(e);
    p->RemoveAreaElement(e);
  };
}

// [SECTION] Checks after polygon nodes moved
void RunPolygonChecks() {
  const PolygonHooks& hooks = PolygonHooksOf();
  // Each check runs only if its hook has been installed, in this fixed order: varel defaults,
  // doublets, then wells with their area elements.
  if (hooks.checkVarelDefaults) hooks.checkVarelDefaults(1);
  if (hooks.checkDoubletOrphans) hooks.checkDoubletOrphans(0);
  if (hooks.checkWellWarels) hooks.checkWellWarels(1);
}

}  // namespace aem
