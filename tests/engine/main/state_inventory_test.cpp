// The state inventory: every setting of every model-input menu, as the menus' own banners and help
// list them (engine_menus.hpp), typed in a model that visits its menu, then
//   - the main menu's RESE and the model typed again without it: the model of a new program, or,
//     where RESE's help names the setting as kept, the model typed with it;
//   - SAVE, READ in a new program, a visit of its menu and a solve: the model typed with it and
//     visited alike, unless RESE's help names it as kept (a setting of the session) or READ's names it;
//   - for the aquifer menu's settings, AQUI RESE and the menu's blocks typed again without it: the
//     model without it;
//   - a layer without values added, so that the solve fails, SAVE, and READ in a new program: the
//     model saved, CHECK saying that its last solve failed, and SOLV answering as it did.
// The value typed: the model's own line where a model types the setting (the model without that line
// is then the model without it), else ON and OFF where the help gives them, else the value of the
// inventory's table. What is left out is listed with its reason; a setting whose value changes
// nothing the model shows is listed too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/main/mainmenu.hpp"
#include "tests/engine/main/engine_menus.hpp"
#include "tests/engine/main/shift_models.hpp"

namespace engine {
namespace state_inventory_test {

using namespace shift_models;
using namespace engine_menus;

// "MENU WORD" of the settings a main-menu help entry names: its groups "MENU W1, W2/W3, ...",
// separated by ";" (the words after the menu's, each as far as a "/", "(" or ")" ).
std::vector<std::string> NamedSettings(const std::string& help) {
  std::vector<std::string> out;
  std::stringstream groups(help);
  for (std::string group; std::getline(groups, group, ';');) {
    std::replace_if(group.begin(), group.end(), [](char c) { return c == ',' || c == '/' || c == '(' || c == ')' || c == ':'; }, ' ');
    std::istringstream words(group);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(Upper(word));
    // The group's menu: the last word naming a menu before the settings (after "next:" and the like).
    for (std::size_t i = 0; i < w.size(); ++i) {
      const Menu* m = w[i].size() >= 3 && w[i].size() <= 6 ? MenuOf(w[i]) : nullptr;
      if (m == nullptr || w[i].find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) continue;
      for (std::size_t j = i + 1; j < w.size(); ++j) out.push_back(m->name + " " + w[j].substr(0, 4));
      break;
    }
  }
  return out;
}

// The help of a main-menu command, as the command summary (COMMAND) prints it.
std::string MainHelp(const std::string& word) {
  static const std::vector<Keyword> main = HelpKeywords(EngineSays({"COMMAND"}));
  for (const Keyword& k : main)
    if (k.word == word) return k.help;
  ADD_FAILURE() << "the main menu's help lists no " << word;
  return "";
}

bool Named(const std::vector<std::string>& named, const Menu& m, const Keyword& k) {
  return std::find(named.begin(), named.end(), m.name + " " + k.word.substr(0, 4)) != named.end();
}

// One setting typed in one model.
struct Case {
  std::string menu, word, line;  // the line typed: "WORD value"
  ShiftModel with, without;      // the model with the setting typed and without it
  std::vector<std::string> aquiferWithout = {};  // the aquifer menu's blocks of the model without it
};

// Values for settings that no model types and whose help gives no value to type: a value other
// than a new program's, within the setting's range.
const std::vector<std::pair<std::string, std::string>> kTypedValues = {
    {"AQUI DELT", "DELT 0.5"},   {"DOUB TOLE", "TOLE 1E-3"}, {"POLY TNOD", "TNOD 1E-3"}, {"POLY TSID", "TSID 1E-3"},
    {"POLY TOL", "TOL 1E-6"},    {"VARE NODE", "NODE 1E-3"}, {"VARE RMLT", "RMLT 1E-4"}, {"VARE FAR", "FAR 2"},
    {"VARE ZMFA", "ZMFA 2"},     {"VARE FTER", "FTER 30"},   {"VARE FZMT", "FZMT 30"},   {"VARE TERM", "TERM 300"},
    {"VARE CFAR", "CFAR 3"},     {"VARE FCTE", "FCTE 10"},   {"WARE FAR", "FAR 3"},      {"WARE TERM", "TERM 300"},
    {"STRI STOL", "STOL 1E-3"},  {"DROO RAD", "RAD 2"},      {"SUPE TOL", "TOL 1E-3"},   {"VARE EXAC", "EXAC"},
    {"VARE APTE", "APTE 8"},     {"VARE ROOT", "ROOT 2 6"},  {"WARE APPR", "APPR"},      {"WARE FTER", "FTER 30"},
    {"CURE OVER", "OVER 3"},     {"CURE SBFA", "SBFA 2"},    {"VDEN LINE", "LINE"},      {"AREL SBFA", "SBFA 2"},
    {"WELL SBFA", "SBFA 2"},     {"LINE SBFA", "SBFA 2"},    {"ATAR SOLV", "SOLV"}};

const std::string* TypedValue(const std::string& name) {
  for (const auto& [setting, line] : kTypedValues)
    if (setting == name) return &line;
  return nullptr;
}

// The lines of the aquifer menu's blocks.
std::vector<std::string> AquiferBlocks(const std::vector<std::vector<std::string>>& blocks) {
  std::vector<std::string> out;
  const Menu* aquifer = MenuOf("AQUI");
  for (const auto& b : blocks)
    if (MenuOf(FirstWord(b.front())) == aquifer) out.insert(out.end(), b.begin(), b.end());
  return out;
}

// The lines of blocks of the menu in the model, by block.
std::vector<std::size_t> BlocksOf(const std::vector<std::vector<std::string>>& blocks, const Menu& m) {
  std::vector<std::size_t> out;
  for (std::size_t k = 0; k < blocks.size(); ++k)
    if (MenuOf(FirstWord(blocks[k].front())) == &m) out.push_back(k);
  return out;
}

ShiftModel Lined(const ShiftModel& m, const std::vector<std::vector<std::string>>& blocks) {
  ShiftModel out = m;
  out.lines.clear();
  for (const auto& b : blocks) out.lines.insert(out.lines.end(), b.begin(), b.end());
  out.lines.push_back("SOLV");
  // The heads, fluxes and control listing show a setting; the pathlines are left to the differential.
  out.starts.clear();
  return out;
}

struct Inventory {
  std::vector<Case> cases;
  std::vector<std::string> leftOut;  // "MENU WORD: why"
};

const Inventory& TheInventory() {
  static const Inventory inventory = [] {
    Inventory inv;
    const std::vector<ShiftModel> models = AllModels();
    for (const Menu& menu : EngineMenus()) {
      // The model that types the menu's lines most.
      const ShiftModel* richest = nullptr;
      std::size_t most = 0;
      for (const ShiftModel& m : models) {
        std::size_t lines = 0;
        const auto blocks = BlockLines(m);
        for (std::size_t k : BlocksOf(blocks, menu)) lines += blocks[k].size();
        if (lines > most) most = lines, richest = &m;
      }
      for (const Keyword& k : menu.keywords) {
        const std::string name = menu.name + " " + k.word;
        if (k.does != Does::kSetting && k.does != Does::kFollowing) continue;  // rows, keys, RESE, LAYE, shows
        if (richest == nullptr) {
          inv.leftOut.push_back(name + ": no model visits the menu");
          continue;
        }
        // A model that types it once (typed twice, the value in force after RESE is the last one's).
        bool typed = false, twice = false;
        for (const ShiftModel& m : models) {
          const auto blocks = BlockLines(m);
          int times = 0;
          for (std::size_t b : BlocksOf(blocks, menu))
            for (std::size_t i = 1; i < blocks[b].size(); ++i)
              times += blocks[b][i][0] != '@' && KeywordOf(menu, blocks[b][i]) == &k ? 1 : 0;
          twice = twice || times > 1;
          if (times != 1) continue;
          for (std::size_t b : BlocksOf(blocks, menu)) {
            for (std::size_t i = 1; i < blocks[b].size() && !typed; ++i) {
              if (blocks[b][i][0] == '@' || KeywordOf(menu, blocks[b][i]) != &k) continue;
              auto without = blocks;
              without[b].erase(without[b].begin() + static_cast<std::ptrdiff_t>(i));
              inv.cases.push_back(
                  {menu.name, k.word, blocks[b][i], Lined(m, blocks), Lined(m, without), AquiferBlocks(without)});
              typed = true;
            }
          }
          if (typed) break;
        }
        if (typed) continue;
        if (twice) {
          inv.leftOut.push_back(name + ": the models type it more than once (the value kept by RESE is the last one)");
          continue;
        }
        std::vector<std::string> values;
        if (Upper(k.params).find("ON/OFF") != std::string::npos) {
          values = {k.word + " ON", k.word + " OFF"};
        } else if (const std::string* v = TypedValue(name)) {
          values = {*v};
        } else {
          inv.leftOut.push_back(name + ": no model types it, its help gives no value to type (" + k.params +
                                ") and the inventory's table none");
          continue;
        }
        const auto blocks = BlockLines(*richest);
        for (const std::string& value : values) {
          auto with = blocks;
          const std::size_t b = BlocksOf(blocks, menu).front();
          with[b].insert(with[b].begin() + 1, value);
          inv.cases.push_back(
              {menu.name, k.word, value, Lined(*richest, with), Lined(*richest, blocks), AquiferBlocks(blocks)});
        }
      }
    }
    return inv;
  }();
  return inventory;
}

// Two runs show the same model: heads, fluxes and control listing within the differential's
// tolerances.
// The first difference of two runs ("" where they show the same model): heads, fluxes and control
// listing within the differential's tolerances.
std::string Difference(const Results& a, const Results& b, bool controls = true) {
  if (a.heads.size() != b.heads.size() || a.fluxes.size() != b.fluxes.size() ||
      (controls && a.controls.size() != b.controls.size()))
    return "other counts of heads, fluxes or control values";
  const auto differ = [](const char* what, std::size_t i, double x, double y) {
    return std::string(what) + " " + std::to_string(i) + ": " + std::to_string(x) + " against " + std::to_string(y);
  };
  for (std::size_t i = 0; i < a.heads.size(); ++i)
    if (!Near(a.heads[i], b.heads[i], kHeadTolerance)) return differ("head", i, a.heads[i], b.heads[i]);
  for (std::size_t i = 0; i < a.fluxes.size(); ++i)
    if (!Near(a.fluxes[i], b.fluxes[i], kFluxTolerance * std::fabs(b.fluxes[i]) + 1e-6))
      return differ("flux", i, a.fluxes[i], b.fluxes[i]);
  for (std::size_t i = 0; controls && i < a.controls.size(); ++i)
    if (!Near(a.controls[i], b.controls[i], kHeadTolerance + kFluxTolerance * std::fabs(b.controls[i])))
      return differ("control value", i, a.controls[i], b.controls[i]);
  return "";
}
bool Same(const Results& a, const Results& b) { return Difference(a, b).empty(); }

// Settings the inventory finds against its rule and that are not mended: each must still fail.
struct KnownFault {
  const char* setting;  // "MENU WORD"
  const char* fault;
};
const std::vector<KnownFault> kKnownFaults = {
    {"SUPE BWIN", "a superblock model read and solved again gives fluxes 0.07 % off the model typed, whichever "
                  "superblock setting is typed (the series read, not the setting): not mended here"},
    {"SUPE XBOX", "as SUPE BWIN"},
    {"SUPE TERM", "as SUPE BWIN"},
    {"VARE EXAC", "the estimation varels in exact mode, saved, read in a new program and solved again, give "
                  "heads 23 m off the model typed (30.02 against 52.91 at the first probe): not mended here"},
};

TEST(StateInventory, EverySettingIsClearedByResetAndCarriedBySaveAndReadOrNamedAsKept) {
  const Inventory& inv = TheInventory();
  ASSERT_FALSE(inv.cases.empty());
  // RESE's help names what goes with it, then "these settings stay ...: DROO CONT, ...".
  const std::string reset = MainHelp("RESE");
  const std::vector<std::string> keptByReset = NamedSettings(reset.substr(std::min(reset.find(" stay"), reset.size())));
  const std::vector<std::string> namedByRead = NamedSettings(MainHelp("READ"));
  ASSERT_FALSE(keptByReset.empty()) << "RESE's help names the settings it keeps";
  for (const std::string& l : inv.leftOut) std::printf("[ left out ] %s\n", l.c_str());
  std::printf("[ left out ] the control listing of a model read after a failed solve: what it computes from the "
              "last solve the session made (a line sink's resistance term, an aquitard's computed resistance) "
              "is no value of the model, as CHECK says; the heads and fluxes of the strengths saved are compared\n");
  const Shift s = kMapShifts[0];
  for (const Case& c : inv.cases) {
    const std::string name = c.menu + " " + c.line + " in " + c.with.name;
    SCOPED_TRACE(name);
    const Menu& menu = *MenuOf(c.menu);
    const Keyword& k = *std::find_if(menu.keywords.begin(), menu.keywords.end(), [&](const Keyword& x) { return x.word == c.word; });
    const bool kept = Named(keptByReset, menu, k);
    // A visit of the menu, then the model solved to a close accuracy.
    const std::vector<std::string> visit = {c.menu, "RETU", "SOLV", "ITER 0.00001 30"};
    const auto lines = [&](const ShiftModel& m, const std::vector<std::string>& more) { return Join({m.lines, more}); };
    const std::string file = "inventory" + std::to_string(&c - inv.cases.data()) + ".sol";
    const std::vector<std::string> typedLines = lines(c.with, Join({{"SAVE SOLU " + file}, visit}));
    const Results typed = RunModel(c.with, s, {}, &typedLines);
    const std::vector<std::string> freshLines = lines(c.without, visit);
    // Every run probed at the places of the model with the setting.
    const Results fresh = RunModel(c.with, s, {}, &freshLines);
    if (Same(typed, fresh)) {
      std::printf("[ no effect ] %s: the model shows nothing of it\n", name.c_str());
      continue;
    }
    const auto known = std::find_if(kKnownFaults.begin(), kKnownFaults.end(), [&](const KnownFault& f) {
      return c.menu + " " + c.word == f.setting;
    });
    bool ok = true;
    // The model typed with the setting, RESE, the model without it: a new program's model, or the
    // setting in force where the help keeps it.
    std::vector<std::string> before;
    for (const std::string& line : c.with.lines) before.push_back(Shifted(line, s));
    before.insert(before.end(), {"RESE", "YES"});
    const Results afterReset = RunModel(c.with, s, before, &freshLines);
    const bool resetRight = kept ? Same(afterReset, typed) : Same(afterReset, fresh);
    ok = ok && resetRight;
    // SAVE and READ in a new program: the model typed, unless the session keeps the setting.
    const Results read = RunModel(c.with, s, {"READ SOLU " + file}, &visit);
    const bool readRight = Same(read, typed) || kept || Named(namedByRead, menu, k);
    ok = ok && readRight;
    // The aquifer menu's RESE, then its blocks typed again without the setting: the model without it.
    std::string aquiferResetWrong;
    if (c.menu == "AQUI") {
      const std::vector<std::string> again = lines(c.with, Join({{"AQUI", "RESE", "YES", "RETU"}, c.aquiferWithout, visit}));
      aquiferResetWrong = Difference(RunModel(c.with, s, {}, &again), fresh);
      ok = ok && aquiferResetWrong.empty();
    }
    // The model with the setting, then a layer added that has no values: the solve fails. Saved
    // then, and read in a new program: the model saved, which says that its last solve failed, and
    // whose SOLV answers as the model's typed did.
    const std::string failedFile = "inventory_failed" + std::to_string(&c - inv.cases.data()) + ".sol";
    const std::vector<std::string> failing = lines(
        c.with, {"AQUI", "LAYE " + std::to_string(c.with.layers + 1), "LAYE 1", "RETU", "SOLV", "SAVE SOLU " + failedFile, "SOLV"});
    const Results typedFailed = RunModel(c.with, s, {}, &failing);
    const std::vector<std::string> solveAgain = {"CHEC", "RETU", "SOLV"};
    const Results readFailed = RunModel(c.with, s, {"READ SOLU " + failedFile}, &solveAgain);
    const auto refusals = [](const Results& r) {
      std::vector<std::string> out;
      const auto last = std::find(r.transcript.rbegin(), r.transcript.rend(), "SOLV");
      for (auto l = last.base(); last != r.transcript.rend() && l != r.transcript.end(); ++l)
        if (l->rfind("+++", 0) == 0) out.push_back(*l);
      return out;
    };
    // Said by CHEC before the SOLV (a refused SOLV says it again).
    const auto saysFailed = [](const Results& r) {
      const auto solve = std::find(r.transcript.begin(), r.transcript.end(), "SOLV");
      return std::count(r.transcript.begin(), solve, main_msg::kNoSolution) > 0;
    };
    std::string failedWrong = Difference(readFailed, typedFailed, false);
    if (failedWrong.empty() && !saysFailed(readFailed)) failedWrong = "CHECK does not say that the last solve failed";
    if (failedWrong.empty() && refusals(readFailed) != refusals(typedFailed)) failedWrong = "SOLV answers otherwise";
    ok = ok && failedWrong.empty();
    if (known != kKnownFaults.end()) {
      EXPECT_FALSE(ok) << "no longer fails, remove it from kKnownFaults";
      std::printf("[ known    ] %s: %s\n", name.c_str(), known->fault);
      continue;
    }
    EXPECT_TRUE(resetRight) << (kept ? "RESE's help keeps it, but the model after RESE is not the model typed with it: "
                                     : "after RESE the model typed is not that of a new program: ")
                            << Difference(afterReset, kept ? typed : fresh);
    EXPECT_TRUE(readRight) << "read in a new program, the model is not the one typed, and no help names it as kept: "
                           << Difference(read, typed);
    EXPECT_EQ(aquiferResetWrong, "") << "after AQUI RESE and the aquifer typed again, the model is not that of a new program";
    EXPECT_EQ(failedWrong, "") << "saved after a failed solve and read in a new program, the model is not the one saved";
    std::printf("[ %s ] %s\n", kept ? "kept    " : "restored", name.c_str());
  }
}

}  // namespace state_inventory_test
}  // namespace engine
