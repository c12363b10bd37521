// The view's texts and limits, for the view and its components.
#pragma once

#include <cstddef>

namespace aem {

// The console window's title.
inline constexpr const char* kConsoleTitle = "Command Console";

// Characters of the model path kept in the view.
inline constexpr std::size_t kModelPathLimit = 299;

// Texts of the view.
namespace view_msg {
// Where a title is passed to the popup functions as the name, it is also the widget library's ID
// of the popup. Opening it, drawing it and asking whether it is open must then use the same
// constant, or the popup never appears.
inline constexpr const char* kExitTitle = "Exit NURVA";
inline constexpr const char* kExitQuestion = "Are you sure you want to exit NURVA?";
inline constexpr const char* kOverwriteTitle = "Overwrite File?";
// Holds one %s for the file's name. The popups draw their text as it stands, so the name has to be
// put in before the text gets there, or the two characters would show. The testing text below has
// no such place and needs no argument.
inline constexpr const char* kOverwriteQuestion = "The file '%s' already exists. Would you like to overwrite it?";
inline constexpr const char* kOverwriteQuestionTesting = "The file already exists. Would you like to overwrite it?";
// Ends in "#" without a format place, so a number has to be appended to it.
inline constexpr const char* kCapturedImage = "CAPTURED IMAGE #";
inline constexpr const char* kPlaybackAborted = "Event playback aborted due to mouse movement by user";
inline constexpr const char* kPlaybackComplete = "Event playback is complete";
inline constexpr const char* kPlaybackUnfinished = "Event playback ended without closing the program";
inline constexpr const char* kInformationTitle = "Information";
inline constexpr const char* kTitle = "NURVA";
inline constexpr const char* kTitlePlaying = "NURVA -- PLAYING EVENTS";
inline constexpr const char* kTitleRecording = "NURVA -- RECORDING EVENTS";
inline constexpr const char* kInputModeTitle = "NURVA (Input Mode)";
inline constexpr const char* kResultsModeTitle = "NURVA (Results Mode)";
inline constexpr const char* kNoStorage = "No memory available for Varel or Curel storage.";
// Shift+Backspace: the program ends at once while it records events or plays them hidden; otherwise
// the key only says so.
inline constexpr const char* kStopWithShift = "Stopping program with Backspace + Shift";
inline constexpr const char* kStopBlocked = "Shift+Backspace ends only a recording of events. To exit: Project > Exit.";
inline constexpr const char* kNoInputInSection = "Cannot toggle to Input Mode while in Section Mode.";
inline constexpr const char* kCouldNotOverwrite = "Could not overwrite '%s'.";
// Unlike kCouldNotOverwrite, this text brings its own line end, so a writer that adds another
// leaves an empty line.
inline constexpr const char* kCouldNotOpenModel = "Could not open the file %s \n";
inline constexpr const char* kOpenIntoTitle = "Open Into This Model";
// The literals join into one text with a single %s, and the blank that ends a piece keeps its last
// word apart from the next. "No" is not a plain refusal here: the text promises a further choice,
// which the two texts for starting afresh put into words.
inline constexpr const char* kOpenIntoQuestion =
    "The window holds a model. Open runs the file '%s' into it: the file's elements are added to those "
    "of the model, also where one is already there (each of those is named afterwards; double-root elements "
    "and measured heads are not checked).\n\nAdd them to the model? (No: start afresh or cancel.)";
inline constexpr const char* kStartAfreshTitle = "Start Afresh";
// Also takes one file name. "Yes" is the answer that loses work here.
inline constexpr const char* kStartAfreshQuestion =
    "Clear the model in the window and open the file '%s' alone? What is not saved of the model is lost.";
inline constexpr const char* kDeleteTitle = "Delete Selected";
inline constexpr const char* kDeleteQuestion = "Are you sure you want to delete all selected objects?";
inline constexpr const char* kTestQuestion = "Please press a button...";
inline constexpr const char* kTestInsideTitle = "Test YesNo Inside";
inline constexpr const char* kTestOutsideTitle = "Test YesNo Outside";
inline constexpr const char* kTestAssert = "Testing NURVA_ASSERT";
inline constexpr const char* kTestDumpModel = "Testing Dump Model";
}  // namespace view_msg

}  // namespace aem
