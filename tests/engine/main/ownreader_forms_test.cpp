// Rows that their own readers read (a head line sink's FCHA row, on its line or the next, the
// main menu's REFE x y h, an MRES point after rows, TRACE's start row), each written the ways tools write a row, typed and CALLed, against
// the decimal-point form: the same solution file, or a refusal naming the line (and the word) with
// the solution the model gives without the row. What it leaves out, and why, it prints.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/shell/cmdline.hpp"
#include "tests/support/ownlinesession.hpp"
#include "tests/support/scriptfile.hpp"

namespace engine {
namespace ownreader_forms_test {

using Lines = std::vector<std::string>;
using testing_support::JoinLines;
using testing_support::Said;

const Lines kModel = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1",
                      "RETU", "GIVE", "UNIF 0.1 0", "RETU", "REFE", "LAYE 2", "-2000 0 48", "LAYE 1", "-2000 0 50",
                      "RETU", "POLY", "INPUT SQ", "-1500 -1500", "1500 -1500", "1500 1500", "-1500 1500", "INPUT WB",
                      "170 180", "240 175", "235 230", "175 235", "RETU"};
const Lines kSave = {"SOLV", "SAVE S rf.sol"};

// A row's place: the lines before it, the words on its line before and after its numbers, the lines
// after it, and the session without the row (and what belongs to it).
struct Place {
  const char* name;
  Lines before;
  std::string head;  // the command on the row's line ("" for a line of its own)
  Lines numbers;     // whole numbers: a form writes number k as k.5 or k,5
  std::string tail;  // a word after the numbers (TRACE's command)
  Lines after;
  Lines without;
  const char* shown = nullptr;  // lines of the session compared as well (the solution holds no pathline)
  bool follows = false;  // a refused row's further lines are said too (an MRES point's table)
};

const Place kPlaces[] = {
    {"line_sink_head_change", JoinLines({kModel, {"LINE", "HEAD", "100 -200 100 200 49", "FCHA 1"}}), "",
     {"110", "-200", "110", "200", "48"}, "", JoinLines({{"RETU"}, kSave}),
     JoinLines({kModel, {"LINE", "HEAD", "100 -200 100 200 49", "RETU"}, kSave})},
    {"line_sink_head_change_on_its_line", JoinLines({kModel, {"LINE", "HEAD", "100 -200 100 200 49"}}), "FCHA 1",
     {"110", "-200", "110", "200", "48"}, "", JoinLines({{"RETU"}, kSave}),
     JoinLines({kModel, {"LINE", "HEAD", "100 -200 100 200 49", "RETU"}, kSave})},
    {"reference_on_the_main_menus_line", kModel, "REFE", {"-2500", "0", "51"}, "", JoinLines({{"RETU"}, kSave}),
     JoinLines({kModel, {"REFE", "RETU"}, kSave})},
    {"multi_resistance_point_after_rows", JoinLines({kModel, {"ATAR", "BOTT", "POLY SQ", "RRES", "0 0 100", "MRES"}}),
     "", {"20", "20"}, "", JoinLines({{"1000 30", "RETU", "RETU", "RETU"}, kSave}),
     JoinLines({kModel, {"ATAR", "BOTT", "POLY SQ", "RRES", "0 0 100", "RETU", "RETU"}, kSave}), nullptr, true},
    {"trace_start_row", JoinLines({kModel, kSave, {"TRAC", "CURS OFF", "STAR"}}), "", {"-250", "-100"}, "TRAC",
     {"RETU", "RETU"}, JoinLines({kModel, kSave, {"TRAC", "CURS OFF", "STAR", "RETU", "RETU"}}), "X,Y,Z"},
};

const char* const kLeftOut[] = {
    "a semicolon row with an empty first cell, and a header above, where the row stands on its command's line: "
    "the line begins with the command",
    "STRI INPU: its line takes a key, no numbers (its word past the key: rows_test string_input_with_a_word_past_its_key)",
    "WARE WELL's well row: not yet; its rows are in rows_test's RowTable places (well_area_element_wells), with "
    "their header and other lines",
    "a string's positions and CURE's condition rows: in rows_test's RowTable places, with their header and other lines",
};

struct Form {
  std::string name;
  std::string row;   // the row's text
  std::string word;  // what the refusal names ("" for a form taken as the decimal-point one)
  bool headerAbove = false;
};

std::string Join(const Lines& words, const std::string& between) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : between) + w;
  return out;
}

std::vector<Form> Forms(const Place& p) {
  const Lines& n = p.numbers;
  const std::string tail = p.tail.empty() ? "" : " " + p.tail;
  const int shift = p.head.empty() ? 0 : static_cast<int>(std::count(p.head.begin(), p.head.end(), ' ')) + 1;
  std::vector<Form> forms;
  for (std::size_t k = 0; k < n.size(); ++k) {
    Lines point = n, comma = n;
    point[k] += ".5";
    comma[k] += ",5";
    const std::string at = std::to_string(k + 1 + shift);
    forms.push_back({"decimal point in number " + at, Join(point, " ") + tail, ""});
    forms.push_back({"decimal comma in number " + at, Join(comma, " ") + tail,
                     cmdline_msg::kDecimalComma1 + at + cmdline_msg::kDecimalComma2 + comma[k]});
  }
  Lines lastComma = n;
  lastComma.back() += ",5";
  forms.push_back({"decimal comma among tabs", Join(lastComma, "\t") + (p.tail.empty() ? "" : "\t" + p.tail),
                   cmdline_msg::kDecimalComma1 + std::to_string(n.size() + shift) + cmdline_msg::kDecimalComma2 + lastComma.back()});
  forms.push_back({"tabs", Join(n, "\t") + (p.tail.empty() ? "" : "\t" + p.tail), ""});
  forms.push_back({"a number too many", Join(n, " ") + " 7" + tail,
                   cmdline_msg::kSurplus1 + std::to_string(n.size() + 1 + shift)});
  forms.push_back({"an empty last cell", Join(n, ",") + (p.tail.empty() ? "" : "," + p.tail) + ",", cmdline_msg::kEmptyLast});
  forms.push_back({"semicolons", Join(n, ";") + (p.tail.empty() ? "" : ";" + p.tail), " "});
  if (p.head.empty()) {
    forms.push_back({"a semicolon row with an empty first cell", ";" + Join(n, ";") + (p.tail.empty() ? "" : ";" + p.tail),
                     cmdline_msg::kNumberComment});
    forms.push_back({"a header above", Join(n, " ") + tail, "", true});
  }
  return forms;
}

Lines ShownLines(const Said& s, const char* shown) {
  Lines out;
  if (shown == nullptr) return out;
  for (const std::string& l : s.out)
    if (l.find(shown) != std::string::npos) out.push_back(l);
  return out;
}

TEST(OwnReaderRows, EachFormIsTheDecimalPointFormOrRefusedNamingItsLine) {
  const auto start = std::chrono::steady_clock::now();
  int runs = 0;
  for (const Place& p : kPlaces) {
    for (const bool called : {false, true}) {
      const auto session = [&](const Lines& lines, std::string& saved) {
        std::filesystem::remove("rf.sol");
        const Said s = testing_support::OwnLineSession(lines, called);
        saved = testing_support::ReadFile("rf.sol");
        ++runs;
        return s;
      };
      std::string asWritten, without;
      const Said base = session(JoinLines({p.before, {(p.head.empty() ? "" : p.head + " ") + Join(p.numbers, " ") +
                                                      (p.tail.empty() ? "" : " " + p.tail)}, p.after}), asWritten);
      const Said none = session(p.without, without);
      ASSERT_TRUE(base.refusals.empty()) << p.name << ": " << testing::PrintToString(base.refusals);
      ASSERT_FALSE(asWritten.empty()) << p.name;
      for (const Form& f : Forms(p)) {
        SCOPED_TRACE(std::string(p.name) + ": " + f.name + (called ? ", CALLed" : ", typed"));
        const std::string line = (p.head.empty() ? "" : p.head + (f.row[0] == ',' ? "" : " ")) + f.row;
        const Lines lines = JoinLines({p.before, f.headerAbove ? Lines{"Xa Yb Vc"} : Lines{}, {line}, p.after});
        std::string saved;
        const Said s = session(lines, saved);
        const int at = static_cast<int>(p.before.size() + (f.headerAbove ? 2 : 1));
        const std::string named = testing_support::NamedLine(called, at);
        if (f.word.empty()) {
          // Taken: a header above is said by name, nothing else.
          const Lines said = f.headerAbove ? Lines{testing_support::NamedLine(called, at - 1) + cmdline_msg::kHeaderRow}
                                           : Lines{};
          EXPECT_EQ(s.refusals, said);
          if (f.name.rfind("decimal point", 0) != 0) {
            EXPECT_TRUE(saved == asWritten) << "the solution files differ";
            EXPECT_EQ(ShownLines(s, p.shown), ShownLines(base, p.shown));
          }
          continue;
        }
        // Refused naming its line and word; the model is the one without the row.
        const std::size_t said = p.follows ? 2 : 1;
        EXPECT_EQ(s.refusals.size(), said) << testing::PrintToString(s.refusals);
        if (s.refusals.size() != said) continue;
        EXPECT_EQ(s.refusals[0].rfind(named, 0), 0u) << s.refusals[0];
        EXPECT_NE(s.refusals[0].find(f.word), std::string::npos) << s.refusals[0];
        EXPECT_TRUE(saved == without) << "the solution files differ from the model's without the row";
        EXPECT_EQ(ShownLines(s, p.shown), ShownLines(none, p.shown));
      }
    }
  }
  for (const char* l : kLeftOut) std::printf("left out: %s\n", l);
  std::printf("own-reader rows: %d sessions, %.1f s\n", runs,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace ownreader_forms_test
}  // namespace engine
