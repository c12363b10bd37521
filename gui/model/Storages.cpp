/*
 * Refreshes an element's table of position multiples through the engine, skipping elements that
 * have not moved.
 */
#include "gui/model/Storages.hpp"

#include "gui/core/EngineRoutines.hpp"

namespace aem {

void MLPhreaticStorageStorage_c::Update(std::complex<double> node1, std::complex<double> node2) {
  if (m_element == nullptr) return;
  if ((!m_changed && !m_element->IsChanged()) || !m_element->IsMoved()) return;
  const std::complex<double> position = m_element->GetPosition();
  // Taken before the resize: 0 on the first update, 6 later, telling the engine how many entries
  // exist.
  const auto n = static_cast<std::int32_t>(m_multiples.size());
  if (m_multiples.size() < 6) m_multiples.resize(6);
  m_multiples[5] = 0.0;
  double twiceReal = 0.0;
  ENGfillmultiples(node1, node2, position, twiceReal, m_multiples.data(), n);
  m_changed = false;
}

}  // namespace aem
