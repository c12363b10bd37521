// Entry of the fuzzing build of nurva-headless (scripts/fuzz): each run gets a fresh working
// directory of its own under $NURVA_FUZZ_ROOT, because the engine writes side files (console
// pseudo-files, log.txt, files named in the script) into its working directory. The fork server
// starts each run here, so no run sees another's files.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int NurvaHeadlessMain(int argc, char** argv);  // host/main.cpp, compiled with -Dmain=NurvaHeadlessMain

namespace {

std::string workDir;

void RemoveWorkDir() {
  std::error_code ec;
  std::filesystem::remove_all(workDir, ec);
}

}  // namespace

int main(int argc, char** argv) {
  const char* root = std::getenv("NURVA_FUZZ_ROOT");
  std::string dir = std::string(root != nullptr ? root : "/tmp") + "/run-XXXXXX";
  if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0) return 2;
  workDir = dir;
  std::atexit(RemoveWorkDir);  // registered first, so it runs after the host's own clean-up
  return NurvaHeadlessMain(argc, argv);
}
