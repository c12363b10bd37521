// Line sink strings with a piece a hair long (a doubled vertex): the piece is merged with its
// neighbours, said once naming it, whatever order the pieces come in and wherever the model lies,
// and the heads are those of the string without it; a lone piece too short for single precision
// is refused naming it, and a line sink the field cannot take is refused at the solve, never
// solved to NaN. The instrument at the end runs strings of head and given line sinks with pieces
// of 1E-13 m to 1 m among pieces of 100 m, at the origin and at map coordinates, against the same
// string without the short piece.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/aquifer/linesink.hpp"
#include "engine/model/field.hpp"
#include "engine/shell/origin.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"
#include "tests/support/freshsession.hpp"

namespace engine {
namespace linesinkpieces_test {

using Cd = std::complex<double>;
using Cf = std::complex<float>;
using Lines = std::vector<std::string>;
using testing_support::FreshSession;
using testing_support::CountPrefix;
using testing_support::JoinedText;

const Cd kOrigin(0.0, 0.0);
const Cd kMap(4.5e5, 5.7e6);

// A number with the digits a double carries, as a data word.
std::string Word(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}
std::string At(Cd o, Cd z) { return Word(o.real() + z.real()) + " " + Word(o.imag() + z.imag()); }

// A piece from a to b of the string, typed at a model placed at o.
struct Piece {
  Cd a, b;
};
std::string PieceLine(Cd o, const Piece& p, const std::string& values) {
  return At(o, p.a) + " " + At(o, p.b) + " " + values;
}

// One confined layer, k 10, H 20; head 50 at (-1200, 300); the pieces as line sinks of `keyword`
// with `values`, in the order given; then a solve.
Lines Model(Cd o, const std::vector<Piece>& pieces, const std::string& keyword, const std::string& values) {
  Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", At(o, {-1200, 300}) + " 50", "RETU", "LINE",
             keyword};
  for (const Piece& p : pieces) s.push_back(PieceLine(o, p, values));
  s.insert(s.end(), {"RETU", "SOLV"});
  return s;
}

const Cd kProbes[] = {{100, 300}, {250, 300}, {100, 371}, {-150, 0}, {400, 600}};

std::vector<double> Heads(Cd o) {
  std::vector<double> v;
  for (const Cd p : kProbes) v.push_back(HeadAtD(1, ToView(o + p)));
  return v;
}

// [SECTION] The river of the report: a piece e long at x = 100 between two pieces

// The river at head 47 from (-180, 372) to (400, 372) with a piece e long at x = 100 (none for e < 0).
std::vector<Piece> River(double e) {
  if (e < 0.0) return {{{-180, 372}, {100, 372}}, {{100, 372}, {400, 372}}};
  return {{{-180, 372}, {100, 372}}, {{100, 372}, {100 + e, 372}}, {{100 + e, 372}, {400, 372}}};
}

struct PieceCase {
  const char* name;
  double e;
};

class DoubledVertex : public testing::TestWithParam<PieceCase> {};

// Without the merge a 0.1 mm piece moves the head 450 m off by 0.13 m, a 10 um piece 0.05 m, and a
// piece of 1 um or less makes every head NaN (at map coordinates 1E-13 m was voided as zero length).
TEST_P(DoubledVertex, IsMergedSaidOnceAndSolvesToTheRiverWithoutIt) {
  const PieceCase& c = GetParam();
  for (const Cd o : {kOrigin, kMap}) {
    const std::string what = std::string(c.name) + (o == kOrigin ? " at the origin" : " at map coordinates");
    FreshSession(Model(o, River(-1.0), "HEAD", "47"));
    const std::vector<double> want = Heads(o);
    const Lines out = FreshSession(Model(o, River(c.e), "HEAD", "47"));
    EXPECT_EQ(CountPrefix(out, "+++LINE-SINK AT "), 1) << what << "\n" << JoinedText(out);
    EXPECT_EQ(CountPrefix(out, "+++"), 1) << what << "\n" << JoinedText(out);
    EXPECT_NE(JoinedText(out).find("(1/1000 OF LINE-SINK 1 BESIDE IT): MERGED WITH ITS NEIGHBOURS, WHICH MEET AT"),
              std::string::npos)
        << what << "\n" << JoinedText(out);
    EXPECT_EQ(LinesinkArrays.lsCount, 2) << what;
    EXPECT_EQ(LinesinkArrays.lsEnd(1), LinesinkArrays.lsStart(2)) << what;
    const std::vector<double> got = Heads(o);
    for (std::size_t i = 0; i < got.size(); ++i) {
      ASSERT_TRUE(std::isfinite(got[i])) << what;
      EXPECT_NEAR(got[i], want[i], 1e-5) << what << " at " << kProbes[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pieces, DoubledVertex,
                         testing::Values(PieceCase{"1 mm", 1e-3}, PieceCase{"0.1 mm", 1e-4}, PieceCase{"10 um", 1e-5},
                                         PieceCase{"1 um", 1e-6}, PieceCase{"1E-13 m", 1e-13}, PieceCase{"none", 0.0}),
                         [](const testing::TestParamInfo<PieceCase>& info) {
                           std::string n;
                           for (const char ch : std::string(info.param.name)) n += std::isalnum(ch) ? ch : '_';
                           return n;
                         });

// The short piece may come first, last or reversed: the same two line sinks meeting at one point.
// A piece of 1 cm typed first is held until a line sink beside it comes (then merged, the numbers
// after it one lower); one of 0.1 mm typed first is too short to hold alone (refused), and the
// pieces typed later meet where it began.
TEST(DoubledVertexOrder, AnyOrderAndDirectionGivesTheRiverWithoutThePiece) {
  for (const double e : {1e-2, 1e-4}) {
    const Piece p{{-180, 372}, {100, 372}}, s{{100, 372}, {100 + e, 372}}, n{{100 + e, 372}, {400, 372}};
    const Piece sr{s.b, s.a}, nr{n.b, n.a};
    const bool held = e > 2e-3;
    const struct {
      const char* name;
      std::vector<Piece> pieces;
      bool first;
    } cases[] = {
        {"piece, short, piece", {p, s, n}, false}, {"short first", {s, p, n}, true},
        {"short last", {p, n, s}, false},         {"reversed", {nr, sr, Piece{p.b, p.a}}, false},
        {"short first, reversed", {sr, nr, p}, true},
    };
    for (const Cd o : {kOrigin, kMap}) {
      FreshSession(Model(o, River(-1.0), "HEAD", "47"));
      const std::vector<double> want = Heads(o);
      for (const auto& c : cases) {
        const std::string what = std::string(c.name) + ", piece " + Word(e) +
                                 (o == kOrigin ? " at the origin" : " at map coordinates");
        const Lines out = FreshSession(Model(o, c.pieces, "HEAD", "47"));
        const std::string said = JoinedText(out);
        EXPECT_EQ(CountPrefix(out, "+++"), 1) << what << "\n" << said;
        EXPECT_EQ(said.find("NUMBERED ONE LOWER") != std::string::npos, c.first && held) << what << "\n" << said;
        EXPECT_EQ(said.find("ENTRY VOID") != std::string::npos, c.first && !held) << what << "\n" << said;
        ASSERT_EQ(LinesinkArrays.lsCount, 2) << what;
        const LinesinkArraysData& a = LinesinkArrays;
        EXPECT_TRUE(a.lsEnd(1) == a.lsStart(2) || a.lsStart(1) == a.lsEnd(2) || a.lsStart(1) == a.lsStart(2) ||
                    a.lsEnd(1) == a.lsEnd(2))
            << what;
        const std::vector<double> got = Heads(o);
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << what << " at " << kProbes[i];
      }
    }
  }
}

// A lone piece too short for single precision is refused naming where and how long; one of no
// length keeps its message; a piece of a few millimetres alone is taken.
TEST(ShortLinesink, ALonePieceTooShortForSinglePrecisionIsRefusedNamingIt) {
  const struct {
    const char* line;
    const char* said;  // empty: stored
  } cases[] = {
      {"100 372 100.000001 372 47 [tiny]",
       "+++LINE-SINK [tiny] AT 1.00000E+02,3.72000E+02 IS 1E-06 LONG, SHORTER THAN 0.002 (WHAT SINGLE PRECISION "
       "HOLDS THERE); ENTRY VOID+++"},
      {"100 372 100 372 47", "+++LINE-SINK OF ZERO LENGTH; ENTRY VOID+++"},
      {"100 372 100.005 372 47", ""},
  };
  for (const auto& c : cases) {
    const Lines out = FreshSession({"LINE", "HEAD", c.line, "RETU"});
    const Lines joined = testing_support::JoinWrapped(out);
    if (*c.said == '\0') {
      EXPECT_EQ(CountPrefix(out, "+++"), 0) << c.line;
      EXPECT_EQ(LinesinkArrays.lsCount, 1) << c.line;
    } else {
      EXPECT_EQ(testing_support::CountLines(joined, c.said), 1) << c.line << "\n" << JoinedText(out);
      EXPECT_EQ(LinesinkArrays.lsCount, 0) << c.line;
    }
  }
}

// FCHA giving a head line sink ends too close for single precision refuses them, naming it; the
// line sink keeps its ends.
TEST(ShortLinesink, FchaToEndsTooCloseIsRefusedNamingTheLineSink) {
  const Lines out = FreshSession({"LINE", "HEAD", "0 0 100 0 47 [river]", "FCHA 1", "100 372 100.000001 372 47", "RETU"});
  EXPECT_EQ(testing_support::CountLines(testing_support::JoinWrapped(out),
                                        "+++LINE-SINK 1 [river] AT 1.00000E+02,3.72000E+02 IS 1E-06 LONG, SHORTER THAN "
                                        "0.002 (WHAT SINGLE PRECISION HOLDS THERE); ENTRY VOID+++"),
            1)
      << JoinedText(out);
  EXPECT_EQ(LinesinkArrays.lsEnd(1), Cf(100.0f, 0.0f));
}

// A line sink whose ends coincide in single precision (as a table filled otherwise than through
// the menu may hold) is refused at the solve naming it: no head becomes NaN.
TEST(ShortLinesink, OneTheFieldCannotTakeIsRefusedAtTheSolveNamingIt) {
  FreshSession({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "-1200 300 50", "RETU", "LINE", "HEAD",
           "-180 372 100 372 47", "RETU"});
  const float head[5] = {47.0f, 0, 0, 0, 0};
  ASSERT_EQ(LsAppend(1, kLsHead, Cf(100.0f, 372.0f), Cf(100.0f, 372.0f), head, Text<16>()), 2);
  const Lines out = testing_support::RunScript({"SOLV", "STOP"});
  EXPECT_EQ(testing_support::CountLines(
                testing_support::JoinWrapped(out),
                "+++LINE-SINK 2 OF LAYER 1 AT 1.00000E+02,3.72000E+02 HAS ENDS THAT COINCIDE IN SINGLE PRECISION; "
                "NOT SOLVED+++"),
            1)
      << JoinedText(out);
  EXPECT_EQ(CountPrefix(out, "+++THE SOLUTION IS NOT A NUMBER"), 0) << JoinedText(out);
}

// [SECTION] Instrument: pieces of 1E-13 m to 1 m among pieces of 100 m
//
// A string of four pieces of 100 m bent at its vertices, with a piece e long (along the string's
// direction there) at its second vertex; head line sinks (head 47) and given ones (rate 0.02), at
// the origin and at (4.5E5, 5.7E6); against the string without the piece (its neighbours meeting
// at the vertex). Heads and discharges at points 1 m to 600 m off the joint: a merged piece gives
// the same to the last digits, a piece taken (1 cm and more, a hundredth of its neighbours and more
// beside 1 m) a model of its own, whose heads lie within a few centimetres of the string without it
// at the joint and within millimetres 50 m off.

TEST(LinesinkPiecesInstrument, ShortPiecesAgainstTheStringWithoutThem) {
  std::printf(
      "[ instrument ] left out: resistance and multi-resistance line sinks (they share the head line sinks' "
      "path through the menu), layers 2-6 (the pieces' test is per layer), FCHA (it moves one line sink and "
      "refuses one too short as the menu does)\n");
  const Cd v[] = {{-180, 300}, {-90, 343.58898943540674}, {10, 343.58898943540674}, {90, 403.58898943540674},
                  {190, 403.58898943540674}};
  const double es[] = {1e-13, 1e-9, 1e-6, 1e-4, 1e-3, 1e-2, 0.1, 1.0};
  const struct {
    const char* keyword;
    const char* values;
  } kinds[] = {{"HEAD", "47"}, {"GIVE", "0.02"}};
  const Cd probes[] = {{10, 342.5}, {10, 300}, {60, 300}, {-100, 250}, {400, 500}, {-600, -300}};
  int cases = 0;
  for (const auto& kind : kinds) {
    for (const Cd o : {kOrigin, kMap}) {
      std::vector<Piece> without;
      for (int i = 0; i < 4; ++i) without.push_back({v[i], v[i + 1]});
      FreshSession(Model(o, without, kind.keyword, kind.values));
      std::vector<double> wantHead;
      std::vector<Cd> wantDischarge;
      for (const Cd p : probes) {
        wantHead.push_back(HeadAtD(1, ToView(o + p)));
        Cd w;
        DischargeAtD(w, 1, ToView(o + p));
        wantDischarge.push_back(w);
      }
      for (const double e : es) {
        // The piece along the next piece's direction, its far end where that piece now starts.
        const Cd dir = (v[3] - v[2]) / std::abs(v[3] - v[2]);
        const Cd far = v[2] + e * dir;
        const std::vector<Piece> with = {{v[0], v[1]}, {v[1], v[2]}, {v[2], far}, {far, v[3]}, {v[3], v[4]}};
        const std::string what = std::string(kind.keyword) + ", piece " + Word(e) +
                                 (o == kOrigin ? " at the origin" : " at map coordinates");
        const Lines out = FreshSession(Model(o, with, kind.keyword, kind.values));
        const bool merged = e < 0.1 * (1.0 - 1e-6);  // a thousandth of the 100 m beside it
        ++cases;
        EXPECT_EQ(CountPrefix(out, "+++LINE-SINK AT "), merged ? 1 : 0) << what << "\n" << JoinedText(out);
        EXPECT_EQ(CountPrefix(out, "+++"), merged ? 1 : 0) << what << "\n" << JoinedText(out);
        EXPECT_EQ(LinesinkArrays.lsCount, merged ? 4 : 5) << what;
        double nearHead = 0.0, farHead = 0.0, nearFlow = 0.0, farFlow = 0.0;
        for (std::size_t i = 0; i < std::size(probes); ++i) {
          const double h = HeadAtD(1, ToView(o + probes[i]));
          Cd w;
          DischargeAtD(w, 1, ToView(o + probes[i]));
          ASSERT_TRUE(std::isfinite(h) && std::isfinite(w.real()) && std::isfinite(w.imag())) << what;
          const bool near = std::abs(probes[i] - v[2]) < 10.0;
          (near ? nearHead : farHead) = std::max(near ? nearHead : farHead, std::abs(h - wantHead[i]));
          (near ? nearFlow : farFlow) = std::max(near ? nearFlow : farFlow, std::abs(w - wantDischarge[i]));
        }
        std::printf("[ instrument ] %-4s %-6s piece %-8.3g %-6s |dh| %.2e (1 m off) %.2e (50 m and more), |dQ| %.2e %.2e\n",
                    kind.keyword, o == kOrigin ? "origin" : "map", e, merged ? "merged" : "taken", nearHead, farHead,
                    nearFlow, farFlow);
        // Merged: the string without the piece to the last digits. Taken: a model of its own, whose
        // piece adds its own condition (or extraction) at the joint.
        EXPECT_LE(nearHead, merged ? 1e-5 : 0.05) << what;
        EXPECT_LE(farHead, merged ? 1e-5 : 5e-3) << what;
        EXPECT_LE(nearFlow, merged ? 1e-6 : 1.0) << what;
        EXPECT_LE(farFlow, merged ? 1e-6 : 0.02) << what;
      }
    }
  }
  std::printf("[ instrument ] %d strings against the string without the piece\n", cases);
}

}  // namespace linesinkpieces_test
}  // namespace engine
