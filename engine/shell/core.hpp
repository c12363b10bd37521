// House types of the engine: the truth word, 1-based fixed tables and blank-padded text fields.
//
// Index:
//   [SECTION] Truth word
//   [SECTION] Table1 / Table2 (1-based, bounds-checked when NURVA_BOUNDS_CHECK is defined)
//   [SECTION] Text<N> (blank-padded fixed character field, positions 1..N)
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace engine {

// [SECTION] Truth word
// A stored truth value is a 32-bit word: -1 true, 0 false, tested on bit 0.
using Lf = std::int32_t;
inline constexpr Lf kTrue = -1;
inline constexpr Lf kFalse = 0;
inline constexpr bool IsTrue(Lf v) { return (v & 1) != 0; }
inline constexpr Lf ToLf(bool b) { return b ? kTrue : kFalse; }
// Towards the front end a truth value travels as 1/0.
inline constexpr std::int32_t ToFrontEnd(Lf v) { return IsTrue(v) ? 1 : 0; }
// From the front end: 0 false, anything else true.
inline constexpr Lf FromFrontEnd(std::int32_t v) { return v != 0 ? kTrue : kFalse; }

// [SECTION] Table1 / Table2
[[noreturn]] void TableIndexFault(const char* what, long index, long lo, long hi);

// Fixed table indexed lo..hi (default 1..N). Contiguous storage; no allocation.
//
// Large tables of a process-wide instance cost nothing at start-up when the instance's constructor
// leaves them alone: static storage is zero bytes before any constructor runs. Such a struct (marked
// "static storage only") declares its tables of numbers without an initialiser (`{}` would have the
// constructor clear them again), wraps a table of complexes in `union { ... };` (a complex's
// constructor writes its zeros) and has a constructor `XxxData() {}`. Never make one on the stack
// or the heap: copy the instance instead.
template <class T, long N, long Lo = 1>
struct Table1 {
  T data[N];

  static constexpr long lo() { return Lo; }
  static constexpr long hi() { return Lo + N - 1; }
  static constexpr long size() { return N; }

  T& operator()(long i) {
#ifdef NURVA_BOUNDS_CHECK
    if (i < Lo || i > Lo + N - 1) TableIndexFault("Table1", i, Lo, Lo + N - 1);
#endif
    return data[i - Lo];
  }
  const T& operator()(long i) const {
#ifdef NURVA_BOUNDS_CHECK
    if (i < Lo || i > Lo + N - 1) TableIndexFault("Table1", i, Lo, Lo + N - 1);
#endif
    return data[i - Lo];
  }
  T& operator[](long i) { return (*this)(i); }
  const T& operator[](long i) const { return (*this)(i); }

  void fill(const T& v) { std::fill(data, data + N, v); }
  T* begin() { return data; }
  T* end() { return data + N; }
  const T* begin() const { return data; }
  const T* end() const { return data + N; }
  // Address of element i, for routines that take an array starting at an element.
  T* at(long i) { return &(*this)(i); }
};

// Copies n bytes from `from` over `to`, writing only the pages' worth of bytes that differ.
void CopyDifferingPages(void* to, const void* from, std::size_t n);

// Gives a table struct the state the program loads it in (the zero bytes of its tables and its
// member initialisers) by copying one instance made that way; never a temporary on the stack.
// The first time in a process the table mostly holds that state already: only what differs is
// written, so that the pages of a table still as loaded are never written.
template <class T>
void ResetToLoaded(T& table) {
  static const T loaded{};
  if constexpr (std::is_trivially_copyable_v<T>) {
    static bool first = true;
    if (first) {
      first = false;
      CopyDifferingPages(&table, &loaded, sizeof(T));
      return;
    }
  }
  table = loaded;
}
// The same, keeping the members named (the settings a reset leaves as they are), e.g.
// ResetToLoadedKeeping(StringTable, &StringTableData::draw).
template <class T, class... Kept>
void ResetToLoadedKeeping(T& table, Kept T::*... kept) {
  const std::tuple<Kept...> values{table.*kept...};
  ResetToLoaded(table);
  std::apply([&](const Kept&... value) { ((table.*kept = value), ...); }, values);
}

// Fixed two-dimensional table, both indices from 1 (column-major like the formulas' a(i,j)).
template <class T, long N1, long N2>
struct Table2 {
  T data[N1 * N2];

  T& operator()(long i, long j) {
#ifdef NURVA_BOUNDS_CHECK
    if (i < 1 || i > N1) TableIndexFault("Table2 row", i, 1, N1);
    if (j < 1 || j > N2) TableIndexFault("Table2 column", j, 1, N2);
#endif
    return data[(i - 1) + (j - 1) * N1];
  }
  const T& operator()(long i, long j) const {
#ifdef NURVA_BOUNDS_CHECK
    if (i < 1 || i > N1) TableIndexFault("Table2 row", i, 1, N1);
    if (j < 1 || j > N2) TableIndexFault("Table2 column", j, 1, N2);
#endif
    return data[(i - 1) + (j - 1) * N1];
  }
  void fill(const T& v) { std::fill(data, data + N1 * N2, v); }
};

// A 1-based view of an array it does not own (bounds-checked in checked builds).
template <class T>
struct Ref1 {
  T* p = nullptr;
  long n = 0;
  T& operator()(long i) const {
#ifdef NURVA_BOUNDS_CHECK
    if (i < 1 || i > n) TableIndexFault("Ref1", i, 1, n);
#endif
    return p[i - 1];
  }
  T* at(long i) const { return p + (i - 1); }
};

// [SECTION] Text<N>
// Blank-padded character field of N characters, positions 1..N.
template <std::size_t N>
struct Text {
  char c[N];

  Text() { blank(); }
  Text(std::string_view s) { set(s); }  // NOLINT: implicit from text on purpose

  static constexpr std::size_t size() { return N; }
  void blank() { std::memset(c, ' ', N); }
  // Copy s, cut to N characters, pad with blanks.
  void set(std::string_view s) {
    std::size_t n = std::min(s.size(), N);
    std::memcpy(c, s.data(), n);
    if (n < N) std::memset(c + n, ' ', N - n);
  }
  // Overwrite positions pos..pos+len-1 (1-based) with s, cut at the field's end.
  void put(std::size_t pos, std::string_view s) {
    if (pos < 1 || pos > N) return;
    std::size_t n = std::min(s.size(), N - pos + 1);
    std::memcpy(c + pos - 1, s.data(), n);
  }
  char& operator()(std::size_t i) {
#ifdef NURVA_BOUNDS_CHECK
    if (i < 1 || i > N) TableIndexFault("Text", static_cast<long>(i), 1, static_cast<long>(N));
#endif
    return c[i - 1];
  }
  char operator()(std::size_t i) const {
#ifdef NURVA_BOUNDS_CHECK
    if (i < 1 || i > N) TableIndexFault("Text", static_cast<long>(i), 1, static_cast<long>(N));
#endif
    return c[i - 1];
  }
  std::string_view view() const { return std::string_view(c, N); }
  // Characters i..j (1-based, inclusive).
  std::string_view sub(std::size_t i, std::size_t j) const {
    if (i < 1) i = 1;
    if (j > N) j = N;
    if (j < i) return {};
    return std::string_view(c + i - 1, j - i + 1);
  }
  // Position of the last non-blank character, 0 for a blank field.
  std::size_t length() const {
    std::size_t n = N;
    while (n > 0 && c[n - 1] == ' ') --n;
    return n;
  }
  std::string trimmed() const { return std::string(c, length()); }
  bool isBlank() const { return length() == 0; }
  bool operator==(const Text& o) const { return std::memcmp(c, o.c, N) == 0; }
};

}  // namespace engine
