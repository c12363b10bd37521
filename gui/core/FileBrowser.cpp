// The file browser without its widgets: listing, filters, directory changes and selection.
//
// Index:
//   [SECTION] Listing entries and filters
//   [SECTION] FileBrowser
#include "gui/core/FileBrowser.hpp"

#include <algorithm>
#include <exception>
#include <system_error>

namespace aem {

namespace fs = std::filesystem;

// [SECTION] Listing entries and filters
namespace {

ListingEntry ParentEntry() { return ListingEntry{true, "..", "[D] ..", ""}; }

ListingEntry MakeEntry(bool isDirectory, const fs::path& name) {
  const std::string text = name.string();
  return ListingEntry{isDirectory, name, (isDirectory ? "[D] " : "[F] ") + text, ExtensionOf(text)};
}

// An absolute path without "." and ".." elements and without a trailing separator.
fs::path Normalised(const fs::path& path) {
  fs::path p = fs::absolute(path).lexically_normal();
  if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
  return p;
}

}  // namespace

std::string ExtensionOf(const std::string& name) {
  if (name == "..") return {};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  return name.substr(dot);
}

std::string LowerCaseBytes(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool ListingLess(const ListingEntry& a, const ListingEntry& b) {
  if (a.isDirectory != b.isDirectory) return a.isDirectory;
  return a.name.native() < b.name.native();  // byte by byte (char_traits compares unsigned)
}

std::vector<ListingEntry> ListDirectory(const fs::path& directory, std::vector<UnexaminedEntry>* unexamined) {
  std::vector<ListingEntry> entries{ParentEntry()};
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    // One entry that cannot be examined (ELOOP, EACCES behind a link) is left out, not the folder;
    // a link to nothing is simply not a file (ENOENT, ENOTDIR give not_found).
    std::error_code ec;
    const fs::file_status status = entry.status(ec);
    if (status.type() == fs::file_type::regular) {
      entries.push_back(MakeEntry(false, entry.path().filename()));
    } else if (status.type() == fs::file_type::directory) {
      entries.push_back(MakeEntry(true, entry.path().filename()));
    } else if (ec && status.type() != fs::file_type::not_found && unexamined != nullptr) {
      unexamined->push_back({entry.path().filename(), ec.message()});
    }
  }
  std::sort(entries.begin(), entries.end(), ListingLess);
  return entries;
}

std::string UnexaminedNote(const std::vector<UnexaminedEntry>& entries) {
  if (entries.empty()) return {};
  std::vector<UnexaminedEntry> sorted = entries;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const UnexaminedEntry& a, const UnexaminedEntry& b) { return a.name.native() < b.name.native(); });
  // Names in their order, each run of one reason closed by it: "a, b (reason); c (other)".
  std::string note = "Not listed: ";
  const std::size_t shown = std::min(sorted.size(), kNoteNames);
  for (std::size_t i = 0; i < shown; ++i) {
    note += sorted[i].name.string();
    const bool last = i + 1 == shown;
    if (last || sorted[i + 1].reason != sorted[i].reason) {
      note += " (" + sorted[i].reason + ")";
      if (!last) note += ";";
    } else {
      note += ",";
    }
    if (!last) note += " ";
  }
  if (sorted.size() > shown) note += " and " + std::to_string(sorted.size() - shown) + " more";
  return note + ".";
}

// [SECTION] FileBrowser
FileBrowser::FileBrowser(int options) : m_options(options) {
  SetWindowTitle("file browser");
  std::error_code ec;
  const fs::path start = fs::current_path(ec);
  ChangeDirectory(ec ? fs::path("/") : start);
}

void FileBrowser::SetWindowTitle(const std::string& title) {
  m_title = title;
  m_popupLabel = title + "##filebrowser_";
}

void FileBrowser::SetExtensionFilters(const std::vector<std::string>& extensions) {
  m_filters.clear();
  std::vector<std::string> kept;
  for (const std::string& e : extensions) {
    std::string lower = LowerCaseBytes(e);
    if (std::find(kept.begin(), kept.end(), lower) == kept.end()) kept.push_back(std::move(lower));
  }
  m_hasCombinedFilter = kept.size() >= 2 && std::find(kept.begin(), kept.end(), ".*") == kept.end();
  if (m_hasCombinedFilter) {
    std::string combined;
    for (const std::string& e : kept) combined += (combined.empty() ? "" : ",") + e;
    m_filters.push_back(combined);
  }
  m_filters.insert(m_filters.end(), kept.begin(), kept.end());
  m_filterIndex = 0;
}

bool FileBrowser::MatchesFilter(const std::string& extension) const {
  if (m_filters.empty() || m_filterIndex < 0 || m_filterIndex >= static_cast<int>(m_filters.size())) return true;
  const std::string lower = LowerCaseBytes(extension);
  if (m_filterIndex == 0 && m_hasCombinedFilter) {
    return std::find(m_filters.begin() + 1, m_filters.end(), lower) != m_filters.end();
  }
  const std::string& filter = m_filters[static_cast<std::size_t>(m_filterIndex)];
  return filter == ".*" || filter == lower;
}

void FileBrowser::Enter(const fs::path& path) {
  const fs::path directory = Normalised(path);
  std::vector<UnexaminedEntry> unexamined;
  std::vector<ListingEntry> entries = ListDirectory(directory, &unexamined);
  m_directory = directory;
  m_entries = std::move(entries);
  m_listingNote = UnexaminedNote(unexamined);
  m_selection.clear();
  m_nameBuffer.clear();
}

bool FileBrowser::TryEnter(const fs::path& path, std::string& why) {
  try {
    Enter(path);
    return true;
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why.clear();
  }
  if (why.empty()) why = "unknown";
  return false;
}

bool FileBrowser::ChangeDirectory(const fs::path& path) {
  std::string why;
  if (TryEnter(path, why)) return true;
  m_statusText = kLastErrorPrefix + why;
  // The working directory, else the root, each tried once; the status line says which one is
  // listed instead. With neither, an empty listing where the browser was.
  std::vector<fs::path> tried;
  const auto remember = [&tried](const fs::path& p) {
    try {
      tried.push_back(Normalised(p));
    } catch (...) {
    }
  };
  remember(path);
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  std::vector<fs::path> fallbacks;
  if (!ec) fallbacks.push_back(cwd);
  fallbacks.push_back("/");
  for (const fs::path& fallback : fallbacks) {
    if (std::find(tried.begin(), tried.end(), fallback) != tried.end()) continue;
    tried.push_back(fallback);
    if (TryEnter(fallback, why)) {
      m_statusText += "\nListing " + m_directory.string() + " instead.";
      return false;
    }
    m_statusText += "\n" + (kLastErrorPrefix + why);
  }
  m_entries = {ParentEntry()};
  m_listingNote.clear();
  m_selection.clear();
  m_nameBuffer.clear();
  m_statusText += "\nNothing could be listed.";
  return false;
}

void FileBrowser::RefreshListing() {
  std::vector<UnexaminedEntry> unexamined;
  m_entries = ListDirectory(m_directory, &unexamined);
  m_listingNote = UnexaminedNote(unexamined);
}

std::string FileBrowser::NoteText() const {
  if (m_statusText.empty() || m_listingNote.empty()) return m_statusText + m_listingNote;
  return m_statusText + "\n" + m_listingNote;
}

void FileBrowser::ClearSelection() {
  m_selection.clear();
  m_nameBuffer.clear();
  m_confirmed = false;
}

void FileBrowser::Open(const std::string& title, int width, int height, const fs::path& startDirectory) {
  ClearSelection();
  try {
    RefreshListing();
  } catch (...) {
    // The change to the start directory below lists again and reports.
  }
  m_statusText.clear();
  m_openRequest = true;
  SetWindowTitle(title);
  m_windowWidth = width;
  m_windowHeight = height;
  ChangeDirectory(startDirectory);
}

bool FileBrowser::IsListed(const ListingEntry& entry) const {
  if (!entry.isDirectory && !MatchesFilter(entry.extension)) return false;
  return entry.name.native().empty() || entry.name.native()[0] != '$';
}

std::vector<std::size_t> FileBrowser::ListedEntries() const {
  std::vector<std::size_t> listed;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (IsListed(m_entries[i])) listed.push_back(i);
  }
  return listed;
}

void FileBrowser::ClickEntry(std::size_t i) {
  if (i >= m_entries.size()) return;
  const ListingEntry& e = m_entries[i];
  const std::string name = e.name.string();
  if (m_selection.count(name) != 0) {
    m_selection.clear();
    m_nameBuffer.clear();
  } else if (!e.isDirectory) {
    m_selection = {name};
    m_nameBuffer = name.substr(0, kFileBrowserNameBytes - 1);
  } else if (name == "..") {
    m_selection.clear();
  }
}

std::optional<fs::path> FileBrowser::DoubleClickEntry(std::size_t i) {
  if (i >= m_entries.size()) return std::nullopt;
  const ListingEntry& e = m_entries[i];
  if (e.isDirectory) return e.name == ".." ? m_directory.parent_path() : m_directory / e.name;
  m_selection = {e.name.string()};
  m_confirmed = true;
  return std::nullopt;
}

std::vector<std::string> FileBrowser::PathElements() const {
  std::vector<std::string> elements;
  for (const fs::path& part : m_directory) {
    if (part.empty()) continue;
    elements.push_back(part.string());
  }
  if (elements.empty()) elements.push_back("/");
  return elements;
}

void FileBrowser::ClickPathElement(std::size_t k) {
  fs::path target;
  std::size_t n = 0;
  for (const fs::path& part : m_directory) {
    if (part.empty()) continue;
    target /= part;
    if (n++ == k) break;
  }
  ChangeDirectory(target.empty() ? fs::path("/") : target);
}

void FileBrowser::RefreshKeepingSelection() {
  try {
    RefreshListing();
  } catch (...) {
    ChangeDirectory(m_directory);
    return;
  }
  std::set<std::string> kept;
  for (const ListingEntry& e : m_entries) {
    if (m_selection.count(e.name.string()) != 0) kept.insert(e.name.string());
  }
  if (!m_nameBuffer.empty()) kept.insert(m_nameBuffer);
  m_selection = std::move(kept);
}

void FileBrowser::EditName(const std::string& text) {
  m_nameBuffer = text.substr(0, kFileBrowserNameBytes - 1);
  if (!m_nameBuffer.empty()) m_selection = {m_nameBuffer};
}

bool FileBrowser::ConfirmOk() {
  if (m_selection.empty()) return false;
  m_confirmed = true;
  return true;
}

std::string FileBrowser::SavingExtension() const {
  if (!HasNameField() || m_filterIndex < 0 || m_filterIndex >= static_cast<int>(m_filters.size())) return {};
  if (m_filterIndex == 0 && m_hasCombinedFilter) return {};
  const std::string& filter = m_filters[static_cast<std::size_t>(m_filterIndex)];
  return filter == ".*" ? std::string() : filter;
}

fs::path FileBrowser::ChosenPath() const {
  if (m_selection.empty()) return m_directory;
  fs::path name = *m_selection.begin();
  // A typed name without an extension of its own is saved as the kind the filter shows.
  const std::string file = name.filename().string();
  const std::string extension = SavingExtension();
  if (!extension.empty() && !file.empty() && file != "." && file != ".." && ExtensionOf(file).empty()) {
    name += extension;
  }
  return m_directory / name;
}

}  // namespace aem
