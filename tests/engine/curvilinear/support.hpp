// Shared set-up of the curvilinear tests: the storage object and the console units, a fatal-stop
// expectation, and a string appended through the accessors as the string input does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <complex>
#include <cstdint>
#include <vector>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

// The statement ends in the fatal stop with a message matching the pattern.
#define EXPECT_FATAL_STOP(statement, pattern) \
  EXPECT_EXIT(                                \
      {                                       \
        dup2(2, 1);                           \
        statement;                            \
      },                                      \
      testing::ExitedWithCode(1), pattern)

namespace cu_testing {

class CurvilinearTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(aem::CreateCuStorage());
    testing_support::OpenConsoleUnits();
    host::Host().errorLines.clear();
  }
  void TearDown() override { aem::DeleteCuStorage(); }
};

// What a string takes when it is appended.
struct StringShape {
  std::int32_t layer = 1;
  std::int32_t type = engine::kCuHead;
  std::int32_t nodes = 3;
  std::int32_t bc = 2;
  std::int32_t cp = 4;
  std::int32_t real = 10;
  std::int32_t complex = 20;
  bool open = true;
};

// Appends a string behind the last one, its ranges and coefficient pointers right after those of
// the string before it, and counts it for its layer and type. Returns its number.
inline std::int32_t AppendString(const StringShape& shape) {
  using namespace engine;
  const std::int32_t s = CuGetNumStrings() + 1;
  CuPutNumStrings(s);
  const std::int32_t p = s - 1;
  CuPutFirstElement(s, p == 0 ? 1 : CuGetFirstElement(p) + CuGetNumNodes(p));
  CuPutFirstBc(s, p == 0 ? 1 : CuGetFirstBc(p) + CuGetNumBc(p));
  CuPutFirstCp(s, p == 0 ? 1 : CuGetFirstCp(p) + CuGetNumCp(p));
  CuPutNumNodes(s, shape.nodes);
  CuPutNumElements(s, shape.nodes - 1);
  CuPutNumBc(s, shape.bc);
  CuPutNumCp(s, shape.cp);
  CuPutLayer(s, shape.layer);
  CuPutType(s, shape.type);
  CuPutOpen(s, ToLf(shape.open));
  CuPutFirstReal(s, CuGetNumReal() + 1);
  CuPutFirstComplex(s, CuGetNumComplex() + 1);
  CuPutNumReal(CuGetNumReal() + shape.real);
  CuPutNumComplex(CuGetNumComplex() + shape.complex);
  const std::int32_t i = CuGetTypeCount(shape.layer, shape.type) + 1;
  CuPutTypeCount(shape.layer, shape.type, i);
  CuPutTypeString(i, shape.layer, shape.type, s);
  return s;
}

}  // namespace cu_testing
