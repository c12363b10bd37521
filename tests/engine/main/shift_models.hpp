// The models of the shift differential and the machinery that runs and compares them: each model
// runs from the engine's reset at its own coordinates or shifted; its heads near and far from each
// element, the fluxes across boxes and open lines (NDIS), CHECK's control listing and its pathline
// ends and times are compared within fixed tolerances.
//
// The model lines mark each plan position with "@": "@x y" is written as x + sx, y + sy.
#pragma once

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
namespace shift_models {

using Cd = std::complex<double>;

struct Shift {
  double x, y;
};
// The floor: a shift that keeps the origin at (0, 0), so positions are held at 1e3 in single.
constexpr Shift kFloor = {1000.0, 1000.0};
inline const std::vector<Shift> kMapShifts = {{4.5e5, 5.7e6}, {4.5e6, 5.7e6}, {5e5, 9.9e6}};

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
  std::vector<std::string> checks = {};  // CHECK lines whose numbers are compared as CONT's are
};

inline void PrintTo(const ShiftModel& m, std::ostream* os) { *os << m.name; }

inline std::string Number(double v) { return testing_support::MarkNumber(v); }

// The line with every "@x y" written shifted.
inline std::string Shifted(const std::string& line, Shift s) { return testing_support::ShiftMarks(line, s.x, s.y); }

// The marked positions of the model (in its own coordinates), in the order of the map.
inline std::vector<Cd> MarkedPositions(const ShiftModel& m) {
  std::vector<Cd> out = testing_support::Marks(m.lines);
  std::sort(out.begin(), out.end(), [](Cd a, Cd b) { return a.real() != b.real() ? a.real() < b.real() : a.imag() < b.imag(); });
  return out;
}

// Points near and far from each element, off round coordinates.
inline std::vector<Cd> Probes(const ShiftModel& m) {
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

inline std::string At(Cd p, Shift s) { return Shifted("@" + Number(p.real()) + " " + Number(p.imag()), s); }

inline std::vector<double> NumbersOf(const std::string& line) {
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

// first: lines typed before the model, as they are (not shifted); typed: lines typed in place of the
// model's (its probes, boxes and pathline starts all the same).
inline Results RunModel(const ShiftModel& m, Shift s, const std::vector<std::string>& first = {},
                        const std::vector<std::string>* typed = nullptr) {
  // Each run from the engine's reset, the console files of the run before removed.
  // The menus' own settings too: a setting a menu keeps between its visits is the model's.
  CloseConsoleUnits();
  testing_support::ResetEngineAsStarted();
  host::ResetHost();
  std::vector<std::string> script = first;
  for (const std::string& line : typed != nullptr ? *typed : m.lines) script.push_back(Shifted(line, s));
  script.push_back("CHEC");
  for (const Box& b : m.boxes) {
    const Cd c[4] = {{b.x1, b.y1}, {b.x2, b.y1}, {b.x2, b.y2}, {b.x1, b.y2}};
    for (int k = 0; k < 4; ++k) script.push_back("NDIS " + At(c[k], s) + " " + At(c[(k + 1) % 4], s));
  }
  for (const Cd& p : MarkedPositions(m)) script.push_back("NDIS " + At(p + Cd(3.1, -52.7), s) + " " + At(p + Cd(3.1, 61.3), s));
  script.push_back("CONT");
  for (const std::string& line : m.checks) script.push_back(Shifted(line, s));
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
    if (line == "CONT" || std::any_of(m.checks.begin(), m.checks.end(), [&](const std::string& c) { return Shifted(c, s) == line; })) {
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

inline bool Near(double a, double b, double tolerance) {
  if (!std::isfinite(a) || !std::isfinite(b)) return std::isnan(a) == std::isnan(b) && (std::isnan(a) || a == b);
  return std::fabs(a - b) <= tolerance;
}

// The tolerance of one value: the fixed one, or twice the floor's difference where larger.
inline double Tolerance(double fixed, double reference, double floor) {
  const double d = std::isfinite(floor) && std::isfinite(reference) ? std::fabs(floor - reference) : 0.0;
  return std::max(fixed, 2.0 * d);
}

// A printed position of the shifted run in the model's own coordinates: printed relative to the
// run's origin, or absolute; the candidate nearer the reference.
inline double OwnCoordinate(double printed, double origin, double shift, double reference) {
  const double relative = printed + origin - shift, absolute = printed - shift;
  return std::fabs(relative - reference) < std::fabs(absolute - reference) ? relative : absolute;
}

inline void Compare(const ShiftModel& m, const Results& at, const Results& floor, const Results& shifted, Shift s) {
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

inline std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline const std::vector<std::string> kTwoLayers = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "PORO 0.25", "LAYE 2",
                                             "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "RETU"};

// The table of models: the first position of each lies within 500 m of its (0, 0), so that the
// shifted model is held in the same frame, except where a model says otherwise.
inline const std::vector<ShiftModel>& Models() {
  static const std::vector<ShiftModel> models = {
      {"wells_and_line_sinks",
       1,
       Join({{"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU", "GIVE", "UNIF 0.5 30", "RETU", "REFE",
              "@-1500 0 45", "RETU", "WELL", "GIVE", "@150 -120 300 0.2 [q1]", "@-260 140 120 0.3", "SYIE 0.2", "HEAD",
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
              "MHEA", "@110 -90 49.5 [MH1]", "@-230 170 49.2", "RETU", "GIVE", "UNIF 1 0",
              "POND", "@600 -400 10 0.01", "RAIN 0.0005 @-100 -200 400 300 20", "RETU", "REFE", "LAYE 1",
              "@1000 0 50", "LAYE 2", "@1000 0 48", "RETU", "ATAR", "POLY", "INPUT AREA", "@-800 -800",
              "@800 -800", "@800 800", "@-800 800", "RETU", "DELT 100", "RRES", "@0 0 100 [mid]", "@50 0 300", "FHEA",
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
              "@1000 0 50", "RETU", "WELL", "HEAD", "@-40 20 45 0.3", "RETU", "DROO", "CONT 3", "POLE 2 1", "TOL 0.05", "DELT 0.3", "CRAC",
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
              "RETURN", "INPU SLIT", "CU", "@200 180", "@210 184", "@220 180", "RETURN", "RETU", "CURE", "DOF 5",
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
              "LAYE 1", "THIC 1", "PORO 0.3", "GIVE", "@10 10 @30 10 @30 25 @10 25 0.0005 [rain]", "RESI",
              "@50 50 @70 52 @68 66 @52 64 10 49", "MRES", "@60 10 @80 10 @80 30 @60 30 20 5 49.5 49 50", "BOTT",
              "LEAK", "@5 80 @25 80 @25 95 @5 95 100 [seep]", "RETU", "SUPE", "BWIN @0 0 @100 100", "XBOX 5", "TERM 10",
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
              "@202 201 1000 0.3", "LAYE 1", "MULT 2", "@310 220 150 0.3", "RETU", "WARE", "LAYE 2", "POLY WA", "WELL", "@202 201 1000 0.3 [W1]", "RESI 1000",
              "BOUN 2", "RETU", "RETU", "SOLV"}}),
       {},
       {{-100, 190}},
       {"BACK OFF", "TERM TIME 3650"},
       {-1000, -1000, 1000, 1000}},
  };
  return models;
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
inline const std::vector<Block>& PartsOf(const std::string& model) {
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
      {"zones_and_doublets",
       {{"AQUI", 0}, {"GIVE", 0}, {"REFE", 0}, {"POLY", 0}, {"AQUI", 0}, {"LINE", 1}, {"DOUB", 2}}},
      {"measured_heads_estimation", {{"POLY", 0}, {"AQUI", 0}, {"AQUI", 0}, {"REFE", 0}, {"WELL", 1}, {"VARE", 2}}},
      {"variable_density", {{"AQUI", 0}, {"REFE", 0}, {"WELL", 1}, {"VDEN", 2}}},
      {"exact_well_area_element", {{"AQUI", 0}, {"GIVE", 0}, {"REFE", 0}, {"POLY", 0}, {"ATAR", 1}, {"WARE", 2}}},
  };
  for (const auto& [name, blocks] : table)
    if (name == model) return blocks;
  ADD_FAILURE() << "no parts for " << model;
  static const std::vector<Block> none;
  return none;
}

// The model's lines (without its SOLV) cut into its blocks, in the order of the lines: each block
// opens its menu (with the lines of `reopen` where it begins inside one) and closes it where the
// block after it begins inside the menu (RETU).
inline std::vector<std::vector<std::string>> BlockLines(const ShiftModel& m) {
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
  std::vector<std::vector<std::string>> out(blocks.size());
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    std::vector<std::string>& block = out[k];
    block.insert(block.end(), blocks[k].reopen.begin(), blocks[k].reopen.end());
    block.insert(block.end(), lines.begin() + static_cast<std::ptrdiff_t>(starts[k]),
                 lines.begin() + static_cast<std::ptrdiff_t>(starts[k + 1]));
    if (k + 1 < blocks.size() && !blocks[k + 1].reopen.empty()) block.push_back("RETU");
  }
  return out;
}

// The model's lines (without its SOLV) cut into its blocks' parts, in the order of the lines.
inline std::vector<std::vector<std::string>> Parts(const ShiftModel& m) {
  const std::vector<Block>& blocks = PartsOf(m.name);
  const std::vector<std::vector<std::string>> lines = BlockLines(m);
  std::vector<std::vector<std::string>> parts(3);
  for (std::size_t k = 0; k < blocks.size() && k < lines.size(); ++k) {
    std::vector<std::string>& part = parts[static_cast<std::size_t>(blocks[k].part)];
    part.insert(part.end(), lines[k].begin(), lines[k].end());
  }
  while (!parts.empty() && parts.back().empty()) parts.pop_back();
  return parts;
}

// The lines of the last SOLV on; the lines before it that say "+++" must be only the pass limit's
// and the layers a solve finds dry (said at every solve, with their wrapped lines).
inline std::vector<std::string> FromTheLastSolve(const std::vector<std::string>& transcript) {
  const auto last = std::find(transcript.rbegin(), transcript.rend(), "SOLV");
  EXPECT_NE(last, transcript.rend());
  const auto from = last == transcript.rend() ? transcript.begin() : last.base() - 1;
  bool dry = false;
  for (auto line = transcript.begin(); line != from; ++line) {
    dry = (dry && line->rfind("    ", 0) == 0) || line->rfind("+++THE AQUIFER OF LAYER ", 0) == 0;
    EXPECT_TRUE(dry || line->find("+++") == std::string::npos || line->find("MAXIMUM ITERATIONS") != std::string::npos)
        << "before the last solve: " << *line;
  }
  return {from, transcript.end()};
}

}  // namespace shift_models
}  // namespace engine
