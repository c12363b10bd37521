// File permissions that hold for the superuser too: while an OwnerPermissionsOnly lives, the calling
// thread works without the capabilities that let root read, search and write past the permission
// bits (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so a folder without search or write permission stops
// it as it stops everyone else. Without those capabilities (an ordinary user) it changes nothing.
// The file system calls under test must run on the same thread.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace gui_test {

class OwnerPermissionsOnly {
 public:
  OwnerPermissionsOnly() {
    if (::syscall(SYS_capget, &m_header, m_saved) != 0) return;
    __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3];
    for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i) reduced[i] = m_saved[i];
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    m_header.pid = 0;
    m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
  }
  ~OwnerPermissionsOnly() {
    if (m_dropped) ::syscall(SYS_capset, &m_header, m_saved);
  }
  OwnerPermissionsOnly(const OwnerPermissionsOnly&) = delete;
  OwnerPermissionsOnly& operator=(const OwnerPermissionsOnly&) = delete;

 private:
  __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct m_saved[_LINUX_CAPABILITY_U32S_3] = {};
  bool m_dropped = false;
};

}  // namespace gui_test
