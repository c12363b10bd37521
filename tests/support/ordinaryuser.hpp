// Runs a stretch of a test with the file permissions of an ordinary user. Root may write any file,
// so while an AsOrdinaryUser lives a process running as root opens files as the user nobody (its
// effective ids; the working directory is opened to others for that). For any other user nothing
// changes.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

class AsOrdinaryUser {
 public:
  AsOrdinaryUser() {
    if (::geteuid() != 0) return;
    constexpr uid_t kNobody = 65534;
    savedGroup_ = ::getegid();
    ::chmod(".", 0755);
    active_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
  }
  ~AsOrdinaryUser() {
    if (!active_) return;
    (void)::seteuid(0);
    (void)::setegid(savedGroup_);
  }
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

  // False when root could not take the user's ids (the stretch then runs as root).
  bool Ordinary() const { return ::geteuid() != 0; }

 private:
  gid_t savedGroup_ = 0;
  bool active_ = false;
};

}  // namespace testing_support
