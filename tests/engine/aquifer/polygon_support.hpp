// Small helpers of the polygon tests: storing polygons, command lines and the recorded error lines.
#pragma once

#include <complex>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/aquifer/polygon.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace polytest_support {

using Cd = std::complex<double>;

// Stores the polygon with the key; its number (the polygon count afterwards).
inline std::int32_t Store(std::initializer_list<Cd> vertices, std::string_view key = "") {
  std::vector<Cd> v(vertices);
  std::vector<std::int32_t> codes(key.begin(), key.end());
  engine::BnStorePolygon(v.data(), static_cast<std::int32_t>(v.size()), codes.data(),
                         static_cast<std::int32_t>(codes.size()));
  return engine::BnPolygonCount();
}

inline std::vector<Cd> Vertices(std::int32_t n) {
  std::vector<Cd> out;
  for (std::int32_t i = 1; i <= engine::BnVertexCount(n); ++i) {
    Cd z;
    engine::BnVertexD(z, i, n);
    out.push_back(z);
  }
  return out;
}

// The command line, split into words.
inline void Line(std::string_view text) {
  engine::CommandLine.line.set(text);
  engine::ParseLine();
  engine::ParserState.missing = engine::kFalse;
  engine::ParserState.illegal = engine::kFalse;
  engine::ParserState.empty = engine::kFalse;
}

// Opens the console channels so that error lines reach the host's recording.
inline void OpenConsole() {
  testing_support::OpenConsoleUnits();
  host::Host().errorLines.clear();
}

inline const std::vector<std::string>& Errors() { return host::Host().errorLines; }

// The TNODE and TSIDE factors are the user's: the model reset keeps them. A test of this fixture
// starts from their start-up values and puts back what was there.
class PolygonFactors : public testing::Test {
 protected:
  void SetUp() override {
    engine::PolygonStore.nodeFactor = 1e-7;
    engine::PolygonStore.sideFactor = 0.0;
  }
  void TearDown() override {
    engine::PolygonStore.nodeFactor = nodeFactor_;
    engine::PolygonStore.sideFactor = sideFactor_;
  }

 private:
  const double nodeFactor_ = engine::PolygonStore.nodeFactor;
  const double sideFactor_ = engine::PolygonStore.sideFactor;
};

}  // namespace polytest_support
