// The plan-view canvas without the window: the palette, the pen, the line stores with their
// routing, and the canvas window kept in step with the engine's plot window. The program's canvas
// gives the stores that draw (sre line containers, gui/NurvaCanvas); tests give stores that record.
//
// Index:
//   [SECTION] Palette and pen
//   [SECTION] Line stores
//   [SECTION] What the canvas asks of the view
//   [SECTION] Canvas coordinates
//   [SECTION] GraphicsWindow
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gui/core/CanvasSink.hpp"

namespace sre {
class RenderPass;
}

namespace aem {

namespace canvas_msg {
inline constexpr const char* kBadCanvasCoordinates = "Bad canvas coordinates in CanvasCoordinates::Set.";
}

// [SECTION] Palette and pen
// Palette codes 0..16; a colour made for a lookup has code 17 and index -1 until Set fills it.
inline constexpr int kPaletteCodes = 17;

class RGB_Color {
 public:
  RGB_Color() = default;
  RGB_Color(int r, int g, int b, int code, int iColor) : m_r(r), m_g(g), m_b(b), m_code(code), m_iColor(iColor) {}
  virtual ~RGB_Color() = default;
  RGB_Color(const RGB_Color&) = default;
  RGB_Color& operator=(const RGB_Color&) = default;

  // Red, green, blue and colour index of the palette code; a code outside 1..16 stays in m_code
  // with black and index 0.
  void Set(int code);
  // Equal codes; equal codes must come with equal index and components (asserted).
  bool operator==(const RGB_Color& rgb) const;

  int m_r = 0, m_g = 0, m_b = 0;
  int m_code = kPaletteCodes;
  int m_iColor = -1;  // the engine colour number that stands for this palette entry
};

// The palette code of an engine colour number (1..23); 16 and unknown numbers give 0 (black).
int PaletteCodeOfEngineColor(int number);

// Depth of the draw levels 0..9: -0.2 + 0.1 level; any other level lies at 0.
float DrawLevelDepth(int level);
// Line width in pixels of a width code (2..6, others as 3) and a width modifier (2 thin .. 6).
float LineWidthInPixels(int widthCode, int widthModifier, float displayScale);

class Pen {
 public:
  virtual ~Pen() = default;
  float GetWidthInPixels(float displayScale) const { return LineWidthInPixels(m_width, m_widthModifier, displayScale); }
  float GetDepth() const { return DrawLevelDepth(m_level); }

  RGB_Color m_color{0, 0, 0, 0, 0};
  int m_width = 3;
  int m_level = 2;
  int m_widthModifier = 3;
};

// [SECTION] Line stores
struct CanvasPoint {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  bool operator==(const CanvasPoint&) const = default;
};
struct LineColor {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
  bool operator==(const LineColor&) const = default;
};

// A list of segments drawn with one pen each. The window's stores merge segments of one colour and
// width into one mesh and draw them into the frame's pass. Points are held relative to the store's
// origin (map coordinates, in double: the view origin when its first segment came), so that a
// single holds them to a fraction of a pixel at any map position; the drawing shifts them by the
// store's origin less the view origin.
class LineStore {
 public:
  virtual ~LineStore() = default;
  virtual void AddSegment(const CanvasPoint& a, const CanvasPoint& b, const LineColor& color, float width) = 0;
  virtual void Clear() = 0;
  virtual void Draw(sre::RenderPass& /*pass*/, float /*dx*/, float /*dy*/) {}
  double OriginX() const { return m_originX; }
  double OriginY() const { return m_originY; }
  // An origin is kept until the canvas empties the store.
  bool Placed() const { return m_placed; }
  void SetOrigin(double x, double y) {
    m_originX = x;
    m_originY = y;
    m_placed = true;
  }
  void Unplace() { m_placed = false; }

 private:
  double m_originX = 0.0, m_originY = 0.0;
  bool m_placed = false;
};

// A store that keeps the segments as drawn (no window needed).
class RecordedLines : public LineStore {
 public:
  struct Segment {
    CanvasPoint a, b;
    LineColor color;
    float width = 0.0f;
    bool operator==(const Segment&) const = default;
  };
  void AddSegment(const CanvasPoint& a, const CanvasPoint& b, const LineColor& color, float width) override {
    segments.push_back({a, b, color, width});
  }
  void Clear() override { segments.clear(); }
  std::vector<Segment> segments;
};

using LineStoreFactory = std::function<std::shared_ptr<LineStore>()>;

// [SECTION] What the canvas asks of the view
class CanvasHost {
 public:
  virtual ~CanvasHost() = default;
  virtual bool SectionMode() const { return false; }
  virtual bool ResultsMode() const { return false; }
  // The view runs its queued commands or a model file under the "Calculating..." dialog.
  virtual bool CalculatingShown() const { return false; }
  // The engine set the canvas window: the camera follows it.
  virtual void OnCanvasWindowSet() {}
  // The model lists and the current tool draw through the canvas's pen.
  virtual void DrawModelLists() {}
  virtual void DrawToolOverlay() {}
  // A number that changes whenever what the model lists draw may have changed (the model, the
  // layer shown, a mode, input or an engine run); the canvas draws them again only then, or when
  // its own window, scale or colours change. The default changes every frame.
  virtual std::uint64_t ModelLinesGeneration() { return ++m_everyFrame; }
  // Does not return (the program's fatal stop).
  [[noreturn]] virtual void FatalStop(const std::string& message);

 private:
  std::uint64_t m_everyFrame = 0;
};

// [SECTION] Canvas coordinates
// The world rectangle shown (x1 < x2, y1 < y2 always), kept in step with the engine's plot window.
class CanvasCoordinates {
 public:
  explicit CanvasCoordinates(CanvasHost& host) : m_host(&host) {}
  virtual ~CanvasCoordinates() = default;

  // The engine sets the window (ignored while the canvas pushes its own); a degenerate window is
  // the engine's fault and ends in the fatal stop. Map coordinates, in double.
  void SetByNURVA(double x1, double y1, double x2, double y2);
  // The front end sets the window; pushed to the engine unless the engine set the window last or
  // does not follow the canvas. A degenerate window (a zoom run to its end) keeps the previous one
  // and gives false.
  bool Set(double x1, double y1, double x2, double y2);
  // The window; in section mode the first call after entering widens it by 5% of its width.
  void GetWindow(double& x1, double& y1, double& x2, double& y2);
  // The window as stored, never widened.
  void GetStoredWindow(double& x1, double& y1, double& x2, double& y2) const;
  // The window to the engine: set, drawn in and the page ended.
  void ApplyToEngine();
  void SavePlotWindow();
  void RestorePlotWindow();
  void SaveCanvasWindow();
  void RestoreCanvasWindow();
  bool IsSetByEngine() const { return m_setByEngine; }
  void MarkSetByEngine(bool on) { m_setByEngine = on; }
  // Half the length of the window's diagonal.
  double HalfDiagonal() const;
  // "window x1 y1 x2 y2" (and "fitwindow" when the engine follows the canvas) for the model file.
  // Outside section mode an engine window that differs from the canvas window (set by WIND and not
  // yet replaced by a move of the canvas) is written without "fitwindow", so that reading the file
  // gives the engine that window again.
  void WriteWindowLine(std::ostream& out);

  // Stores a window the caller has checked, as given: not widened, not pushed to the engine.
  void StoreWindow(double x1, double y1, double x2, double y2) {
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
  }

 private:
  void Push();
  CanvasHost* m_host;

  bool m_setByEngine = false;
  bool m_plotWindowPending = false;
  bool m_canvasWindowPending = false;
  bool m_applying = false;
  bool m_sectionWidened = false;
  double m_x1 = 0.0, m_y1 = 0.0, m_x2 = 1.0, m_y2 = 1.0;
  double m_plotSlot[4] = {0.0, 0.0, 1.0, 1.0};
  double m_sectionSlot[4] = {0.0, 0.0, 1.0, 1.0};
};

// True for a window that can be shown: finite, x1 < x2 and y1 < y2.
bool IsGoodCanvasWindow(double x1, double y1, double x2, double y2);

// [SECTION] GraphicsWindow
// The view origin moves by whole multiples of this (m), when the view's centre lies farther than
// kViewOriginReach (m, and window heights) from it.
inline constexpr double kViewOriginUnit = 1000.0;
inline constexpr double kViewOriginReach = 1000.0;

// What the model lines were drawn for: when any of it differs the lists draw again.
struct ModelLinesKey {
  std::uint64_t generation = 0;
  double window[4] = {0.0, 0.0, 0.0, 0.0};
  double viewOrigin[2] = {0.0, 0.0};
  double unitsPerPixel = 0.0;
  float displayScale = 0.0f;
  int widthModifier = 0;
  int background = -1;
  bool sectionMode = false;
  bool resultsMode = false;
  bool operator==(const ModelLinesKey&) const = default;
};

// The canvas: the pen, five line stores (the model lines, drawn again only when what they show
// may have changed; the tool overlay, drawn every frame; the contour sets, the mark list, the
// pathline list), the routing flags and overlays, and the canvas window. The engine's drawing
// callbacks reach it as a CanvasSink.
class GraphicsWindow : public CanvasSink {
 public:
  // The stores come from the factory; without one they record.
  GraphicsWindow(CanvasHost& host, LineStoreFactory factory = {});
  ~GraphicsWindow() override = default;

  void MoveTo(double x, double y);
  void DrawTo(double x, double y);
  void SetPenColorNumber(int number);
  void SetPenWidth(int width) override { m_pen.m_width = width; }
  int GetPenWidth() const override { return m_pen.m_width; }
  void SetPenWidthModifier(int modifier) { m_pen.m_widthModifier = modifier; }
  int GetPenWidthModifier() const { return m_pen.m_widthModifier; }
  void SetDrawLevel(int level) { m_pen.m_level = level; }
  void BeginContourLines(int level);
  void BeginMarkLines(int level);
  void BeginTraceLines(int level);
  void EndContourLines() { m_routeContours = false; }
  void EndMarkLines() { m_routeMarks = false; }
  void EndTraceLines() { m_routeTraces = false; }
  void SetPlotOverlay(bool on) override { m_plotOverlay = on; }
  bool GetPlotOverlay() const { return m_plotOverlay; }
  void SetTraceOverlay(bool on) override { m_traceOverlay = on; }
  // Drops every contour set and starts one empty set; without force nothing happens while the view
  // runs its queued commands under the "Calculating..." dialog.
  void ClearContours(bool force);
  // Appends the set (a new empty one for null); with the engine's auto-clear on, the old sets go
  // first.
  void AddContourSet(std::shared_ptr<LineStore> set);
  void ClearMarks() override {
    Empty(*m_markLines);
    ++m_imageRevision;
  }
  void ClearTraceLines() override {
    Empty(*m_traceLines);
    ++m_imageRevision;
  }
  // 0 black, 1 white, any other code grey (palette code 3); the pen takes the contrast colour.
  void SetBackgroundColor(int code);
  LineColor GetBackgroundColor() const;
  int GetBackgroundColorIndex() const { return m_background.m_iColor; }
  // The background's colour code as the settings menu chose it.
  int GetBackgroundColorCode() const { return m_background.m_code; }
  int GetForegroundColorIndex() const { return m_foreground.m_iColor; }
  bool IsBackgroundChanged() const { return m_backgroundChanged; }
  void SetBackgroundChanged(bool on) { m_backgroundChanged = on; }
  void SetUnitsPerPixel(double unitsPerPixel);
  double GetUnitsPerPixel() const { return m_unitsPerPixel; }
  void SetDisplayScale(float scale) { m_displayScale = scale; }
  float GetDisplayScale() const { return m_displayScale; }
  void SetRenderPass(sre::RenderPass* pass) { m_renderPass = pass; }
  void SetInFrame(bool on) { m_inFrame = on; }
  bool IsInFrame() const { return m_inFrame; }
  // Draws the lists into the pass: the model lines as last built unless their key changed (then
  // the model lists draw again, and the store is refilled only when the lines differ), the tool
  // overlay anew.
  // With an image pass source, everything under the tool overlay (contours, marks, traces, model
  // lines) goes to the pass it returns once the model lines are built, and nothing when it returns
  // null (the window keeps that image from an earlier frame).
  void BeginRender(sre::RenderPass& pass, const std::function<sre::RenderPass*()>& imagePass = {});
  // What the image under the tool overlay shows: when any of it differs from an earlier frame the
  // image is drawn again. Valid after BeginRender built the model lines.
  void AppendImageKey(std::vector<double>& key) const;
  // The model lines are drawn again on the next frame.
  void MarkModelLinesDirty() { m_modelLinesDirty = true; }
  // Times the model lists drew, and times the model line store was refilled.
  std::uint64_t ModelListDraws() const { return m_modelListDraws; }
  std::uint64_t ModelLineRefills() const { return m_modelLineRefills; }
  // With the check on, every frame that keeps the model lines also has the lists draw and counts
  // the frames where they would have drawn something else (a cache that missed a change).
  void SetCheckModelLines(bool on) { m_checkModelLines = on; }
  std::uint64_t StaleModelLineFrames() const { return m_staleModelLineFrames; }
  // The engine's window becomes the canvas window (set-up, once the engine has run its set-up).
  void InitCanvasWindow();

  CanvasCoordinates& Coordinates() { return m_coordinates; }
  const Pen& GetPen() const { return m_pen; }
  LineStore& ModelLines() { return *m_modelLines; }
  LineStore& OverlayLines() { return *m_overlayLines; }
  // The model lines as last drawn by the lists.
  const std::vector<RecordedLines::Segment>& BuiltModelLines() const { return m_builtModelLines.segments; }
  LineStore& MarkLines() { return *m_markLines; }
  LineStore& TraceLines() { return *m_traceLines; }
  const std::vector<std::shared_ptr<LineStore>>& ContourSets() const { return m_contourSets; }
  // The pen's point relative to the view origin.
  CanvasPoint CurrentPoint() const {
    return {static_cast<float>(m_current.x - m_viewOriginX), static_cast<float>(m_current.y - m_viewOriginY),
            m_current.z};
  }

  // The view origin (map coordinates): the camera, the frame's lines and the basemap are placed
  // relative to it, in single precision. It starts at (0, 0) and moves (see FollowView) only by
  // whole multiples of kViewOriginUnit, so that a model shifted by whole kilometres is drawn at the
  // same pixels as at its own place.
  double ViewOriginX() const { return m_viewOriginX; }
  double ViewOriginY() const { return m_viewOriginY; }
  // Moves the view origin to the whole kilometre nearest the point (x, y) when the point lies more
  // than kViewOriginReach, and more than kViewOriginReach window heights, from it; true when it moved.
  bool FollowView(double x, double y, double windowHeight);

  // The engine's callbacks.
  void BeginPlot() override { ClearContours(false); }
  void MoveTo(const std::complex<double>& p) override { MoveTo(p.real(), p.imag()); }
  void DrawTo(const std::complex<double>& p) override { DrawTo(p.real(), p.imag()); }
  void SetPenColor(std::int32_t colour) override { SetPenColorNumber(colour); }
  void Route(CanvasRoute route, std::int32_t level) override;
  void StopRouting(CanvasRoute route) override;
  bool PlotOverlay() const override { return m_plotOverlay; }
  void DrawMarker(MarkerShape shape, const std::complex<double>& point, double size) override;
  double UnitsPerPixel() const override { return m_unitsPerPixel; }
  void SetWindowByEngine(double x1, double y1, double x2, double y2) override {
    m_coordinates.SetByNURVA(x1, y1, x2, y2);
  }
  void ApplyWindowToEngine() override { m_coordinates.ApplyToEngine(); }
  void SaveWindow(int slot) override;
  void RestoreWindow(int slot) override;

 private:
  struct PenPoint {
    double x = 0.0, y = 0.0;
    float z = 0.0f;
  };
  bool Drawing() const { return m_renderPass != nullptr || m_routeContours || m_routeMarks || m_routeTraces; }
  std::shared_ptr<LineStore> NewStore() const;
  ModelLinesKey CurrentModelLinesKey();
  void BuildModelLines();
  void DrawListsIntoRecord();

  CanvasHost* m_host;
  LineStoreFactory m_factory;
  std::shared_ptr<LineStore> m_modelLines;
  std::shared_ptr<LineStore> m_overlayLines;
  // Where the frame's own lines go: the lists' new lines, or the overlay.
  LineStore* m_frameLines = nullptr;
  RecordedLines m_builtModelLines;  // what m_modelLines holds
  // The pen and point as the lists left them: the overlay starts from them on every frame.
  Pen m_penAfterLists;
  PenPoint m_pointAfterLists;
  RecordedLines m_newModelLines;
  ModelLinesKey m_modelLinesKey;
  bool m_modelLinesBuilt = false;
  bool m_modelLinesDirty = true;
  ModelLinesKey m_frameKey;  // this frame's, in section mode too
  // Moves whenever the model line meshes are refilled or a contour, mark or trace store changes.
  std::uint64_t m_imageRevision = 0;
  std::uint64_t m_modelListDraws = 0;
  std::uint64_t m_modelLineRefills = 0;
  bool m_checkModelLines = false;
  std::uint64_t m_staleModelLineFrames = 0;
  std::vector<std::shared_ptr<LineStore>> m_contourSets;  // never empty
  std::shared_ptr<LineStore> m_markLines;
  std::shared_ptr<LineStore> m_traceLines;
  CanvasCoordinates m_coordinates;

  Pen m_pen;
  RGB_Color m_background{0, 0, 0, 0, 0};
  RGB_Color m_foreground{0, 0, 0, 0, 0};
  bool m_backgroundChanged = true;
  bool m_plotOverlay = true;
  bool m_routeContours = false;
  bool m_traceOverlay = true;
  bool m_routeMarks = false;
  bool m_routeTraces = false;
  double m_unitsPerPixel = 1.0;
  float m_displayScale = 1.0f;
  // A point relative to the store's origin.
  static CanvasPoint InStore(const PenPoint& p, const LineStore& store) {
    return {static_cast<float>(p.x - store.OriginX()), static_cast<float>(p.y - store.OriginY()), p.z};
  }
  // The store emptied; its next segment places it at the view origin.
  static void Empty(LineStore& store) {
    store.Clear();
    store.Unplace();
  }
  void DrawStore(LineStore& store, sre::RenderPass& pass) const;
  PenPoint m_current;  // map coordinates
  double m_viewOriginX = 0.0, m_viewOriginY = 0.0;
  sre::RenderPass* m_renderPass = nullptr;
  bool m_inFrame = false;
};

}  // namespace aem
