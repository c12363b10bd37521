// Shared set-up of the varel tests: the storage object, the console units, a fresh family and
// the VAREL menu run on lines.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/varel/varelinternal.hpp"
#include "host/host.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"
#include "tests/support/script.hpp"

// The statement ends in the fatal stop with a message matching the pattern.
#define EXPECT_FATAL_STOP(statement, pattern) \
  EXPECT_EXIT(                                \
      {                                       \
        dup2(2, 1);                           \
        statement;                            \
      },                                      \
      testing::ExitedWithCode(1), pattern)

namespace varel_testing {

using Cd = std::complex<double>;

class VarelTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(aem::CreateMlStorage());
    polytest_support::OpenConsole();
    engine::BnReset();
    engine::MlReset();
    engine::VarelMenuState = engine::VarelMenuStateData{};  // as loaded: no reset touches it
  }
  void TearDown() override { aem::DeleteMlStorage(); }
};

// A square polygon of the store with its lower left corner at (x0, y0); its number.
inline std::int32_t Square(double x0, double y0, double size, std::string_view key = "") {
  return polytest_support::Store({Cd(x0, y0), Cd(x0 + size, y0), Cd(x0 + size, y0 + size), Cd(x0, y0 + size)}, key);
}

// The VAREL menu run on the lines (a RETU is appended); the error lines it wrote.
inline std::vector<std::string> Varel(std::vector<std::string> lines) {
  lines.emplace_back("retu");
  testing_support::RunMenu(lines, [] {
    std::vector<double> work(8);
    std::int32_t eq = 2500, wl = 8;
    engine::VarelMenu(nullptr, eq, work.data(), wl);
  });
  return host::Host().errorLines;
}

inline std::string Label(const std::int32_t* codes) { return std::string(codes, codes + 16).c_str(); }

}  // namespace varel_testing
