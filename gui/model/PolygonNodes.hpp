// One corner of a polygon: its position and, per layer, the storages that elements on the polygon
// keep for the node and the side starting at it. A node copy shares the storage pointers of its
// source; only DeleteStorages and RemoveStorageOf destroy storages.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

namespace aem {

class AEMStorage_c;
class PolyElement_c;

class PolygonNode_c {
 public:
  PolygonNode_c() = default;
  PolygonNode_c(double x, double y) : m_position(x, y) {}
  PolygonNode_c(const PolygonNode_c&) = default;
  PolygonNode_c& operator=(const PolygonNode_c&) = default;
  virtual ~PolygonNode_c() = default;

  // Stores the position and marks the node changed.
  void SetPosition(std::complex<double> position);
  std::complex<double> GetPosition() const { return m_position; }
  // Sets the flag of every storage, then the node's own.
  bool SetChanged(bool changed);
  bool IsChanged() const { return m_changed; }

  // Into the list of the layer of the storage's element (layer k: entry k - 1).
  void AddStorage(AEMStorage_c* storage);
  bool HasStorageOf(const PolyElement_c* element) const;
  // Destroys and removes every storage of the element.
  void RemoveStorageOf(const PolyElement_c* element);
  // Updates every storage with this node's position and the next node's.
  void UpdateStorages(std::complex<double> next);
  // Destroys every storage and empties the lists.
  void DeleteStorages();
  // Empties the lists without destroying the storages (they belong to another node's copy).
  void ReleaseStorages();
  const std::vector<std::vector<AEMStorage_c*>>& LayerStorages() const { return m_layerStorages; }

 private:
  std::complex<double> m_position{0.0, 0.0};
  bool m_changed = true;
  std::vector<std::vector<AEMStorage_c*>> m_layerStorages;
};

}  // namespace aem
