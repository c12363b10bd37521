// The curvilinear storage object and its 74 accessors, generated from the member tables.
#include "engine/curvilinear/curvilinearstorage.hpp"

#include <new>

namespace aem {

// Holds one global set of zero-defaulted growing arrays and gives C-linkage functions to read and
// store single slots in them. The row tables in the header drive the constructor, the clearing and
// the accessors, so the three stay in step with the class members. An accessor goes through S() to
// the object, picks the array by selector or outer index, and hands it to Read, Store or
// StoreNested. CreateCuStorage must have succeeded before any accessor runs, and none may run
// after DeleteCuStorage until the object is made again.
CUStorage_c* g_cuStorage = nullptr;

namespace {

template <class T>
InfArray<T> Flat(std::int32_t growBy) {
  return InfArray<T>(growBy, T{});
}
// The outer array's default is itself an inner array that carries the same growth step and a zero
// default, so both levels are set up alike.
template <class T>
InfArray<InfArray<T>> Nested(std::int32_t growBy) {
  return InfArray<InfArray<T>>(growBy, InfArray<T>(growBy, T{}));
}

}  // namespace

// Members are default-constructed first and then replaced in the body, because the table rows
// expand to assignments.
CUStorage_c::CUStorage_c(std::int32_t growBy) {
// Each macro accepts all four columns of a row, as the tables pass them, but uses only the member
// name here.
#define NURVA_CU_INIT_REAL(m, N, n, l) m = Flat<double>(growBy);
#define NURVA_CU_INIT_COMPLEX(m, N, n, l) m = Flat<std::complex<double>>(growBy);
#define NURVA_CU_INIT_PAIR(m, N, n, l) m.first = Flat<double>(growBy), m.second = Flat<double>(growBy);
#define NURVA_CU_INIT_NESTED(m, N, n, l) m = Nested<double>(growBy);
#define NURVA_CU_INIT_NESTED_PAIR_REAL(m, N, n, l) \
  m.first = Nested<double>(growBy), m.second = Nested<double>(growBy);
#define NURVA_CU_INIT_NESTED_PAIR_COMPLEX(m, N, n, l) \
  m.first = Nested<std::complex<double>>(growBy), m.second = Nested<std::complex<double>>(growBy);
  // A new row in an existing table is picked up here without an edit; a new table needs its own
  // line here, in ClearCuStorage and in the accessor list.
  NURVA_CU_FLAT_REAL(NURVA_CU_INIT_REAL)
  NURVA_CU_FLAT_COMPLEX(NURVA_CU_INIT_COMPLEX)
  NURVA_CU_PAIR_K_FIRST(NURVA_CU_INIT_PAIR)
  NURVA_CU_PAIR_K_SECOND(NURVA_CU_INIT_PAIR)
  NURVA_CU_NESTED(NURVA_CU_INIT_NESTED)
  NURVA_CU_NESTED_PAIR_REAL(NURVA_CU_INIT_NESTED_PAIR_REAL)
  NURVA_CU_NESTED_PAIR_COMPLEX(NURVA_CU_INIT_NESTED_PAIR_COMPLEX)
#undef NURVA_CU_INIT_REAL
#undef NURVA_CU_INIT_COMPLEX
#undef NURVA_CU_INIT_PAIR
#undef NURVA_CU_INIT_NESTED
#undef NURVA_CU_INIT_NESTED_PAIR_REAL
#undef NURVA_CU_INIT_NESTED_PAIR_COMPLEX
}

bool CreateCuStorage() {
  // A repeated call keeps the existing object with its values and still returns true.
  if (g_cuStorage == nullptr) g_cuStorage = new (std::nothrow) CUStorage_c(10);
  return g_cuStorage != nullptr;
}

void DeleteCuStorage() {
  delete g_cuStorage;
  // The null lets CreateCuStorage build a fresh object and makes ClearCuStorage return early.
  g_cuStorage = nullptr;
}

void ClearCuStorage() {
  if (g_cuStorage == nullptr) return;
  CUStorage_c& c = *g_cuStorage;
// The expansion relies on the local reference being called c. For a nested member, RemoveAll is
// called on the outer array only.
#define NURVA_CU_CLEAR(m, N, n, l) c.m.RemoveAll();
#define NURVA_CU_CLEAR_PAIR(m, N, n, l) c.m.first.RemoveAll(), c.m.second.RemoveAll();
  NURVA_CU_FLAT_REAL(NURVA_CU_CLEAR)
  NURVA_CU_FLAT_COMPLEX(NURVA_CU_CLEAR)
  NURVA_CU_PAIR_K_FIRST(NURVA_CU_CLEAR_PAIR)
  NURVA_CU_PAIR_K_SECOND(NURVA_CU_CLEAR_PAIR)
  NURVA_CU_NESTED(NURVA_CU_CLEAR)
  NURVA_CU_NESTED_PAIR_REAL(NURVA_CU_CLEAR_PAIR)
  NURVA_CU_NESTED_PAIR_COMPLEX(NURVA_CU_CLEAR_PAIR)
#undef NURVA_CU_CLEAR
#undef NURVA_CU_CLEAR_PAIR
}

}  // namespace aem

namespace {

using aem::InfArray;

// Slot i after enlarging up to it (the default when it cannot be made).
template <class T>
T Read(InfArray<T>& a, std::int32_t i) {
  // Slots that exist are read without EnsureIndex: with m_count 10, index 9 returns here and index
  // 10 goes on to the enlarging path.
  if (i >= 0 && i < a.m_count) return a.m_data[i];
  return a.EnsureIndex(i) != 0 ? a.m_data[i] : a.m_default;
}

// Stores into slot i after enlarging up to it; a negative index stores nothing. 1 when stored,
// 0 when the array's error flag is set.
template <class T>
std::int32_t Store(InfArray<T>& a, std::int32_t i, const T& v) {
  if (i < 0) return 0;
  if (a.EnsureIndex(i) != 0) {
    a.m_data[i] = v;
  } else {
    // With no slot available the value goes into the default, which Read returns when it cannot
    // make a slot either.
    a.m_default = v;
  }
  // The result comes from the array's error flag, not from the branch taken above.
  return a.m_error == 0 ? 1 : 0;
}

// At(k) yields the inner array and Store fills slot i in it. The inner result is dropped; only the
// outer array's flag decides the return value.
template <class T>
std::int32_t StoreNested(InfArray<InfArray<T>>& outer, std::int32_t k, std::int32_t i, const T& v) {
  Store(outer.At(k), i, v);
  return outer.m_error == 0 ? 1 : 0;
}

// Dereferences without a null check, so the object must exist before any accessor is called.
aem::CUStorage_c& S() { return *aem::g_cuStorage; }

}  // namespace

extern "C" {

// N is pasted onto the prefix, so the m_slope row yields ECUGETSLOPE and ECUPUTSLOPE. The
// signatures must match the header's, since C linkage allows no overloads.
#define NURVA_CU_DEFINE_FLAT_REAL(m, N, n, l)                                     \
  double ECUGET##N(const std::int32_t& index) { return Read(S().m, index); } \
  std::int32_t ECUPUT##N(const std::int32_t& index, const double& value) { return Store(S().m, index, value); }
// The complex result leaves through the first argument, so no function with C linkage returns a
// C++ class type.
#define NURVA_CU_DEFINE_FLAT_COMPLEX(m, N, n, l)                                                               \
  void ECUGET##N(std::complex<double>& value, const std::int32_t& index) { value = Read(S().m, index); } \
  std::int32_t ECUPUT##N(const std::int32_t& index, const std::complex<double>& value) {                     \
    return Store(S().m, index, value);                                                                         \
  }
#define NURVA_CU_DEFINE_PAIR_K_FIRST(m, N, n, l)                                                                \
  double ECUGET##N(const std::int32_t& k, const std::int32_t& index) { return Read(S().m.Select(k), index); } \
  std::int32_t ECUPUT##N(const std::int32_t& k, const std::int32_t& index, const double& value) {            \
    return Store(S().m.Select(k), index, value);                                                               \
  }
// Takes the index before the selector, the reverse of the macro above. Both are int32, so swapped
// arguments still compile: ECUGETSTRENGTH(2, 5) and ECUGETBCRESISTANCE(5, 2) each read slot 5 of a
// second array.
#define NURVA_CU_DEFINE_PAIR_K_SECOND(m, N, n, l)                                                               \
  double ECUGET##N(const std::int32_t& index, const std::int32_t& k) { return Read(S().m.Select(k), index); } \
  std::int32_t ECUPUT##N(const std::int32_t& index, const std::int32_t& k, const double& value) {            \
    return Store(S().m.Select(k), index, value);                                                               \
  }
// Here k is an outer index, not a selector: ECUPUTCOEF(3, 7, v) stores into slot 7 of inner array
// 3.
#define NURVA_CU_DEFINE_NESTED(m, N, n, l)                                                                        \
  double ECUGET##N(const std::int32_t& k, const std::int32_t& element) { return Read(S().m.At(k), element); } \
  std::int32_t ECUPUT##N(const std::int32_t& k, const std::int32_t& element, const double& value) {           \
    return StoreNested(S().m, k, element, value);                                                               \
  }
// Although k comes first in the call, set is applied first: k 2, set 1, element 5 means slot 5 of
// inner array 2 in the pair's first array.
#define NURVA_CU_DEFINE_NESTED_PAIR_REAL(m, N, n, l)                                                         \
  double ECUGET##N(const std::int32_t& k, const std::int32_t& set, const std::int32_t& element) {           \
    return Read(S().m.Select(set).At(k), element);                                                           \
  }                                                                                                          \
  std::int32_t ECUPUT##N(const std::int32_t& k, const std::int32_t& set, const std::int32_t& element,       \
                         const double& value) {                                                              \
    return StoreNested(S().m.Select(set), k, element, value);                                                \
  }
#define NURVA_CU_DEFINE_NESTED_PAIR_COMPLEX(m, N, n, l)                                                      \
  void ECUGET##N(std::complex<double>& value, const std::int32_t& k, const std::int32_t& set,               \
                 const std::int32_t& element) {                                                              \
    value = Read(S().m.Select(set).At(k), element);                                                          \
  }                                                                                                          \
  std::int32_t ECUPUT##N(const std::int32_t& k, const std::int32_t& set, const std::int32_t& element,       \
                         const std::complex<double>& value) {                                                \
    return StoreNested(S().m.Select(set), k, element, value);                                                \
  }

// Each row becomes one getter and one store, so the 37 rows give the 74 functions.
NURVA_CU_FLAT_REAL(NURVA_CU_DEFINE_FLAT_REAL)
NURVA_CU_FLAT_COMPLEX(NURVA_CU_DEFINE_FLAT_COMPLEX)
NURVA_CU_PAIR_K_FIRST(NURVA_CU_DEFINE_PAIR_K_FIRST)
NURVA_CU_PAIR_K_SECOND(NURVA_CU_DEFINE_PAIR_K_SECOND)
NURVA_CU_NESTED(NURVA_CU_DEFINE_NESTED)
NURVA_CU_NESTED_PAIR_REAL(NURVA_CU_DEFINE_NESTED_PAIR_REAL)
NURVA_CU_NESTED_PAIR_COMPLEX(NURVA_CU_DEFINE_NESTED_PAIR_COMPLEX)

}  // extern "C"
