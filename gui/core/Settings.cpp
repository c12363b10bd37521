/*
 * Reads a JSON settings file into a Settings value and an outcome. ReadSettings loads the whole
 * text, measures its nesting, parses it and passes the top-level object to TakeKeys, and a failure
 * at one stage returns before the next begins. TakeKeys starts from the defaults and overwrites a
 * field only when its key gives a usable value, echoing what it took. Its order matters: the
 * checks between keys look at flags that earlier keys have set.
 */
#include "gui/core/Settings.hpp"

#include <picojson.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>

#include "gui/core/NurvaValues.hpp"

namespace aem {

namespace {

using Object = picojson::object;

// A key's value when it is there and of type T.
template <typename T>
const T* Find(const Object& object, std::string_view key) {
  // The map is keyed by std::string, hence the copy of key. The pointer returned points into
  // object, so it is good only while that object lives unchanged.
  const auto it = object.find(std::string(key));
  if (it == object.end() || !it->second.is<T>()) return nullptr;
  return &it->second.get<T>();
}

void Echo(std::ostream& out, std::string_view key, const auto& value) {
  out << "  ... " << key << ": " << value << '\n';
}

// For an exact bool this non-template overload wins over the generic one, so flags print as words
// instead of 1 or 0.
void Echo(std::ostream& out, std::string_view key, bool value) {
  out << "  ... " << key << ": " << (value ? "true" : "false") << '\n';
}

void NoteOutOfRange(std::ostream& out, std::string_view key) {
  out << kNotePrefix << '"' << key << '"' << kOutOfRangeNote << '\n';
}

// The nearest integer, halves away from zero; nothing when it does not fit in 32 bits.
std::optional<std::int32_t> RoundToInt(double v) {
  const double r = std::round(v);
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too. The
  // test has to come before the cast, which is undefined outside the range. For example 2.5 gives
  // 3 and -2.5 gives -3, while 2147483647.5 rounds to 2147483648 and gives nothing.
  if (!(r >= INT32_MIN && r <= INT32_MAX)) return std::nullopt;
  return static_cast<std::int32_t>(r);
}

// An object with the two numbers named, each rounded; nothing when either is missing or not a number.
// outOfRange is set when both are numbers but one does not fit in 32 bits.
std::optional<IntPair> TakePair(const Object& object, std::string_view key, const char* a, const char* b,
                                bool& outOfRange) {
  // Cleared on entry because TakeKeys passes the same flag for the position and then the size; a
  // bad position must not be reported again for the size.
  outOfRange = false;
  const Object* pair = Find<Object>(object, key);
  if (pair == nullptr) return std::nullopt;
  // A missing or non-numeric member returns with the flag still false, so the caller stays silent;
  // only a range failure earns a note.
  const double* x = Find<double>(*pair, a);
  const double* y = Find<double>(*pair, b);
  if (x == nullptr || y == nullptr) return std::nullopt;
  const auto rx = RoundToInt(*x);
  const auto ry = RoundToInt(*y);
  if (!rx || !ry) {
    outOfRange = true;
    return std::nullopt;
  }
  return IntPair{*rx, *ry};
}

// A path in double quotes with its backslashes doubled.
std::string QuotedPath(const std::string& path) {
  std::string quoted = "\"";
  for (const char c : path) {
    quoted += c;
    // The backslash just added is added again, so C:\maps\a.png is shown as "C:\\maps\\a.png", the
    // form it has in the JSON text.
    if (c == '\\') quoted += c;
  }
  return quoted + '"';
}

// Leaves value as it was, and prints nothing, when the key is absent or not a bool, so the default
// set in Settings survives.
void TakeBool(const Object& object, std::string_view key, bool& value, std::ostream& out) {
  if (const bool* v = Find<bool>(object, key)) {
    value = *v;
    Echo(out, key, value);
  }
}

// [SECTION] The keys, in the order they are taken
SettingsResult TakeKeys(const Object& object, std::ostream& out) {
  SettingsResult result;
  Settings& s = result.settings;

  if (const double* v = Find<double>(object, kKeyDisplayScale)) {
    // Both limits are themselves accepted. The comparison is made in double, before the value is
    // narrowed to float.
    if (*v >= kMinDisplayScale && *v <= kMaxDisplayScale) {
      s.displayScale = static_cast<float>(*v);
      Echo(out, kKeyDisplayScale, *s.displayScale);
    } else {
      NoteOutOfRange(out, kKeyDisplayScale);
    }
  }
  bool outOfRange = false;
  if (const auto p = TakePair(object, kKeyInitialAppPosition, "x", "y", outOfRange)) {
    s.position = *p;
    out << "  ... " << kKeyInitialAppPosition << ": " << p->first << ", " << p->second << '\n';
  } else if (outOfRange) {
    NoteOutOfRange(out, kKeyInitialAppPosition);
  }
  if (const auto p = TakePair(object, kKeyInitialAppSize, "width", "height", outOfRange)) {
    s.size = *p;
    out << "  ... " << kKeyInitialAppSize << ": " << p->first << ", " << p->second << '\n';
  } else if (outOfRange) {
    NoteOutOfRange(out, kKeyInitialAppSize);
  }
  TakeBool(object, kKeyTesting, s.testing, out);
  bool playGiven = false;
  if (const std::string* v = Find<std::string>(object, kKeyPlayEventsFile)) {
    s.eventsFile = *v;
    // The presence of the key turns playing on, whatever the string holds. The dialog and hidden
    // checks further down rely on this flag.
    s.playEvents = true;
    playGiven = true;
    Echo(out, kKeyPlayEventsFile, *v);
  }
  if (const std::string* v = Find<std::string>(object, kKeyRecordEventsFile)) {
    s.eventsFile = *v;
    s.recordEvents = true;
    Echo(out, kKeyRecordEventsFile, *v);
    // By now the recording path has replaced the playing path in eventsFile and both flags are
    // set; the keys after this point keep their defaults.
    if (playGiven) {
      result.outcome = SettingsOutcome::BothEventsFiles;
      result.text = kBothEventsFilesText;
      out << result.text << '\n';
      return result;
    }
  }
  TakeBool(object, kKeyInitializeDialogsFromFile, s.initializeDialogsFromFile, out);
  // Playing events overrides this flag. The echo above has already printed true, so the note
  // explains why the setting ends up off.
  if (s.initializeDialogsFromFile && s.playEvents) {
    out << kDialogsNoteRule << '\n'
        << kDialogsNoteFirst << '\n'
        << kDialogsNoteSecond << '\n'
        << kDialogsNoteRule << '\n';
    s.initializeDialogsFromFile = false;
  }
  TakeBool(object, kKeyHidden, s.hidden, out);
  if (const std::string* v = Find<std::string>(object, kKeyFont)) {
    // Any other string, including one that differs only in case, sets this to false. The echo
    // shows that decision, not the name given.
    s.proggyCleanFont = *v == kProggyCleanFontName;
    out << "  ... use ProggyClean " << kKeyFont << ": " << (s.proggyCleanFont ? "true" : "false") << '\n';
  }
  TakeBool(object, kKeyAutoGridAfterSolve, s.autoGridAfterSolve, out);
  TakeBool(object, kKeyAutoPlotAfterGrid, s.autoPlotAfterGrid, out);
  if (const std::string* v = Find<std::string>(object, kKeyBasemapFile)) {
    s.basemapFile = *v;
    Echo(out, kKeyBasemapFile, QuotedPath(*v));
  }
  if (const double* v = Find<double>(object, kKeyLayersToShow)) {
    // Truncated, then brought within the layers the engine has, as the Settings menu does.
    const double truncated = std::trunc(std::clamp(*v, -1.0e9, 1.0e9));
    // The clamp to plus or minus 1e9 keeps the value inside 32 bits, so this cast is defined even
    // for a huge number: 3.9 becomes 3, and 1e20 becomes 1000000000 before ClampLayersToShow
    // limits it.
    s.layersToShow = ClampLayersToShow(static_cast<std::int32_t>(truncated));
    Echo(out, kKeyLayersToShow, s.layersToShow);
  }
  TakeBool(object, kKeyShowBottomBoundary, s.showBottomBoundary, out);
  TakeBool(object, kKeyAutoToggleResults, s.autoToggleResults, out);
  TakeBool(object, kKeyOldToolConfiguration, s.useOldToolConfiguration, out);

  // Tested after the last key, so the settings returned with this outcome are complete, unlike
  // those of the two-events-files failure.
  if (s.hidden && !s.playEvents) {
    result.outcome = SettingsOutcome::HiddenWithoutPlay;
    result.text = kHiddenWithoutPlayText;
    out << result.text << '\n';
  }
  return result;
}

// Shared by the nesting, number range and parser failures. The settings returned are all defaults,
// since no key has been taken at that stage.
SettingsResult SyntaxError(std::string_view message, std::ostream& err) {
  SettingsResult result;
  result.outcome = SettingsOutcome::SyntaxError;
  result.text = std::string(kSettingsSyntaxErrorText) + '\n' + std::string(message);
  err << result.text << '\n';
  return result;
}

// The line of the first bracket that opens more than kMaxSettingsNesting objects and arrays inside
// the top level, or 0.
// One pass over the text, strings skipped, so that no depth recurses.
int TooDeepAt(const std::string& text) {
  int depth = 0, line = 1;
  bool inString = false, escaped = false;
  for (const char c : text) {
    // Counted before the string test, so line breaks inside strings also advance the line number.
    if (c == '\n') ++line;
    if (inString) {
      // The character after a backslash is passed over whatever it is. An escaped quote therefore
      // does not end the string, and after a doubled backslash the next quote does.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // The top-level bracket itself counts as depth 1, hence the extra one: with a limit of 100,
      // depth 101 passes and the bracket that reaches 102 is reported.
      if (++depth > kMaxSettingsNesting + 1) return line;
    } else if ((c == '}' || c == ']') && depth > 0) {
      // Stray closing brackets cannot take depth below zero, which would let later nesting run
      // past the limit uncounted.
      --depth;
    }
  }
  return 0;
}

}  // namespace

// [SECTION] Reading
SettingsResult ReadSettings(const std::string& path, std::ostream& out, std::ostream& err) {
  out << kReadingSettingsText << '\n';
  // A directory of that name opens but cannot be read: it counts as missing.
  std::error_code ec;
  std::ifstream file;
  // The error_code overload does not throw; if the check itself fails it yields false and the open
  // decides.
  if (!std::filesystem::is_directory(path, ec)) file.open(path, std::ios::binary);
  std::string text;
  if (file) text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // An empty but readable file does not count as missing: it goes on to the parser, which rejects
  // it as a syntax error.
  if (!file.is_open() || file.bad()) {
    SettingsResult result;
    result.outcome = SettingsOutcome::NotFound;
    result.text = "File '" + path + "' not found, using default settings.";
    out << result.text << '\n';
    return result;
  }

  if (const int line = TooDeepAt(text); line > 0) {
    return SyntaxError(std::string(kSettingsNestingText) + std::to_string(kMaxSettingsNesting) + " deep at line " +
                           std::to_string(line),
                       err);
  }
  picojson::value root;
  std::string parseError;
  try {
    // The parser reports malformed text through the returned string, empty on success, so both
    // this string and the exception below must be handled.
    parseError = picojson::parse(root, text);
  } catch (const std::overflow_error&) {
    // The reader refuses numbers beyond the double range by throwing.
    return SyntaxError(kSettingsNumberRangeText, err);
  }
  if (!parseError.empty()) return SyntaxError(parseError, err);
  // Valid JSON such as [1, 2] gets this far, and get<Object> below needs the type confirmed first.
  if (!root.is<Object>()) {
    SettingsResult result;
    result.outcome = SettingsOutcome::NotAnObject;
    result.text = std::string(kSettingsSyntaxErrorText) + '\n' + std::string(kSettingsNotAnObjectText);
    err << result.text << '\n';
    return result;
  }
  return TakeKeys(root.get<Object>(), out);
}

}  // namespace aem
