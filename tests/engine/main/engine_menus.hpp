// The model-input menus as the engine lists them (the command summary, each menu's banner and its
// HELP text) and the models that visit them: the tables the edit differential and the state
// inventory generate their cases from.
#pragma once

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/main/shift_models.hpp"

namespace engine {
namespace engine_menus {

using namespace shift_models;

inline std::string FirstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

// Models of the menus the shift differential's kinds do not reach: doublets with an aquifer zone,
// measured heads read by estimation varels, variable density, an exact (Bessel) well area element
// on an aquitard.
inline const std::vector<ShiftModel>& MenuModels() {
  static const std::vector<ShiftModel> models = {
      {"zones_and_doublets",
       1,
       {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "SYSB 0", "ORDE 4", "OVER 2", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", "@1000 0 50",
        "RETU", "POLY", "INPUT SQ", "@-60 40", "@-50 40", "@-50 50", "@-60 50", "RETU", "AQUI", "POLY SQ",
        "PERM @-55 45 30", "RETU", "LINE", "HEAD", "@400 -400 @420 -20 42 [riv]", "@420 -20 @410 380 41.8", "RETU",
        "DOUB", "ORDE 3", "OVER 2", "CONT 6", "FAR 3", "TERM 10", "MINT 4", "ELEM", "@300 -20", "@330 10", "RETU", "SOLV"},
       {{-70, 30, -40, 60}},
       {{-300, 20}, {-56, 44}},
       {"BACK OFF", "TERM TIME 3650"},
       {-1000, -1000, 1000, 1000}},
      {"measured_heads_estimation",
       1,
       {"POLY", "INPUT SQ", "@-300 -200", "@400 -250", "@350 300", "@-250 350", "RETU", "AQUI", "PERM 10", "THIC 20",
        "BASE 0", "PORO 0.25", "RETU", "AQUI", "POLY SQ", "MHEA", "@0 0 55", "@200 0 54.5", "@0 200 55.3",
        "@150 150 54.8", "GLOB", "RETU", "REFE", "@1000 0 50", "RETU", "WELL", "GIVE", "@600 0 300 0.3", "RETU", "VARE",
        "THIC 2", "PORO 0.3", "POLY SQ", "TOP", "PARE ON", "RESI", "@0 0 300 51", "@200 0 300 51", "@0 200 300 51", "@100 100 300 51",
        "EXTR ON", "@50 50", "@150 20", "@20 150", "@120 120", "RETU", "SOLV"},
       {{590, -10, 610, 10}},
       {{-200, 100}},
       {"BACK OFF", "TERM TIME 3650"},
       {-1500, -1500, 1500, 1500}},
      {"variable_density",
       1,
       {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU", "REFE", "@1000 0 30", "RETU", "WELL", "GIVE",
        "@-300 0 200 0.3 [gw]", "RETU", "VDEN", "CUBI", "DBLE 0.01", "HSCA 0.5", "DELT 2", "ACCU 0.001", "MAXI 30", "FARC ON", "INPU", "@0 0 5 1010",
        "@100 0 15 1020", "@0 100 10 1015", "@50 50 2 1012", "@200 200 18 1030", "RETU", "SOLV"},
       {{-310, -10, -290, 10}},
       {{-100, 50}},
       {"BACK OFF", "TERM TIME 3650"},
       {-1000, -1000, 1000, 1000},
       {"DENS @0 0 5", "DENS @100 0 15", "DENS @50 50 2", "DENS @200 200 18", "DENS @30 20 8"}},
      {"exact_well_area_element",
       2,
       Join({kTwoLayers,
             {"GIVE", "UNIF 1 0", "RETU", "REFE", "LAYE 2", "@1000 0 48", "LAYE 1", "@1000 0 50", "RETU", "POLY",
              "INPUT WB", "@-250 -150", "@-180 -150", "@-180 -90", "@-250 -90", "RETU", "ATAR", "POLY WB", "BOTT",
              "LRES", "@-215.3 -120.2 700", "@-200 -100 700", "@-240 -140 700", "LAYE 2", "POLY WB", "TOP", "RRES",
              "@-215.3 -120.2 700", "@-200 -100 700", "@-240 -140 700", "FHEA", "@-215.3 -120.2 49", "@-200 -100 49",
              "@-240 -140 49", "LAYE 1", "RETU", "WARE", "EXAC", "LAYE 2",
              "POLY WB", "WELL", "@-215.3 -120.4 800 0.3", "RESI AUTO", "BOUN 2", "RETU", "LAYE 1", "RETU", "SOLV"}}),
       {},
       {{-400, 0}},
       {"BACK OFF", "TERM TIME 3650"},
       {-1000, -1000, 1000, 1000}},
  };
  return models;
}

// Every model: the shift differential's and the menus'.
inline std::vector<ShiftModel> AllModels() {
  std::vector<ShiftModel> out = Models();
  out.insert(out.end(), MenuModels().begin(), MenuModels().end());
  return out;
}
// ---------------------------------------------------------------------------------------------
// The model-input menus as the engine lists them: the main menu's command summary (COMMAND) names
// them; each menu's banner and its HELP text, as the engine prints them, give its keywords, and the
// help's words what each does. The cases below are generated from these.

// What a keyword does, by its help.
enum class Does {
  kReset,      // RESE
  kLayer,      // LAYE: the layer of what follows
  kKey,        // names a polygon or string by its key
  kRows,       // enters elements or data points: rows of positions
  kFollowing,  // counts for what is entered after it (the help says "next", "follow", "after it")
  kNoModel,    // shows, draws, prints, reads or writes; HELP, RETU, COMM
  kSetting,    // any other: a setting of the menu
};

struct Keyword {
  std::string word;    // as the help lists it (the letters that count)
  std::string params;  // "(N)", "[KEY]" ...
  std::string help;    // its description
  Does does = Does::kSetting;
};

struct Menu {
  std::string name;                  // as the command summary lists it
  std::vector<std::string> aliases;  // the summary's "the same menu as NAME"
  std::vector<Keyword> keywords;
};

inline std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

inline std::string Trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The session's lines with the help files in reach, from the engine's reset.
inline std::vector<std::string> EngineSays(const std::vector<std::string>& lines) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  host::Host().console.clear();
  std::vector<std::string> script = {"SWIT", std::string("PREF HELP ") + NURVA_HELP_DIR + "/", "RETU"};
  script.insert(script.end(), lines.begin(), lines.end());
  script.push_back("STOP");
  return testing_support::RunScript(script);
}

inline Does WhatItDoes(const Keyword& k) {
  const std::string d = Lower(k.help);
  if (k.word == "RESE") return Does::kReset;
  if (k.word == "LAYE") return Does::kLayer;
  if (k.word == "HELP" || k.word == "RETU" || k.word == "COMM") return Does::kNoModel;
  if (Has(Upper(k.params), "KEY")) return Does::kKey;
  for (const char* shows : {"draw", "plot", "print", "save ", "read ", "write", "kept for old command files"})
    if (d.rfind(shows, 0) == 0) return Does::kNoModel;
  for (const char* rows : {"x y", "x1 y1", "corners", "one a line", "enter "})
    if (Has(d, rows) || d.rfind("enter", 0) == 0) return Does::kRows;
  for (const char* following : {" next", "follow", "after it"})
    if (Has(d, following)) return Does::kFollowing;
  return Does::kSetting;
}

// The keywords a help text lists (before its messages and examples): "  WORD PARAMS   description",
// the description at column 20 or on the lines below, indented to it.
inline std::vector<Keyword> HelpKeywords(const std::vector<std::string>& help) {
  std::vector<Keyword> out;
  for (const std::string& line : help) {
    if (line.rfind("Messages", 0) == 0 || line.rfind("Example", 0) == 0) break;
    if (line.size() > 19 && line.find_first_not_of(' ') == 19 && !out.empty()) {
      out.back().help += (out.back().help.empty() ? "" : " ") + line.substr(19);
      continue;
    }
    if (line.size() < 3 || line.rfind("  ", 0) != 0 || !std::isupper(static_cast<unsigned char>(line[2]))) continue;
    // The word, then its values in brackets, then the description (at column 20, or after them).
    std::istringstream in(line);
    Keyword k;
    in >> k.word;
    if (k.word.size() > 6 || k.word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != std::string::npos)
      continue;
    std::string word, help;
    while (in >> word) {
      if (help.empty() && (word[0] == '(' || word[0] == '[')) k.params += (k.params.empty() ? "" : " ") + word;
      else help += (help.empty() ? "" : " ") + word;
    }
    k.help = help;
    out.push_back(k);
  }
  return out;
}

// The names a banner lists at its top level: "<DRAW>[<TOP>/<BOT>](<ON>/<OFF>)" lists DRAW.
inline std::vector<std::string> BannerWords(const std::vector<std::string>& banner) {
  std::vector<std::string> out;
  for (const std::string& line : banner) {
    int depth = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '(' || c == '[' || c == '{') ++depth;
      if (c == ')' || c == ']' || c == '}') depth = std::max(0, depth - 1);
      if (c != '<' || depth > 0) continue;
      const std::size_t close = line.find('>', i);
      if (close == std::string::npos) break;
      std::string name = line.substr(i + 1, close - i - 1);
      name = name.substr(0, name.find('/'));
      name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
      if (!name.empty()) out.push_back(Upper(name));
      i = close;
    }
  }
  return out;
}

// The menus of the command summary's model input, each with the keywords of its banner and help.
inline const std::vector<Menu>& EngineMenus() {
  static const std::vector<Menu> menus = [] {
    std::vector<Menu> out;
    const std::vector<std::string> summary = EngineSays({"COMMAND"});
    auto line = std::find_if(summary.begin(), summary.end(), [](const std::string& l) { return l.rfind("Model input", 0) == 0; });
    EXPECT_NE(line, summary.end()) << "the command summary lists no model input";
    for (++line; line != summary.end() && !Trimmed(*line).empty(); ++line) {
      if (line->size() < 3 || (*line)[2] == ' ') continue;
      const std::string head = Trimmed(line->substr(2, 17));
      const std::string name = head.substr(0, head.find(' '));
      // A menu: a word alone; LAYE [n], LKUP (ON/OFF) and RESE (the whole model) open none.
      if (name != head || name == "RESE") continue;
      const std::size_t same = line->find("same menu as ");
      if (same != std::string::npos) {
        const std::string of = Trimmed(line->substr(same + 13)).substr(0, 4);
        for (Menu& m : out)
          if (m.name == of) m.aliases.push_back(name);
        continue;
      }
      out.push_back({name, {}, {}});
    }
    for (Menu& m : out) {
      const std::vector<std::string> said = EngineSays({m.name, "HELP", "RETU"});
      const auto at = std::find(said.begin(), said.end(), m.name);
      const auto help = std::find(at, said.end(), "HELP");
      std::vector<std::string> banner, text;
      for (auto l = at; l != help; ++l)
        if (l->rfind("\\\\\\", 0) != 0) banner.push_back(*l);
      for (auto l = help == said.end() ? help : help + 1; l != said.end() && l->rfind("\\\\\\", 0) != 0; ++l)
        text.push_back(*l);
      // A menu without a help of its own shows the main menu's: its banner alone lists its keywords.
      if (!text.empty() && text.front() != "MAIN MENU") m.keywords = HelpKeywords(text);
      // A banner name the help does not list (by the letters that count) is a keyword too.
      for (const std::string& name : BannerWords(banner)) {
        const bool listed = std::any_of(m.keywords.begin(), m.keywords.end(), [&](const Keyword& k) {
          return name.rfind(k.word, 0) == 0 || k.word.rfind(name.substr(0, 4), 0) == 0;
        });
        if (!listed) m.keywords.push_back({name.substr(0, 4), "", "(in the banner only)"});
      }
      for (Keyword& k : m.keywords) k.does = WhatItDoes(k);
    }
    return out;
  }();
  return menus;
}

// The menu a block's first word opens (its name or an alias, by the letters that count).
inline const Menu* MenuOf(const std::string& word) {
  const std::string w = Upper(word);
  for (const Menu& m : EngineMenus()) {
    if (w.rfind(m.name, 0) == 0 || m.name.rfind(w, 0) == 0) return &m;
    for (const std::string& a : m.aliases)
      if (w == a) return &m;
  }
  return nullptr;
}

// The keyword a line of the menu begins with (the longest that its first word begins with).
inline const Keyword* KeywordOf(const Menu& m, const std::string& line) {
  const std::string w = Upper(FirstWord(line));
  const Keyword* best = nullptr;
  for (const Keyword& k : m.keywords)
    if (w.rfind(k.word, 0) == 0 && (best == nullptr || k.word.size() > best->word.size())) best = &k;
  return best;
}

inline bool MenuHas(const std::string& menu, Does does, const std::string& word = "") {
  const Menu* m = MenuOf(menu);
  if (m == nullptr) return false;
  return std::any_of(m->keywords.begin(), m->keywords.end(),
                     [&](const Keyword& k) { return k.does == does && (word.empty() || k.word == word); });
}

}  // namespace engine_menus
}  // namespace engine
