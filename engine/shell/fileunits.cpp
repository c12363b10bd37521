#include "engine/shell/fileunits.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>

#include "engine/shell/devices.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kNullDevice = "/dev/null";

enum class LastOp { kNone, kRead, kWrite };

struct UnitEntry {
  std::FILE* fp = nullptr;
  std::string name;    // as opened, trailing blanks removed
  std::string path;    // the file written: name, or the staging file of a replacing unit (empty
                       // while an unnamed staging file has no name)
  std::string target;  // a replacing unit's file, renamed over at the close; empty otherwise
  std::string key;     // canonical path; "dev:" and the upper-case name for a device
  std::string targetKey;  // canonical path of target; empty without one
  FileForm form = FileForm::kFormatted;
  bool device = false;
  bool special = false;    // not a regular file (written in place, never removed)
  bool replacing = false;  // opened REPLACE or FRESH: the close reports an earlier failed write
  bool flushEach = false;  // every record is flushed as it is written
  bool unnamed = false;    // a replacing unit's staging file has no name until the close
  bool anonymous = false;  // a private unit: a temporary file without a name (OpenPrivateUnit)
  int writeError = 0;      // the first failed write
  std::int64_t recordsRead = 0;  // formatted records read since the open or the last rewind
  std::int64_t emptyLinesDue = 0;  // empty lines that a run of carriage returns read ended
  LastOp last = LastOp::kNone;
};

// The open units. Lives for the process and is never destroyed, so that units can still be closed
// by handlers that run at exit; CloseAllUnits empties it.
std::map<std::int32_t, UnitEntry>& Units() {
  static auto* units = new std::map<std::int32_t, UnitEntry>;
  return *units;
}

std::string_view TrimBlanks(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

std::string CanonicalKey(std::string_view name) {
  if (const std::string_view device = NamedDevice(name); !device.empty()) return "dev:" + std::string(device);
  std::error_code ec;
  const fs::path p(name);
  fs::path c = fs::weakly_canonical(fs::absolute(p, ec), ec);
  if (ec) return fs::absolute(p, ec).lexically_normal().string();
  return c.string();
}

int ErrnoOr(int fallback) { return errno != 0 ? errno : fallback; }

// Where a replacing write goes: the file behind any symbolic links, whether it is written in place
// (it exists and is not a regular file, or cannot be looked at), and the permission bits to keep.
struct ReplaceTarget {
  std::string path;
  bool inPlace = false;
  bool existed = false;
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

ReplaceTarget ResolveReplaceTarget(std::string_view name) {
  constexpr int kMaxLinks = 40;
  fs::path p{std::string(name)};
  std::error_code ec;
  for (int hops = 0; hops < kMaxLinks && fs::is_symlink(p, ec); ++hops) {
    const fs::path link = fs::read_symlink(p, ec);
    if (ec) break;
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  ReplaceTarget t;
  t.path = p.string();
  struct stat st {};
  if (::stat(t.path.c_str(), &st) != 0) {
    // Missing: a new file. Any other failure (a link loop, a parent that is no directory) is
    // reported by opening the name itself.
    t.inPlace = errno != ENOENT;
    return t;
  }
  t.existed = true;
  t.inPlace = !S_ISREG(st.st_mode);
  t.mode = st.st_mode & 07777;
  t.owner = st.st_uid;
  t.group = st.st_gid;
  return t;
}

// A stream on the descriptor fd (closed when none can be made).
std::FILE* Stream(int fd, bool readable) {
  std::FILE* fp = ::fdopen(fd, readable ? "w+b" : "wb");
  if (fp == nullptr) ::close(fd);
  return fp;
}

// Staging names tried for one file: StagingName, then the same with 1, 2, ... after it.
constexpr int kStagingNames = 100;

std::string StagingCandidate(const std::string& target, int attempt) {
  std::string name = StagingName(target);
  if (attempt > 0) name += std::to_string(attempt);
  return name;
}

// Opens a new staging file beside target, for reading back too when readable. Where the file system
// allows it the file has no name until it is complete (a process killed while writing leaves nothing
// behind; *unnamed is then true, *path empty); otherwise it is created under the first free staging
// name (*path). Whatever stands at a staging name (a file, a folder, a link) is passed by, never
// followed, emptied or removed.
std::FILE* OpenStaging(const std::string& target, bool readable, bool* unnamed, std::string* path) {
  *unnamed = false;
  path->clear();
  const int mode = readable ? O_RDWR : O_WRONLY;
  const std::string dir = fs::path(target).has_parent_path() ? fs::path(target).parent_path().string() : ".";
  // An unnamed file is named later through /proc.
  if (::access("/proc/self/fd", X_OK) == 0) {
    errno = 0;
    const int fd = ::open(dir.c_str(), O_TMPFILE | mode | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *unnamed = true;
      return Stream(fd, readable);
    }
    // The directory itself is the problem: a named file would fail alike.
    if (errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EROFS || errno == ENOSPC || errno == EDQUOT)
      return nullptr;
  }
  for (int attempt = 0; attempt < kStagingNames; ++attempt) {
    const std::string name = StagingCandidate(target, attempt);
    errno = 0;
    const int fd = ::open(name.c_str(), mode | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *path = name;
      return Stream(fd, readable);
    }
    if (errno != EEXIST) return nullptr;
  }
  errno = kStagingNamesTaken;
  return nullptr;
}

// Gives a complete unnamed staging file (descriptor fd) of target the first free staging name, into
// *path; 0 or the error number.
int NameStaging(int fd, const std::string& target, std::string* path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < kStagingNames; ++attempt) {
    const std::string name = StagingCandidate(target, attempt);
    errno = 0;
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      *path = name;
      return 0;
    }
    if (errno != EEXIST) return ErrnoOr(EIO);
  }
  return kStagingNamesTaken;
}

// Opens a special file for writing in place. A named pipe without a reader fails at once (ENXIO)
// instead of blocking; the descriptor blocks again once open.
std::FILE* OpenInPlace(const std::string& path) {
  errno = 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* fp = ::fdopen(fd, "wb");
  if (fp == nullptr) ::close(fd);
  return fp;
}

void NoteWriteError(UnitEntry& e, int rc) {
  if (e.writeError == 0) e.writeError = rc;
}

UnitEntry* Find(std::int32_t unit) {
  auto it = Units().find(unit);
  return it == Units().end() ? nullptr : &it->second;
}

// Sequential files: the first write after an open, a rewind or a read cuts the file there.
int PrepareWrite(UnitEntry& e) {
  if (e.last == LastOp::kWrite) return 0;
  e.emptyLinesDue = 0;
  const long pos = std::ftell(e.fp);
  std::fflush(e.fp);
  if (!e.device && !e.special && pos >= 0) {
    if (::ftruncate(::fileno(e.fp), pos) != 0 && errno != EINVAL) return ErrnoOr(EIO);
  }
  if (pos >= 0) std::fseek(e.fp, pos, SEEK_SET);
  e.last = LastOp::kWrite;
  return 0;
}

void PrepareRead(UnitEntry& e) {
  if (e.last == LastOp::kWrite) {
    std::fflush(e.fp);
    std::fseek(e.fp, 0, SEEK_CUR);
  }
  e.last = LastOp::kRead;
}

// After a carriage return: the run of further ones and the line feed that may end it are read; the
// number of empty lines the run ends (none when a line feed ends it).
std::int64_t CarriageReturnsAfter(std::FILE* fp) {
  std::int64_t more = 0;
  int next = 0;
  while ((next = std::getc(fp)) == '\r') ++more;
  if (next == '\n') return 0;
  if (next != EOF) std::ungetc(next, fp);
  return more;
}

// Keeps the first keep characters of the line and skips the rest, so that a file that never ends a
// line (a device) cannot grow the line without bound. A line ends at a line feed, a carriage return
// and line feed, or a carriage return alone: a run of carriage returns ends as many lines, unless a
// line feed follows it (CR CR LF, a file converted twice, ends one). lost, when given, tells whether the skipped
// rest held anything but blanks, tabs and carriage returns; textEnd, when given, receives the last
// column of the whole line that holds anything else (0 for a blank line). A UTF-8 byte order mark
// at the start of the file's first record is no part of it.
int ReadLine(UnitEntry& e, std::string& line, std::size_t keep, bool* lost, std::size_t* textEnd = nullptr) {
  line.clear();
  if (textEnd != nullptr) *textEnd = 0;
  errno = 0;
  int ch = 0;
  bool any = false;
  std::size_t column = 0;
  constexpr unsigned char kMark[3] = {0xEF, 0xBB, 0xBF};
  std::size_t markSeen = e.recordsRead == 0 ? 0 : 3;  // bytes of the mark matched so far; 3: none looked for
  std::string markHeld;                               // the mark's first bytes, kept until it is whole
  if (e.emptyLinesDue > 0) {
    --e.emptyLinesDue;
    ++e.recordsRead;
    return 0;
  }
  while ((ch = std::getc(e.fp)) != EOF) {
    any = true;
    if (ch == '\n') break;
    if (ch == '\r') {
      e.emptyLinesDue = CarriageReturnsAfter(e.fp);
      break;
    }
    if (markSeen < 3) {
      if (static_cast<unsigned char>(ch) == kMark[markSeen]) {
        markHeld.push_back(static_cast<char>(ch));
        if (++markSeen == 3) markHeld.clear();
        continue;
      }
      markSeen = 3;
      // Not the mark after all: its bytes are the line's first.
      for (const char held : markHeld) {
        ++column;
        if (textEnd != nullptr) *textEnd = column;
        if (line.size() < keep) line.push_back(held);
      }
      markHeld.clear();
    }
    ++column;
    const bool blank = ch == ' ' || ch == '\t' || ch == '\r';
    if (textEnd != nullptr && !blank) *textEnd = column;
    if (line.size() < keep) {
      line.push_back(static_cast<char>(ch));
    } else if (lost != nullptr && !blank) {
      *lost = true;
    }
  }
  for (const char held : markHeld) {  // a line that ended within the first bytes of a mark
    ++column;
    if (textEnd != nullptr) *textEnd = column;
    if (line.size() < keep) line.push_back(held);
  }
  if (!any) {
    if (std::ferror(e.fp)) {
      std::clearerr(e.fp);
      return ErrnoOr(EIO);
    }
    return kEndOfFile;
  }
  ++e.recordsRead;
  return 0;
}

bool ReadMarker(std::FILE* fp, std::uint32_t& value, bool& atEnd) {
  unsigned char b[4];
  const std::size_t n = std::fread(b, 1, 4, fp);
  atEnd = (n == 0);
  if (n != 4) return false;
  value = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
          (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  return true;
}

bool WriteMarker(std::FILE* fp, std::uint32_t value) {
  const unsigned char b[4] = {static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>((value >> 8) & 0xFF),
                              static_cast<unsigned char>((value >> 16) & 0xFF),
                              static_cast<unsigned char>((value >> 24) & 0xFF)};
  return std::fwrite(b, 1, 4, fp) == 4;
}

}  // namespace

// [SECTION] Opening and closing
namespace {

// The named staging files of units still open at exit are removed: only a closed write replaces a
// file.
void RemoveStagingAtExit() {
  for (const auto& [u, e] : Units())
    if (!e.target.empty() && !e.unnamed && !e.path.empty()) std::remove(e.path.c_str());
}

// Where a replacing write goes, opened: the staging file beside the file (or the file itself when
// it is written in place), with the mode and owner of the file it replaces.
struct Staged {
  std::FILE* fp = nullptr;
  std::string path;      // the file written; empty while the staging file has no name
  std::string target;    // the file renamed over at the commit; empty when written in place
  bool unnamed = false;  // the staging file has no name yet
};

Staged StagedFor(const ReplaceTarget& t) {
  Staged s;
  if (t.inPlace) {
    s.path = t.path;
  } else {
    s.target = t.path;
  }
  return s;
}

// Opens s (from StagedFor(t)); 0 or the error number. A file written in place is never read back.
int OpenStaged(const ReplaceTarget& t, Staged& s, bool readable) {
  errno = 0;
  s.fp = t.inPlace ? OpenInPlace(s.path) : OpenStaging(s.target, readable, &s.unnamed, &s.path);
  if (s.fp == nullptr) return ErrnoOr(EIO);
  // The new file keeps the owner and permission bits of the one it replaces, as far as they may be
  // set (the owner only for root).
  if (!t.inPlace && t.existed) {
    const int fd = ::fileno(s.fp);
    if (::geteuid() == 0 && ::fchown(fd, t.owner, t.group) != 0) errno = 0;
    if (::fchmod(fd, t.mode) != 0) errno = 0;
  }
  return 0;
}

// Closes s. With commit and no earlier error (rc 0) the staging file is flushed to the disk, named
// and renamed over the file; otherwise it is dropped. The first error, or 0.
int FinishStaged(Staged& s, bool commit, int rc) {
  errno = 0;
  if (commit && rc == 0 && std::fflush(s.fp) != 0) rc = ErrnoOr(EIO);
  // The staging file is on the disk before it takes the file's name.
  errno = 0;
  if (commit && rc == 0 && !s.target.empty() && ::fsync(::fileno(s.fp)) != 0) rc = ErrnoOr(EIO);
  bool named = !s.unnamed;
  if (commit && rc == 0 && s.unnamed) {
    rc = NameStaging(::fileno(s.fp), s.target, &s.path);
    named = rc == 0;
  }
  errno = 0;
  if (std::fclose(s.fp) != 0 && rc == 0) rc = ErrnoOr(EIO);
  s.fp = nullptr;
  if (s.target.empty()) return rc;
  errno = 0;
  if (commit && rc == 0 && std::rename(s.path.c_str(), s.target.c_str()) == 0) return 0;
  if (commit && rc == 0) rc = ErrnoOr(EIO);
  if (named) std::remove(s.path.c_str());
  return rc;
}

// The unit holding the file that t names, or replacing it; 0 when none does.
std::int32_t UnitHolding(const ReplaceTarget& t) {
  const std::string targetKey = CanonicalKey(t.path);
  for (const auto& [u, other] : Units())
    if (!other.device && (other.key == targetKey || other.targetKey == targetKey)) return u;
  return 0;
}

// OpenUnit with status REPLACE or FRESH (atOnce) for a name that is not a device (the unit is free
// of other files).
int OpenReplacing(std::int32_t unit, std::string_view name, FileForm form, bool atOnce) {
  static const bool atExit = std::atexit(RemoveStagingAtExit) == 0;
  (void)atExit;
  const ReplaceTarget t = ResolveReplaceTarget(name);
  Staged s = StagedFor(t);
  if (UnitHolding(t) != 0) return kFileOnOtherUnit;
  if (const int rc = OpenStaged(t, s, true); rc != 0) return rc;
  // FRESH: the empty file takes the name now and the unit writes it as it stands.
  if (atOnce && !s.target.empty()) {
    int rc = s.unnamed ? NameStaging(::fileno(s.fp), s.target, &s.path) : 0;
    const bool named = rc == 0;
    errno = 0;
    if (rc == 0 && std::rename(s.path.c_str(), s.target.c_str()) != 0) rc = ErrnoOr(EIO);
    if (rc != 0) {
      std::fclose(s.fp);
      if (named) std::remove(s.path.c_str());
      return rc;
    }
    s.path = s.target;
    s.target.clear();
    s.unnamed = false;
  }
  UnitEntry e;
  e.name = std::string(name);
  e.form = form;
  e.replacing = true;
  e.special = t.inPlace;
  e.fp = s.fp;
  e.path = s.path;
  e.target = s.target;
  e.unnamed = s.unnamed;
  e.key = CanonicalKey(e.path.empty() ? StagingName(e.target) : e.path);
  if (!e.target.empty()) e.targetKey = CanonicalKey(e.target);
  Units()[unit] = std::move(e);
  return 0;
}

}  // namespace

std::string StagingName(std::string_view target) { return std::string(target) + ".~sv"; }

int OpenUnit(std::int32_t unit, std::string_view rawName, FileStatus status, FileForm form) {
  const std::string_view name = TrimBlanks(rawName);
  if (unit < 1 || name.empty()) return kBadUnit;
  const bool device = IsDeviceName(name);
  const std::string key = CanonicalKey(name);

  if (UnitEntry* e = Find(unit)) {
    if (e->key == key && status != FileStatus::kFresh) return 0;
    CloseUnit(unit, CloseMode::kKeep);
  }
  if (!device) {
    for (const auto& [u, e] : Units())
      if (!e.device && e.key == key) return kFileOnOtherUnit;
  }

  if ((status == FileStatus::kReplace || status == FileStatus::kFresh) && !device)
    return OpenReplacing(unit, name, form, status == FileStatus::kFresh);

  const std::string path = device ? std::string(kNullDevice) : std::string(name);
  std::error_code ec;
  const bool exists = device || fs::exists(path, ec);
  // A device opens whatever the status.
  const bool mustExist = status == FileStatus::kOld || status == FileStatus::kAppend;
  if (!device && mustExist && !exists) return kFileMissing;
  if (!device && status == FileStatus::kNew && exists) return kFileExists;

  errno = 0;
  std::FILE* fp = nullptr;
  if (exists) {
    fp = std::fopen(path.c_str(), "r+b");
    // A file that may only be read is read; one to be appended to is refused.
    if (fp == nullptr && status != FileStatus::kAppend && (errno == EACCES || errno == EROFS))
      fp = std::fopen(path.c_str(), "rb");
    if (fp != nullptr && status == FileStatus::kAppend && std::fseek(fp, 0, SEEK_END) != 0) {
      const int rc = ErrnoOr(EIO);
      std::fclose(fp);
      return rc;
    }
  } else {
    fp = std::fopen(path.c_str(), status == FileStatus::kNew ? "w+bx" : "w+b");
  }
  if (fp == nullptr) return ErrnoOr(EIO);

  UnitEntry e;
  e.fp = fp;
  e.name = std::string(name);
  e.path = path;
  e.key = key;
  e.form = form;
  e.device = device;
  Units()[unit] = std::move(e);
  return 0;
}

int OpenPrivateUnit(std::int32_t unit, FileForm form) {
  if (unit < 1) return kBadUnit;
  if (Find(unit) != nullptr) CloseUnit(unit, CloseMode::kKeep);
  errno = 0;
  std::FILE* fp = std::tmpfile();
  if (fp == nullptr) return ErrnoOr(EIO);
  UnitEntry e;
  e.fp = fp;
  e.key = "private:" + std::to_string(unit);
  e.form = form;
  e.anonymous = true;
  Units()[unit] = std::move(e);
  return 0;
}

int CloseUnit(std::int32_t unit, CloseMode mode) {
  auto it = Units().find(unit);
  if (it == Units().end()) return 0;
  UnitEntry e = std::move(it->second);
  Units().erase(it);
  const bool commit = e.replacing && mode == CloseMode::kKeep;
  if (e.replacing) {
    Staged s{e.fp, e.path, e.target, e.unnamed};
    return FinishStaged(s, commit, commit ? e.writeError : 0);
  }
  int rc = 0;
  errno = 0;
  if (std::fclose(e.fp) != 0) rc = ErrnoOr(EIO);
  if (mode == CloseMode::kDelete && !e.device && !e.special && !e.anonymous) {
    errno = 0;
    if (std::remove(e.path.c_str()) != 0 && rc == 0) rc = ErrnoOr(EIO);
  }
  return rc;
}

void CloseAllUnits() {
  while (!Units().empty()) CloseUnit(Units().begin()->first, CloseMode::kKeep);
}

void FlushEveryRecord(std::int32_t unit) {
  if (UnitEntry* e = Find(unit)) e->flushEach = true;
}

std::string FileErrorText(int code) {
  std::string text;
  switch (code) {
    case 0: return text;
    case kEndOfFile: text = "end of file"; break;
    case kUnitNotOpen: text = "the unit is not open"; break;
    case kFileOnOtherUnit: text = "the file is open on another unit"; break;
    case ENXIO: text = "no program reads from the named pipe"; break;
    case kWrongForm: text = "formatted and unformatted records mixed"; break;
    case kBadRecord: text = "the record's length markers disagree"; break;
    // The suffixes keep their case: they are the names to look for.
    case kStagingNamesTaken:
      return "THE STAGING NAMES " + StagingName("NAME") + " TO " + StagingCandidate("NAME", kStagingNames - 1) +
             " ARE IN USE";
    default: text = std::strerror(code); break;
  }
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

int ReplaceFileContents(std::string_view rawName, const std::function<bool(std::FILE*)>& write, bool* opened) {
  if (opened != nullptr) *opened = false;
  const std::string_view name = TrimBlanks(rawName);
  if (name.empty()) return kBadUnit;
  const ReplaceTarget t = ResolveReplaceTarget(name);
  Staged s = StagedFor(t);
  if (UnitHolding(t) != 0) return kFileOnOtherUnit;
  if (const int rc = OpenStaged(t, s, false); rc != 0) return rc;
  if (opened != nullptr) *opened = true;
  errno = 0;
  int rc = 0;
  if (!write(s.fp)) rc = ErrnoOr(EIO);
  if (rc == 0 && std::ferror(s.fp) != 0) rc = ErrnoOr(EIO);
  return FinishStaged(s, true, rc);
}

// [SECTION] Inquiry
bool UnitIsOpen(std::int32_t unit) { return Find(unit) != nullptr; }

std::string UnitFileName(std::int32_t unit) {
  const UnitEntry* e = Find(unit);
  return e ? e->name : std::string();
}

bool UnitIsFormatted(std::int32_t unit) {
  const UnitEntry* e = Find(unit);
  return e != nullptr && e->form == FileForm::kFormatted;
}

bool UnitIsRegularFile(std::int32_t unit) {
  const UnitEntry* e = Find(unit);
  if (e == nullptr || e->device) return false;
  struct stat st {};
  return ::fstat(::fileno(e->fp), &st) == 0 && S_ISREG(st.st_mode);
}

int UnitWriteError(std::int32_t unit) {
  const UnitEntry* e = Find(unit);
  return e != nullptr ? e->writeError : 0;
}

std::int64_t UnitRecordsRead(std::int32_t unit) {
  const UnitEntry* e = Find(unit);
  return e != nullptr ? e->recordsRead : 0;
}

FileInquiry InquireFile(std::string_view rawName) {
  FileInquiry r;
  const std::string_view name = TrimBlanks(rawName);
  if (name.empty()) return r;
  std::error_code ec;
  const bool device = IsDeviceName(name);
  r.exists = device || fs::exists(fs::path(name), ec);
  r.special = r.exists && !device && !fs::is_regular_file(fs::path(name), ec);
  const std::string key = CanonicalKey(name);
  for (const auto& [u, e] : Units()) {
    if (e.key == key) {
      r.opened = true;
      r.unit = u;
      break;
    }
  }
  return r;
}

bool FileExists(std::string_view name) { return InquireFile(name).exists; }

// [SECTION] Records
namespace {

int ReadFormatted(std::int32_t unit, std::string& line, std::size_t keep, bool* lost = nullptr,
                 std::size_t* textEnd = nullptr) {
  line.clear();
  if (lost != nullptr) *lost = false;
  if (textEnd != nullptr) *textEnd = 0;
  UnitEntry* e = Find(unit);
  if (e == nullptr) return kUnitNotOpen;
  if (e->form != FileForm::kFormatted) return kWrongForm;
  PrepareRead(*e);
  return ReadLine(*e, line, keep, lost, textEnd);
}

}  // namespace

int ReadUnitLine(std::int32_t unit, std::string& line) { return ReadFormatted(unit, line, kLineKept); }

int ReadUnitRecord(std::int32_t unit, char* buf, std::size_t width, bool* lost, std::size_t* textEnd) {
  std::string line;
  const int rc = ReadFormatted(unit, line, width, lost, textEnd);
  std::fill(buf, buf + width, ' ');
  if (rc != 0) return rc;
  std::copy_n(line.data(), std::min(width, line.size()), buf);
  return 0;
}

int WriteUnitRecord(std::int32_t unit, std::string_view text) {
  UnitEntry* e = Find(unit);
  if (e == nullptr) return kUnitNotOpen;
  if (e->form != FileForm::kFormatted) return kWrongForm;
  if (const int rc = PrepareWrite(*e); rc != 0) {
    NoteWriteError(*e, rc);
    return rc;
  }
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), e->fp) != text.size() || std::fputc('\n', e->fp) == EOF ||
      (e->flushEach && std::fflush(e->fp) != 0)) {
    std::clearerr(e->fp);
    const int rc = ErrnoOr(EIO);
    NoteWriteError(*e, rc);
    return rc;
  }
  return 0;
}

int RewindUnit(std::int32_t unit) {
  UnitEntry* e = Find(unit);
  if (e == nullptr) return kUnitNotOpen;
  std::fflush(e->fp);
  std::rewind(e->fp);
  e->last = LastOp::kNone;
  e->recordsRead = 0;
  e->emptyLinesDue = 0;
  return 0;
}

int WriteUnformattedRecord(std::int32_t unit, const void* data, std::size_t bytes) {
  UnitEntry* e = Find(unit);
  if (e == nullptr) return kUnitNotOpen;
  if (e->form != FileForm::kUnformatted) return kWrongForm;
  if (bytes > 0x7FFFFFFFu) return EFBIG;
  if (const int rc = PrepareWrite(*e); rc != 0) {
    NoteWriteError(*e, rc);
    return rc;
  }
  errno = 0;
  const auto n = static_cast<std::uint32_t>(bytes);
  if (!WriteMarker(e->fp, n) || std::fwrite(data, 1, bytes, e->fp) != bytes || !WriteMarker(e->fp, n) ||
      (e->flushEach && std::fflush(e->fp) != 0)) {
    std::clearerr(e->fp);
    const int rc = ErrnoOr(EIO);
    NoteWriteError(*e, rc);
    return rc;
  }
  return 0;
}

int ReadUnformattedRecord(std::int32_t unit, void* data, std::size_t bytes, std::size_t& got) {
  got = 0;
  UnitEntry* e = Find(unit);
  if (e == nullptr) return kUnitNotOpen;
  if (e->form != FileForm::kUnformatted) return kWrongForm;
  PrepareRead(*e);
  std::uint32_t head = 0, tail = 0;
  bool atEnd = false;
  if (!ReadMarker(e->fp, head, atEnd)) {
    if (std::ferror(e->fp)) {
      std::clearerr(e->fp);
      return EIO;
    }
    return atEnd ? kEndOfFile : kBadRecord;
  }
  got = head;
  const std::size_t take = std::min<std::size_t>(bytes, head);
  if (std::fread(data, 1, take, e->fp) != take) return kBadRecord;
  if (head > take && std::fseek(e->fp, static_cast<long>(head - take), SEEK_CUR) != 0) return kBadRecord;
  if (!ReadMarker(e->fp, tail, atEnd) || tail != head) return kBadRecord;
  return take < bytes ? EIO : 0;
}

}  // namespace engine
