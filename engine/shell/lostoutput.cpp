#include "engine/shell/lostoutput.hpp"

#include <utility>

#include "engine/shell/fileunits.hpp"

namespace engine {

namespace {

struct LostOutputData {
  std::vector<LostFile> files;  // files that lost lines and were not started afresh since
  bool lost = false;            // a line was lost in this session
};
// Lives for the process; filled by NoteLostOutput, emptied by ForgetLostFile and TakeLostFiles.
LostOutputData LostOutput;

}  // namespace

void NoteLostOutput(std::int32_t unit, int error) {
  LostOutputData& lo = LostOutput;
  lo.lost = true;
  const std::string name = UnitFileName(unit);
  for (LostFile& f : lo.files) {
    if (f.name == name) {
      f.error = error;
      f.pending = true;
      return;
    }
  }
  lo.files.push_back({name, error, true});
}

std::vector<LostFile> TakeNewLostFiles() {
  std::vector<LostFile> fresh;
  for (LostFile& f : LostOutput.files) {
    if (!f.pending) continue;
    f.pending = false;
    fresh.push_back(f);
  }
  return fresh;
}

std::vector<LostFile> TakeLostFiles() {
  std::vector<LostFile> files = std::move(LostOutput.files);
  LostOutput.files.clear();
  return files;
}

void ForgetLostFile(std::string_view name) {
  std::erase_if(LostOutput.files, [name](const LostFile& f) { return f.name == name; });
}

bool OutputLost() { return LostOutput.lost; }

}  // namespace engine
