// The engine's tables are static storage of some hundred megabytes, and every test process fills
// tens of megabytes of them in the engine's reset: in pages of 4 KiB that is some fifteen thousand
// page faults, most of a short test's time. Asking the kernel for huge pages there (where it gives
// them on request) takes about half of them away. Only how the memory is paged changes, never what
// it holds.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

extern "C" char __bss_start[];
extern "C" char _end[];

namespace testing_support {

inline void UseHugePagesForStaticTables() {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = (reinterpret_cast<std::uintptr_t>(__bss_start) + page - 1) / page * page;
  const auto last = reinterpret_cast<std::uintptr_t>(_end);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);  // a hint: failure is harmless
}

}  // namespace testing_support
