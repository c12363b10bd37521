// The view's files and basemap: the file browsers and the choice they report, the pending file
// action that an idle frame runs, and the basemap with its "Transform Basemap" window. What it
// needs of the rest of the view comes through FilesHost. Implemented in gui/ViewFiles.cpp.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "gui/core/BasemapGeometry.hpp"
#include "sre/Color.hpp"

namespace sre {
class Material;
class Mesh;
class RenderPass;
class Texture;
}  // namespace sre

namespace aem {

class FileBrowser;
class GraphicsWindow;
struct Settings;

// What the files and the basemap ask of the view.
class FilesHost {
 public:
  virtual ~FilesHost() = default;
  // A frame is due.
  virtual void RequestFrame() = 0;
  // An "Error" popup; wait: returns once it is acknowledged.
  virtual void ShowFileError(const std::string& text, bool wait) = 0;
  virtual void ShowProcessDialog(const std::string& text) = 0;
  virtual void HideProcessDialog() = 0;
  // Section mode, or the console takes a section's input.
  virtual bool SectionBusy() const = 0;
  virtual bool SectionMode() const = 0;
  virtual bool IsInputMode() const = 0;
  virtual bool IsResultsMode() const = 0;
  virtual void OpenModelFile(const std::filesystem::path& path) = 0;
  virtual void SaveWithOverwriteCheck(const std::filesystem::path& path, bool selectionOnly) = 0;
  // The camera follows the canvas window on the next frame.
  virtual void FitCameraToCanvas() = 0;
};

// Pending file actions.
enum FileAction : int { kOpenModel = 0, kSaveModel = 1, kSaveSelection = 2, kLoadBasemap = 3, kNoFileAction = 4 };

class FilesAndBasemap {
 public:
  // The canvas takes a loaded basemap's extent as its window; both outlive this object.
  FilesAndBasemap(FilesHost& host, GraphicsWindow& canvas);
  ~FilesAndBasemap();
  FilesAndBasemap(const FilesAndBasemap&) = delete;
  FilesAndBasemap& operator=(const FilesAndBasemap&) = delete;

  // [SECTION] File browsers
  // The browsers, and the basemap of the "basemap file" setting as the first pending action.
  void Setup(const Settings& settings);
  void OpenModelWithBrowser();
  void SaveModelWithBrowser(const std::string& title, bool selectionOnly);
  // Refused in section mode (and while the console takes a section's input).
  void LoadBasemapWithBrowser();
  // The browser in use and the Transform Basemap window, every frame; a confirmed choice becomes
  // the pending file action. escapePressed: the view recorded the Escape key.
  void DrawFileWindows(bool& escapePressed);
  // The pending file action, run by an idle frame.
  void RunPendingFileAction();
  // The file action the next idle frame runs.
  void QueueFileAction(int action, const std::filesystem::path& path);
  int PendingFileAction() const { return m_pendingFileAction; }
  int BrowserAction() const { return m_fileBrowserAction; }
  const std::shared_ptr<FileBrowser>& BrowserInUse() const { return m_fileBrowser; }
  const std::shared_ptr<FileBrowser>& OpenBrowser() const { return m_openFileBrowser; }
  const std::shared_ptr<FileBrowser>& SaveBrowser() const { return m_saveFileBrowser; }
  // A confirmed choice of the browser in use becomes the pending file action.
  void TakeFileDialogChoice();
  // The path, or an empty one (and the "Error" message) when it is longer than kChosenPathLimit.
  std::filesystem::path CheckPathLength(const std::filesystem::path& path);

  // [SECTION] Basemap
  // The image and its world file: the new basemap, or false with the error text and the previous
  // basemap as it was.
  bool LoadBasemap(const std::filesystem::path& path, std::string& error);
  // The frame render's basemap: tinted by mode (hidden in results mode with auto-hide), drawn
  // behind the lines while shown and not in section mode.
  void DrawBasemap(sre::RenderPass& pass);
  // Nothing without a basemap; refused in section mode.
  void ToggleBasemap();
  // The mode changed: shown again in input mode and hidden in results mode with auto-hide; tinted.
  void OnModeChanged(bool resultsMode);
  // The basemap's grey in a mode (brightness in percent / 100).
  void SetBasemapGrey(bool resultsMode, float grey);
  sre::Color BasemapColor(bool resultsMode) const { return resultsMode ? m_resultsBasemapColor : m_inputBasemapColor; }
  bool BasemapLoaded() const { return m_basemapLoaded; }
  // As a loaded basemap leaves it, without an image (tests).
  void MarkBasemapLoaded(bool on) { m_basemapLoaded = on; }
  bool BasemapShown() const { return m_showBasemap; }
  const std::shared_ptr<sre::Mesh>& BasemapQuad() const { return m_basemapQuad; }
  // The quad's centre (x, y) and depth in map coordinates, as loaded and transformed; the quad
  // itself lies relative to the view origin.
  const double* BasemapPlace() const { return m_basemapPlace; }
  // Brightness in percent by mode: clamped to 0..150 percent, it becomes the mode's grey.
  int BasemapBrightness(bool resultsMode) const { return resultsMode ? m_resultsBrightness : m_inputBrightness; }
  int SetBasemapBrightness(bool resultsMode, int percent);
  bool AutoHideInResults() const { return m_autoHideBasemapInResults; }
  void SetAutoHideInResults(bool on) { m_autoHideBasemapInResults = on; }

  // [SECTION] Transform Basemap window
  // The fields of the window.
  BasemapTransform& TransformFields() { return m_basemapTransform; }
  // The transform on the quad as loaded: false (and an "Error" message) without a basemap or for
  // a scale that is not a positive number.
  bool TransformBaseMapApply();
  bool TransformBasemapShown() const { return m_showTransformBasemap; }
  void ShowTransformBasemap(bool on) { m_showTransformBasemap = on; }
  // The window places itself again on its next draw.
  void PlaceAgain() { m_centreTransformBasemap = true; }

 private:
  // Type 0 open a model, 1 save a model, 5 load a basemap: the browser with its filters, opened
  // in the engine's directory of that kind of file.
  void OpenFileBrowser(const std::string& title, int type);
  void TintBasemap();
  // Places the quad relative to the view origin.
  void PlaceQuad();
  void TransformBasemapDialog(bool& show, bool& escapePressed);

  FilesHost& m_host;
  GraphicsWindow& m_canvas;

  std::shared_ptr<FileBrowser> m_fileBrowser;      // the browser in use
  std::shared_ptr<FileBrowser> m_openFileBrowser;  // opening models and basemaps
  std::shared_ptr<FileBrowser> m_saveFileBrowser;  // saving (a new name may be typed)
  int m_fileBrowserAction = kNoFileAction;  // the pending file action the browser was opened for
  int m_pendingFileAction = kNoFileAction;
  std::filesystem::path m_pendingFilePath;

  std::shared_ptr<sre::Texture> m_basemapTexture;
  std::shared_ptr<sre::Material> m_basemapMaterial;
  std::shared_ptr<sre::Mesh> m_basemapQuad;
  bool m_basemapLoaded = false;
  bool m_showBasemap = true;
  double m_basemapLocation[3] = {0.0, 0.0, 0.0};  // the quad's centre as loaded (map coordinates)
  double m_basemapPlace[3] = {0.0, 0.0, 0.0};     // and as transformed
  float m_basemapScaling[3] = {0.0f, 0.0f, 0.0f};
  sre::Color m_inputBasemapColor{0.8f, 0.8f, 0.8f, 1.0f};
  sre::Color m_resultsBasemapColor{0.4f, 0.4f, 0.4f, 1.0f};
  int m_inputBrightness = 80;    // percent
  int m_resultsBrightness = 40;  // percent
  bool m_autoHideBasemapInResults = false;
  BasemapTransform m_basemapTransform;
  bool m_showTransformBasemap = false;
  bool m_centreTransformBasemap = true;
  bool m_transformBasemapShown = false;  // the window was drawn in the last frame
  int m_basemapMode = 0;                 // the mode of the last frame: 0 none, 1 input, 2 results
};

}  // namespace aem
