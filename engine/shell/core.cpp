#include "engine/shell/core.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// The ends of the program's zero-filled static storage (the linker's symbols).
extern "C" char __bss_start[];
extern "C" char _end[];

namespace engine {

void TableIndexFault(const char* what, long index, long lo, long hi) {
  std::fprintf(stderr, "internal error: %s index %ld outside %ld..%ld\n", what, index, lo, hi);
  std::abort();
}

namespace {

// The pages of [at, at + n) that are untouched zero-filled memory: in the program's .bss, neither
// present nor swapped out (/proc/self/pagemap), so they read as zeros; nothing where it cannot tell.
class UntouchedPages {
 public:
  UntouchedPages(const unsigned char* at, std::size_t n, std::size_t page) : page_(page) {
    const auto begin = reinterpret_cast<std::uintptr_t>(at);
    first_ = begin / page;
    const std::size_t last = (begin + n + page - 1) / page;
    const std::uintptr_t bssFirst = (reinterpret_cast<std::uintptr_t>(__bss_start) + page - 1) / page;
    const std::uintptr_t bssEnd = reinterpret_cast<std::uintptr_t>(_end) / page;
    if (first_ < bssFirst || last > bssEnd) return;
    const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    entries_.resize(last - first_);
    const auto bytes = static_cast<ssize_t>(entries_.size() * sizeof(std::uint64_t));
    if (::pread(fd, entries_.data(), static_cast<std::size_t>(bytes), static_cast<off_t>(first_ * 8)) != bytes) {
      entries_.clear();
    }
    ::close(fd);
  }
  // Whether every page that [at, at + n) touches reads as zeros untouched.
  bool Zero(const unsigned char* at, std::size_t n) const {
    if (entries_.empty() || n == 0) return false;
    const auto begin = reinterpret_cast<std::uintptr_t>(at);
    for (std::uintptr_t p = begin / page_; p <= (begin + n - 1) / page_; ++p) {
      if (p < first_ || p - first_ >= entries_.size()) return false;
      constexpr std::uint64_t kPresentOrSwapped = (std::uint64_t{1} << 63) | (std::uint64_t{1} << 62);
      if ((entries_[p - first_] & kPresentOrSwapped) != 0) return false;
    }
    return true;
  }

 private:
  std::size_t page_;
  std::uintptr_t first_ = 0;
  std::vector<std::uint64_t> entries_;
};

}  // namespace

void CopyDifferingPages(void* to, const void* from, std::size_t n) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  auto* d = static_cast<unsigned char*>(to);
  const auto* s = static_cast<const unsigned char*>(from);
  const UntouchedPages untouchedTo(d, n, page), untouchedFrom(s, n, page);
  std::size_t at = 0;
  while (at < n) {
    // Up to the end of the destination's page.
    const std::size_t len = std::min(n - at, page - reinterpret_cast<std::uintptr_t>(d + at) % page);
    // Zeros over zeros need no write, nor a read of the untouched pages (which would map them).
    const bool same = untouchedTo.Zero(d + at, len)
                          ? untouchedFrom.Zero(s + at, len) || (s[at] == 0 && std::memcmp(s + at, s + at + 1, len - 1) == 0)
                          : std::memcmp(d + at, s + at, len) == 0;
    if (!same) std::memcpy(d + at, s + at, len);
    at += len;
  }
}

}  // namespace engine
