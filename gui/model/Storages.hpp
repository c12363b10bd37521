// Storage objects: per-node data that an element standing on a polygon keeps and recomputes when
// the polygon's geometry changes. The polygon holds one template per element, each node a clone.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "gui/model/ModelObjects.hpp"

namespace aem {

class AEMStorage_c {
 public:
  explicit AEMStorage_c(PolyElement_c* element) : m_element(element) {}
  AEMStorage_c(const AEMStorage_c&) = default;
  AEMStorage_c& operator=(const AEMStorage_c&) = default;
  virtual ~AEMStorage_c() = default;
  virtual std::int32_t GetTypeId() const = 0;
  // Brings the storage up to date with a node and the node after it.
  virtual void Update(std::complex<double> node1, std::complex<double> node2) = 0;
  // A new storage for the same element with the same state; the caller owns it.
  virtual AEMStorage_c* Clone() const = 0;

  PolyElement_c* GetElement() const { return m_element; }
  void SetChanged(bool changed) { m_changed = changed; }
  bool IsChanged() const { return m_changed; }

 protected:
  bool m_changed = true;
  PolyElement_c* m_element;  // not owned
};

class PolyElementStorage_c : public AEMStorage_c {
 public:
  using AEMStorage_c::AEMStorage_c;
};

// The storage of the phreatic storage varel: a table of multiples of the element's position.
class MLPhreaticStorageStorage_c : public PolyElementStorage_c {
 public:
  using PolyElementStorage_c::PolyElementStorage_c;
  std::int32_t GetTypeId() const override { return 37; }
  // Only when the storage or its element changed and the element moved: the first update makes six
  // zero entries, later ones fill them with 1 to 6 times the element's position.
  void Update(std::complex<double> node1, std::complex<double> node2) override;
  AEMStorage_c* Clone() const override { return new MLPhreaticStorageStorage_c(*this); }

  const std::vector<std::complex<double>>& Multiples() const { return m_multiples; }

 private:
  std::vector<std::complex<double>> m_multiples;
};

}  // namespace aem
