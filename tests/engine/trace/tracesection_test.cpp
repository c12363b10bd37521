// Sections: the SECTION module's sampled values against closed forms (uniform flow in two layers, a
// well), the profiles under a section path, the start point on the path, and the section files
// (round trip, damaged files refused with the tables untouched, the section-point tables as they
// are written and as the last build wrote them, the section-point count limits).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/aquifer/zones.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/main/entry.hpp"
#include "engine/model/blocked.hpp"
#include "engine/model/draw.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "engine/trace/traceinternal.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace tracesection_test {

using Cf = std::complex<float>;

// Two confined layers (bases 20 and 0, thicknesses 20 and 10), uniform flow 1 and 0.5 along x,
// heads 50 and 48 at x = 1000.
void TwoLayerUniformFlow() {
  testing_support::RunScript({"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0",
                              "LAYE 1", "RETU", "GIVE", "UNIF 1 0", "LAYE 2", "UNIF 0.5 0", "RETU", "REFE",
                              "LAYE 1", "1000 0 50", "LAYE 2", "1000 0 48", "RETU", "SOLV", "STOP"});
}

void Compute(std::int32_t first, std::int32_t last, std::int32_t n, float& max, float& min) {
  GridSpec.SectionPointCount = n;
  ComputeSection(first, last, HeadAt, PotentialRealAt, StreamFunctionAt, HeadTopLimited, BaseAt, BaseAt2, max, min,
                 kFalse, kTrue, kTrue, kFalse);
}

Cf SectionPoint(std::int32_t k) {
  const GridSpecData& g = GridSpec;
  const float s = SectionPositions(k);
  return {g.RX1S + g.SectionDirX * s, g.RY1S + g.SectionDirY * s};
}

TEST(SectionModule, UniformFlowShowsTheLinearHeadAndTheBasesInEveryLayer) {
  TwoLayerUniformFlow();
  GridSpec.RX1S = -100.0f, GridSpec.RY1S = 50.0f, GridSpec.RX2S = 100.0f, GridSpec.RY2S = -50.0f;
  const std::int32_t n = 41;
  float max = 0.0f, min = 0.0f;
  SetGridKind(1);
  Compute(1, 2, n, max, min);
  const float L = std::sqrt(200.0f * 200.0f + 100.0f * 100.0f);
  EXPECT_NEAR(GridSpec.SectionLength, L, 1e-3f);
  EXPECT_NEAR(SectionPositions(n), L, 1e-3f);
  // h = h0 - Q0 (x - 1000) / (k H) in each layer.
  struct LayerCase {
    std::int32_t layer;
    double h0, q0, kH, base;
  };
  for (const LayerCase c : {LayerCase{1, 50.0, 1.0, 200.0, 20.0}, LayerCase{2, 48.0, 0.5, 50.0, 0.0}}) {
    for (std::int32_t k = 1; k <= n; ++k) {
      const double x = SectionPoint(k).real();
      EXPECT_NEAR(SectionProfiles.top(k, c.layer), c.h0 - c.q0 * (x - 1000.0) / c.kH, 2e-4)
          << "layer " << c.layer << " point " << k;
    }
  }
  // The window spans the line and the range from 0 (always in it) to the highest head (layer 2).
  EXPECT_EQ(PlotWindow.X1, 0.0f);
  EXPECT_NEAR(PlotWindow.X2, L, 1e-3f);
  EXPECT_EQ(min, 0.0f);
  EXPECT_NEAR(max, 48.0 + 1100.0 / 100.0, 1e-3);

  // Base elevation: the bases as entered.
  SetGridKind(5);
  Compute(1, 2, n, max, min);
  for (std::int32_t k = 1; k <= n; ++k) {
    EXPECT_EQ(SectionProfiles.top(k, 1), 20.0f);
    EXPECT_EQ(SectionProfiles.top(k, 2), 0.0f);
  }
}

TEST(SectionModule, SectionThroughAWellShowsTheClosedFormDrawdown) {
  testing_support::RunScript({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "WELL", "GIVE", "0 0 200 0.5", "RETU",
                              "REFE", "1000 0 30", "RETU", "SOLV", "STOP"});
  GridSpec.RX1S = -100.0f, GridSpec.RY1S = 0.25f, GridSpec.RX2S = 100.0f, GridSpec.RY2S = 0.25f;
  SetGridKind(1);
  float max = 0.0f, min = 0.0f;
  Compute(1, 1, 500, max, min);
  // Confined: h = 30 + Q / (2 pi k H) ln(r / 1000).
  const double a = 200.0 / (2.0 * std::numbers::pi * 200.0);
  std::int32_t checked = 0;
  for (std::int32_t k = 1; k <= 500; ++k) {
    const double r = std::abs(SectionPoint(k));
    if (r < 1.0) continue;
    EXPECT_NEAR(SectionProfiles.top(k, 1), 30.0 + a * std::log(r / 1000.0), 2e-4) << "r = " << r;
    ++checked;
  }
  EXPECT_GT(checked, 490);
}

// PLOT without COMP samples 500 points; RETU from the interactive console brings the plan window
// back and leaves the section mode.
TEST(SectionModule, PlotWithoutComputeUses500PointsAndReturnRestoresThePlan) {
  TwoLayerUniformFlow();
  host::HostState& h = host::Host();
  h.consoleModeOverride = 0;
  h.exitRequested = false;
  h.entry = host::Entry::kUser;
  const float x1 = PlotWindow.X1, y2 = PlotWindow.Y2;
  SetGridKind(1);
  testing_support::RunMenu({"SECT -100 0 100 0", "LAYE 2 1", "PLOT"}, [] {
    SectionMenu(HeadAt, PotentialRealAt, StreamFunctionAt, HeadTopLimited, BaseAt, BaseAt2);
  });
  EXPECT_EQ(GridSpec.SectionPointCount, 500);
  EXPECT_TRUE(h.sectionMode);
  EXPECT_NEAR(SectionProfiles.top(500, 1), 50.0f + 900.0f / 200.0f, 1e-4f);
  EXPECT_NEAR(SectionProfiles.top(500, 2), 48.0f + 900.0f / 100.0f, 1e-4f);
  h.exitRequested = false;
  testing_support::RunMenu({"RETU"}, [] {
    SectionMenu(HeadAt, PotentialRealAt, StreamFunctionAt, HeadTopLimited, BaseAt, BaseAt2);
  });
  EXPECT_FALSE(h.sectionMode);
  EXPECT_EQ(PlotWindow.X1, x1);
  EXPECT_EQ(PlotWindow.Y2, y2);
}

// The profiles under a section path: tops limited by the aquifer tops, bases as entered, and the
// window over the path's lengths with a 1 % margin.
TEST(TraceSection, ProfilesUnderThePathShowTheLayerElevations) {
  TwoLayerUniformFlow();
  PathlineStoreData& st = PathlineStore;
  st.sectionCount = 11;
  for (std::int32_t j = 1; j <= 11; ++j) {
    st.sectionX(j) = -100.0f + 20.0f * static_cast<float>(j - 1);
    st.sectionY(j) = 10.0f;
    st.sectionLength(j) = 5.0f + 20.0f * static_cast<float>(j - 1);
  }
  GridSpec.VFAC = 2.0f;
  SectionProfiles.compute = kTrue;
  host::Host().consoleModeOverride = 1;
  host::Host().exitRequested = false;
  Lf plotted = kTrue, returned = kTrue;
  std::int32_t n = 0;
  testing_support::RunMenu({"RETU"}, [&] { n = TraceSectionInput(1, 2, kFalse, plotted, returned); });
  EXPECT_EQ(n, 11);
  EXPECT_FALSE(IsTrue(plotted));
  for (std::int32_t j = 1; j <= 11; ++j) {
    EXPECT_EQ(SectionProfiles.lower(j, 1), 20.0f);
    EXPECT_EQ(SectionProfiles.lower(j, 2), 0.0f);
    EXPECT_EQ(SectionProfiles.top(j, 1), 40.0f);
    EXPECT_EQ(SectionProfiles.top(j, 2), 10.0f);
  }
  EXPECT_EQ(PlotWindow.X1, 5.0f);
  EXPECT_EQ(PlotWindow.X2, 205.0f);
  EXPECT_NEAR(PlotWindow.Y1, -0.4f * 2.0f, 1e-5f);
  EXPECT_NEAR(PlotWindow.Y2, 40.4f * 2.0f, 1e-5f);
  // The plan points stay: a second computation samples the same path.
  EXPECT_EQ(st.sectionX(3), -60.0f);
  EXPECT_EQ(st.sectionY(3), 10.0f);
}

TEST(TraceSection, StartPointOnThePath) {
  PathlineStoreData& st = PathlineStore;
  st.sectionCount = 3;
  const float lengths[3] = {10.0f, 20.0f, 40.0f};
  float xs[3] = {0.0f, 10.0f, 10.0f}, ys[3] = {0.0f, 0.0f, 20.0f};
  for (std::int32_t j = 1; j <= 3; ++j) st.sectionLength(j) = lengths[j - 1];
  struct Case {
    float d;
    bool error;
    Cf point;
  };
  for (const Case c : {Case{15.0f, false, {5.0f, 0.0f}}, Case{30.0f, false, {10.0f, 10.0f}},
                       Case{5.0f, false, {-5.0f, 0.0f}}, Case{41.0f, true, {}}}) {
    Cf point{};
    float length = -1.0f;
    Lf error = kFalse;
    testing_support::RunMenu({}, [&] { SectionStartPoint(point, xs, ys, 6, c.d, length, error); });
    EXPECT_EQ(IsTrue(error), c.error) << c.d;
    if (c.error) {
      EXPECT_EQ(host::Host().errorLines.back(), trace_msg::kStartNotFound);
      continue;
    }
    EXPECT_NEAR(std::abs(point - c.point), 0.0f, 1e-5f) << c.d;
    EXPECT_EQ(length, c.d);
  }
  // Points beyond the plan copies held.
  Cf point{};
  float length = 0.0f;
  Lf error = kFalse;
  testing_support::RunMenu({}, [&] { SectionStartPoint(point, xs, ys, 2, 30.0f, length, error); });
  EXPECT_TRUE(IsTrue(error));
  EXPECT_EQ(host::Host().errorLines.back(), trace_msg::kStartOutOfRange);
}

// Under the front end: SECT enters the section input level and hands back at once when nothing
// was plotted (input level still on); the front end resumes it with TraceSection, whose PLOT shows the
// section in the canvas's section mode and draws the stored pathline; the section view stays.
TEST(TraceSection, FrontEndResumesTheSectionInputLevel) {
  testing_support::RunScript({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE",
                              "0 150 30", "RETU", "SOLV", "STOP"});
  host::HostState& h = host::Host();
  auto run = [&h](const std::vector<std::string>& lines, void (*entry)()) {
    h.exitRequested = false;
    h.entry = host::Entry::kUser;
    testing_support::RunMenu(lines, entry);
  };
  h.consoleModeOverride = 1;
  h.hasCursor = true;
  h.cursorX = -150.0f;
  h.cursorY = 10.0f;
  // What the model reset keeps (the cursor switch, the section view and its vertical factor) goes
  // back as it was at the end, for the tests after this one.
  const Lf cursor = TraceFactors.cursorOn;
  const float vfac = GridSpec.VFAC;
  TraceFactors.cursorOn = kTrue;
  run({"STAR", "TRAC", "RETU"}, [] { Trace(); });
  h.cursorX = -100.0f;
  h.calls.clear();
  run({"SECT", "RETU"}, [] { TraceResults(); });
  EXPECT_TRUE(h.sectionInput);
  EXPECT_FALSE(h.sectionMode);
  EXPECT_TRUE(IsTrue(PathlineFiles.sectionView));
  ASSERT_GE(PathlineStore.sectionCount, 2);

  run({"VFAC 4", "PLOT"}, [] { TraceSection(); });
  EXPECT_FALSE(h.sectionInput);
  EXPECT_TRUE(h.sectionMode);
  EXPECT_EQ(GridSpec.VFAC, 4.0f);
  EXPECT_TRUE(IsTrue(TraceSectionView.active));
  EXPECT_EQ(TraceSectionView.verticalScale, 4.0f);
  // The window: the found path's lengths, the tops (20) and bases (0) with a 1 % margin, times 4.
  const float s1 = PathlineStore.sectionLength(1), sn = PathlineStore.sectionLength(PathlineStore.sectionCount);
  EXPECT_EQ(TraceSession.sectionWindow(1), s1);
  EXPECT_EQ(TraceSession.sectionWindow(3), sn);
  EXPECT_NEAR(TraceSession.sectionWindow(2), -0.8f, 1e-5f);
  EXPECT_NEAR(TraceSession.sectionWindow(4), 80.8f, 1e-4f);
  EXPECT_NE(std::find(h.calls.begin(), h.calls.end(), "ESETSECTIONMODE 1"), h.calls.end());
  TraceFactors.cursorOn = cursor;
  GridSpec.VFAC = vfac;
  TraceSectionView = TraceSectionViewData{};
}

// [SECTION] Section files
constexpr std::int32_t kUnit = 30;
constexpr std::int32_t kDim = 20;

struct SectionState {
  std::vector<float> top, lower, x, y, length;
  std::int32_t first = 0, last = 0, count = 0, sectionCount = 0;
  float vfac = 0.0f, X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
SectionState Snapshot() {
  SectionState s;
  const SectionProfilesData& p = SectionProfiles;
  s.first = p.first, s.last = p.last, s.count = p.count, s.sectionCount = PathlineStore.sectionCount;
  for (std::int32_t L = 1; L <= 2; ++L) {
    for (std::int32_t j = 1; j <= 4; ++j) {
      s.top.push_back(p.top(j, L));
      s.lower.push_back(p.lower(j, L));
    }
  }
  for (std::int32_t j = 1; j <= 4; ++j) {
    s.x.push_back(PathlineStore.sectionX(j));
    s.y.push_back(PathlineStore.sectionY(j));
    s.length.push_back(PathlineStore.sectionLength(j));
  }
  s.vfac = GridSpec.VFAC;
  s.X1 = PlotWindow.X1, s.Y1 = PlotWindow.Y1, s.X2 = PlotWindow.X2, s.Y2 = PlotWindow.Y2;
  return s;
}
void ExpectSame(const SectionState& a, const SectionState& b) {
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.last, b.last);
  EXPECT_EQ(a.count, b.count);
  EXPECT_EQ(a.sectionCount, b.sectionCount);
  EXPECT_EQ(a.top, b.top);
  EXPECT_EQ(a.lower, b.lower);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.length, b.length);
  EXPECT_EQ(a.vfac, b.vfac);
  EXPECT_EQ(a.X1, b.X1);
  EXPECT_EQ(a.Y2, b.Y2);
}

// A section of four points over layers 1 and 2, with its stored pathline; plan and section windows.
void FillSection(std::vector<float>& store) {
  SectionProfilesData& p = SectionProfiles;
  p.first = 1, p.last = 2, p.count = 4;
  PathlineStore.sectionCount = 4;
  PathlineStore.count = 4;
  for (std::int32_t j = 1; j <= 4; ++j) {
    const float f = static_cast<float>(j);
    p.top(j, 1) = 40.0f + f, p.lower(j, 1) = 20.0f - f;
    p.top(j, 2) = 10.0f + f, p.lower(j, 2) = -f;
    PathlineStore.sectionX(j) = 100.0f + f, PathlineStore.sectionY(j) = 7.0f * f;
    PathlineStore.sectionLength(j) = 12.5f * f;
    float* w = store.data() + (j - 1) * kPathStoreWords;
    const float words[kPathStoreWords] = {j == 1 ? 0.0f : 1.0f, 100.0f + f, 7.0f * f, 12.5f * f, 30.0f - f,
                                          f, 1.0f, j < 3 ? 1.0f : 2.0f};
    std::copy(words, words + kPathStoreWords, w);
  }
  GridSpec.VFAC = 3.0f;
  PlotWindow.X1 = -500.0f, PlotWindow.Y1 = -400.0f, PlotWindow.X2 = 500.0f, PlotWindow.Y2 = 400.0f;
  SavePlanWindow();
  PlotWindow.X1 = 12.5f, PlotWindow.Y1 = -3.0f, PlotWindow.X2 = 50.0f, PlotWindow.Y2 = 150.0f;
  SaveSectionWindow();
}

// Writes the section file with one further pathline of two points; endMarker false leaves the
// stream without its end.
void WriteFile(const std::string& name, std::vector<float>& store, bool endMarker) {
  ASSERT_EQ(OpenUnit(kUnit, name, FileStatus::kUnknown, FileForm::kUnformatted), 0);
  std::int32_t error = 0;
  WriteSectionFile(store.data(), 4, kUnit, kWriteMode, error);
  ASSERT_EQ(error, 0);
  char mode = kWriteMode;
  std::int32_t u = kUnit;
  for (std::int32_t k = 0; k < 2; ++k) {
    std::int32_t code = k, layer = 1;
    Cf z(1.0f, 2.0f);
    float v[4] = {25.0f, 5.0f * static_cast<float>(k), 0.0f, 1.0f};
    BlkIoInt(&code, 1, u, mode, error);
    BlkIo8a(&z, 1, u, mode, error);
    BlkIo4a(v, 4, u, mode, error);
    BlkIoInt(&layer, 1, u, mode, error);
  }
  std::int32_t item = kPathlineEnd;
  BlkIoInt(&item, 1, u, mode, error);
  if (endMarker) {
    item = kPathlineStreamEnd;
    BlkIoInt(&item, 1, u, mode, error);
  }
  BlkFlush(mode, u, error);
  ASSERT_EQ(error, 0);
  CloseUnit(kUnit, CloseMode::kKeep);
}

std::int32_t ReadFile(const std::string& name, std::vector<float>& store, float vfac) {
  EXPECT_EQ(OpenUnit(kUnit, name, FileStatus::kOld, FileForm::kUnformatted), 0);
  std::int32_t error = 0;
  testing_support::RunMenu({}, [&] { ReadSectionFile(store.data(), kDim, kUnit, error, vfac); });
  CloseUnit(kUnit, CloseMode::kKeep);
  return error;
}

// Clears what a read brings back, and sets the window the read must leave in place.
void Scramble() {
  SectionProfiles.first = SectionProfiles.last = 3;
  SectionProfiles.count = 0;
  for (std::int32_t L = 1; L <= 2; ++L) {
    for (std::int32_t j = 1; j <= 4; ++j) SectionProfiles.top(j, L) = SectionProfiles.lower(j, L) = -99.0f;
  }
  PathlineStore.sectionCount = 1;
  for (std::int32_t j = 1; j <= 4; ++j) PathlineStore.sectionX(j) = PathlineStore.sectionY(j) = 0.0f;
  GridSpec.VFAC = 1.0f;
  PlotWindow.X1 = -50.0f, PlotWindow.Y1 = -60.0f, PlotWindow.X2 = 70.0f, PlotWindow.Y2 = 80.0f;
}

TEST(SectionFile, RoundTripRestoresProfilesPointsAndFactor) {
  std::vector<float> store(kDim * kDim, 0.0f);
  FillSection(store);
  const SectionState written = Snapshot();
  WriteFile("s.pth", store, true);

  Scramble();
  std::vector<float> back(kDim * kDim, 0.0f);
  ASSERT_EQ(ReadFile("s.pth", back, -1.0f), 0);
  SectionState read = Snapshot();
  // The read ends in the window it found (the plan window restored from its slot).
  EXPECT_EQ(PlotWindow.X1, -50.0f);
  EXPECT_EQ(PlotWindow.Y2, 80.0f);
  read.X1 = written.X1, read.Y2 = written.Y2;
  ExpectSame(written, read);
  // The first pathline is held as triples (code, length, z).
  for (std::int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(back[3 * k], k == 0 ? 0.0f : 1.0f);
    EXPECT_EQ(back[3 * k + 1], 12.5f * static_cast<float>(k + 1));
    EXPECT_EQ(back[3 * k + 2], 30.0f - static_cast<float>(k + 1));
  }

  // A factor given with the read replaces the file's.
  Scramble();
  ASSERT_EQ(ReadFile("s.pth", back, 6.0f), 0);
  EXPECT_EQ(GridSpec.VFAC, 6.0f);
}

TEST(SectionFile, DamagedFileIsRefusedWithNothingChanged) {
  std::vector<float> store(kDim * kDim, 0.0f);
  FillSection(store);
  WriteFile("cut.pth", store, true);
  std::filesystem::resize_file("cut.pth", 1000);
  WriteFile("open.pth", store, false);
  for (const char* name : {"cut.pth", "open.pth"}) {
    Scramble();
    const SectionState before = Snapshot();
    std::vector<float> back(kDim * kDim, 0.0f);
    EXPECT_NE(ReadFile(name, back, -1.0f), 0) << name;
    EXPECT_EQ(host::Host().errorLines.back(), trace_msg::kPointError) << name;
    ExpectSame(before, Snapshot());
  }
  // A file larger than the store.
  Scramble();
  const SectionState before = Snapshot();
  std::vector<float> small(kDim * kDim, 0.0f);
  WriteFile("big.pth", store, true);
  EXPECT_EQ(OpenUnit(kUnit, "big.pth", FileStatus::kOld, FileForm::kUnformatted), 0);
  std::int32_t error = 0;
  testing_support::RunMenu({}, [&] { ReadSectionFile(small.data(), 3, kUnit, error, -1.0f); });
  CloseUnit(kUnit, CloseMode::kKeep);
  EXPECT_EQ(error, -10);
  EXPECT_EQ(host::Host().errorLines.back(), trace_msg::kFileTooLarge2);
  ExpectSame(before, Snapshot());
}

// A section file written at map coordinates and read into a new program gives the same section:
// its plan points land where they were on the map, whether the new program's model holds no
// position yet (its free origin is placed at the file's) or holds one at another origin; and the
// section is drawn in the window SECT PLOT drew it in (distance and elevation, no origin added).
TEST(SectionFile, ReadBackAtMapCoordinatesGivesTheSameSection) {
  struct Case {
    double x, y;    // the model's shift
    double ox, oy;  // a model origin the reading program holds first (none when 0, 0)
  };
  for (const Case c :
       {Case{4.5e5, 5.7e6, 0.0, 0.0}, Case{4.5e6, 5.7e6, 4.501e6, 5.699e6}, Case{5e5, 9.9e6, 0.0, 0.0}}) {
    SCOPED_TRACE(testing::PrintToString(std::vector<double>{c.x, c.y, c.ox, c.oy}));
    const auto at = [&c](double x, double y) {
      char text[96];
      std::snprintf(text, sizeof text, "%.2f %.2f", x + c.x, y + c.y);
      return std::string(text);
    };
    CloseConsoleUnits();
    testing_support::ResetEngine();
    std::filesystem::remove("map.pth");
    host::Host().calls.clear();
    testing_support::RunScript({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE",
                                at(0, 150) + " 30", "RETU", "SOLV", "WIND " + at(-300, -300) + " " + at(300, 300),
                                "TRAC", "CURS OFF", "SSAV", "map.pth", "STAR", at(-150, 10) + " TRAC 15",
                                at(-100, 10) + " SECT", "PLOT", "RETU", "RETU", "STOP"});
    const std::int32_t n = PathlineStore.sectionCount;
    ASSERT_GE(n, 2);
    // The section windows: the canvas windows set in section coordinates, far below map coordinates.
    const auto sectionWindows = [] {
      std::vector<std::string> out;
      for (const std::string& call : host::Host().calls) {
        if (call.rfind("ESETCANVASWINDOW ", 0) == 0 && std::fabs(std::atof(call.c_str() + 17)) < 1e5) out.push_back(call);
      }
      return out;
    };
    const std::vector<std::string> traced = sectionWindows();
    ASSERT_FALSE(traced.empty());
    std::vector<std::complex<double>> written;
    for (std::int32_t j = 1; j <= n; ++j)
      written.push_back(FromModel(Cf(PathlineStore.sectionX(j), PathlineStore.sectionY(j))));

    CloseConsoleUnits();
    testing_support::ResetEngine();
    if (c.ox != 0.0) SetModelOrigin(c.ox, c.oy);
    host::Host().calls.clear();
    testing_support::RunScript({"TRAC", "SREA", "map.pth", "STAR", "this line is the pause", "RETU", "STOP"});
    ASSERT_EQ(PathlineStore.sectionCount, n);
    EXPECT_TRUE(ModelOrigin.fixed || ModelOrigin.placed);
    const std::vector<std::string> drawn = sectionWindows();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), traced.back()), drawn.end()) << traced.back();
    for (std::int32_t j = 1; j <= n; ++j) {
      const std::complex<double> read = FromModel(Cf(PathlineStore.sectionX(j), PathlineStore.sectionY(j)));
      EXPECT_LE(std::abs(read - written[j - 1]), 0.01)
          << "point " << j << ": " << read << " against " << written[j - 1];
    }
  }
}

// The section-point records alone on a unit, as written by `write`; the blocked stream read back
// as counts, nine words and the three tables.
struct RawSectionPoints {
  std::int32_t counts[3] = {};
  std::vector<float> words, x, y, length;
};
void WriteRecords(const std::string& name, const std::function<void(char&, std::int32_t&, std::int32_t&)>& write) {
  ASSERT_EQ(OpenUnit(kUnit, name, FileStatus::kUnknown, FileForm::kUnformatted), 0);
  char mode = kWriteMode;
  std::int32_t u = kUnit, status = 0;
  BlkFill(mode, u, status);
  write(mode, u, status);
  BlkFlush(mode, u, status);
  CloseUnit(kUnit, CloseMode::kKeep);
  ASSERT_EQ(status, 0);
}
RawSectionPoints ReadRecords(const std::string& name) {
  RawSectionPoints r;
  EXPECT_EQ(OpenUnit(kUnit, name, FileStatus::kOld, FileForm::kUnformatted), 0);
  char mode = kReadMode;
  std::int32_t u = kUnit, status = 0;
  BlkFill(mode, u, status);
  BlkIoInt(r.counts, 3, u, mode, status);
  r.words.resize(9);
  BlkIo4a(r.words.data(), 9, u, mode, status);
  const std::pair<std::vector<float>*, std::int32_t> tables[] = {
      {&r.x, r.counts[0]}, {&r.y, r.counts[1]}, {&r.length, r.counts[2]}};
  for (auto [table, n] : tables) {
    table->resize(n);
    BlkIo4a(table->data(), n, u, mode, status);
  }
  BlkFlush(mode, u, status);
  CloseUnit(kUnit, CloseMode::kKeep);
  EXPECT_EQ(status, 0);
  return r;
}

// The section points go out as the section x (lengths), the section y (the base of the deepest
// layer of the profiles) and the lengths, while memory keeps the plan points; records of the last
// build (plan x, plan y, length) still read, plan points and all.
TEST(SectionFile, SectionPointsGoOutAsLengthsAndBasesWithThePlanPointsKept) {
  std::vector<float> store(kDim * kDim, 0.0f);
  FillSection(store);
  WriteRecords("points.sec", [](char& m, std::int32_t& u, std::int32_t& status) { SectionPoints(m, u, status); });
  const RawSectionPoints raw = ReadRecords("points.sec");
  const std::vector<float> lengths = {12.5f, 25.0f, 37.5f, 50.0f};
  EXPECT_EQ(raw.counts[0], 4);
  EXPECT_EQ(raw.x, lengths);
  EXPECT_EQ(raw.y, (std::vector<float>{-1.0f, -2.0f, -3.0f, -4.0f}));  // lower(j, 2)
  EXPECT_EQ(raw.length, lengths);
  EXPECT_EQ(raw.words[0], 3.0f);  // VFAC
  for (std::int32_t j = 1; j <= 4; ++j) {
    EXPECT_EQ(PathlineStore.sectionX(j), 100.0f + static_cast<float>(j));
    EXPECT_EQ(PathlineStore.sectionY(j), 7.0f * static_cast<float>(j));
  }

  // The last build's layout.
  WriteRecords("old.sec", [](char& m, std::int32_t& u, std::int32_t& status) {
    std::int32_t counts[3] = {3, 3, 3};
    float words[9] = {2.0f, -1.0f, 0.0f, 1.0f, 0.0f, 2.0f, 1.0f, 0.0f, 0.0f};
    float x[3] = {-40.0f, -30.0f, -20.0f}, y[3] = {5.0f, 6.0f, 8.0f}, length[3] = {0.0f, 10.05f, 22.4f};
    BlkIoInt(counts, 3, u, m, status);
    BlkIo4a(words, 9, u, m, status);
    BlkIo4a(x, 3, u, m, status);
    BlkIo4a(y, 3, u, m, status);
    BlkIo4a(length, 3, u, m, status);
  });
  ASSERT_EQ(OpenUnit(kUnit, "old.sec", FileStatus::kOld, FileForm::kUnformatted), 0);
  char mode = kReadMode;
  std::int32_t u = kUnit, status = 0;
  BlkFill(mode, u, status);
  SectionPoints(mode, u, status);
  CloseUnit(kUnit, CloseMode::kKeep);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(PathlineStore.sectionCount, 3);
  EXPECT_EQ(GridSpec.VFAC, 2.0f);
  EXPECT_EQ(PathlineStore.sectionX(2), -30.0f);
  EXPECT_EQ(PathlineStore.sectionY(3), 8.0f);
  EXPECT_EQ(PathlineStore.sectionLength(3), 22.4f);
}

// Section-point records: a count of 5000 is read; 5001 in any of the three counts is refused with
// status -1 and its message, and the tables keep what they held.
TEST(SectionFile, SectionPointCountsAreCheckedBeforeTheTables) {
  struct Case {
    std::int32_t counts[3];
    std::int32_t status;
  };
  for (const Case c : {Case{{5000, 5000, 5000}, 0}, Case{{5001, 5001, 5001}, -1}, Case{{10, 5001, 10}, -1},
                       Case{{10, 10, 5001}, -1}}) {
    ASSERT_EQ(OpenUnit(kUnit, "p.sec", FileStatus::kUnknown, FileForm::kUnformatted), 0);
    char mode = kWriteMode;
    std::int32_t u = kUnit, status = 0;
    BlkFill(mode, u, status);
    std::int32_t counts[3] = {c.counts[0], c.counts[1], c.counts[2]};
    BlkIoInt(counts, 3, u, mode, status);
    std::vector<float> words(9 + 3 * 5001, 0.5f);
    BlkIo4a(words.data(), static_cast<std::int32_t>(words.size()), u, mode, status);
    BlkFlush(mode, u, status);
    CloseUnit(kUnit, CloseMode::kKeep);

    PathlineStore.sectionCount = 7;
    PathlineStore.sectionLength(1) = -1.0f;
    ASSERT_EQ(OpenUnit(kUnit, "p.sec", FileStatus::kOld, FileForm::kUnformatted), 0);
    mode = kReadMode;
    status = 0;
    testing_support::RunMenu({}, [&] {
      BlkFill(mode, u, status);
      SectionPoints(mode, u, status);
    });
    CloseUnit(kUnit, CloseMode::kKeep);
    EXPECT_EQ(status, c.status) << c.counts[0] << " " << c.counts[1] << " " << c.counts[2];
    if (c.status == 0) {
      EXPECT_EQ(PathlineStore.sectionCount, 5000);
      EXPECT_EQ(PathlineStore.sectionLength(1), 0.5f);
    } else {
      EXPECT_EQ(PathlineStore.sectionCount, 7);
      EXPECT_EQ(PathlineStore.sectionLength(1), -1.0f);
      EXPECT_EQ(host::Host().errorLines.back(),
                std::string(trace_msg::kPointsRead2) + "  5000+++");
    }
  }
}

}  // namespace tracesection_test
}  // namespace engine
