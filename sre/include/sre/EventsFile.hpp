// The events playback file: a header with the widget layout ("imgui.ini" text), then one line per
// recorded event: frame number, SDL event type, the event's fields each followed by a blank, and a
// comment beginning with "#". Pure text functions; they need no window.
#pragma once

#include <iosfwd>
#include <string>

#include <SDL.h>

namespace sre {

// First event of every file: a pointer motion to (100, 100) in frame 0.
inline constexpr const char* kFirstEventLine = "0 1024 0 2 0 0 100 100 0 0 #motion (released)\n";

// Line of one event (with its line break). Joystick and controller events give their
// "NOT RECORDED" lines, other unrecorded types "#no event".
std::string formatEventLine(int frameNumber, const SDL_Event& event);
// Line of a frame drawn without events.
std::string formatEmptyFrameLine(int frameNumber, bool modalPopupOpen);
// The whole file: header, layout (null: none), the fixed first event, then the recorded lines.
void writeEventsFile(std::ostream& out, const std::string* layout, const std::string& eventLines);

enum class EventLineStatus {
  Event,           // a complete event line
  Empty,           // "#no event" and "NOT RECORDED" lines: an empty event
  Comment,         // a line beginning with "#" (skipped)
  BadFrameNumber,  // no frame number
  Short,           // the line ends before its fields or its comment
  TextTooLong,     // text input longer than SDL's 31 bytes (the event keeps an empty text)
  Joystick,        // joystick or controller line with a type: returned with its type only
  Controller,
  Unknown,         // a type this format does not know
};

// Parses one line (without its line break) into a zeroed event.
EventLineStatus parseEventLine(const std::string& line, int& frameNumber, SDL_Event& event);

// Reads the file's header and layout and checks every event line. On success the layout text
// (empty when the file has none) and the event part follow; on failure the message says why.
bool readEventsFile(const std::string& fileName, std::string& layout, std::string& eventPart,
                    std::string& error);

// Frame number at the start of the stream's current line, the stream unchanged; -99 when the
// line does not begin with a digit or the stream has ended.
int peekFrameNumber(std::istream& in);

namespace events_msg {
inline constexpr const char* kEmpty = "Events playback file is empty";
inline constexpr const char* kFirstLine = "Error reading first line from events playback file";
inline constexpr const char* kIniSize = "Error reading imgui.ini file size from events playback file";
inline constexpr const char* kExpectHash =
    "Expected '#' after reading imgui.ini file size from events playback file";
inline constexpr const char* kIniText = "Error reading imgui.ini file from events playback file";
}  // namespace events_msg

}  // namespace sre
