// A model gives the results of its final lines whatever edits led to them: each model of the shift
// differential, typed with edits made from its own blocks (a menu's RESE and the block typed again
// in the same visit or a later one, a value typed again in a later visit of its menu, a table the
// elements read typed first with other values and typed again after them, with or without a solve
// between, refused rows among the lines), gives the heads, fluxes, control listing and pathline
// ends of the final model typed once and solved once, at two map origins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/layers.hpp"
#include "tests/engine/main/shift_models.hpp"

namespace engine {
namespace edit_differential_test {

using namespace shift_models;

// The menus whose RESE removes elements (the element menus), and the menus that take LAYE.
const std::vector<std::string> kElementMenus = {"WELL", "LINE", "GIVE", "DROO", "STRING", "CURE",
                                                "AREL", "VARE", "WARE", "ATAR"};
const std::vector<std::string> kLayerMenus = {"AQUI", "REFE", "WELL", "LINE", "GIVE", "AREL", "ATAR", "WARE"};
const std::vector<std::string> kAquiferValues = {"PERM", "THIC", "BASE", "PORO"};
// The menus whose elements stand on polygons of the polygon store.
const std::vector<std::string> kPolygonUsers = {"VARE", "WARE", "ATAR"};

bool Among(const std::string& word, const std::vector<std::string>& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

std::string FirstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

// The model's blocks, each opening its menu and closing it, with the layer in force where each
// begins.
struct Typed {
  std::vector<std::vector<std::string>> blocks;
  std::vector<std::string> menus;
  std::vector<std::string> layers;  // "LAYE n" in force at each block's start, and at the end
  bool layered = false;
};

std::string LayerAfter(const std::vector<std::string>& lines, std::string layer) {
  for (const std::string& line : lines)
    if (line.rfind("LAYE ", 0) == 0) layer = line;
  return layer;
}

Typed TypedOf(const ShiftModel& m) {
  Typed t;
  t.blocks = BlockLines(m);
  t.layered = m.layers > 1;
  std::string layer = "LAYE 1";
  for (const auto& block : t.blocks) {
    t.menus.push_back(FirstWord(block.front()));
    t.layers.push_back(layer);
    layer = LayerAfter(block, layer);
  }
  t.layers.push_back(layer);
  return t;
}

// The index of the line that closes the block's menu: its last RETU.
std::size_t Close(const std::vector<std::string>& block) {
  const auto last = std::find(block.rbegin(), block.rend(), "RETU");
  EXPECT_NE(last, block.rend()) << block.front();
  return static_cast<std::size_t>(block.rend() - last) - 1;
}

// The block's lines inside its menu.
std::vector<std::string> Body(const std::vector<std::string>& block) {
  return {block.begin() + 1, block.begin() + static_cast<std::ptrdiff_t>(Close(block))};
}

// Pieces of a menu's lines typed again inside it, the layer `from` in force: where the menu takes
// LAYE, each piece with the layer in force where it was typed first, then the layer `to` again.
std::vector<std::string> Retyped(const Typed& t, const std::string& menu,
                                 const std::vector<std::pair<std::string, std::vector<std::string>>>& pieces,
                                 std::string from, const std::string& to) {
  const bool layers = t.layered && Among(menu, kLayerMenus);
  std::vector<std::string> out;
  for (const auto& [layer, lines] : pieces) {
    if (layers && layer != from) out.push_back(layer);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // A polygon entered from the menu is in the polygon store still: the menu takes it by its key.
      if (menu != "POLY" && lines[i] == "POLY" && i + 1 < lines.size() && lines[i + 1].rfind("INPU", 0) == 0) {
        out.push_back("POLY " + lines[i + 1].substr(lines[i + 1].find(' ') + 1));
        while (i < lines.size() && lines[i] != "RETU") ++i;
        continue;
      }
      out.push_back(lines[i]);
    }
    from = LayerAfter(lines, layers ? layer : from);
  }
  if (layers && from != to) out.push_back(to);
  return out;
}

// The bodies of the menu's blocks up to block `last`, each with its layer.
std::vector<std::pair<std::string, std::vector<std::string>>> Bodies(const Typed& t, const std::string& menu,
                                                                     std::size_t last) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  for (std::size_t k = 0; k <= last; ++k)
    if (t.menus[k] == menu) out.push_back({t.layers[k], Body(t.blocks[k])});
  return out;
}

std::vector<std::string> Lines(const std::vector<std::vector<std::string>>& blocks) {
  std::vector<std::string> out;
  for (const auto& b : blocks) out.insert(out.end(), b.begin(), b.end());
  return out;
}

// A model of the kind with the lines given, solved to a close accuracy as TypedInParts solves.
ShiftModel WithLines(const ShiftModel& m, std::vector<std::string> lines) {
  ShiftModel out = m;
  lines.insert(lines.end(), {"SOLV", "ITER 0.00001 30"});
  out.lines = std::move(lines);
  return out;
}

// The block with `lines` typed before the line that closes its menu.
std::vector<std::string> BeforeClose(std::vector<std::string> block, const std::vector<std::string>& lines) {
  block.insert(block.begin() + static_cast<std::ptrdiff_t>(Close(block)), lines.begin(), lines.end());
  return block;
}

// The line with its value changed: the first number that is no position (after "@x y", or after
// the keyword) taken 5 % larger, or 0.5 where it is 0; the line as it is where it has none.
std::string ChangedIfAny(const std::string& line, bool& done) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  done = false;
  for (std::size_t i = 0; i < words.size() && !done; ++i) {
    if (words[i][0] == '@') {
      ++i;
      continue;
    }
    char* end = nullptr;
    const double v = std::strtod(words[i].c_str(), &end);
    if (end == words[i].c_str() || *end != '\0') continue;
    words[i] = Number(v == 0.0 ? 0.5 : v * 1.05);
    done = true;
  }
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::string Changed(const std::string& line) {
  bool done = false;
  const std::string out = ChangedIfAny(line, done);
  EXPECT_TRUE(done) << line;
  return out;
}

// The line with each position moved by (dx, dy).
std::string Moved(const std::string& line, double dx, double dy) {
  std::istringstream in(line);
  std::string out, w;
  while (in >> w) {
    if (w[0] == '@') {
      std::string y;
      in >> y;
      w = "@" + Number(std::atof(w.c_str() + 1) + dx) + " " + Number(std::atof(y.c_str()) + dy);
    }
    out += (out.empty() ? "" : " ") + w;
  }
  return out;
}

// The "+++" lines of a transcript before its last SOLV, the pass limit's aside and what an AQUI RESE
// of a stack of layers says of the elements it keeps out and their layers take back when typed again.
std::vector<std::string> BeforeTheLastSolve(const std::vector<std::string>& transcript) {
  const auto last = std::find(transcript.rbegin(), transcript.rend(), "SOLV");
  std::vector<std::string> out;
  // The messages' first lines hold at least these (the rest may be wrapped).
  const std::string keptOut = std::string(engine::aquifer_msg::kKeptOut1).substr(0, 40);
  const std::string takenBack = std::string(engine::layer_msg::kTakenBack2).substr(0, 30);
  bool aside = false;
  for (auto line = transcript.begin(); last != transcript.rend() && line != last.base() - 1; ++line) {
    aside = (aside && line->rfind("    ", 0) == 0) || line->rfind(keptOut, 0) == 0 ||
            line->find(takenBack) != std::string::npos;
    if (!aside && line->find("+++") != std::string::npos && line->find("MAXIMUM ITERATIONS") == std::string::npos)
      out.push_back(*line);
  }
  return out;
}

struct Edit {
  std::string name;
  std::vector<std::string> lines;           // the model typed with the edit
  std::vector<std::string> reference = {};  // the final model typed once (empty: the model as listed)
  int refused = 0;                          // refused rows typed
};

// Runs each edit at one of two origins in turn against the final model typed once there.
void ExpectTheFinalModel(const ShiftModel& m, const std::vector<Edit>& edits) {
  ASSERT_FALSE(edits.empty());
  const Typed t = TypedOf(m);
  const Shift origins[] = {kMapShifts[0], kMapShifts[1]};
  Results listed[2];
  for (int o = 0; o < 2; ++o) {
    listed[o] = RunModel(WithLines(m, Lines(t.blocks)), origins[o]);
    ASSERT_TRUE(BeforeTheLastSolve(listed[o].transcript).empty()) << BeforeTheLastSolve(listed[o].transcript).front();
    listed[o].transcript = FromTheLastSolve(listed[o].transcript);
    ASSERT_FALSE(listed[o].heads.empty());
  }
  for (std::size_t e = 0; e < edits.size(); ++e) {
    const Edit& edit = edits[e];
    const Shift s = origins[e % 2];
    SCOPED_TRACE(edit.name + " at " + Number(s.x) + ", " + Number(s.y));
    Results reference = listed[e % 2];
    if (!edit.reference.empty()) {
      const std::vector<std::string> typed = WithLines(m, edit.reference).lines;
      reference = RunModel(WithLines(m, Lines(t.blocks)), s, {}, &typed);
      EXPECT_TRUE(BeforeTheLastSolve(reference.transcript).empty());
      reference.transcript = FromTheLastSolve(reference.transcript);
    }
    // Probed at the positions of the model as listed.
    const ShiftModel listedModel = WithLines(m, Lines(t.blocks));
    const std::vector<std::string> typed = WithLines(m, edit.lines).lines;
    Results edited = RunModel(listedModel, s, {}, &typed);
    const std::vector<std::string> said = BeforeTheLastSolve(edited.transcript);
    EXPECT_EQ(static_cast<int>(said.size()), edit.refused) << testing::PrintToString(said);
    for (const std::string& line : said) EXPECT_NE(line.find("NOT TAKEN"), std::string::npos) << line;
    std::vector<std::string>& out = edited.transcript;
    const auto last = std::find(out.rbegin(), out.rend(), "SOLV");
    out.erase(out.begin(), last == out.rend() ? out.begin() : last.base() - 1);
    Compare(listedModel, reference, reference, edited, {0.0, 0.0});
  }
}

// Each element menu's blocks typed with other values in their rows of positions, its RESE after the
// last of them, then the bodies of all its blocks as listed: in the same visit, or after RETU in a
// new visit.
std::vector<Edit> ResetAndRetyped(const ShiftModel& m, bool sameVisit) {
  const Typed t = TypedOf(m);
  std::vector<Edit> out;
  for (std::size_t k = 0; k < t.blocks.size(); ++k) {
    const std::string& menu = t.menus[k];
    if (!Among(menu, kElementMenus)) continue;
    if (std::find(t.menus.begin() + static_cast<std::ptrdiff_t>(k) + 1, t.menus.end(), menu) != t.menus.end()) continue;
    const std::string after = LayerAfter(Body(t.blocks[k]), t.layers[k]);
    std::vector<std::string> edit = {"RESE", "YES"};
    if (!sameVisit) edit.insert(edit.end(), {"RETU", menu});
    const std::vector<std::string> retyped = Retyped(t, menu, Bodies(t, menu, k), after, after);
    edit.insert(edit.end(), retyped.begin(), retyped.end());
    std::vector<std::vector<std::string>> blocks = t.blocks;
    for (std::size_t j = 0; j <= k; ++j) {
      if (t.menus[j] != menu) continue;
      bool done = false;
      for (std::string& line : blocks[j])
        if (line.find('@') != std::string::npos) line = ChangedIfAny(line, done);
    }
    blocks[k] = BeforeClose(blocks[k], edit);
    out.push_back(
        {menu + " typed with other values, RESE, its blocks typed again" + (sameVisit ? "" : " in a new visit"),
         Lines(blocks)});
  }
  return out;
}

// The values typed by themselves on a line of a table's menu: the aquifer's (layer-wide where no
// zone is current, or by point), the uniform flow, the reference points. Each with its block and
// its layer.
struct ValueLine {
  std::size_t block, line;
  std::string layer;
  bool byPoint;
};

// The aquifer's zone in force stays from one visit to the next: a layer-wide value typed in a later
// visit follows GLOB where a zone was typed.
bool AnyZone(const Typed& t) {
  for (std::size_t k = 0; k < t.blocks.size(); ++k)
    for (const std::string& line : t.blocks[k])
      if (t.menus[k] == "AQUI" && FirstWord(line) == "POLY") return true;
  return false;
}

std::vector<ValueLine> ValueLines(const Typed& t) {
  std::vector<ValueLine> out;
  for (std::size_t k = 0; k < t.blocks.size(); ++k) {
    const std::vector<std::string>& b = t.blocks[k];
    std::string layer = t.layers[k];
    bool zone = false;
    for (std::size_t i = 1; i < Close(b); ++i) {
      const std::string word = FirstWord(b[i]);
      if (word == "LAYE") layer = b[i];
      if (word == "MHEA") break;
      if (t.menus[k] == "AQUI" && word == "POLY") zone = true;
      if (t.menus[k] == "AQUI" && word == "GLOB") zone = false;
      const bool byPoint = b[i].find('@') != std::string::npos;
      if ((t.menus[k] == "AQUI" && Among(word, kAquiferValues) && (byPoint || !zone)) ||
          (t.menus[k] == "GIVE" && word == "UNIF") || (t.menus[k] == "REFE" && b[i][0] == '@'))
        out.push_back({k, i, layer, byPoint});
    }
  }
  return out;
}

// The lines typed again in a later visit of their menu each, before the solve.
std::vector<std::string> TypedAgain(const Typed& t, const std::vector<ValueLine>& values,
                                    const std::function<std::string(const std::string&)>& as) {
  // The values by point first, while the zone typed last is in force.
  std::vector<ValueLine> ordered = values;
  std::stable_partition(ordered.begin(), ordered.end(), [](const ValueLine& v) { return v.byPoint; });
  std::vector<std::string> out;
  for (const ValueLine& v : ordered) {
    const std::string& menu = t.menus[v.block];
    out.push_back(menu);
    if (menu == "AQUI" && !v.byPoint && AnyZone(t)) out.push_back("GLOB");
    const std::vector<std::string> lines =
        Retyped(t, menu, {{v.layer, {as(t.blocks[v.block][v.line])}}}, t.layers.back(), t.layers.back());
    out.insert(out.end(), lines.begin(), lines.end());
    out.push_back("RETU");
  }
  return out;
}

std::vector<Edit> ValuesTypedAgain(const ShiftModel& m) {
  const Typed t = TypedOf(m);
  const std::vector<ValueLine> values = ValueLines(t);
  const auto same = [](const std::string& line) { return line; };
  std::vector<Edit> out;
  out.push_back(
      {"every value typed again, the same, in a later visit", Join({Lines(t.blocks), TypedAgain(t, values, same)})});
  for (const ValueLine& v : values) {
    std::vector<std::vector<std::string>> changed = t.blocks;
    std::string& line = changed[v.block][v.line];
    line = Changed(line);
    out.push_back({t.menus[v.block] + " " + line + " typed in a later visit",
                   Join({Lines(t.blocks), TypedAgain(t, {v}, [](const std::string& l) { return Changed(l); })}),
                   Lines(changed)});
  }
  return out;
}

// Each table the elements read typed first with other values, then (after a solve, or not) typed
// again with its own after the elements.
std::vector<Edit> TablesChangedAfter(const ShiftModel& m) {
  const Typed t = TypedOf(m);
  std::vector<Edit> out;
  const auto add = [&](const std::string& name, const std::vector<std::vector<std::string>>& first,
                       const std::vector<std::string>& again) {
    for (const bool solve : {true, false}) {
      std::vector<std::string> lines = Lines(first);
      if (solve) lines.push_back("SOLV");
      lines.insert(lines.end(), again.begin(), again.end());
      out.push_back({name + (solve ? ", a solve between" : ""), lines});
    }
  };
  const std::string end = t.layers.back();
  // The aquifer's values and its zones' values by point.
  const std::vector<ValueLine> values = [&] {
    std::vector<ValueLine> v;
    for (const ValueLine& l : ValueLines(t))
      if (t.menus[l.block] == "AQUI") v.push_back(l);
    return v;
  }();
  {
    // The values by point first, in the zone in force, then the layer-wide ones.
    std::vector<std::vector<std::string>> first = t.blocks;
    std::vector<std::pair<std::string, std::vector<std::string>>> byPoint, layerWide;
    for (const ValueLine& v : values) {
      first[v.block][v.line] = Changed(first[v.block][v.line]);
      (v.byPoint ? byPoint : layerWide).push_back({v.layer, {t.blocks[v.block][v.line]}});
    }
    if (AnyZone(t)) layerWide.front().second.insert(layerWide.front().second.begin(), "GLOB");
    byPoint.insert(byPoint.end(), layerWide.begin(), layerWide.end());
    add("the aquifer's values and its zones' by point", first,
        Join({{"AQUI"}, Retyped(t, "AQUI", byPoint, end, end), {"RETU"}}));
  }
  const auto retypedMenu = [&](const std::string& menu) {
    return Join({{menu, "RESE", "YES"}, Retyped(t, menu, Bodies(t, menu, t.blocks.size() - 1), end, end), {"RETU"}});
  };
  // The measured heads: their heads other, the aquifer typed again after RESE.
  {
    std::vector<std::vector<std::string>> first = t.blocks;
    bool any = false;
    for (std::size_t k = 0; k < first.size(); ++k) {
      bool in = false;
      for (std::string& line : first[k]) {
        if (line == "MHEA") in = true, any = true;
        else if (in && line[0] == '@') line = Changed(line);
        else if (in) in = false;
      }
    }
    if (any) add("the measured heads", first, retypedMenu("AQUI"));
  }
  // The aquitards: their values other, typed again after RESE.
  if (Among("ATAR", t.menus)) {
    std::vector<std::vector<std::string>> first = t.blocks;
    for (std::size_t k = 0; k < first.size(); ++k) {
      if (t.menus[k] != "ATAR") continue;
      bool polygon = false;
      for (std::string& line : first[k]) {
        if (line.rfind("INPU", 0) == 0) polygon = true;
        else if (line == "RETU") polygon = false;
        else if (!polygon && line[0] == '@') line = Changed(line);
      }
    }
    add("the aquitards", first, retypedMenu("ATAR"));
  }
  // The polygons: their nodes moved, typed again after RESE with the zones on them. POLY RESE is
  // refused while an element of another family stands on a polygon: those elements are removed
  // first and typed again after the polygons, each block as listed in the layer it was typed in.
  if (Among("POLY", t.menus)) {
    std::vector<std::vector<std::string>> first = t.blocks;
    for (std::size_t k = 0; k < first.size(); ++k)
      if (t.menus[k] == "POLY")
        for (std::string& line : first[k]) line = Moved(line, 0.31, -0.23);
    std::vector<std::string> removed, users;
    for (std::size_t k = 0; k < t.blocks.size(); ++k) {
      const std::string& menu = t.menus[k];
      if (!Among(menu, kPolygonUsers)) continue;
      if (std::find(t.menus.begin(), t.menus.begin() + static_cast<std::ptrdiff_t>(k), menu) ==
          t.menus.begin() + static_cast<std::ptrdiff_t>(k))
        removed.insert(removed.end(), {menu, "RESE", "YES", "RETU"});
      std::vector<std::string> block = t.blocks[k];
      if (t.layered && Among(menu, kLayerMenus)) {
        block.insert(block.begin() + static_cast<std::ptrdiff_t>(Close(block)), end);
        block.insert(block.begin() + 1, t.layers[k]);
      }
      users.insert(users.end(), block.begin(), block.end());
    }
    std::vector<std::string> again = Join({removed, retypedMenu("POLY")});
    if (std::count(t.menus.begin(), t.menus.end(), "AQUI") > 1) again = Join({again, retypedMenu("AQUI")});
    add("the polygons", first, Join({again, users}));
  }
  return out;
}

// Refused rows among each block's rows: after each row of positions that a row follows (inside an
// element of several lines where it has more), "nan 1" and a mistyped word in turn, or after its
// first row where no row follows one; a solve after the block where a reference point is in force.
std::vector<Edit> RefusedRows(const ShiftModel& m) {
  const Typed t = TypedOf(m);
  std::vector<Edit> out;
  bool referenced = false;
  for (std::size_t k = 0; k < t.blocks.size(); ++k) {
    std::vector<std::vector<std::string>> blocks = t.blocks;
    // Where no row follows a row, one refused row after the first, before the command after it.
    const std::vector<std::string>& block = t.blocks[k];
    const auto rowAt = [&block](std::size_t i) {
      const char c = i < block.size() ? block[i][0] : 'A';
      return c == '@' || c == '-' || std::isdigit(static_cast<unsigned char>(c));
    };
    bool runs = false;
    for (std::size_t i = 0; i + 1 < Close(block); ++i) runs = runs || (block[i][0] == '@' && rowAt(i + 1));
    std::vector<std::string> lines;
    int refused = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
      lines.push_back(block[i]);
      if (block[i][0] == '@' && i + 1 < Close(block) && (runs ? rowAt(i + 1) : refused == 0))
        lines.push_back(refused++ % 2 == 0 ? "nan 1" : "xqz 3 4");
    }
    referenced = referenced || t.menus[k] == "REFE";
    if (refused == 0) continue;
    blocks[k] = lines;
    if (referenced && k + 1 < t.blocks.size()) blocks[k].push_back("SOLV");
    out.push_back({t.menus[k] + " block " + std::to_string(k + 1) + ", " + std::to_string(refused) + " refused rows",
                   Lines(blocks), {}, refused});
  }
  return out;
}

class EditDifferential : public ::testing::TestWithParam<ShiftModel> {};

TEST_P(EditDifferential, AnElementMenusResetAndItsBlocksTypedAgainInTheSameVisit) {
  ExpectTheFinalModel(GetParam(), ResetAndRetyped(GetParam(), true));
}

TEST_P(EditDifferential, AnElementMenusResetAndItsBlocksTypedAgainInALaterVisit) {
  ExpectTheFinalModel(GetParam(), ResetAndRetyped(GetParam(), false));
}

TEST_P(EditDifferential, AValueTypedAgainInALaterVisitOfItsMenu) {
  ExpectTheFinalModel(GetParam(), ValuesTypedAgain(GetParam()));
}

TEST_P(EditDifferential, ATableTheElementsReadChangedAfterThem) {
  ExpectTheFinalModel(GetParam(), TablesChangedAfter(GetParam()));
}

TEST_P(EditDifferential, RefusedRowsAmongABlocksLines) {
  ExpectTheFinalModel(GetParam(), RefusedRows(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, EditDifferential, ::testing::ValuesIn(Models()),
                         [](const ::testing::TestParamInfo<ShiftModel>& info) { return std::string(info.param.name); });

}  // namespace edit_differential_test
}  // namespace engine
