// The plot recording: the file of one picture, code by code; a second RECO ON ends the first
// recording and takes no further unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/output/output.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace fiplot_test {

using testing_support::ReadFile;
using testing_support::RunMenu;

// The 32-bit values of a plot recording, checking the 256-byte record framing.
std::vector<std::int32_t> RecordedValues(const std::string& name) {
  const std::string bytes = ReadFile(name);
  EXPECT_EQ(bytes.size() % 264, 0u);
  std::vector<std::int32_t> values;
  for (std::size_t at = 0; at + 264 <= bytes.size(); at += 264) {
    std::int32_t head = 0, tail = 0;
    std::memcpy(&head, bytes.data() + at, 4);
    std::memcpy(&tail, bytes.data() + at + 260, 4);
    EXPECT_EQ(head, 256);
    EXPECT_EQ(tail, 256);
    for (std::size_t k = 0; k < 64; ++k) {
      std::int32_t v = 0;
      std::memcpy(&v, bytes.data() + at + 4 + 4 * k, 4);
      values.push_back(v);
    }
  }
  return values;
}

TEST(FiplotTest, RecordingOfOnePictureHoldsHeaderCodesAndEnd) {
  testing_support::OpenConsoleUnits();
  SetWindow(0.0f, 0.0f, 100.0f, 50.0f);
  GridSpec.DeviceOffsetX = 11;
  GridSpec.DeviceOffsetY = 22;
  RunMenu({"reco on", "plot.rec", "retu"}, FiplotMenu);
  NewPicture();
  RunMenu({"reco off", "retu"}, FiplotMenu);
  EXPECT_TRUE(host::Host().errorLines.empty());

  const std::vector<std::int32_t> v = RecordedValues("plot.rec");
  ASSERT_EQ(v.size(), 64u);  // one record
  float x2 = 0.0f;
  std::memcpy(&x2, &v[6], 4);
  EXPECT_EQ(x2, 100.0f);  // window word 7
  EXPECT_EQ(v[13], 11);   // DeviceOffsetX, the first of the five device words
  const GridSpecData& g = GridSpec;
  const std::vector<std::int32_t> codes(v.begin() + 22, v.begin() + 35);
  const std::vector<std::int32_t> expected = {
      100, 101, 241, 261, 103, g.DeviceOffsetX, g.DeviceOffsetY, g.DeviceMaxX, g.DeviceMaxY, 201, 281, 221, -1000};
  EXPECT_EQ(codes, expected);
  for (std::size_t k = 35; k < v.size(); ++k) EXPECT_EQ(v[k], 0) << "padding word " << k;

  // Recording is off: another picture leaves the file alone.
  NewPicture();
  EXPECT_EQ(RecordedValues("plot.rec"), v);
}

TEST(FiplotTest, ASecondRecordingEndsTheFirstAndUnitsAreNotUsedUp) {
  testing_support::OpenConsoleUnits();
  SetWindow(0.0f, 0.0f, 10.0f, 10.0f);
  std::vector<std::string> lines = {"reco", "reco off"};
  for (int k = 1; k <= 7; ++k) {
    lines.push_back("reco on");
    lines.push_back("r" + std::to_string(k) + ".rec");
  }
  lines.push_back("retu");
  RunMenu(lines, FiplotMenu);
  // RECO alone is refused; RECO OFF with nothing open says nothing; no unit ran out.
  EXPECT_EQ(host::Host().errorLines, std::vector<std::string>{fiplot_msg::kIllegalParameters});
  for (int k = 1; k <= 6; ++k) {
    const std::vector<std::int32_t> v = RecordedValues("r" + std::to_string(k) + ".rec");
    ASSERT_EQ(v.size(), 64u) << k;
    EXPECT_EQ(v[22], -1000) << k;
  }
  // The seventh is still on: CloseRecording ends it.
  EXPECT_TRUE(ReadFile("r7.rec").empty());
  CloseRecording();
  EXPECT_EQ(RecordedValues("r7.rec").at(22), -1000);
}

// A recording that is on when the run ends is ended and kept, whichever STOP ends it: the main
// menu's, one typed in a menu or where a pause waits (taken by the front end), or none at all.
TEST(FiplotTest, ARecordingOnAtTheEndOfTheRunIsKept) {
  using Lines = std::vector<std::string>;
  const Lines record = {"FIPL", "RECO ON", "kept.rec", "RETU"};
  const Lines ends[] = {{"STOP"}, {"FIPL", "STOP"}, {"LAYO", "STOP"}, {}};
  for (const Lines& end : ends) {
    std::remove("kept.rec");
    testing_support::ResetEngine();
    Lines script = record;
    script.insert(script.end(), end.begin(), end.end());
    testing_support::RunScript(script);
    // A run whose input ends without STOP ends where the program closes its console files.
    if (end.empty()) CloseRunFiles();
    const std::vector<std::int32_t> v = RecordedValues("kept.rec");
    ASSERT_EQ(v.size(), 64u) << testing::PrintToString(end);
    EXPECT_EQ(std::count(v.begin(), v.end(), kRecordingEnd), 1) << testing::PrintToString(end);
  }
}

}  // namespace fiplot_test
}  // namespace engine
