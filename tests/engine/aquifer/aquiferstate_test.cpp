// The aquifer menu's settings belong to the model, through whole sessions at map coordinates: the
// zone doublets' AUTO, ORDE and OVER are saved with the model and read back in a new program (a file
// written without them reads as before), and the main menu's RESE leaves those of a new program; a
// value alone typed in a later visit is the layer's, whatever zone the visit before left in force.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <complex>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/main/mainmenu.hpp"
#include "engine/model/field.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/origin.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/mapsession.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace aquiferstate_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;

const Cd kOrigins[] = {{4.5e5, 5.7e6}, {4.5e6, 5.7e6}};

Lines (*const Join)(std::initializer_list<Lines>) = testing_support::JoinLines;

// One layer in uniform flow, polygon SQ (-100..100), and its zone of conductivity 30.
const Lines kModel = {"AQUI", "PERM 10",    "THIC 20", "BASE 0",     "PORO 0.25",  "RETU",       "GIVE",
                      "UNIF 1 0", "RETU",   "REFE",    "@1000 0 50", "RETU",       "POLY",       "INPUT SQ",
                      "@-100 -100", "@100 -100", "@100 100", "@-100 100", "RETU"};
const Lines kZone = {"AQUI", "POLY SQ", "PERM @0 0 30", "RETU"};
// The four sides of SQ as doublets typed by hand.
const Lines kSides = {"DOUB", "ELEM", "@-100 -100", "@100 -100", "@100 -100", "@100 100", "@100 100", "@-100 100",
                      "@-100 100", "@-100 -100", "RETU"};
const Cd kProbes[] = {{0, 0}, {0, -99}, {0, -101}, {100.5, 0}, {150, 0}, {-300, 0}};

struct Outcome {
  Lines out;
  std::vector<double> field;  // at each probe: head, conductivity, thickness, base, porosity
  std::int32_t doublets = 0;
};

// The lines as one session at origin o, in a new program or in the engine as it stands.
Outcome Typed(const Lines& lines, Cd o, bool newProgram = true) {
  CloseConsoleUnits();
  if (newProgram) {
    testing_support::ResetEngineAsStarted();
    host::ResetHost();
  }
  host::Host().console.clear();
  Lines script;
  for (const std::string& line : lines) script.push_back(testing_support::ShiftMarks(line, o.real(), o.imag()));
  Outcome r;
  r.out = testing_support::StopSession(script);
  for (const Cd p : kProbes) {
    const Cd z = ToView(o + p);
    r.field.insert(r.field.end(), {HeadAtD(1, z), CondAtD(1, z), ThicknessAtD(1, z), BaseAtD(1, z), PorosityAtD(1, z)});
  }
  r.doublets = DoubletData.dbCount;
  return r;
}

void ExpectSameModel(const Outcome& a, const Outcome& b) {
  EXPECT_EQ(a.doublets, b.doublets);
  ASSERT_EQ(a.field.size(), b.field.size());
  for (std::size_t i = 0; i < a.field.size(); ++i) {
    EXPECT_TRUE(std::isfinite(b.field[i])) << i;
    EXPECT_NEAR(a.field[i], b.field[i], 1e-6 * (1.0 + std::fabs(b.field[i]))) << "probe " << i / 5 << " value " << i % 5;
  }
}

int Count(const Lines& out, const std::string& part) {
  int n = 0;
  for (const std::string& l : out) n += l.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// [SECTION] Saved and read in a new program
// The model typed (`before`), solved and saved; then `after` typed in that session, and in a new
// program after reading the file: the same model.
struct SavedCase {
  const char* name;
  Lines before;
  Lines after;
};
void PrintTo(const SavedCase& c, std::ostream* os) { *os << c.name; }

const Lines kAutoOff = {"AQUI", "AUTO OFF", "RETU"};

const std::vector<SavedCase>& SavedCases() {
  static const std::vector<SavedCase> cases = {
      // The zone named again: no doublets made where AUTO is off.
      {"AutoOffZoneNamedAgain", Join({kAutoOff, kModel, kZone}), Join({kZone, {"SOLV"}})},
      // Hand doublets on the zone's sides stay hand doublets: DOUB RESE removes them.
      {"AutoOffHandSidesThenDoubletReset", Join({kAutoOff, kModel, kZone, kSides}),
       {"DOUB", "RESE", "YES", "RETU", "SOLV"}},
      // AQUI RESE keeps them (the doublets of the doublet menu stay).
      {"AutoOffHandSidesThenAquiferReset", Join({kAutoOff, kModel, kZone, kSides}),
       {"AQUI", "RESE", "YES", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "AUTO OFF", "POLY SQ", "PERM @0 0 30",
        "RETU", "SOLV"}},
      // The order and overspecification typed while AUTO is off make the zone's doublets at AUTO ON.
      {"OrderWithAutoOffThenAutoOn", Join({{"AQUI", "ORDE 3", "OVER 2", "AUTO OFF", "RETU"}, kModel, kZone}),
       {"AQUI", "AUTO ON", "RETU", "SOLV"}},
      {"OrderThenTheZoneNamedAgain", Join({{"AQUI", "ORDE 2", "OVER 3", "RETU"}, kModel, kZone}),
       Join({kZone, {"SOLV"}})},
  };
  return cases;
}

class SavedAndRead : public testing::TestWithParam<SavedCase> {};

TEST_P(SavedAndRead, TheZoneDoubletSettingsComeBackWithTheModel) {
  const SavedCase& c = GetParam();
  for (const Cd& o : kOrigins) {
    SCOPED_TRACE(o.real());
    const std::string file = &o == kOrigins ? "near.sol" : "far.sol";
    const Lines saved = Join({c.before, {"SOLV", "SAVE", "S", file}});
    const Outcome typed = Typed(Join({saved, c.after}), o);
    ASSERT_EQ(Count(typed.out, "SOLUTION FILE HAS BEEN WRITTEN"), 1);
    const Outcome read = Typed(Join({{"READ", "S", file}, c.after}), o);
    ASSERT_EQ(Count(read.out, "SOLUTION FILE HAS BEEN READ"), 1);
    EXPECT_EQ(Count(read.out, "+++"), Count(typed.out, "+++"));
    EXPECT_EQ(Count(read.out, doublet_msg::kZonesKept1), Count(typed.out, doublet_msg::kZonesKept1));
    ExpectSameModel(read, typed);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedAndRead, testing::ValuesIn(SavedCases()),
                         [](const testing::TestParamInfo<SavedCase>& info) { return std::string(info.param.name); });

// A file written before the record carried the settings (its words zero) reads as it did: AUTO on,
// the zone doublets' order and overspecification those they were read with.
TEST(SavedAndRead, AFileWithoutTheSettingsReadsWithThoseOfTheZoneDoubletsRead) {
  const Cd o = kOrigins[0];
  const Lines model = Join({{"AQUI", "ORDE 3", "OVER 2", "RETU"}, kModel, kZone});
  const Outcome typed = Typed(Join({model, {"SOLV", "SAVE", "S", "m.sol"}, kZone, {"SOLV"}}), o);
  // The settings' words: a mark, AUTO, ORDE, OVER and the count of the zones' doublets.
  std::string bytes;
  {
    std::ifstream in("m.sol", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::int32_t mark[] = {0x5A4F4E45, -1, 3, 2, 4};
  const std::string words(reinterpret_cast<const char*>(mark), sizeof mark);
  const std::size_t at = bytes.find(words);
  ASSERT_NE(at, std::string::npos) << "the file carries the settings";
  EXPECT_EQ(bytes.find(words, at + 1), std::string::npos);
  bytes.replace(at, words.size(), std::string(words.size(), '\0'));
  std::ofstream("old.sol", std::ios::binary) << bytes;
  const Outcome read = Typed(Join({{"READ", "S", "old.sol"}, kZone, {"SOLV"}}), o);
  ASSERT_EQ(Count(read.out, "SOLUTION FILE HAS BEEN READ"), 1);
  EXPECT_EQ(DoubletOrder(), 3);
  EXPECT_EQ(DoubletOverspec(), 2);
  ExpectSameModel(read, typed);
}

// [SECTION] The main menu's RESE
// The settings typed, RESE, then the model: the model of a new program.
struct ResetCase {
  const char* name;
  Lines settings;
};
void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class MainReset : public testing::TestWithParam<ResetCase> {};

TEST_P(MainReset, LeavesTheZoneDoubletSettingsOfANewProgram) {
  for (const Cd o : kOrigins) {
    SCOPED_TRACE(o.real());
    const Outcome fresh = Typed(Join({kModel, kZone, {"SOLV"}}), o);
    const Outcome reset = Typed(Join({GetParam().settings, {"RESE", "YES"}, kModel, kZone, {"SOLV"}}), o);
    EXPECT_EQ(AutoDoublets(), kTrue);
    EXPECT_EQ(DoubletOrder(), kDbDefaultOrder);
    EXPECT_EQ(DoubletOverspec(), kDbDefaultOverspec);
    ExpectSameModel(reset, fresh);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MainReset,
                         testing::Values(ResetCase{"AutoOff", kAutoOff},
                                         ResetCase{"OrderAndOverspec", {"AQUI", "ORDE 1", "OVER 1", "RETU"}},
                                         ResetCase{"AllThreeWithAZone", Join({{"AQUI", "ORDE 2", "OVER 1", "AUTO OFF",
                                                                               "RETU"},
                                                                              kModel, kZone, {"SOLV"}})}),
                         [](const testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.name); });

// [SECTION] The aquifer menu's RESE
// The settings typed, a model with its zone solved, AQUI RESE, the aquifer and zone typed again: the
// model of a new program.
class AquiferMenuReset : public testing::TestWithParam<ResetCase> {};

TEST_P(AquiferMenuReset, LeavesTheZoneDoubletSettingsOfANewModel) {
  const Lines aquifer = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU"};
  for (const Cd o : kOrigins) {
    SCOPED_TRACE(o.real());
    const Outcome fresh = Typed(Join({kModel, kZone, {"SOLV"}}), o);
    const Outcome reset =
        Typed(Join({GetParam().settings, kModel, kZone, {"SOLV", "AQUI", "RESE", "YES", "RETU"}, aquifer, kZone, {"SOLV"}}), o);
    EXPECT_EQ(AutoDoublets(), kTrue);
    EXPECT_EQ(DoubletOrder(), kDbDefaultOrder);
    EXPECT_EQ(DoubletOverspec(), kDbDefaultOverspec);
    ExpectSameModel(reset, fresh);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AquiferMenuReset,
                         testing::Values(ResetCase{"AutoOff", kAutoOff},
                                         ResetCase{"OrderAndOverspec", {"AQUI", "ORDE 1", "OVER 1", "RETU"}},
                                         ResetCase{"AllThreeAndTheSystemBase",
                                                   {"AQUI", "ORDE 2", "OVER 1", "AUTO OFF", "SYSB -5", "RETU"}}),
                         [](const testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.name); });

// [SECTION] A failed solve saved
// A model saved after its last solve failed reads back as one: CHECK says that no head is the
// model's, and SOLV answers as it answered the model typed; a model solved reads back solved.
struct FailedCase {
  const char* name;
  Lines model;  // typed, its last solve failed or not
  bool failed;
};
void PrintTo(const FailedCase& c, std::ostream* os) { *os << c.name; }

class FailedSolveSaved : public testing::TestWithParam<FailedCase> {};

TEST_P(FailedSolveSaved, ReadsBackAsTheModelTyped) {
  const FailedCase& c = GetParam();
  const Lines after = {"CHEC", "HEAD @10 10", "RETU", "SOLV"};
  for (const Cd& o : kOrigins) {
    SCOPED_TRACE(o.real());
    const std::string file = std::string(c.name) + (&o == kOrigins ? "_near.sol" : "_far.sol");
    std::remove(file.c_str());
    const Outcome typed = Typed(Join({c.model, {"SAVE", "S", file}, after}), o);
    ASSERT_EQ(Count(typed.out, "SOLUTION FILE HAS BEEN WRITTEN"), 1);
    const Outcome read = Typed(Join({{"READ", "S", file}, after}), o);
    ASSERT_EQ(Count(read.out, "SOLUTION FILE HAS BEEN READ"), 1);
    // The lines after the save, and those after the read: the same words.
    const auto from = [](const Lines& out, const char* mark) {
      Lines tail;
      bool on = false;
      for (const std::string& l : out) {
        if (l.find(mark) != std::string::npos) on = true;
        else if (on && l.rfind("+++", 0) == 0) tail.push_back(l);
      }
      return tail;
    };
    EXPECT_EQ(from(read.out, "SOLUTION FILE HAS BEEN READ"), from(typed.out, "SOLUTION FILE HAS BEEN WRITTEN"));
    EXPECT_EQ(Count(read.out, "THE LAST SOLVE ENDED WITHOUT A SOLUTION"), c.failed ? 1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedSolveSaved,
    testing::Values(FailedCase{"NoLayerValues", {"WELL", "GIVE", "@0 0 100 0.3", "RETU", "SOLV"}, true},
                    FailedCase{"ALayerAddedAfterASolve",
                               Join({kModel, kZone, {"SOLV", "AQUI", "LAYE 2", "RETU", "SOLV"}}), true},
                    FailedCase{"Solved", Join({kModel, kZone, {"SOLV"}}), false}),
    [](const testing::TestParamInfo<FailedCase>& info) { return std::string(info.param.name); });

// [SECTION] The zone doublets' words of a file changed
// The file's words changed: the count of the zones' doublets past them (a hand doublet named as a
// zone's), or an order and overspecification past every table.
struct WordsCase {
  const char* name;
  std::int32_t word;   // 3 ORDE, 4 OVER, 5 the count
  std::int32_t value;
  const char* said;    // a line the read and the AQUI visit after it say
};
void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

class ChangedWords : public testing::TestWithParam<WordsCase> {};

TEST_P(ChangedWords, ReadAsTheModelSavedOrSaid) {
  const WordsCase& c = GetParam();
  const Cd o = kOrigins[1];
  const Lines hand = {"DOUB", "ELEM", "@300 -50", "@300 50", "RETU"};
  const std::string file = std::string(c.name) + ".sol", changed = std::string(c.name) + "_changed.sol";
  std::remove(file.c_str());
  const Outcome typed = Typed(Join({kModel, kZone, hand, {"SOLV", "SAVE", "S", file, "AQUI", "RETU", "SOLV"}}), o);
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::int32_t mark[] = {0x5A4F4E45, -1, kDbDefaultOrder, kDbDefaultOverspec, 4, 0};
  const std::string words(reinterpret_cast<const char*>(mark), sizeof mark);
  const std::size_t at = bytes.find(words);
  ASSERT_NE(at, std::string::npos) << "the file carries the words";
  bytes.replace(at + 4 * static_cast<std::size_t>(c.word - 1), 4, reinterpret_cast<const char*>(&c.value), 4);
  std::ofstream(changed, std::ios::binary) << bytes;
  const Outcome read = Typed({"READ", "S", changed, "AQUI", "RETU", "SOLV"}, o);
  ASSERT_EQ(Count(read.out, "SOLUTION FILE HAS BEEN READ"), 1);
  EXPECT_EQ(Count(read.out, c.said), 1);
  // The hand doublet stays the model's through the AQUI visit.
  ExpectSameModel(read, typed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedWords,
    testing::Values(WordsCase{"CountTakingTheHandDoublet", 5, 5, "DOUBLET 5 LIES ALONG NO ZONE"},
                    WordsCase{"HugeOrder", 3, 2147483647, "+++DOUBLET ORDER"},
                    WordsCase{"HugeOverspec", 4, 100000, "+++DOUBLET ORDER"}),
    [](const testing::TestParamInfo<WordsCase>& info) { return std::string(info.param.name); });

// The bytes of the solution file saved of the zone model solved at o, and at where its zone words
// begin (npos when they are not there).
std::string SavedZoneModel(const std::string& file, Cd o, std::size_t& at) {
  std::remove(file.c_str());
  Typed(Join({kModel, kZone, {"SOLV", "SAVE", "S", file}}), o);
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  const std::int32_t mark[] = {0x5A4F4E45, -1, kDbDefaultOrder, kDbDefaultOverspec};
  at = bytes.find(std::string(reinterpret_cast<const char*>(mark), sizeof mark));
  return bytes;
}

// The last solve's outcome as neither value written (0 solved, -1 none): damage, and the read fails
// saying so; the model in memory stays (its head answers as before the read). -1 reads as failed.
TEST(SolveOutcomeWord, OnlyTheTwoValuesWrittenAreRead) {
  const Cd o = kOrigins[1];
  const std::string file = "outcome.sol", changed = "outcome_changed.sol";
  std::size_t at = 0;
  std::string bytes = SavedZoneModel(file, o, at);
  ASSERT_NE(at, std::string::npos) << "the file carries the words";
  const Lines inMemory = {"WELL", "GIVE", "@0 0 100 0.3", "RETU", "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU",
                          "REFE", "@1000 0 50", "RETU", "SOLV"};
  const Lines head = {"CHEC", "HEAD @10 10", "RETU"};
  const Outcome before = Typed(Join({inMemory, head}), o);
  for (const std::int32_t value : {2, 100000, 1, -2, INT32_MIN, -1}) {
    SCOPED_TRACE(value);
    std::string damaged = bytes;
    damaged.replace(at + 20, 4, reinterpret_cast<const char*>(&value), 4);
    std::ofstream(changed, std::ios::binary) << damaged;
    const Outcome read = Typed(Join({inMemory, {"READ", "S", changed}, head}), o);
    const bool failedWord = value == -1;
    EXPECT_EQ(Count(read.out, "SOLUTION FILE HAS BEEN READ"), failedWord ? 1 : 0);
    EXPECT_EQ(Count(read.out, "+++THE SOLVE OUTCOME READ FROM THE SOLUTION FILE IS"), failedWord ? 0 : 1);
    EXPECT_EQ(Count(read.out, "THE LAST SOLVE ENDED WITHOUT A SOLUTION"), failedWord ? 1 : 0);
    if (!failedWord) {
      EXPECT_EQ(WlCountGiven(), 1) << "the model in memory stays";
      EXPECT_EQ(read.field, before.field);
    }
  }
}

// A solution read that is refused (a file of one text line, one whose solve outcome word is
// damaged, one not there) takes nothing: CHEC then says the model is not solved since it was typed
// exactly when it said so before the read (typed and never solved, or solved).
TEST(RefusedSolutionRead, LeavesTheNotSolvedWordAsItWas) {
  const Cd o = kOrigins[1];
  const std::string file = "refused.sol", damaged = "refused_outcome.sol", text = "refused_text.sol";
  std::remove("refused_missing.sol");
  std::size_t at = 0;
  std::string bytes = SavedZoneModel(file, o, at);
  ASSERT_NE(at, std::string::npos) << "the file carries the words";
  const std::int32_t two = 2;
  bytes.replace(at + 20, 4, reinterpret_cast<const char*>(&two), 4);
  std::ofstream(damaged, std::ios::binary) << bytes;
  std::ofstream(text) << "not a solution file\n";
  const Lines typed = {"WELL", "GIVE", "@0 0 100 0.3", "RETU", "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU",
                       "REFE", "@1000 0 50", "RETU"};
  struct State {
    const char* name;
    Lines lines;
    bool notSolved;
  };
  const State states[] = {{"typed, never solved", typed, true}, {"solved", Join({typed, {"SOLV"}}), false}};
  const std::string word = main_msg::kNotSolved;
  for (const State& st : states) {
    for (const std::string& read : {text, damaged, std::string("refused_missing.sol")}) {
      SCOPED_TRACE(std::string(st.name) + ", " + read);
      const Outcome before = Typed(Join({st.lines, {"CHEC", "HEAD @10 10", "RETU"}}), o);
      // Typed, a refused read asks again (the choice, or the name of a file not there): R gives up.
      const Outcome after = Typed(Join({st.lines, {"READ", "S", read, "R", "CHEC", "HEAD @10 10", "RETU"}}), o);
      EXPECT_EQ(Count(after.out, "SOLUTION FILE HAS BEEN READ"), 0);
      auto said = [&word](const Lines& out) {
        long n = 0;
        for (const std::string& l : testing_support::JoinWrapped(out)) n += l.find(word.substr(0, 40)) == 0 ? 1 : 0;
        return n;
      };
      EXPECT_EQ(said(before.out), st.notSolved ? 1 : 0);
      EXPECT_EQ(said(after.out), st.notSolved ? 1 : 0);
      EXPECT_EQ(after.field, before.field) << "the model stays as it was";
    }
  }
}

// An order typed at any size makes the doublets of the largest order the tables hold, said.
TEST(HugeOrder, TypedIsClampedAndSaid) {
  const Cd o = kOrigins[0];
  const Outcome huge = Typed(Join({{"AQUI", "ORDE 2147483647", "OVER 2147483647", "RETU"}, kModel, kZone, {"SOLV"}}), o);
  EXPECT_EQ(Count(huge.out, "+++DOUBLET ORDER"), 1);
  ExpectSameModel(huge, Typed(Join({{"AQUI", "ORDE 6", "OVER 4", "RETU"}, kModel, kZone, {"SOLV"}}), o));
}

// [SECTION] A value alone in a later visit
// The zone typed in the first visit stays in force after it; a value alone typed in a later visit
// (without POLY) is the layer's, as typed first.
struct LayerValueCase {
  const char* name;
  Lines later;  // typed alone in a later visit
  Lines first;  // the first visit's layer values with those typed later
  Lines firstAfter = {};  // typed after the zone there
};
void PrintTo(const LayerValueCase& c, std::ostream* os) { *os << c.name; }

class LayerValueInALaterVisit : public testing::TestWithParam<LayerValueCase> {};

TEST_P(LayerValueInALaterVisit, IsTheLayersAsTypedFirst) {
  const LayerValueCase& c = GetParam();
  const Lines zoneInForce = {"POLY", "INPUT SQ", "@-100 -100", "@100 -100", "@100 100", "@-100 100", "RETU",
                             "PERM @0 0 30", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", "@1000 0 50", "RETU"};
  const Lines values = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25"};
  for (const Cd o : kOrigins) {
    SCOPED_TRACE(o.real());
    const Outcome later = Typed(Join({values, zoneInForce, {"AQUI"}, c.later, {"RETU", "SOLV"}}), o);
    EXPECT_EQ(Count(later.out, "+++"), 0);
    EXPECT_EQ(LayerTable.zoneCount, 1);
    ExpectSameModel(later, Typed(Join({c.first, zoneInForce, c.firstAfter, {"SOLV"}}), o));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerValueInALaterVisit,
    testing::Values(LayerValueCase{"Conductivity", {"PERM 15"}, {"AQUI", "PERM 15", "THIC 20", "BASE 0", "PORO 0.25"}},
                    LayerValueCase{"ThicknessBasePorosity", {"THIC 25", "BASE 1", "PORO 0.3"},
                                   {"AQUI", "PERM 10", "THIC 25", "BASE 1", "PORO 0.3"}},
                    // A point typed after them still goes to the zone that holds it.
                    LayerValueCase{"AndAPointOfTheZone", {"PERM 15", "PERM @0 0 40"},
                                   {"AQUI", "PERM 15", "THIC 20", "BASE 0", "PORO 0.25"},
                                   {"AQUI", "PERM @0 0 40", "RETU"}}),
    [](const testing::TestParamInfo<LayerValueCase>& info) { return std::string(info.param.name); });

}  // namespace aquiferstate_test
}  // namespace engine
