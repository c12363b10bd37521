// The canvas without the window: palette, pen, line routing and the canvas window.
//
// Index:
//   [SECTION] Palette and pen
//   [SECTION] Canvas coordinates
//   [SECTION] GraphicsWindow
#include "gui/core/Canvas.hpp"

#include "gui/core/Markers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gui/core/Assert.hpp"
#include "gui/core/EngineRoutines.hpp"

namespace aem {

// [SECTION] Palette and pen
namespace {

// iColor is the engine's number for the colour, and kEngineColorPalette leads back from it to the
// same code: code 5 holds 12, and entry 12 there is 5. Change the two tables together.
struct PaletteEntry {
  int r, g, b, iColor;
};
// Codes 0..16.
constexpr PaletteEntry kPalette[kPaletteCodes] = {
    {0, 0, 0, 0},       {255, 255, 255, 6}, {170, 170, 170, 8}, {150, 150, 150, 17}, {100, 100, 100, 9},
    {255, 0, 0, 12},    {100, 20, 20, 21},  {20, 100, 20, 10},  {10, 50, 10, 19},    {40, 40, 200, 1},
    {20, 20, 100, 18},  {255, 0, 255, 5},   {130, 0, 130, 22},  {255, 255, 0, 7},    {130, 130, 0, 23},
    {0, 130, 130, 3},   {0, 65, 65, 20},
};

// Engine colour numbers 0..23 to palette codes.
constexpr int kEngineColorPalette[24] = {0, 9, 9, 15, 14, 11, 1, 13, 2, 4, 7, 13, 5, 11, 13, 1, 0, 3, 10, 8, 16, 6, 12, 14};

LineColor ToLineColor(const RGB_Color& c) {
  return {static_cast<float>(c.m_r) / 255.0f, static_cast<float>(c.m_g) / 255.0f, static_cast<float>(c.m_b) / 255.0f,
          1.0f};
}

}  // namespace

// A code outside 1..16 takes the black entry but keeps its own m_code, so code 40 draws black and
// still compares unequal to code 0.
void RGB_Color::Set(int code) {
  m_code = code;
  const PaletteEntry& e = (code >= 1 && code <= 16) ? kPalette[code] : kPalette[0];
  m_r = e.r;
  m_g = e.g;
  m_b = e.b;
  m_iColor = e.iColor;
}

// The code alone decides equality. The assertions hold the rule that equal codes carry equal
// values, so a colour built by hand must match its palette entry.
bool RGB_Color::operator==(const RGB_Color& rgb) const {
  if (m_code != rgb.m_code) return false;
  AEM_ASSERT(m_iColor == rgb.m_iColor);
  AEM_ASSERT(m_r == rgb.m_r);
  AEM_ASSERT(m_g == rgb.m_g);
  AEM_ASSERT(m_b == rgb.m_b);
  return true;
}

int PaletteCodeOfEngineColor(int number) { return number >= 0 && number <= 23 ? kEngineColorPalette[number] : 0; }

float DrawLevelDepth(int level) {
  if (level < 0 || level > 9) return 0.0f;
  // Level 0 gives -0.2, level 2 gives 0 and level 9 gives 0.7. A level out of range shares the
  // depth of level 2.
  return -0.2f + 0.1f * static_cast<float>(level);
}

float LineWidthInPixels(int widthCode, int widthModifier, float displayScale) {
  // Codes 2..6 give 1..5 pixels and other codes 2; modifiers 2..6 add 0..4. Code 3 with modifier 4
  // at a display scale of 1.5 gives (2 + 2) * 1.5 = 6.
  const int base = widthCode >= 2 && widthCode <= 6 ? widthCode - 1 : 2;
  const int extra = widthModifier >= 2 && widthModifier <= 6 ? widthModifier - 2 : 0;
  return static_cast<float>(base + extra) * displayScale;
}

void CanvasHost::FatalStop(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

// [SECTION] Canvas coordinates
bool IsGoodCanvasWindow(double x1, double y1, double x2, double y2) {
  return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2) && x1 < x2 && y1 < y2;
}

void CanvasCoordinates::SetByNURVA(double x1, double y1, double x2, double y2) {
  // m_applying is set only while Push runs, so a window that comes back during the engine's own
  // redraw cannot overwrite the one being pushed.
  if (m_applying) return;
  m_setByEngine = true;
  if (!IsGoodCanvasWindow(x1, y1, x2, y2)) m_host->FatalStop(canvas_msg::kBadCanvasCoordinates);
  m_x1 = x1;
  m_y1 = y1;
  m_x2 = x2;
  m_y2 = y2;
  m_host->OnCanvasWindowSet();
}

bool CanvasCoordinates::Set(double x1, double y1, double x2, double y2) {
  if (!IsGoodCanvasWindow(x1, y1, x2, y2)) return false;
  m_x1 = x1;
  m_y1 = y1;
  m_x2 = x2;
  m_y2 = y2;
  // Once the engine has set a window, moving the canvas changes only the stored copy. Pushing
  // resumes after ApplyToEngine, because Push is what clears m_setByEngine.
  if (!m_setByEngine && ENGwindowfitscanvas()) Push();
  return true;
}

// Gives the engine the stored window and has it redraw. m_applying must cover all three engine
// calls, and m_setByEngine is cleared last because both sides now hold the canvas's window.
void CanvasCoordinates::Push() {
  m_applying = true;
  ENGsetwindow(m_x1, m_y1, m_x2, m_y2);
  ENGdrawin();
  ENGendpage();
  m_applying = false;
  m_setByEngine = false;
}

void CanvasCoordinates::ApplyToEngine() { Push(); }

void CanvasCoordinates::GetStoredWindow(double& x1, double& y1, double& x2, double& y2) const {
  x1 = m_x1;
  y1 = m_y1;
  x2 = m_x2;
  y2 = m_y2;
}

// In section mode the first call widens the result by 5% of the width on all four sides: 0..100 by
// 0..50 becomes -5..105 by -5..55. Later calls return the stored window until a call outside
// section mode resets the flag. The stored window itself does not change.
void CanvasCoordinates::GetWindow(double& x1, double& y1, double& x2, double& y2) {
  GetStoredWindow(x1, y1, x2, y2);
  if (!m_host->SectionMode()) {
    m_sectionWidened = false;
    return;
  }
  if (m_sectionWidened) return;
  const double a = 0.05 * (m_x2 - m_x1);
  x1 -= a;
  y1 -= a;
  x2 += a;
  y2 += a;
  m_sectionWidened = true;
}

void CanvasCoordinates::SavePlotWindow() {
  GetStoredWindow(m_plotSlot[0], m_plotSlot[1], m_plotSlot[2], m_plotSlot[3]);
  m_plotWindowPending = true;
}

// A saved window is restored once; a second call without a new save does nothing. It goes through
// SetByNURVA, so it then counts as the engine's window, and the host is told of it.
void CanvasCoordinates::RestorePlotWindow() {
  if (!m_plotWindowPending) return;
  m_plotWindowPending = false;
  SetByNURVA(m_plotSlot[0], m_plotSlot[1], m_plotSlot[2], m_plotSlot[3]);
}

void CanvasCoordinates::SaveCanvasWindow() {
  GetStoredWindow(m_sectionSlot[0], m_sectionSlot[1], m_sectionSlot[2], m_sectionSlot[3]);
  m_canvasWindowPending = true;
}

void CanvasCoordinates::RestoreCanvasWindow() {
  if (!m_canvasWindowPending) return;
  m_canvasWindowPending = false;
  SetByNURVA(m_sectionSlot[0], m_sectionSlot[1], m_sectionSlot[2], m_sectionSlot[3]);
}

double CanvasCoordinates::HalfDiagonal() const {
  return 0.5 * std::hypot(m_x2 - m_x1, m_y2 - m_y1);
}

void CanvasCoordinates::WriteWindowLine(std::ostream& out) {
  bool follows = ENGwindowfitscanvas();
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  if (follows && !m_host->SectionMode()) {
    // A window the engine was given (WIND) stays its own until the canvas is moved: the canvas
    // shows it widened to the window's shape. The file keeps the engine's, which "fitwindow" would
    // replace by the canvas's when the file is read. (A refused window the engine kept is not one.)
    double e[4];
    ENGgetwindow(e[0], e[1], e[2], e[3]);
    const bool same = e[0] == m_x1 && e[1] == m_y1 && e[2] == m_x2 && e[3] == m_y2;
    // The canvas's window is written when the two agree or when the engine's is not a usable
    // window; a differing good one is kept as the engine has it.
    follows = same || !IsGoodCanvasWindow(e[0], e[1], e[2], e[3]);
  }
  if (follows) {
    GetWindow(x1, y1, x2, y2);
  } else {
    ENGgetwindow(x1, y1, x2, y2);
  }
  char line[200];
  std::snprintf(line, sizeof line, "window %.5f %.5f %.5f %.5f\n", x1, y1, x2, y2);
  out << line;
  if (follows) out << "fitwindow\n";
}

// [SECTION] GraphicsWindow
GraphicsWindow::GraphicsWindow(CanvasHost& host, LineStoreFactory factory)
    : m_host(&host), m_factory(std::move(factory)), m_coordinates(host) {
  m_modelLines = NewStore();
  m_overlayLines = NewStore();
  // m_contourSets must hold at least one store, because DrawTo writes to its back(). ClearContours
  // and AddContourSet therefore add a store right after clearing.
  m_contourSets.push_back(NewStore());
  m_markLines = NewStore();
  m_traceLines = NewStore();
}

std::shared_ptr<LineStore> GraphicsWindow::NewStore() const {
  if (m_factory) return m_factory();
  return std::make_shared<RecordedLines>();
}

void GraphicsWindow::MoveTo(double x, double y) {
  if (!Drawing()) return;
  m_current = {x, y, m_pen.GetDepth()};
}

// Draws from the current point to (x, y) and makes that the new current point, so successive calls
// form a polyline.
void GraphicsWindow::DrawTo(double x, double y) {
  if (!Drawing()) return;
  const PenPoint next{x, y, m_pen.GetDepth()};
  // The first match wins: contours, marks, traces, then the frame's own target, and the overlay
  // when none is set. A frame must therefore switch the routes off before it can catch its own
  // lines.
  LineStore& target = m_routeContours ? *m_contourSets.back()
                      : m_routeMarks  ? *m_markLines
                      : m_routeTraces ? *m_traceLines
                      : m_frameLines  ? *m_frameLines
                                      : *m_overlayLines;
  // A store takes the view origin at its first segment and keeps it, so its later segments stay
  // consistent even if the view origin moves in between.
  if (!target.Placed()) target.SetOrigin(m_viewOriginX, m_viewOriginY);
  target.AddSegment(InStore(m_current, target), InStore(next, target), ToLineColor(m_pen.m_color),
                    m_pen.GetWidthInPixels(m_displayScale));
  // Only lines that belong to the image raise the revision here. Model lines raise it in
  // BuildModelLines, and overlay lines are drawn anew each frame.
  if (m_routeContours || m_routeMarks || m_routeTraces) ++m_imageRevision;
  m_current = next;
}

void GraphicsWindow::SetPenColorNumber(int number) {
  RGB_Color c;
  c.Set(PaletteCodeOfEngineColor(number));
  m_pen.m_color = c;
}

void GraphicsWindow::BeginContourLines(int level) {
  m_routeContours = true;
  m_pen.m_level = level;
}
void GraphicsWindow::BeginMarkLines(int level) {
  m_routeMarks = true;
  m_pen.m_level = level;
}
void GraphicsWindow::BeginTraceLines(int level) {
  m_routeTraces = true;
  m_pen.m_level = level;
}

void GraphicsWindow::Route(CanvasRoute route, std::int32_t level) {
  switch (route) {
    case CanvasRoute::kContours: BeginContourLines(level); break;
    case CanvasRoute::kMarks: BeginMarkLines(level); break;
    case CanvasRoute::kTraces: BeginTraceLines(level); break;
  }
}

void GraphicsWindow::StopRouting(CanvasRoute route) {
  switch (route) {
    case CanvasRoute::kContours: EndContourLines(); break;
    case CanvasRoute::kMarks: EndMarkLines(); break;
    case CanvasRoute::kTraces: EndTraceLines(); break;
  }
}

void GraphicsWindow::ClearContours(bool force) {
  // An unforced clear is ignored while CalculatingShown holds, so the contours stay on view.
  if (!force && m_host->CalculatingShown()) return;
  m_contourSets.clear();
  m_contourSets.push_back(NewStore());
  ++m_imageRevision;
}

void GraphicsWindow::AddContourSet(std::shared_ptr<LineStore> set) {
  if (ENGautoclearplot() != 0) m_contourSets.clear();
  // A null set becomes an empty store, so there is no null entry to draw or to write to.
  m_contourSets.push_back(set ? std::move(set) : NewStore());
  ++m_imageRevision;
}

void GraphicsWindow::SetBackgroundColor(int code) {
  RGB_Color wanted;
  wanted.Set(code);
  // Returning early also leaves the pen colour alone. Codes other than 0 and 1 all end as code 3,
  // so asking for 5 twice does the work twice, since 5 is compared with the stored 3.
  if (wanted.m_code == m_background.m_code) return;
  const RGB_Color black(0, 0, 0, 0, 0);
  const RGB_Color white(255, 255, 255, 1, 6);
  if (code == 0) {
    m_background = black;
    m_foreground = white;
  } else if (code == 1) {
    m_background = white;
    m_foreground = black;
  } else {
    m_background = RGB_Color(150, 150, 150, 3, 17);
    m_foreground = black;
  }
  m_pen.m_color = m_foreground;
  m_backgroundChanged = true;
}

LineColor GraphicsWindow::GetBackgroundColor() const { return ToLineColor(m_background); }

void GraphicsWindow::SetUnitsPerPixel(double unitsPerPixel) {
  AEM_ASSERT(unitsPerPixel != 0.0);
  m_unitsPerPixel = unitsPerPixel;
}

// Holds the state that decides whether the recorded model lines can be reused. If the lists come
// to depend on something new, it must be added here, or frames will keep showing old lines.
// AppendImageKey copies the same fields one by one and needs the addition too.
ModelLinesKey GraphicsWindow::CurrentModelLinesKey() {
  ModelLinesKey key;
  key.generation = m_host->ModelLinesGeneration();
  m_coordinates.GetStoredWindow(key.window[0], key.window[1], key.window[2], key.window[3]);
  key.viewOrigin[0] = m_viewOriginX;
  key.viewOrigin[1] = m_viewOriginY;
  key.unitsPerPixel = m_unitsPerPixel;
  key.displayScale = m_displayScale;
  key.widthModifier = m_pen.m_widthModifier;
  key.background = m_background.m_code;
  key.sectionMode = m_host->SectionMode();
  key.resultsMode = m_host->ResultsMode();
  return key;
}

// The lists draw into a record first; the store (its meshes) is refilled only when the record
// differs from what it holds, so a frame drawn from the store shows what a new drawing would.
void GraphicsWindow::DrawListsIntoRecord() {
  Empty(m_newModelLines);
  m_newModelLines.SetOrigin(m_viewOriginX, m_viewOriginY);
  // DrawTo sends the lists' lines to this record only while no route is on; BeginRender has
  // switched the routes off by now.
  m_frameLines = &m_newModelLines;
  m_pen.m_width = 2;
  m_pen.m_level = 2;
  m_host->DrawModelLists();
  m_frameLines = nullptr;
  // Frames that reuse the store do not run the lists, so the pen and point they leave behind are
  // kept for BeginRender to put back.
  m_penAfterLists = m_pen;
  m_pointAfterLists = m_current;
  ++m_modelListDraws;
}

void GraphicsWindow::BuildModelLines() {
  DrawListsIntoRecord();
  if (m_modelLinesBuilt && m_newModelLines.segments == m_builtModelLines.segments &&
      m_newModelLines.OriginX() == m_builtModelLines.OriginX() &&
      m_newModelLines.OriginY() == m_builtModelLines.OriginY()) {
    return;
  }
  // Swapping avoids a copy. The old segments end up in m_newModelLines, which the next
  // DrawListsIntoRecord empties before use.
  std::swap(m_newModelLines.segments, m_builtModelLines.segments);
  m_builtModelLines.SetOrigin(m_newModelLines.OriginX(), m_newModelLines.OriginY());
  m_modelLines->Clear();
  m_modelLines->SetOrigin(m_builtModelLines.OriginX(), m_builtModelLines.OriginY());
  for (const auto& s : m_builtModelLines.segments) m_modelLines->AddSegment(s.a, s.b, s.color, s.width);
  m_modelLinesBuilt = true;
  ++m_modelLineRefills;
  ++m_imageRevision;
}

// A frame may come while the engine draws (at a yield): the frame's own lines go to the model
// lines or the overlay, and the engine's routing, pen colour and level, current point and its own
// pens are as it left them when the frame is done.
void GraphicsWindow::BeginRender(sre::RenderPass& pass, const std::function<sre::RenderPass*()>& imagePass) {
  const bool routeContours = m_routeContours, routeMarks = m_routeMarks, routeTraces = m_routeTraces;
  const RGB_Color color = m_pen.m_color;
  const int level = m_pen.m_level;
  const PenPoint current = m_current;
  // With the routes off, the frame's lines cannot land in the engine's contour, mark or trace
  // stores. The values saved above are put back at the end, so an early return in between would
  // lose them.
  m_routeContours = m_routeMarks = m_routeTraces = false;
  ENGsavepens();
  m_renderPass = &pass;
  Empty(*m_overlayLines);
  m_pen.m_width = 2;
  const bool sectionMode = m_host->SectionMode();
  // Taken before the lists run, since they may change the pen whose width modifier is part of the
  // key.
  m_frameKey = CurrentModelLinesKey();
  if (!sectionMode) {
    if (m_modelLinesDirty || !m_modelLinesBuilt || !(m_frameKey == m_modelLinesKey)) {
      BuildModelLines();
      m_modelLinesKey = m_frameKey;
      m_modelLinesDirty = false;
    } else if (m_checkModelLines) {
      // A check only: the lists are drawn again and a difference is counted, but the store is not
      // refilled.
      DrawListsIntoRecord();
      if (m_newModelLines.segments != m_builtModelLines.segments) ++m_staleModelLineFrames;
    }
    // Both paths leave the same pen and point, so the tool overlay starts alike whether the lists
    // ran in this frame or not.
    m_pen = m_penAfterLists;
    m_current = m_pointAfterLists;
  } else {
    m_modelLinesDirty = true;  // the lists draw nothing in section mode
  }
  // Called after the model lines are up to date, so a key built through AppendImageKey inside it
  // sees this frame's key and revision. A null result skips the image's stores; without a callback
  // they are drawn straight into pass.
  sre::RenderPass* image = imagePass ? imagePass() : &pass;
  if (image != nullptr) {
    if (!sectionMode) {
      if (m_plotOverlay) {
        for (const auto& set : m_contourSets) DrawStore(*set, *image);
      }
      if (m_traceOverlay) DrawStore(*m_markLines, *image);
    }
    // Traces depend on results mode alone, so they are drawn in section mode too, unlike the
    // contours, marks and model lines.
    if (m_host->ResultsMode()) DrawStore(*m_traceLines, *image);
    if (!sectionMode) DrawStore(*m_modelLines, *image);
  }
  m_pen.m_level = 9;
  // The tools' lines go to the overlay, which is drawn into pass itself even when the image was
  // skipped.
  m_frameLines = m_overlayLines.get();
  m_host->DrawToolOverlay();
  m_frameLines = nullptr;
  DrawStore(*m_overlayLines, pass);
  ENGrestorepens();
  m_routeContours = routeContours;
  m_routeMarks = routeMarks;
  m_routeTraces = routeTraces;
  m_pen.m_color = color;
  m_pen.m_level = level;
  m_current = current;
}

void GraphicsWindow::AppendImageKey(std::vector<double>& key) const {
  const ModelLinesKey& k = m_frameKey;
  key.insert(key.end(), {static_cast<double>(k.generation), k.window[0], k.window[1], k.window[2], k.window[3],
                         k.viewOrigin[0], k.viewOrigin[1], k.unitsPerPixel, k.displayScale, static_cast<double>(k.widthModifier),
                         static_cast<double>(k.background), k.sectionMode ? 1.0 : 0.0, k.resultsMode ? 1.0 : 0.0,
                         m_plotOverlay ? 1.0 : 0.0, m_traceOverlay ? 1.0 : 0.0,
                         static_cast<double>(m_imageRevision)});
}

void GraphicsWindow::InitCanvasWindow() {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  ENGgetwindow(x1, y1, x2, y2);
  // The engine's window is taken over as if the engine had just set it; one that is not finite or
  // is empty ends in FatalStop.
  m_coordinates.SetByNURVA(x1, y1, x2, y2);
  ENGdrawin();
  ENGendpage();
}

void GraphicsWindow::DrawStore(LineStore& store, sre::RenderPass& pass) const {
  // The difference is taken in double before narrowing. For a store placed at 5700000 and a view
  // origin of 5701000 the offset is -1000, which a single holds exactly, while large coordinates
  // themselves would lose digits.
  store.Draw(pass, static_cast<float>(store.OriginX() - m_viewOriginX),
             static_cast<float>(store.OriginY() - m_viewOriginY));
}

bool GraphicsWindow::FollowView(double x, double y, double windowHeight) {
  // The reach grows with windows taller than 1 and never falls below kViewOriginReach, so small
  // pans leave the origin alone and do not force the model lines to be rebuilt.
  const double reach = std::max(kViewOriginReach, kViewOriginReach * windowHeight);
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  if (std::abs(x - m_viewOriginX) <= reach && std::abs(y - m_viewOriginY) <= reach) return false;
  // Rounding to whole units keeps the origin on a fixed grid. The origin is part of the model
  // lines' key, so the next frame outside section mode records them afresh around it.
  m_viewOriginX = std::round(x / kViewOriginUnit) * kViewOriginUnit;
  m_viewOriginY = std::round(y / kViewOriginUnit) * kViewOriginUnit;
  ++m_imageRevision;
  return true;
}

void GraphicsWindow::SaveWindow(int slot) {
  // Slot 1 is the plot window; any other number means the canvas window, here and in
  // RestoreWindow.
  if (slot == 1) {
    m_coordinates.SavePlotWindow();
  } else {
    m_coordinates.SaveCanvasWindow();
  }
}

void GraphicsWindow::RestoreWindow(int slot) {
  if (slot == 1) {
    m_coordinates.RestorePlotWindow();
  } else {
    m_coordinates.RestoreCanvasWindow();
  }
}

// Circles in world units; the other shapes in pixels, drawn as the model objects' markers.
void GraphicsWindow::DrawMarker(MarkerShape shape, const std::complex<double>& point, double size) {
  // Pixel sizes lose their fraction, so 4.7 becomes 4; kCircle takes the untruncated size, as it
  // is a radius in world units.
  const auto pixels = static_cast<std::int32_t>(size);
  switch (shape) {
    case MarkerShape::kCircle: DrawCircleOfRadius(*this, point, size); break;
    case MarkerShape::kCircleMarker: DrawCircleMarker(*this, point, pixels); break;
    case MarkerShape::kPlus: DrawPlusMarker(*this, point, pixels); break;
    case MarkerShape::kStar: DrawStarMarker(*this, point, pixels); break;
    case MarkerShape::kSquare: DrawSquareMarker(*this, point, pixels); break;
    case MarkerShape::kTriangle: DrawTriangleMarker(*this, point, pixels); break;
    case MarkerShape::kQ: DrawFilledSquareMarker(*this, point, pixels); break;
  }
}

}  // namespace aem
