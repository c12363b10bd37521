// Reference points: the REFERENCE menu.
#include "engine/aquifer/reference.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/model/state.hpp"

namespace engine {

// [SECTION] REFERENCE menu
namespace {
// LAYE [I]: the menu's layer, clamped and made active. A present word that is not a number keeps
// the layer (the command message follows).
// False when the line is done with (refused, or said).
bool MenuLayer(std::int32_t& menuLayer) {
  std::int32_t layer = menuLayer;
  if (WordCount() >= 2) {
    OptInt(layer, 2);
    if (IsTrue(ParserState.illegal)) {
      // A line that holds a row after the layer's word: a header row, or its word named.
      if (WordCount() > 2) {
        if (IsRowOfWords()) {
          SayLineRefusal(cmdline_msg::kHeaderRow);
          ClearFlags();
        } else if (DataLineEmptyField()) {
          ClearFlags();
        }
      }
      return false;
    }
  }
  menuLayer = CheckLayerNumber(layer);
  ChangeLayer(menuLayer);
  return true;
}

// x, y, head of the menu's layer; then the menu moves on to the next layer.
void StorePoint(std::int32_t& menuLayer) {
  std::complex<float> point;
  const FreeModelPositions free;
  GetPosition(point, 1);
  const float x = point.real();
  const float y = point.imag();
  const float head = GetReal(3);
  if (DataLineSlips(3)) {
    ClearFlags();
    return;
  }
  if (IsTrue(ParserState.illegal) || IsTrue(ParserState.missing)) return;
  if (menuLayer > LayerCount()) menuLayer = CheckLayerNumber(menuLayer);
  RefPoints.position(menuLayer) = {x, y};
  RefPoints.typed(menuLayer) = free.last();
  RefPoints.typedKept(menuLayer) = kTrue;
  RefPoints.head(menuLayer) = head;
  RefPoints.constant(menuLayer) = 0.0f;
  RefPoints.set(menuLayer) = kTrue;
  RefPoints.changed = kTrue;
  menuLayer = ClampLayerNumber(std::min(menuLayer + 1, nRfMxL));
  CpCheckReset();
}
}  // namespace

void ReferenceMenu(Lf& handBack, const MenuWords& caller) {
  using namespace reference_msg;
  handBack = kFalse;
  std::int32_t menuLayer = std::clamp<std::int32_t>(ModelSwitches.activeLayer, 1, nRfMxL);
  std::vector<std::string_view> tables{kKeywords};
  bool headerRow = false;  // the line read last is refused
  tables.insert(tables.end(), caller.tables.begin(), caller.tables.end());
  // The caller's commands take words only where its names say so; this menu's take none.
  std::vector<std::string_view> names{kBanner3, "<RETURN>"};
  names.insert(names.end(), caller.banner.begin(), caller.banner.end());
  const MenuSetup setup{.prompt = kPrompt,
                        .illegalParameters = kIllegalOrMissing,
                        .illegalCommand = kIllegalCommand,
                        .keywords = kKeywords,
                        .emptyLine = EmptyLine::kSkipComment,
                        .handBackUnmatched = true,
                        .banner = [&menuLayer] { ShowMenuBanner(kBanner1, menuLayer, kBanner2, {kBanner3}); },
                        // A row of quoted words is refused as a row of words is.
                        .dataLine =
                            [&menuLayer, &tables, &names] {
                              if (DataLineRefused(MenuWords{tables, names}))
                                ClearFlags();
                              else
                                StorePoint(menuLayer);
                            },
                        // A line that is no command here nor in the main menu (a header row, a
                        // word that is no number) is refused before the match can run it.
                        .match =
                            [&tables, &names, &headerRow] {
                              if (OwnLineProbing()) return MatchMenuKeyword(kKeywords);
                              headerRow = DataLineRefused(MenuWords{tables, names});
                              return headerRow ? 0 : MatchMenuKeyword(kKeywords);
                            },
                        .admit =
                            [&headerRow](std::int32_t) {
                              if (headerRow) ClearFlags();
                              return !headerRow;
                            },
                        // LAYE n x y h: the layer's point after the layer's number.
                        .rowWords = [](std::int32_t index) { return index == 1 ? 2 : 0; }};
  // REFE x y h: the point on the command's own line. The menu is then named by the command's word.
  const CommandLineData commandLine = CommandLine;
  const ParserStateData commandWords = ParserState;
  if (CommandRow(1)) {
    StorePoint(menuLayer);
    EndModelLine();
    ReportMenuFlags(kIllegalOrMissing, kIllegalCommand);
  }
  CommandLine = commandLine;
  ParserState = commandWords;
  const bool unmatched = RunMenuFrame(setup, [&menuLayer](std::int32_t index) {
    if (index == 2) return MenuNext::kLeave;
    // LAYE n x y h: the layer's point on the command's line.
    if (MenuLayer(menuLayer) && !Failed() && CommandRow(2)) StorePoint(menuLayer);
    return MenuNext::kPass;
  });
  if (unmatched) handBack = kTrue;
}

}  // namespace engine
