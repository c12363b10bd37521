#include "engine/shell/core.hpp"

#include <cstdio>
#include <cstdlib>

namespace engine {

void TableIndexFault(const char* what, long index, long lo, long hi) {
  std::fprintf(stderr, "internal error: %s index %ld outside %ld..%ld\n", what, index, lo, hi);
  std::abort();
}

}  // namespace engine
