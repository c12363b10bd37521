// Rows as tools write them, read from a command file, the one given to the host and the same file
// run through CALL: each row is taken as written, or refused naming its line (and the word or column
// at fault), right after its echo; the rows around it are read as they would be without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/given.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/arel/arel.hpp"
#include "engine/arel/arelinternal.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/main/mainmenu.hpp"
#include "engine/trace/traceinternal.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"
#include "engine/warel/warelinternal.hpp"
#include "engine/shell/origin.hpp"
#include "engine/varel/varelinternal.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace rows_test {

// A well as the model holds it: map x, discharge, radius and label.
struct Well {
  double x;
  float q;
  float radius;
  std::string label;
  bool operator==(const Well&) const = default;
};

void PrintTo(const Well& w, std::ostream* os) {
  *os << "{" << w.x << ", " << w.q << ", " << w.radius << ", '" << w.label << "'}";
}

// The rows after the two lines that enter a menu's data lines (WELL GIVE unless given; the rows are
// the file's lines 8 on), their line end, the refusals said ("@" stands for " OF rows.cmd" where a
// line of a called file is named with its file, whatever the message's length: a long one goes on in
// a second line, joined here), the wells held and, for another menu, what it holds.
struct Row {
  const char* name;
  std::vector<std::string> rows;
  const char* lineEnd;
  std::vector<std::string> said;
  std::vector<Well> wells;
  std::vector<std::string> entry = {"WELL", "GIVE"};
  std::function<std::int64_t()> held = nullptr;
  std::int64_t heldCount = 0;
  bool bom = false;  // the file begins with a byte-order mark
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

const std::string kA = "452100.5 5712200.25 400 0.3";
const std::string kB = "452200.5 5712300.25 250 0.25";
const Well kWellA{452100.5, 400.0f, 0.3f, ""};
const Well kWellB{452200.5, 250.0f, 0.25f, ""};

Well Labelled(Well w, std::string label) {
  w.label = std::move(label);
  return w;
}

const Row kRows[] = {
    // Line ends: LF, CR LF and a lone CR (old Mac text) read alike.
    {"line_feed", {kA, kB}, "\n", {}, {kWellA, kWellB}},
    {"carriage_return_line_feed", {kA, kB}, "\r\n", {}, {kWellA, kWellB}},
    {"lone_carriage_return", {kA, kB}, "\r", {}, {kWellA, kWellB}},
    {"carriage_returns_before_a_line_feed", {kA + "\r", kB + "\r\r"}, "\r\n", {}, {kWellA, kWellB}},
    // An empty line counts, whatever the line ends: CR CR is two of them, CR CR LF one.
    {"empty_line_of_lone_carriage_returns", {kA, "", "452100.5 nan 400 0.3", kB}, "\r",
     {"+++LINE 10@ CANNOT TAKE WORD 2 AS A NUMBER (nan); NOT TAKEN+++"}, {kWellA, kWellB}},
    {"empty_line_converted_twice", {kA + "\r", "\r", "452100.5 nan 400 0.3\r", kB + "\r"}, "\r\n",
     {"+++LINE 10@ CANNOT TAKE WORD 2 AS A NUMBER (nan); NOT TAKEN+++"}, {kWellA, kWellB}},
    // Empty cells: before the first comma, between two, after the last.
    {"empty_cells",
     {",452100.5,5712200.25,400,0.3", "452100.5,5712200.25,,0.3", "452100.5,5712200.25,400,", kB},
     "\n",
     {"+++LINE 8@ HAS AN EMPTY FIRST FIELD (COLUMN 1); NOT TAKEN+++",
      "+++LINE 9@ HAS AN EMPTY FIELD BETWEEN COMMAS (COLUMN 21); NOT TAKEN+++",
      "+++LINE 10@ HAS AN EMPTY LAST FIELD (COLUMN 24); NOT TAKEN+++"},
     {kWellB}},
    // A word that is no number where a number may stand, before a label or not; a further word
    // that looks like a number and is none; a further word that is no number is passed over.
    {"words_that_are_no_numbers",
     {"452100.5 5712200.25 300 nan [w2]", "452100.5 nan 400 0.3", "452100.5 5712200.25 1e+39 0.3", kA + " 0.3 inf", kA + " well",
      "1e300 5712200.25 400"},
     "\n",
     {"+++LINE 8@ CANNOT TAKE WORD 4 AS A NUMBER (nan); NOT TAKEN+++",
      "+++LINE 9@ CANNOT TAKE WORD 2 AS A NUMBER (nan); NOT TAKEN+++",
      "+++LINE 10@ CANNOT TAKE WORD 3 AS A NUMBER (1e+39); NOT TAKEN+++",
      "+++LINE 11@ HOLDS MORE NUMBERS THAN IT TAKES (WORD 5); NOT TAKEN+++",
      "+++LINE 13@ CANNOT TAKE WORD 1 AS A NUMBER (1e300); NOT TAKEN+++"},
     {kWellA}},
    {"further_word_that_looks_like_a_number", {kA + " [w] NaN"}, "\n",
     {"+++LINE 8@ CANNOT TAKE WORD 6 AS A NUMBER (NaN); NOT TAKEN+++"}, {}},
    // A first word that is no number and no command of the menu is refused by name, in every menu
    // that reads data lines; the rows after it are read.
    {"first_words_that_are_no_numbers",
     {"nan 5712200.25 400 0.3", kA, "inf 5712200.25 400 0.3", "x1 5712200.25 400 0.3", kB}, "\n",
     {"+++LINE 8@ CANNOT TAKE WORD 1 AS A NUMBER (nan); NOT TAKEN+++",
      "+++LINE 10@ CANNOT TAKE WORD 1 AS A NUMBER (inf); NOT TAKEN+++",
      "+++LINE 11@ CANNOT TAKE WORD 1 AS A NUMBER (x1); NOT TAKEN+++"},
     {kWellA, kWellB}},
    {"polygon_node_inf", {"0 0", "100 0", "inf 100", "100 100", "0 100"}, "\n",
     {"+++LINE 10@ CANNOT TAKE WORD 1 AS A NUMBER (inf); NOT TAKEN+++"}, {}, {"POLY", "INPUT SQ"},
     [] { return static_cast<std::int64_t>(BnPolygonCount()); }, 1},
    {"line_sink_first_word_nan", {"nan 0 100 0 25", "0 0 100 0 25"}, "\n",
     {"+++LINE 8@ CANNOT TAKE WORD 1 AS A NUMBER (nan); NOT TAKEN+++"}, {}, {"LINE", "HEAD"},
     [] { return static_cast<std::int64_t>(LinesinkArrays.lsCount); }, 1},
    // A header row is refused by name whatever its separator; the rows after it are read. A command
    // of the menu with words after it ends the rows as before.
    {"header_row", {"x,y,Q,r", "452100.5,5712200.25,400,0.3", kB}, "\n",
     {"+++LINE 8@ IS A HEADER ROW, NO DATA; NOT TAKEN+++"}, {kWellA, kWellB}},
    {"header_rows_of_blanks_and_tabs",
     {"x y Q r", kA, "DRAW OFF", "GIVE", "x\ty\tQ\tr", "         x           y      Q    r", kB}, "\n",
     {"+++LINE 8@ IS A HEADER ROW, NO DATA; NOT TAKEN+++", "+++LINE 12@ IS A HEADER ROW, NO DATA; NOT TAKEN+++",
      "+++LINE 13@ IS A HEADER ROW, NO DATA; NOT TAKEN+++"},
     {kWellA, kWellB}},
    {"reference_point_after_header_and_nan", {"x,y,head", "nan 500 30", "0 500 30"}, "\n",
     {"+++LINE 8@ IS A HEADER ROW, NO DATA; NOT TAKEN+++",
      "+++LINE 9@ CANNOT TAKE WORD 1 AS A NUMBER (nan); NOT TAKEN+++"},
     {}, {"REFE", "LAYE 1"}, [] { return static_cast<std::int64_t>(IsTrue(RefPoints.set(1)) ? 1 : 0); }, 1},
    // The reference menu tells its data lines from its commands after the match: a header row whose
    // first word is its command or STOP is refused there too, and the point after it is taken.
    {"reference_point_under_headers_of_its_commands", {"Return x y h", "Stop,,", "Layer,x,y", "0 500 30"}, "\n",
     {"+++LINE 8@ IS A HEADER ROW, NO DATA; NOT TAKEN+++", "+++LINE 9@ IS A HEADER ROW, NO DATA; NOT TAKEN+++",
      "+++LINE 10@ IS A HEADER ROW, NO DATA; NOT TAKEN+++"},
     {}, {"REFE", "LAYE 1"}, [] { return static_cast<std::int64_t>(IsTrue(RefPoints.set(1)) ? 1 : 0); }, 1},
    // A row of words none of which is a number is a header row unless it is a command the menu takes
    // with those words; a word longer than a keyword is the keyword only within the full name the
    // menu lists (HEADER is not HEAD, RETURNX not RETURN, GIVEN is GIVE).
    {"words_that_begin_like_keywords", {kA, "Header", "fact x", "RETURNX", "GIVEN", kB}, "\n",
     {"+++LINE 9@ CANNOT TAKE WORD 1 AS A NUMBER (Header); NOT TAKEN+++",
      "+++LINE 10@ IS A HEADER ROW, NO DATA; NOT TAKEN+++",
      "+++LINE 11@ CANNOT TAKE WORD 1 AS A NUMBER (RETURNX); NOT TAKEN+++"},
     {kWellA, kWellB}},
    {"polygon_node_header_of_blanks", {"x y", "0 0", "100 0", "100 100", "0 100"}, "\n",
     {"+++LINE 8@ IS A HEADER ROW, NO DATA; NOT TAKEN+++"}, {}, {"POLY", "INPUT SQ"},
     [] { return static_cast<std::int64_t>(BnPolygonCount()); }, 1},
    {"polygon_node_headers_of_tabs_and_keyword_letters", {"x\ty", "0 0", "100 0", "a b", "100 100", "0 100"}, "\n",
     {"+++LINE 8@ IS A HEADER ROW, NO DATA; NOT TAKEN+++", "+++LINE 11@ IS A HEADER ROW, NO DATA; NOT TAKEN+++"}, {},
     {"POLY", "INPUT SQ"}, [] { return static_cast<std::int64_t>(BnPolygonCount()); }, 1},
    // An element of several lines left short: the command at its further line ends it, said naming
    // what is dropped, and runs; the commands after it run in their menus (the well after them is
    // taken). A header row at a further line is passed over.
    {"doublet_short_of_its_second_point",
     {"452000.5 5712000.25", "452030.5 5712030.25", "452040.5 5712060.25", "RETU", "WELL", "GIVE", kA}, "\n",
     {"+++LINE 11@ ENDS AN UNFINISHED DOUBLET: ITS FIRST POINT DROPPED+++"}, {kWellA}, {"DOUB", "ELEM"},
     [] { return static_cast<std::int64_t>(DoubletData.dbCount); }, 1},
    {"doublet_points_around_a_header_row",
     {"452000.5 5712000.25", "x y", "452030.5 5712030.25", "RETU", "WELL", "GIVE", kA}, "\n",
     {"+++LINE 9@ IS A HEADER ROW, NO DATA; NOT TAKEN+++"}, {kWellA}, {"DOUB", "ELEM"},
     [] { return static_cast<std::int64_t>(DoubletData.dbCount); }, 1},
    {"area_element_short_of_its_strength",
     {"452000.5 5712000.25", "452030.5 5712000.25", "452030.5 5712030.25", "452000.5 5712030.25", "RETU", "WELL",
      "GIVE", kA},
     "\n", {"+++LINE 12@ ENDS AN UNFINISHED AREA ELEMENT: ITS 4 CORNERS DROPPED+++"}, {kWellA}, {"AREL", "GIVE"},
     [] { return static_cast<std::int64_t>(ArelData.narel); }, 0},
    {"area_element_short_of_corners", {"452000.5 5712000.25", "452030.5 5712000.25", "RETU", "WELL", "GIVE", kA}, "\n",
     {"+++LINE 10@ ENDS AN UNFINISHED AREA ELEMENT: ITS 2 CORNERS DROPPED+++"}, {kWellA}, {"AREL", "GIVE"},
     [] { return static_cast<std::int64_t>(ArelData.narel); }, 0},
    {"transient_well_short_of_its_second_line", {"452100.5 5712200.25", "GIVE", kB}, "\n",
     {"+++LINE 9@ ENDS AN UNFINISHED TRANSIENT WELL: ITS FIRST LINE DROPPED+++"}, {kWellB}, {"WELL", "TWEL"}},
    {"line_sinks_short_of_their_ends",
     {"452000.5 5712000.25", "GIVE", "452000.5 5712000.25", "452030.5 5712000.25", "RETU", "WELL", "GIVE", kA}, "\n",
     {"+++LINE 9@ ENDS AN UNFINISHED LINE SINK: ITS FIRST END DROPPED+++",
      "+++LINE 12@ ENDS AN UNFINISHED LINE SINK: ITS ENDS DROPPED+++"},
     {kWellA}, {"LINE", "HEAD"}, [] { return static_cast<std::int64_t>(LinesinkArrays.lsCount); }, 0},
    {"storage_varel_short_of_its_step_lines", {"/sq 4 4", "0.1 1", "x y", "0.2 2", "RETU", "WELL", "GIVE", kA}, "\n",
     {"+++LINE 18@ IS A HEADER ROW, NO DATA; NOT TAKEN+++",
      "+++LINE 20@ ENDS AN UNFINISHED STORAGE VAREL: ITS 3 LINES DROPPED+++"},
     {kWellA},
     {"POLY", "INPUT /sq", "0 0", "10 0", "10 10", "0 10", "RETU", "NSTE 2", "VARE", "STOR POLY"},
     [] { return static_cast<std::int64_t>(VarelTables.storageCount); }, 0},
    // A line refused between the lines of an element (a first word that is no number, a mistyped
    // word, an empty field, a number too many, a bad label) is passed over as a header row is: the
    // element goes on and the lines after it pair as typed.
    {"doublets_around_refused_lines",
     {"0 0", "nan 5", "200 0", "400 0", "600,,0", "600 0", "800 0", "8000 0 1", "1000 0", "RETU", "WELL", "GIVE", kA}, "\n",
     {"+++LINE 9@ CANNOT TAKE WORD 1 AS A NUMBER (nan); NOT TAKEN+++",
      "+++LINE 12@ HAS AN EMPTY FIELD BETWEEN COMMAS (COLUMN 5); NOT TAKEN+++",
      "+++LINE 15@ HOLDS MORE NUMBERS THAN IT TAKES (WORD 3); NOT TAKEN+++"},
     {kWellA}, {"DOUB", "ELEM"}, [] { return static_cast<std::int64_t>(DoubletData.dbCount); }, 3},
    {"doublet_around_empty_and_comment_lines", {"0 0", "", "* the second point", "200 0"}, "\n", {}, {}, {"DOUB", "ELEM"},
     [] { return static_cast<std::int64_t>(DoubletData.dbCount); }, 1},
    {"area_elements_corner_by_corner_around_refused_lines",
     {"50 50", "nan 1", "70 50", "70 70", "Retrn", "50 70", "10 49", "150 50", "170 50", "170 nan", "170 70",
      "150 70", "10 48 [a", "10 48"},
     "\n",
     {"+++LINE 9@ CANNOT TAKE WORD 1 AS A NUMBER (nan); NOT TAKEN+++",
      "+++LINE 12@ CANNOT TAKE WORD 1 AS A NUMBER (Retrn); NOT TAKEN+++",
      "+++LINE 17@ CANNOT TAKE WORD 2 AS A NUMBER (nan); NOT TAKEN+++",
      "+++LINE 20@ HAS A LABEL WITHOUT ITS PAIR OF BRACKETS (WORD 3); NOT TAKEN+++"},
     {}, {"AREL", "RESI"}, [] { return static_cast<std::int64_t>(ArelData.narel); }, 2},
    {"line_sinks_line_by_line_around_refused_lines",
     {"452000.5 5712000.25", "x,y", "nan 1", "452030.5 5712000.25", "25,", "25", "452000.5 5712100.25", "452030.5 5712100.25",
      "-", "26"},
     "\n",
     {"+++LINE 9@ IS A HEADER ROW, NO DATA; NOT TAKEN+++",
      "+++LINE 10@ CANNOT TAKE WORD 1 AS A NUMBER (nan); NOT TAKEN+++",
      "+++LINE 12@ HAS AN EMPTY LAST FIELD (COLUMN 3); NOT TAKEN+++",
      "+++LINE 16@ CANNOT TAKE WORD 1 AS A NUMBER (-); NOT TAKEN+++"},
     {}, {"LINE", "HEAD"}, [] { return static_cast<std::int64_t>(LinesinkArrays.lsCount); }, 2},
    {"transient_well_around_a_refused_line", {"452100.5 5712200.25", "nan 1", "400 0.3 0", "GIVE", kB}, "\n",
     {"+++LINE 9@ CANNOT TAKE WORD 1 AS A NUMBER (nan); NOT TAKEN+++"},
     {Well{452100.5, 400.0f, 0.3f, ""}, kWellB}, {"WELL", "TWEL"}},
    {"storage_varel_around_refused_lines", {"/sq 4 4", "0.1 1", "nan 1", "0.2 2", "Given,,", "0.3 3", "RETU"}, "\n",
     {"+++LINE 18@ CANNOT TAKE WORD 1 AS A NUMBER (nan); NOT TAKEN+++",
      "+++LINE 20@ IS A HEADER ROW, NO DATA; NOT TAKEN+++"},
     {},
     {"POLY", "INPUT /sq", "0 0", "10 0", "10 10", "0 10", "RETU", "NSTE 2", "VARE", "STOR POLY"},
     [] { return static_cast<std::int64_t>(VarelTables.storageCount); }, 1},
    // A row short of the numbers due is refused naming what it holds, at an element's first line or
    // a further one; the element goes on. A row without its optional values is whole.
    {"rows_short_of_their_numbers", {"50", "452100.5 5712200.25", kA, "452200.5 5712300.25 250"}, "\n",
     {"+++LINE 8@ HOLDS 1 NUMBER(S) WHERE 3 ARE DUE; NOT TAKEN+++",
      "+++LINE 9@ HOLDS 2 NUMBER(S) WHERE 3 ARE DUE; NOT TAKEN+++"},
     {kWellA, Well{452200.5, 250.0f, 0.3f, ""}}},
    {"head_well_short_of_its_radius", {"1 2", "452100.5 5712200.25 25", "452100.5 5712200.25 25 0.3"}, "\n",
     {"+++LINE 8@ HOLDS 2 NUMBER(S) WHERE 4 ARE DUE; NOT TAKEN+++",
      "+++LINE 9@ HOLDS 3 NUMBER(S) WHERE 4 ARE DUE; NOT TAKEN+++"},
     {Well{452100.5, 0.0f, 0.3f, ""}}, {"WELL", "HEAD"}},  // a head well's discharge is solved for
    {"doublet_second_point_short", {"0 0", "50", "200 0"}, "\n",
     {"+++LINE 9@ HOLDS 1 NUMBER(S) WHERE 2 ARE DUE; NOT TAKEN+++"}, {}, {"DOUB", "ELEM"},
     [] { return static_cast<std::int64_t>(DoubletData.dbCount); }, 1},
    {"area_element_corner_and_values_short",
     {"50 50", "70", "70 50", "70 70", "50 70", "10", "10 49"}, "\n",
     {"+++LINE 9@ HOLDS 1 NUMBER(S) WHERE 2 ARE DUE; NOT TAKEN+++",
      "+++LINE 13@ HOLDS 1 NUMBER(S) WHERE 2 ARE DUE; NOT TAKEN+++"},
     {}, {"AREL", "RESI"}, [] { return static_cast<std::int64_t>(ArelData.narel); }, 1},
    {"area_element_on_one_line_short", {"50 50 70 50 70 70 50 70", "50 50 70 50 70 70 50 70 1"}, "\n",
     {"+++LINE 8@ HOLDS 8 NUMBER(S) WHERE 9 ARE DUE; NOT TAKEN+++"}, {}, {"AREL", "GIVE"},
     [] { return static_cast<std::int64_t>(ArelData.narel); }, 1},
    {"line_sink_ends_short", {"452000.5 5712000.25", "452030.5", "452030.5 5712000.25", "25"}, "\n",
     {"+++LINE 9@ HOLDS 1 NUMBER(S) WHERE 2 ARE DUE; NOT TAKEN+++"}, {}, {"LINE", "HEAD"},
     [] { return static_cast<std::int64_t>(LinesinkArrays.lsCount); }, 1},
    {"transient_well_second_line_short", {"452100.5 5712200.25", "400", "400 0.3 0", "452200.5 5712300.25", "250 0.25 0 0.1"},
     "\n", {"+++LINE 9@ HOLDS 1 NUMBER(S) WHERE 3 ARE DUE; NOT TAKEN+++"},
     {Well{452100.5, 400.0f, 0.3f, ""}, kWellB}, {"WELL", "TWEL"}},
    {"storage_varel_step_line_short", {"/sq 4 4", "0.1 1", "0.2", "0.2 2", "0.3 3"}, "\n",
     {"+++LINE 18@ HOLDS 1 NUMBER(S) WHERE 2 ARE DUE; NOT TAKEN+++"},
     {},
     {"POLY", "INPUT /sq", "0 0", "10 0", "10 10", "0 10", "RETU", "NSTE 2", "VARE", "STOR POLY"},
     [] { return static_cast<std::int64_t>(VarelTables.storageCount); }, 1},
    {"reference_point_short", {"0 500", "0 500 30"}, "\n",
     {"+++LINE 8@ HOLDS 2 NUMBER(S) WHERE 3 ARE DUE; NOT TAKEN+++"},
     {}, {"REFE", "LAYE 1"}, [] { return static_cast<std::int64_t>(IsTrue(RefPoints.set(1)) ? 1 : 0); }, 1},
    {"input_ending_in_an_element", {"452000.5 5712000.25", "452030.5 5712000.25", "STOP"}, "\n",
     {"+++LINE 10@ ENDS AN UNFINISHED AREA ELEMENT: ITS 2 CORNERS DROPPED+++"}, {}, {"AREL", "GIVE"},
     [] { return static_cast<std::int64_t>(ArelData.narel); }, 0},
    // A layer-wide value takes one number while no polygon is current.
    {"layer_value_with_more_numbers", {"PERM 350 350 20", "THIC 20,5", "PERM 30"}, "\n",
     {"+++LINE 8@ TAKES ONE NUMBER: NO POLYGON CURRENT; NOT TAKEN+++",
      "+++LINE 9@ HOLDS A DECIMAL COMMA (WORD 2: 20,5); NOT TAKEN+++"},
     {}, {"AQUI", "LAYE 1"}, [] {
       double base = 0, conductivity = 0, thickness = 0, porosity = 0;
       Lf set = kFalse;
       AqGetLayer(1, base, conductivity, thickness, porosity, set);
       return static_cast<std::int64_t>(conductivity);
     },
     30},
    // A decimal comma ("400,5", as a decimal-comma locale writes a number) in a row of numbers
    // separated by blanks or tabs is refused naming it, whatever optional value the row takes after
    // it; rows separated by commas, with blanks or not, read their commas as separators.
    {"decimal_commas_among_blanks_and_tabs",
     {"452100.5 5712200.25 400,5", "452100.5\t5712200.25\t400,5\t[w]", "452100,5 5712200.25 400 0.3",
      "452100.5,5712200.25,400,0.3", "452200.5, 5712300.25, 250, 0.25", "452300.5,5712300.25,250,0.25 [c]"},
     "\n",
     {"+++LINE 8@ HOLDS A DECIMAL COMMA (WORD 3: 400,5); NOT TAKEN+++",
      "+++LINE 9@ HOLDS A DECIMAL COMMA (WORD 3: 400,5); NOT TAKEN+++",
      "+++LINE 10@ HOLDS A DECIMAL COMMA (WORD 1: 452100,5); NOT TAKEN+++"},
     {kWellA, kWellB, Well{452300.5, 250.0f, 0.25f, "[c]"}}},
    {"decimal_comma_in_a_canals_optional_count", {"-350 -310 -350 -290 43,5 [canal]", "-350 -310 -350 -290 43.5"}, "\n",
     {"+++LINE 8@ HOLDS A DECIMAL COMMA (WORD 5: 43,5); NOT TAKEN+++"}, {}, {"DROO", "CANA"},
     [] { return static_cast<std::int64_t>(DrCount()); }, 1},
    {"decimal_comma_in_an_area_elements_optional_thickness",
     {"90 -10 110 -10 110 10 90 10 10 28,5 [lake]", "90 -10 110 -10 110 10 90 10 10\t28,5"}, "\n",
     {"+++LINE 9@ HOLDS A DECIMAL COMMA (WORD 10: 28,5); NOT TAKEN+++",
      "+++LINE 10@ HOLDS A DECIMAL COMMA (WORD 10: 28,5); NOT TAKEN+++"},
     {}, {"AREL", "TOP", "RESI"}, [] { return static_cast<std::int64_t>(ArelData.narel); }, 0},
    {"decimal_comma_in_a_density_points_z", {"100 0 15,5", "100 0 15.5"}, "\n",
     {"+++LINE 9@ HOLDS A DECIMAL COMMA (WORD 3: 15,5); NOT TAKEN+++"}, {}, {"VDEN", "DENS 1000", "INPU"},
     [] { return static_cast<std::int64_t>(VdCount()); }, 1},
    // Lines past column 80 name their line and the column their text goes on to.
    {"long_lines", {kA + std::string(1980, ' ') + "9", kB + std::string(4000, ' ')}, "\n",
     {"+++LINE 8@ GOES ON TO COLUMN 2008, PAST COLUMN 80; NOT RUN+++"}, {kWellB}},
    // Labels: what stands between the brackets, or the line is refused.
    {"labels",
     {kA + " [north_well]", kA + " [a\tb]", kA + " [north well", kA + " ]ab[", kA + " [x] [y]", kA + " [[x]]",
      "452200.5 5712300.25 250 [r]"},
     "\n",
     {"+++LINE 10@ HAS A LABEL WITHOUT ITS PAIR OF BRACKETS (WORD 5); NOT TAKEN+++",
      "+++LINE 11@ HAS A LABEL WITHOUT ITS PAIR OF BRACKETS (WORD 5); NOT TAKEN+++",
      "+++LINE 12@ HOLDS A SECOND LABEL (WORD 6); NOT TAKEN+++",
      "+++LINE 13@ HAS A LABEL WITHOUT ITS PAIR OF BRACKETS (WORD 5); NOT TAKEN+++"},
     {Labelled(kWellA, "[north well]"), Labelled(kWellA, "[a b]"), Well{452200.5, 250.0f, 0.3f, "[r]"}}},
};

// Rows read by their own readers: a head line sink's FCHA row, an MRES point and its table, the
// optional values of area elements and storage varel steps, TRACE's start rows, REFE's LAYE line,
// a string's INPU line and VARE's GIVE rows. The same rules: taken as written, or refused naming the
// line and word, and the lines after it keep their meaning.
std::int64_t Shown(std::string_view start);
std::int64_t HeadOfFirstLineSink() { return std::lround(LinesinkArrays.lsHead(1) * 10.0f); }
const std::vector<std::string> kFcha = {"LINE", "HEAD", "400 -500 400 500 29", "FCHA 1"};
const std::vector<std::string> kSquareVarel = {"POLY",           "INPUT SQ",       "452000 5712000", "452400 5712000",
                                               "452400 5712400", "452000 5712400", "RETU",           "VARE",
                                               "POLY SQ",        "TOP",            "GIVE"};
const std::vector<std::string> kTraceStart = {"GIVE", "UNIF 0.5 0", "RETU", "REFE", "-2000 0 32", "RETU", "SOLV",
                                              "TRAC", "CURS OFF", "STAR"};
const std::vector<std::string> kMresLevel = {"POLY", "INPUT SQ", "0 0", "100 0", "100 100", "0 100", "RETU",
                                             "ATAR", "TOP", "POLY SQ", "MRES"};
std::int64_t AquitardPointsHeld() { return AquitardPoints.pointCount; }

const Row kOwnReaderRows[] = {
    {"head_change_decimal_comma", {"410 -500 410 500 28,5"}, "\n",
     {"+++LINE 10@ HOLDS A DECIMAL COMMA (WORD 5: 28,5); NOT TAKEN+++"}, {}, kFcha, HeadOfFirstLineSink, 290},
    {"head_change_decimal_comma_among_tabs", {"410\t-500\t410\t500\t28,5"}, "\r\n",
     {"+++LINE 10@ HOLDS A DECIMAL COMMA (WORD 5: 28,5); NOT TAKEN+++"}, {}, kFcha, HeadOfFirstLineSink, 290},
    {"head_change_number_too_many", {"410 -500 410 500 28 5"}, "\n",
     {"+++LINE 10@ HOLDS MORE NUMBERS THAN IT TAKES (WORD 6); NOT TAKEN+++"}, {}, kFcha, HeadOfFirstLineSink, 290},
    {"head_change_empty_last_cell", {"410,-500,410,500,28.5,"}, "\n",
     {"+++LINE 10@ HAS AN EMPTY LAST FIELD (COLUMN 22); NOT TAKEN+++"}, {}, kFcha, HeadOfFirstLineSink, 290},
    {"head_change_semicolons", {"410;-500;410;500;28,5"}, "\r",
     {"+++LINE 10@ CANNOT TAKE WORD 1 AS A NUMBER (410;-500;410;500;28); NOT TAKEN+++"}, {}, kFcha,
     HeadOfFirstLineSink, 290},
    {"head_change_under_a_header_and_a_comment", {"X1 Y1 X2 Y2 HEAD", "* the new ends", "410 -500 410 500 28.5"}, "\n",
     {"+++LINE 10@ IS A HEADER ROW, NO DATA; NOT TAKEN+++"}, {}, kFcha, HeadOfFirstLineSink, 285},
    {"head_change_on_its_line", {"FCHA 1 410 -500 410 500 28,5", "FCHA 1 410 -500 410 500 28.5 7"}, "\n",
     {"+++LINE 9@ HOLDS A DECIMAL COMMA (WORD 7: 28,5); NOT TAKEN+++",
      "+++LINE 10@ HOLDS MORE NUMBERS THAN IT TAKES (WORD 8); NOT TAKEN+++"},
     {}, {"LINE", "HEAD", "400 -500 400 500 29"}, HeadOfFirstLineSink, 290},
    // A semicolon row whose first cell is empty reads as a comment, and is said.
    {"semicolon_rows_with_an_empty_first_cell",
     {";452100.5;5712200.25;400;0,3;[w1]", " ; 452100,5 ; 5712200,25 ; 400 ;", kB, "; 400", ";;", "; a note; 1;2"}, "\n",
     {"+++LINE 8@ IS A COMMENT (;) THAT READS AS A ROW OF NUMBERS; NOT TAKEN+++",
      "+++LINE 9@ IS A COMMENT (;) THAT READS AS A ROW OF NUMBERS; NOT TAKEN+++"},
     {kWellB}},
    // The table under a refused MRES point is not read as points.
    {"multi_resistance_point_refused_with_its_table",
     {"20,5 20", "4000 10", "1000 30", "RETU", "MRES", "20 20", "1000 30", "RETU"}, "\n",
     {"+++LINE 17@ HOLDS A DECIMAL COMMA (WORD 1: 20,5); NOT TAKEN+++",
      "+++LINE 20@ ENDS THE TABLE OF A POINT NOT TAKEN: ITS 2 ROW(S) DROPPED+++"},
     {}, kMresLevel, AquitardPointsHeld, 1},
    {"multi_resistance_table_of_semicolons", {"20;20", "4000;10", "RETU", "MRES", "20 20", "1000 30", "RETU"}, "\n",
     {"+++LINE 17@ CANNOT TAKE WORD 1 AS A NUMBER (20;20); NOT TAKEN+++",
      "+++LINE 18@ CANNOT TAKE WORD 1 AS A NUMBER (4000;10); NOT TAKEN+++",
      "+++LINE 19@ ENDS THE TABLE OF A POINT NOT TAKEN: ITS 0 ROW(S) DROPPED+++"},
     {}, kMresLevel, AquitardPointsHeld, 1},
    // A word in an optional value's place is refused naming it; after every value, passed over.
    {"area_element_word_in_its_optional_values_place",
     {"90 -10 110 -10 110 10 90 10 10 25 uncertain", "90 -10 110 -10 110 10 90 10 10 25 3 uncertain"}, "\n",
     {"+++LINE 9@ CANNOT TAKE WORD 11 AS A NUMBER (uncertain); NOT TAKEN+++"}, {}, {"AREL", "TOP", "RESI"},
     [] { return static_cast<std::int64_t>(ArelData.narel); }, 1},
    {"storage_varel_step_line_with_a_word_after", {"/sq 4 4", "0.1 1 estimated", "0.2 2", "0.3 3"}, "\n", {}, {},
     {"POLY", "INPUT /sq", "0 0", "10 0", "10 10", "0 10", "RETU", "NSTE 2", "VARE", "STOR POLY"},
     [] { return static_cast<std::int64_t>(VarelTables.storageCount); }, 1},
    {"trace_start_rows_of_semicolons_and_words",
     {"250.5;-100;COOR", "250.5 -100 TRAC estimated", "250.5 -100 COOR estimated"}, "\n",
     {"+++LINE 16@ CANNOT TAKE WORD 1 AS A NUMBER (250.5;-100;COOR); NOT TAKEN+++",
      "+++LINE 17@ CANNOT TAKE WORD 4 AS A NUMBER (estimated); NOT TAKEN+++"},
     {}, kTraceStart, [] { return Shown("CURSOR POSITION (X,Y)"); }, 1},
    {"reference_layer_lines_of_words", {"LAYE X Y H", "LAYE x 0 500 31", "0 500 30"}, "\n",
     {"+++LINE 7@ IS A HEADER ROW, NO DATA; NOT TAKEN+++",
      "+++LINE 8@ CANNOT TAKE WORD 2 AS A NUMBER (x); NOT TAKEN+++"},
     {}, {"REFE"}, [] { return std::lround(RefPoints.head(1)); }, 30},
    {"string_input_with_a_word_past_its_key",
     {"INPU CREEK extra", "CU", "0 0", "25 5", "50 0", "RETURN", "INPU S2", "CU", "0 0", "25 5", "50 0", "RETURN"}, "\n",
     {"+++LINE 7@ HOLDS A WORD ITS COMMAND DOES NOT TAKE (WORD 3); NOT TAKEN+++",
      "+++LINE 8@ BELONGS TO THE STRING DROPPED; NOT TAKEN+++", "+++LINE 9@ BELONGS TO THE STRING DROPPED; NOT TAKEN+++",
      "+++LINE 10@ BELONGS TO THE STRING DROPPED; NOT TAKEN+++",
      "+++LINE 11@ BELONGS TO THE STRING DROPPED; NOT TAKEN+++"},
     {}, {"STRI"}, [] { return static_cast<std::int64_t>(StrGetNumStrings()); }, 1},
    {"varel_rows_quoted_or_with_a_decimal_comma", {"\"452015\",\"5712015\",\"-0.001\"", "452015,5 5712015 -0.001", "452015 5712015 -0.001",
      "452045 5712015 -0.001"},
     "\n",
     {"+++LINE 17@ CANNOT TAKE WORD 1 AS A NUMBER (\"452015\"); NOT TAKEN+++",
      "+++LINE 18@ HOLDS A DECIMAL COMMA (WORD 1: 452015,5); NOT TAKEN+++"},
     {}, kSquareVarel, [] { return static_cast<std::int64_t>(MlCount()); }, 2},
};

enum class Reader { kHostScript, kCall };

struct Outcome {
  std::vector<std::string> said;  // the refusals of rows
  std::vector<Well> wells;
  std::int64_t held = 0;
};

// depth: the files a CALL goes through to reach rows.cmd (calls1.cmd CALLs rows.cmd, calls2.cmd
// CALLs calls1.cmd); a refusal names the file its line is in.
Outcome RunRows(const Row& r, Reader reader, int depth = 1) {
  std::string file = r.bom ? "\xEF\xBB\xBF" : "";
  for (const char* line : {"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU"}) file += std::string(line) + r.lineEnd;
  for (const std::string& line : r.entry) file += line + r.lineEnd;
  for (const std::string& line : r.rows) file += line + r.lineEnd;
  // A STOP the session does not end at (a row taken for a command) is confirmed.
  file += std::string("RETU") + r.lineEnd + "STOP" + r.lineEnd + "YES" + r.lineEnd;
  testing_support::WriteFile("rows.cmd", file);

  host::HostState& h = host::Host();
  h.printToStdout = false;
  std::FILE* in = nullptr;
  if (reader == Reader::kHostScript) {
    in = std::fopen("rows.cmd", "rb");
    h.input = in;
  } else {
    std::string called = "rows.cmd";
    for (int d = 1; d < depth; ++d) {
      const std::string caller = "calls" + std::to_string(d) + ".cmd";
      testing_support::WriteFile(caller, std::string("* calls ") + called + r.lineEnd + "SWIT" + r.lineEnd +
                                             "CALL " + called + r.lineEnd);
      called = caller;
    }
    h.queued = {"SWIT", "CALL " + called};
  }
  host::RunSession();
  h.input = nullptr;
  if (in != nullptr) std::fclose(in);

  Outcome run;
  bool named = false;  // the error line before was a line's refusal: a further line of it goes on
  for (const std::string& e : h.errorLines) {
    if (named && e.rfind("    ", 0) == 0 && e.find_first_not_of(' ') != std::string::npos) {
      run.said.back() += " " + testing_support::TrimRight(e.substr(e.find_first_not_of(' ')));
      continue;
    }
    named = e.rfind("+++LINE ", 0) == 0;
    if (named) run.said.push_back(testing_support::TrimRight(e));
  }
  const WellArraysData& a = WellArrays;
  for (std::int32_t k = 1; k <= a.wlCount; ++k) {
    std::int32_t packed[4];
    for (std::int32_t i = 0; i < 4; ++i) packed[i] = a.wlLabel(i + 1, k);
    Label label;
    UnpackLabel(label, packed);
    run.wells.push_back({FromModel(a.wlPosition(k)).real(), a.wlDischarge(k), a.wlRadius(k), label.trimmed()});
  }
  if (r.held) run.held = r.held();
  return run;
}

class Rows : public testing::TestWithParam<std::tuple<Row, Reader>> {};

TEST_P(Rows, AreTakenAsWrittenOrRefusedNamingTheirLine) {
  const auto& [r, reader] = GetParam();
  std::vector<std::string> said;
  for (std::string s : r.said) {
    if (const std::size_t at = s.find('@'); at != std::string::npos)
      s.replace(at, 1, reader == Reader::kCall ? " OF rows.cmd" : "");
    said.push_back(s);
  }
  const Outcome run = RunRows(r, reader);
  EXPECT_EQ(run.said, said);
  ASSERT_EQ(run.wells.size(), r.wells.size()) << testing::PrintToString(run.wells);
  for (std::size_t i = 0; i < r.wells.size(); ++i) {
    EXPECT_NEAR(run.wells[i].x, r.wells[i].x, 1e-6) << i;
    EXPECT_EQ(run.wells[i].q, r.wells[i].q) << i;
    EXPECT_EQ(run.wells[i].radius, r.wells[i].radius) << i;
    EXPECT_EQ(run.wells[i].label, r.wells[i].label) << i;
  }
  EXPECT_EQ(run.held, r.heldCount);
}

INSTANTIATE_TEST_SUITE_P(Files, Rows, testing::Combine(testing::ValuesIn(kRows), testing::Values(Reader::kHostScript, Reader::kCall)),
                         [](const testing::TestParamInfo<std::tuple<Row, Reader>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Reader::kCall ? "_called" : "_given");
                         });

INSTANTIATE_TEST_SUITE_P(OwnReaders, Rows,
                         testing::Combine(testing::ValuesIn(kOwnReaderRows), testing::Values(Reader::kHostScript, Reader::kCall)),
                         [](const testing::TestParamInfo<std::tuple<Row, Reader>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Reader::kCall ? "_called" : "_given");
                         });

// Header rows as spreadsheets and tools write them over a table, whatever their first word: every
// name the element menus' banners list (and STOP), in three forms, over the data lines of each menu
// and between the lines of an element of several lines. Each is refused by name, naming its line and
// file; the rows after it are read as the block's type; nothing ends the run.
enum class HeaderForm { kFirstCellOnly, kCommas, kBlanks };

std::string HeaderRow(const std::string& word, HeaderForm form) {
  switch (form) {
    case HeaderForm::kFirstCellOnly: return word + ",,,";
    case HeaderForm::kCommas: return word + ",x,y,v";
    default: return word + " x y v";
  }
}

// The names the banners of the element menus list in angle brackets ("<ON>/<OFF>" lists two), as a
// spreadsheet's header cell writes them ("Given"), and Stop.
std::vector<std::string> BannerWords() {
  const std::string_view banners[] = {
      wells_msg::kBanner2, wells_msg::kBanner3, lsmenu_msg::kBanner2, lsmenu_msg::kBanner3, arel_msg::kBanner2,
      arel_msg::kBanner3, arel_msg::kBanner4, doublet_msg::kBanner2, doublet_msg::kBanner3, given_msg::kBanner2,
      given_msg::kBanner3, aquifer_msg::kBanner2, aquifer_msg::kBanner3, aquifer_msg::kBanner4,
      reference_msg::kBanner3, warel_msg::kBanner2, warel_msg::kBanner3, warel_msg::kBanner4, bw_msg::kBanner2,
      bw_msg::kBanner3, bw_msg::kBanner4, droot_msg::kBanner2, droot_msg::kBanner3, droot_msg::kBanner4,
      vardens_msg::kBanner2, vardens_msg::kBanner3, vardens_msg::kBanner4, aquitard_msg::kBanner2,
      aquitard_msg::kBanner3, aquitard_msg::kBanner4, aquitard_msg::kBanner5, curel_msg::kBanner2,
      curel_msg::kBanner3, curel_msg::kBanner4};
  std::vector<std::string> words = {"Stop"};
  for (const std::string_view banner : banners) {
    for (std::size_t open = banner.find('<'); open != std::string_view::npos; open = banner.find('<', open + 1)) {
      const std::string_view inside = banner.substr(open + 1, banner.find('>', open) - open - 1);
      std::size_t from = 0;
      while (from < inside.size()) {
        std::size_t to = inside.find_first_of("/ ", from);
        if (to == std::string_view::npos) to = inside.size();
        std::string name(inside.substr(from, to - from));
        for (std::size_t k = 1; k < name.size(); ++k)
          name[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[k])));
        if (!name.empty() && std::find(words.begin(), words.end(), name) == words.end()) words.push_back(name);
        from = to + 1;
      }
    }
  }
  return words;
}

// A block of data lines: the lines that enter it, the lines of its i-th element with "%" where the
// header row stands, what the model holds of the block's type, and the words its menu runs as a
// command with any word after them (INPUT B), which a header of blanks may not begin with there
// (DRAW takes only the choices its banner lists: "Draw x y v" is a header row).
struct Block {
  const char* name;
  std::vector<std::string> entry;
  std::function<std::vector<std::string>(int)> element;
  std::function<std::int64_t()> held;
  std::vector<std::string> takingWords;
};

void PrintTo(const Block& b, std::ostream* os) { *os << b.name; }

std::string At(int i, int dx, int dy = 0) {
  char text[40];
  std::snprintf(text, sizeof text, "%d.5 %d.25", 452000 + 20 * i + dx, 5712000 + dy);
  return text;
}

// The same place in whole metres, four of which and a value fit on a line.
std::string Corner(int i, int dx, int dy = 0) {
  return std::to_string(452000 + 20 * i + dx) + " " + std::to_string(5712000 + dy);
}

std::int64_t WellCount() { return WellArrays.wlCount; }

const Block kBlocks[] = {
    {"well_given", {"WELL", "GIVE"}, [](int i) { return std::vector<std::string>{"%", At(i, 0) + " 400 0.3"}; },
     WellCount, {}},
    {"well_head", {"WELL", "HEAD"}, [](int i) { return std::vector<std::string>{"%", At(i, 0) + " 25 0.3"}; },
     WellCount, {}},
    {"transient_well", {"WELL", "TWEL"},
     [](int i) { return std::vector<std::string>{"%", At(i, 0), "400 0.3 0"}; }, WellCount, {}},
    {"transient_well_between_its_lines", {"WELL", "TWEL"},
     [](int i) { return std::vector<std::string>{At(i, 0), "%", "400 0.3 0"}; }, WellCount, {}},
    {"line_sink", {"LINE", "HEAD"},
     [](int i) { return std::vector<std::string>{"%", At(i, 0) + " " + At(i, 10) + " 25"}; },
     [] { return static_cast<std::int64_t>(LinesinkArrays.lsCount); }, {}},
    {"line_sink_between_its_lines", {"LINE", "HEAD"},
     [](int i) { return std::vector<std::string>{At(i, 0), "%", At(i, 10), "25"}; },
     [] { return static_cast<std::int64_t>(LinesinkArrays.lsCount); }, {}},
    {"area_element", {"AREL", "GIVE"},
     [](int i) {
       return std::vector<std::string>{"%", Corner(i, 0) + " " + Corner(i, 10) + " " + Corner(i, 10, 10) + " " +
                                                Corner(i, 0, 10) + " 1"};
     },
     [] { return static_cast<std::int64_t>(ArelData.narel); }, {}},
    {"area_element_between_its_corners", {"AREL", "GIVE"},
     [](int i) { return std::vector<std::string>{At(i, 0), At(i, 10), "%", At(i, 10, 10), At(i, 0, 10), "1"}; },
     [] { return static_cast<std::int64_t>(ArelData.narel); }, {}},
    {"doublet", {"DOUB", "ELEM"}, [](int i) { return std::vector<std::string>{"%", At(i, 0), At(i, 10)}; },
     [] { return static_cast<std::int64_t>(DoubletData.dbCount); }, {}},
    {"doublet_between_its_points", {"DOUB", "ELEM"},
     [](int i) { return std::vector<std::string>{At(i, 0), "%", At(i, 10)}; },
     [] { return static_cast<std::int64_t>(DoubletData.dbCount); }, {}},
    // Polygons of 40 nodes at most, on circles.
    {"polygon_nodes", {"POLY"},
     [](int i) {
       std::vector<std::string> lines;
       if (i % 40 == 0) lines.push_back("INPUT P" + std::to_string(i / 40));
       const double a = 2.0 * 3.14159265358979 * (i % 40) / 40.0;
       char node[48];
       std::snprintf(node, sizeof node, "%.3f %.3f", 452000.0 + 100.0 * std::cos(a), 5712000.0 + 100.0 * std::sin(a));
       lines.push_back("%");
       lines.push_back(node);
       return lines;
     },
     [] {
       std::int64_t nodes = 0;
       for (std::int32_t p = 1; p <= BnPolygonCount(); ++p) nodes += BnVertexCount(p);
       return nodes;
     },
     {"Input"}},
};

class HeaderRows : public testing::TestWithParam<std::tuple<Block, HeaderForm>> {};

TEST_P(HeaderRows, AreRefusedByNameWhateverTheirFirstWord) {
  const auto& [block, form] = GetParam();
  Row r{block.name, {}, "\n", {}, {}, block.entry, block.held, 0};
  const std::size_t firstRow = 5 + block.entry.size() + 1;  // the number of the first row's line
  std::int64_t elements = 0;
  std::vector<std::string> words;  // the header row's first word, by the refusal said of it
  for (const std::string& word : BannerWords()) {
    const bool taking = std::find(block.takingWords.begin(), block.takingWords.end(), word) != block.takingWords.end();
    if (form == HeaderForm::kBlanks && taking) continue;
    for (const std::string& line : block.element(static_cast<int>(elements))) {
      if (line != "%") {
        r.rows.push_back(line);
        continue;
      }
      r.rows.push_back(HeaderRow(word, form));
      r.said.push_back("+++LINE " + std::to_string(firstRow + r.rows.size() - 1) +
                       " OF rows.cmd IS A HEADER ROW, NO DATA; NOT TAKEN+++");
      words.push_back(word);
    }
    ++elements;
  }
  const Outcome run = RunRows(r, Reader::kCall);
  for (std::size_t k = 0; k < r.said.size(); ++k)
    EXPECT_NE(std::find(run.said.begin(), run.said.end(), r.said[k]), run.said.end()) << words[k];
  EXPECT_EQ(run.said.size(), r.said.size()) << testing::PrintToString(run.said);
  EXPECT_EQ(run.held, elements);
}

INSTANTIATE_TEST_SUITE_P(
    Words, HeaderRows,
    testing::Combine(testing::ValuesIn(kBlocks),
                     testing::Values(HeaderForm::kFirstCellOnly, HeaderForm::kCommas, HeaderForm::kBlanks)),
    [](const testing::TestParamInfo<std::tuple<Block, HeaderForm>>& info) {
      const HeaderForm form = std::get<1>(info.param);
      return std::string(std::get<0>(info.param).name) +
             (form == HeaderForm::kFirstCellOnly ? "_first_cell_only" : form == HeaderForm::kCommas ? "_commas" : "_blanks");
    });

// The row table: every place where rows are read among an element's lines and between elements,
// in the menus of strings, curvilinear strings, storage varels, well area elements, reference points
// and the trace cursor level, besides those above. At each place ("%"): header rows of every name
// the banners list (the keywords of the main menu too), each full, cut to its keyword and prolonged,
// in the forms tools write them; and blank, tab and comment lines, "nan 1", a mistyped word, an
// empty field and a row short of its numbers. The files go round LF, CR LF, lone CR and a byte-order
// mark, typed and CALLed (through one to three files: the refusal names the innermost). Each refused
// line is said naming its line (and file), nothing else is said of a line, and the model holds
// what the rows without them give.
enum class TableForm { kBlanks, kCommas, kFirstCellOnly, kQuoted, kPandasIndex, kOtherLines };

// Every name the banners list, and the keywords of the main menu, as header cells: each full, cut to
// four letters and prolonged by "s".
std::vector<std::string> TableWords() {
  std::vector<std::string> names = BannerWords();
  const std::string_view banners[] = {string_msg::kBanner2, string_msg::kSegmentPrompt, warel_msg::kWellBanner2,
                                      warel_msg::kLevel2Banner2, main_msg::kWordTakers};
  std::vector<std::string_view> all(std::begin(banners), std::end(banners));
  all.insert(all.end(), std::begin(varel_msg::kBannerNames), std::end(varel_msg::kBannerNames));
  all.insert(all.end(), std::begin(trace_msg::kCursorBannerLines), std::end(trace_msg::kCursorBannerLines));
  auto add = [&names](std::string name) {
    while (!name.empty() && !std::isalnum(static_cast<unsigned char>(name.back()))) name.pop_back();
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return;
    for (std::size_t k = 1; k < name.size(); ++k)
      name[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[k])));
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (const std::string_view banner : all) {
    for (std::size_t open = banner.find('<'); open != std::string_view::npos; open = banner.find('<', open + 1)) {
      const std::size_t close = banner.find('>', open);
      if (close == std::string_view::npos) break;
      const std::string_view inside = banner.substr(open + 1, close - open - 1);
      for (std::size_t from = 0; from < inside.size();) {
        std::size_t to = inside.find_first_of("/ ", from);
        if (to == std::string_view::npos) to = inside.size();
        add(std::string(inside.substr(from, to - from)));
        from = to + 1;
      }
    }
  }
  for (const char* table : {main_msg::kTable1, main_msg::kTable2, main_msg::kTable3, main_msg::kTable4}) {
    const std::string_view t = table;
    for (std::size_t from = 0; from < t.size() && t[from] != '$';) {
      const std::size_t to = t.find(' ', from);
      add(std::string(t.substr(from, to - from)));
      from = to + 1;
    }
  }
  std::vector<std::string> words;
  for (const std::string& name : names) {
    words.push_back(name);
    if (name.size() > 4) words.push_back(name.substr(0, 4));
    words.push_back(name + "s");
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

std::string TableHeader(const std::string& word, TableForm form) {
  switch (form) {
    case TableForm::kBlanks: return word + " x y v";
    case TableForm::kCommas: return word + ",x,y,v";
    case TableForm::kFirstCellOnly: return word + ",,,";
    case TableForm::kQuoted: return "\"" + word + "\",\"x\",\"y\",\"v\"";
    default: return "," + word + ",x,y,v";
  }
}

// The other lines: said (true) or passed over without a word.
struct OtherLine {
  const char* text;
  bool said;
};
constexpr OtherLine kOtherLines[] = {{"", false},     {"\t", false}, {"* a note", false}, {"nan 1", true},
                                     {"Xqzw", true},   {"1,,2", true}, {"50", true}};

// A place where rows are read: a block of data lines ("%" where the row under test stands), at most
// how many elements a run takes, and what a word alone or COMM is there.
struct Place {
  Block block;
  int most = 120;
  bool comments = true;  // COMM (Comment ...) is the menu's comment there, passed over without a word
  bool commandsOnly = false;  // a word alone is a command there, a mistyped one the menu's illegal command
};

void PrintTo(const Place& p, std::ostream* os) { *os << p.block.name; }

std::string Map(double dx, double dy) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f %.2f", 452000.0 + dx, 5712000.0 + dy);
  return text;
}

// A string's curved piece, i-th of a row of them.
std::vector<std::string> CurvedPiece(int i) {
  return {Map(0.3 + 30 * i, 300.7), Map(10.1 + 30 * i, 300.2), Map(20.9 + 30 * i, 300.4)};
}

std::int64_t Shown(std::string_view start) {
  std::int64_t n = 0;
  for (const host::ConsoleLine& line : host::Host().console) n += line.text.rfind(start, 0) == 0 ? 1 : 0;
  return n;
}

const std::vector<std::string> kTwoLayers = {"AQUI", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0",
                                             "LAYE 1", "RETU"};
const std::vector<std::string> kSquare = {Map(0, 0), Map(400, 0), Map(400, 400), Map(0, 400)};

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const Place kPlaces[] = {
    {{"string_after_a_curved_piece", {"STRING"},
     [](int i) {
       return Join({{"INPU S" + std::to_string(i), "CU"}, CurvedPiece(i), {"%", "RETURN"}});
     },
     [] { return static_cast<std::int64_t>(StrGetNumStrings()); }, {"Input"}}},
    {{"string_between_its_points", {"STRING"},
     [](int i) {
       const auto piece = CurvedPiece(i);
       return std::vector<std::string>{"INPU S" + std::to_string(i), "%", "CU", piece[0], "%", piece[1], piece[2],
                                       "RETURN"};
     },
     [] { return static_cast<std::int64_t>(StrGetNumStrings()); }, {"Input"}}},
    {{"curvilinear_conditions", Join({{"STRING", "INPU LINE", "CU"}, CurvedPiece(0), {"RETURN", "RETU", "CURE"}}),
     [](int) {
       return std::vector<std::string>{"STRI LINE", "HEAD", "BOUN",   "%", Map(5, 300.5) + " 49 1",
                                       "%",         Map(15, 300.3) + " 48.5 1", "RET"};
     },
     [] { return static_cast<std::int64_t>(CuGetNumStrings()); }, {"String"}}, 60},
    {{"storage_varel_steps", Join({{"POLY", "INPUT /SQ"}, kSquare, {"RETU", "NSTE 2", "VARE", "STOR POLY"}}),
     [](int i) {
       return std::vector<std::string>{"/SQ " + Map(10 + 3 * (i % 120), 10 + 3 * (i / 120)), "%", "0.1 1", "%",
                                       "0.2 2", "0.3 3"};
     },
     [] { return static_cast<std::int64_t>(VarelTables.storageCount); }, {"Polygon"}}},
    // The nodes of varels of given strength, one a row, between which a header row runs no command.
    {{"varel_element_nodes", Join({{"POLY", "INPUT SQ"}, kSquare, {"RETU", "VARE", "POLY SQ", "TOP", "GIVE"}}),
     [](int i) { return std::vector<std::string>{"%", Map(15 + 30 * (i % 12), 15 + 30 * (i / 12)) + " -0.001"}; },
     [] { return static_cast<std::int64_t>(MlCount()); }, {"Polygon"}}},
    {{"well_area_element_wells",
     Join({kTwoLayers, {"POLY", "INPUT WB"}, kSquare, {"RETU", "WARE", "LAYE 2", "POLY WB", "WELL"}}),
     [](int i) {
       return std::vector<std::string>{"%", Map(10 + 20 * (i % 19), 10 + 20 * (i / 19)) + " 80 0.3", "RESI 1000",
                                       "BOUN 2", "RETU"};
     },
     [] { return static_cast<std::int64_t>(WaCount()); }, {"Polygon"}}},
    {{"well_area_element_boundaries",
     Join({kTwoLayers, {"POLY", "INPUT WB"}, kSquare, {"RETU", "WARE", "LAYE 2", "POLY WB", "WELL"}}),
     [](int i) {
       return std::vector<std::string>{Map(10 + 20 * (i % 19), 10 + 20 * (i / 19)) + " 80 0.3", "%", "RESI 1000", "%",
                                       "BOUN 2", "RETU"};
     },
     [] { return static_cast<std::int64_t>(WaCount()); }, {"Polygon"}}, 120, false},
    // A point a row: each layer's in turn; the model holds the last, whose head counts the rows.
    {{"reference_points", {"REFE"},
     [](int i) { return std::vector<std::string>{"LAYE 1", "%", Map(-2000, 0) + " " + std::to_string(100 + i)}; },
     [] { return static_cast<std::int64_t>(RefPoints.head(1)) - 99; }, {"File", "Tsav"}}, 120, false},
    {{"trace_start_rows",
     {"GIVE", "UNIF 0.5 0", "RETU", "REFE", Map(-2000, 0) + " 32", "RETU", "SOLV", "TRAC", "CURS OFF", "STAR"},
     [](int i) { return std::vector<std::string>{"%", Map(10 * i, 0) + " COOR"}; },
     [] { return Shown("CURSOR POSITION (X,Y)"); }, {"Cursor"}}, 120, false, true},
};

// Between varel nodes a header row of a varel word runs no command; the commands that take the
// words the banner lists run as typed (a new element's input, EXTR ON, DRAW GIVEN).
TEST(VarelNodes, HeaderRowsAreRefusedAndCommandsTakingWordsRun) {
  Row r{"varel_nodes", {}, "\n", {}, {}, Join({{"POLY", "INPUT SQ"}, kSquare, {"RETU", "VARE", "POLY SQ", "TOP", "GIVE"}})};
  r.rows = {Map(15, 15) + " -0.001", "Top x y v",   Map(45, 15) + " -0.002", "Resistance,x,y", "RESI POLY",
            "GIVE CONS POLY",         "LEAK POLY",   "EXTR ON",                "EXTR OFF",       "Lkup x y",
            "DRAW GIVEN",             "GIVE",        Map(75, 15) + " -0.001", "Give x",         Map(105, 15) + " -0.001"};
  r.held = [] { return static_cast<std::int64_t>(MlCount()); };
  const Outcome run = RunRows(r, Reader::kCall);
  const std::vector<std::string> said = {"+++LINE 18 OF rows.cmd IS A HEADER ROW, NO DATA; NOT TAKEN+++",
                                         "+++LINE 20 OF rows.cmd IS A HEADER ROW, NO DATA; NOT TAKEN+++",
                                         "+++LINE 26 OF rows.cmd IS A HEADER ROW, NO DATA; NOT TAKEN+++",
                                         "+++LINE 30 OF rows.cmd IS A HEADER ROW, NO DATA; NOT TAKEN+++"};
  EXPECT_EQ(run.said, said);
  EXPECT_EQ(run.held, 4);
  EXPECT_EQ(VarelSettings.leakyUp, kFalse);  // "Lkup x y" is no LKUP
}

// The places of the table above and those of the element menus' header rows.
std::vector<Place> AllPlaces() {
  std::vector<Place> all(std::begin(kPlaces), std::end(kPlaces));
  for (const Block& b : kBlocks) all.push_back(Place{b});
  return all;
}

constexpr const char* kTableFormNames[] = {"blanks", "commas", "first_cell_only", "quoted", "pandas_index",
                                           "other_lines"};

class RowTable : public testing::TestWithParam<std::tuple<Place, TableForm>> {};

TEST_P(RowTable, EachRowIsReadAsWrittenOrRefusedNamingItsLine) {
  const auto& [place, form] = GetParam();
  const Block& block = place.block;
  const char* const kEnds[] = {"\n", "\r\n", "\r"};
  std::vector<std::string> words;
  if (form == TableForm::kOtherLines) {
    for (const OtherLine& line : kOtherLines) words.emplace_back(line.text);
  } else {
    // A word taking words goes by its first four letters, whole, cut or prolonged.
    for (const std::string& word : TableWords())
      if (form != TableForm::kBlanks || std::none_of(block.takingWords.begin(), block.takingWords.end(),
                                                     [&word](const std::string& t) { return word.rfind(t.substr(0, 4), 0) == 0; }))
        words.push_back(word);
  }
  for (std::size_t from = 0, run = 0; from < words.size(); from += static_cast<std::size_t>(place.most), ++run) {
    const int f = static_cast<int>(form) + static_cast<int>(run);
    const Reader reader = f % 2 == 0 ? Reader::kCall : Reader::kHostScript;
    const int depth = 1 + f / 2 % 3;  // the CALLs that reach the rows' file
    Row r{block.name, {}, kEnds[f % 3], {}, {}, block.entry, block.held, 0, f % 4 == 1};
    const std::size_t firstRow = 5 + block.entry.size() + 1;  // the number of the first row's line
    const std::string of = reader == Reader::kCall ? " OF rows.cmd" : "";
    std::vector<std::string> expected, what;
    std::vector<std::string> optional;  // a COMM line: passed over as a comment, or a header row where COMM is none
    std::int64_t elements = 0;
    for (std::size_t k = from; k < std::min(words.size(), from + static_cast<std::size_t>(place.most)); ++k) {
      for (const std::string& line : block.element(static_cast<int>(elements))) {
        if (line != "%") {
          r.rows.push_back(line);
          continue;
        }
        const bool other = form == TableForm::kOtherLines;
        r.rows.push_back(other ? words[k] : TableHeader(words[k], form));
        if (other && (!kOtherLines[k].said || (place.commandsOnly && words[k] == "Xqzw"))) continue;
        if (!other && form == TableForm::kBlanks && place.comments && words[k].rfind("Comm", 0) == 0) {
          optional.push_back("+++LINE " + std::to_string(firstRow + r.rows.size() - 1) + of + " ");
          continue;
        }
        expected.push_back("+++LINE " + std::to_string(firstRow + r.rows.size() - 1) + of + " ");
        what.push_back(r.rows.back());
      }
      ++elements;
    }
    const Outcome outcome = RunRows(r, reader, depth);
    for (std::size_t k = 0; k < expected.size(); ++k) {
      const std::string& e = expected[k];
      const bool found = std::any_of(outcome.said.begin(), outcome.said.end(),
                                     [&e](const std::string& s) { return s.rfind(e, 0) == 0; });
      EXPECT_TRUE(found) << e << " (" << what[k] << ")";
      if (form != TableForm::kOtherLines && found) {
        const bool header = std::any_of(outcome.said.begin(), outcome.said.end(), [&e](const std::string& s) {
          return s.rfind(e, 0) == 0 && s.find("HEADER ROW") != std::string::npos;
        });
        EXPECT_TRUE(header) << e << " (" << what[k] << ")";
      }
    }
    const auto optionalSaid = std::count_if(outcome.said.begin(), outcome.said.end(), [&optional](const std::string& s) {
      return std::any_of(optional.begin(), optional.end(), [&s](const std::string& o) { return s.rfind(o, 0) == 0; });
    });
    EXPECT_EQ(outcome.said.size() - static_cast<std::size_t>(optionalSaid), expected.size())
        << testing::PrintToString(outcome.said);
    EXPECT_EQ(outcome.held, elements) << "run " << run;
    // The next run starts as a new process would: the console files of CALL go too.
    testing_support::ResetEngine();
    for (int k = 1; k <= 9; ++k) std::remove(("CONtmp" + std::to_string(k)).c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, RowTable,
    testing::Combine(testing::ValuesIn(AllPlaces()),
                     testing::Values(TableForm::kBlanks, TableForm::kCommas, TableForm::kFirstCellOnly,
                                     TableForm::kQuoted, TableForm::kPandasIndex, TableForm::kOtherLines)),
    [](const testing::TestParamInfo<std::tuple<Place, TableForm>>& info) {
      return std::string(std::get<0>(info.param).block.name) + "_" + kTableFormNames[static_cast<int>(std::get<1>(info.param))];
    });

}  // namespace rows_test
}  // namespace engine
