// nurva-headless [--stored] [--calls FILE] [FILE]: runs the engine without a window. The lines of
// FILE (or of standard input) are typed at the console one at a time; console output and error
// lines go to standard output. Exit status 0 after a stop, 1 after the fatal stop, 2 on a host fault
// (among them a working folder where the console files cannot be made) or when lines of a log, echo
// or channel file or of the transcript were lost; a reader that closes standard output ends the run
// by SIGPIPE, as it ends a filter.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/shell/units.hpp"
#include "gui/core/ConsoleProtocol.hpp"
#include "host/host.hpp"

namespace {

void Usage() {
  std::fprintf(stderr, "usage: nurva-headless [--stored] [--calls FILE] [FILE]\n");
  std::exit(2);
}

// The console pseudo-files go with the process, however it ends; a recording that is on is kept.
void RemoveConsoleFiles() { engine::CloseRunFiles(); }

}  // namespace

int main(int argc, char** argv) {
  if (!aem::HoldStandardDescriptors()) {
    host::HostFailure(std::string("cannot open /dev/null for a closed standard descriptor: ") + std::strerror(errno));
  }
  host::HostState& h = host::Host();
  bool stored = false;
  const char* script = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--stored") == 0) {
      stored = true;
    } else if (std::strcmp(argv[i], "--calls") == 0) {
      if (++i >= argc) Usage();
      std::FILE* calls = std::fopen(argv[i], "w");
      if (calls == nullptr) host::HostFailure(std::string("cannot write ") + argv[i]);
      aem::SetCallLogFile(calls);
    } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
      Usage();
    } else if (script == nullptr) {
      script = argv[i];
    } else {
      Usage();
    }
  }
  h.input = stdin;
  if (script != nullptr) {
    h.input = std::fopen(script, "rb");
    // A directory opens but cannot be read: refused before the engine starts, like a missing file.
    struct stat st {};
    int error = 0;
    if (h.input == nullptr) {
      error = errno;
    } else if (::fstat(::fileno(h.input), &st) != 0) {
      error = errno;
    } else if (S_ISDIR(st.st_mode)) {
      error = EISDIR;
    }
    if (error != 0) host::HostFailure(std::string("cannot read ") + script + ": " + std::strerror(error));
  }
  // Lines typed at a terminal are the console's, not a script's.
  h.inputTyped = script == nullptr && ::isatty(::fileno(stdin)) == 1;
  h.printToStdout = true;
  h.printPopupsToStderr = true;
  h.record = false;
  std::atexit(RemoveConsoleFiles);
  return stored ? host::RunStoredSession() : host::RunSession();
}
