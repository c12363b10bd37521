// The front end's auto-growing array: a contiguous array that never refuses an index. Reading or
// writing slot i first enlarges the array, in whole growth steps, until slot i exists; slots never
// written hold a copy of the default element. Failure to enlarge ends the program through the front
// end's fatal stop. Used by the front end's model lists and by the element storage objects.
//
// Index:
//   [SECTION] Fatal stop and messages
//   [SECTION] InfArray
//   [SECTION] InfArrayPtr
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string_view>
#include <utility>

namespace aem {

// [SECTION] Fatal stop and messages
namespace infarray_msg {
inline constexpr const char* kNoMemory = "No memory available to complete action.";
inline constexpr const char* kAssignFailed = "Memory error in InfArray operator=.";
}  // namespace infarray_msg

// The front end's fatal stop: shows the message and ends the process with exit code 1.
[[noreturn]] void eDumpModelAndStop(std::string_view message);

// [SECTION] InfArray
// Indices are 0-based; callers that count from 1 use their numbers unchanged, so slot 0 stays at
// the default. Invariants: 0 <= m_count <= m_capacity; slots m_count .. m_capacity - 1 hold the
// default. m_capacity grows by m_growBy per enlargement; the memory block behind it grows
// geometrically (m_block >= m_capacity), so that long runs of single-step enlargements do not copy
// the array over and over.
template <class T>
class InfArray {
 public:
  T* m_data = nullptr;       // m_block slots; null while nothing is allocated
  T m_default{};             // copied into new slots; returned where a slot cannot be made
  std::int32_t m_count = 0;  // one more than the highest index touched
  std::int32_t m_capacity = 0;
  std::int32_t m_error = 0;  // 1 after a failed enlargement, 0 after each successful one
  std::int32_t m_growBy = 10;

  InfArray() = default;
  InfArray(std::int32_t growBy, T defaultElement) : m_growBy(growBy) { m_default = defaultElement; }
  InfArray(const InfArray& other) { *this = other; }
  InfArray(InfArray&& other) noexcept { Swap(other); }
  virtual ~InfArray() {
    delete[] m_data;
    m_data = nullptr;
  }

  // Makes slot i exist (m_count at least i + 1): 1, or 0 when an enlargement failed.
  std::int32_t EnsureIndex(std::int32_t i) {
    if (i < 0) return 0;
    while (i >= m_capacity) {
      if (Grow() == 0) return 0;
    }
    while (m_count <= i) {
      m_data[m_count] = m_default;
      ++m_count;
    }
    return 1;
  }

  // Enlarges the array by one growth step without changing m_count: 1, or 0 on failure.
  std::int32_t Grow() {
    const std::int64_t step = std::max<std::int32_t>(m_growBy, 1);
    const std::int64_t wanted = static_cast<std::int64_t>(m_capacity) + step;
    if (wanted > std::numeric_limits<std::int32_t>::max() || !Reserve(wanted)) {
      m_error = 1;
      eDumpModelAndStop(infarray_msg::kNoMemory);
    }
    for (std::int64_t j = m_capacity; j < wanted; ++j) m_data[j] = m_default;
    m_capacity = static_cast<std::int32_t>(wanted);
    m_error = 0;
    return 1;
  }

  // The one element access, for reading and writing: slot i, made to exist first. A negative index
  // (outside the array's domain) reaches a scratch copy of the default and changes nothing.
  T& At(std::int32_t i) {
    if (i >= 0 && i < m_count) return m_data[i];
    if (i < 0) {
      m_scratch = m_default;
      return m_scratch;
    }
    if (EnsureIndex(i) == 0) return m_default;
    return m_data[i];
  }

  // Appends the value at m_count (nothing is stored when the array cannot grow).
  void Add(const T& value) {
    if (m_count >= m_capacity && Grow() == 0) return;
    m_data[m_count] = value;
    ++m_count;
  }

  // Inserts the value before slot i; at or beyond the end it lands in slot i, the gap filled with
  // defaults.
  void Insert(const T& value, std::int32_t i) {
    if (i < 0) return;
    if (m_count == m_capacity && Grow() == 0) return;
    if (i < m_count) {
      for (std::int32_t j = m_count; j > i; --j) m_data[j] = std::move(m_data[j - 1]);
      m_data[i] = value;
      ++m_count;
    } else {
      At(i) = value;
    }
  }

  // Removes slot i, moving the later slots down; any index outside 0 .. m_count - 1 is ignored.
  void RemoveAt(std::int32_t i) {
    if (i < 0 || i >= m_count) return;
    for (std::int32_t j = i; j < m_count - 1; ++j) m_data[j] = std::move(m_data[j + 1]);
    --m_count;
    m_data[m_count] = m_default;
  }

  // Empties the array: no slot in use, its memory released; growth step and default stay.
  void RemoveAll() {
    InfArray empty(m_growBy, m_default);
    Swap(empty);
  }

  // Copies every allocated slot of the source (not only the used ones), its growth step, default
  // and error flag; count and capacity become the source's. The block is reused when large enough.
  InfArray& operator=(const InfArray& source) {
    if (this == &source) return *this;
    m_error = source.m_error;
    m_growBy = source.m_growBy;
    m_default = source.m_default;
    for (std::int32_t i = 0; i < source.m_capacity; ++i) {
      At(i) = source.m_data[i];
      if (m_error != 0) {
        m_count = std::min(i, source.m_count);
        eDumpModelAndStop(infarray_msg::kAssignFailed);
      }
    }
    m_count = source.m_count;
    m_capacity = source.m_capacity;
    return *this;
  }
  InfArray& operator=(InfArray&& other) noexcept {
    if (this != &other) Swap(other);
    return *this;
  }

  // Slots of memory behind the array (at least m_capacity).
  std::int32_t BlockSize() const { return m_block; }

 private:
  T m_scratch{};
  std::int32_t m_block = 0;

  void Swap(InfArray& o) noexcept {
    std::swap(m_data, o.m_data);
    std::swap(m_default, o.m_default);
    std::swap(m_count, o.m_count);
    std::swap(m_capacity, o.m_capacity);
    std::swap(m_error, o.m_error);
    std::swap(m_growBy, o.m_growBy);
    std::swap(m_block, o.m_block);
  }

  // Makes the block hold at least `wanted` slots; the used slots move into a new block. False when
  // no block of that size can be had.
  bool Reserve(std::int64_t wanted) {
    if (wanted <= m_block) return true;
    const std::int64_t maxSlots = static_cast<std::int64_t>(
        std::min<std::size_t>(std::numeric_limits<std::int32_t>::max(),
                              static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(T)));
    if (wanted > maxSlots) return false;
    std::int64_t size = std::min(std::max(wanted, static_cast<std::int64_t>(m_block) * 2), maxSlots);
    T* block = new (std::nothrow) T[static_cast<std::size_t>(size)];
    if (block == nullptr && size > wanted) {
      size = wanted;
      block = new (std::nothrow) T[static_cast<std::size_t>(size)];
    }
    if (block == nullptr) return false;
    for (std::int32_t j = 0; j < m_count; ++j) block[j] = std::move(m_data[j]);
    delete[] m_data;
    m_data = block;
    m_block = static_cast<std::int32_t>(size);
    return true;
  }
};

// [SECTION] InfArrayPtr
// A handle that owns one heap array (growth step 10, zero default), made on the first access
// through the handle and deleted with it. Arrays of handles move the owned arrays when they grow.
template <class T>
class InfArrayPtr {
 public:
  InfArrayPtr() = default;
  InfArrayPtr(const InfArrayPtr& other) { *this = other; }
  InfArrayPtr(InfArrayPtr&& other) noexcept : m_array(other.m_array) { other.m_array = nullptr; }
  ~InfArrayPtr() { delete m_array; }
  InfArrayPtr& operator=(const InfArrayPtr& other) {
    if (this == &other) return *this;
    if (other.m_array == nullptr) {
      delete m_array;
      m_array = nullptr;
    } else {
      Get() = *other.m_array;
    }
    return *this;
  }
  InfArrayPtr& operator=(InfArrayPtr&& other) noexcept {
    if (this != &other) std::swap(m_array, other.m_array);
    return *this;
  }

  // The owned array, made when it does not exist yet.
  InfArray<T>& Get() {
    if (m_array == nullptr) {
      m_array = new (std::nothrow) InfArray<T>(10, T{});
      if (m_array == nullptr) eDumpModelAndStop(infarray_msg::kNoMemory);
    }
    return *m_array;
  }
  T& At(std::int32_t i) { return Get().At(i); }
  bool Empty() const { return m_array == nullptr; }

 private:
  InfArray<T>* m_array = nullptr;
};

}  // namespace aem
