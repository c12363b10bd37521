// The adapting wrappers, one row each: what the front end hands in, what the engine receives or
// holds, and what comes back. Each row runs in its own process against the real engine, after the
// engine's set-up run.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/arel/arel.hpp"
#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/main/entry.hpp"
#include "engine/model/draw.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/trace/trace.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/UserMessages.hpp"
#include "host/host.hpp"
#include "tests/gui/core/engine_setup.hpp"
#include "tests/support/script.hpp"

namespace {

using C = std::complex<double>;

// Collects the bridge's messages.
struct RecordingSink : aem::MessageSink {
  std::vector<std::pair<std::string, std::string>> messages;  // (title, text)
  void ShowUserMessage(const std::string& text, const std::string& title, bool, bool) override {
    messages.emplace_back(title, text);
  }
};

// The engine after its set-up run, with the storage objects a host creates first.
void SetUpEngine() {
  ASSERT_TRUE(bridge_testing::CreateStorages());
  host::Host().printToStdout = false;
  engine::guisetup(engine::kModeSetup);
}

// A changed-flag getter after its setter stored the word: -1 and 1 read true, 0 false, and 256
// (low byte 0) false.
void CheckChangedFlag(bool (*get)(), void (*set)(std::int32_t)) {
  set(-1);
  EXPECT_TRUE(get());
  set(0);
  EXPECT_FALSE(get());
  set(1);
  EXPECT_TRUE(get());
  set(256);
  EXPECT_FALSE(get());
}

// The text the engine holds as its string parameter, without the blank padding.
std::string StringParameter() {
  std::string s(engine::CommandLine.stringParameter.c, sizeof engine::CommandLine.stringParameter.c);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// A geometry string of two segments (0,0) -> (10,0) -> (20,0), as the front end pushes one.
void PushGeometryString() {
  const std::array<std::int32_t, 4> key = {'L', 'I', 'N', 'E'};
  ASSERT_TRUE(aem::ENGstraddstring(key.data(), 4, 0));
  C start(0, 0), anchor(0, 0);
  ASSERT_TRUE(aem::ENGstringread(0, start, C(10, 0), anchor));
  ASSERT_TRUE(aem::ENGstringread(0, start, C(20, 0), anchor));
}

// Runs the lines as one stored command run of the main menu (mode 0), then climbs out.
void RunCommands(const std::vector<std::string>& lines) {
  host::HostState& h = host::Host();
  h.queued.assign(lines.begin(), lines.end());
  h.entry = host::Entry::kUser;
  h.returnWords = 0;
  h.runningStoredCommand = true;
  aem::ENGguisetup(false, false);
  h.runningStoredCommand = false;
}

// A well in a layer, solved, and a grid of heads over a window about it.
void SolvedHeadGrid() {
  RunCommands({"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "0 0 10", "RETU", "WELL", "GIVE", "0 0 100 0.5",
               "RETU", "SOLV", "GRID", "WIND -100 -100 100 100", "GRID 10", "HEAD", "RETU"});
  ASSERT_FALSE(aem::ENGgridundefined());
}

// Aquitard data points in a polygon about the origin: resistances, heads and leakages.
void EnterAquitard() {
  RunCommands({"ATAR", "POLY", "INPUT AREA", "-800 -800", "800 -800", "800 800", "-800 800", "RETU", "RRES", "0 0 100",
               "50 0 300", "FHEA", "0 0 5", "100 0 7", "LRES", "0 0 0.001", "100 0 0.003", "RETU"});
}

// The wrapper gives the engine's single-precision value at the rounded point, widened.
void CheckAquitardValue(double (*wrapper)(std::int32_t&, std::int32_t&, const C&, double),
                        float (*routine)(std::int32_t, std::int32_t, std::complex<float>)) {
  EnterAquitard();
  const C point(25.1, 0.3);
  const std::complex<float> rounded(25.1f, 0.3f);
  bool anyValue = false;
  for (std::int32_t boundary = 1; boundary <= 2; ++boundary) {
    std::int32_t layer = 1, b = boundary;
    const double v = wrapper(layer, b, point, 0.0);
    EXPECT_EQ(v, static_cast<double>(routine(1, boundary, rounded)));
    anyValue = anyValue || v != 0.0;
  }
  EXPECT_TRUE(anyValue);
}

struct Row {
  const char* wrapper;
  std::function<void()> check;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.wrapper; }

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      // [rule 1] bool in as a word of 0 or 1.
      {"ENGsetautoclearplot",
       [] {
         aem::ENGsetautoclearplot(true);
         EXPECT_EQ(engine::PlotSettings.AutoClear, 1);
         aem::ENGsetautoclearplot(false);
         EXPECT_EQ(engine::PlotSettings.AutoClear, 0);
       }},
      {"ENGsetoverwritefiles",
       [] {
         aem::ENGsetoverwritefiles(true);
         EXPECT_TRUE(engine::IsTrue(aem::ENGoverwritefiles()));
         aem::ENGsetoverwritefiles(false);
         EXPECT_EQ(aem::ENGoverwritefiles(), 0);
       }},
      {"ENGsetactivelayer",
       [] {
         std::int32_t layer = 2;
         aem::ENGsetactivelayer(layer, false, false);
         EXPECT_EQ(layer, 2);
         EXPECT_EQ(engine::ModelSwitches.activeLayer, 2);
         // The engine brings a layer below 1 to 1 and hands it back.
         layer = 0;
         aem::ENGsetactivelayer(layer, false, false);
         EXPECT_EQ(layer, 1);
         EXPECT_EQ(aem::ENGactivelayer(), 1);
       }},
      {"ENGsetleakageboundary",
       [] {
         std::int32_t upper = 0;
         aem::ENGsetleakageboundary(upper, false);
         EXPECT_FALSE(engine::IsTrue(engine::ModelSwitches.upperBoundary));
         upper = 1;
         aem::ENGsetleakageboundary(upper, false);
         EXPECT_TRUE(engine::IsTrue(engine::ModelSwitches.upperBoundary));
       }},
      {"ENGchecklayersinitialized",
       [] {
         // report true writes the message of the layer that is not ready.
         host::Host().errorLines.clear();
         EXPECT_FALSE(aem::ENGchecklayersinitialized(false));
         EXPECT_TRUE(host::Host().errorLines.empty());
         EXPECT_FALSE(aem::ENGchecklayersinitialized(true));
         EXPECT_FALSE(host::Host().errorLines.empty());
         aem::ENGaqputlayer(1, 0.0, 10.0, 20.0, 0.3, engine::kTrue);
         EXPECT_FALSE(aem::ENGchecklayersinitialized(false));  // no reference point yet
         aem::ENGputrfset(1, engine::kTrue);
         host::Host().errorLines.clear();
         EXPECT_TRUE(aem::ENGchecklayersinitialized(true));
         EXPECT_TRUE(host::Host().errorLines.empty());
       }},
      // [rule 2] truth word out, by the whole word.
      {"ENGlayerbasecheck",
       [] {
         aem::ENGaqputlayer(1, 0.0, 10.0, 20.0, 0.3, engine::kTrue);
         EXPECT_TRUE(aem::ENGlayerbasecheck(0, 0));
         // A second layer reaching above the base of the first.
         std::int32_t layer = 2;
         aem::ENGsetactivelayer(layer, false, false);
         aem::ENGaqputlayer(2, -5.0, 10.0, 20.0, 0.3, engine::kTrue);
         EXPECT_FALSE(aem::ENGlayerbasecheck(0, 0));
       }},
      {"ENGlfrfset",
       [] {
         aem::ENGputrfset(1, -1);
         EXPECT_TRUE(aem::ENGlfrfset(1));
         aem::ENGputrfset(1, 0);
         EXPECT_FALSE(aem::ENGlfrfset(1));
         // The whole word: 256 has a zero low byte and still reads true.
         aem::ENGputrfset(1, 256);
         EXPECT_TRUE(aem::ENGlfrfset(1));
       }},
      // [rule 2] truth word out, by the low byte: the changed-flag getters.
      {"ENGaqchanged", [] { CheckChangedFlag(aem::ENGaqchanged, aem::ENGaqsetchanged); }},
      {"ENGatchanged", [] { CheckChangedFlag(aem::ENGatchanged, aem::ENGatsetchanged); }},
      {"ENGbnchanged", [] { CheckChangedFlag(aem::ENGbnchanged, aem::ENGbnsetchanged); }},
      {"ENGcuchanged", [] { CheckChangedFlag(aem::ENGcuchanged, aem::ENGcusetchanged); }},
      {"ENGdbchanged", [] { CheckChangedFlag(aem::ENGdbchanged, aem::ENGdbsetchanged); }},
      {"ENGmlchanged", [] { CheckChangedFlag(aem::ENGmlchanged, aem::ENGmlsetchanged); }},
      {"ENGrfchanged", [] { CheckChangedFlag(aem::ENGrfchanged, aem::ENGrfsetchanged); }},
      {"ENGstrchanged", [] { CheckChangedFlag(aem::ENGstrchanged, aem::ENGstrsetchanged); }},
      {"ENGvdchanged", [] { CheckChangedFlag(aem::ENGvdchanged, aem::ENGvdsetchanged); }},
      {"ENGwachanged", [] { CheckChangedFlag(aem::ENGwachanged, aem::ENGwasetchanged); }},
      {"ENGwlchanged", [] { CheckChangedFlag(aem::ENGwlchanged, aem::ENGwlsetchanged); }},
      // [rule 2] by the low byte: the geometry tests and the others.
      {"ENGarquadcentre",
       [] {
         const double z1[2] = {0, 0}, z2[2] = {2, 0}, z3[2] = {2, 2}, z4[2] = {0, 2};
         double centre[2] = {-1, -1};
         EXPECT_TRUE(aem::ENGarquadcentre(z1, z2, z3, z4, centre));
         EXPECT_DOUBLE_EQ(centre[0], 1.0);
         EXPECT_DOUBLE_EQ(centre[1], 1.0);
       }},
      {"ENGpointinvertexlistd",
       [] {
         const C square[4] = {C(0, 0), C(1, 0), C(1, 1), C(0, 1)};
         EXPECT_TRUE(aem::ENGpointinvertexlistd(C(0.5, 0.5), 4, square));
         EXPECT_FALSE(aem::ENGpointinvertexlistd(C(1.5, 0.5), 4, square));
       }},
      {"ENGlfangleatend",
       [] {
         // Straight ahead past the end (angle pi) and back along the segment (angle 0).
         EXPECT_TRUE(aem::ENGlfangleatend(C(2, 0), C(0, 0), C(1, 0), 1.0));
         EXPECT_FALSE(aem::ENGlfangleatend(C(0.5, 0), C(0, 0), C(1, 0), 1.0));
       }},
      {"ENGlfpastsegmentend",
       [] {
         C foot(-7, -7);
         EXPECT_TRUE(aem::ENGlfpastsegmentend(C(2, 0.5), C(0, 0), C(1, 0), foot));
         EXPECT_NEAR(foot.real(), 2.0, 1e-6);
         EXPECT_NEAR(foot.imag(), 0.0, 1e-6);
         EXPECT_FALSE(aem::ENGlfpastsegmentend(C(0.5, 0.5), C(0, 0), C(1, 0), foot));
       }},
      {"ENGlfnearsegment",
       [] {
         // Within 10 straight tolerances of the chord, in the segment's local coordinate.
         engine::StringTable.tolerance = 0.0001;
         EXPECT_TRUE(aem::ENGlfnearsegment(C(0, 0), C(0.5, 0.0005), C(1, 0)));
         EXPECT_FALSE(aem::ENGlfnearsegment(C(0, 0), C(0.5, 0.0015), C(1, 0)));
       }},
      {"ENGpointnearsegment",
       [] {
         C zNear;
         double dist = -1;
         EXPECT_TRUE(aem::ENGpointnearsegment(C(0.5, 0.1), C(0, 0), C(1, 0), zNear, dist, 0.5));
         EXPECT_NEAR(dist, 0.1, 1e-12);
         EXPECT_FALSE(aem::ENGpointnearsegment(C(0.5, 3), C(0, 0), C(1, 0), zNear, dist, 0.5));
       }},
      {"ENGcuarcnearpoint",
       [] {
         // The arc through (0,1) from (-1,0) to (1,0): a point on it is near.
         C G;
         double dymima = 0, alpha = 0, beta = 0;
         aem::ENGcuarcthroughpoint(C(-1, 0), C(0, 1), C(1, 0), G, dymima, alpha, beta);
         const C onArc = aem::ENGcuarcpointvalue(0.0, G, dymima, C(-1, 0), C(1, 0));
         C point;
         double distance = -1;
         EXPECT_TRUE(aem::ENGcuarcnearpoint(onArc, C(-1, 0), C(1, 0), G, dymima, point, distance, 0.01));
         EXPECT_FALSE(aem::ENGcuarcnearpoint(C(0, -50), C(-1, 0), C(1, 0), G, dymima, point, distance, 0.01));
       }},
      {"ENGstraddstring",
       [] {
         const std::array<std::int32_t, 4> key = {'L', 'I', 'N', 'E'};
         EXPECT_TRUE(aem::ENGstraddstring(key.data(), 4, 0));
         std::int32_t count = 0;
         aem::ENGstrcount(count);
         EXPECT_EQ(count, 1);
       }},
      {"ENGstringread",
       [] {
         PushGeometryString();
         std::int32_t key[40] = {}, keyLength = 0, open = 0, segments = 0;
         double tolerance = 0;
         aem::ENGstrgetinfo(1, key, keyLength, open, tolerance, segments);
         EXPECT_EQ(segments, 2);
       }},
      {"ENGlfcusetstr",
       [] {
         PushGeometryString();
         EXPECT_TRUE(aem::ENGlfcusetstr(1, 1, 1, 0.0));
         EXPECT_FALSE(aem::ENGlfcusetstr(99, 1, 1, 0.0));
       }},
      {"ENGlfcugenerateelements",
       [] {
         EXPECT_FALSE(aem::ENGlfcugenerateelements(2, 2.0));  // no string yet
         PushGeometryString();
         ASSERT_TRUE(aem::ENGlfcusetstr(1, 1, 1, 0.0));
         EXPECT_TRUE(aem::ENGlfcugenerateelements(2, 2.0));
       }},
      {"ENGlfcusetelement",
       [] {
         PushGeometryString();
         ASSERT_TRUE(aem::ENGlfcusetstr(1, 1, 1, 0.0));
         ASSERT_TRUE(aem::ENGlfcugenerateelements(2, 2.0));
         EXPECT_TRUE(aem::ENGlfcusetelement(2, 3, 2.5));
         EXPECT_FALSE(aem::ENGlfcusetelement(3, 3, 2.5));
       }},
      {"ENGlfcusetstrengthflags",
       [] {
         PushGeometryString();
         ASSERT_TRUE(aem::ENGlfcusetstr(1, 1, 1, 0.0));
         ASSERT_TRUE(aem::ENGlfcugenerateelements(2, 2.0));
         EXPECT_TRUE(aem::ENGlfcusetstrengthflags());
       }},
      {"ENGlfcusetbc",
       [] {
         C z(5, 0);
         EXPECT_FALSE(aem::ENGlfcusetbc(z, 0, 0, 1, 0.3, 0, 0, 10, 0));  // no string yet
         PushGeometryString();
         ASSERT_TRUE(aem::ENGlfcusetstr(1, 1, 1, 0.0));
         ASSERT_TRUE(aem::ENGlfcugenerateelements(2, 2.0));
         ASSERT_TRUE(aem::ENGlfcusetstrengthflags());
         z = C(5, 0.0001);
         EXPECT_FALSE(aem::ENGlfcusetbc(z, 0, 0, 1, 0.3, 0, 0, 10, 0));  // a leaky wall without resistance
         EXPECT_TRUE(aem::ENGlfcusetbc(z, 5, 0, 1, 0.3, 0, 0, 10, 0));
         EXPECT_NEAR(z.imag(), 0.0, 1e-9);  // moved onto the string
       }},
      {"ENGlfcugeneratecon",
       [] {
         PushGeometryString();
         ASSERT_TRUE(aem::ENGlfcusetstr(1, 1, 1, 0.0));
         ASSERT_TRUE(aem::ENGlfcugenerateelements(2, 2.0));
         ASSERT_TRUE(aem::ENGlfcusetstrengthflags());
         EXPECT_TRUE(aem::ENGlfcugeneratecon());
       }},
      {"ENGwindowfitscanvas",
       [] {
         engine::ToggleFitWindow(engine::kTrue);
         EXPECT_TRUE(aem::ENGwindowfitscanvas());
         engine::ToggleFitWindow(engine::kFalse);
         EXPECT_FALSE(aem::ENGwindowfitscanvas());
       }},
      {"ENGlfupperboundary",
       [] {
         engine::ModelSwitches.upperBoundary = engine::kTrue;
         EXPECT_TRUE(aem::ENGlfupperboundary());
         engine::ModelSwitches.upperBoundary = engine::kFalse;
         EXPECT_FALSE(aem::ENGlfupperboundary());
       }},
      {"ENGgridundefined",
       [] {
         aem::ENGcleargridsize();
         EXPECT_TRUE(aem::ENGgridundefined());
         engine::PlotWindow.NX = 10;
         engine::PlotWindow.NY = 10;
         EXPECT_FALSE(aem::ENGgridundefined());
       }},
      {"ENGwaget",
       [] {
         std::int32_t boundary = -1, layer = -1, polygon = -1;
         C z;
         double Q = 0, radius = 0;
         EXPECT_FALSE(aem::ENGwaget(1, 1, boundary, layer, z, Q, radius, polygon));
       }},
      {"ENGtrcursoron",
       [] {
         engine::TraceFactors.cursorOn = engine::kTrue;
         EXPECT_TRUE(aem::ENGtrcursoron());
         engine::TraceFactors.cursorOn = 256;
         EXPECT_FALSE(aem::ENGtrcursoron());
       }},
      // [rule 3] the boundary number as an 8-bit value.
      {"ENGleakageboundary",
       [] {
         engine::ModelSwitches.activeLayer = 6;
         engine::ModelSwitches.upperBoundary = engine::kFalse;
         EXPECT_EQ(aem::ENGleakageboundary(), 7);
         engine::ModelSwitches.upperBoundary = engine::kTrue;
         EXPECT_EQ(aem::ENGleakageboundary(), 6);
       }},
      // [rule 4] the point rounded to single precision on the way in.
      {"ENGplotpen",
       [] {
         host::HostState& h = host::Host();
         std::int32_t code = 0;
         aem::ENGplotpen(C(0.1, 0.2), code);
         const std::string viaWrapper = h.calls.back();
         engine::PlotPen(std::complex<float>(0.1f, 0.2f), 0);
         EXPECT_EQ(h.calls.back(), viaWrapper);
         EXPECT_EQ(code, 0);
       }},
      // [rules 4 and 5] point in, single-precision result out.
      {"ENGathead", [] { CheckAquitardValue(aem::ENGathead, engine::AtHead); }},
      {"ENGatleakage", [] { CheckAquitardValue(aem::ENGatleakage, engine::AtLeakage); }},
      {"ENGatresistance", [] { CheckAquitardValue(aem::ENGatresistance, engine::AtResistance); }},
      // [rule 5] single-precision outputs widened.
      {"ENGgridminmax",
       [] {
         engine::PlotWindow.GridMin = 0.1f;
         engine::PlotWindow.GridMax = 1e30f;
         double lo = 0, hi = 0;
         aem::ENGgridminmax(lo, hi);
         EXPECT_EQ(lo, 0.10000000149011612);
         EXPECT_EQ(hi, static_cast<double>(1e30f));
       }},
      // [rule 6] in and out through single precision.
      {"ENGplotcontours",
       [] {
         SolvedHeadGrid();
         double lo = 0, hi = 0;
         aem::ENGgridminmax(lo, hi);
         ASSERT_LT(std::ceil(lo) + 0.1, hi);
         // A first level inside the grid's range, which the engine keeps as handed in.
         const double first = std::ceil(lo) + 0.1;
         std::int32_t useDefault = 0, levels = 0, failed = 0, valuesGiven = 1;
         double start = first, step = 0.0, end = 0.0;
         aem::ENGplotcontours(useDefault, levels, start, step, end, failed, valuesGiven);
         EXPECT_EQ(failed, 0);
         EXPECT_NE(start, first);
         EXPECT_EQ(start, static_cast<double>(static_cast<float>(first)));
         EXPECT_EQ(end, start);
         EXPECT_EQ(levels, 1);
         // A level increment goes in and comes back in single precision as well.
         start = first;
         step = 0.1;
         end = hi;
         valuesGiven = 3;
         aem::ENGplotcontours(useDefault, levels, start, step, end, failed, valuesGiven);
         EXPECT_EQ(start, static_cast<double>(static_cast<float>(first)));
         EXPECT_EQ(step, 0.10000000149011612);
         EXPECT_EQ(end, static_cast<double>(static_cast<float>(end)));
       }},
      // [rule 7] text in as an I-string of 80 characters.
      {"ENGreadgrid",
       [] {
         RecordingSink sink;
         aem::SetMessageSink(&sink);
         aem::ENGreadgrid("missing.grd");
         EXPECT_EQ(StringParameter(), "missing.grd");
         EXPECT_TRUE(sink.messages.empty());
         const std::string name = std::string(76, 'a') + "b.grdX";  // 82 characters
         aem::ENGreadgrid(name);
         EXPECT_EQ(StringParameter(), name.substr(0, 80));
         ASSERT_EQ(sink.messages.size(), 1u);
         EXPECT_EQ(sink.messages[0].first, "Error");
         aem::SetMessageSink(nullptr);
       }},
      {"ENGwritegrid",
       [] {
         RecordingSink sink;
         aem::SetMessageSink(&sink);
         const std::string name = std::string(75, 'w') + ".grdXY";  // 81 characters
         aem::ENGwritegrid(name);
         EXPECT_EQ(StringParameter(), name.substr(0, 80));
         EXPECT_EQ(sink.messages.size(), 1u);
         aem::SetMessageSink(nullptr);
       }},
      // [rule 8] text out of an I-string of 200 characters.
      {"ENGgetgridstring",
       [] {
         EXPECT_EQ(aem::ENGgetgridstring(), "No Grid");
         SolvedHeadGrid();
         std::int32_t codes[200] = {};
         std::int32_t count = 200;
         engine::getgridstring(codes, count, 200);
         const std::string direct = aem::FromIString(codes, count);
         EXPECT_EQ(direct, "Hydraulic Head");
         EXPECT_EQ(aem::ENGgetgridstring(), direct);
         // A grid without a gridded quantity: the engine writes nothing.
         for (std::int32_t q = 1; q <= engine::kGridQuantities; ++q) engine::GridSpec.quantity(q) = engine::kFalse;
         EXPECT_EQ(aem::ENGgetgridstring(), "");
       }},
      // [rule 9] complex results from a zeroed slot.
      {"ENGzlocalvalue",
       [] {
         const C Z = aem::ENGzlocalvalue(C(1, 1), C(0, 0), C(2, 0));
         EXPECT_DOUBLE_EQ(Z.real(), 0.0);
         EXPECT_DOUBLE_EQ(Z.imag(), 1.0);
       }},
      {"ENGzglobalvalue",
       [] {
         const C z = aem::ENGzglobalvalue(C(0, 1), C(0, 0), C(2, 0));
         EXPECT_DOUBLE_EQ(z.real(), 1.0);
         EXPECT_DOUBLE_EQ(z.imag(), 1.0);
       }},
      {"ENGcuarcpointvalue",
       [] {
         C G;
         double dymima = 0, alpha = 0, beta = 0;
         aem::ENGcuarcthroughpoint(C(-1, 0), C(0, 1), C(1, 0), G, dymima, alpha, beta);
         // The ends of the arc at t = -1 and t = 1.
         const C a = aem::ENGcuarcpointvalue(-1.0, G, dymima, C(-1, 0), C(1, 0));
         const C b = aem::ENGcuarcpointvalue(1.0, G, dymima, C(-1, 0), C(1, 0));
         EXPECT_NEAR(std::abs(a - C(-1, 0)), 0.0, 1e-9);
         EXPECT_NEAR(std::abs(b - C(1, 0)), 0.0, 1e-9);
       }},
      {"ENGhornercdvalue",
       [] {
         // 1 + 2z + 3z^2 at z = i: -2 + 2i.
         const C a[3] = {C(1, 0), C(2, 0), C(3, 0)};
         const C v = aem::ENGhornercdvalue(3, a, C(0, 1));
         EXPECT_NEAR(std::abs(v - C(-2, 2)), 0.0, 1e-12);
       }},
      {"ENGlaurentcderivvalue",
       [] {
         const C a[3] = {C(1, 0), C(2, 0), C(3, 0)};
         const C v = aem::ENGlaurentcderivvalue(3, a, C(2, 0));
         EXPECT_EQ(v, engine::LaurentCDerivValue(3, a, C(2, 0)));
         EXPECT_TRUE(std::isfinite(v.real()) && std::isfinite(v.imag()));
       }},
      {"ENGdilogvalue",
       [] {
         // Li2(1/2) = pi^2/12 - ln(2)^2/2.
         aem::ENGdiloginit();
         const C v = aem::ENGdilogvalue(C(0.5, 0), 10000);
         const double pi = std::acos(-1.0);
         EXPECT_NEAR(v.real(), pi * pi / 12 - std::log(2.0) * std::log(2.0) / 2, 1e-9);
         EXPECT_NEAR(v.imag(), 0.0, 1e-12);
       }},
      // The entry: modes from the two bools.
      {"ENGguisetup",
       [] {
         host::HostState& h = host::Host();
         EXPECT_THROW(aem::ENGguisetup(true, true), std::runtime_error);
         // Set-up (mode 1) prints the limits line again.
         h.console.clear();
         aem::ENGguisetup(true, false);
         ASSERT_FALSE(h.console.empty());
         EXPECT_NE(h.console.front().text.find("MAX. NR. OF EQUATIONS"), std::string::npos);
         // Initialise (mode 2) climbs out at once.
         h.entry = host::Entry::kReturn;
         aem::ENGguisetup(false, true);
         // Run (mode 0) reads a command.
         ASSERT_TRUE(aem::ENGlfupperboundary());
         RunCommands({"UPPE OFF"});
         EXPECT_FALSE(aem::ENGlfupperboundary());
       }},
  };
  return rows;
}

class AdaptingWrapper : public testing::TestWithParam<Row> {
 protected:
  void SetUp() override { SetUpEngine(); }
};

TEST_P(AdaptingWrapper, ConvertsAsTheRuleSays) { GetParam().check(); }

INSTANTIATE_TEST_SUITE_P(Table, AdaptingWrapper, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.wrapper); });

TEST(AdaptingWrappers, TheTableHasOneRowPerAdaptingWrapper) { EXPECT_EQ(Rows().size(), 55u); }

}  // namespace
