// The pathline files: the writer that records every point a pathline passes, and the reader that
// draws a recorded file again or finds in it the pathline through a picked point.
//
// A pathline file is, through the blocked record layer: the window and grid block, then per point
// INTEGER code (0 first, 1 further, 3 marker), POINT x y, REAL z, length, time, concentration,
// INTEGER layer; -100 after each pathline and -1000 at the end of the stream. After the end marker
// comes the origin record (output.hpp) of a model whose origin is not (0, 0): the header window and
// the points are relative to it. A file without it is read with origin (0, 0); a reader that stops at
// the end marker reads the rest of the file as before.
//
// Index:
//   [SECTION] Writer
//   [SECTION] Reader
#include <cmath>
#include <complex>
#include <string>

#include "engine/model/blocked.hpp"
#include "engine/model/draw.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/termio.hpp"
#include "engine/trace/traceinternal.hpp"

namespace engine {

PathlineFilesData PathlineFiles;
PathlineStoreData PathlineStore;

namespace {
using Cf = std::complex<float>;
}

// [SECTION] Writer
void WritePathlinePoint(std::int32_t code, std::complex<float> point, std::int32_t layer, float z, float length,
                        float time, float concentration) {
  PathlineFilesData& p = PathlineFiles;
  if (!IsTrue(p.recording) || !IsTrue(p.headerWritten)) return;
  p.mode = kWriteMode;
  std::int32_t c = code, l = layer;
  float values[4] = {z, length, time, concentration};
  BlkIoInt(&c, 1, p.recordUnit, p.mode, p.error);
  BlkIo8a(&point, 1, p.recordUnit, p.mode, p.error);
  BlkIo4a(values, 4, p.recordUnit, p.mode, p.error);
  BlkIoInt(&l, 1, p.recordUnit, p.mode, p.error);
  if (p.error == 0) p.pathlineMade = kTrue;
}

void WritePathlineItem(std::int32_t value) {
  PathlineFilesData& p = PathlineFiles;
  // Nothing goes to a file whose stream has not begun (no window and grid block yet).
  if (!IsTrue(p.recording) || !IsTrue(p.headerWritten)) return;
  p.mode = kWriteMode;
  std::int32_t item = value;
  if (p.error == 0) BlkIoInt(&item, 1, p.recordUnit, p.mode, p.error);
  if (value == kPathlineStreamEnd) {
    WriteOriginRecord(p.recordUnit, p.error, OriginRecord::kWhenMoved);
    BlkFlush(p.mode, p.recordUnit, p.error);
    // The stream is complete: nothing more is written behind its end marker.
    p.recording = kFalse;
    p.headerWritten = kFalse;
  }
  if (p.error != 0) SayFileError(trace_msg::kWriteError, p.error);
}

// [SECTION] Reader
namespace {

struct FilePoint {
  std::int32_t code = 0;
  Cf z{};
  std::complex<double> drawn{};  // z as read, moved to the model's origin in double
  float elevation = 0.0f, length = 0.0f, time = 0.0f, concentration = 0.0f;
  std::int32_t layer = 0;
};

}  // namespace

void DrawPathTick(Cf previous, Cf b) {
  const Cf d = b - previous;
  const float m = std::abs(d);
  const Cf n = m > 0.0f ? Cf(-d.imag(), d.real()) / m : Cf(0.0f, 1.0f);
  const float h = 0.5f * TraceFactors.markerSizeFactor * (PlotWindow.X2 - PlotWindow.X1);
  PlotPen(b, 1);
  SetLineType(1);
  PlotPen(b - h * n, 0);
  PlotPen(b + h * n, 1);
  TrPen(0);
  PlotPen(b, 0);
}

namespace {

void DrawFilePoint(const FilePoint& p, Cf previous) {
  if (p.code < 2) {
    PlotPenD(p.drawn, p.code);
  } else {
    DrawPathTick(previous, p.z);
  }
}

void StorePoint(float* store, std::int32_t dim, const FilePoint& p, float time, float concentration, bool& full,
                std::int32_t code) {
  PathlineStoreData& st = PathlineStore;
  const std::int64_t words = static_cast<std::int64_t>(dim) * dim;
  if (full) return;
  if (st.writePosition > words - kPathStoreWords) {
    MessageLines(1).set(std::string(trace_msg::kStoreFull1) + FmtI(words / kPathStoreWords, 8) + ")");
    MessageLines(2).set(trace_msg::kStoreFull2);
    TermIo(3, 2);
    full = true;
    return;
  }
  float* w = store + (st.writePosition - 1);
  w[0] = static_cast<float>(code);
  w[1] = p.z.real();
  w[2] = p.z.imag();
  w[3] = p.length;
  w[4] = p.elevation;
  w[5] = time;
  w[6] = concentration;
  w[7] = static_cast<float>(p.layer);
  st.writePosition += kPathStoreWords;
  ++st.count;
}

// The section path and the plan copies xs, ys of a found pathline's point.
void AddSectionPoint(const FilePoint& p, float* xs, float* ys, std::int32_t capacity, std::int32_t& total) {
  PathlineStoreData& st = PathlineStore;
  ++total;
  if (total > kTrSectionPoints) {
    st.overflow = kTrue;
    return;
  }
  st.sectionCount = total;
  st.sectionX(total) = p.z.real();
  st.sectionY(total) = p.z.imag();
  st.sectionLength(total) = p.length;
  if (total <= capacity / 2) {
    xs[total - 1] = p.z.real();
    ys[total - 1] = p.z.imag();
  }
}

// The items of the pathline stream on unit, filled at its start, up to its end marker (true), to a
// failed read (true: a file cut short), or to a code that no writer makes (false).
bool PathlineItemsKnown(std::int32_t unit, char mode, std::int32_t& status) {
  std::int32_t u = unit;
  while (status == 0) {
    std::int32_t code = 0;
    BlkIoInt(&code, 1, u, mode, status);
    if (status != 0 || code == kPathlineStreamEnd) return true;
    if (code == kPathlineEnd) continue;
    if (code != kPathFirst && code != kPathNext && code != kPathMarker) return false;
    std::int32_t rest[7];  // x, y, z, length, time, concentration, layer
    BlkIoInt(rest, 7, u, mode, status);
  }
  return true;
}

// The origin record after the end marker of the pathline file on unit (origin (0, 0) when the file
// has none or its points cannot be passed over; damaged set when the record is there but cannot be
// taken); the unit is rewound after.
FileOriginData ReadPathlineOrigin(std::int32_t unit, bool& damaged) {
  damaged = false;
  char mode = kReadMode;
  std::int32_t u = unit;
  std::int32_t status = 0;
  FileOriginData origin;
  BlkFill(mode, u, status);
  std::int32_t header[13 + kGridSpecWords];
  BlkIoInt(header, 13 + kGridSpecWords, u, mode, status);
  if (!PathlineItemsKnown(u, mode, status)) status = kBadRecord;
  if (status == 0) {
    origin = ReadOriginRecord(u, status);
    damaged = status != 0;
  }
  if (status != 0) origin = FileOriginData{};
  std::int32_t ignored = 0;
  BlkFlush(mode, u, ignored);
  RewindUnit(unit);
  return origin;
}

// The one body of both readers; find selects FindPathlineInFile.
void ReadPathlineFile(bool find, float* store, std::int32_t dim, std::int32_t& count, float* xs, float* ys,
                      std::int32_t capacity, std::int32_t unit, Cf point, float tolerance, Lf& found) {
  bool damaged = false;
  const FileOriginData origin = ReadPathlineOrigin(unit, damaged);
  found = kFalse;
  // Its points are relative to an origin it does not give: they would be drawn anywhere.
  if (damaged) {
    Say(3, trace_msg::kOriginError);
    return;
  }
  char mode = kReadMode;
  std::int32_t u = unit;
  std::int32_t status = 0;
  BlkFill(mode, u, status);
  WindowRecords(mode, u, status);
  if (status != 0) {
    Say(3, trace_msg::kHeaderError);
    std::int32_t ignored = 0;
    BlkFlush(mode, u, ignored);
    return;
  }
  // The file's window and points are relative to its origin: moved to the model's.
  const std::complex<double> shift = AdoptFileOrigin(origin, 0, 0);
  const std::int32_t pen = find ? 7 : 3;
  SetColor(pen);
  SetLineType(pen);
  bool done = false, full = false, havePrevious = false;
  std::int32_t total = 0;
  FilePoint previous;
  for (;;) {
    std::int32_t code = 0;
    BlkIoInt(&code, 1, u, mode, status);
    if (status != 0) {
      Say(3, trace_msg::kPointError);
      break;
    }
    if (code == kPathlineStreamEnd) break;
    if (code == kPathlineEnd) {
      if (IsTrue(found)) done = true;
      havePrevious = false;
      continue;
    }
    FilePoint p;
    p.code = code;
    float values[4] = {};
    BlkIo8a(&p.z, 1, u, mode, status);
    BlkIo4a(values, 4, u, mode, status);
    BlkIoInt(&p.layer, 1, u, mode, status);
    // A code that no writer makes: the file is not a pathline file (or is damaged here).
    const bool knownCode = code == kPathFirst || code == kPathNext || code == kPathMarker;
    if (status != 0 || !knownCode) {
      Say(3, trace_msg::kPointError);
      break;
    }
    p.drawn = std::complex<double>(p.z.real(), p.z.imag()) + shift;
    if (shift != std::complex<double>(0.0, 0.0)) p.z = Cf(static_cast<float>(p.drawn.real()), static_cast<float>(p.drawn.imag()));
    p.elevation = values[0];
    p.length = values[1];
    p.time = values[2];
    p.concentration = values[3];
    if (!find) {
      DrawFilePoint(p, havePrevious ? previous.z : p.z);
    } else if (!IsTrue(found)) {
      if (code != kPathFirst && havePrevious && p.z != previous.z) {
        const Cf bd = p.z - previous.z, fd = point - previous.z;
        const float cross = std::fabs(bd.real() * fd.imag() - bd.imag() * fd.real());
        if (cross / std::norm(bd) <= tolerance && std::abs(p.z - point) <= tolerance) {
          PathlineStoreData& st = PathlineStore;
          st.writePosition = 1;
          st.count = 0;
          st.overflow = kFalse;
          total = 0;
          StorePoint(store, dim, previous, p.time, p.concentration, full, kPathFirst);
          StorePoint(store, dim, p, p.time, p.concentration, full, kPathNext);
          AddSectionPoint(previous, xs, ys, capacity, total);
          AddSectionPoint(p, xs, ys, capacity, total);
          PlotPen(previous.z, 0);
          PlotPen(p.z, 1);
          found = kTrue;
          // The pathline taken into the tables is held in single precision from the model's origin.
          WarnIfFarFromOrigin(p.drawn);
        }
      }
    } else if (!done) {
      DrawFilePoint(p, previous.z);
      WarnIfFarFromOrigin(p.drawn);
      StorePoint(store, dim, p, p.time, p.concentration, full, p.code);
      if (p.code < 2) AddSectionPoint(p, xs, ys, capacity, total);
    }
    previous = p;
    havePrevious = true;
  }
  std::int32_t ignored = 0;
  BlkFlush(mode, u, ignored);
  if (IsTrue(PathlineStore.overflow) && find && IsTrue(found)) {
    using namespace trace_msg;
    MessageLines(1).set(std::string(kSectionFull1) + FmtI(kTrSectionPoints, 5) + kSectionFull1b);
    MessageLines(2).set(std::string(kSectionFull2) + FmtI(total, 8) + kSectionFull2b);
    MessageLines(3).set(FmtI(kTrSectionPoints, 5) + kSectionFull3);
    TermIo(3, 3);
  }
  if (find && IsTrue(found)) count = PathlineStore.count;
  SetPen(12);
}

}  // namespace

bool IsPathlineFile(std::int32_t unit) {
  char mode = kReadMode;
  std::int32_t u = unit;
  std::int32_t status = 0;
  BlkFill(mode, u, status);
  // The window words (NX and NY their 11th and 12th) and the GridSpec words.
  std::int32_t header[13 + kGridSpecWords];
  BlkIoInt(header, 13 + kGridSpecWords, u, mode, status);
  const bool known = status == 0 && WindowCountsFit(header[10], header[11]) && PathlineItemsKnown(u, mode, status);
  std::int32_t ignored = 0;
  BlkFlush(mode, u, ignored);
  RewindUnit(unit);
  return known;
}

void DrawPathlineFile(float* store, std::int32_t dim, std::int32_t& count, float* xs, float* ys, std::int32_t capacity,
                      std::int32_t unit, std::complex<float> point, float tolerance, Lf& found) {
  ReadPathlineFile(false, store, dim, count, xs, ys, capacity, unit, point, tolerance, found);
}

void FindPathlineInFile(float* store, std::int32_t dim, std::int32_t& count, float* xs, float* ys,
                        std::int32_t capacity, std::int32_t unit, std::complex<float> point, float tolerance,
                        Lf& found) {
  ReadPathlineFile(true, store, dim, count, xs, ys, capacity, unit, point, tolerance, found);
}

}  // namespace engine
