/*
 * Keeps a polygon corner's storages in one list per layer and passes the corner's changes on to
 * them. SetPosition raises the changed flags; UpdateStorages hands each storage the two ends of
 * the side and lowers the flags again.
 */
#include "gui/model/PolygonNodes.hpp"

#include <algorithm>

#include "gui/model/ModelObjects.hpp"
#include "gui/model/Storages.hpp"

namespace aem {

void PolygonNode_c::SetPosition(std::complex<double> position) {
  m_position = position;
  SetChanged(true);
}

bool PolygonNode_c::SetChanged(bool changed) {
  for (auto& list : m_layerStorages) {
    for (AEMStorage_c* s : list) {
      if (s != nullptr) s->SetChanged(changed);
    }
  }
  m_changed = changed;
  return changed;
}

void PolygonNode_c::AddStorage(AEMStorage_c* storage) {
  if (storage == nullptr) return;
  const PolyElement_c* element = storage->GetElement();
  // Layer 3 goes to entry 2 and grows the outer list to three entries; a missing element or a
  // layer below 1 goes to entry 0.
  const std::int32_t layer = element != nullptr ? std::max(element->GetLayer(), 1) : 1;
  if (static_cast<std::int32_t>(m_layerStorages.size()) < layer) m_layerStorages.resize(layer);
  m_layerStorages[layer - 1].push_back(storage);
}

bool PolygonNode_c::HasStorageOf(const PolyElement_c* element) const {
  for (const auto& list : m_layerStorages) {
    for (const AEMStorage_c* s : list) {
      if (s != nullptr && s->GetElement() == element) return true;
    }
  }
  return false;
}

void PolygonNode_c::RemoveStorageOf(const PolyElement_c* element) {
  for (auto& list : m_layerStorages) {
    // Backwards, so that erasing entry i does not shift the entries still to be visited.
    for (auto i = static_cast<std::ptrdiff_t>(list.size()) - 1; i >= 0; --i) {
      if (list[i] == nullptr || list[i]->GetElement() != element) continue;
      delete list[i];
      list.erase(list.begin() + i);
    }
  }
}

void PolygonNode_c::UpdateStorages(std::complex<double> next) {
  // Storages added after the node was marked do not carry the flag yet; this gives it to them
  // before Update runs.
  if (m_changed) SetChanged(true);
  for (auto& list : m_layerStorages) {
    for (AEMStorage_c* s : list) {
      if (s != nullptr) s->Update(m_position, next);
    }
  }
  SetChanged(false);
}

void PolygonNode_c::DeleteStorages() {
  for (auto& list : m_layerStorages) {
    for (AEMStorage_c* s : list) delete s;
  }
  m_layerStorages.clear();
}

void PolygonNode_c::ReleaseStorages() { m_layerStorages.clear(); }

}  // namespace aem
