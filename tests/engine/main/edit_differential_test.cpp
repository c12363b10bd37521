// A model gives the results of its final lines whatever edits led to them: each model, typed with
// edits made from its own blocks, gives the heads, fluxes, control listing and pathline ends of the
// final model typed once and solved once, at two map origins. The menus and what each keyword does
// are read from the engine itself (the command summary, each menu's banner and HELP), and the edits
// generated from them: every menu's RESE and its blocks typed again (same visit, later visit, after a
// solve of the whole); every setting typed in a later visit against typed first; every key named
// again in a later visit; values typed again in a later visit; every table the elements read typed
// first with other values and changed after them; refused rows among the lines. What no case
// reaches is listed with its reason; faults not mended yet are in kKnownFaults.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/solver/solver.hpp"
#include "tests/engine/main/engine_menus.hpp"
#include "tests/engine/main/shift_models.hpp"

namespace engine {
namespace edit_differential_test {

using namespace shift_models;
using namespace engine_menus;

// The menus whose elements stand on polygons of the polygon store.
// The menu whose zones go with the polygons they stand on (POLY RESE says so).
const std::string kZonesGoWithPolygons = "AQUI";
// The tables of values at points, each point's value read by the elements (not by key).
const char* const kPointTables[] = {"ATAR", "VDEN"};
// The menus whose key names the one table on that shape (an aquifer zone and its measured heads, an
// aquitard): named again, a point typed again holds the value typed last. (Elsewhere a key names
// the shape of the elements that follow it.)
const std::vector<std::string> kTablesOnShapes = {"AQUI", "ATAR"};
const std::vector<std::string> kAquiferValues = {"PERM", "THIC", "BASE", "PORO"};

bool Among(const std::string& word, const std::vector<std::string>& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

bool TakesLayers(const std::string& menu) { return MenuHas(menu, Does::kLayer); }

// A menu that enters the shapes others name by key (its INPU names a new one): the polygons, the strings.
bool DefinesKeys(const std::string& menu) { return MenuHas(menu, Does::kKey, "INPU"); }

// A menu whose elements stand on the shapes of `keys` (a keyword of it names them by key).
bool StandsOn(const std::string& menu, const std::string& keys) {
  const Menu* d = MenuOf(keys);
  return d != nullptr && !DefinesKeys(menu) && MenuHas(menu, Does::kKey, d->name);
}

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
  const bool layers = t.layered && TakesLayers(menu);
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
    // A well area element's cut-off circle that leaves its polygon, a layer found dry and aquitard
    // data no element reads are said at every solve, passes of NDIS that end above its tolerance at
    // every NDIS.
    const bool circle = (line->rfind("+++THE WELL", 0) == 0 && line->find("CUT-OFF") != std::string::npos) ||
                        line->rfind(engine::solver_msg::kDryLayer1, 0) == 0 ||
                        line->rfind(engine::solver_msg::kUnread1, 0) == 0 ||
                        line->find("PASSES ENDED WITH THE ERROR") != std::string::npos;
    aside = (aside && line->rfind("    ", 0) == 0) || line->rfind(keptOut, 0) == 0 ||
            line->find(takenBack) != std::string::npos || circle;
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
  bool says = false;                        // it may say what it does (a setting, a key named again)
  bool mustSay = false;                     // it must say what it removes or refuses
};

// Faults the cases find that are not mended yet: each such case must fail, and a case that no
// longer fails is reported so that its line goes. "" as the edit: every case of the model.
struct KnownFault {
  const char* model;
  const char* edit;
  const char* fault;
};


const std::vector<KnownFault> kKnownFaults = {
};

const KnownFault* KnownFaultOf(const std::string& model, const std::string& edit) {
  for (const KnownFault& k : kKnownFaults)
    if (model == k.model && (std::string(k.edit).empty() || edit == k.edit)) return &k;
  return nullptr;
}

// Runs the check of one case; where a known fault stands for it, its failures are held back and
// it must fail. With EDIT_SUMMARY set in the environment every case's failures are held back and
// each case is listed with its count and first messages (to sort what a change does).
// The failures of the check, held back: their count and the first lines of the first three.
int HeldBack(const std::function<void()>& check, std::string& first) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter held(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    check();
  }
  int failed = 0;
  for (int i = 0; i < results.size(); ++i) {
    if (!results.GetTestPartResult(i).failed() || failed++ >= 3) continue;
    std::string message = results.GetTestPartResult(i).message();
    message = message.substr(0, message.find("\nGoogle Test trace"));
    std::replace(message.begin(), message.end(), '\n', ' ');
    first += " | " + message.substr(0, 260);
  }
  return failed;
}

// Cases whose edit meets a rule the help states, each with the rule: they are left out.
const std::vector<KnownFault> kCasesLeftOut = {
    {"exact_well_area_element", "ATAR POLY WB named with nothing, then again in a later visit with its lines",
     "the exact form fixes a well's Bessel wells when the well is entered, from the aquitard then in force (help "
     "of WARE EXAC): typed before its resistance layer, the well is refused, said"},
};

void Judged(const std::string& model, const std::string& edit, const std::function<void()>& check) {
  for (const KnownFault& l : kCasesLeftOut)
    if (model == l.model && edit == l.edit) {
      std::printf("[ left out ] %s: %s: %s\n", model.c_str(), edit.c_str(), l.fault);
      return;
    }
  const KnownFault* known = KnownFaultOf(model, edit);
  std::string first;
  if (std::getenv("EDIT_SUMMARY") != nullptr) {
    const int failed = HeldBack(check, first);
    std::printf("[ SUMMARY %s ] %s: %s: %d%s\n", known ? "known" : "new", model.c_str(), edit.c_str(), failed,
                first.c_str());
  } else if (known == nullptr) {
    check();
  } else if (HeldBack(check, first) == 0) {
    ADD_FAILURE() << "no longer fails, remove it from kKnownFaults: " << model << ": " << edit << " (" << known->fault
                  << ")";
  } else {
    std::printf("[ known    ] %s: %s: %s\n", model.c_str(), edit.c_str(), known->fault);
  }
}

// Runs each edit at one of two origins in turn against the final model typed once there.
void ExpectTheFinalModel(const ShiftModel& m, const std::vector<Edit>& edits) {
  ASSERT_FALSE(edits.empty());
  const Typed t = TypedOf(m);
  const Shift origins[] = {kMapShifts[0], kMapShifts[1]};
  Results listed[2];
  bool typedOnce = false;
  Judged(m.name, "the model as listed", [&] {
    for (int o = 0; o < 2; ++o) {
      listed[o] = RunModel(WithLines(m, Lines(t.blocks)), origins[o]);
      ASSERT_TRUE(BeforeTheLastSolve(listed[o].transcript).empty()) << BeforeTheLastSolve(listed[o].transcript).front();
      listed[o].transcript = FromTheLastSolve(listed[o].transcript);
      ASSERT_FALSE(listed[o].heads.empty());
    }
    typedOnce = true;
  });
  if (!typedOnce || KnownFaultOf(m.name, "the model as listed") != nullptr) return;
  for (std::size_t e = 0; e < edits.size(); ++e) {
    const Edit& edit = edits[e];
    const Shift s = origins[e % 2];
    Judged(m.name, edit.name, [&] {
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
      if (edit.mustSay) {
        const auto told = std::find_if(edited.transcript.begin(), edited.transcript.end(), [](const std::string& l) {
          return Has(l, "REMOVED") || (Has(l, "+++") && !Has(l, "MAXIMUM ITERATIONS"));
        });
        EXPECT_NE(told, edited.transcript.end()) << "nothing said of what stood on what the RESE removes";
      }
      if (!edit.says) {
        EXPECT_EQ(static_cast<int>(said.size()), edit.refused) << testing::PrintToString(said);
        for (const std::string& line : said) EXPECT_NE(line.find("NOT TAKEN"), std::string::npos) << line;
      }
      std::vector<std::string>& out = edited.transcript;
      const auto last = std::find(out.rbegin(), out.rend(), "SOLV");
      out.erase(out.begin(), last == out.rend() ? out.begin() : last.base() - 1);
      Compare(listedModel, reference, reference, edited, {0.0, 0.0});
    });
  }
}

// The word that opens the menu in a later visit: its other name where the summary gives one, so
// that both names are visited.
std::string LaterWord(const std::string& menu) {
  const Menu* m = MenuOf(menu);
  return m != nullptr && !m->aliases.empty() ? m->aliases.front() : menu;
}

enum class Visit { kSame, kLater, kAfterASolve };

// Each menu with a RESE (but those that enter the shapes others stand on: see TablesChangedAfter),
// its blocks typed with other values in their rows of positions, its RESE after the last of them,
// then the bodies of all its blocks as listed: in the same visit, after RETU in a new visit, or
// after the whole model and a solve.
std::vector<Edit> ResetAndRetyped(const ShiftModel& m, Visit visit) {
  const Typed t = TypedOf(m);
  std::vector<Edit> out;
  for (std::size_t k = 0; k < t.blocks.size(); ++k) {
    const std::string& menu = t.menus[k];
    if (!MenuHas(menu, Does::kReset) || DefinesKeys(menu)) continue;
    if (std::find(t.menus.begin() + static_cast<std::ptrdiff_t>(k) + 1, t.menus.end(), menu) != t.menus.end()) continue;
    std::vector<std::vector<std::string>> blocks = t.blocks;
    for (std::size_t j = 0; j <= k; ++j) {
      if (t.menus[j] != menu) continue;
      bool done = false;
      for (std::string& line : blocks[j])
        if (line.find('@') != std::string::npos) line = ChangedIfAny(line, done);
    }
    const std::string after = LayerAfter(Body(t.blocks[k]), t.layers[k]);
    const std::string end = t.layers.back();
    std::vector<std::string> edit = {"RESE", "YES"};
    if (visit == Visit::kLater) edit.insert(edit.end(), {"RETU", LaterWord(menu)});
    if (visit == Visit::kAfterASolve) edit.insert(edit.begin(), {"SOLV", LaterWord(menu)});
    const std::string from = visit == Visit::kAfterASolve ? end : after;
    const std::vector<std::string> retyped = Retyped(t, menu, Bodies(t, menu, k), from, from);
    edit.insert(edit.end(), retyped.begin(), retyped.end());
    std::string name = menu + " typed with other values, RESE, its blocks typed again";
    if (visit == Visit::kAfterASolve) {
      // And typed as listed before the solve: the same elements removed and typed again.
      edit.push_back("RETU");
      out.push_back({name + " after a solve of the whole", Join({Lines(blocks), edit})});
      out.push_back({menu + " as listed, RESE, its blocks typed again after a solve of the whole",
                     Join({Lines(t.blocks), edit})});
      continue;
    }
    blocks[k] = BeforeClose(blocks[k], edit);
    out.push_back({name + (visit == Visit::kSame ? "" : " in a new visit"), Lines(blocks)});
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
  // The tables of values at points that the elements read (the aquitards, the density data): their
  // values other, typed again after RESE.
  for (const char* table : kPointTables) {
    if (!Among(table, t.menus)) continue;
    std::vector<std::vector<std::string>> first = t.blocks;
    for (std::size_t k = 0; k < first.size(); ++k) {
      if (t.menus[k] != table) continue;
      bool polygon = false;
      for (std::string& line : first[k]) {
        if (line.rfind("INPU", 0) == 0 && t.menus[k] != "VDEN") polygon = true;
        else if (line == "RETU") polygon = false;
        else if (!polygon && line[0] == '@') line = Changed(line);
      }
    }
    add(std::string("the table of ") + table, first, retypedMenu(table));
  }
  // The shapes others name by key (polygons, strings): their nodes moved, typed again after RESE.
  // POLY RESE is refused while an element of another family stands on a polygon: the elements that
  // stand on the shapes are removed first and typed again after them, each block as listed in the
  // layer it was typed in; the aquifer's zones go with their polygons and are typed again after them.
  for (std::size_t d = 0; d < t.menus.size(); ++d) {
    const std::string& keys = t.menus[d];
    const auto before = t.menus.begin() + static_cast<std::ptrdiff_t>(d);
    if (!DefinesKeys(keys) || std::find(t.menus.begin(), before, keys) != before) continue;
    std::vector<std::vector<std::string>> first = t.blocks;
    for (std::size_t k = 0; k < first.size(); ++k)
      if (t.menus[k] == keys)
        for (std::string& line : first[k]) line = Moved(line, 0.31, -0.23);
    std::vector<std::string> removed, users;
    for (std::size_t k = 0; k < t.blocks.size(); ++k) {
      const std::string& menu = t.menus[k];
      if (!StandsOn(menu, keys) || menu == kZonesGoWithPolygons) continue;
      if (std::find(t.menus.begin(), t.menus.begin() + static_cast<std::ptrdiff_t>(k), menu) ==
          t.menus.begin() + static_cast<std::ptrdiff_t>(k))
        removed.insert(removed.end(), {menu, "RESE", "YES", "RETU"});
      std::vector<std::string> block = t.blocks[k];
      if (t.layered && TakesLayers(menu)) {
        block.insert(block.begin() + static_cast<std::ptrdiff_t>(Close(block)), end);
        block.insert(block.begin() + 1, t.layers[k]);
      }
      users.insert(users.end(), block.begin(), block.end());
    }
    std::vector<std::string> again = Join({removed, retypedMenu(keys)});
    if (StandsOn(kZonesGoWithPolygons, keys) && std::count(t.menus.begin(), t.menus.end(), kZonesGoWithPolygons) > 1)
      again = Join({again, retypedMenu(kZonesGoWithPolygons)});
    const std::string name = keys == "POLY" ? "the polygons" : "the shapes of " + keys;
    add(name, first, Join({again, users}));
    // Its RESE while the elements stand on the shapes: they go with a word, or it is refused naming
    // them; then as above (what was kept goes with the RESE typed again).
    if (!removed.empty())
      out.push_back({name + ": RESE while elements stand on them", Join({Lines(t.blocks), {keys, "RESE", "YES", "RETU"}, again, users}), {}, 0, true, true});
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

// The line with another value of its setting: ON and OFF swapped, a whole number one more, another
// number 5 % larger, positions moved; "" where the setting has no value or a word (the line is then
// left out: the menu's default stands until the later visit).
std::string OtherSetting(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string word; in >> word;) w.push_back(word);
  if (w.size() < 2) return "";
  if (w[1][0] == '@') return Moved(line, 7.3, -4.1);
  const std::string v = Upper(w[1]);
  if (v == "ON" || v == "OFF") {
    w[1] = v == "ON" ? "OFF" : "ON";
  } else {
    char* end = nullptr;
    const double x = std::strtod(w[1].c_str(), &end);
    if (end == w[1].c_str() || *end != '\0') return "";
    w[1] = w[1].find_first_of(".eE") == std::string::npos ? std::to_string(std::lround(x) + 1) : Number(x * 1.05);
  }
  std::string out;
  for (const std::string& word : w) out += (out.empty() ? "" : " ") + word;
  return out;
}

// The layer in force at line i of block k.
std::string LayerAt(const Typed& t, std::size_t k, std::size_t i) {
  return LayerAfter({t.blocks[k].begin(), t.blocks[k].begin() + static_cast<std::ptrdiff_t>(i)}, t.layers[k]);
}

// A later visit of the menu of block k after the whole model: the lines typed in the layer of line i.
std::vector<std::string> LaterVisit(const Typed& t, std::size_t k, std::size_t i, const std::vector<std::string>& lines) {
  const std::string end = t.layers.back();
  return Join({{LaterWord(t.menus[k])}, Retyped(t, t.menus[k], {{LayerAt(t, k, i), lines}}, end, end), {"RETU"}});
}

// Every setting of a menu (by its help: no rows, no key, not for what follows) on a line of the
// model, the last of its keyword in the menu: typed with another value where it stands (or left
// out), and as listed in a later visit of its menu after the whole model. The aquifer's values and
// the uniform flow are AValueTypedAgainInALaterVisitOfItsMenu's.
std::vector<Edit> SettingsTypedLater(const ShiftModel& m) {
  const Typed t = TypedOf(m);
  const std::vector<ValueLine> values = ValueLines(t);
  std::vector<Edit> out;
  for (std::size_t k = 0; k < t.blocks.size(); ++k) {
    const Menu* menu = MenuOf(t.menus[k]);
    if (menu == nullptr) continue;
    const std::vector<std::string>& block = t.blocks[k];
    for (std::size_t i = 1; i < Close(block); ++i) {
      const Keyword* kw = KeywordOf(*menu, block[i]);
      if (kw == nullptr || kw->does != Does::kSetting) continue;
      if (std::any_of(values.begin(), values.end(), [&](const ValueLine& v) { return v.block == k && v.line == i; }))
        continue;
      bool typedLater = false;
      for (std::size_t k2 = k; k2 < t.blocks.size(); ++k2)
        for (std::size_t i2 = k2 == k ? i + 1 : 1; t.menus[k2] == t.menus[k] && i2 < Close(t.blocks[k2]); ++i2)
          typedLater = typedLater || KeywordOf(*menu, t.blocks[k2][i2]) == kw;
      if (typedLater) continue;
      std::vector<std::vector<std::string>> blocks = t.blocks;
      const std::string other = OtherSetting(block[i]);
      if (other.empty()) blocks[k].erase(blocks[k].begin() + static_cast<std::ptrdiff_t>(i));
      else blocks[k][i] = other;
      out.push_back({t.menus[k] + " " + block[i] + " typed in a later visit (first: " +
                         (other.empty() ? "not typed" : other) + ")",
                     Join({Lines(blocks), LaterVisit(t, k, i, {block[i]})}), {}, 0, true});
    }
  }
  return out;
}

// Every visit that names a polygon or string again: each key line of a menu that stands on shapes
// (the lines after it up to the next key, GLOB or the menu's end, polygon entered in place as its
// key) typed in a later visit that names the key again, its first naming left with nothing after it;
// and where the key names the one table of its shape (an aquifer zone, an aquitard: the help does not
// say it is for the elements that follow), its lines typed first with other values in place. Every
// menu's data points (rows of points, no elements) split into two visits likewise.
std::vector<Edit> KeysNamedAgain(const ShiftModel& m) {
  const Typed t = TypedOf(m);
  std::vector<Edit> out;
  for (std::size_t k = 0; k < t.blocks.size(); ++k) {
    const Menu* menu = MenuOf(t.menus[k]);
    if (menu == nullptr || DefinesKeys(t.menus[k])) continue;
    const std::vector<std::string>& block = t.blocks[k];
    for (std::size_t i = 1; i < Close(block); ++i) {
      const Keyword* kw = KeywordOf(*menu, block[i]);
      if (kw == nullptr || block[i][0] == '@') continue;
      if (kw->does == Does::kRows && Has(Lower(kw->help), "point") && MenuHas(t.menus[k], Does::kKey) == false) {
        // Data points in two visits: the later half typed after the whole model, its keyword again.
        std::size_t j = i + 1;
        while (j < Close(block) && block[j][0] == '@') ++j;
        const auto valued = [&](std::size_t r) { return NumbersOf(block[r]).size() + 1 >= 3; };
        bool each = true;
        for (std::size_t r = i + 1; r < j; ++r) each = each && valued(r);
        if (j - i - 1 < 2 || !each) continue;
        const std::size_t half = i + 1 + (j - i - 1) / 2;
        std::vector<std::vector<std::string>> blocks = t.blocks;
        std::vector<std::string> later = {block[i]};
        later.insert(later.end(), block.begin() + static_cast<std::ptrdiff_t>(half), block.begin() + static_cast<std::ptrdiff_t>(j));
        blocks[k].erase(blocks[k].begin() + static_cast<std::ptrdiff_t>(half), blocks[k].begin() + static_cast<std::ptrdiff_t>(j));
        out.push_back({t.menus[k] + " " + block[i] + ": its later points in a later visit",
                       Join({Lines(blocks), LaterVisit(t, k, i, later)}), {}, 0, true});
        continue;
      }
      if (kw->does != Does::kKey) continue;
      // The key: the line's word after the keyword, or the polygon entered in place (POLY, INPU KEY .. RETU).
      std::size_t from = i + 1;
      std::string key = block[i].find(' ') == std::string::npos ? "" : Trimmed(block[i].substr(block[i].find(' ')));
      if (key.empty() && from < block.size() && Upper(block[from]).rfind("INPU", 0) == 0) {
        key = Trimmed(block[from].substr(block[from].find(' ')));
        while (from < block.size() && block[from] != "RETU") ++from;
        ++from;
      }
      if (key.empty()) continue;
      std::size_t j = from;
      for (; j < Close(block); ++j) {
        const Keyword* next = KeywordOf(*menu, block[j]);
        if (block[j][0] != '@' && next != nullptr && (next->does == Does::kKey || next->word == "GLOB")) break;
      }
      const std::vector<std::string> lines(block.begin() + static_cast<std::ptrdiff_t>(from), block.begin() + static_cast<std::ptrdiff_t>(j));
      const std::string named = FirstWord(block[i]) + " " + key;
      const std::vector<std::string> later = Join({{named}, lines});
      const bool oneTable = Among(t.menus[k], kTablesOnShapes);
      for (const bool other : {false, true}) {
        if (other && !oneTable) continue;
        std::vector<std::vector<std::string>> blocks = t.blocks;
        std::vector<std::string>& b = blocks[k];
        if (other) {
          for (std::size_t r = from; r < j; ++r)
            if (b[r][0] == '@') b[r] = Changed(b[r]);
        } else {
          b.erase(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(j));
        }
        out.push_back({t.menus[k] + " " + named + (other ? " typed with other values, then named again"
                                                         : " named with nothing, then again") +
                           " in a later visit with its lines",
                       Join({Lines(blocks), LaterVisit(t, k, i, later)}), {}, 0, true});
      }
    }
  }
  return out;
}

// Left out besides the keywords below: the menus that are no model input (CHEC, GRID, TRAC, SEC,
// the switches), whose pathline ends, fluxes and control listing every case compares; the levels
// inside a menu (a well area element's boundaries, a curvilinear string's data points, the measured
// heads), reached through the lines of their menu; an AQUI RESE followed by fewer layers than
// before, as no model typed once holds elements in a layer it no longer has.
//
// Keywords the cases do not reach though the help makes them part of a model, each with its reason.
// (Those whose help says they show, draw, print, read or write, or count for what is entered after
// them, are left out by the help's own words and listed when the test runs.)
struct LeftOut {
  const char* menu;
  const char* word;  // "" : the whole menu
  const char* why;
};

const std::vector<LeftOut> kLeftOut = {
    {"AQUI", "AUTO", "switches the zone doublets off: no model types it yet"},
    {"AQUI", "SOLV", "a constant a zone: no model types it yet"},
    {"WELL", "SBFA", "a superblock setting: the one superblock model types BWIN, XBOX and TERM only"},
    {"LINE", "SBFA", "a superblock setting: the one superblock model types BWIN, XBOX and TERM only"},
    {"AREL", "SBFA", "a superblock setting: the one superblock model types BWIN, XBOX and TERM only"},
    {"CURE", "SBFA", "a superblock setting: the one superblock model types BWIN, XBOX and TERM only"},
    {"CURE", "SBTR", "a superblock setting: the one superblock model types BWIN, XBOX and TERM only"},
    {"SUPE", "TOL", "a superblock setting: the one superblock model types BWIN, XBOX and TERM only"},
    {"SUPE", "ON", "a superblock setting: the one superblock model types BWIN, XBOX and TERM only"},
    {"SUPE", "OFF", "a superblock setting: the one superblock model types BWIN, XBOX and TERM only"},
    {"SUPE", "SOLV", "lays the boxes out at once: an action, not a setting"},
    {"LINE", "MRES", "an element kind no model holds yet"},
    {"LINE", "FCHA", "changes one stored line sink by number: an action on an element, not a setting"},
    {"AREL", "LKUP", "the boundary of the leaky elements entered next: no model types it yet"},
    {"AREL", "RART", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"AREL", "RARF", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"VARE", "MRES", "an element kind no model holds yet"},
    {"VARE", "LEAK", "an element kind no model holds yet"},
    {"VARE", "STOR", "an element kind no model holds yet (storage varels need time steps)"},
    {"VARE", "BOTT", "the boundary of the elements entered next (TOP is reached)"},
    {"VARE", "LKUP", "the boundary of the leaky elements entered next: no model types it yet"},
    {"VARE", "PUTA", "turns the aquitard's points into elements: an action, not a setting"},
    {"VARE", "APPR", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"VARE", "EXAC", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"VARE", "APTE", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"VARE", "OVER", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"VARE", "FAR", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"VARE", "FTER", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"VARE", "FCTE", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"VARE", "CFAR", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"VARE", "ZMFA", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"VARE", "FZMT", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"VARE", "TERM", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"VARE", "ROOT", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"VARE", "NODE", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"VARE", "RMLT", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"ATAR", "MRES", "an element kind no model holds yet"},
    {"ATAR", "MFHE", "an element kind no model holds yet"},
    {"ATAR", "LKUP", "the boundary of the leaky layers entered next: no model types it yet"},
    {"ATAR", "SUPP", "leaves the aquitards out of the solution: no model types it yet"},
    {"ATAR", "SOLV", "solves and leaves the menu: an action, not a setting"},
    {"WARE", "TERM", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"WARE", "FAR", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"WARE", "FTER", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"WARE", "R0", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"WARE", "POWE", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"WARE", "OVER", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"WARE", "APPR", "the approximate form: the well area element model types it by default (EXAC is reached)"},
    {"WARE", "MANU", "opens the Bessel-well menu of its own: not reached"},
    {"CURE", "CRAC", "an element kind no model holds yet"},
    {"CURE", "DRAI", "an element kind no model holds yet"},
    {"CURE", "QDRA", "an element kind no model holds yet"},
    {"CURE", "GIVE", "an element kind no model holds yet"},
    {"CURE", "LDIS", "an element kind no model holds yet"},
    {"CURE", "MRES", "an element kind no model holds yet"},
    {"STRI", "STOL", "the tolerance of coinciding points of the strings entered: no model types it yet"},
    {"DROO", "RAD", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"DOUB", "TOLE", "an expansion or tolerance setting of the element's approximation: no model types it yet"},
    {"POLY", "TNOD", "the node tolerance of the polygons entered: no model types it yet"},
    {"POLY", "TSID", "the side tolerance of the polygons entered: no model types it yet"},
    {"POLY", "TOL", "both polygon tolerances: no model types it yet"},
    {"VDEN", "LINE", "linear interpolation: the density model types CUBI"},
    {"VDEN", "MANU", "a manual density term: no model types it yet"},
    {"VDEN", "CMAN", "changes the manual term: no model types it yet"},
    {"VDEN", "SOLV", "fits one layer and leaves the menu: an action, not a setting"},
    {"VDEN", "TIME", "the start of the convection of the data points: time stepping, not a model setting"},
    {"VDEN", "CONV", "moves the data points with the flow: time stepping, not a model setting"},
    {"VDEN", "SUSP", "keeps the refit marks for input spread over visits: the data-point cases reach the visits"},
};

const char* DoesName(Does d) {
  switch (d) {
    case Does::kReset: return "reset";
    case Does::kLayer: return "layer";
    case Does::kKey: return "key";
    case Does::kRows: return "rows";
    case Does::kFollowing: return "for what follows";
    case Does::kNoModel: return "no model";
    default: return "setting";
  }
}

// Every keyword of every model-input menu the engine lists is reached by a case generated from the
// models' lines, or left out with its reason: by its help, or in kLeftOut.
TEST(MenuDifferentialCoverage, EveryKeywordOfEveryModelInputMenuIsReachedOrLeftOutWithItsReason) {
  const std::vector<Menu>& menus = EngineMenus();
  ASSERT_GE(menus.size(), 15u) << "the command summary's model input";
  const std::vector<ShiftModel> models = AllModels();
  for (const Menu& menu : menus) {
    SCOPED_TRACE(menu.name);
    EXPECT_FALSE(menu.keywords.empty()) << "no banner or help";
    std::vector<const Keyword*> typed;  // the keywords the models' lines of the menu begin with
    bool inAModel = false;
    for (const ShiftModel& m : models) {
      const Typed t = TypedOf(m);
      for (std::size_t k = 0; k < t.blocks.size(); ++k) {
        if (MenuOf(t.menus[k]) != &menu) continue;
        inAModel = true;
        for (std::size_t i = 1; i < Close(t.blocks[k]); ++i) typed.push_back(KeywordOf(menu, t.blocks[k][i]));
      }
    }
    const auto leftOut = [&](const std::string& word) -> const LeftOut* {
      for (const LeftOut& l : kLeftOut)
        if (menu.name == l.menu && word == l.word) return &l;
      return nullptr;
    };
    if (!inAModel) {
      const LeftOut* l = leftOut("");
      EXPECT_NE(l, nullptr) << "no model visits the menu";
      if (l != nullptr) std::printf("[ left out ] %s: %s\n", menu.name.c_str(), l->why);
      continue;
    }
    for (const Keyword& k : menu.keywords) {
      const bool reached = std::find(typed.begin(), typed.end(), &k) != typed.end();
      const LeftOut* l = leftOut(k.word);
      std::string why;
      switch (k.does) {
        case Does::kReset:
        case Does::kLayer: break;  // every menu in a model: its RESE cases; LAYE in every layered case
        case Does::kFollowing:
        case Does::kNoModel: why = "by its help: " + k.help; break;
        default:
          if (!reached && l != nullptr)
            why = l->why;
          else
            EXPECT_TRUE(reached) << k.word << " " << k.params << " (" << DoesName(k.does) << ": " << k.help
                                 << ") is on no line of a model: add it to one, or to kLeftOut with its reason";
      }
      EXPECT_FALSE(reached && l != nullptr) << k.word << " is reached: remove it from kLeftOut";
      if (!why.empty()) std::printf("[ left out ] %s %s: %s\n", menu.name.c_str(), k.word.c_str(), why.c_str());
    }
  }
  for (const LeftOut& l : kLeftOut) {
    const Menu* m = MenuOf(l.menu);
    EXPECT_TRUE(m != nullptr && (std::string(l.word).empty() ||
                                 std::any_of(m->keywords.begin(), m->keywords.end(),
                                             [&](const Keyword& k) { return k.word == l.word; })))
        << "kLeftOut names no keyword of the menus: " << l.menu << " " << l.word;
  }
}

class EditDifferential : public ::testing::TestWithParam<ShiftModel> {};

TEST_P(EditDifferential, AnElementMenusResetAndItsBlocksTypedAgainInTheSameVisit) {
  ExpectTheFinalModel(GetParam(), ResetAndRetyped(GetParam(), Visit::kSame));
}

TEST_P(EditDifferential, AnElementMenusResetAndItsBlocksTypedAgainInALaterVisit) {
  ExpectTheFinalModel(GetParam(), ResetAndRetyped(GetParam(), Visit::kLater));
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
INSTANTIATE_TEST_SUITE_P(EveryMenu, EditDifferential, ::testing::ValuesIn(MenuModels()),
                         [](const ::testing::TestParamInfo<ShiftModel>& info) { return std::string(info.param.name); });

class MenuDifferential : public ::testing::TestWithParam<ShiftModel> {};

TEST_P(MenuDifferential, AMenusResetAndItsBlocksTypedAgainAfterASolveOfTheWhole) {
  ExpectTheFinalModel(GetParam(), ResetAndRetyped(GetParam(), Visit::kAfterASolve));
}

TEST_P(MenuDifferential, ASettingTypedInALaterVisitOfItsMenu) {
  const std::vector<Edit> edits = SettingsTypedLater(GetParam());
  if (!edits.empty()) ExpectTheFinalModel(GetParam(), edits);
}

TEST_P(MenuDifferential, AKeyNamedAgainInALaterVisit) {
  const std::vector<Edit> edits = KeysNamedAgain(GetParam());
  if (!edits.empty()) ExpectTheFinalModel(GetParam(), edits);
}

INSTANTIATE_TEST_SUITE_P(EveryMenu, MenuDifferential, ::testing::ValuesIn(AllModels()),
                         [](const ::testing::TestParamInfo<ShiftModel>& info) { return std::string(info.param.name); });

// A run after a RESE against another run: the same messages after the RESE, heads within 1e-9 and
// the same fluxes and control listing.
void ExpectTheSameRun(const Results& after, const Results& fresh) {
  const auto messagesAfterReset = [](const std::vector<std::string>& t) {
    std::vector<std::string> out;
    auto from = std::find(t.begin(), t.end(), "RESE");
    from = from == t.end() ? t.begin() : std::find(from, t.end(), "YES");
    for (auto i = from; i != t.end(); ++i)
      if (i->find("+++") != std::string::npos) out.push_back(*i);
    return out;
  };
  EXPECT_EQ(messagesAfterReset(after.transcript), messagesAfterReset(fresh.transcript));
  ASSERT_EQ(after.heads.size(), fresh.heads.size());
  int headsOff = 0;
  for (std::size_t i = 0; i < fresh.heads.size(); ++i)
    if (!Near(after.heads[i], fresh.heads[i], 1e-9) && ++headsOff <= 3)
      ADD_FAILURE() << "head " << i << ": " << after.heads[i] << " against " << fresh.heads[i];
  EXPECT_EQ(headsOff, 0) << "heads off";
  EXPECT_EQ(after.fluxes, fresh.fluxes);
  EXPECT_EQ(after.controls, fresh.controls);
}

const ShiftModel& ModelNamed(const std::string& name) {
  static const std::vector<ShiftModel> models = [] {
    std::vector<ShiftModel> out = AllModels();
    // Double-root elements typed with the menu's settings as they stand.
    out.push_back({"double_root_elements_as_set",
                   1,
                   {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.3", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE",
                    "@1000 0 50", "RETU", "WELL", "HEAD", "@-40 20 45 0.3", "RETU", "DROO", "LEAK",
                    "@-300 -310 @-300 -290 50 0.4 0.35", "IMPE", "@0 -100 @0 100 [long]", "RETU", "SOLV"},
                   {{-50, 10, -30, 30}},
                   {},
                   {},
                   {-1000, -1000, 1000, 1000}});
    // A well area element whose boundary takes the resistance as it stands.
    ShiftModel w = *std::find_if(out.begin(), out.end(), [](const ShiftModel& x) { return x.name == std::string("well_area_elements"); });
    w.name = "well_area_elements_as_set";
    w.lines.erase(std::find(w.lines.begin(), w.lines.end(), "RESI 1000"));
    out.push_back(w);
    // Variable density with the cubic interpolation typed in a later visit.
    ShiftModel v = *std::find_if(out.begin(), out.end(), [](const ShiftModel& x) { return x.name == std::string("variable_density"); });
    v.name = "variable_density_cubic_later";
    v.lines.erase(std::find(v.lines.begin(), v.lines.end(), "CUBI"));
    v.lines.insert(v.lines.end() - 1, {"VDEN", "CUBI", "RETU"});
    out.push_back(v);
    v.name = "variable_density_as_set";
    v.lines.erase(v.lines.end() - 4, v.lines.end() - 1);
    out.push_back(v);
    return out;
  }();
  const auto m = std::find_if(models.begin(), models.end(), [&](const ShiftModel& x) { return name == x.name; });
  if (m == models.end()) ADD_FAILURE() << "no model " << name;
  return m == models.end() ? models.front() : *m;
}

// The lines at the shift, the menu left after a solve, then RESE confirmed.
std::vector<std::string> ThenReset(const std::vector<std::string>& lines, Shift s) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(Shifted(line, s));
  if (!out.empty() && out.back() == "SOLV") out.push_back("RETU");
  out.insert(out.end(), {"RESE", "YES"});
  return out;
}

// The main menu's RESE leaves what a new program has: a menu's modes, fits and the keys and numbers
// it keeps of the model that went do not reach the model typed after it. Each case types its lines,
// RESE, then the model, against the model in a new program: the same messages after the RESE, the
// same heads, fluxes and control listing.
struct BeforeReset {
  const char* name;
  const char* model;
  std::vector<std::string> lines;
};

const std::vector<BeforeReset>& MenuStatesBeforeReset() {
  static const std::vector<BeforeReset> cases = {
      {"estimation_mode", "varels", {"VARE", "PARE ON", "RETU"}},
      {"estimation_mode_and_extra_points", "varels", {"VARE", "PARE ON", "RESI", "EXTR ON", "RETU"}},
      {"estimation_model_solved", "varels", MenuModels()[1].lines},
      {"density_fit_suspended", "variable_density", {"VDEN", "SUSP", "RETU"}},
      {"density_model_solved", "variable_density", MenuModels()[2].lines},
      {"density_model_solved_then_cubic_later", "variable_density_cubic_later", MenuModels()[2].lines},
      {"aquitard_refit_suppressed", "given_zones_doublets_aquitards", {"ATAR", "SUPP", "RETU"}},
      {"system_base", "wells_and_line_sinks", {"AQUI", "SYSB -5", "RETU"}},
      {"zone_doublet_order", "double_root_elements", {"AQUI", "ORDE 6", "OVER 4", "RETU"}},
      {"measured_head_delta", "measured_heads_estimation", {"AQUI", "DELT 3", "RETU"}},
      {"aquitard_delta", "exact_well_area_element", {"ATAR", "DELT 50", "RETU"}},
      {"well_area_resistance", "well_area_elements_as_set", ModelNamed("well_area_elements").lines},
      {"multi_layer_well_pending", "well_area_elements", {"WELL", "MULT 2", "RETU"}},
      {"aquifer_zone_chosen", "double_root_elements",
       {"POLY", "INPUT ZN", "@-265.31 -330.17", "@-170.73 -330.19", "@-170.11 -260.83", "@-265.29 -260.61", "RETU",
        "AQUI", "POLY ZN", "RETU"}},
      {"string_chosen", "curvilinear_strings",
       {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "STRING", "INPU LINE", "CU", "@0 300", "@10 300", "@20 300",
        "RETURN", "RETU", "CURE", "STRI LINE", "RETU"}},
  };
  return cases;
}

class ModelReset : public ::testing::TestWithParam<BeforeReset> {};

TEST_P(ModelReset, TheModelTypedAfterRESEIsTheModelOfANewProgram) {
  const ShiftModel& m = ModelNamed(GetParam().model);
  const Shift s = kMapShifts[0];
  const Results fresh = RunModel(m, s);
  ExpectTheSameRun(RunModel(m, s, ThenReset(GetParam().lines, s)), fresh);
}

INSTANTIATE_TEST_SUITE_P(MenuStates, ModelReset, ::testing::ValuesIn(MenuStatesBeforeReset()),
                         [](const ::testing::TestParamInfo<BeforeReset>& info) { return std::string(info.param.name); });

// A solution file read into a session whose menus hold modes is read as in a new program: the rows
// typed after it read as there.
TEST(SolutionFileRead, LeavesTheModesOfTheSessionBehind) {
  const Shift s = kMapShifts[0];
  const ShiftModel& varels = ModelNamed("varels");
  std::vector<std::string> saved = varels.lines;
  saved.insert(saved.end(), {"SAVE SOLU reset_read.sol"});
  RunModel(varels, s, {}, &saved);
  ShiftModel more = varels;
  more.lines = {"VARE", "GIVE POLY", "/TRI @125 -47 0.002", "/TRI @126 -47 0.002", "RETU", "SOLV"};
  const Results fresh = RunModel(more, s, {"READ SOLU reset_read.sol"});
  ExpectTheSameRun(RunModel(more, s, {"VARE", "PARE ON", "RETU", "READ SOLU reset_read.sol"}), fresh);
  EXPECT_NE(std::find(fresh.transcript.begin(), fresh.transcript.end(), "SOLUTION FILE HAS BEEN READ"), fresh.transcript.end());
}

// The settings RESE keeps for what is typed next (its help lists them): the model typed after RESE
// is the model typed after the settings; and a new session (the engine as a test starts it) has
// them as a new program has them.
const std::vector<BeforeReset>& SettingsKeptByReset() {
  static const std::vector<BeforeReset> cases = {
      {"double_root_settings", "double_root_elements_as_set", {"DROO", "CONT 5", "POLE 2 1", "DELT 0.3", "RETU"}},
      {"curvilinear_defaults", "curvilinear_strings", {"CURE", "OVER 4", "SBFA 2", "SBTR 30", "RETU"}},
      {"density_interpolation", "variable_density_as_set", {"VDEN", "CUBI", "FARC OFF", "RETU"}},
  };
  return cases;
}

class SettingKeptByReset : public ::testing::TestWithParam<BeforeReset> {};

TEST_P(SettingKeptByReset, TheModelTypedAfterRESEHasItAndANewSessionNot) {
  const BeforeReset& c = GetParam();
  const ShiftModel& m = ModelNamed(c.model);
  const Shift s = kMapShifts[0];
  const Results fresh = RunModel(m, s);
  std::vector<std::string> first = ThenReset(c.lines, s);
  const Results typed = RunModel(m, s, {first.begin(), first.end() - 2});
  {
    SCOPED_TRACE("after RESE");
    ExpectTheSameRun(RunModel(m, s, first), typed);
  }
  SCOPED_TRACE("a new session");
  ExpectTheSameRun(RunModel(m, s), fresh);
  int differ = 0;
  for (std::size_t i = 0; i < std::min(typed.heads.size(), fresh.heads.size()); ++i)
    differ += !Near(typed.heads[i], fresh.heads[i], 1e-6);
  differ += typed.controls != fresh.controls;
  EXPECT_GT(differ, 0) << "the settings change nothing of this model";
}

INSTANTIATE_TEST_SUITE_P(MenuSettings, SettingKeptByReset, ::testing::ValuesIn(SettingsKeptByReset()),
                         [](const ::testing::TestParamInfo<BeforeReset>& info) { return std::string(info.param.name); });

}  // namespace edit_differential_test
}  // namespace engine
