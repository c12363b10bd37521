// A model gives the same results wherever it lies on the map: every model below, with elements of
// every family that a menu places, runs at its own coordinates and shifted to map coordinates, and
// its heads near and far from each element, the fluxes across boxes around the head-given elements
// and across open lines (NDIS), CHECK's control listing and its pathline ends and times agree with
// the model at its own coordinates within fixed tolerances (or twice the difference the same model
// shows shifted by (1000, 1000), where that is larger).
//
// The model lines mark each plan position with "@": "@x y" is written as x + sx, y + sy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/model/draw.hpp"
#include "engine/model/field.hpp"
#include "engine/model/superblock.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace shift_differential_test {

using Cd = std::complex<double>;

struct Shift {
  double x, y;
};
// The floor: a shift that keeps the origin at (0, 0), so positions are held at 1e3 in single.
constexpr Shift kFloor = {1000.0, 1000.0};
const std::vector<Shift> kMapShifts = {{4.5e5, 5.7e6}, {4.5e6, 5.7e6}, {5e5, 9.9e6}};

constexpr double kHeadTolerance = 5e-4;    // m
constexpr double kFluxTolerance = 5e-5;    // relative
constexpr double kEndTolerance = 0.01;     // m
constexpr double kTimeTolerance = 1e-5;    // relative

struct Box {
  double x1, y1, x2, y2;  // around a head-given element (its discharge), in the model's coordinates
};

struct ShiftModel {
  const char* name;
  std::int32_t layers;
  std::vector<std::string> lines;  // up to and including SOLV
  std::vector<Box> boxes;
  std::vector<Cd> starts;          // pathline starts (layer 1, elevation of the layer's middle)
  std::vector<std::string> traceSet;  // SET lines of TRACE
  double window[4];                // the window for the pathlines
};

void PrintTo(const ShiftModel& m, std::ostream* os) { *os << m.name; }

std::string Number(double v) { return testing_support::MarkNumber(v); }

// The line with every "@x y" written shifted.
std::string Shifted(const std::string& line, Shift s) { return testing_support::ShiftMarks(line, s.x, s.y); }

// The marked positions of the model (in its own coordinates), in the order of the map.
std::vector<Cd> MarkedPositions(const ShiftModel& m) {
  std::vector<Cd> out = testing_support::Marks(m.lines);
  std::sort(out.begin(), out.end(), [](Cd a, Cd b) { return a.real() != b.real() ? a.real() < b.real() : a.imag() < b.imag(); });
  return out;
}

// Points near and far from each element, off round coordinates.
std::vector<Cd> Probes(const ShiftModel& m) {
  const Cd offsets[] = {{0.437, 0.291}, {1.73, -0.61}, {-3.17, 2.29}, {13.1, 7.93}, {-41.3, -17.7}, {137.3, -91.7}};
  std::vector<Cd> out;
  for (const Cd& p : MarkedPositions(m)) {
    for (const Cd& d : offsets) out.push_back(p + d);
  }
  return out;
}

struct PathEnd {
  double x, y, time;
};

struct Results {
  std::vector<double> heads;     // every probe in every layer, single and double evaluation
  std::vector<double> fluxes;    // NDIS: each side of each box, then the open lines
  std::vector<double> controls;  // the numbers of CHECK CONT, in order
  std::vector<PathEnd> ends;     // in the model's own coordinates (see below)
  Cd origin;
  std::vector<std::string> transcript;
};

std::string At(Cd p, Shift s) { return Shifted("@" + Number(p.real()) + " " + Number(p.imag()), s); }

std::vector<double> NumbersOf(const std::string& line) {
  std::vector<double> out;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end != word.c_str() && *end == '\0') out.push_back(v);
  }
  return out;
}

// first: lines typed before the model, as they are (not shifted).
Results RunModel(const ShiftModel& m, Shift s, const std::vector<std::string>& first = {}) {
  // Each run from the engine's reset, the console files of the run before removed.
  CloseConsoleUnits();
  testing_support::ResetEngine();
  std::vector<std::string> script = first;
  for (const std::string& line : m.lines) script.push_back(Shifted(line, s));
  script.push_back("CHEC");
  for (const Box& b : m.boxes) {
    const Cd c[4] = {{b.x1, b.y1}, {b.x2, b.y1}, {b.x2, b.y2}, {b.x1, b.y2}};
    for (int k = 0; k < 4; ++k) script.push_back("NDIS " + At(c[k], s) + " " + At(c[(k + 1) % 4], s));
  }
  for (const Cd& p : MarkedPositions(m)) script.push_back("NDIS " + At(p + Cd(3.1, -52.7), s) + " " + At(p + Cd(3.1, 61.3), s));
  script.push_back("CONT");
  script.push_back("RETU");
  if (!m.starts.empty()) {
    script.push_back("WIND " + At({m.window[0], m.window[1]}, s) + " " + At({m.window[2], m.window[3]}, s));
    script.insert(script.end(), {"TRAC", "CURS OFF", "SET"});
    script.insert(script.end(), m.traceSet.begin(), m.traceSet.end());
    script.insert(script.end(), {"RETU", "STAR"});
    for (const Cd& p : m.starts) script.push_back(At(p, s) + " TRAC");
    script.push_back("RETU");
  }
  script.push_back("STOP");
  host::Host().console.clear();
  Results r;
  r.transcript = testing_support::RunScript(script);
  r.origin = {ModelOrigin.x, ModelOrigin.y};
  const std::vector<std::string>& t = r.transcript;

  // Heads, in the model's frame as CHECK takes them: the absolute point to the model's frame.
  for (const Cd& p : Probes(m)) {
    const Cd z = ToModel(p + Cd(s.x, s.y));
    for (std::int32_t layer = 1; layer <= m.layers; ++layer) {
      r.heads.push_back(HeadAt(layer, {static_cast<float>(z.real()), static_cast<float>(z.imag())}));
      r.heads.push_back(HeadAtD(layer, z));
    }
  }
  bool inControls = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const std::string& line = t[i];
    if (line.rfind("FLUX=", 0) == 0) {
      const std::vector<double> v = NumbersOf(line.substr(5));
      r.fluxes.push_back(v.empty() ? std::nan("") : v[0]);
    }
    if (line == "CONT") {
      inControls = true;
      continue;
    }
    if (inControls && line.rfind("\\\\\\", 0) == 0) inControls = false;
    if (inControls && line.find("ORIGIN") == std::string::npos) {
      for (double v : NumbersOf(line)) r.controls.push_back(v);
    }
    if (line.rfind("ENDPOINT OF PATHLINE", 0) == 0 && i + 2 < t.size()) {
      double x = 0, y = 0, z = 0, length = 0, s3d = 0, time = 0;
      const bool read = std::sscanf(t[i + 1].c_str(), " X,Y,Z : %lf %lf %lf", &x, &y, &z) == 3 &&
                        std::sscanf(t[i + 2].c_str(), " LENGTH,S3D,TIME,CONC: %lf %lf %lf", &length, &s3d, &time) == 3;
      EXPECT_TRUE(read) << t[i + 1] << "\n" << t[i + 2];
      r.ends.push_back({x, y, time});
    }
  }
  return r;
}

bool Near(double a, double b, double tolerance) {
  if (!std::isfinite(a) || !std::isfinite(b)) return std::isnan(a) == std::isnan(b) && (std::isnan(a) || a == b);
  return std::fabs(a - b) <= tolerance;
}

// The tolerance of one value: the fixed one, or twice the floor's difference where larger.
double Tolerance(double fixed, double reference, double floor) {
  const double d = std::isfinite(floor) && std::isfinite(reference) ? std::fabs(floor - reference) : 0.0;
  return std::max(fixed, 2.0 * d);
}

// A printed position of the shifted run in the model's own coordinates: printed relative to the
// run's origin, or absolute; the candidate nearer the reference.
double OwnCoordinate(double printed, double origin, double shift, double reference) {
  const double relative = printed + origin - shift, absolute = printed - shift;
  return std::fabs(relative - reference) < std::fabs(absolute - reference) ? relative : absolute;
}

void Compare(const ShiftModel& m, const Results& at, const Results& floor, const Results& shifted, Shift s) {
  SCOPED_TRACE(std::string(m.name) + " shifted by " + Number(s.x) + ", " + Number(s.y));
  // Every line the model at its origin takes, the shifted model takes: the same messages.
  const auto messages = [](const Results& r) {
    std::vector<std::string> out;
    for (const std::string& line : r.transcript)
      if (line.find("+++") != std::string::npos) out.push_back(line);
    return out;
  };
  EXPECT_EQ(messages(shifted), messages(at));
  ASSERT_EQ(shifted.heads.size(), at.heads.size());
  int headsOff = 0;
  for (std::size_t i = 0; i < at.heads.size(); ++i) {
    const double tol = Tolerance(kHeadTolerance, at.heads[i], floor.heads[i]);
    if (!Near(shifted.heads[i], at.heads[i], tol) && ++headsOff <= 5)
      ADD_FAILURE() << "head " << i << ": " << shifted.heads[i] << " against " << at.heads[i];
  }
  EXPECT_EQ(headsOff, 0) << "heads off";
  ASSERT_EQ(shifted.fluxes.size(), at.fluxes.size());
  for (std::size_t i = 0; i < at.fluxes.size(); ++i) {
    const double a = at.fluxes[i];
    const double tol = Tolerance(kFluxTolerance * std::fabs(a) + 1e-6, a, floor.fluxes[i]);
    EXPECT_TRUE(Near(shifted.fluxes[i], a, tol)) << "NDIS " << i << ": " << shifted.fluxes[i] << " against " << a;
  }
  // CHECK CONT: values agree as heads and fluxes do; a position printed in it agrees as an end does.
  ASSERT_EQ(shifted.controls.size(), at.controls.size());
  for (std::size_t i = 0; i < at.controls.size(); ++i) {
    const double a = at.controls[i], b = shifted.controls[i];
    const double value = kHeadTolerance + kFluxTolerance * std::fabs(a);
    const double position = kEndTolerance + 1e-5 * std::fabs(b);
    const bool same = Near(b, a, Tolerance(value, a, floor.controls[i])) ||
                      std::fabs(OwnCoordinate(b, shifted.origin.real(), s.x, a) - a) <= position ||
                      std::fabs(OwnCoordinate(b, shifted.origin.imag(), s.y, a) - a) <= position;
    EXPECT_TRUE(same) << "CHECK CONT number " << i << ": " << b << " against " << a;
  }
  ASSERT_EQ(shifted.ends.size(), at.ends.size());
  for (std::size_t i = 0; i < at.ends.size(); ++i) {
    const PathEnd& a = at.ends[i];
    const PathEnd& f = floor.ends[i];
    const PathEnd& b = shifted.ends[i];
    const double x = OwnCoordinate(b.x, shifted.origin.real(), s.x, a.x);
    const double y = OwnCoordinate(b.y, shifted.origin.imag(), s.y, a.y);
    const double fx = OwnCoordinate(f.x, floor.origin.real(), kFloor.x, a.x);
    const double fy = OwnCoordinate(f.y, floor.origin.imag(), kFloor.y, a.y);
    const double moved = std::hypot(x - a.x, y - a.y);
    EXPECT_LE(moved, Tolerance(kEndTolerance, 0.0, std::hypot(fx - a.x, fy - a.y))) << "pathline " << i << " end";
    EXPECT_LE(std::fabs(b.time - a.time), Tolerance(kTimeTolerance * std::fabs(a.time), a.time, f.time))
        << "pathline " << i << " time " << b.time << " against " << a.time;
  }
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const std::vector<std::string> kTwoLayers = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "PORO 0.25", "LAYE 2",
                                             "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "RETU"};

// The table of models: the first position of each lies within 500 m of its (0, 0), so that the
// shifted model is held in the same frame, except where a model says otherwise.
const std::vector<ShiftModel>& Models() {
  static const std::vector<ShiftModel> models = {
      {"wells_and_line_sinks",
       1,
       Join({{"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU", "GIVE", "UNIF 0.5 30", "RETU", "REFE",
              "@-1500 0 45", "RETU", "WELL", "GIVE", "@150 -120 300 0.2 [q1]", "@-260 140 120 0.3", "HEAD",
              "@60 60 40 0.3 [h1]", "@-130 -210 41.5 0.25", "TWEL", "@-310 -60 [tw]", "80 0.3 0 0.2", "RETU",
              "LINE", "HEAD", "@500 -400 @520 -20 42 [riv1]", "@520 -20 @510 380 41.8", "GIVE",
              "@-200 300 @-100 320 0.5 [ditch]", "RESI", "@-300 -400 @-100 -420 2 12 41 [drain]", "RETU", "TIME 2",
              "SOLV"}}),
       {{50, 50, 70, 70}, {-140, -220, -120, -200}, {490, -410, 530, 390}},
       {{-600, 100}, {-400, 350}, {200, -300}, {0, 0}},
       {"BACK OFF", "TERM TIME 7300"},
       {-1500, -1500, 1500, 1500}},
      {"given_zones_doublets_aquitards",
       2,
       Join({kTwoLayers,
             {"POLY", "INPUT SQ", "@-60 40", "@-50 40", "@-50 50", "@-60 50", "INPUT BIG", "@-5000 -5000", "@5000 -5000",
              "@5000 5000", "@-5000 5000", "RETU", "AQUI", "POLY SQ", "PERM @-55 45 30", "POLY BIG",
              "MHEA", "@110 -90 49.5 [MH1]", "@-230 170 49.2", "RETU", "RETU", "GIVE", "UNIF 1 0",
              "POND", "@600 -400 10 0.01", "RAIN 0.0005 @-100 -200 400 300 20", "RETU", "REFE", "LAYE 1",
              "@1000 0 50", "LAYE 2", "@1000 0 48", "RETU", "ATAR", "POLY", "INPUT AREA", "@-800 -800",
              "@800 -800", "@800 800", "@-800 800", "RETU", "RRES", "@0 0 100 [mid]", "@50 0 300", "FHEA",
              "@0 0 5", "RETU", "WELL", "LAYE 1", "HEAD", "@210 130 49 0.3", "RETU", "SOLV"}}),
       {{200, 120, 220, 140}},
       {{-300, 20}, {-40, 44}},
       {"BACK OFF", "TERM TIME 3650"},
       {-1000, -1000, 1000, 1000}},
      {"double_root_elements",
       1,
       Join({{"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.3", "RETU", "POLY", "INPUT ZN", "@-265.31 -330.17",
              "@-170.73 -330.19", "@-170.11 -260.83", "@-265.29 -260.61", "RETU", "AQUI", "POLY ZN",
              "PERM @-185.37 -275.21 30", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE",
              "@1000 0 50", "RETU", "WELL", "HEAD", "@-40 20 45 0.3", "RETU", "DROO", "CONT 3", "CRAC",
              "@-400 -300 @-380 -300 500 0.5 0.25", "CANA", "@-350 -310 @-350 -290 43", "LEAK",
              "@-300 -310 @-300 -290 50 0.4 0.35", "DRAI", "@-250 -310 @-250 -290", "CONT 5", "IMPE",
              "@-200 -310 @-200 -290 [wall]", "IMPE", "@0 -100 @0 100 [long]", "RETU", "SOLV"}}),
       {{-50, 10, -30, 30}, {-360, -320, -340, -280}},
       {{-300, 50}, {150, 7}},
       {"BACK ON", "TERM TIME 3650"},
       {-1000, -1000, 1000, 1000}},
      {"curvilinear_strings",
       1,
       Join({{"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.3", "RETU", "POLY", "INPUT ZN", "@190.31 140.17",
              "@250.73 140.19", "@250.11 195.83", "@190.29 195.61", "RETU", "AQUI", "POLY ZN",
              "PERM @245.37 165.21 30", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE",
              "@1000 0 50", "RETU", "STRING", "INPU LINE", "CU", "@0 300", "@10 300", "@20 300", "RETURN",
              "INPU DITCH", "CU", "@-1000 -300", "@-975 -295", "@-950 -300", "RETURN", "INPU WALL", "CU",
              "@200 150", "@205 152", "@210 150", "CU", "@220 150", "@230 150", "CU", "@235 148", "@240 150",
              "RETURN", "INPU SLIT", "CU", "@200 180", "@210 184", "@220 180", "RETURN", "RETU", "CURE",
              "STRI LINE", "HEAD", "BOUN", "@5 300 49 1", "@15 300 48.5 1", "RET", "STRI DITCH", "RESI", "BOUN",
              "@-1000 -300 2 49 2", "@-950 -300 2 48.5 2", "RET", "STRI WALL", "IMPE", "BOUN", "@200 150 1", "RET",
              "STRI SLIT", "LEAK", "BOUN", "@200 180 5 1 0.2", "RET", "RETU", "SOLV"}}),
       {{-5, 290, 25, 310}},
       {{100, 160}, {-500, 200}},
       {"BACK OFF", "TERM TIME 3650"},
       {-1500, -1500, 1500, 1500}},
      {"area_elements_and_superblocks",
       2,
       Join({kTwoLayers,
             {"GIVE", "UNIF 1 0", "RETU", "REFE", "LAYE 1", "@1000 0 50", "LAYE 2", "@1000 0 48", "RETU", "AREL",
              "LAYE 1", "GIVE", "@10 10 @30 10 @30 25 @10 25 0.0005 [rain]", "RESI",
              "@50 50 @70 52 @68 66 @52 64 10 49", "MRES", "@60 10 @80 10 @80 30 @60 30 20 5 49.5 49 50", "BOTT",
              "LEAK", "@5 80 @25 80 @25 95 @5 95 100 [seep]", "RETU", "SUPE", "BWIN @0 0 @100 100", "XBOX 5",
              "RETU", "SOLV"}}),
       {{45, 45, 75, 71}},
       {{-200, 40}, {20, 17}},
       {"BACK OFF", "TERM TIME 3650"},
       {-1000, -1000, 1000, 1000}},
      {"varels",
       1,
       Join({{"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.3", "RETU", "POLY", "INPUT /SQ", "@100 -50",
              "@110 -50", "@110 -40", "@100 -40", "INPUT /TRI", "@120 -50", "@130 -50", "@125 -40", "RETU",
              "GIVE", "UNIF 1 0", "RETU", "REFE", "@1000 0 50", "RETU", "VARE", "GIVE POLY", "/SQ @102 -48 0.001",
              "/SQ @103 -47 0.001", "/TRI @125 -47 0.002", "/TRI @126 -47 0.002", "/SQ @104 -46 0.001",
              "/SQ @105 -45 0.001", "RESI POLY", "/TRI @124 -48 100 49", "RETU", "SOLV"}}),
       {{95, -55, 135, -35}},
       {{0, -45}},
       {"BACK OFF", "TERM TIME 3650"},
       {-1000, -1000, 1000, 1000}},
      {"well_area_elements",
       2,
       Join({kTwoLayers,
             {"POLY", "INPUT WA", "@170 180", "@240 175", "@235 230", "@175 235", "RETU", "GIVE", "UNIF 1 0",
              "RETU", "REFE", "LAYE 1", "@1000 0 50", "LAYE 2", "@1000 0 48", "RETU", "WELL", "LAYE 2", "GIVE",
              "@202 201 1000 0.3", "LAYE 1", "MULT 2", "@310 220 150 0.3", "RETU", "WARE", "LAYE 2", "POLY WA", "WELL", "@202 201 1000 0.3", "RESI 1000",
              "BOUN 2", "RETU", "RETU", "SOLV"}}),
       {},
       {{-100, 190}},
       {"BACK OFF", "TERM TIME 3650"},
       {-1000, -1000, 1000, 1000}},
  };
  return models;
}

class ShiftDifferential : public ::testing::TestWithParam<ShiftModel> {};

TEST_P(ShiftDifferential, MapCoordinatesGiveTheResultsOfTheModelAtItsOrigin) {
  const ShiftModel& m = GetParam();
  const Results at = RunModel(m, {0.0, 0.0});
  // The model itself is sound: every line was taken, nothing not finite (a solve may end at its
  // pass limit), and every value below was found.
  for (const std::string& line : at.transcript) {
    ASSERT_TRUE(line.find("+++") == std::string::npos || line.find("MAXIMUM ITERATIONS") != std::string::npos)
        << m.name << ": " << line;
  }
  ASSERT_FALSE(at.heads.empty());
  ASSERT_EQ(at.fluxes.size(), 4 * m.boxes.size() + MarkedPositions(m).size());
  ASSERT_FALSE(at.controls.empty());
  ASSERT_EQ(at.ends.size(), m.starts.size());
  const Results floor = RunModel(m, kFloor);
  for (const Shift& s : kMapShifts) Compare(m, at, floor, RunModel(m, s), s);
}

// The model with its reference point (every layer's) moved by (0, d): typed first, before any other
// position of the model, or in its place.
ShiftModel WithFarReference(const ShiftModel& m, double d, bool first) {
  ShiftModel out = m;
  std::vector<std::string>& lines = out.lines;
  const auto begin = std::find(lines.begin(), lines.end(), "REFE");
  const auto end = std::find(begin, lines.end(), "RETU") + 1;
  std::vector<std::string> block(begin, end);
  for (std::string& line : block) {
    std::istringstream in(line);
    std::string x, y, head;
    if (line[0] == '@' && (in >> x >> y >> head)) line = x + " " + Number(std::atof(y.c_str()) + d) + " " + head;
  }
  // The lines after it, wherever it is typed, take the first layer.
  if (std::find(block.begin(), block.end(), "LAYE 2") != block.end()) block.insert(block.end() - 1, "LAYE 1");
  auto at = lines.erase(begin, end);
  if (first) at = std::find(lines.begin(), lines.end(), "RETU") + 1;
  lines.insert(at, block.begin(), block.end());
  return out;
}

// A reference point far from the model (the usual one of a regional model) does not decide where
// the model is held: typed first, the model gives the results of the same lines with it typed in
// its place, at map coordinates and near (0, 0).
TEST_P(ShiftDifferential, AFarReferencePointTypedFirstGivesTheResultsOfItTypedInItsPlace) {
  const struct {
    double d;
    Shift s;
  } kFar[] = {{5e4, kMapShifts[1]}, {1.2e5, {0.0, 0.0}}};
  for (const auto& far : kFar) {
    SCOPED_TRACE("reference point " + Number(far.d) + " m off, shifted by " + Number(far.s.x) + ", " + Number(far.s.y));
    const ShiftModel last = WithFarReference(GetParam(), far.d, false);
    const Results inPlace = RunModel(last, far.s);
    const Results typedFirst = RunModel(WithFarReference(GetParam(), far.d, true), far.s);
    EXPECT_TRUE(typedFirst.origin == inPlace.origin);
    Compare(last, inPlace, inPlace, typedFirst, {0.0, 0.0});
  }
}

// The model with one far element of no strength, (0, d) off its (0, 0): typed before any other
// position of the model, or last, before SOLV.
ShiftModel WithFarElement(const ShiftModel& m, const std::vector<std::string>& element, bool first) {
  ShiftModel out = m;
  std::vector<std::string>& lines = out.lines;
  const auto at = first ? std::find(lines.begin(), lines.end(), "RETU") + 1 : lines.end() - 1;
  lines.insert(at, element.begin(), element.end());
  return out;
}

// A far element typed first (a lone well or line sink of a regional model, 50 km off at map
// coordinates, 120 km near (0, 0)) does not decide where the model is held: the model gives the
// results of the same lines with it typed last, and is held from the same origin.
TEST_P(ShiftDifferential, AFarElementTypedFirstGivesTheResultsOfItTypedLast) {
  const struct {
    const char* kind;
    std::vector<std::string> lines;
    Shift s;
  } kFar[] = {{"well", {"WELL", "GIVE", "@0 50000 0 0.3", "RETU"}, kMapShifts[1]},
              {"line sink", {"LINE", "GIVE", "@-300 120000 @300 120000 0", "RETU"}, {0.0, 0.0}}};
  for (const auto& far : kFar) {
    SCOPED_TRACE(std::string("far ") + far.kind + ", shifted by " + Number(far.s.x) + ", " + Number(far.s.y));
    const ShiftModel last = WithFarElement(GetParam(), far.lines, false);
    const Results typedLast = RunModel(last, far.s);
    Results typedFirst = RunModel(WithFarElement(GetParam(), far.lines, true), far.s);
    // Typed first, the far element takes number 1 of its family: CHECK CONT numbers the others of
    // the family one higher.
    for (std::size_t i = 0; i < std::min(typedFirst.controls.size(), typedLast.controls.size()); ++i) {
      double& n = typedFirst.controls[i];
      if (n == std::floor(n) && n == typedLast.controls[i] + 1.0) n = typedLast.controls[i];
    }
    EXPECT_TRUE(typedFirst.origin == typedLast.origin);
    EXPECT_LE(std::abs(typedFirst.origin - Cd(far.s.x, far.s.y)), 2000.0);
    Compare(last, typedLast, typedLast, typedFirst, {0.0, 0.0});
  }
}

// A block of a model's lines: from the first line equal to `from` after the block before it, up to
// the next block. A block that begins inside a menu closes the menu before it (RETU) and opens it
// again with `reopen`, in the whole model as in its parts.
struct Block {
  const char* from;
  int part;  // 0, 1 or 2: the part that types it
  std::vector<std::string> reopen = {};
};

// Each model's blocks in the order of its lines, each in the part that types it; a part is solvable
// on its own (the reference points in the first) and adds elements of other families to the last.
const std::vector<Block>& PartsOf(const std::string& model) {
  static const std::vector<std::pair<std::string, std::vector<Block>>> table = {
      {"wells_and_line_sinks", {{"AQUI", 0}, {"GIVE", 0}, {"REFE", 0}, {"WELL", 1}, {"LINE", 2}}},
      {"given_zones_doublets_aquitards",
       {{"AQUI", 0}, {"POLY", 1}, {"AQUI", 1}, {"GIVE", 0}, {"REFE", 0}, {"ATAR", 2}, {"WELL", 2}}},
      {"double_root_elements",
       {{"AQUI", 0}, {"POLY", 0}, {"AQUI", 0}, {"GIVE", 0}, {"REFE", 0}, {"WELL", 0}, {"DROO", 1},
        {"CONT 5", 2, {"DROO"}}}},
      {"curvilinear_strings",
       {{"AQUI", 0}, {"POLY", 0}, {"AQUI", 0}, {"GIVE", 0}, {"REFE", 0}, {"STRING", 1}, {"CURE", 1},
        {"STRI WALL", 2, {"CURE"}}}},
      {"area_elements_and_superblocks",
       {{"AQUI", 0}, {"GIVE", 0}, {"REFE", 0}, {"AREL", 1}, {"MRES", 2, {"AREL", "LAYE 1"}}, {"SUPE", 2}}},
      {"varels", {{"AQUI", 0}, {"POLY", 0}, {"GIVE", 0}, {"REFE", 0}, {"VARE", 1}, {"RESI POLY", 2, {"VARE"}}}},
      {"well_area_elements", {{"AQUI", 0}, {"POLY", 0}, {"GIVE", 0}, {"REFE", 0}, {"WELL", 1}, {"WARE", 2}}},
  };
  for (const auto& [name, blocks] : table)
    if (name == model) return blocks;
  ADD_FAILURE() << "no parts for " << model;
  static const std::vector<Block> none;
  return none;
}

// The model's lines (without its SOLV) cut into its blocks' parts, in the order of the lines.
std::vector<std::vector<std::string>> Parts(const ShiftModel& m) {
  const std::vector<Block>& blocks = PartsOf(m.name);
  const std::vector<std::string> lines(m.lines.begin(), m.lines.end() - 1);
  std::vector<std::size_t> starts;
  for (const Block& b : blocks) {
    const auto from = lines.begin() + static_cast<std::ptrdiff_t>(starts.empty() ? 0 : starts.back() + 1);
    const auto at = std::find(from, lines.end(), b.from);
    EXPECT_NE(at, lines.end()) << m.name << ": no block at " << b.from;
    starts.push_back(static_cast<std::size_t>(at - lines.begin()));
  }
  EXPECT_EQ(starts.front(), 0u);
  starts.push_back(lines.size());
  std::vector<std::vector<std::string>> parts(3);
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    std::vector<std::string>& part = parts[static_cast<std::size_t>(blocks[k].part)];
    part.insert(part.end(), blocks[k].reopen.begin(), blocks[k].reopen.end());
    part.insert(part.end(), lines.begin() + static_cast<std::ptrdiff_t>(starts[k]),
                lines.begin() + static_cast<std::ptrdiff_t>(starts[k + 1]));
    if (k + 1 < blocks.size() && !blocks[k + 1].reopen.empty()) part.push_back("RETU");
  }
  while (!parts.empty() && parts.back().empty()) parts.pop_back();
  return parts;
}

// The lines of the last SOLV on; the lines before it that say "+++" must be only the pass limit's.
std::vector<std::string> FromTheLastSolve(const std::vector<std::string>& transcript) {
  const auto last = std::find(transcript.rbegin(), transcript.rend(), "SOLV");
  EXPECT_NE(last, transcript.rend());
  const auto from = last == transcript.rend() ? transcript.begin() : last.base() - 1;
  for (auto line = transcript.begin(); line != from; ++line) {
    EXPECT_TRUE(line->find("+++") == std::string::npos || line->find("MAXIMUM ITERATIONS") != std::string::npos)
        << "before the last solve: " << *line;
  }
  return {from, transcript.end()};
}

// The model typed in two or three parts, each part solved and used (a grid, a check or a save)
// before the next is typed, gives the results of the whole typed before one solve: every solve
// starts from the model as it stands, whatever an earlier solve worked out for the model before.
TEST_P(ShiftDifferential, TypedInPartsWithUsesBetweenGivesTheResultsOfTheWholeTypedOnce) {
  const ShiftModel& m = GetParam();
  const Shift s = kMapShifts[0];
  const Cd probe = MarkedPositions(m).front() + Cd(0.437, 0.291);
  const std::vector<std::vector<std::string>> uses = {
      {"GRID", "HEAD", "GRID 10"},
      {"CHEC", "HEAD " + Number(probe.real() + s.x) + " " + Number(probe.imag() + s.y), "RETU"},
      {"SAVE", "S", "parts.sol"}};
  std::size_t kind = 0;
  while (kind + 1 < Models().size() && std::string(Models()[kind].name) != m.name) ++kind;
  const std::vector<std::vector<std::string>> parts = Parts(m);
  ASSERT_GE(parts.size(), 2u);
  ShiftModel whole = m, typedInParts = m;
  whole.lines.clear();
  typedInParts.lines.clear();
  for (std::size_t k = 0; k < parts.size(); ++k) {
    whole.lines.insert(whole.lines.end(), parts[k].begin(), parts[k].end());
    typedInParts.lines.insert(typedInParts.lines.end(), parts[k].begin(), parts[k].end());
    if (k + 1 == parts.size()) break;
    typedInParts.lines.push_back("SOLV");
    const std::vector<std::string>& use = uses[(kind + k) % uses.size()];
    typedInParts.lines.insert(typedInParts.lines.end(), use.begin(), use.end());
  }
  // Both solved to a close accuracy: the results of an iterative model are its converged ones.
  for (ShiftModel* run : {&whole, &typedInParts}) run->lines.insert(run->lines.end(), {"SOLV", "ITER 0.00001 30"});
  std::filesystem::remove("parts.sol");
  Results once = RunModel(whole, s);
  Results inParts = RunModel(typedInParts, s);
  std::filesystem::remove("parts.sol");
  once.transcript = FromTheLastSolve(once.transcript);
  inParts.transcript = FromTheLastSolve(inParts.transcript);
  ASSERT_FALSE(once.heads.empty());
  Compare(whole, once, once, inParts, {0.0, 0.0});
}

// The model with every AQUI block (the aquifer, its zones and its measured heads) moved, in order,
// to just before SOLV; the polygons its zones name stay where they were typed. The menus share the
// layer typed last: each block is typed in layer 1, as listed, and the last leaves the layer that
// the listed model leaves to the commands after SOLV.
ShiftModel WithAquiferLast(const ShiftModel& m) {
  ShiftModel out = m;
  std::vector<std::string>& lines = out.lines;
  std::vector<std::string> moved;
  for (auto at = std::find(lines.begin(), lines.end(), "AQUI"); at != lines.end();
       at = std::find(at, lines.end(), "AQUI")) {
    // The block's RETU: the MHEA input inside it ends in a RETU of its own.
    auto end = at + 1;
    for (int depth = 1; end != lines.end() && depth > 0; ++end) {
      if (*end == "MHEA") ++depth;
      if (*end == "RETU") --depth;
    }
    moved.insert(moved.end(), {"AQUI", "LAYE 1"});
    moved.insert(moved.end(), at + 1, end);
    at = lines.erase(at, end);
  }
  const auto layer = std::find_if(m.lines.rbegin(), m.lines.rend(),
                                   [](const std::string& line) { return line.rfind("LAYE ", 0) == 0; });
  if (!moved.empty() && layer != m.lines.rend()) moved.insert(moved.end() - 1, *layer);
  lines.insert(lines.end() - 1, moved.begin(), moved.end());
  return out;
}

// Every element takes the aquifer in force when the model is solved: the same lines with the
// aquifer typed last, after every element, give the results of the model as listed.
TEST_P(ShiftDifferential, TheAquiferTypedLastGivesTheResultsOfItTypedFirst) {
  const ShiftModel& m = GetParam();
  const ShiftModel last = WithAquiferLast(m);
  ASSERT_NE(last.lines, m.lines);
  const Results listed = RunModel(m, kMapShifts[0]);
  const Results typedLast = RunModel(last, kMapShifts[0]);
  Compare(m, listed, listed, typedLast, {0.0, 0.0});
}

// The model with a superblock block (its own, or boxes over a window around its positions whose
// lower left corner lies in another kilometre than they do) typed first, right after the first RETU
// and before any position, or last, before SOLV.
ShiftModel WithSuperblockBlock(const ShiftModel& m, bool first) {
  ShiftModel out = m;
  std::vector<std::string>& lines = out.lines;
  std::vector<std::string> block;
  const auto begin = std::find(lines.begin(), lines.end(), "SUPE");
  if (begin != lines.end()) {
    const auto end = std::find(begin, lines.end(), "RETU") + 1;
    block.assign(begin, end);
    lines.erase(begin, end);
  } else {
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
    for (const Cd& p : MarkedPositions(m)) {
      x1 = std::min(x1, p.real() - 1437.3), y1 = std::min(y1, p.imag() - 1441.9);
      x2 = std::max(x2, p.real() + 53.1), y2 = std::max(y2, p.imag() + 29.7);
    }
    const std::string window = "@" + Number(x1) + " " + Number(y1) + " @" + Number(x2) + " " + Number(y2);
    block = {"SUPE", "BWIN " + window, "XBOX 4", "RETU"};
  }
  const auto at = first ? std::find(lines.begin(), lines.end(), "RETU") + 1 : lines.end() - 1;
  lines.insert(at, block.begin(), block.end());
  return out;
}

// Superblock boxes typed before the model at map coordinates (their window places the origin
// before the elements fix and settle it) are those of the same window typed last: the model gives
// the same results, pathlines and fluxes between the elements among them.
TEST_P(ShiftDifferential, ASuperblockWindowTypedFirstGivesTheResultsOfItTypedLast) {
  const Shift s = kMapShifts[1];
  const ShiftModel last = WithSuperblockBlock(GetParam(), false);
  const Results typedLast = RunModel(last, s);
  const Results typedFirst = RunModel(WithSuperblockBlock(GetParam(), true), s);
  EXPECT_TRUE(typedFirst.origin == typedLast.origin);
  Compare(last, typedLast, typedLast, typedFirst, {0.0, 0.0});
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, ShiftDifferential, ::testing::ValuesIn(Models()),
                         [](const ::testing::TestParamInfo<ShiftModel>& info) { return std::string(info.param.name); });

// One line typed before the model, near (0, 0): a view (a window, a query point, a trace window, a
// map curve, a section line, a superblock window) or a reference point (later replaced) adds no
// element to the model and leaves its origin to the model, which then gives its results at map
// coordinates; an element's position there (an aquifer polygon) is held from the origin the model
// settles at, and the program says, once, to what it is held.
struct FirstLine {
  const char* name;
  std::vector<std::string> lines;
  bool said;  // the model position far from the origin is said
};

void PrintTo(const FirstLine& c, std::ostream* os) { *os << c.name; }

const std::vector<FirstLine>& FirstLines() {
  static const std::vector<FirstLine> cases = {
      {"window", {"WIND -100 -100 100 100"}, false},
      {"check_point", {"CHEC", "PERM 0 0", "RETU"}, false},
      {"trace_window", {"TRAC", "WIND -100 -100 100 100", "RETU"}, false},
      {"map_curve", {"MAP", "CURV", "0 0", "10 0", "RETU"}, false},
      {"section_line", {"SEC", "SECT -100 0 100 0", "RETU"}, false},
      {"superblock_window", {"SUPE", "BWIN 0 0 100 100", "XBOX 5", "RETU"}, false},
      {"reference_point", {"REFE", "0 0 32", "RETU"}, false},
      {"aquifer_polygon", {"POLY", "INPUT P0", "0 0", "10 0", "10 10", "RETU"}, true},
  };
  return cases;
}

class FirstLineTyped : public ::testing::TestWithParam<FirstLine> {};

TEST_P(FirstLineTyped, LeavesTheModelItsResultsOrSaysWhy) {
  const FirstLine& c = GetParam();
  const ShiftModel& m = Models().front();
  const Shift s = kMapShifts[1];  // the farthest from whole singles: 6.5 % on a discharge
  const Results at = RunModel(m, {0.0, 0.0}, c.lines);
  const Results floor = RunModel(m, kFloor, c.lines);
  const Results shifted = RunModel(m, s, c.lines);
  const auto said = [](const Results& r) {
    std::int32_t n = 0;
    for (const std::string& line : r.transcript) n += line.rfind(kFarFromOrigin1, 0) == 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(said(at), 0);
  EXPECT_EQ(said(shifted), c.said ? 1 : 0);
  EXPECT_LE(std::abs(shifted.origin - Cd(s.x, s.y)), 2000.0);
  if (c.said) return;
  Compare(m, at, floor, shifted, s);
}

INSTANTIATE_TEST_SUITE_P(Triggers, FirstLineTyped, ::testing::ValuesIn(FirstLines()),
                         [](const ::testing::TestParamInfo<FirstLine>& info) { return std::string(info.param.name); });

// Views typed before the model keep their places when the model fixes the origin far from them.
TEST(FirstLineTypedViews, KeepTheirPlacesWhenTheModelFixesTheOrigin) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  const std::vector<std::string> out = testing_support::RunScript(
      {"WIND -100.5 -100 100 100.25", "MAP", "CURV", "2.5 -3.25", "10 0", "RETU", "SUPE", "BWIN -50 -60 70 80", "XBOX 5", "RETU",
       "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "WELL", "GIVE", "4500100.5 5700200.25 100 0.3", "RETU",
       "WIND", "STOP"});
  EXPECT_EQ(ModelOrigin.x, 4500000.0);
  EXPECT_EQ(ModelOrigin.y, 5700000.0);
  const auto shown = std::find_if(out.rbegin(), out.rend(),
                                  [](const std::string& l) { return l.rfind(draw_msg::kWindowIs, 0) == 0; });
  ASSERT_NE(shown, out.rend());
  const std::vector<double> window = NumbersOf(shown->substr(std::string(draw_msg::kWindowIs).size()));
  const std::vector<double> typed = {-100.5, -100.0, 100.0, 100.25};
  ASSERT_EQ(window.size(), typed.size());
  for (std::size_t k = 0; k < typed.size(); ++k) EXPECT_NEAR(window[k], typed[k], 0.5) << k;
  EXPECT_EQ(BackgroundMap.MapOriginX + BackgroundMap.MapCoords(1), 2.5);
  EXPECT_EQ(BackgroundMap.MapOriginY + BackgroundMap.MapCoords(2), -3.25);
  EXPECT_NEAR(ModelOrigin.x + SuperblockData.x1, -50.0, 0.5);
  EXPECT_NEAR(ModelOrigin.y + SuperblockData.y1, -60.0, 0.5);
}

// Views keep their places to a centimetre wherever they and the model lie: a window and a section
// line typed at map coordinates after a view near (0, 0), a window typed or read with a grid file
// before a model near (0, 0) that fixes the origin millions of metres away, the reverse, and a
// solution file saved with such a window and read back.
struct ViewCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<double> window;   // as WIND shows it last
  std::vector<double> section;  // as SECT shows it last (none: not asked)
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class ViewsKeepTheirPlaces : public testing::TestWithParam<ViewCase> {};

const std::vector<std::string> kUtmWell = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU", "GIVE",
                                           "UNIF 0.5 0", "RETU", "WELL", "GIVE", "4500000.37 5700000.61 200 0.3",
                                           "RETU", "REFE", "4498000 5700000 32", "RETU", "SOLV"};
const std::vector<std::string> kNearWell = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU", "GIVE",
                                            "UNIF 0.5 0", "RETU", "WELL", "GIVE", "0.37 0.61 200 0.3", "RETU",
                                            "REFE", "-2000 0 32", "RETU", "SOLV"};
const std::vector<std::string> kAfterNearView = {
    "WIND -100 -100 100 100", "WIND 450000.3 5700000.7 450200.3 5700200.7", "SEC",
    "SECT 450010.3 5700100.7 450190.3 5700100.7", "RETU", "AQUI", "PERM 10", "THIC 10", "BASE 0", "PORO 0.3",
    "RETU", "REFE", "451000 5701000 50", "RETU", "WELL", "GIVE", "450050.3 5700050.7 100 0.2", "RETU", "SOLV"};
const std::vector<std::string> kModelAtMapCoordinates = {
    "AQUI", "PERM 10", "THIC 10", "BASE 0", "PORO 0.3", "RETU", "REFE", "451000 5701000 50", "RETU",
    "WELL", "GIVE", "450050.3 5700050.7 100 0.2", "RETU", "SOLV"};
const std::vector<double> kUtmWindow = {4499500.3, 5699500.7, 4500500.3, 5700500.7};

const std::vector<ViewCase>& ViewCases() {
  static const std::vector<ViewCase> cases = {
      {"typed_after_a_view_near_zero", Join({kAfterNearView, {"WIND", "SEC", "SECT", "RETU"}}),
       {450000.3, 5700000.7, 450200.3, 5700200.7},
       {450010.3, 5700100.7, 450190.3, 5700100.7}},
      {"saved_and_read_back", Join({kAfterNearView, {"SAVE", "S", "v.sol", "RESE", "YES", "READ", "S", "v.sol", "WIND"}}),
       {450000.3, 5700000.7, 450200.3, 5700200.7}},
      {"typed_before_a_model_near_zero",
       Join({{"WIND 4499500.3 5699500.7 4500500.3 5700500.7"}, kNearWell, {"WIND"}}), kUtmWindow},
      {"read_before_a_model_near_zero",
       Join({kUtmWell, {"WIND 4499500.3 5699500.7 4500500.3 5700500.7", "GRID 10", "SAVE", "G", "utm.grd",
                        "RESE", "YES", "READ", "G", "utm.grd"},
             kNearWell, {"WIND"}}),
       kUtmWindow},
      {"typed_near_zero_before_a_model_at_map_coordinates",
       Join({{"WIND -500.3 -500.7 500.3 500.7"}, kUtmWell, {"WIND"}}), {-500.3, -500.7, 500.3, 500.7}},
      // Held from (0, 0), the window's lower edge and the section line 0.1 m from it give one single.
      {"window_then_section_line_sharing_a_single",
       Join({{"WIND -100 -100 100 100", "WIND 450000.3 5700000.7 450200.3 5700200.7", "SEC",
              "SECT 450010.3 5700000.6 450190.3 5700000.6", "RETU"},
             kModelAtMapCoordinates, {"WIND", "SEC", "SECT", "RETU"}}),
       {450000.3, 5700000.7, 450200.3, 5700200.7},
       {450010.3, 5700000.6, 450190.3, 5700000.6}},
      {"section_line_then_window_sharing_a_single",
       Join({{"WIND -100 -100 100 100", "SEC", "SECT 450010.3 5700000.6 450190.3 5700000.6", "RETU",
              "WIND 450000.3 5700000.7 450200.3 5700200.7"},
             kModelAtMapCoordinates, {"WIND", "SEC", "SECT", "RETU"}}),
       {450000.3, 5700000.7, 450200.3, 5700200.7},
       {450010.3, 5700000.6, 450190.3, 5700000.6}},
  };
  return cases;
}

TEST_P(ViewsKeepTheirPlaces, ToACentimetre) {
  const ViewCase& c = GetParam();
  CloseConsoleUnits();
  testing_support::ResetEngine();
  const std::vector<std::string> out = testing_support::RunScript(Join({c.lines, {"STOP"}}));
  const auto last = [&out](const std::string& head) {
    const auto it = std::find_if(out.rbegin(), out.rend(), [&head](const std::string& l) { return l.starts_with(head); });
    return it == out.rend() ? std::vector<double>{} : NumbersOf(it->substr(head.size()));
  };
  const std::vector<double> window = last(draw_msg::kWindowIs);
  ASSERT_EQ(window.size(), c.window.size());
  for (std::size_t k = 0; k < window.size(); ++k) EXPECT_NEAR(window[k], c.window[k], 0.01) << k;
  if (c.section.empty()) return;
  const std::vector<double> section = last("RX1S,RY1S,RX2S,RY2S=");
  ASSERT_EQ(section.size(), c.section.size());
  for (std::size_t k = 0; k < section.size(); ++k) EXPECT_NEAR(section[k], c.section[k], 0.01) << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewsKeepTheirPlaces, ::testing::ValuesIn(ViewCases()),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// The window's canvas window, sent before the model through the door the window uses, is a view too:
// the model typed after it fixes the origin and the window comes back where the canvas put it.
TEST(FirstLineTypedViews, TheCanvasWindowKeepsItsPlace) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  const double sent[4] = {449000.25, 5699000.5, 451000.75, 5701000.25};
  SetMapWindow(sent[0], sent[1], sent[2], sent[3]);
  EXPECT_FALSE(ModelOrigin.fixed);
  testing_support::RunScript({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "WELL", "GIVE",
                              "450100.5 5700200.25 100 0.3", "RETU", "STOP"});
  EXPECT_EQ(ModelOrigin.x, 450000.0);
  EXPECT_EQ(ModelOrigin.y, 5700000.0);
  double back[4] = {};
  GetMapWindow(back[0], back[1], back[2], back[3]);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(back[k], sent[k]) << k;
}

// Every reply that carries a position gives it absolute: each command below, on a model at its own
// coordinates and shifted off whole kilometres (so that the held positions differ from the model's
// by the part of the shift the origin does not take), prints the same numbers, positions moved by
// exactly the shift. A position printed relative to the origin moves by the shift less the origin.
struct ReplyCase {
  const char* name;
  std::vector<std::string> lines;  // "@x y" marks a position, as in the models above
  std::int32_t positions;          // reply numbers (at least) that are positions
  const char* file = nullptr;      // a text file the commands write: its lines are replies too
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kOneLayer = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU"};

const std::vector<ReplyCase>& ReplyCases() {
  static const std::vector<ReplyCase> cases = {
      {"window_echo", Join({kOneLayer, {"WIND @-1000.5 -999.75 @1000.25 1001", "WIND", "FIT"}}), 8},
      {"map_window",
       Join({kOneLayer,
             {"WIND @-1000.5 -999.75 @1000.25 1001", "MAP", "MAPW", "WIND @-500.5 -400.25 @600 700.5", "MAPW",
              "RETU"}}),
       8},
      {"coinciding_control_points",
       Join({kOneLayer,
             {"WIND @-1000 -1000 @1000 1000", "REFE", "@500 0 30", "RETU", "WELL", "HEAD", "@100.25 100.5 18 0.3",
              "@100.25 100.5 18 0.3", "RETU", "SOLV"}}),
       4},
      {"coinciding_polygon_node",
       Join({kOneLayer, {"POLY", "INPUT SQ", "@0.5 0.25", "@0.5 0.25", "@10 0", "@10 10", "RETU"}}), 2},
      {"superblock_window",
       Join({kOneLayer,
             {"WIND @-1000 -1000 @1000 1000", "REFE", "@500 0 30", "RETU", "WELL", "GIVE", "@100.25 100.5 100 0.3",
              "RETU", "SUPE", "BWIN @-500.5 -500.25 @500 500", "XBOX 5", "RETU", "SOLV", "CHEC", "SUPE", "SUMM", "RETU",
              "RETU"}}),
       6},
      {"layout_export",
       Join({kOneLayer,
             {"WIND @-1000 -1000 @1000 1000", "REFE", "@500 0 30", "RETU", "WELL", "GIVE", "@100.25 100.5 100 0.3",
              "RETU", "LINE", "GIVE", "@-200.5 300.25 @-100 320 0.5", "RETU", "POLY", "INPUT SQ", "@0.5 0.25", "@10 0",
              "@10 10", "RETU", "SOLV", "GRID", "HEAD", "GRID 20", "GRID", "SWRI", "LAYO", "layout.bln", "RETU",
              "RETU"}}),
       6, "layout.bln"},
  };
  return cases;
}

struct Replies {
  std::vector<double> numbers;
  std::vector<std::string> lines;
};

// The numbers of the replies: every line of the transcript that is not a command line, then the
// file's lines.
Replies RunReplies(const ReplyCase& c, Shift s) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  std::filesystem::remove("layout.bln");
  std::vector<std::string> script;
  for (const std::string& line : c.lines) script.push_back(Shifted(line, s));
  script.push_back("STOP");
  host::Host().console.clear();
  Replies r;
  for (const std::string& line : testing_support::RunScript(script)) {
    if (std::find(script.begin(), script.end(), line) == script.end()) r.lines.push_back(line);
  }
  if (c.file != nullptr) {
    std::ifstream in(c.file);
    for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  }
  for (const std::string& line : r.lines) {
    std::string spaced = line;
    for (char& ch : spaced) {
      if (ch == '=' || ch == '(' || ch == ')' || ch == ',') ch = ' ';
    }
    for (double v : NumbersOf(spaced)) r.numbers.push_back(v);
  }
  return r;
}

class ReplyPositions : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyPositions, PrintedPositionsMoveByExactlyTheShift) {
  const ReplyCase& c = GetParam();
  const Replies at = RunReplies(c, {0.0, 0.0});
  for (const Shift& base : kMapShifts) {
    const Shift s = {base.x + 123.25, base.y + 456.5};
    SCOPED_TRACE(std::string(c.name) + " shifted by " + Number(s.x) + ", " + Number(s.y));
    const Replies shifted = RunReplies(c, s);
    ASSERT_EQ(shifted.numbers.size(), at.numbers.size())
        << testing::PrintToString(at.lines) << "\n" << testing::PrintToString(shifted.lines);
    std::int32_t positions = 0;
    for (std::size_t i = 0; i < at.numbers.size(); ++i) {
      const double a = at.numbers[i], b = shifted.numbers[i];
      // The listing at the origin shows a position with as few as four digits.
      const double position = 0.01 + 1e-3 * std::fabs(a);
      const bool moved = std::fabs(b - a - s.x) <= position || std::fabs(b - a - s.y) <= position;
      positions += moved ? 1 : 0;
      EXPECT_TRUE(moved || a == b || std::fabs(b - a) <= 1e-3 + 1e-4 * std::fabs(a))
          << "number " << i << ": " << b << " against " << a;
    }
    EXPECT_GE(positions, c.positions);
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, ReplyPositions, ::testing::ValuesIn(ReplyCases()),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// A section view's window is (distance along the section, exaggerated elevation): WIND in the
// section menu takes it as typed at map coordinates too, while the section's ends are positions.
TEST(ShiftDifferentialSection, TheSectionWindowIsNotAPosition) {
  for (const Shift& s : kMapShifts) {
    SCOPED_TRACE(Number(s.x) + ", " + Number(s.y));
    CloseConsoleUnits();
    testing_support::ResetEngine();
    const std::vector<std::string> out = testing_support::RunScript(
        {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", Shifted("@300 0 30", s),
         "RETU", "SOLV", "SEC", Shifted("SECT @-100 0 @100 0", s), "WIND -10 -10 10 10", "WIND", "RETU", "STOP"});
    const auto shown = std::find_if(out.rbegin(), out.rend(),
                                    [](const std::string& l) { return l.rfind(draw_msg::kWindowIs, 0) == 0; });
    ASSERT_NE(shown, out.rend());
    EXPECT_EQ(NumbersOf(shown->substr(std::string(draw_msg::kWindowIs).size())),
              (std::vector<double>{-10.0, -10.0, 10.0, 10.0}));
  }
}

}  // namespace shift_differential_test
}  // namespace engine
