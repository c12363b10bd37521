/*
 * Keeps a geometry's key in two forms in step: upper-case text for the window and one integer per
 * character for the engine. SetKey fills both from text, SetKeyFromEngine from the engine's
 * characters; a key that differs marks the object changed, unless it is AREL.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "gui/core/Misc.hpp"
#include "gui/model/ModelObjects.hpp"

namespace aem {

namespace {
constexpr const char* kArelKey = "AREL";
}

Geometry_c::Geometry_c() { std::fill(std::begin(m_engineKey), std::end(m_engineKey), ' '); }

void Geometry_c::SetKey(std::string_view text) {
  std::string upper(text);
  ToUpperString(upper);
  if (upper == m_key) return;
  std::memset(m_key, 0, sizeof m_key);
  std::memcpy(m_key, upper.data(), std::min<std::size_t>(upper.size(), kGeometryKeyLength));
  m_keyLength = static_cast<std::int32_t>(std::strlen(m_key));
  for (std::int32_t i = 0; i < m_keyLength; ++i) m_engineKey[i] = static_cast<signed char>(m_key[i]);
  if (std::strcmp(m_key, kArelKey) != 0) m_changed = true;
}

void Geometry_c::SetKeyFromEngine(const std::int32_t* characters, std::int32_t count) {
  m_keyLength = std::min(count, kGeometryKeyLength);
  if (m_keyLength <= 0 || characters == nullptr) return;
  if (std::equal(characters, characters + m_keyLength, m_engineKey)) return;
  std::memset(m_key, 0, sizeof m_key);
  for (std::int32_t i = 0; i < m_keyLength; ++i) {
    m_engineKey[i] = characters[i];
    m_key[i] = static_cast<char>(characters[i]);
  }
  ToUpperChars(m_key);
  // Upper-casing may have altered the text, so the integers are taken from it again: an engine 'b'
  // (98) ends as 'B' (66) in both forms.
  for (std::int32_t i = 0; i < m_keyLength; ++i) m_engineKey[i] = static_cast<signed char>(m_key[i]);
  if (std::strcmp(m_key, kArelKey) != 0) m_changed = true;
}

}  // namespace aem
