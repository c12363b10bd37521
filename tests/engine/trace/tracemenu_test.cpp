// The TRACE module as the front end drives it: console mode (no banners, RETU returns with the
// files open, CONT back to the input level without the Closing), points from the results tool,
// one recording file over several entries, and its end when TRACE is left interactively.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/main/entry.hpp"
#include "engine/model/blocked.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/trace/traceinternal.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace tracemenu_test {

void Model() {
  testing_support::RunScript({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU", "WELL",
                              "GIVE", "0 0 200 0.5", "RETU", "REFE", "0 150 30", "RETU", "SOLV", "STOP"});
}

// The lines through one TRACE entry; the console texts it wrote.
template <class Entry>
std::vector<std::string> RunTrace(const std::vector<std::string>& lines, Entry entry) {
  // The model's session ended with STOP and left the console climbing out.
  host::Host().exitRequested = false;
  host::Host().entry = host::Entry::kUser;
  std::vector<std::string> out;
  for (const auto& l : testing_support::RunMenu(lines, entry)) out.push_back(l.text);
  return out;
}

bool Has(const std::vector<std::string>& out, const std::string& text) {
  return std::find(out.begin(), out.end(), text) != out.end();
}

// Pathlines (point counts) of a pathline file from its start to the end marker; -1 when the
// stream is cut short.
std::vector<int> PathlinesIn(const std::string& name) {
  std::vector<int> paths;
  std::int32_t status = 0;
  const std::int32_t unit = 30;
  if (OpenUnit(unit, name, FileStatus::kOld, FileForm::kUnformatted) != 0) return {-1};
  char mode = kReadMode;
  std::int32_t u = unit;
  BlkFill(mode, u, status);
  std::int32_t header[78];
  BlkIo4a(header, 78, u, mode, status);
  int points = 0;
  for (;;) {
    std::int32_t code = 0;
    BlkIoInt(&code, 1, u, mode, status);
    if (status != 0) {
      paths.push_back(-1);
      break;
    }
    if (code == kPathlineStreamEnd) break;
    if (code == kPathlineEnd) {
      paths.push_back(points);
      points = 0;
      continue;
    }
    float v[6];
    std::int32_t layer = 0;
    BlkIo4a(v, 6, u, mode, status);
    BlkIoInt(&layer, 1, u, mode, status);
    ++points;
  }
  BlkFlush(mode, u, status);
  CloseUnit(unit, CloseMode::kKeep);
  return paths;
}

TEST(TraceMenu, FrontEndDrivesTheCursorLevel) {
  Model();
  host::HostState& h = host::Host();
  h.consoleModeOverride = 1;
  h.hasCursor = true;
  h.cursorX = -50.0f;
  h.cursorY = 20.0f;
  TraceFactors.cursorOn = kTrue;

  // The full entry: start-up, input level, START, two commands at the tool's point, RETU.
  auto out = RunTrace({"STAR", "HEAD", "TRAC", "RETU"}, [] { Trace(); });
  EXPECT_TRUE(Has(out, "LAYER,X,Y,HEAD:      :   1   -5.00000E+01  2.00000E+01  3.00870E+01"));
  EXPECT_TRUE(Has(out, "STARTING POINT OF PATHLINE:"));
  EXPECT_TRUE(std::none_of(out.begin(), out.end(), [](const std::string& l) { return l.rfind("\\\\\\", 0) == 0; }));
  // Under the console RETU leaves the recording open for the next entry.
  EXPECT_TRUE(IsTrue(PathlineFiles.recording));
  EXPECT_NE(PathlineFiles.recordUnit, 0);

  // Resumed at the cursor level: a point outside the window, then none, then CONT to the input
  // level (no Closing), START again (the same file, no second header) and one more pathline.
  h.cursorX = 5000.0f;
  out = RunTrace({"COOR", "RETU"}, [] { TraceResults(); });
  EXPECT_TRUE(Has(out, "+++ THE POINT MUST BE INSIDE THE WINDOW. PLEASE USE"));
  h.hasCursor = false;
  out = RunTrace({"COOR", "RETU"}, [] { TraceResults(); });
  EXPECT_TRUE(Has(out, "+++ THIS COMMAND REQUIRES A VALID POINT. PLEASE SELECT"));
  h.hasCursor = true;
  h.cursorX = -60.0f;
  h.cursorY = -30.0f;
  out = RunTrace({"TRAC", "CONT", "STAR", "TRAC", "RETU"}, [] { TraceResults(); });
  EXPECT_EQ(std::count(out.begin(), out.end(), std::string("STARTING POINT OF PATHLINE:")), 2);
  EXPECT_TRUE(IsTrue(PathlineFiles.recording));

  // Interactively, RETU at the cursor level ends the recording: three pathlines behind one header.
  h.consoleModeOverride = 0;
  RunTrace({"RETU"}, [] { TraceResults(); });
  EXPECT_FALSE(IsTrue(PathlineFiles.recording));
  EXPECT_EQ(PathlineFiles.recordUnit, 0);
  const std::vector<int> paths = PathlinesIn("MLDFLT.PTH");
  ASSERT_EQ(paths.size(), 3u);
  for (int n : paths) EXPECT_GT(n, 5);
}

// SECT finds the traced pathline in the recording file through a point on it; a point away from it
// is not found (and the recording ends in both cases).
TEST(TraceMenu, SectFindsTheTracedPathline) {
  Model();
  host::HostState& h = host::Host();
  h.consoleModeOverride = 0;
  TraceFactors.cursorOn = kFalse;
  auto out = RunTrace({"STAR", "SECT", "-50 20 TRAC", "-50 -60 SECT", "RETU"}, [] { Trace(); });
  // Before any pathline (the default recording is new and empty).
  EXPECT_TRUE(Has(out, "+++YOU MUST CONSTRUCT A PATHLINE PRIOR TO THIS COMMAND+++"));
  EXPECT_TRUE(Has(out, "+++ PATHLINE NOT FOUND ON RECORDING FILE; RE-SET TOLERANCE +++"));

  out = RunTrace({"STAR", "-50 20 TRAC", "-40 19 SECT", "RETU"}, [] { Trace(); });
  EXPECT_FALSE(Has(out, "+++ PATHLINE NOT FOUND ON RECORDING FILE; RE-SET TOLERANCE +++"));
  EXPECT_GE(PathlineStore.count, 2);
  EXPECT_EQ(PathlineStore.sectionCount, PathlineStore.count);
  // The found point b (the second of the path) lies within the tolerance (the front end's marker
  // size, 7) of the picked point.
  EXPECT_LE(std::hypot(PathlineStore.sectionX(2) + 40.0f, PathlineStore.sectionY(2) - 19.0f), 7.0f);
}

// WGEN starts 1 to kTrMaxWellPaths pathlines around a well; another count is refused where it is
// given, before any pathline is traced.
TEST(TraceMenu, WgenCountsAreBounded) {
  Model();
  host::HostState& h = host::Host();
  h.consoleModeOverride = 0;
  TraceFactors.cursorOn = kFalse;
  const std::string refused = "+++PATHLINE NOT GENERATED AROUND WELL: NUMBER OF LINES IS 1 TO  3600+++";
  struct Case {
    const char* count;
    int paths;  // -1: refused
  };
  for (const Case& c : {Case{"3", 3}, Case{"0", -1}, Case{"-4", -1}, Case{"3601", -1}}) {
    h.errorLines.clear();
    const auto out = RunTrace({"SET", "BACK ON", "TERM TIME 500", "RETU", "STAR",
                               std::string("0 0 WGEN ") + c.count, "RETU"},
                              [] { Trace(); });
    const bool said = std::count(h.errorLines.begin(), h.errorLines.end(), refused) == 1;
    EXPECT_EQ(said, c.paths < 0) << c.count;
    // Every pathline ends at the time limit.
    EXPECT_EQ(std::count(out.begin(), out.end(), std::string("TIME TRAVELED ALONG PATHLINE REACHED GIVEN VALUE")),
              std::max(c.paths, 0))
        << c.count;
  }
}

// A discharge line left open ends with TRACE's RESE and with the model's: the next NDIS starts a
// new line, whose ENDD measures that line alone. The model's reset also restores TOL's factor.
TEST(TraceMenu, ResetEndsAnOpenDischargeLine) {
  host::HostState& h = host::Host();
  const std::string start = "INITIAL POINT (X1,Y1):   1.000000E+02  1.000000E+02 SET FOR NDISCHARGE";
  struct Case {
    const char* name;
    bool model;  // the model's reset, else TRACE's RESE
  };
  for (const Case& c : {Case{"TRACE's RESE", false}, Case{"the model's reset", true}}) {
    SCOPED_TRACE(c.name);
    h.consoleModeOverride = -1;
    Model();
    h.consoleModeOverride = 0;
    TraceFactors.cursorOn = kFalse;
    RunTrace({"TOL 7", "STAR", "150 -100 NDIS", "RETU"}, [] { Trace(); });
    std::vector<std::string> lines = {"STAR", "100 100 NDIS", "120 150 ENDD", "TOL", "RETU"};
    if (c.model) {
      ClearModel(true);
      h.consoleModeOverride = -1;
      Model();
      h.consoleModeOverride = 0;
      TraceFactors.cursorOn = kFalse;
    } else {
      lines.insert(lines.begin(), {"RESE", "Y"});
    }
    const auto out = RunTrace(lines, [] { Trace(); });
    EXPECT_TRUE(Has(out, start));
    EXPECT_EQ(std::count_if(out.begin(), out.end(),
                            [](const std::string& l) { return l.starts_with("DISCHARGE COMPUTED BETWEEN"); }),
              1);
    // TOL 7 stays with TRACE's RESE; the model's reset takes the factor as loaded.
    EXPECT_EQ(Has(out, "RTOL=  7.000000E+00"), !c.model);
  }
}

// NDIS and ENDD with an accuracy of 0 or below, or a count below 1, are refused naming the word and
// change nothing: the line started before goes on with the settings it had.
TEST(TraceMenu, NdisRefusesAnAccuracyOrCountNoPassCanMeet) {
  host::HostState& h = host::Host();
  h.consoleModeOverride = -1;
  Model();
  h.consoleModeOverride = 0;
  TraceFactors.cursorOn = kFalse;
  const auto out = RunTrace({"STAR", "100 100 NDIS 0.002 12", "100 100 NDIS 0", "110 120 NDIS -1",
                             "110 120 ENDD 0.01 0", "120 150 ENDD", "RETU"},
                            [] { Trace(); });
  const std::vector<std::string> refused = {
      "+++THIS LINE GIVES NDIS AN ACCURACY OF 0.00E+00 (WORD 4): IT MUST BE ABOVE 0; NOT TAKEN+++",
      "+++THIS LINE GIVES NDIS AN ACCURACY OF -1.00E+00 (WORD 4): IT MUST BE ABOVE 0; NOT TAKEN+++",
      "+++THIS LINE GIVES NDIS A MAXIMUM OF 0 (WORD 5): IT MUST BE 1 OR MORE; NOT TAKEN+++"};
  std::vector<std::string> said;
  for (const std::string& e : testing_support::JoinWrapped(h.errorLines))
    if (e.find("GIVES NDIS") != std::string::npos) said.push_back(e.substr(0, e.find_last_not_of(' ') + 1));
  EXPECT_EQ(said, refused);
  // One line measured, from the start to ENDD's point, with the settings the start gave.
  EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const std::string& l) { return l.starts_with("DISCHARGE COMPUTED BETWEEN"); }), 1);
  EXPECT_FLOAT_EQ(TraceSession.ndisAccuracy, 0.002f);
  EXPECT_EQ(TraceSession.ndisMaxPoints, 12);
}

// A pathline's elapsed time is its own, whatever the start time it is traced from: paths of 0.14 to
// 43 days into a line sink give the same times at a start of 0, 1e5 and 1e7 days; so do its time
// limit (where it cuts the paths) and the decay of its concentration.
TEST(TraceMenu, ElapsedTimeDoesNotDependOnTheStartTime) {
  struct End {
    double x, y, time, conc;
  };
  const auto ends = [](const char* start, const std::vector<std::string>& set) {
    CloseConsoleUnits();
    testing_support::ResetEngine();
    std::vector<std::string> script = {"AQUI", "PERM 10", "THIC 10", "BASE 0", "PORO 0.3", "RETU", "GIVE", "UNIF 1 0",
                                       "RETU", "REFE", "-5000 -5000 80", "RETU", "LINE", "GIVE", "0 -50 0 50 20",
                                       "RETU", "SOLV", std::string("TIME ") + start, "WIND -100 -100 100 100", "TRAC",
                                       "CURS OFF", "SET"};
    script.insert(script.end(), set.begin(), set.end());
    script.insert(script.end(), {"RETU", "STAR", "-0.5 10 TRAC 5", "-10 10 TRAC 5", "-90 10 TRAC 5", "RETU", "STOP"});
    const std::vector<std::string> out = testing_support::RunScript(script);
    std::vector<End> found;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
      if (!out[i + 1].starts_with(" LENGTH,S3D,TIME,CONC:")) continue;
      End e{};
      double z = 0.0, length = 0.0, s3d = 0.0;
      EXPECT_EQ(std::sscanf(out[i].c_str(), " X,Y,Z : %lf %lf %lf", &e.x, &e.y, &z), 3) << out[i];
      EXPECT_EQ(std::sscanf(out[i + 1].c_str() + 22, "%lf %lf %lf %lf", &length, &s3d, &e.time, &e.conc), 4)
          << out[i + 1];
      found.push_back(e);
    }
    return found;
  };
  const struct {
    const char* name;
    std::vector<std::string> set;
    double first, last;  // the times of the first and last path at a start of 0
  } kCases[] = {{"free", {}, 0.1368, 43.29}, {"time limit and decay", {"TERM TIME 2", "DECA 1 0.5"}, 0.1368, 2.0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<End> own = ends("0", c.set);
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NEAR(own[0].time, c.first, 1e-3);
    EXPECT_NEAR(own[2].time, c.last, 1e-2 * c.last);
    for (const char* start : {"100000", "10000000"}) {
      const std::vector<End> at = ends(start, c.set);
      ASSERT_EQ(at.size(), own.size()) << start;
      for (std::size_t k = 0; k < own.size(); ++k) {
        SCOPED_TRACE(std::string(start) + " path " + std::to_string(k));
        EXPECT_NEAR(at[k].time, own[k].time, 1e-6 * own[k].time);
        EXPECT_NEAR(at[k].conc, own[k].conc, 1e-6 * std::fabs(own[k].conc));
        EXPECT_NEAR(at[k].x, own[k].x, 1e-3);
        EXPECT_NEAR(at[k].y, own[k].y, 1e-3);
      }
    }
  }
}

// A script whose SET level is given a minimum step above the window's maximum step (0.23 m at
// +-10 m) goes on after it: the step is refused at its line, RETU leaves, the path is traced with the
// steps kept, and the lines after TRACE run.
TEST(TraceMenu, ARefusedMinimumStepHoldsNoLaterLine) {
  for (const char* mins : {"MINS 100", "MINS 0.1"}) {
    SCOPED_TRACE(mins);
    TraceFactors = TraceFactorsData{};
    host::Host().console.clear();
    const std::vector<std::string> out = testing_support::RunScript(
        {"RESE", "Y", "AQUI", "PERM 10", "THIC 10", "BASE 0", "PORO 0.3", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE",
         "-5000 -5000 80", "RETU", "LINE", "GIVE", "0 -50 0 50 5", "RETU", "SOLV", "WIND -10 -10 10 10", "TRAC",
         "CURS OFF", "SET", mins, "RETU", "STAR", "-5 0 TRAC 5", "RETU", "RETU", "TIME 9", "STOP"});
    const auto said = [&out](const std::string& text) {
      return std::count_if(out.begin(), out.end(),
                           [&text](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    const bool refused = std::string(mins) == "MINS 100";
    EXPECT_EQ(said("+++THE CONDITION MAXSTEP>MINSTEP IS NOT MET; PLEASE"), refused ? 1 : 0);
    EXPECT_EQ(said("MINIMUM STEP :  1.000000E-01"), refused ? 0 : 1);
    EXPECT_EQ(said("ILLEGAL COMMAND"), 0);
    EXPECT_EQ(said("ENDPOINT OF PATHLINE"), 1);
    EXPECT_EQ(said("CURRENT TIME IS"), 1);
  }
}

}  // namespace tracemenu_test
}  // namespace engine
