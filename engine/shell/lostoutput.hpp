// The record of lost output: the channel, echo and log files that could not take a line (a full
// disk, a file-size limit, a pipe whose reader went away, any write error). The line writers note a
// file at the first record that fails after it was opened; the message writer reports it once, after
// the call that wrote it: "+++ERROR IN WRITING FILE: " with the name and "+++REASON: " with the
// system's words, on the error channel and, when that channel does not reach the console, on the
// console too. STOP reports again, with "+++FILE NOT WRITTEN WHOLE: ", every file that lost lines and
// was not started afresh since.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LostFile {
  std::string name;      // as the unit was opened
  int error = 0;         // the first failed write's error number
  bool pending = false;  // noted, not yet reported
};

// Notes the file open on unit as having lost a line with the error number given.
void NoteLostOutput(std::int32_t unit, int error);
// The files noted since the last call, each marked reported; they stay in the record.
std::vector<LostFile> TakeNewLostFiles();
// Every file in the record; the record is emptied (the session's lines stay lost: OutputLost).
std::vector<LostFile> TakeLostFiles();
// The file (as its unit was opened) was started afresh: it no longer counts as incomplete.
void ForgetLostFile(std::string_view name);
// True once a line was lost in this session (the headless host then ends with a failure status).
bool OutputLost();

// The reports, written by the message writer (termio.cpp) through the error channel.
// Reports the files noted since the last report (nothing while a report is being written).
void ReportLostOutput();
// The end of the session: reports every file that lost lines, once.
void ReportIncompleteFiles();

}  // namespace engine
