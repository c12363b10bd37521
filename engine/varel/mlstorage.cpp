// The varel storage object and its accessors, generated from the member tables.
#include "engine/varel/mlstorage.hpp"

#include <algorithm>
#include <new>

#include "engine/numerics/complexseries.hpp"
#include "engine/numerics/polynomial.hpp"

namespace aem {

// Null outside the span between CreateMlStorage and DeleteMlStorage. ClearMlStorage empties the
// arrays but leaves this pointer as it is.
MLStorage_c* g_mlStorage = nullptr;

// Each macro turns one row of a member table into an assignment, so a row added to a table is
// initialised here without further edits. The accessor name N plays no part in this.
MLStorage_c::MLStorage_c(std::int32_t growBy) {
#define NURVA_ML_INIT_REAL(m, N) m = MlReal(growBy, 0.0);
#define NURVA_ML_INIT_PAIR(m, N) m.first = MlReal(growBy, 0.0), m.second = MlReal(growBy, 0.0);
#define NURVA_ML_INIT_COMPLEX(m, N) m = MlComplex(growBy, std::complex<double>(0.0, 0.0));
// The default is an empty handle, so no inner array exists until Inner asks for one through Get().
#define NURVA_ML_INIT_NESTED(m, N) m = MlNested(growBy, InfArrayPtr<std::complex<double>>());
  NURVA_ML_REAL(NURVA_ML_INIT_REAL)
  NURVA_ML_PAIR(NURVA_ML_INIT_PAIR)
  NURVA_ML_COMPLEX(NURVA_ML_INIT_COMPLEX)
  NURVA_ML_NESTED(NURVA_ML_INIT_NESTED)
#undef NURVA_ML_INIT_REAL
#undef NURVA_ML_INIT_PAIR
#undef NURVA_ML_INIT_COMPLEX
#undef NURVA_ML_INIT_NESTED
}

// A call while the object exists keeps it with its contents and returns true. The nothrow form
// turns a failed allocation of the object into a null pointer, and so into false.
bool CreateMlStorage() {
  if (g_mlStorage == nullptr) g_mlStorage = new (std::nothrow) MLStorage_c(10);
  return g_mlStorage != nullptr;
}

// Setting the pointer back to null makes a second call do nothing and lets CreateMlStorage build a
// new object.
void DeleteMlStorage() {
  delete g_mlStorage;
  g_mlStorage = nullptr;
}

void ClearMlStorage() {
  if (g_mlStorage == nullptr) return;
  MLStorage_c& c = *g_mlStorage;
#define NURVA_ML_CLEAR(m, N) c.m.RemoveAll();
#define NURVA_ML_CLEAR_PAIR(m, N) c.m.first.RemoveAll(), c.m.second.RemoveAll();
  NURVA_ML_REAL(NURVA_ML_CLEAR)
  NURVA_ML_PAIR(NURVA_ML_CLEAR_PAIR)
  NURVA_ML_COMPLEX(NURVA_ML_CLEAR)
  NURVA_ML_NESTED(NURVA_ML_CLEAR)
#undef NURVA_ML_CLEAR
#undef NURVA_ML_CLEAR_PAIR
}

}  // namespace aem

namespace {

using aem::InfArray;
using Cd = std::complex<double>;

// Slot i after enlarging up to it (the default when it cannot be made).
template <class T>
T Read(InfArray<T>& a, std::int32_t i) {
  // A slot that already exists is read without a call to EnsureIndex; a negative or too large
  // index goes on to the next line. The value is returned as a copy, so enlarging the array later
  // does not affect it.
  if (i >= 0 && i < a.m_count) return a.m_data[i];
  return a.EnsureIndex(i) != 0 ? a.m_data[i] : a.m_default;
}

// Stores into slot i after enlarging up to it (into the default when it cannot be made); a
// negative index stores nothing. 1 when stored, 0 when the array's error flag is set.
template <class T>
std::int32_t Store(InfArray<T>& a, std::int32_t i, const T& v) {
  if (i < 0) return 0;
  if (a.EnsureIndex(i) != 0) {
    a.m_data[i] = v;
  } else {
    // After this, reads of this array that cannot get their slot return v, because Read falls back
    // on the same default.
    a.m_default = v;
  }
  return a.m_error == 0 ? 1 : 0;
}

// The inner array of outer slot i (the outer default's when the slot cannot be made), made on
// first use.
InfArray<Cd>& Inner(aem::MlNested& outer, std::int32_t i) {
  // Every index that gets no slot shares the one inner array of the default handle. Reads come
  // through here too, so reading a side can create its inner array.
  if (i >= 0 && outer.EnsureIndex(i) != 0) return outer.m_data[i].Get();
  return outer.m_default.Get();
}

// Terms first..last of the inner array of slot i made to exist; the address of term first.
Cd* Terms(aem::MlNested& outer, std::int32_t i, std::int32_t first, std::int32_t last) {
  InfArray<Cd>& a = Inner(outer, i);
  // The larger of the two covers an empty range: with first = 1 and last = 0, index 1 is still
  // made, so the returned address has a slot behind it. Use the address before the same array is
  // enlarged again, since growth may move its data.
  a.EnsureIndex(std::max(first, last));
  return a.m_data + std::max(first, 0);
}

// The same for a plain real array, with no outer slot to choose.
double* RealTerms(aem::MlReal& a, std::int32_t first, std::int32_t last) {
  a.EnsureIndex(std::max(first, last));
  return a.m_data + std::max(first, 0);
}

// The pointer is not tested, so CreateMlStorage must have succeeded before any accessor runs.
aem::MLStorage_c& S() { return *aem::g_mlStorage; }

}  // namespace

extern "C" {

// The name is pasted together from the table row: STRENGTH gives EMLGETSTRENGTH and
// EMLPUTSTRENGTH, 14 gives EMLGET14 and EMLPUT14.
#define NURVA_ML_DEFINE_REAL(m, N)                                            \
  double EMLGET##N(const std::int32_t& index) { return Read(S().m, index); } \
  std::int32_t EMLPUT##N(const std::int32_t& index, const double& value) { return Store(S().m, index, value); }
#define NURVA_ML_DEFINE_PAIR(m, N)                                                                           \
  double EMLGET##N(const std::int32_t& index, const std::int32_t& k) { return Read(S().m.Select(k), index); } \
  std::int32_t EMLPUT##N(const std::int32_t& index, const std::int32_t& k, const double& value) {            \
    return Store(S().m.Select(k), index, value);                                                               \
  }
#define NURVA_ML_DEFINE_COMPLEX(m, N)                                                          \
  void EMLGET##N(std::complex<double>& value, const std::int32_t& index) { value = Read(S().m, index); } \
  std::int32_t EMLPUT##N(const std::int32_t& index, const std::complex<double>& value) {     \
    return Store(S().m, index, value);                                                         \
  }
// The index picks the inner array and the term picks the slot in it. The result of the inner Store
// is dropped, and the returned value comes from the outer array's error flag.
#define NURVA_ML_DEFINE_NESTED(m, N)                                                                          \
  void EMLGET##N(std::complex<double>& value, const std::int32_t& term, const std::int32_t& index) {         \
    value = Read(Inner(S().m, index), term);                                                                  \
  }                                                                                                           \
  std::int32_t EMLPUT##N(const std::int32_t& term, const std::int32_t& index, const std::complex<double>& value) { \
    Store(Inner(S().m, index), term, value);                                                                  \
    return S().m.m_error == 0 ? 1 : 0;                                                                        \
  }

// The header declares the accessors from these same tables, so declarations and definitions stay
// in step.
NURVA_ML_REAL(NURVA_ML_DEFINE_REAL)
NURVA_ML_PAIR(NURVA_ML_DEFINE_PAIR)
NURVA_ML_COMPLEX(NURVA_ML_DEFINE_COMPLEX)
NURVA_ML_NESTED(NURVA_ML_DEFINE_NESTED)

#undef NURVA_ML_DEFINE_REAL
#undef NURVA_ML_DEFINE_PAIR
#undef NURVA_ML_DEFINE_COMPLEX
#undef NURVA_ML_DEFINE_NESTED

// The series forms read terms j .. j + n - 1; all of them are made to exist first.
void EMLEVAL30A(Cd& out, const std::int32_t& n, const std::int32_t& j, const std::int32_t& i, const Cd& z) {
  // With j = 1 and n = 4 the last term is 1 + 4 - 1 = 4, and the routine gets the address of term
  // 1 as the start of its coefficients.
  engine::LaurentCDeriv(out, n, Terms(S().m_30, i, j, j + n - 1), z);
}
void EMLEVAL30B(Cd& out, const std::int32_t& n, const std::int32_t& j, const std::int32_t& i, const Cd& z) {
  engine::HornerCD(out, n, Terms(S().m_30, i, j, j + n - 1), z);
}
void EMLEVAL38B(Cd& out, const std::int32_t& n, const std::int32_t& j, const std::int32_t& i, const Cd& z) {
  engine::HornerCD(out, n, Terms(S().m_38, i, j, j + n - 1), z);
}
void EMLEVAL39B(Cd& out, const std::int32_t& n, const std::int32_t& j, const std::int32_t& i, const Cd& z) {
  engine::HornerCD(out, n, Terms(S().m_39, i, j, j + n - 1), z);
}
void EMLEVAL45A(Cd& out, const std::int32_t& n, const std::int32_t& j, const std::int32_t& i, const Cd& z) {
  // Works on the terms that EMLEVALPHREATIC writes, so that call comes first, with the same j and
  // i.
  engine::LaurentCDeriv(out, n, Terms(S().m_45, i, j, j + n - 1), z);
}
void EMLEVAL45B(Cd& out, const std::int32_t& n, const std::int32_t& j, const std::int32_t& i, const Cd& z) {
  engine::HornerCD(out, n, Terms(S().m_45, i, j, j + n - 1), z);
}

void EMLEVAL35C(const double& beta, const std::int32_t& n, const std::int32_t& m, double* c) {
  // The range runs to the larger of n and m: with n = 6 and m = 3, terms 1 to 6 exist before the
  // call. Term 1 is the first element passed, so slot 0 is never part of the series.
  engine::SeriesPower(beta, n, m, RealTerms(S().m_35, 1, std::max(n, m)), c);
}

void EMLEVAL36D(const std::int32_t& n) {
  // At least two terms exist in both arrays even for n = 1; for n = 5 the range is 1 to 5.
  const std::int32_t last = std::max(n, 2);
  const double* a = RealTerms(S().m_36, 1, last);
  double* c = RealTerms(S().m_37, 1, last);  // made after a: the two arrays are distinct
  engine::SeriesLog(n, a, c);
}

void EMLEVALPHREATIC(const std::int32_t& j, const std::int32_t& i, const std::int32_t& n, const std::int32_t& m,
                     const Cd& x, const Cd& factor, const Cd& centre, const Cd& z1, const Cd& z2,
                     const double& radius, Cd* work) {
  // Strength and result start at the same term j but differ in length: with j = 1, m = 3 and n =
  // 10, terms 1 to 3 of member 44 are read and terms 1 to 10 of member 45 are filled. They are
  // separate members, so enlarging the second does not move the first.
  const Cd* s = Terms(S().m_44, i, j, j + m - 1);
  Cd* out = Terms(S().m_45, i, j, j + n - 1);
  engine::LineFarFieldCoefs(n, m, s, x, factor, centre, z1, z2, out, radius, work);
}

}  // extern "C"
