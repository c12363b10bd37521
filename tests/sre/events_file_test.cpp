// The events playback file: exact line texts, a round trip of every recorded kind, and refusal of
// damaged, truncated and foreign files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "sre/EventsFile.hpp"

namespace {

// Clears the whole union, padding and unused members included. The round-trip test compares events
// with memcmp, so a stray byte left here would make equal events look different.
SDL_Event zeroed(Uint32 type) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

// The fixed values (time 1234, window 2, relative move -3, 4) reappear in the expected line texts,
// so changing one here means changing those lines too.
SDL_Event motion(int x, int y, Uint32 state) {
  SDL_Event e = zeroed(SDL_MOUSEMOTION);
  e.motion.timestamp = 1234;
  e.motion.windowID = 2;
  e.motion.state = state;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = -3;
  e.motion.yrel = 4;
  return e;
}

// The state follows from the type, so a key event made here cannot contradict itself; repeat stays
// 0 from zeroed().
SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc, Uint16 mod = 0) {
  SDL_Event e = zeroed(type);
  e.key.timestamp = 77;
  e.key.windowID = 2;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event text(const char* t) {
  SDL_Event e = zeroed(SDL_TEXTINPUT);
  e.text.timestamp = 9;
  e.text.windowID = 2;
  // Copies at most 31 bytes into SDL's 32-byte field. The last byte keeps its zero from zeroed(),
  // so even a longer argument leaves a terminated text.
  std::memcpy(e.text.text, t, std::min(std::strlen(t), sizeof e.text.text - 1));
  return e;
}

void writeFile(const std::string& name, const std::string& content) {
  // Binary mode keeps line breaks and zero bytes as given. The temporary stream closes at the end
  // of the statement, so the file is complete before a test reads it.
  std::ofstream(name, std::ios::binary) << content;
}

TEST(EventsFile, LinesHaveTheirExactText) {
  SDL_Event window = zeroed(SDL_WINDOWEVENT);
  window.window.timestamp = 5;
  window.window.windowID = 2;
  window.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  window.window.data1 = 1130;
  window.window.data2 = 625;
  SDL_Event button = zeroed(SDL_MOUSEBUTTONDOWN);
  button.button.timestamp = 8;
  button.button.windowID = 2;
  button.button.button = 1;
  button.button.state = SDL_PRESSED;
  button.button.clicks = 1;
  button.button.x = 40;
  button.button.y = 50;
  SDL_Event wheel = zeroed(SDL_MOUSEWHEEL);
  wheel.wheel.timestamp = 3;
  wheel.wheel.windowID = 2;
  wheel.wheel.y = -1;
  SDL_Event quit = zeroed(SDL_QUIT);
  quit.quit.timestamp = 99;
  // A line holds the frame, the SDL event type and then the event's fields: for the first row
  // frame 7, type 1024, time 1234, window 2, mouse 0, state 1, position 10 20, relative move -3 4.
  // The text after # is for people: F5 shows as '>' because its key code is 2^30 + 62, whose low
  // byte 62 is that character. Joystick, controller and other unrecorded events keep the frame
  // number but get no type number.
  const struct {
    SDL_Event event;
    const char* line;
  } cases[] = {
      {motion(10, 20, 1), "7 1024 1234 2 0 1 10 20 -3 4 #motion (pressed)\n"},
      {motion(10, 20, 4), "7 1024 1234 2 0 4 10 20 -3 4 #motion (released)\n"},
      {key(SDL_KEYDOWN, SDLK_F5, SDL_SCANCODE_F5), "7 768 77 2 1 0 0 0 62 1073741886 0 #key pressed '>' (F5)\n"},
      {key(SDL_KEYUP, 'a', SDL_SCANCODE_A, KMOD_LSHIFT), "7 769 77 2 0 0 0 0 4 97 1 #key released 'a'\n"},
      {text("ab"), "7 771 9 2 \"ab\" #text ab\n"},
      {window, "7 512 5 2 6 0 0 0 1130 625 #window event (size changed)\n"},
      {button, "7 1025 8 2 0 1 1 1 0 40 50 #button PRESSED\n"},
      {wheel, "7 1027 3 2 0 0 -1 0 #wheel\n"},
      {quit, "7 256 99 #quit (end program)\n"},
      {zeroed(SDL_JOYAXISMOTION), "7 #Joystick event NOT RECORDED\n"},
      {zeroed(SDL_CONTROLLERBUTTONDOWN), "7 #Controller event NOT RECORDED\n"},
      {zeroed(SDL_CLIPBOARDUPDATE), "7 #no event\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(sre::formatEventLine(7, c.event), c.line);
  // The flag changes only the remark; both forms are lines without an event.
  EXPECT_EQ(sre::formatEmptyFrameLine(12, false), "12 #no event\n");
  EXPECT_EQ(sre::formatEmptyFrameLine(12, true), "12 #no event (possible modal dialog dimming)\n");
}

TEST(EventsFile, EveryRecordedKindComesBackUnchanged) {
  SDL_Event finger = zeroed(SDL_FINGERMOTION);
  finger.tfinger.timestamp = 4;
  // Needs more than 32 bits, so an id cut to an int on the way would show up in the comparison.
  finger.tfinger.touchId = -5000000000LL;
  finger.tfinger.fingerId = 3;
  // These fractions are sums of powers of two with few decimals, so their text form is exact and
  // the floats can come back bit for bit.
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.5f;
  finger.tfinger.dx = -0.125f;
  finger.tfinger.dy = 0.0625f;
  finger.tfinger.pressure = 1.0f;
  SDL_Event window = zeroed(SDL_WINDOWEVENT);
  window.window.event = SDL_WINDOWEVENT_RESTORED;
  window.window.data1 = -7;
  SDL_Event up = zeroed(SDL_MOUSEBUTTONUP);
  up.button.button = 3;
  up.button.x = -1;
  // 65535 does not fit a signed 16-bit number and the -1 above does not fit an unsigned one, so
  // both ends of the trip must use a wider signed type.
  up.button.y = 65535;
  SDL_Event wheel = zeroed(SDL_MOUSEWHEEL);
  wheel.wheel.x = 2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  // The texts cover the characters that the quoted form itself uses, the quote and the backslash,
  // and a string of 31 characters, the longest that fits SDL's field with its terminator.
  const SDL_Event events[] = {
      motion(100, 200, 1), key(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_RSHIFT),
      text("quote \" and \\ back"), text("0123456789012345678901234567890"), finger, window, up, wheel,
      zeroed(SDL_QUIT),
  };
  for (const SDL_Event& e : events) {
    const std::string line = sre::formatEventLine(42, e);
    int frame = -1;
    // Left uninitialised on purpose of the check below: parseEventLine must set the bytes it has
    // no value for as well, or memcmp finds a difference.
    SDL_Event back;
    // The parser takes a line without its line break, as std::getline delivers it, so the last
    // character is cut off first.
    ASSERT_EQ(sre::parseEventLine(line.substr(0, line.size() - 1), frame, back), sre::EventLineStatus::Event)
        << line;
    EXPECT_EQ(frame, 42);
    EXPECT_EQ(std::memcmp(&back, &e, sizeof e), 0) << line;
  }
}

TEST(EventsFile, ControlBytesNeverSplitALine) {
  // The calculator key's code has the low byte 0x0A (a line break).
  const std::string k = sre::formatEventLine(1, key(SDL_KEYDOWN, SDLK_CALCULATOR, SDL_SCANCODE_CALCULATOR));
  // find gives the first line break; if that is also the last character, the line has no other. A
  // second one would make the reader see two damaged lines.
  EXPECT_EQ(k.find('\n'), k.size() - 1);
  EXPECT_NE(k.find("'?'"), std::string::npos);
  const std::string t = sre::formatEventLine(1, text("a\nb"));
  EXPECT_EQ(t.find('\n'), t.size() - 1);
}

TEST(EventsFile, ParseStatuses) {
  // The parser separates lines without an event from lines it refuses. A "NOT RECORDED" line has
  // no type number and counts as Empty, while a real joystick type (1536, SDL_JOYAXISMOTION) or
  // controller type (1617, SDL_CONTROLLERBUTTONDOWN) has its own status. The trailing # remark is
  // part of a complete line: without it, a number cut from 100 to 10 could not be noticed. The
  // overlong text has 34 characters where 31 fit.
  const struct {
    const char* line;
    sre::EventLineStatus status;
  } cases[] = {
      {"# comment", sre::EventLineStatus::Comment},
      {"5 #no event", sre::EventLineStatus::Empty},
      {"5 #Joystick event NOT RECORDED", sre::EventLineStatus::Empty},
      {"x 256 1 #quit", sre::EventLineStatus::BadFrameNumber},
      {"5 1024 0 2 0 0 100", sre::EventLineStatus::Short},
      {"5 1024 0 2 0 0 100 100 0 0", sre::EventLineStatus::Short},  // comment lost: cut short
      {"5 771 1 2 \"unterminated", sre::EventLineStatus::Short},
      {"5 771 1 2 \"0123456789012345678901234567890123\" #text", sre::EventLineStatus::TextTooLong},
      {"5 1536 #x", sre::EventLineStatus::Joystick},
      {"5 1617 #x", sre::EventLineStatus::Controller},
      {"5 4242 1 #x", sre::EventLineStatus::Unknown},
      {"0 1024 0 2 0 0 100 100 0 0 #motion (released)", sre::EventLineStatus::Event},
  };
  for (const auto& c : cases) {
    int frame = 0;
    SDL_Event e;
    EXPECT_EQ(sre::parseEventLine(c.line, frame, e), c.status) << c.line;
  }
}

TEST(EventsFile, WrittenFileWithAndWithoutLayout) {
  std::ostringstream none;
  // A null layout is written as size 0 with no layout text after it. The writer itself adds the
  // motion to (100, 100) in frame 0 ahead of the recorded lines.
  sre::writeEventsFile(none, nullptr, "3 #no event\n");
  EXPECT_EQ(none.str(),
            "# File containing imgui.ini file and recorded SDL events for playback\n#\n"
            "# No imgui.ini file loaded, using default window placement -- imgui.ini size:\n0\n#\n"
            "# Recorded SDL events:\n# Format: frame_number event_data #comment\n"
            "0 1024 0 2 0 0 100 100 0 0 #motion (released)\n3 #no event\n");

  // The blank line and the line starting with # look like parts of the file format. They survive
  // only if the reader takes the layout by its byte count instead of searching for the next
  // comment.
  const std::string layout = "[Window][Debug##Default]\nPos=60,60\n\n# not a comment to the reader\n";
  std::ostringstream with;
  sre::writeEventsFile(with, &layout, "4 256 1 #quit (end program)\n");
  writeFile("with.events", with.str());
  std::string readLayout, events, error;
  ASSERT_TRUE(sre::readEventsFile("with.events", readLayout, events, error)) << error;
  EXPECT_EQ(readLayout, layout);
  // The events text starts at its heading, comments included, so whoever plays it back has to skip
  // comment lines.
  EXPECT_EQ(events, "# Recorded SDL events:\n# Format: frame_number event_data #comment\n"
                    "0 1024 0 2 0 0 100 100 0 0 #motion (released)\n4 256 1 #quit (end program)\n");

  writeFile("none.events", none.str());
  ASSERT_TRUE(sre::readEventsFile("none.events", readLayout, events, error)) << error;
  // readLayout still held the first file's layout before this read, so the reader must clear it
  // when the size is 0.
  EXPECT_TRUE(readLayout.empty());
}

TEST(EventsFile, BadFilesAreRefusedWithAMessage) {
  const std::string good =
      "# header\n#\n# imgui.ini size:\n5\n# imgui.ini file:\nabcd\n"
      "# Recorded SDL events:\n0 1024 0 2 0 0 100 100 0 0 #motion (released)\n3 256 1 #quit (end program)\n";
  // Most rows break one step of the reading order: size line, # line, layout bytes, event lines.
  // The png content is built with its length because it contains zero bytes, where a plain C
  // string would end. In "cutevent" the last line has 28 bytes; losing 20 leaves "3 256 1 ", whose
  // numbers are whole but whose remark is gone.
  const struct {
    const char* name;
    std::string content;
    std::string message;
  } cases[] = {
      {"comments", "# only\n#\n", sre::events_msg::kEmpty},
      {"empty", "", sre::events_msg::kEmpty},
      {"words", "# header\nhello world\n", sre::events_msg::kIniSize},
      {"png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), sre::events_msg::kIniSize},
      {"nohash", "# h\n5\nabcd\n", sre::events_msg::kExpectHash},
      {"shortini", "# h\n500\n# imgui.ini file:\nabcd\n", sre::events_msg::kIniText},
      {"hugeini", "# h\n99999999999999\n# imgui.ini file:\nabcd\n", sre::events_msg::kIniText},
      {"cutevent", good.substr(0, good.size() - 20),
       "Events playback file 'cutevent' is damaged: line 9 is not a complete recorded event.\n"},
      {"unknown", good + "4 9999 1 #what\n",
       "Events playback file 'unknown' is damaged: line 10 is not a complete recorded event.\n"},
  };
  for (const auto& c : cases) {
    writeFile(c.name, c.content);
    std::string layout, events, error;
    EXPECT_FALSE(sre::readEventsFile(c.name, layout, events, error)) << c.name;
    EXPECT_EQ(error, c.message) << c.name;
  }
  std::string layout, events, error;
  EXPECT_FALSE(sre::readEventsFile("missing.events", layout, events, error));
  EXPECT_EQ(error, "File 'missing.events' could not be opened for events playback.\n");
  // The undamaged text is accepted, so the refusals of the rows derived from it come from their
  // damage alone.
  writeFile("good", good);
  EXPECT_TRUE(sre::readEventsFile("good", layout, events, error)) << error;
  EXPECT_EQ(layout, "abcd\n");
}

TEST(EventsFile, PeekLeavesTheStreamUnchanged) {
  std::istringstream in("123 256 1 #quit\n# comment\n");
  // Asked twice on purpose: the first call must put the read position back, or the second would
  // start behind the number. The getline below then still gets the whole line.
  EXPECT_EQ(sre::peekFrameNumber(in), 123);
  EXPECT_EQ(sre::peekFrameNumber(in), 123);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "123 256 1 #quit");
  EXPECT_EQ(sre::peekFrameNumber(in), -99);  // a comment line
  std::getline(in, line);
  // The end of the stream gives the same -99 as a comment line, so a caller cannot tell the two
  // apart by this value.
  EXPECT_EQ(sre::peekFrameNumber(in), -99);  // the end
}

}  // namespace
