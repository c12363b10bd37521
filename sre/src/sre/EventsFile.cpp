/*
 * Writes SDL events as lines of text and reads them back for playback. formatEventLine and
 * parseEventLine mirror each other: for each event type both must handle the same fields in the
 * same order, so a change to one needs the same change to the other. writeEventsFile puts the
 * window layout, preceded by its size in bytes, before the event lines. readEventsFile splits such
 * a file into those two parts again and runs the event lines through parseEventLine before it
 * accepts them.
 */
#include "sre/EventsFile.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "sre/InputEvents.hpp"

namespace sre {

namespace {

// Bytes that would break a line or the comment are written as '?'.
char printable(char c) {
  // Through unsigned char, the bytes of UTF-8 text (0xC3 is 195) pass unchanged; as a signed char
  // they would be negative, count as below 32 and turn into '?'.
  const auto u = static_cast<unsigned char>(c);
  return (u < 32 || u == 127) ? '?' : c;
}

// For the comment part of a line only: quotes are not escaped here, as parsing stops at the '#'.
std::string printableText(const char* text) {
  std::string s;
  for (const char* p = text; *p != '\0'; ++p) s += printable(*p);
  return s;
}

// Text field: between double quotes, '"' and '\' escaped with '\', control bytes as '?'.
std::string quotedText(const char* text) {
  std::string s = "\"";
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '"' || *p == '\\') s += '\\';
    s += printable(*p);
  }
  return s + "\"";
}

// Writes a space after every value, which separates the fields and the closing '#'. The integer
// parameters are wide on purpose: a Uint8 sent straight to the stream would come out as a raw
// character, while button 1 must be written as the digit 1.
class Fields {
 public:
  explicit Fields(std::ostringstream& o) : out(o) {}
  Fields& u(Uint32 v) { out << v << ' '; return *this; }
  Fields& i(long long v) { out << v << ' '; return *this; }
  Fields& l(long long v) { out << v << ' '; return *this; }
  // The stream's default precision keeps six significant digits: 0.12345678 is written as
  // 0.123457.
  Fields& f(float v) { out << v << ' '; return *this; }
  Fields& s(const std::string& v) { out << v << ' '; return *this; }

 private:
  std::ostringstream& out;
};

bool isJoystick(Uint32 type) { return type >= 1536 && type <= 1542; }
bool isController(Uint32 type) { return type >= 1616 && type <= 1621; }

}  // namespace

// [SECTION] Writing

std::string formatEventLine(int frameNumber, const SDL_Event& e) {
  std::ostringstream out;
  out << frameNumber << ' ';
  // The line keeps its frame number but no type, so parseEventLine returns Empty for it and the
  // file stays readable.
  if (isJoystick(e.type)) return out.str() + "#Joystick event NOT RECORDED\n";
  if (isController(e.type)) return out.str() + "#Controller event NOT RECORDED\n";
  Fields f(out);
  switch (e.type) {
    case SDL_QUIT:
      f.u(e.type).u(e.quit.timestamp);
      out << "#quit (end program)";
      break;
    case SDL_WINDOWEVENT: {
      const SDL_WindowEvent& w = e.window;
      f.u(e.type).u(w.timestamp).u(w.windowID).i(w.event).i(w.padding1).i(w.padding2).i(w.padding3)
          .i(w.data1).i(w.data2);
      out << "#window event";
      if (w.event == SDL_WINDOWEVENT_MAXIMIZED) out << " (maximized)";
      if (w.event == SDL_WINDOWEVENT_MINIMIZED) out << " (minimized)";
      if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED) out << " (size changed)";
      if (w.event == SDL_WINDOWEVENT_RESTORED) out << " (restored)";
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_KeyboardEvent& k = e.key;
      f.u(e.type).u(k.timestamp).u(k.windowID).i(k.state).i(k.repeat).i(k.padding2).i(k.padding3)
          .i(k.keysym.scancode).i(k.keysym.sym).i(k.keysym.mod);
      // Only the low byte of the key code is shown: the right arrow, 0x4000004F, appears as 'O'.
      // Playback does not depend on it, since the full code is among the fields.
      out << "#key " << (k.state == SDL_PRESSED ? "pressed" : "released") << " '"
          << printable(static_cast<char>(k.keysym.sym & 0xFF)) << "'" << HotKeyName(k.keysym.sym);
      break;
    }
    case SDL_TEXTINPUT:
      // The text is written twice: quoted as the field that is read back, then plain for the human
      // reader.
      f.u(e.type).u(e.text.timestamp).u(e.text.windowID).s(quotedText(e.text.text));
      out << "#text " << printableText(e.text.text);
      break;
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = e.motion;
      f.u(e.type).u(m.timestamp).u(m.windowID).u(m.which).u(m.state).i(m.x).i(m.y).i(m.xrel).i(m.yrel);
      out << "#motion (" << (m.state == 1 ? "pressed" : "released") << ")";
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = e.button;
      f.u(e.type).u(b.timestamp).u(b.windowID).u(b.which).i(b.button).i(b.state).i(b.clicks)
          .i(b.padding1).i(b.x).i(b.y);
      out << "#button " << (b.state == SDL_PRESSED ? "PRESSED" : "RELEASED");
      break;
    }
    case SDL_MOUSEWHEEL: {
      const SDL_MouseWheelEvent& w = e.wheel;
      f.u(e.type).u(w.timestamp).u(w.windowID).u(w.which).i(w.x).i(w.y).u(w.direction);
      out << "#wheel";
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& t = e.tfinger;
      f.u(e.type).u(t.timestamp).l(t.touchId).l(t.fingerId).f(t.x).f(t.y).f(t.dx).f(t.dy).f(t.pressure);
      out << "#tfinger";
      break;
    }
    default:
      out << "#no event";
      break;
  }
  out << '\n';
  return out.str();
}

std::string formatEmptyFrameLine(int frameNumber, bool modalPopupOpen) {
  return std::to_string(frameNumber) + " #no event" +
         (modalPopupOpen ? " (possible modal dialog dimming)" : "") + "\n";
}

// A null layout is written as size 0. The reader takes the first line without '#' as the size,
// skips one '#' line if the size is above 0, then takes exactly that many bytes, so the order of
// these lines is part of the format.
void writeEventsFile(std::ostream& out, const std::string* layout, const std::string& eventLines) {
  out << "# File containing imgui.ini file and recorded SDL events for playback\n#\n";
  if (layout != nullptr) {
    out << "# imgui.ini size:\n" << layout->size() << "\n# imgui.ini file:\n" << *layout;
  } else {
    out << "# No imgui.ini file loaded, using default window placement -- imgui.ini size:\n0\n#\n";
  }
  out << "# Recorded SDL events:\n# Format: frame_number event_data #comment\n";
  out << kFirstEventLine << eventLines;
}

// [SECTION] Reading

namespace {

// After the first failed read, ok stays false and the later calls leave their fields alone, so a
// whole chain can be checked once at its end.
class FieldReader {
 public:
  explicit FieldReader(std::istringstream& i) : in(i) {}
  template <typename T>
  FieldReader& num(T& field) {
    // Read as a number first: extracting "1" straight into a Uint8 field would store the character
    // code 49.
    long long v = 0;
    if (ok && (in >> v)) {
      field = static_cast<T>(v);
    } else {
      ok = false;
    }
    return *this;
  }
  FieldReader& flt(float& field) {
    float v = 0;
    if (ok && (in >> v)) {
      field = v;
    } else {
      ok = false;
    }
    return *this;
  }
  bool ok = true;
  std::istringstream& in;
};

}  // namespace

// Takes "12 256 3400 #quit (end program)" as frame 12, type 256 (SDL_QUIT) and timestamp 3400,
// then requires the '#'. The event is zeroed first, so fields that are not read are 0. frameNumber
// is left unchanged for Comment and BadFrameNumber.
EventLineStatus parseEventLine(const std::string& line, int& frameNumber, SDL_Event& e) {
  std::memset(&e, 0, sizeof e);
  if (!line.empty() && line[0] == '#') return EventLineStatus::Comment;
  std::istringstream in(line);
  long long frame = 0;
  if (!(in >> frame)) return EventLineStatus::BadFrameNumber;
  frameNumber = static_cast<int>(frame);
  long long type = 0;
  // A line such as "7 #no event" ends here: '#' is no number, so the frame is known but holds no
  // event.
  if (!(in >> type)) return EventLineStatus::Empty;
  e.type = static_cast<Uint32>(type);
  if (isJoystick(e.type)) return EventLineStatus::Joystick;
  if (isController(e.type)) return EventLineStatus::Controller;
  FieldReader r(in);
  EventLineStatus status = EventLineStatus::Event;
  switch (e.type) {
    case SDL_QUIT:
      r.num(e.quit.timestamp);
      break;
    case SDL_WINDOWEVENT: {
      SDL_WindowEvent& w = e.window;
      r.num(w.timestamp).num(w.windowID).num(w.event).num(w.padding1).num(w.padding2).num(w.padding3)
          .num(w.data1).num(w.data2);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      SDL_KeyboardEvent& k = e.key;
      r.num(k.timestamp).num(k.windowID).num(k.state).num(k.repeat).num(k.padding2).num(k.padding3)
          .num(k.keysym.scancode).num(k.keysym.sym).num(k.keysym.mod);
      break;
    }
    case SDL_TEXTINPUT: {
      r.num(e.text.timestamp).num(e.text.windowID);
      std::string text;
      // The opening quote is checked by hand because std::quoted would accept an unquoted word as
      // well. The blanks go first, as peek does not skip them.
      if (r.ok && (in >> std::ws) && in.peek() == '"' && (in >> std::quoted(text))) {
        // One byte stays free for the terminating zero that the memset has put there. Text that is
        // too long is left out, but the line must still end in its comment for this status to be
        // returned.
        if (text.size() > sizeof e.text.text - 1) {
          status = EventLineStatus::TextTooLong;
        } else {
          std::memcpy(e.text.text, text.data(), text.size());
        }
      } else {
        r.ok = false;
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      SDL_MouseMotionEvent& m = e.motion;
      r.num(m.timestamp).num(m.windowID).num(m.which).num(m.state).num(m.x).num(m.y).num(m.xrel).num(m.yrel);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      SDL_MouseButtonEvent& b = e.button;
      r.num(b.timestamp).num(b.windowID).num(b.which).num(b.button).num(b.state).num(b.clicks)
          .num(b.padding1).num(b.x).num(b.y);
      break;
    }
    case SDL_MOUSEWHEEL: {
      SDL_MouseWheelEvent& w = e.wheel;
      r.num(w.timestamp).num(w.windowID).num(w.which).num(w.x).num(w.y).num(w.direction);
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      SDL_TouchFingerEvent& t = e.tfinger;
      r.num(t.timestamp).num(t.touchId).num(t.fingerId).flt(t.x).flt(t.y).flt(t.dx).flt(t.dy).flt(t.pressure);
      break;
    }
    default:
      return EventLineStatus::Unknown;
  }
  if (!r.ok) return EventLineStatus::Short;
  // Every written line ends in its comment; a line cut short has lost it.
  char hash = 0;
  if (!(in >> hash) || hash != '#') return EventLineStatus::Short;
  return status;
}

// Reads the digits at the stream's position and goes back to where it began, so the line can still
// be read whole. "15 256" gives 15; a line starting with anything but a digit gives -99, as does a
// stream that is not good.
int peekFrameNumber(std::istream& in) {
  if (!in.good()) return -99;
  const std::streampos start = in.tellg();
  int value = 0;
  bool any = false;
  for (int c = in.peek(); c != EOF && std::isdigit(c); c = in.peek()) {
    value = value * 10 + (c - '0');
    any = true;
    in.get();
  }
  // Peeking past the last digit of the stream sets its end flag, which must not stay set for the
  // next reader.
  in.clear();
  in.seekg(start);
  return any ? value : -99;
}

// On false, error says why. layout and eventPart may already be filled by then, so the caller must
// go by the result.
bool readEventsFile(const std::string& fileName, std::string& layout, std::string& eventPart,
                    std::string& error) {
  // Binary, because the layout size and the positions below count bytes; translated line ends
  // would shift them.
  std::ifstream file(fileName, std::ios::binary);
  if (!file) {
    error = "File '" + fileName + "' could not be opened for events playback.\n";
    return false;
  }
  std::ostringstream whole;
  whole << file.rdbuf();
  std::istringstream in(whole.str());
  const std::size_t total = whole.str().size();

  std::string line;
  bool gotLine = false;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != '#') {
      gotLine = true;
      break;
    }
  }
  if (!gotLine) {
    error = in.eof() ? events_msg::kEmpty : events_msg::kFirstLine;
    return false;
  }
  long long size = -1;
  {
    std::istringstream first(line);
    if (!(first >> size) || size < 0) {
      error = events_msg::kIniSize;
      return false;
    }
  }
  layout.clear();
  if (size > 0) {
    if (!std::getline(in, line) || line.empty() || line[0] != '#') {
      error = events_msg::kExpectHash;
      return false;
    }
    const std::streamoff at = in.tellg();
    // Subtracting from the total avoids an overflow with a huge size. With 300 bytes left, a size
    // of 500 is refused before anything is allocated. A negative position means that the stream
    // has already ended or failed.
    if (at < 0 || static_cast<unsigned long long>(size) > total - static_cast<std::size_t>(at)) {
      error = events_msg::kIniText;
      return false;
    }
    layout.resize(static_cast<std::size_t>(size));
    in.read(layout.data(), size);
  }
  // The reference keeps the temporary copy alive to the end of the function.
  const std::string& text = whole.str();
  const std::size_t eventStart = in.tellg() < 0 ? total : static_cast<std::size_t>(in.tellg());
  eventPart = text.substr(eventStart);
  // Counting the line ends before the events makes the reported number one of the whole file:
  // after 6 of them, the first event line is 7.
  int lineNumber = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(eventStart), '\n'));

  // Every event line must be whole: a truncated or foreign file is refused before playback.
  std::istringstream lines(eventPart);
  while (std::getline(lines, line)) {
    ++lineNumber;
    // Binary reading keeps the '\r' of a "\r\n" line end; without this, a blank line would count
    // as damaged.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    int frame = 0;
    SDL_Event e;
    const EventLineStatus s = parseEventLine(line, frame, e);
    // The other statuses are let through: comments, frames without an event, joystick and
    // controller lines, and text that is too long.
    if (s == EventLineStatus::BadFrameNumber || s == EventLineStatus::Short ||
        s == EventLineStatus::Unknown) {
      error = "Events playback file '" + fileName + "' is damaged: line " + std::to_string(lineNumber) +
              " is not a complete recorded event.\n";
      return false;
    }
  }
  return true;
}

}  // namespace sre
