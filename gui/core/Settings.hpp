// The front end's settings file "settings.json": its keys with their types and defaults, the lines
// that echo each key taken, and the outcomes that end the start-up. No display is needed.
//
// Every key is optional and taken only when its value has the expected type; keys of another type
// and unknown keys are ignored without a message. Keys and values are case-sensitive.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace aem {

// [SECTION] Keys and message texts
inline constexpr std::string_view kSettingsFileName = "settings.json";

inline constexpr std::string_view kKeyDisplayScale = "display scale";
inline constexpr std::string_view kKeyInitialAppPosition = "initial app position";
inline constexpr std::string_view kKeyInitialAppSize = "initial app size";
inline constexpr std::string_view kKeyTesting = "testing";
inline constexpr std::string_view kKeyPlayEventsFile = "play events file";
inline constexpr std::string_view kKeyRecordEventsFile = "record events file";
inline constexpr std::string_view kKeyInitializeDialogsFromFile = "initialize dialogs from file";
inline constexpr std::string_view kKeyHidden = "hidden";
inline constexpr std::string_view kKeyFont = "font";
inline constexpr std::string_view kKeyAutoGridAfterSolve = "automatically grid after solve";
inline constexpr std::string_view kKeyAutoPlotAfterGrid = "automatically plot after grid";
inline constexpr std::string_view kKeyBasemapFile = "basemap file";
inline constexpr std::string_view kKeyLayersToShow = "number of layers to show";
inline constexpr std::string_view kKeyShowBottomBoundary = "show boundary of bottom layer";
inline constexpr std::string_view kKeyAutoToggleResults = "auto-toggle results mode";
inline constexpr std::string_view kKeyOldToolConfiguration = "use old tool configuration";

// The "font" value that keeps the widget library's built-in font (exactly these 11 characters).
inline constexpr std::string_view kProggyCleanFontName = "ProggyClean";

// Narrowest and widest "display scale" taken: below the least the fonts would have no pixels
// (13 x 0.1 rounds to a one-pixel font, and the style's least window size stays a pixel), above the
// most they would ask for fonts beyond any texture size.
inline constexpr double kMinDisplayScale = 0.1;
inline constexpr double kMaxDisplayScale = 8.0;
// Levels of objects and arrays taken inside the top level (the JSON reader's own bound for arrays);
// deeper texts are refused before the reader, which recurses once per level, sees them.
inline constexpr int kMaxSettingsNesting = 100;

inline constexpr std::string_view kReadingSettingsText = "Reading 'settings.json' file ...";
inline constexpr std::string_view kSettingsSyntaxErrorText = "Error reading 'settings.json' file, error below:";
inline constexpr std::string_view kSettingsNotAnObjectText = "the top level is not an object";
inline constexpr std::string_view kSettingsNumberRangeText = "a number is out of range";
// Followed by the limit, " deep at line " and the line.
inline constexpr std::string_view kSettingsNestingText = "objects and arrays nested more than ";
inline constexpr std::string_view kBothEventsFilesText =
    "Error: cannot specify both \"play events file\" and \"record events file\" in 'settings.json'.";
inline constexpr std::string_view kHiddenWithoutPlayText =
    "Error: cannot specify \"hidden\" without also specifying \"play events file\" in 'settings.json'.";
// Written as NOTE + quoted key + this when a number cannot be taken; the key is then ignored.
inline constexpr std::string_view kNotePrefix = "      NOTE: ";
inline constexpr std::string_view kOutOfRangeNote = " is out of range; ignored.";
inline constexpr std::string_view kDialogsNoteRule = "      ----------------------------------";
inline constexpr std::string_view kDialogsNoteFirst =
    "      NOTE: dialogs cannot be initialized from a file while playing events;";
inline constexpr std::string_view kDialogsNoteSecond =
    "      dialogs will be initialized from the events file instead.";

// [SECTION] Settings
struct IntPair {
  std::int32_t first = 0;
  std::int32_t second = 0;
  bool operator==(const IntPair&) const = default;
};

// What start-up takes from the file; defaults where the file says nothing.
struct Settings {
  // Fixed widget and font scale; absent: follow the display's scale.
  std::optional<float> displayScale;
  // Window position in screen points; applied only when both are greater than 0.
  IntPair position{-1, -1};
  IntPair size{1130, 625};
  bool testing = false;
  // The events file to play or to record (one text serves both; never both at once).
  std::string eventsFile;
  bool playEvents = false;
  bool recordEvents = false;
  bool initializeDialogsFromFile = false;
  bool hidden = false;
  bool proggyCleanFont = false;
  bool autoGridAfterSolve = true;
  bool autoPlotAfterGrid = true;
  std::optional<std::string> basemapFile;
  // Layer rows shown by the layer window, within 1..the engine's maximum number of layers.
  std::int32_t layersToShow = 3;
  bool showBottomBoundary = true;
  bool autoToggleResults = true;
  bool useOldToolConfiguration = false;

  bool automaticDisplayScale() const { return !displayScale.has_value(); }
  float scale() const { return displayScale.value_or(1.0f); }
  bool positionGiven() const { return position.first > 0 && position.second > 0; }
};

// [SECTION] Reading
// How reading ended: one row of the start-up failure table, or Read.
enum class SettingsOutcome {
  Read,               // the file was read (keys of other types ignored)
  NotFound,           // missing or unreadable: defaults, start-up goes on
  SyntaxError,        // not JSON (or a number out of range): error stream, exit code 1
  NotAnObject,        // the top level is no object: error stream, exit code 1
  BothEventsFiles,    // "play events file" and "record events file": standard output, exit code 1
  HiddenWithoutPlay,  // "hidden" without "play events file": standard output, exit code 1
};

struct SettingsResult {
  Settings settings;
  SettingsOutcome outcome = SettingsOutcome::Read;
  // The failure table's text of the outcome, as written; empty for Read.
  std::string text;
  // Start-up cannot go on: the program ends with exit code 1.
  bool fatal() const {
    return outcome != SettingsOutcome::Read && outcome != SettingsOutcome::NotFound;
  }
};

// Reads the settings file at path, writing "Reading ..." and the echo of each key taken to out and
// the failure table's texts to out or err as the table says. After a fatal outcome the settings
// hold what was taken up to the failure.
SettingsResult ReadSettings(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace aem
