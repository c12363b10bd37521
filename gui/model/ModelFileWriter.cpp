// The model file: a command script that returns the engine to its main menu, enters every kind's
// blocks in a fixed order and ends the command file. It is written to a temporary file beside the
// target and renamed over it only when it was written completely (ReplaceFile), so a failed save
// keeps the old file and says why.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/FileChecks.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/SafeWrite.hpp"
#include "gui/core/UiSink.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Polygons.hpp"

namespace aem {

namespace {

// The buffer holds 399 characters and the terminator, and snprintf cuts what goes beyond. Text
// that may grow with the model, such as a list of elements, goes through the two-string overload
// below, which measures first.
std::string Format(const char* format, const std::string& path) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, format, path.c_str());
  return buffer;
}

std::string Format(const char* format, std::int32_t count, const std::string& path) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, format, count, path.c_str());
  return buffer;
}

// Two strings into a format, whatever their length.
std::string Format(const char* format, const std::string& first, const std::string& second) {
  // A first pass without a buffer yields the length, the second fills the string. The extra byte
  // in the size is the terminator, which lands on the string's own. A failed measurement
  // (negative) gives an empty text.
  const int n = std::snprintf(nullptr, 0, format, first.c_str(), second.c_str());
  std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format, first.c_str(), second.c_str());
  return text;
}

// The first line of text longer than a model file line may be (number 0: none).
struct LongLine {
  int number = 0;
  std::string text;
};
// Lines are counted from 1 and measured without their newline. A line of exactly 80 characters
// passes and one of 81 is returned: for "ab", a newline and 81 characters the result is number 2
// with those 81 characters. A last line without a newline is measured too.
LongLine FirstLongLine(const std::string& text) {
  constexpr std::size_t kModelLineLength = 80;
  int number = 0;
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    ++number;
    if (end - begin > kModelLineLength) return {number, text.substr(begin, end - begin)};
    begin = end + 1;
  }
  return {};
}

// The file being written and a copy of what went to it.
struct TeeTarget {
  // The stream belongs to whoever opened it; the tee writes through it and does not close it.
  std::FILE* file;
  std::string copy;
};

std::int32_t CountSelected(const std::vector<AEMObject_c*>& list) {
  std::int32_t n = 0;
  for (const AEMObject_c* object : list) n += object->IsSelected() ? 1 : 0;
  return n;
}

}  // namespace

// Both entries share WriteFile. The selected save passes true, which skips the check for kinds
// that cannot be written and leaves out the line sinks and the clock.
bool ArrayContainer_c::WriteModelFile(const std::string& path) { return WriteFile(path, false); }
bool ArrayContainer_c::WriteSelectedModelFile(const std::string& path) { return WriteFile(path, true); }

// The stream is m_modelFile, which WriteFile and EngineLinesinkText set while they write; at other
// times the line is dropped. Cutting at 256 characters does not hide an overlong line from
// WriteFile: one of 300 characters arrives as 256, still above the 80 that FirstLongLine allows,
// so the save is refused all the same.
void ArrayContainer_c::WriteSaveLine(const std::string& line) {
  if (m_modelFile == nullptr) return;  // no model file is being written
  const std::string kept = line.substr(0, 256);
  std::fputs(kept.c_str(), m_modelFile);
  std::fputc('\n', m_modelFile);
}

// Points m_modelFile at a memory stream while the engine writes its line sinks, so the lines that
// reach WriteSaveLine end up in a string. During a save it returns empty at once, because taking
// over m_modelFile would divert the save's own lines. No line sinks, or a stream that cannot be
// opened, also give an empty string.
std::string ArrayContainer_c::EngineLinesinkText() {
  if (m_modelFile != nullptr || ENGlscount() <= 0) return {};
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* text = open_memstream(&buffer, &size);
  if (text == nullptr) return {};
  m_modelFile = text;
  ENGwritelinesinkscript();
  m_modelFile = nullptr;
  std::string script;
  // The buffer and its size are final only once fclose has flushed the memory stream, so the copy
  // comes after it. The buffer is malloc memory that the caller must free, also when closing
  // failed.
  if (std::fclose(text) == 0 && buffer != nullptr) script.assign(buffer, size);
  std::free(buffer);
  return script;
}

// Names the kinds that could stop a save, without asking whether the engine holds any of them now;
// KindsTheWriterCannotWrite makes that check.
std::vector<std::string> ArrayContainer_c::KindsTheSaveRefuses() const {
  std::vector<std::string> kinds;
  for (const KindHandlers& kind : m_handlers) kinds.insert(kinds.end(), kind.unheldKinds.begin(), kind.unheldKinds.end());
  kinds.emplace_back(lists_msg::kDoubleRoots);
  kinds.emplace_back(lists_msg::kMeasuredHeads);
  return kinds;
}

// Kinds that the engine holds but that the front end cannot write: saving without them would lose
// them.
std::string ArrayContainer_c::KindsTheWriterCannotWrite(std::vector<std::string>& elements) {
  // Returns the names joined by ", ", for example "polygons, wells", and appends a line for each
  // element that can be named to the caller's list. An empty result means nothing stands in the
  // way of the save. A kind counts as missing when its handler has no writer and the engine's
  // count for it is above zero.
  std::string kinds;
  auto add = [&kinds](bool missing, const char* name) {
    // An empty name adds nothing, so it cannot leave a stray separator or make the result
    // non-empty on its own.
    if (!missing || *name == '\0') return;
    if (!kinds.empty()) kinds += ", ";
    kinds += name;
  };
  const KindHandlers& varels = Handlers(ModelKind::kVarels);
  std::int32_t strings = 0;
  ENGstrcount(strings);
  std::int32_t curvilinear = 0;
  ENGcusendnumstr(curvilinear);
  add(!Handlers(ModelKind::kPolygons).write && ENGbnpolygoncount() > 0, "polygons");
  // Only the second aquifer writer, for inhomogeneities, is asked for here. A missing first writer
  // does not refuse the save, because WriteBlocks then takes the global aquifers from the engine's
  // tables; reference points have the same fallback and so are not tested at all.
  add(!Handlers(ModelKind::kAquifers).writeSecond && ENGaqnumproperties() > 0, "aquifer inhomogeneities");
  add(!Handlers(ModelKind::kWells).write &&
          ENGwlcountgiven() + ENGwlcounthead() + ENGwlcountmulti() + ENGwlcounttransient() > 0,
      "wells");
  add(!Handlers(ModelKind::kAquitards).write &&
          ENGatcountres() + ENGatcounthead() + ENGatcountleak() + ENGatcountmres() + ENGatcountmhead() > 0,
      "aquitard elements");
  add(!varels.write && ENGmlnumresistance() + ENGmlnumleaky() + ENGmlnumgiven() + ENGmlnummresistance() +
                               ENGmlnumconst() > 0,
      "variable-strength area elements");
  add(!varels.writeSecond && ENGarcountres() + ENGarcountleak() + ENGarcountgiven() + ENGarcountmres() > 0,
      "area elements");
  // Either count is enough to refuse: geometry strings without conditions would be lost just as
  // strings with them.
  add(!Handlers(ModelKind::kCurviStrings).write && (strings > 0 || curvilinear > 0), "curvilinear strings");
  add(!Handlers(ModelKind::kDoublets).write && ENGdbcount() > 0, "doublets");
  add(!Handlers(ModelKind::kDensityPoints).write && ENGvdcount() > 0, "density points");
  add(!Handlers(ModelKind::kWarels).write && ENGwacount() > 0, "well area elements");
  // A kind may have a writer and still have elements in the engine that its lists lack. Its
  // handler reports those, and they refuse the save like a kind with no writer.
  for (const KindHandlers& kind : m_handlers) {
    if (!kind.unheld) continue;
    for (const UnheldElements& unheld : kind.unheld(*this)) {
      add(true, unheld.kind);
      for (std::string& line : AddedAtTakenPlacesLines(unheld.elements)) elements.push_back(std::move(line));
    }
  }
  // No object of the window holds these: only the engine's solution file keeps them. The engine
  // names each.
  if (ENGdrcount() > 0) {
    add(true, lists_msg::kDoubleRoots);
    for (std::string& line : AddedAtTakenPlacesLines(DoubleRootPlacesOf(*this))) elements.push_back(std::move(line));
  }
  if (ENGmhcount() > 0) {
    add(true, lists_msg::kMeasuredHeads);
    for (std::string& line : AddedAtTakenPlacesLines(MeasuredHeadPlacesOf(*this))) elements.push_back(std::move(line));
  }
  return kinds;
}

// Objects the lists hold but the kinds' writers leave out (their checks failed), one line each.
std::vector<std::string> ArrayContainer_c::ElementsLeftOut(bool selectedOnly) {
  // Each kind decides for itself what its writer skips; a kind without the handler reports
  // nothing. WriteFile uses the lines for its question and again for the report.
  std::vector<std::string> lines;
  for (KindHandlers& kind : m_handlers) {
    if (!kind.leftOut) continue;
    for (std::string& line : kind.leftOut(*this, selectedOnly)) lines.push_back(std::move(line));
  }
  return lines;
}

// Runs in stages, and any of them can end the save with false: unwritable kinds, the user's
// refusal of left-out elements, a failed write, a line that is too long. The first two come before
// ReplaceFile is called, so nothing has been written by then. ReportWritten runs only after the
// new file is in place.
bool ArrayContainer_c::WriteFile(const std::string& path, bool selectedOnly) {
  if (!selectedOnly) {
    std::vector<std::string> elements;
    const std::string missing = KindsTheWriterCannotWrite(elements);
    if (!missing.empty()) {
      std::string text = Format(lists_msg::kCannotWriteKinds, missing, path) + "\n";
      for (const std::string& line : elements) text += "\n" + line;
      text += "\n\n";
      text += lists_msg::kKeepInSolutionFile;
      ShowErrorMessage(text);
      return false;
    }
  }
  // A file that drops what the user sees is written only when the user agrees; without a view
  // to ask, the report says what is missing.
  const std::vector<std::string> leftOut = ElementsLeftOut(selectedOnly);
  if (!leftOut.empty() && m_services.view != nullptr) {
    std::string list;
    for (const std::string& line : leftOut) list += line + "\n";
    if (!m_services.view->AskQuestion(lists_msg::kLeftOutTitle, Format(lists_msg::kLeftOutQuestion, path, list))) {
      return false;
    }
  }
  // These belong to one save and must be reset before each. A given-block flag left true would
  // drop that block from the next file. The value -1 says the engine fallback was not used, so
  // ReportWritten counts from the lists; WriteBlocks sets 0 when it starts a fallback.
  m_givenBlockWritten = false;
  m_engineAquifersWritten = -1;
  m_engineReferencesWritten = -1;
  // A line the engine could not read whole refuses the save: the old file stays as it was.
  LongLine longLine;
  ReplaceFailure failure = ReplaceFailure::kNone;
  std::string reason;
  const bool written = ReplaceFile(
      path,
      [&](std::FILE* file) {
        // Everything goes to the file and to a copy kept here (a write-only stream, as the file is).
        TeeTarget target{file, {}};
        // Seek and close stay null, so closing the tee flushes it but leaves the underlying file
        // open for ReplaceFile.
        cookie_io_functions_t functions{};
        functions.read = [](void*, char*, std::size_t) -> ssize_t { return -1; };
        functions.write = [](void* cookie, const char* data, std::size_t size) -> ssize_t {
          auto* t = static_cast<TeeTarget*>(cookie);
          if (std::fwrite(data, 1, size, t->file) != size) return -1;
          // Appended only after the file took the whole piece, so the copy holds no text that the
          // file refused.
          t->copy.append(data, size);
          return static_cast<ssize_t>(size);
        };
        std::FILE* tee = fopencookie(&target, "w", functions);
        if (tee == nullptr) return false;
        // Lines that come through WriteSaveLine must go into the same stream as the blocks, or
        // they would be missing from the copy and out of order in the file.
        m_modelFile = tee;
        std::fputs("  return\n", tee);
        WriteBlocks(tee, selectedOnly);
        if (!selectedOnly) WriteClock(tee);
        std::fputs("switch\n", tee);
        std::fputs("  end\n", tee);
        m_modelFile = nullptr;
        // The error flag has to be read before fclose, after which the stream may not be touched.
        // errno is kept for the same reason: fclose may change it.
        const bool failed = std::ferror(tee) != 0;
        const int code = errno;
        const bool closed = std::fclose(tee) == 0;
        if (failed || !closed || std::ferror(file) != 0) {
          errno = code;
          return false;
        }
        // The tee is buffered, so the copy is complete only after the fclose above. Returning
        // false for a long line makes ReplaceFile fail as a write error would; longLine lives
        // outside the lambda so that the two can be told apart afterwards.
        longLine = FirstLongLine(target.copy);
        return longLine.number == 0;
      },
      nullptr, &failure, &reason);
  m_modelFile = nullptr;
  // Tested before the general failure, since a long line also leaves written false and would
  // otherwise be reported as a file that could not be written. The message is measured first
  // because the line it quotes has no upper length here.
  if (longLine.number > 0) {
    const int n = std::snprintf(nullptr, 0, lists_msg::kLineTooLong, path.c_str(), longLine.number, longLine.text.c_str());
    std::string message(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(message.data(), message.size() + 1, lists_msg::kLineTooLong, path.c_str(), longLine.number,
                  longLine.text.c_str());
    ShowErrorMessage(message);
    return false;
  }
  if (!written) {
    const char* text = failure == ReplaceFailure::kOpen ? lists_msg::kCouldNotOpen : lists_msg::kCouldNotWrite;
    ShowErrorMessage(WithReason(Format(text, path), reason));
    return false;
  }
  ReportWritten(path, selectedOnly, leftOut);
  return true;
}

// The script is entered from top to bottom, so the order of these calls is part of the file's
// meaning: global aquifers and reference points, then polygons, then the kinds that follow them.
// perLayer runs a writer for layers 1 to n, once runs it a single time with layer 0, and both pass
// over a kind without a writer.
void ArrayContainer_c::WriteBlocks(std::FILE* file, bool selectedOnly) {
  const std::int32_t n = LayerCount();
  auto perLayer = [&](const BlockWriter& writer) {
    if (!writer) return;
    for (std::int32_t layer = 1; layer <= n; ++layer) writer(*this, file, layer, selectedOnly);
  };
  auto once = [&](const BlockWriter& writer) {
    if (writer) writer(*this, file, 0, selectedOnly);
  };
  const KindHandlers& aquifers = Handlers(ModelKind::kAquifers);
  const KindHandlers& references = Handlers(ModelKind::kReferencePoints);
  const KindHandlers& varels = Handlers(ModelKind::kVarels);
  const KindHandlers& strings = Handlers(ModelKind::kCurviStrings);
  // Without layers there is nothing to write per layer, but polygons, line sinks and string
  // geometries can still exist and are kept. The aquifer and reference counters stay at -1 on this
  // path.
  if (n < 1) {
    once(Handlers(ModelKind::kPolygons).write);
    if (!selectedOnly) ENGwritelinesinkscript();
    once(strings.write);
    return;
  }
  if (aquifers.write) {
    perLayer(aquifers.write);
  } else {
    // Going from -1 to 0 marks the fallback as used; each block written then adds one, and
    // ReportWritten gives this count in place of the list's size.
    m_engineAquifersWritten = 0;
    for (std::int32_t layer = 1; layer <= n; ++layer) WriteEngineGlobalAquifers(file, layer);
  }
  if (references.write) {
    perLayer(references.write);
  } else {
    m_engineReferencesWritten = 0;
    for (std::int32_t layer = 1; layer <= n; ++layer) WriteEngineReferencePoint(file, layer);
  }
  once(Handlers(ModelKind::kPolygons).write);
  perLayer(aquifers.writeSecond);
  perLayer(Handlers(ModelKind::kWells).write);
  perLayer(Handlers(ModelKind::kAquitards).write);
  perLayer(varels.write);
  perLayer(varels.writeSecond);
  // The engine writes all its line sinks at once, with no way here to pass a selection, so a
  // selected save leaves them out. The call takes no stream: m_modelFile must be set by now.
  if (!selectedOnly) ENGwritelinesinkscript();
  once(strings.write);
  perLayer(strings.writeSecond);
  perLayer(Handlers(ModelKind::kDoublets).write);
  perLayer(Handlers(ModelKind::kDensityPoints).write);
  perLayer(Handlers(ModelKind::kWarels).write);
}

// The clock, as main-menu lines, where it differs from a new program's (time 0, no steps): the
// solve of transient elements depends on it.
void ArrayContainer_c::WriteClock(std::FILE* file) {
  // Each value is tested by itself: time 0 with a step length of 10 and 5 steps gives a "tste" and
  // an "nste" line but no "time" line.
  double time = 0.0, stepLength = 0.0;
  std::int32_t steps = 0;
  ENGgettime(time, stepLength, steps);
  if (time != 0.0) PutModelLine(file, "", {"time", DoubleWord(time)});
  if (stepLength != 0.0) PutModelLine(file, "", {"tste", DoubleWord(stepLength)});
  if (steps != 0) PutModelLine(file, "", {"nste", std::to_string(steps)});
}

// The global aquifer of a layer from the engine's tables, while the list holds none.
void ArrayContainer_c::WriteEngineGlobalAquifers(std::FILE* file, std::int32_t layer) {
  double base = 0.0, conductivity = 0.0, thickness = 0.0, porosity = 0.0;
  std::int32_t set = 0;
  ENGaqgetlayer(layer, base, conductivity, thickness, porosity, set);
  // The window line, the given block and the density settings stand once in the file, ahead of the
  // first aquifer block, so they hang on layer 1.
  if (layer == 1) {
    if (m_services.writeWindowLine) m_services.writeWindowLine(file);
    WriteGivenBlock(file);
    if (const auto& settings = Handlers(ModelKind::kDensityPoints).writeSecond) settings(*this, file, 0, false);
  }
  std::fprintf(file, "aquifer\n");
  std::fprintf(file, "  layer %d\n", layer);
  std::fprintf(file, "  global\n");
  PutModelLine(file, "    ", {"base", ValueWord(base)});
  PutModelLine(file, "    ", {"perm", ValueWord(conductivity)});
  PutModelLine(file, "    ", {"thick", ValueWord(thickness)});
  PutModelLine(file, "    ", {"por", ValueWord(porosity)});
  std::fprintf(file, "  ret\n");
  ++m_engineAquifersWritten;
}

// The reference point of a layer from the engine's tables, when the engine has one there.
void ArrayContainer_c::WriteEngineReferencePoint(std::FILE* file, std::int32_t layer) {
  double head = 0.0;
  std::complex<double> position;
  std::int32_t set = 0;
  ENGrfgetpoint(layer, head, position, set);
  // The lowest bit of the set value says whether the point exists: 1 or 3 is written, 0 or 2 is
  // skipped and not counted.
  if ((set & 1) == 0) return;
  std::fprintf(file, "reference\n");
  std::fprintf(file, "  layer %d\n", layer);
  PutModelLine(file, "  ", {DoubleWord(position.real()), DoubleWord(position.imag()), ValueWord(head)});
  std::fprintf(file, "  return\n");
  ++m_engineReferencesWritten;
}

// Writes ponds, rain and uniform flow from the engine at most once per save. The flag is set
// before anything is read, so a later call returns at once even if the first found nothing to
// write.
void ArrayContainer_c::WriteGivenBlock(std::FILE* file) {
  if (m_givenBlockWritten) return;
  m_givenBlockWritten = true;
  const std::int32_t ponds = ENGgvpondcount();
  double rain = 0.0, a = 0.0, b = 0.0, angle = 0.0;
  std::complex<double> centre;
  ENGgvgetrain(rain, centre, a, b, angle);
  const std::int32_t n = LayerCount();
  // Layer numbers start at 1 and the vectors at 0, hence the index layer - 1. With no layers both
  // are empty and the loops do not run.
  std::vector<double> q0(static_cast<std::size_t>(n > 0 ? n : 0)), q0Angle(q0.size());
  bool anyFlow = false;
  for (std::int32_t layer = 1; layer <= n; ++layer) {
    ENGgvgetuniflow(layer, q0[layer - 1], q0Angle[layer - 1]);
    anyFlow = anyFlow || !IsSameValue(q0[layer - 1], 0.0);
  }
  // With no ponds, no rain and no flow in any layer the block is left out entirely rather than
  // written empty.
  if (ponds <= 0 && IsSameValue(rain, 0.0) && !anyFlow) return;
  std::fprintf(file, "given\n");
  for (std::int32_t i = 1; i <= ponds; ++i) {
    std::complex<double> pond;
    double radius = 0.0, rate = 0.0;
    ENGgvgetpond(i, pond, radius, rate);
    // Ponds, and the rain below, belong to no layer of their own in the engine's answers and are
    // entered under layer 1.
    std::fprintf(file, "  layer %d\n", 1);
    std::fprintf(file, "  pond\n");
    PutModelLine(file, "    ", {DoubleWord(pond.real()), DoubleWord(pond.imag()), ValueWord(radius), ValueWord(rate)});
  }
  if (!IsSameValue(rain, 0.0)) {
    std::fprintf(file, "  layer %d\n", 1);
    PutModelLine(file, "  ", {"rain", ValueWord(rain), DoubleWord(centre.real()), DoubleWord(centre.imag()), ValueWord(a),
                              ValueWord(b), ValueWord(angle)});
  }
  for (std::int32_t layer = 1; layer <= n; ++layer) {
    // A layer without flow gets no lines: with three layers and flow in the second alone, just
    // "layer 2" and its "uniflow" line are written.
    if (IsSameValue(q0[layer - 1], 0.0)) continue;
    std::fprintf(file, "  layer %d\n", layer);
    PutModelLine(file, "  ", {"uniflow", ValueWord(q0[layer - 1]), ValueWord(q0Angle[layer - 1])});
  }
  std::fprintf(file, " return\n");
}

// Writes one layer and side of a fixed kind, grouped by polygon. The first matching element sets
// the type, and polygons carrying that type are collected; the handlers of the polygon kind then
// write each polygon's key and elements. When nothing matches, not even the layer line is written.
void ArrayContainer_c::WritePolygonElements(std::FILE* file, std::int32_t layer, std::int32_t side,
                                            const FixedList& list, bool selectedOnly) {
  // The list's elements of the layer and side, and the polygons that carry them: a polygon whose
  // elements of the type lie elsewhere, or are not in the list, gets no section.
  const PolyElement_c* first = nullptr;
  std::vector<const AEMObject_c*> carriers;
  for (AEMObject_c* object : list) {
    const auto* element = dynamic_cast<const PolyElement_c*>(object);
    if (element == nullptr || element->GetLayer() != layer || element->IsTop() != side) continue;
    if (first == nullptr) first = element;
    // Wrapping one name in a string_view makes this compare the characters; two plain char
    // pointers would compare addresses.
    if (element->GetTypeName() == std::string_view(first->GetTypeName())) carriers.push_back(element->GetPolygon());
  }
  if (first == nullptr) return;
  const std::string type = first->GetTypeName();
  std::fprintf(file, "  layer %d\n", layer);
  if (const std::string keyword = first->GetSideKeyword(side); !keyword.empty()) std::fprintf(file, "  %s\n", keyword.c_str());
  const KindHandlers& polygons = Handlers(ModelKind::kPolygons);
  if (!polygons.key) return;
  const std::string kindKeyword = first->GetKeyword();
  // Going through m_polygons rather than the carriers keeps the polygons' own order and gives one
  // section to a polygon that was collected several times.
  for (AEMObject_c* polygon : m_polygons) {
    if (std::find(carriers.begin(), carriers.end(), polygon) == carriers.end()) continue;
    if (polygons.isArel && polygons.isArel(polygon)) continue;
    std::fprintf(file, "  polygon %s\n", polygons.key(polygon).c_str());
    if (!kindKeyword.empty()) std::fprintf(file, "  %s\n", kindKeyword.c_str());
    if (polygons.writeElements) polygons.writeElements(polygon, file, type, layer, side, selectedOnly);
  }
}

// Adds one console line per kind with the number written, then one per left-out element. Without a
// console it does nothing, and the save still counts as done.
void ArrayContainer_c::ReportWritten(const std::string& path, bool selectedOnly,
                                     const std::vector<std::string>& leftOut) {
  NurvaConsole* console = m_services.console;
  if (console == nullptr) return;
  auto line = [&](const char* format, std::int32_t count) { console->AddLine(Format(format, count, path)); };
  auto fixed = [&](FixedKind kind) {
    const FixedKindLists& lists = Fixed(kind);
    return selectedOnly ? lists.selected.Count() : lists.all.Count();
  };
  const KindHandlers& polygons = Handlers(ModelKind::kPolygons);
  const KindHandlers& varels = Handlers(ModelKind::kVarels);
  // Varels and arels share the same lists, and isArel tells them apart: of five elements with two
  // arels, the call with false gives 3 and with true gives 2. Without that handler they all count
  // as varels.
  auto varelCount = [&](FixedKind kind, bool arel) {
    const FixedKindLists& lists = Fixed(kind);
    std::int32_t n = 0;
    for (const AEMObject_c* v : selectedOnly ? lists.selected : lists.all) {
      const bool onArel = varels.isArel && varels.isArel(v);
      n += onArel == arel ? 1 : 0;
    }
    return n;
  };
  std::int32_t polygonCount = 0;
  for (const AEMObject_c* p : selectedOnly ? m_selectedPolygons : m_polygons) {
    polygonCount += polygons.isArel && polygons.isArel(p) ? 0 : 1;
  }
  const auto& warels = Handlers(ModelKind::kWarels);
  const auto& strings = Handlers(ModelKind::kCurviStrings);
  std::int32_t curvilinear = 0;
  if (strings.count) {
    for (std::int32_t layer = 1; layer <= LayerCount(); ++layer) curvilinear += strings.count(*this, layer, selectedOnly);
  }
  // Zero or more means the engine fallback ran and its count holds, even when it is 0; -1 means
  // the list was the source.
  const std::int32_t globals = m_engineAquifersWritten >= 0 ? m_engineAquifersWritten
                                                            : static_cast<std::int32_t>(m_globalAquifers.size());
  const KindHandlers& referenceKind = Handlers(ModelKind::kReferencePoints);
  // Three sources in order: the fallback's count, the handler's own count, which knows about the
  // selection, and last the size of the list.
  const std::int32_t references = m_engineReferencesWritten >= 0 ? m_engineReferencesWritten
                                   : referenceKind.countSecond
                                       ? referenceKind.countSecond(*this, selectedOnly)
                                       : static_cast<std::int32_t>(m_referencePoints.size());
  auto sized = [&](const std::vector<AEMObject_c*>& list) {
    return selectedOnly ? CountSelected(list) : static_cast<std::int32_t>(list.size());
  };

  line("Wrote %d global aquifers the file '%s'", globals);
  line(selectedOnly ? "Wrote %d reference points to the file '%s'" : "Wrote %d reference points the file '%s'",
       references);
  line("Wrote %d polygons to the file '%s'", polygonCount);
  line("Wrote %d poly-aquifers the file '%s'", sized(m_aquiferPolygons));
  line("Wrote %d Given Wells to the file '%s'", fixed(FixedKind::kGivenWells));
  // Printed for a whole-model save only, as are the Theis wells and line sinks further down.
  if (!selectedOnly) line("Wrote %d Warels to the file '%s'", warels.count ? warels.count(*this, 0, false) : 0);
  line("Wrote %d Head Specified Wells to the file '%s'", fixed(FixedKind::kHeadWells));
  if (!selectedOnly) line("Wrote %d Theiss Wells to the file '%s'", fixed(FixedKind::kTheisWells));
  line("Wrote %d Multi-Aquifer Wells to the file '%s'", fixed(FixedKind::kMultiWells));
  line("Wrote %d Resistance atards to the file '%s'", fixed(FixedKind::kResistanceAquitards));
  line("Wrote %d Head atards to the file '%s'", fixed(FixedKind::kHeadAquitards));
  line("Wrote %d Leaky atards to the file '%s'", fixed(FixedKind::kLeakyAquitards));
  line("Wrote %d Multi-Resistance atards to the file '%s'", fixed(FixedKind::kMResistanceAquitards));
  line("Wrote %d Multi-Head atards to the file '%s'", fixed(FixedKind::kMHeadAquitards));
  line("Wrote %d Resistance varels to the file '%s'", varelCount(FixedKind::kResistanceVarels, false));
  line("Wrote %d Leaky varels to the file '%s'", varelCount(FixedKind::kLeakyVarels, false));
  line("Wrote %d Given varels to the file '%s'", varelCount(FixedKind::kGivenVarels, false));
  line("Wrote %d Multi-Resistance varels to the file '%s'", varelCount(FixedKind::kMResistanceVarels, false));
  line("Wrote %d Phreatic Storage varels to the file '%s'", fixed(FixedKind::kPhreaticVarels));
  line("Wrote %d Resistance arels to the file '%s'", varelCount(FixedKind::kResistanceVarels, true));
  line("Wrote %d Leaky arels to the file '%s'", varelCount(FixedKind::kLeakyVarels, true));
  line("Wrote %d Given arels to the file '%s'", varelCount(FixedKind::kGivenVarels, true));
  line("Wrote %d Multi-Resistance arels to the file '%s'", varelCount(FixedKind::kMResistanceVarels, true));
  if (!selectedOnly) line("Wrote %d linesinks to the file '%s'", ENGlscount());
  line("Wrote %d string geometries the file '%s'", sized(m_curviStrings));
  line("Wrote %d curvilinear strings the file '%s'", curvilinear);
  const KindHandlers& doublets = Handlers(ModelKind::kDoublets);
  line("Wrote %d doublets the file '%s'", doublets.countSecond ? doublets.countSecond(*this, selectedOnly) : sized(m_doublets));
  line("Wrote %d density points the file '%s'", sized(m_densityPoints));
  line("Wrote %d warel sequences to the file '%s'", warels.countSecond ? warels.countSecond(*this, selectedOnly) : 0);
  for (const std::string& what : leftOut) {
    char text[600];
    // snprintf cuts a line at 599 characters, so a long path shortens what the console shows of
    // the element.
    std::snprintf(text, sizeof text, lists_msg::kLeftOutLine, path.c_str(), what.c_str());
    console->AddLine(text);
  }
  console->ScrollToBottom();
}

}  // namespace aem
