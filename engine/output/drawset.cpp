// The DRAWSET menu (PSET of the main and trace menus): the colour, line-type, marker and size
// tables, the palette and the plot settings.
//
// A line is checked before it changes anything: a code or type outside 1..10 (a palette below 1)
// is refused with the menu's parameter message or the table's own message, and a refused line
// changes nothing.
//
// Index:
//   [SECTION] Commands
//   [SECTION] DRAWSET
#include <string>

#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

namespace {

enum Keyword {
  kColo = 1, kBw, kPrin, kScre, kSing, kDual, kHelp, kPale, kPmhi, kPmty,
  kPlot, kPage, kLdty, kLcty, kMeta, kLong, kText, kManc, kDriv, kMous,
  kAuto, kRetu
};
// Keywords of the first table; the second table's indices follow them.
inline constexpr std::int32_t kFirstTableCount = 20;

const char* kColourDevice = "DISPLAY2";
const char* kMonochromeDevice = "DISPLAY ";

// [SECTION] Commands
// Refuses the line with the menu's parameter message.
void RefuseParameters() {
  ParserState.missing = kTrue;
  ParserState.illegal = kTrue;
}

bool InCodeRange(std::int32_t v) { return v >= 1 && v <= kPlotCodes; }

// Words 2 and 3 as a code and a type; false (the line refused) when either does not read or is
// below 1.
bool ReadCodeAndType(std::int32_t& code, std::int32_t& type) {
  code = GetInt(2);
  type = GetInt(3);
  if (Failed()) return false;
  if (code < 1 || type < 1) {
    RefuseParameters();
    return false;
  }
  return true;
}

void SayOnlyCodes(const PlotCodeTable& table) {
  Say(3, std::string(drawset_msg::kOnlyCodes1) + FmtI(table.count, 4) + drawset_msg::kOnlyCodes2);
}

// PMTY, LDTY, LCTY: the count and type messages; the type stored under a code of 1..10 when the
// type is 1..10 too.
void EditTypeTable(PlotCodeTable& table, std::int32_t maxType, const char* maxTypeMessage) {
  std::int32_t code = 0, type = 0;
  if (!ReadCodeAndType(code, type)) return;
  if (code > table.count) SayOnlyCodes(table);
  if (type > maxType) Say(3, maxTypeMessage);
  if (InCodeRange(code) && InCodeRange(type)) table.entry(code) = type;
}

// PMHI code type: a marker height into the size table.
void EditSizeTable() {
  PlotSettingsData& s = PlotSettings;
  std::int32_t code = 0, type = 0;
  if (!ReadCodeAndType(code, type)) return;
  if (code > s.SizeTable.count) {
    SayOnlyCodes(s.SizeTable);
  } else if (type > kMarkerHeights) {
    Say(3, drawset_msg::kOnlySizes);
  } else {
    s.SizeTable.entry(code) = s.MarkerHeights(type);
  }
}

// PALE [n]: palette n (at most 4; the last one chosen when n is absent).
void ChoosePalette() {
  PlotSettingsData& s = PlotSettings;
  std::int32_t n = s.PaletteNumber;
  OptInt(n, 2);
  if (Failed()) return;
  if (n < 1) {
    RefuseParameters();
    return;
  }
  if (n > kPalettes) n = kPalettes;
  s.PaletteNumber = n;
  for (std::int32_t k = 1; k <= 9; ++k) s.Palette(k) = s.PaletteTable(k, n);
  s.PaletteSet = kTrue;
  s.ColourMode = kTrue;
}

// ON / OFF in word 2 into the setting (ON for any matched word other than OFF); a missing or
// unmatched word leaves it.
void SwitchSetting(Lf& setting) {
  std::int32_t index = 0;
  const bool on = GetOnOff(index, 2);
  if (Failed()) return;
  setting = ToLf(on);
}

// TEXT ON [n] / TEXT OFF.
void TextArea() {
  PlotSettingsData& s = PlotSettings;
  std::int32_t index = 0;
  const bool on = GetOnOff(index, 2);
  if (Failed()) return;
  if (!on) {
    s.TextOff = kTrue;
    return;
  }
  std::int32_t lines = s.TextLines;
  const bool given = OptIntPresent(lines, 3);
  if (Failed()) return;
  if (given && lines < 1) {
    RefuseParameters();
    return;
  }
  s.TextOff = kFalse;
  if (!given) return;
  if (lines > kMaxTextLines) {
    Say(3, std::string(drawset_msg::kMaxLines1) + FmtI(kMaxTextLines, 2) + drawset_msg::kMaxLines2);
    lines = kMaxTextLines;
  }
  s.TextLines = lines;
}

void Banner() {
  using namespace drawset_msg;
  MessageLines(1).set(kBannerHead);
  MessageLines(1).put(63, kBannerTail);
  MessageLines(2).set(kBanner2);
  MessageLines(3).set(kBanner3);
  MessageLines(4).set(kBanner4);
  MessageLines(5).set(kBanner5);
  TermIo(2, 5);
}

std::int32_t DrawsetKeyword() {
  const std::int32_t index = MatchMenuKeyword(drawset_msg::kKeywords1);
  if (!IsTrue(ParserState.illegal)) return index;
  return MatchMenuKeyword(drawset_msg::kKeywords2) + kFirstTableCount;
}

MenuNext Act(std::int32_t index) {
  PlotSettingsData& s = PlotSettings;
  switch (index) {
    case kColo:
      s.ColourMode = kTrue;
      s.DeviceName(1).set(kColourDevice);
      break;
    case kBw:
      s.ColourMode = kFalse;
      s.DeviceName(1).set(kMonochromeDevice);
      break;
    case kPrin: case kSing: case kDual: case kPlot: case kMeta: Say(2, drawset_msg::kNoLongerSupported); break;
    case kScre:
      s.ManualPenDevice = kFalse;
      ResetDevice();
      s.DeviceName(1).set(IsTrue(s.ColourMode) ? kColourDevice : kMonochromeDevice);
      break;
    case kHelp: ShowHelpFile(drawset_msg::kHelpFile); break;
    case kPale: ChoosePalette(); break;
    case kPmhi: EditSizeTable(); break;
    case kPmty: EditTypeTable(s.MarkerTable, 6, drawset_msg::kMaxMarkerTypes); break;
    case kLdty: EditTypeTable(s.LineTypeTable, 7, drawset_msg::kMaxLineTypes); break;
    case kLcty: EditTypeTable(s.ColourTable, 7, drawset_msg::kMaxLineTypes); break;
    case kPage: SwitchSetting(s.PageMode); break;
    case kLong: SwitchSetting(s.LongMode); break;
    case kText: TextArea(); break;
    case kManc: SwitchSetting(s.ManualColour); break;
    case kDriv: break;
    case kMous: {
      Lf ignored = kFalse;
      SwitchSetting(ignored);
      break;
    }
    case kAuto: SwitchSetting(s.AutoClear); break;
    case kRetu:
      DeviceRecord(1).name = s.DeviceName(1);
      DeviceRecord(2).name.set(kColourDevice);
      DeviceRecord(1).orientation = IsTrue(s.LongMode) ? 1 : 3;
      return MenuNext::kLeave;
    default: break;
  }
  return MenuNext::kPass;
}

}  // namespace

// [SECTION] DRAWSET
void DRAWSET() {
  using namespace drawset_msg;
  const MenuSetup setup{.prompt = kPrompt,
                        .illegalParameters = kIllegalParameters,
                        .illegalCommand = kIllegalCommand,
                        .keywords = kKeywords1,
                        .banner = Banner,
                        .match = DrawsetKeyword};
  RunMenuFrame(setup, Act);
}

}  // namespace engine
