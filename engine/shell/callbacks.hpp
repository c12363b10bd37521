// Every service of the front end that the engine may call: one plain function each, defined by the
// program's front end (the window in gui/, the headless host in host/); a program links exactly one.
//
// Conventions: arguments by reference or pointer; a truth value goes as the integer 1 or 0 and an
// answer comes back as an integer (0 false, anything else true); text goes as an I-string, one
// character code per 32-bit integer (zero-extended), with its count.
//
// Index:
//   [SECTION] Console text and prompts
//   [SECTION] Modes and tools
//   [SECTION] Drawing on the canvas
//   [SECTION] Progress and yielding
//   [SECTION] Keeping the model in step
//   [SECTION] Bounding polygon and doublet settings
//   [SECTION] Comparing values as printed
//   [SECTION] Key words
//   [SECTION] Fatal stop
#pragma once

#include <complex>
#include <cstdint>

extern "C" {

// [SECTION] Console text and prompts
// The next command line: at most count (the capacity) codes; count receives its length. The engine
// keeps 80 columns and asks for more, so that it can refuse a line whose text goes on past column
// 80 and say where it ends: blanks, tabs and carriage returns after column 80 are not handed over,
// and a line longer than the capacity shows its further text, if any, in the last code handed.
void EGETCOMMAND(std::int32_t* codes, std::int32_t& count);
// Where the line EGETCOMMAND handed last stands: number, its number in the script the front end
// reads (0 for a typed line); textEnd, the last column of its text in the whole line (0: where its
// codes show).
void ECOMMANDPLACE(std::int64_t& number, std::int64_t& textEnd);
void EWRITELINE(const std::int32_t* codes, const std::int32_t& count);
void EWRITEERRORLINE(const std::int32_t* codes, const std::int32_t& count);
// One character appended to the console's last line; 13 ends the line.
void EWRITECHAR(const std::int32_t& code);
void ESHOWPROMPT(const std::int32_t* codes, const std::int32_t& count);
void ECLEARCONSOLE();
void ECOUNTERROR();
// mode = 1 while the console's entry mode is not User (the front end drives the engine), else 0.
void ECONSOLEMODE(std::int32_t& mode);
void EPRINTTEXT(const std::int32_t* codes, const std::int32_t& count);
void EERRORMESSAGE(const std::int32_t* codes, const std::int32_t& count);
void EFONTRETIRED();
void ELOGSIZERETIRED(const std::int32_t& size);
void ENOOPTEXT(const std::int32_t* codes, const std::int32_t& count);
void ENOOPTEXT2(const std::int32_t* codes, const std::int32_t& count);
// 1 and the value when the text is one number; 0 and 0.0 otherwise.
std::int32_t EREADNUMBER(const std::int32_t* codes, const std::int32_t& count, double& value);
// flag = 1 when directory prefixes use the backslash.
void EUSEBACKSLASH(std::int32_t& flag);
void ESENDFILEPATH();
std::int32_t EFILEFROMFRONTEND();
std::int32_t ESTOREDCOMMANDRUNNING();
std::int32_t EGETVIEWSTATE();
std::int32_t EEXITREQUESTED();
// One line of the model file being written; count is clipped to 256 and cut at a zero code.
void EWRITESAVELINE(const std::int32_t* codes, std::int32_t& count);

// [SECTION] Modes and tools
void ESETLEGACYMODE(const std::int32_t& flag);
std::int32_t EGETLEGACYMODE();
void ESETSECTIONMODE(const std::int32_t& flag);
std::int32_t EGETSECTIONMODE();
void ESETSECTIONINPUT(const std::int32_t& flag);
std::int32_t EGETSECTIONINPUT();
void ESETTRACEMODE(const std::int32_t& flag);
std::int32_t EGETTRACEMODE();
std::int32_t ECONSOLEFLAG();
std::int32_t EISRESULTSMODE();
std::int32_t EHASCURSOR();
void ECURSOROFF();
// The cursor's point in map coordinates.
void EGETCOORDINATE(double& x, double& y);
std::int32_t EGETVIEWSETTING();
void ESTOP();

// [SECTION] Drawing on the canvas (world coordinates: map coordinates in the plan view, distance and
// exaggerated elevation in a section view)
void EBEGINPLOT();
void EMOVETO(const std::complex<double>& point);
void EDRAWTO(const std::complex<double>& point);
void ESETPENCOLOR(const std::int32_t& colour);
// Route the following lines into the newest contour set / the pathline list / the mark list; the
// result is the draw level.
std::int32_t ESETCONTOURCOLOR(const std::int32_t& code);
std::int32_t ESETTRACECOLOR(const std::int32_t& code);
std::int32_t ESETMARKCOLOR(const std::int32_t& code);
void ECLEARCONTOURCOLOR();
void ECLEARTRACECOLOR();
void ECLEARMARKCOLOR();
void ECLEARTRACELINES();
void ECLEARMARKS();
void ESETPLOTOVERLAY(const std::int32_t& flag);
void ESETTRACEOVERLAY(const std::int32_t& flag);
std::int32_t EGETPLOTOVERLAY();
void EDRAWCIRCLE(const std::complex<double>& point, const double& size);
void EDRAWSYMBOL(const std::complex<double>& point, const std::int32_t& size, const char& symbol);
float EGETMARKERSIZE();
float EGETFIXEDMARKERSIZE();
std::int32_t EGETTEXTCAPS(std::int32_t& a, std::int32_t& b);
void ETOPIXELS(const std::int32_t& x, const std::int32_t& y, std::int32_t& px, std::int32_t& py);
void ESETCANVASWINDOW(const double& x1, const double& y1, const double& x2, const double& y2);
void EAPPLYCANVASWINDOW();
void ESAVEPLOTWINDOW();
void ERESTOREPLOTWINDOW();
void ESAVECANVASWINDOW();
void ERESTORECANVASWINDOW();
void EREDRAW();
void ESETCANVASOPTION(const std::int32_t& flag);
void ENOOPDRAW();
void ENOOPARRAYS(const std::int32_t& group);
void ENOOP();

// [SECTION] Progress and yielding
void ECALCULATING();
void EENDCALCULATING();
void EYIELDTONOTIFIER();

// [SECTION] Keeping the model in step
void ESYNCALL();
void ESYNCAQUIFERS();
void ESYNCATARDS();
void ESYNCVARELS();
void ESYNCSTRINGS();
void ESYNCDENSITY();
void ESYNCWARELS();
void ESYNCWELLS();
void EPUSHMODEL();
void EMODELCLEARED();
void ELAYERCHANGED();
void EMAINMENUENTERED();
void EGRIDCHANGED();
void ECONTOURSPLOTTED(const std::int32_t& useDefault, const std::int32_t& count, const float& first,
                      const float& step, const float& last);
void ESTOREGRID(const std::int32_t& increments);
void ESETGRIDTYPE(const std::int32_t& kind);

// [SECTION] Bounding polygon and doublet settings
std::int32_t EHASBOUNDINGPOLYGON();
// Points (two per vertex), further words and the front end's own flag word.
void EPUTBOUNDINGPOLYGON(const std::complex<double>* points, const std::int32_t& count, const std::int32_t* words,
                         const std::int32_t& wordCount, const std::int32_t& flag);
void EGETBOUNDINGPOLYGON(std::complex<double>* points, std::int32_t& count, std::int32_t* words,
                         std::int32_t& wordCount, std::int32_t& flag);
void ESETAUTODOUBLETS(const std::int32_t& flag);
std::int32_t EGETAUTODOUBLETS();
void ESETDOUBLETORDER(const std::int32_t& order);
std::int32_t EGETDOUBLETORDER();
void ESETDOUBLETOVERSPEC(const std::int32_t& factor);
std::int32_t EGETDOUBLETOVERSPEC();

// [SECTION] Comparing values as printed (6 significant digits for singles, 16 for doubles)
std::int32_t ESAMEREAL(const float& a, const float& b);
std::int32_t ESAMEDOUBLE(const double& a, const double& b);
std::int32_t ESAMECOMPLEX(const std::complex<double>& a, const std::complex<double>& b);

// [SECTION] Key words (F1, F2, F3, F5, F6, F6+S, F7, F7+S, F8, F12, F12+S)
void EINPUTMODE();
void ERESULTSMODE();
void ETOGGLELAYERDIALOG();
void ETOGGLECONSOLE();
void ETOGGLESHORTCUTS();
void ETOGGLESTOOLS();
void ETOGGLEBASEMAP();
void ETOGGLESDTOOLS();
void EREDRAWSCREEN();
void EHIDEDIALOGS();
void EHIDEALLDIALOGS();

// [SECTION] Fatal stop: shows the message and ends the process with exit code 1.
[[noreturn]] void EERRORSTOP(const std::int32_t* codes, const std::int32_t& count);

}  // extern "C"
