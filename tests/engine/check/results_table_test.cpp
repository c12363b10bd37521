// The commands that integrate, iterate or survey, each on layouts where its defaults fall short,
// against a closed form or a finer figure: the result is within the tolerance the command states, or
// the command says that it is not. At the origin and at map coordinates.
//   CHEC NDIS: lines beside a well, near its foot, past a segment's end, between a well pair, round a
//     square, beside a line sink; defaults and other EPS/NMAX; against Q (theta2 - theta1) / (2 pi)
//     summed over the wells and the line sink's stream function.
//   CHEC NDIS across lines through elements that feed the layer (a recharge square, a varel, leaky area
//     elements between two layers): the printed error covers the error, said short or not; against
//     symmetry, the square's own recharge round a closed contour and CHECK's discharge integrated finely.
//   The dry survey after a solve: a partly dry model of each element kind alone, a wet one, and a
//     saturated shared zone side; against a 61 x 61 grid over the same ground and HEAD at the point named;
//     with density points dry and wet, no head below the base.
//   Aquitard data with no element that reads them, and with one: said at the solve, and no water passes.
//   The solve's accuracy lines: ITER with one pass below what one pass reaches.
// What the table leaves out, it prints with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "engine/model/field.hpp"
#include "engine/shell/origin.hpp"
#include "engine/solver/solver.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace results_table_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;
using testing_support::MarkNumber;

const Cd kOrigins[] = {{0.0, 0.0}, {4.5e5, 5.7e6}};

std::string At(Cd o, double x, double y) { return MarkNumber(o.real() + x) + " " + MarkNumber(o.imag() + y); }

Lines Session(Lines lines) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  lines.push_back("STOP");
  return testing_support::JoinWrapped(testing_support::RunScript(lines));
}

bool Has(const std::string& l, const char* part) { return l.find(part) != std::string::npos; }

// [SECTION] CHEC NDIS
struct Well {
  double x, y, Q;
};
struct Line {
  const char* name;
  double x1, y1, x2, y2;
};
// A line sink of given discharge sigma per length from (x1, y1) to (x2, y2).
struct Sink {
  double x1, y1, x2, y2, sigma;
};
struct Layout {
  const char* name;
  std::vector<Well> wells;
  std::vector<Sink> sinks;
  std::vector<Line> lines;  // none crosses a line sink
};

// The line sink's stream function, (sigma L / 4 pi) Im[(Z+1) log(Z+1) - (Z-1) log(Z-1)] with Z from -1
// at its start to 1 at its end, continuous off the line sink and its line.
double SinkPsi(const Sink& k, Cd z) {
  const Cd a(k.x1, k.y1), b(k.x2, k.y2);
  const Cd Z = (2.0 * z - a - b) / (b - a);
  return (k.sigma * std::abs(b - a) / (4.0 * std::numbers::pi) *
          ((Z + 1.0) * std::log(Z + 1.0) - (Z - 1.0) * std::log(Z - 1.0)))
      .imag();
}

// The wells' screens (radius 0.3): inside one its well has no flow.
constexpr double kScreen = 0.3;

// The angle the part of a..b (relative to a well's centre) inside the well's screen subtends there.
double ScreenAngle(Cd a, Cd b) {
  const Cd d = b - a;
  const double foot = -(std::conj(d) * a).real() / std::norm(d);
  const double off2 = std::norm(a + foot * d);
  if (off2 >= kScreen * kScreen) return 0.0;
  const double half = std::sqrt(kScreen * kScreen - off2) / std::abs(d);
  const double t1 = std::clamp(foot - half, 0.0, 1.0), t2 = std::clamp(foot + half, 0.0, 1.0);
  if (!(t2 > t1)) return 0.0;
  return std::arg((a + t2 * d) / (a + t1 * d));
}

double ClosedForm(const Layout& layout, const Line& l) {
  double q = 0.0;
  for (const Well& w : layout.wells) {
    const Cd a(l.x1 - w.x, l.y1 - w.y), b(l.x2 - w.x, l.y2 - w.y);
    q += w.Q * (std::arg(b / a) - ScreenAngle(a, b)) / (2.0 * std::numbers::pi);
  }
  for (const Sink& k : layout.sinks) q += SinkPsi(k, Cd(l.x2, l.y2)) - SinkPsi(k, Cd(l.x1, l.y1));
  return q;
}

const Layout kLayouts[] = {
    {"a well",
     {{0, 0, 800}},
     {},
     {{"10 m off", 10, -500, 10, 500},
      {"30 m off", 30, -500, 30, 500},
      {"10 m off, short", 10, -200, 10, 200},
      {"10 m off, to the foot", 10, -500, 10, 0},
      {"40 cm off (the radius 0.3)", 0.4, -500, 0.4, 500},
      {"1 m off, its foot off the middle", 1, -300, 1, 700},
      {"past the end, 10 m", 10, 20, 10, 1000},
      {"the well 10 m beyond the end", -500, 5, -10, 5},
      {"square side", -500, -500, 500, -500},
      {"through its screen, 0.2 off", -10.7, 0.2, 8.6, 0.2},
      {"through its screen, 0.0996 off", -10.7, 0.0996, 8.6, 0.0996},
      {"through its screen, 1 km, 0.2 off", -500, 0.2, 500, 0.2},
      {"through its screen, slanted", -7, -6.1, 9, 6.3},
      {"grazing its screen, 0.299 off", -10.7, 0.299, 8.6, 0.299},
      {"its path dips into the screen", -10.7, -0.3001, 8.6, -0.3001},
      {"ending inside its screen", -10, 0.1, 0.1, 0.1},
      {"starting inside its screen", 0.05, -0.1, 0.05, 12}}},
    {"a well pair",
     {{0, 0, 800}, {60, 0, -400}},
     {},
     {{"between them", 30, -500, 30, 500},
      {"along both, 2 m off", -100, 2, 200, 2},
      {"square side below", -500, -500, 500, -500},
      {"square side right", 500, -500, 500, 500}}},
    {"a given line sink",
     {},
     {{400, -500, 400, 500, 0.5}},
     {{"10 m off, past its ends", 390, -600, 390, 600},
      {"10 m off, to its middle", 410, -600, 410, 0},
      {"across its line past its end", 300, 560, 500, 560}}},
};

struct Setting {
  const char* words;  // after the line's corners
  double eps;
};
const Setting kSettings[] = {{"", 0.01}, {" 1E-3 6", 1e-3}, {" 1E-6 20", 1e-6}, {" 0.01 2", 0.01}};

TEST(ResultsTable, CheckNdisIsWithinItsToleranceOrSaysItIsNot) {
  int rows = 0, said = 0;
  for (const Cd o : kOrigins) {
    for (const Layout& layout : kLayouts) {
      Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "WELL", "GIVE"};
      for (const Well& w : layout.wells) s.push_back(At(o, w.x, w.y) + " " + MarkNumber(w.Q) + " " + MarkNumber(kScreen));
      s.insert(s.end(), {"RETU", "LINE", "GIVE"});
      for (const Sink& k : layout.sinks)
        s.push_back(At(o, k.x1, k.y1) + " " + At(o, k.x2, k.y2) + " " + MarkNumber(k.sigma));
      s.insert(s.end(), {"RETU", "REFE", At(o, 10000, 0) + " 100", "RETU", "SOLV", "CHEC"});
      for (const Line& l : layout.lines)
        for (const Setting& st : kSettings) s.push_back("NDIS " + At(o, l.x1, l.y1) + " " + At(o, l.x2, l.y2) + st.words);
      s.push_back("RETU");
      const Lines out = Session(s);
      std::size_t at = 0;
      for (const Line& l : layout.lines) {
        const double exact = ClosedForm(layout, l);
        for (const Setting& st : kSettings) {
          SCOPED_TRACE(std::string(layout.name) + ", " + l.name + st.words + (o == kOrigins[0] ? "" : " (map)"));
          while (at < out.size() && out[at].rfind("FLUX=", 0) != 0) ++at;
          ASSERT_LT(at, out.size());
          const double q = std::stod(out[at].substr(5));
          const double error = std::stod(out[at].substr(out[at].find('=', 6) + 1));
          const bool relative = Has(out[at], "RELATIVE ERROR =");
          EXPECT_TRUE(relative || Has(out[at], "ABSOLUTE ERROR =")) << out[at];
          EXPECT_FALSE(Has(out[at], "%")) << out[at];
          const bool shortfall = at + 2 < out.size() && Has(out[at + 2], "PASSES ENDED WITH THE ERROR");
          ++at;
          ++rows;
          said += shortfall ? 1 : 0;
          // The tolerance, and half a unit of the sixth digit printed.
          const double bound = st.eps * (relative ? std::abs(q) : 1.0) + 5e-6 * std::abs(q) + 1e-4;
          if (!shortfall) {
            EXPECT_LE(std::abs(q - exact), bound) << "q " << q << " closed form " << exact;
          }
          // The error printed is at least the error (and the digits printed).
          EXPECT_LE(std::abs(q - exact), error * (relative ? std::abs(q) : 1.0) + 5e-6 * std::abs(q) + 1e-4)
              << "q " << q << " closed form " << exact << ", said " << error;
          // The defaults go on until their tolerance is met.
          if (*st.words == '\0') {
            EXPECT_FALSE(shortfall) << "q " << q;
          }
          if (o == kOrigins[0]) {
            std::printf("  NDIS %-18s %-34s%-9s %12.4f %12.4f%s\n", layout.name, l.name, st.words, q, exact,
                        shortfall ? "  said short" : "");
          }
        }
      }
    }
  }
  EXPECT_GT(said, 0);  // the short pass counts reach the word
  std::printf("NDIS: %d rows, %d said short of their tolerance\n", rows, said);
  std::printf("left out: TRACE's NDIS and ENDD (the same line integral and word, run at the cursor level "
              "of a plot, which this table does not drive)\n");
}

// [SECTION] CHEC NDIS through elements that feed the layer
// The flux and the error a FLUX= line prints; the error scaled to an absolute figure.
struct Flux {
  double q = 0.0, error = 0.0;
  bool said = false;
};

std::vector<Flux> Fluxes(const Lines& out) {
  std::vector<Flux> f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i].rfind("FLUX=", 0) != 0) continue;
    Flux x;
    x.q = std::stod(out[i].substr(5));
    const std::size_t e = out[i].find("ERROR =");
    const double printed = e == std::string::npos ? 0.0 : std::stod(out[i].substr(e + 7));
    x.error = Has(out[i], "RELATIVE ERROR =") ? printed * std::abs(x.q) : printed;
    x.said = i + 2 < out.size() && Has(out[i + 2], "PASSES ENDED WITH THE ERROR");
    f.push_back(x);
  }
  return f;
}

// CHECK's discharge across the segment by Simpson's rule over n intervals: -Im(W d) on the segment.
double FineFlux(std::int32_t layer, Cd o, double x1, double y1, double x2, double y2, int n = 4000) {
  const Cd a = ToView(o + Cd(x1, y1)), b = ToView(o + Cd(x2, y2)), d = b - a;
  double sum = 0.0;
  for (int i = 0; i <= n; ++i) {
    Cd w;
    DischargeAtD(w, layer, a + d * (static_cast<double>(i) / n));
    const double f = -(w * d).imag();
    sum += f * (i == 0 || i == n ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0));
  }
  return sum / (3.0 * n);
}

// Half a unit of the sixth digit printed, and single precision's share of the sum.
double PrintSlack(double q) { return 5e-6 * std::abs(q) + 1e-7; }

const char* const kFeedSettings[] = {"", " 1E-3 6", " 1E-6 12"};

TEST(ResultsTable, CheckNdisThroughElementsThatFeedTheLayerCoversItsError) {
  int rows = 0, said = 0;
  double worst = 0.0;  // the largest error over the printed one
  auto row = [&](const char* model, const std::string& line, const Flux& f, double exact, double slack, Cd o) {
    ++rows;
    said += f.said ? 1 : 0;
    const double err = std::abs(f.q - exact);
    EXPECT_LE(err, f.error + slack + PrintSlack(f.q))
        << model << ": " << line << " answers " << f.q << " for " << exact << ", error said " << f.error;
    worst = std::max(worst, err / (f.error + slack + PrintSlack(f.q)));
    if (o == kOrigins[0])
      std::printf("  NDIS %-26s %-30s %14.7g %14.7g  said %.2e%s\n", model, line.c_str(), f.q, exact, f.error,
                  f.said ? "  said short" : "");
  };
  for (const Cd o : kOrigins) {
    // A 40 m square of recharge 0.001 (1.6 in all) in uniform flow along x.
    {
      Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU", "AREL", "GIVE",
                 At(o, -20, -20) + " " + At(o, 20, -20) + " " + At(o, 20, 20) + " " + At(o, -20, 20) + " -0.001",
                 "RETU", "REFE", At(o, -3000, 0) + " 80", "RETU", "SOLV", "CHEC"};
      struct L {
        double x1, y1, x2, y2;
      };
      // Clockwise round the upper half: what leaves it is half the recharge.
      const L half[] = {{-30, 0, -30, 30}, {-30, 30, 30, 30}, {30, 30, 30, 0}, {30, 0, -30, 0}};
      const L through[] = {{-30, 0, 30, 0}, {-30, 5, 30, 5}, {-30, -5, 30, -5}};
      for (const char* st : kFeedSettings) {
        for (const L& l : through) s.push_back("NDIS " + At(o, l.x1, l.y1) + " " + At(o, l.x2, l.y2) + st);
        for (const L& l : half) s.push_back("NDIS " + At(o, l.x1, l.y1) + " " + At(o, l.x2, l.y2) + st);
      }
      s.push_back("RETU");
      const std::vector<Flux> f = Fluxes(Session(s));
      ASSERT_EQ(f.size(), 3u * 7u);
      const double fine5 = FineFlux(1, o, -30, 5, 30, 5);
      for (std::size_t k = 0; k < 3; ++k) {
        const Flux* g = &f[7 * k];
        const std::string st = kFeedSettings[k];
        row("recharge square", "y = 0, halving it" + st, g[0], 0.0, 0.0, o);
        // y = +5 and y = -5 carry opposite figures; CHECK's discharge integrated finely as the figure.
        row("recharge square", "y = 5" + st, g[1], fine5, 1e-7, o);
        row("recharge square", "y = -5" + st, g[2], -fine5, 1e-7, o);
        Flux sum;
        for (int i = 3; i < 7; ++i) {
          sum.q += g[i].q;
          sum.error += g[i].error + PrintSlack(g[i].q);
          sum.said = sum.said || g[i].said;
        }
        row("recharge square", "round its upper half" + st, sum, 0.8, 0.0, o);
      }
    }
    // A varel of given strength over a 10 m square, three points 0.001-0.002.
    {
      Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "POLY", "INPUT /SQ", At(o, 0, 0), At(o, 10, 0),
                 At(o, 10, 10), At(o, 0, 10), "RETU", "GIVE", "UNIF 1 0", "RETU", "VARE", "GIVE POLY",
                 "/SQ " + At(o, 5, 5) + " 0.001", "/SQ " + At(o, 2, 2) + " 0.002", "/SQ " + At(o, 8, 3) + " 0.0015",
                 "RETU", "REFE", At(o, -3000, 0) + " 80", "RETU", "SOLV", "CHEC"};
      const double ys[] = {5.0, 2.0};
      for (const char* st : kFeedSettings)
        for (const double y : ys) s.push_back("NDIS " + At(o, -5, y) + " " + At(o, 15, y) + st);
      s.push_back("RETU");
      const std::vector<Flux> f = Fluxes(Session(s));
      ASSERT_EQ(f.size(), 6u);
      for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t j = 0; j < 2; ++j)
          row("varel", "y = " + MarkNumber(ys[j]) + kFeedSettings[k], f[2 * k + j], FineFlux(1, o, -5, ys[j], 15, ys[j]),
              1e-8, o);
    }
  }
  // Two layers joined by 36 leaky area elements of 100 m (resistance 1000) on the bottom of layer 1, a
  // well of 1000 in layer 2: the leakage jumps at every cell edge a line crosses.
  {
    const Cd o = kOrigins[0];
    Lines s = {"AQUI", "PERM 10", "THIC 8", "BASE 12", "LAYE 2", "PERM 20", "THIC 10", "BASE 0", "LAYE 1", "RETU",
               "REFE", "LAYE 2", "10000 0 40", "LAYE 1", "10000 0 40", "RETU", "AREL", "LAYE 1", "BOTT", "LEAK"};
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        const double x = -300.0 + 100.0 * i, y = -300.0 + 100.0 * j;
        s.push_back(At(o, x, y) + " " + At(o, x + 100, y) + " " + At(o, x + 100, y + 100) + " " + At(o, x, y + 100) +
                    " 1000");
      }
    s.insert(s.end(), {"RETU", "WELL", "LAYE 2", "GIVE", At(o, 0, 0) + " 1000 0.3", "RETU", "LAYE 1", "SOLV", "CHEC"});
    struct L {
      double x1, y1, x2, y2;
    };
    // The last two: where two coarse passes agree by chance far closer than either agrees with the limit.
    const L lines[] = {{100, -400, 100, 400}, {10, -250, 10, 250}, {-50, 330, 250, -10}, {100, -1000, 100, 1000},
                       {310, -600, 310, 600}};
    constexpr int kLines = 5;
    for (const int layer : {1, 2}) {
      s.push_back("LAYE " + std::to_string(layer));
      for (const char* st : kFeedSettings)
        for (const L& l : lines) s.push_back("NDIS " + At(o, l.x1, l.y1) + " " + At(o, l.x2, l.y2) + st);
    }
    s.push_back("RETU");
    const std::vector<Flux> f = Fluxes(Session(s));
    ASSERT_EQ(f.size(), 2u * 3u * kLines);
    std::size_t at = 0;
    for (const int layer : {1, 2}) {
      double fine[kLines];
      for (int i = 0; i < kLines; ++i)
        fine[i] = FineFlux(layer, o, lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
      for (const char* st : kFeedSettings)
        for (int i = 0; i < kLines; ++i)
          row(layer == 1 ? "leaky cells, layer 1" : "leaky cells, layer 2",
              "line " + std::to_string(i + 1) + st, f[at++], fine[i], 1e-6 * std::abs(fine[i]), o);
    }
  }
  std::printf("NDIS through feeding elements: %d rows, %d said short, largest error %.2f of the figure said\n", rows,
              said, worst);
  std::printf("left out: the leaky cells at map coordinates (their solve is the costly part; the recharge square "
              "and the varel run at both), and well area elements and Bessel wells (their leakage reaches the "
              "line integral by the same leakage sum)\n");
}

// EPS not above 0 and NMAX below 1 no pass can meet: refused naming the line and the word, nothing
// computed; the line after them runs.
TEST(ResultsTable, CheckNdisRefusesEpsAndNmaxNoPassCanMeet) {
  struct Case {
    const char* words;
    const char* said;
  };
  const Case cases[] = {
      {" 0 21", "GIVES NDIS AN EPS OF 0.00E+00 (WORD 6): IT MUST BE ABOVE 0; NOT TAKEN+++"},
      {" -1", "GIVES NDIS AN EPS OF -1.00E+00 (WORD 6): IT MUST BE ABOVE 0; NOT TAKEN+++"},
      {" 0.01 0", "GIVES NDIS AN NMAX OF 0 (WORD 7): IT MUST BE 1 OR MORE; NOT TAKEN+++"},
      {" 0.01 -5", "GIVES NDIS AN NMAX OF -5 (WORD 7): IT MUST BE 1 OR MORE; NOT TAKEN+++"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const Lines out = Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE",
                               "-3000 0 80", "RETU", "SOLV", "CHEC", std::string("NDIS 0 -100 0 100") + c.words,
                               "NDIS 0 -100 0 100 0.01 1", "RETU"});
    const std::vector<Flux> f = Fluxes(out);
    ASSERT_EQ(f.size(), 1u);  // the refused line computes nothing; the next runs
    EXPECT_EQ(f[0].q, -200.0);
    bool said = false;
    for (const std::string& l : out) said = said || (l.rfind("+++", 0) == 0 && Has(l, c.said));
    EXPECT_TRUE(said) << c.said;
    for (const std::string& l : out) EXPECT_FALSE(Has(l, "ABOVE THE TOLERANCE")) << l;
  }
}

// [SECTION] The dry survey
// One unconfined layer, base 20, uniform flow 0.5 east: with the reference head 10 at (0, 0) below the
// base the layer is dry east of about x = -20; with 34 it is wet over the ground the survey sees.
struct Kind {
  const char* name;
  Lines lines;  // at the origin; "@x y" written at map coordinates
};

std::string Placed(Cd o, const std::string& line) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] != '@') {
      out += line[i++];
      continue;
    }
    double x = 0.0, y = 0.0;
    int used = 0;
    std::sscanf(line.c_str() + i + 1, "%lf %lf%n", &x, &y, &used);
    out += At(o, x, y);
    i += 1 + static_cast<std::size_t>(used);
  }
  return out;
}

const Kind kKinds[] = {
    {"no element but the reference", {}},
    {"given well", {"WELL", "GIVE", "@100 0 1 0.2 [pump]", "RETU"}},
    {"head well", {"WELL", "HEAD", "@100 0 25 0.2", "RETU"}},
    {"given line sink", {"LINE", "GIVE", "@-200 -200 @200 200 0.001", "RETU"}},
    {"head line sink", {"LINE", "HEAD", "@300 -200 @300 200 25", "RETU"}},
    {"given area element", {"AREL", "GIVE", "@-200 -200", "@200 -200", "@200 200", "@-200 200", "0.00001", "RETU"}},
    {"two zones sharing a side", {"AQUI", "POLY", "INPUT ZA", "@-300 0", "@-50 0", "@-50 300", "@-300 300", "RETU",
                                  "PERM @-200 100 5", "POLY", "INPUT ZB", "@-300 -300", "@-50 -300", "@-50 0",
                                  "@-300 0", "RETU", "PERM @-200 -100 2", "RETU"}},
    {"density points", {"VDEN", "INPU", "@0 0 25 1010", "@100 0 35 1020", "@0 100 30 1015", "RETU", "RETU"}},
    {"density points and a well", {"VDEN", "INPU", "@0 0 25 1010", "@100 0 35 1020", "@0 100 30 1015", "RETU",
                                   "RETU", "WELL", "GIVE", "@50 50 3000 0.2 [pump]", "RETU"}},
};

TEST(ResultsTable, TheDrySurveySeesEveryElementKindAndTheHeadsAtZoneSides) {
  for (const Cd o : kOrigins) {
    for (const Kind& kind : kKinds) {
      for (const double reference : {10.0, 34.0}) {
        SCOPED_TRACE(std::string(kind.name) + ", reference head " + MarkNumber(reference) +
                     (o == kOrigins[0] ? "" : " (map)"));
        Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "PORO 0.25", "RETU", "GIVE", "UNIF 0.5 0", "RETU"};
        for (const std::string& l : kind.lines) s.push_back(Placed(o, l));
        s.insert(s.end(), {"REFE", At(o, 0, 0) + " " + MarkNumber(reference), "RETU", "SOLV"});
        const Lines out = Session(s);
        std::string line;
        for (const std::string& l : out)
          if (l.rfind(solver_msg::kDryLayer1, 0) == 0) line = l;
        // The finer figure: a 61 x 61 grid over the ground from (-300, -300) to (300, 300).
        int dry = 0;
        double lowest = 1e30;
        for (int i = 0; i <= 60; ++i)
          for (int j = 0; j <= 60; ++j) {
            const double h = HeadAtD(1, ToView(o + Cd(-300.0 + 10.0 * i, -300.0 + 10.0 * j)));
            dry += h <= 20.0 ? 1 : 0;
            lowest = std::min(lowest, h);
          }
        EXPECT_EQ(!line.empty(), dry > 0) << dry << " of 3721 points dry; " << line;
        EXPECT_GE(lowest, 20.0) << "a head below the base";
        // A well is named by its label as typed.
        if (kind.lines.size() > 2 && Has(kind.lines[2], "[pump]") && !line.empty()) {
          EXPECT_TRUE(Has(line, "AT WELL 1 [pump]:")) << line;
        }
        if (o == kOrigins[0])
          std::printf("  dry survey %-30s head %4.0f: %4d of 3721 dry, %s\n", kind.name, reference, dry,
                      line.empty() ? "nothing said" : "said dry");
        // The point named is dry where HEAD asks.
        const std::size_t e = line.find("(E.G. AT");
        if (e == std::string::npos) continue;
        double x = 0.0, y = 0.0;
        ASSERT_EQ(std::sscanf(line.c_str() + e + 8, "%lf %lf", &x, &y), 2) << line;
        EXPECT_LE(HeadAtD(1, ToView(Cd(x, y))), 20.0) << line;
      }
    }
  }
  std::printf("left out, as kinds alone: curvilinear elements, double roots, variable area elements, well "
              "area elements and Bessel wells (their places reach the survey's grid by the model's one list of "
              "element places, as these kinds' do; their partly dry layouts are not typed here)\n");
}

// [SECTION] Aquitard data and the elements that read them
// Two layers, LRES between them over a 40 km polygon, a well of 1000 in layer 2; alone the data join
// nothing (said at the solve, and no water crosses a line in layer 1); a VARE LEAK that takes its
// resistance from them joins the layers (nothing said, water crosses).
TEST(ResultsTable, AquitardDataNoElementReadsAreSaidAtTheSolve) {
  for (const Cd o : kOrigins) {
    for (const bool element : {false, true}) {
      SCOPED_TRACE(std::string(element ? "with VARE LEAK" : "aquitard data alone") + (o == kOrigins[0] ? "" : " (map)"));
      Lines s = {"AQUI", "PERM 10", "THIC 8", "BASE 12", "LAYE 2", "PERM 20", "THIC 10", "BASE 0", "LAYE 1", "RETU",
                 "REFE", "LAYE 2", At(o, 10000, 0) + " 40", "LAYE 1", At(o, 10000, 0) + " 40", "RETU",
                 "POLY", "INPUT BIG", At(o, -20000, -20000), At(o, 20000, -20000), At(o, 20000, 20000),
                 At(o, -20000, 20000), "RETU", "ATAR", "POLY BIG", "LAYE 1", "BOTT", "LRES", At(o, 0, 0) + " 1000",
                 At(o, 1000, 0) + " 1000", At(o, 0, 1000) + " 1000", "RETU"};
      if (element) {
        s.insert(s.end(), {"POLY", "INPUT /SM", At(o, -500, -500), At(o, 500, -500), At(o, 500, 500), At(o, -500, 500),
                           "RETU", "VARE", "LAYE 1", "BOTT", "LEAK POLY", "/SM " + At(o, 0, 0), "/SM " + At(o, 300, 0),
                           "/SM " + At(o, 0, 300), "RETU"});
      }
      s.insert(s.end(), {"WELL", "LAYE 2", "GIVE", At(o, 0, 0) + " 1000 0.3", "RETU", "LAYE 1", "SOLV", "CHEC",
                         "LAYE 1", "NDIS " + At(o, 100, -400) + " " + At(o, 100, 400), "RETU"});
      const Lines out = Session(s);
      std::string said;
      for (const std::string& l : out)
        if (l.rfind(solver_msg::kUnread1, 0) == 0) said = l;
      const std::vector<Flux> f = Fluxes(out);
      ASSERT_EQ(f.size(), 1u);
      if (element) {
        EXPECT_TRUE(said.empty()) << said;
        EXPECT_GT(std::abs(f[0].q), 1.0) << "no water passes between the layers";
      } else {
        EXPECT_TRUE(Has(said, "LRES OF POLYGON 1 (BIG) BETWEEN LAYERS 1 AND 2 FEED NO ELEMENT")) << said;
        EXPECT_EQ(f[0].q, 0.0);
      }
      if (o == kOrigins[0])
        std::printf("  aquitard LRES %-22s layer 1 across x = 100: %10.4f, %s\n", element ? "with VARE LEAK" : "alone",
                    f[0].q, said.empty() ? "nothing said" : "said at the solve");
    }
  }
  std::printf("left out: RRES, FHEA and MRES with and without VARE RESI/MRES and well area elements (the same "
              "rule per kind; LRES is the kind that joins layers)\n");
}

// [SECTION] The solve's accuracy lines
// Two zones of k 5 and 2 sharing a side in an unconfined layer: ITER with one pass and an accuracy
// below what one pass reaches prints its error lines and says that it stopped short of it.
TEST(ResultsTable, TheSolvesAccuracyLinesAreMetOrTheSolveSaysSo) {
  for (const Cd o : kOrigins) {
    Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25"};
    for (const std::string& l : kKinds[6].lines)
      if (l != "AQUI") s.push_back(Placed(o, l));
    s.insert(s.end(), {"GIVE", "UNIF 0.02 0", "RETU", "REFE", At(o, -3000, 0) + " 18", "RETU"});
    for (const char* iter : {"SOLV", "ITER 1E-9 1"}) {
      SCOPED_TRACE(std::string(iter) + (o == kOrigins[0] ? "" : " (map)"));
      Lines t = s;
      t.push_back(iter);
      const Lines out = Session(t);
      double maxError = -1.0, accuracy = -1.0;
      bool said = false;
      for (const std::string& l : out) {
        if (l.rfind("DOUBLET ITER:MAX ER,AV ER,ACC", 0) == 0) {
          double average = 0.0;
          ASSERT_EQ(std::sscanf(l.c_str() + 30, "%lf %lf %lf", &maxError, &average, &accuracy), 3) << l;
        }
        said = said || l.rfind(solver_msg::kMaxIterations1, 0) == 0 || l.rfind(solver_msg::kNoChange1, 0) == 0;
        EXPECT_NE(l.rfind(solver_msg::kDryLayer1, 0), 0u) << l;
      }
      ASSERT_GE(maxError, 0.0);
      EXPECT_TRUE(maxError <= accuracy || said) << maxError << " above " << accuracy << ", unsaid";
      if (o == kOrigins[0])
        std::printf("  %-12s max error %.3e accuracy %.3e%s\n", iter, maxError, accuracy, said ? "  said short" : "");
    }
  }
  std::printf("left out: the heads of a solve (no tolerance is stated for them beyond the accuracy lines)\n");
}

}  // namespace results_table_test
}  // namespace engine
