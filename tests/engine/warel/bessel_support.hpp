// A resistance layer of the model's own (an aquitard's RRES with a given head above it) on the top of
// a layer over a large square round the origin: the leaky top that an exact-form well of that layer,
// typed with its resistance, stands for.
#pragma once

#include <complex>
#include <cstdint>
#include <string>

#include "host/host.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"
#include "tests/support/script.hpp"

namespace bessel_support {

inline void ResistanceLayerOnTopOf(std::int32_t layer, double c, double head) {
  using Cd = std::complex<double>;
  polytest_support::Store({Cd(-1e5, -1e5), Cd(1e5, -1e5), Cd(1e5, 1e5), Cd(-1e5, 1e5)}, "rl");
  const std::string rc = " " + std::to_string(c), rh = " " + std::to_string(head);
  testing_support::RunScript({"atar", "poly rl", "laye " + std::to_string(layer), "top", "rres", "0 0" + rc,
                              "100 0" + rc, "0 100" + rc, "fhea", "0 0" + rh, "100 0" + rh, "0 100" + rh, "retu"});
  // The session ended with its input: a menu run next reads lines again.
  host::Host().exitRequested = false;
  host::Host().inputExhausted = false;
  testing_support::OpenConsoleUnits();
}

}  // namespace bessel_support
