// The view's files and basemap (FilesAndBasemap): the file browsers and the choice they report,
// the pending file action run by the frame update, and the basemap with its "Transform Basemap"
// window.
//
// Index:
//   [SECTION] File browsers
//   [SECTION] Pending file actions
//   [SECTION] Basemap
//   [SECTION] Transform Basemap window
#include <imgui.h>

#include <cfloat>
#include <cstdint>
#include <vector>

#include "gui/view/NurvaView.hpp"
#include "gui/core/Canvas.hpp"
#include "gui/core/BasemapGeometry.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/FileChecks.hpp"
#include "gui/core/FileBrowser.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/Settings.hpp"
#include "gui/view/FilesAndBasemap.hpp"
#include "gui/widgets/Widgets.hpp"
#include "sre/Material.hpp"
#include "sre/Mesh.hpp"
#include "sre/RenderPass.hpp"
#include "sre/Shader.hpp"
#include "sre/Texture.hpp"

namespace aem {

namespace fs = std::filesystem;

namespace {

// In percent: SetBasemapGrey gets the hundredth part, so the brightest grey is 1.5, not 1.
constexpr int kMaxBrightness = 150;

// The browser's size in character units.
constexpr float kBrowserWidthChars = 44.4f;
constexpr float kBrowserHeightLines = 24.6f;
// Depth of the basemap quad: behind the lowest draw level of the canvas (-0.2).
constexpr float kBasemapDepth = -0.3f;

constexpr const char* kTransformNote =
    "Note: the scale factor and trans-\n"
    "lation do not operate independently:\n"
    "the original coordinates are multi-\n"
    "plied by the scale factor before\n"
    "the translation is added. If you\n"
    "apply this transformation to the\n"
    "basemap '.pgw' file, you will need\n"
    "to multiply the upper-left coordinate\n"
    "by the scale factor before adding the\n"
    "translation.";

// The engine's directory prefix of a kind of file, joined to the working directory (an absolute
// prefix stands alone).
fs::path StartDirectory(int type) {
  // One character code per integer. length goes in as the buffer's size, and the buffer starts as
  // zeros, so trailing zeros can remain in the text; the loop below strips them with the padding
  // blanks.
  std::int32_t codes[200] = {};
  std::int32_t length = 200;
  ENGfileprefix(codes, FileCategoryCode(type), length);
  std::string prefix = FromIString(codes, length);
  while (!prefix.empty() && (prefix.back() == ' ' || prefix.back() == '\0')) prefix.pop_back();
  // The error_code overload keeps a vanished working directory from throwing: cwd is then empty
  // and the prefix stands alone.
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  // From /work, the prefix "models" gives /work/models and "/data" gives /data. An empty prefix is
  // handled apart because cwd / "" would add a trailing separator.
  return prefix.empty() ? cwd : cwd / prefix;
}

}  // namespace

FilesAndBasemap::FilesAndBasemap(FilesHost& host, GraphicsWindow& canvas) : m_host(host), m_canvas(canvas) {}

FilesAndBasemap::~FilesAndBasemap() = default;

// [SECTION] File browsers
void FilesAndBasemap::Setup(const Settings& settings) {
  // Both browsers live on side by side, the second with a field to type a name. m_fileBrowser
  // points at the one in use, and drawing and polling go through it alone.
  m_openFileBrowser = std::make_shared<FileBrowser>(0);
  m_saveFileBrowser = std::make_shared<FileBrowser>(kFileBrowserNameField);
  m_fileBrowser = m_openFileBrowser;
  if (settings.basemapFile) {
    // The basemap of the settings is not loaded here: it takes the pending slot, and
    // RunPendingFileAction loads it on a frame update, just like a file picked in the browser.
    m_pendingFilePath = *settings.basemapFile;
    m_pendingFileAction = kLoadBasemap;
  }
}

// type picks three things: the browser (1 saves, other values open), the extension filter (5 is
// the basemap image) and, through StartDirectory, the folder shown first. It does not say what
// happens to the chosen file; the callers set m_fileBrowserAction for that.
void FilesAndBasemap::OpenFileBrowser(const std::string& title, int type) {
  m_fileBrowser = type == 1 ? m_saveFileBrowser : m_openFileBrowser;
  if (type == 5) {
    m_fileBrowser->SetExtensionFilters({".png", ".PNG"});
  } else {
    m_fileBrowser->SetExtensionFilters({".dat", ".DAT", ".*"});
  }
  // The size in pixels is taken from the font when the popup is drawn.
  m_fileBrowser->Open(title, m_fileBrowser->WindowWidth(), m_fileBrowser->WindowHeight(), StartDirectory(type));
  m_host.RequestFrame();
}

void FilesAndBasemap::OpenModelWithBrowser() {
  OpenFileBrowser("Open", 0);
  // The action only waits here. TakeFileDialogChoice moves it to the pending slot once a file is
  // confirmed, so a browser closed without a choice starts nothing.
  m_fileBrowserAction = kOpenModel;
}

void FilesAndBasemap::SaveModelWithBrowser(const std::string& title, bool selectionOnly) {
  OpenFileBrowser(title, 1);
  // Which of the two was asked for returns in RunPendingFileAction as the last argument of
  // SaveWithOverwriteCheck.
  m_fileBrowserAction = selectionOnly ? kSaveSelection : kSaveModel;
}

void FilesAndBasemap::LoadBasemapWithBrowser() {
  // Refused before the browser opens, so neither the browser nor the remembered action changes.
  if (m_host.SectionBusy()) {
    m_host.ShowFileError(basemap_msg::kLoadInSection, false);
    return;
  }
  OpenFileBrowser("Load Basemap (.png file)", 5);
  m_fileBrowserAction = kLoadBasemap;
}

void FilesAndBasemap::DrawFileWindows(bool& escapePressed) {
  if (m_fileBrowser) {
    // Character units become pixels only now, inside a frame, where ImGui has a current font to
    // measure; Open was given the browser's previous size.
    if (m_fileBrowser->OpenRequested()) {
      const ImVec2 size = CharSize(kBrowserWidthChars, kBrowserHeightLines);
      m_fileBrowser->SetWindowSize(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    m_fileBrowser->Draw();
    // Polled straight after drawing, so a file confirmed in this frame is queued in this frame.
    TakeFileDialogChoice();
  }
  // m_transformBasemapShown holds the state at the end of the previous frame, so this is true only
  // in the frame where the window appears. It is stored again after the dialog has run, which may
  // have closed the window; opening it later therefore centres it anew.
  if (m_showTransformBasemap && !m_transformBasemapShown) m_centreTransformBasemap = true;
  if (m_showTransformBasemap) TransformBasemapDialog(m_showTransformBasemap, escapePressed);
  m_transformBasemapShown = m_showTransformBasemap;
}

void FilesAndBasemap::TakeFileDialogChoice() {
  if (!m_fileBrowser || !m_fileBrowser->Confirmed()) return;
  // An overlong path comes back empty, after its message, and the empty path turns the action into
  // kNoFileAction below.
  const fs::path path = CheckPathLength(m_fileBrowser->ChosenPath());
  m_pendingFilePath = path;
  m_pendingFileAction = path.empty() ? kNoFileAction : m_fileBrowserAction;
  m_fileBrowserAction = kNoFileAction;
  // The choice is used up: a browser that still reported Confirmed would queue the same file again
  // on the next frame.
  m_fileBrowser->ClearSelection();
  m_host.RequestFrame();
}

fs::path FilesAndBasemap::CheckPathLength(const fs::path& path) {
  // The limit itself is still allowed. The size counts the chars of the narrow string, so a letter
  // that is stored as two bytes counts as two.
  if (path.string().size() <= kChosenPathLimit) return path;
  m_host.ShowFileError(PathTooLongText(), false);
  return {};
}

// [SECTION] Pending file actions
void FilesAndBasemap::QueueFileAction(int action, const fs::path& path) {
  // There is one slot, not a list: a second action queued before the next frame update replaces
  // the first.
  m_pendingFilePath = path;
  m_pendingFileAction = action;
}

void FilesAndBasemap::RunPendingFileAction() {
  const int action = m_pendingFileAction;
  if (action == kNoFileAction) return;
  // The slot is emptied before the action runs. A frame update nested inside the action then
  // cannot start it twice, and an action queued meanwhile is not wiped out afterwards.
  m_pendingFileAction = kNoFileAction;
  switch (action) {
    case kOpenModel: m_host.OpenModelFile(m_pendingFilePath); break;
    case kSaveModel: m_host.SaveWithOverwriteCheck(m_pendingFilePath, false); break;
    case kSaveSelection: m_host.SaveWithOverwriteCheck(m_pendingFilePath, true); break;
    case kLoadBasemap: {
      std::string error;
      // A new basemap is shown even if the previous one had been switched off; a failed load
      // leaves the visibility as it was.
      if (LoadBasemap(m_pendingFilePath, error)) {
        m_showBasemap = true;
      } else {
        m_host.ShowFileError(error, true);
      }
      break;
    }
    default: break;
  }
}

// [SECTION] Basemap
bool FilesAndBasemap::LoadBasemap(const fs::path& path, std::string& error) {
  // Each way out must take this dialog down again: refuse() does it for the failures, the last
  // lines for success.
  m_host.ShowProcessDialog(basemap_msg::kLoading);
  // Everything is checked before anything is replaced: a refused basemap leaves the previous one.
  const auto refuse = [&](std::string text) {
    // Fills the caller's error text and yields false, so each check below can leave with a single
    // return.
    error = std::move(text);
    m_host.HideProcessDialog();
    return false;
  };
  // Looked at, not opened: a named pipe would stop the window until something writes to it.
  if (const std::string problem = ReadProblem(path); !problem.empty())
    return refuse(WithReason(ImageNotOpenedText(path), problem));
  double pixelSize[2] = {0.0, 0.0};
  double upperLeft[2] = {0.0, 0.0};
  std::string worldError;
  // The world file comes before the image, so a missing or bad one is reported without the cost of
  // decoding a large picture.
  if (!ReadWorldFile(WorldFilePath(path), pixelSize, upperLeft, worldError)) return refuse(worldError);

  std::shared_ptr<sre::Texture> texture =
      sre::Texture::create()
          .withFile(path.string())
          .withFilterSampling(true)
          .withGenerateMipmaps(true)
          .withWrapUV(sre::Texture::Wrap::ClampToEdge)  // no bleeding of one edge into the other
          .build();
  if (!texture || texture->getWidth() <= 0 || texture->getHeight() <= 0) {
    return refuse(basemap_msg::kUnreadableImage1 + path.filename().string() + basemap_msg::kUnreadableImage2);
  }
  BasemapExtent x;
  // Set comes last of the checks because it is also the first change: once it has accepted the
  // extent the canvas window is the basemap's, and nothing after it refuses. The || keeps it from
  // being called with an extent that could not be computed.
  if (!ComputeBasemapExtent(texture->getWidth(), texture->getHeight(), pixelSize, upperLeft, x) ||
      !m_canvas.Coordinates().Set(x.x1(), x.y1(), x.x2(), x.y2())) {
    return refuse(basemap_msg::kBadExtent);
  }
  // The canvas window was changed directly, so the camera has to be told to follow it.
  m_host.FitCameraToCanvas();

  m_basemapTexture = texture;
  m_basemapMaterial = sre::Shader::getUnlitWithAlpha()->createMaterial();
  m_basemapMaterial->setTexture(m_basemapTexture);
  TintBasemap();
  const double location[3] = {x.cx, x.cy, kBasemapDepth};
  const glm::vec3 scaling(static_cast<float>(x.hw), static_cast<float>(x.hh), 1.0f);
  m_basemapQuad = sre::Mesh::create()
                      .withQuad(1.0f)
                      .withScaling(scaling)
                      .withMaterial(m_basemapMaterial)
                      .withName("Basemap")
                      .build();
  m_basemapLoaded = true;
  for (int i = 0; i < 3; ++i) {
    // Two copies are kept: m_basemapLocation and m_basemapScaling stay as loaded, while
    // m_basemapPlace is where the quad lies now. Loading resets the place, so a transform applied
    // to the previous basemap does not carry over.
    m_basemapLocation[i] = m_basemapPlace[i] = location[i];
    m_basemapScaling[i] = scaling[i];
  }
  // Needs the quad and m_basemapPlace, so it comes after both are set.
  PlaceQuad();
  m_host.HideProcessDialog();
  m_host.RequestFrame();
  return true;
}

void FilesAndBasemap::TintBasemap() {
  if (!m_basemapMaterial) return;
  // With neither mode active the material keeps the colour it has.
  if (m_host.IsInputMode()) {
    m_basemapMaterial->setColor(m_inputBasemapColor);
  } else if (m_host.IsResultsMode()) {
    m_basemapMaterial->setColor(m_resultsBasemapColor);
  }
}

void FilesAndBasemap::DrawBasemap(sre::RenderPass& pass) {
  const int mode = m_host.IsResultsMode() ? 2 : m_host.IsInputMode() ? 1 : 0;
  if (mode != m_basemapMode) {
    // Only a direct change between input (1) and results (2) sets the visibility: 1 to 2 hides, 2
    // to 1 shows. Steps from or to 0 leave it alone, and so do frames without a change, which lets
    // a manual toggle last until the next mode change.
    if (m_autoHideBasemapInResults && m_basemapMode != 0 && mode != 0) m_showBasemap = mode == 1;
    m_basemapMode = mode;
  }
  TintBasemap();
  // Section mode skips the drawing but keeps m_showBasemap, so the basemap is back when the plan
  // view returns.
  if (!m_basemapLoaded || !m_showBasemap || !m_basemapQuad || m_host.SectionMode()) return;
  // Placed anew for each draw, since the view origin it is relative to may have moved since the
  // last one.
  PlaceQuad();
  m_basemapQuad->draw(pass);
}

void FilesAndBasemap::PlaceQuad() {
  // Near 5000000 neighbouring floats are 0.5 apart, so a place of 5000000.25 would lose its
  // fraction. With a view origin of 5000000 the subtraction is done in double first, and the cast
  // gets 0.25, which a float holds exactly.
  if (!m_basemapQuad) return;
  // The place is held in map coordinates (double); the quad lies relative to the canvas's view
  // origin, as the camera and the lines do, so that its single-precision location stays exact.
  m_basemapQuad->setLocation({static_cast<float>(m_basemapPlace[0] - m_canvas.ViewOriginX()),
                              static_cast<float>(m_basemapPlace[1] - m_canvas.ViewOriginY()),
                              static_cast<float>(m_basemapPlace[2])});
}

void FilesAndBasemap::ToggleBasemap() {
  if (!m_basemapLoaded) return;
  if (m_host.SectionMode()) {
    m_host.ShowFileError(basemap_msg::kToggleInSection, false);
    return;
  }
  m_showBasemap = !m_showBasemap;
  m_host.RequestFrame();
}

void FilesAndBasemap::OnModeChanged(bool resultsMode) {
  if (!m_basemapLoaded) return;
  // With automatic hiding on, a mode change overrides an earlier manual toggle.
  if (m_autoHideBasemapInResults) m_showBasemap = !resultsMode;
  TintBasemap();
}

void FilesAndBasemap::SetBasemapGrey(bool resultsMode, float grey) {
  sre::Color& colour = resultsMode ? m_resultsBasemapColor : m_inputBasemapColor;
  // Alpha is carried over, so a change of brightness leaves the transparency of that mode alone.
  colour = sre::Color(grey, grey, grey, colour.a);
  if (m_basemapLoaded) TintBasemap();  // the colour of the current mode
}

// [SECTION] Transform Basemap window
int FilesAndBasemap::SetBasemapBrightness(bool resultsMode, int percent) {
  // Clamped before use: 200 is stored as 150 and -5 as 0, which is black. The clamped value is
  // returned so that the caller can show what was really set.
  if (percent < 0) percent = 0;
  if (percent > kMaxBrightness) percent = kMaxBrightness;
  SetBasemapGrey(resultsMode, static_cast<float>(percent) / 100.0f);
  (resultsMode ? m_resultsBrightness : m_inputBrightness) = percent;
  m_host.RequestFrame();
  return percent;
}

bool FilesAndBasemap::TransformBaseMapApply() {
  if (!m_basemapQuad) {
    m_host.ShowFileError(basemap_msg::kNoBasemap, false);
    return false;
  }
  if (!m_basemapTransform.Defined()) {
    m_host.ShowFileError(basemap_msg::kUndefinedScale, false);
    return false;
  }
  float scaling[3];
  // Works from the location and scaling as loaded and writes the place, so applying does not
  // accumulate: a scale of 2 applied twice still gives 2, not 4.
  ApplyBasemapTransform(m_basemapTransform, m_basemapLocation, m_basemapScaling, m_basemapPlace, scaling);
  PlaceQuad();
  m_basemapQuad->setScaling(glm::vec3(scaling[0], scaling[1], scaling[2]));
  m_host.RequestFrame();
  return true;
}

namespace {

// A text, then two number fields of width a on one line.
void PointRow(const char* text, const char* labelX, float& x, const char* labelY, float& y, float a) {
  ImGui::TextUnformatted(text);
  ImGui::SetNextItemWidth(a);
  // The label is also the field's ImGui id, so labels must differ within the window; this is why
  // the rows number theirs.
  InputNumber(labelX, x, "%11.7le");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(a);
  InputNumber(labelY, y, "%11.7le");
}

}  // namespace

void FilesAndBasemap::TransformBasemapDialog(bool& show, bool& escapePressed) {
  BasemapTransform& t = m_basemapTransform;
  const ImGuiStyle& style = ImGui::GetStyle();
  // Room for a full number in the "%11.7le" format: -1.2345678e+03 has 14 characters.
  const float a = CharWidth(15.7f);
  // Two fields with their labels and inner gaps, the gap between them and the padding on both
  // sides. As the upper limit of the width, it keeps longer texts from stretching the self-sizing
  // window.
  const float widest = 2.0f * a + 2.0f * style.ItemInnerSpacing.x + style.ItemSpacing.x +
                       2.0f * style.WindowPadding.x + 2.0f * ImGui::CalcTextSize("x1p").x;
  CenterNextWindow(m_centreTransformBasemap);
  ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(widest, FLT_MAX));
  // ImGui wants End even when Begin returns false. A collapsed window stops here, so it does not
  // react to Escape either.
  if (!ImGui::Begin("Transform Basemap", &show, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::End();
    return;
  }
  ImGui::Checkbox("Calculate Transformation from Points", &t.fromPoints);
  if (t.fromPoints) {
    PointRow("Point 1 current map coordinates:", "x1 ", t.x1, "y1 ", t.y1, a);
    PointRow("Point 1 desired map coordinates:", "x1p", t.x1p, "y1p", t.y1p, a);
    PointRow("Point 2 current map coordinates:", "x2 ", t.x2, "y2 ", t.y2, a);
    PointRow("Point 2 desired map coordinates:", "x2p", t.x2p, "y2p", t.y2p, a);
    // Calculated on each frame from the fields above, so the results follow the typing.
    t.Calculate();
    ImGui::TextUnformatted("Calculated Scale Factor:");
    ImGui::SameLine();
    ImGui::Text("%.11g", static_cast<double>(t.calcScale));
    ImGui::TextUnformatted("Calculated Translation:");
    ImGui::SameLine();
    ImGui::Text("%.11g, ", static_cast<double>(t.calcTranslation[0]));
    ImGui::SameLine();
    ImGui::Text("%.11g", static_cast<double>(t.calcTranslation[1]));
    ImGui::Checkbox("Copy calculated values to transform", &t.copyCalculated);
    // After its checkbox, so a tick works at once, and before the scale and translation fields, so
    // they show the copied values in the same frame.
    t.CopyCalculated();
  }
  ImGui::Separator();
  ImGui::TextUnformatted("Scale Factor:");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(a);
  InputNumber("##ScaleFac", t.scale, "%11.7le");
  ImGui::TextUnformatted("Translation:");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(a);
  InputNumber("x", t.translation[0], "%11.7le");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(a);
  InputNumber("y", t.translation[1], "%11.7le");
  // The z part has no field and is held at zero, so that the translation adds nothing to the
  // quad's depth.
  t.translation[2] = 0.0f;
  ImGui::Checkbox("Show note on transformation", &t.showNote);
  if (t.showNote) ImGui::TextUnformatted(kTransformNote);
  ImGui::Separator();
  const ImVec2 button = ImGuiButtonSize(3);
  if (ImGui::Button("Apply", button)) TransformBaseMapApply();
  ImGui::SameLine();
  // Closes only if the transform was applied; after a refusal the window stays open with its
  // values for correction.
  if (ImGui::Button("OK", button) && TransformBaseMapApply()) show = false;
  ImGui::SameLine();
  if (ImGui::Button("Close", button)) show = false;
  CloseOnEscape(show, escapePressed);
  ImGui::End();
}

}  // namespace aem
