// The settings file: defaults, the echo of each key taken, keys of other types ignored, and the
// outcomes that end the start-up with their texts and streams.
#include "gui/core/Settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Expected at the start of the output in each outcome tested here, a missing file and a syntax
// error included.
constexpr const char* kReading = "Reading 'settings.json' file ...\n";

struct Read {
  aem::SettingsResult result;
  std::string out;
  std::string err;
};

// Writes the text as settings.json in the working directory, reads it back through ReadSettings
// and returns the result with both streams. Each call replaces the file of the one before, so
// cases do not affect each other.
Read ReadText(const std::string& json) {
  // remove_all also takes away a directory of that name, such as the one the missing-file test
  // makes. With it in place the file could not be created.
  std::filesystem::remove_all("settings.json");
  {
    // The inner block ends the stream's life, which flushes and closes the file before
    // ReadSettings opens it.
    std::ofstream file("settings.json", std::ios::binary);
    file << json;
  }
  std::ostringstream out, err;
  // The two texts start empty and are filled in afterwards, because the streams hold their content
  // only once the call has returned.
  Read r{aem::ReadSettings("settings.json", out, err), "", ""};
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(Settings, MissingFileGivesTheDefaults) {
  std::ostringstream out, err;
  // Called directly, not through ReadText, which would create the file. The working directory must
  // not hold a settings.json at this point.
  const auto r = aem::ReadSettings("settings.json", out, err);
  EXPECT_EQ(r.outcome, aem::SettingsOutcome::NotFound);
  EXPECT_FALSE(r.fatal());
  EXPECT_EQ(out.str(), std::string(kReading) + "File 'settings.json' not found, using default settings.\n");
  EXPECT_EQ(err.str(), "");
  // A directory of that name cannot be read either.
  std::filesystem::create_directory("settings.json");
  // The streams still hold the text of the first call, so only the outcome is compared here.
  EXPECT_EQ(aem::ReadSettings("settings.json", out, err).outcome, aem::SettingsOutcome::NotFound);

  const aem::Settings& s = r.settings;
  EXPECT_TRUE(s.automaticDisplayScale());
  EXPECT_EQ(s.scale(), 1.0f);
  EXPECT_FALSE(s.positionGiven());
  EXPECT_EQ(s.size, (aem::IntPair{1130, 625}));
  // Joined with ||, so a single flag that is on by default fails the line. The flags that are on
  // by default are joined with && below.
  EXPECT_FALSE(s.testing || s.playEvents || s.recordEvents || s.hidden || s.initializeDialogsFromFile);
  EXPECT_FALSE(s.proggyCleanFont || s.useOldToolConfiguration || s.basemapFile.has_value());
  EXPECT_TRUE(s.autoGridAfterSolve && s.autoPlotAfterGrid && s.autoToggleResults && s.showBottomBoundary);
  EXPECT_EQ(s.layersToShow, 3);
  EXPECT_EQ(s.eventsFile, "");
}

TEST(Settings, EveryKeyEchoedInTheOrderTaken) {
  // The keys stand in another order than the expected echo: "display scale" is nearly last here
  // and echoed first, while "use old tool configuration" is first here and echoed last. The echo
  // thus follows the reader's own order, not the file's.
  const auto r = ReadText(R"({
    "use old tool configuration": true, "auto-toggle results mode": false,
    "show boundary of bottom layer": false, "number of layers to show": 4,
    "basemap file": "maps/site.png", "automatically plot after grid": false,
    "automatically grid after solve": false, "font": "DejaVu", "hidden": true,
    "initialize dialogs from file": false, "play events file": "run.events", "testing": true,
    "initial app size": {"width": 900, "height": 500}, "initial app position": {"x": 40, "y": 30},
    "display scale": 1.25, "unknown key": 1 })");
  EXPECT_EQ(r.result.outcome, aem::SettingsOutcome::Read);
  // The whole text is compared, so "unknown key" must pass without a line. Another font name is
  // echoed as false for ProggyClean. The basemap path is echoed in quotes, the events file without
  // them.
  EXPECT_EQ(r.out, std::string(kReading) +
                       "  ... display scale: 1.25\n"
                       "  ... initial app position: 40, 30\n"
                       "  ... initial app size: 900, 500\n"
                       "  ... testing: true\n"
                       "  ... play events file: run.events\n"
                       "  ... initialize dialogs from file: false\n"
                       "  ... hidden: true\n"
                       "  ... use ProggyClean font: false\n"
                       "  ... automatically grid after solve: false\n"
                       "  ... automatically plot after grid: false\n"
                       "  ... basemap file: \"maps/site.png\"\n"
                       "  ... number of layers to show: 4\n"
                       "  ... show boundary of bottom layer: false\n"
                       "  ... auto-toggle results mode: false\n"
                       "  ... use old tool configuration: true\n");
  EXPECT_EQ(r.err, "");
  const aem::Settings& s = r.result.settings;
  EXPECT_FALSE(s.automaticDisplayScale());
  EXPECT_EQ(s.scale(), 1.25f);
  EXPECT_EQ(s.position, (aem::IntPair{40, 30}));
  // Both coordinates are above zero here. The cases of the next test show that a zero or negative
  // one is not taken as a given position.
  EXPECT_TRUE(s.positionGiven());
  EXPECT_EQ(s.size, (aem::IntPair{900, 500}));
  EXPECT_TRUE(s.testing && s.playEvents && s.hidden && s.useOldToolConfiguration);
  EXPECT_FALSE(s.recordEvents || s.proggyCleanFont || s.initializeDialogsFromFile);
  EXPECT_EQ(s.eventsFile, "run.events");
  EXPECT_FALSE(s.autoGridAfterSolve || s.autoPlotAfterGrid || s.autoToggleResults || s.showBottomBoundary);
  EXPECT_EQ(s.basemapFile, "maps/site.png");
  EXPECT_EQ(s.layersToShow, 4);
}

// One key at a time: the lines after "Reading ..." and what is taken.
TEST(Settings, ValuesAsTakenAndEchoed) {
  struct Case {
    const char* json;
    const char* echo;
    // A plain function pointer: a lambda converts to it only while it captures nothing, so a check
    // can use just the settings passed to it.
    void (*check)(const aem::Settings&);
  };
  // Positions and sizes are rounded to the nearest whole number, halves away from zero: 10.5 gives
  // 11, -2.5 gives -3 and 599.49 gives 599. A position with a zero or negative coordinate is
  // echoed but does not count as given. The scale is taken from 0.1 up to 8, both included: 0.0999
  // and 8.5 are refused. While events are played, "initialize dialogs from file" is echoed as
  // true, then switched off with the note.
  const Case cases[] = {
      {R"({"display scale": 1.5})", "  ... display scale: 1.5\n",
       [](const aem::Settings& s) { EXPECT_EQ(s.scale(), 1.5f); }},
      {R"({"initial app position": {"x": 10.5, "y": 20.4}})", "  ... initial app position: 11, 20\n",
       [](const aem::Settings& s) { EXPECT_TRUE(s.positionGiven()); }},
      {R"({"initial app position": {"x": 0, "y": 100}})", "  ... initial app position: 0, 100\n",
       [](const aem::Settings& s) { EXPECT_FALSE(s.positionGiven()); }},
      {R"({"initial app position": {"x": -2.5, "y": 3}})", "  ... initial app position: -3, 3\n",
       [](const aem::Settings& s) { EXPECT_FALSE(s.positionGiven()); }},
      {R"({"initial app size": {"width": 800.5, "height": 599.49}})", "  ... initial app size: 801, 599\n",
       [](const aem::Settings& s) { EXPECT_EQ(s.size, (aem::IntPair{801, 599})); }},
      {R"({"font": "ProggyClean"})", "  ... use ProggyClean font: true\n",
       [](const aem::Settings& s) { EXPECT_TRUE(s.proggyCleanFont); }},
      {R"({"font": "proggyclean"})", "  ... use ProggyClean font: false\n",
       [](const aem::Settings& s) { EXPECT_FALSE(s.proggyCleanFont); }},
      {R"({"basemap file": "C:\\maps\\site.png"})", "  ... basemap file: \"C:\\\\maps\\\\site.png\"\n",
       [](const aem::Settings& s) { EXPECT_EQ(s.basemapFile, "C:\\maps\\site.png"); }},
      {R"({"record events file": "rec.events", "initialize dialogs from file": true})",
       "  ... record events file: rec.events\n  ... initialize dialogs from file: true\n",
       [](const aem::Settings& s) { EXPECT_TRUE(s.recordEvents && s.initializeDialogsFromFile); }},
      {R"({"play events file": "run.events", "initialize dialogs from file": true})",
       "  ... play events file: run.events\n"
       "  ... initialize dialogs from file: true\n"
       "      ----------------------------------\n"
       "      NOTE: dialogs cannot be initialized from a file while playing events;\n"
       "      dialogs will be initialized from the events file instead.\n"
       "      ----------------------------------\n",
       [](const aem::Settings& s) { EXPECT_FALSE(s.initializeDialogsFromFile); }},
      {R"({"play events file": "run.events", "hidden": true})",
       "  ... play events file: run.events\n  ... hidden: true\n",
       [](const aem::Settings& s) { EXPECT_TRUE(s.hidden && s.playEvents); }},
      // Keys of other types, and keys in another case, are ignored without a message.
      {R"({"testing": 1, "display scale": "2", "initial app size": {"width": 800}, "hidden": "yes",
          "font": 0, "number of layers to show": "4", "Testing": true, "play events file": null,
          "initial app position": [1, 2], "basemap file": false})",
       "", [](const aem::Settings& s) {
         // Each value keeps its default: a number is no flag, a string is no number, a size
         // without a height is not taken in part, and "Testing" is another key than "testing".
         EXPECT_TRUE(s.automaticDisplayScale());
         EXPECT_FALSE(s.testing || s.hidden || s.playEvents);
         EXPECT_EQ(s.size, (aem::IntPair{1130, 625}));
         EXPECT_EQ(s.layersToShow, 3);
       }},
      // Numbers that cannot be used are refused with a note, and the default stays.
      {R"({"display scale": 0})", "      NOTE: \"display scale\" is out of range; ignored.\n",
       [](const aem::Settings& s) { EXPECT_TRUE(s.automaticDisplayScale()); }},
      {R"({"display scale": -1.5})", "      NOTE: \"display scale\" is out of range; ignored.\n",
       [](const aem::Settings& s) { EXPECT_TRUE(s.automaticDisplayScale()); }},
      {R"({"display scale": 8.5})", "      NOTE: \"display scale\" is out of range; ignored.\n",
       [](const aem::Settings& s) { EXPECT_TRUE(s.automaticDisplayScale()); }},
      // Too small for a font of one pixel.
      {R"({"display scale": 0.01})", "      NOTE: \"display scale\" is out of range; ignored.\n",
       [](const aem::Settings& s) { EXPECT_TRUE(s.automaticDisplayScale()); }},
      {R"({"display scale": 1e-7})", "      NOTE: \"display scale\" is out of range; ignored.\n",
       [](const aem::Settings& s) { EXPECT_TRUE(s.automaticDisplayScale()); }},
      {R"({"display scale": 0.0999})", "      NOTE: \"display scale\" is out of range; ignored.\n",
       [](const aem::Settings& s) { EXPECT_TRUE(s.automaticDisplayScale()); }},
      {R"({"display scale": 0.1})", "  ... display scale: 0.1\n",
       [](const aem::Settings& s) { EXPECT_EQ(s.scale(), 0.1f); }},
      {R"({"display scale": 8})", "  ... display scale: 8\n",
       [](const aem::Settings& s) { EXPECT_EQ(s.scale(), 8.0f); }},
      {R"({"initial app size": {"width": 1e10, "height": 500}})",
       "      NOTE: \"initial app size\" is out of range; ignored.\n",
       [](const aem::Settings& s) { EXPECT_EQ(s.size, (aem::IntPair{1130, 625})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto r = ReadText(c.json);
    // A refused number or a key of the wrong type does not end the start-up: the outcome is still
    // Read, and the notes go to the output stream, not the error stream.
    EXPECT_EQ(r.result.outcome, aem::SettingsOutcome::Read);
    EXPECT_EQ(r.out, std::string(kReading) + c.echo);
    EXPECT_EQ(r.err, "");
    c.check(r.result.settings);
  }
}

// Truncated, then held within 1..6 (the engine's layers), as the Settings menu holds it.
TEST(Settings, LayersToShowAreTruncatedAndClamped) {
  // Truncation cuts 2.9 to 2 where rounding would give 3, and 0.5 to 0, which the lower limit
  // lifts to 1. The values of 1e12 lie outside a 32-bit int, so they must come out at the limits
  // and not as the result of an overflowing conversion.
  const std::pair<const char*, int> cases[] = {{"2.9", 2}, {"1", 1}, {"6", 6}, {"8", 6}, {"6.99", 6},
                                               {"0", 1},   {"0.5", 1}, {"-4", 1}, {"1e12", 6}, {"-1e12", 1}};
  for (const auto& [value, shown] : cases) {
    // The value is pasted in as text, so the JSON reader meets the number exactly as written,
    // exponent included.
    const auto r = ReadText(std::string(R"({"number of layers to show": )") + value + "}");
    EXPECT_EQ(r.result.settings.layersToShow, shown) << value;
    // The echo shows the number in force, not the one in the file: for 8 it says 6.
    EXPECT_EQ(r.out, std::string(kReading) + "  ... number of layers to show: " + std::to_string(shown) + "\n")
        << value;
  }
}

// Objects and arrays nested past the limit are refused as a syntax error, at any depth, before the
// reader sees them; brackets inside strings do not count.
TEST(Settings, DeepNestingIsASyntaxErrorAtAnyDepth) {
  // Builds a top-level object whose "x" holds the given number of objects, then the arrays, then
  // inner, with all of them closed again. nested(1, 2, "1") gives {"testing": true, "x":
  // {"a":[[1]]}}. The top-level object is not part of the two counts.
  auto nested = [](int objects, int arrays, const std::string& inner) {
    std::string text = "{\"testing\": true, \"x\": ";
    for (int i = 0; i < objects; ++i) text += "{\"a\":";
    const std::size_t n = static_cast<std::size_t>(arrays);
    text += std::string(n, '[') + inner + std::string(n, ']');
    return text + std::string(static_cast<std::size_t>(objects), '}') + "}";
  };
  // Ends before the line number, which each check adds itself.
  const std::string tooDeep = "Error reading 'settings.json' file, error below:\n"
                              "objects and arrays nested more than 100 deep at line ";
  struct Case {
    const char* what;
    std::string json;
    bool refused;
  };
  // The limit is 100 levels inside the top-level object, and objects and arrays count together: 50
  // + 50 passes, 50 + 51 does not. The 300 brackets in a string add nothing, and an escaped quote
  // does not end the string. In the last case the depth is reported, not the bad word "tru",
  // because the nesting is checked first.
  const Case cases[] = {
      {"100 objects inside the top level", nested(100, 0, "1"), false},
      {"101 objects", nested(101, 0, "1"), true},
      {"50000 objects", nested(50000, 0, "1"), true},
      {"100 arrays", nested(0, 100, "1"), false},
      {"101 arrays", nested(0, 101, "1"), true},
      {"5000 arrays", nested(0, 5000, "1"), true},
      {"50 objects holding 50 arrays", nested(50, 50, "1"), false},
      {"50 objects holding 51 arrays", nested(50, 51, "1"), true},
      {"brackets in a string", nested(0, 0, "\"" + std::string(300, '[') + std::string(300, '{') + "\""), false},
      {"brackets after an escaped quote", nested(0, 0, "\"\\\"" + std::string(300, '[') + "\""), false},
      {"a syntax error deep down", nested(200, 0, "tru"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = ReadText(c.json);
    if (c.refused) {
      EXPECT_EQ(r.result.outcome, aem::SettingsOutcome::SyntaxError);
      EXPECT_TRUE(r.result.fatal());
      EXPECT_EQ(r.err, tooDeep + "1\n");
      // Nothing after the first line: "testing" stands before the deep part, yet it must not be
      // taken from a refused file.
      EXPECT_EQ(r.out, kReading);
    } else {
      EXPECT_EQ(r.result.outcome, aem::SettingsOutcome::Read) << r.err;
      // "testing" is off by default, so finding it on proves that the text was really read and
      // taken.
      EXPECT_TRUE(r.result.settings.testing);
    }
  }
  // The line of the bracket that goes past the limit.
  std::string lines = "{\n\"x\":\n";
  // The brackets are never closed, which is a syntax error too, but the depth must be the error
  // reported.
  for (int i = 0; i < 150; ++i) lines += "[\n";
  EXPECT_EQ(ReadText(lines).err, tooDeep + "103\n");
}

TEST(Settings, FailureRowsGiveTheirTextOnTheirStream) {
  // Precedes the text of syntax errors and of a wrong top level. The two rejected combinations of
  // keys write an "Error:" line to the output stream instead and go without it.
  const std::string header = "Error reading 'settings.json' file, error below:\n";
  struct Case {
    const char* json;
    aem::SettingsOutcome outcome;
    std::string out;  // after "Reading ..."
    std::string err;  // start of the error stream
  };
  const Case cases[] = {
      {R"({"testing": tru})", aem::SettingsOutcome::SyntaxError, "", header + "syntax error at line 1 near: "},
      {"{\n\"testing\": true,\n}", aem::SettingsOutcome::SyntaxError, "", header + "syntax error at line 3"},
      {"", aem::SettingsOutcome::SyntaxError, "", header + "syntax error at line 1"},
      {R"({"display scale": 1e999})", aem::SettingsOutcome::SyntaxError, "",
       header + "a number is out of range\n"},
      {R"(["testing", true])", aem::SettingsOutcome::NotAnObject, "", header + "the top level is not an object\n"},
      {R"("testing")", aem::SettingsOutcome::NotAnObject, "", header + "the top level is not an object\n"},
      // The check follows "record events file" at once: later keys are not taken.
      {R"({"testing": true, "record events file": "b.events", "play events file": "a.events", "hidden": true})",
       aem::SettingsOutcome::BothEventsFiles,
       "  ... testing: true\n  ... play events file: a.events\n  ... record events file: b.events\n"
       "Error: cannot specify both \"play events file\" and \"record events file\" in 'settings.json'.\n",
       ""},
      // The check follows all keys.
      {R"({"hidden": true, "use old tool configuration": true})", aem::SettingsOutcome::HiddenWithoutPlay,
       "  ... hidden: true\n  ... use old tool configuration: true\n"
       "Error: cannot specify \"hidden\" without also specifying \"play events file\" in 'settings.json'.\n",
       ""},
      {R"({"hidden": true, "record events file": "r.events"})", aem::SettingsOutcome::HiddenWithoutPlay,
       "  ... record events file: r.events\n  ... hidden: true\n"
       "Error: cannot specify \"hidden\" without also specifying \"play events file\" in 'settings.json'.\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto r = ReadText(c.json);
    EXPECT_EQ(r.result.outcome, c.outcome);
    EXPECT_TRUE(r.result.fatal());
    // The output is compared whole, which proves where reading stopped: a key taken after that
    // point would add a line.
    EXPECT_EQ(r.out, kReading + c.out);
    // Only the start is compared, because the syntax messages go on with text the table does not
    // fix.
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    // The result carries the text written.
    EXPECT_NE((r.out + r.err).find(r.result.text), std::string::npos);
    // Needed beside the search above, since an empty text would be found in each string.
    EXPECT_FALSE(r.result.text.empty());
  }
}

}  // namespace
