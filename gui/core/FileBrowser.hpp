// The modal file browser without its widgets: the listing of a directory, the type filters, the
// directory changes with their fallback, and the selection rules that clicks, the name field and
// " OK " follow. Draw (gui/widgets/FileBrowserWindow.cpp) lays it out with Dear ImGui; everything else needs no
// display.
//
// Names are the file system's own (UTF-8 on this system): the listing is sorted by the bytes of
// the names, directories first. There are no drive letters: the path buttons begin with "/", and
// the parent of "/" is "/".
//
// Index:
//   [SECTION] Listing entries and filters
//   [SECTION] FileBrowser
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace aem {

// [SECTION] Listing entries and filters
struct ListingEntry {
  bool isDirectory = false;
  std::filesystem::path name;  // the entry's file name
  std::string label;           // "[D] " or "[F] " and the name
  std::string extension;       // from the last dot; empty without one, for ".name" and ".."
};

// The extension of a file name as the listing shows it: from the last dot; empty when the name
// has no dot, when its only dot is its first character, and for "..".
std::string ExtensionOf(const std::string& name);
// ASCII letters lowered byte by byte; other bytes unchanged.
std::string LowerCaseBytes(std::string text);
// The listing's order: directories before files, then the names' bytes.
bool ListingLess(const ListingEntry& a, const ListingEntry& b);
// An entry of a directory whose kind could not be learnt (a symbolic link in a loop, a link into a
// folder without search permission): its name and the system's reason.
struct UnexaminedEntry {
  std::filesystem::path name;
  std::string reason;
};
// The entries of a directory after "..": regular files and directories, links followed (anything
// else, a dangling link too, is left out), sorted. An entry whose kind cannot be learnt is left out
// and goes to unexamined when given; it never hides the rest. Throws
// std::filesystem::filesystem_error when the directory itself cannot be opened or read.
std::vector<ListingEntry> ListDirectory(const std::filesystem::path& directory,
                                        std::vector<UnexaminedEntry>* unexamined = nullptr);
// The line under the listing that names the entries left out: "Not listed: ", the names (at most
// kNoteNames of them, then how many more) with each reason after its names; empty for none.
std::string UnexaminedNote(const std::vector<UnexaminedEntry>& entries);
inline constexpr std::size_t kNoteNames = 8;

// Option bit of the browser: a name field below the listing, where a new file name may be typed.
inline constexpr int kFileBrowserNameField = 2;
// Bytes of the name field, its terminating zero included.
inline constexpr std::size_t kFileBrowserNameBytes = 512;
inline constexpr const char* kLastErrorPrefix = "last error: ";
// The item locator's name of the status and note text below the buttons.
inline constexpr const char* kFileBrowserNoteItem = "file browser note";

// [SECTION] FileBrowser
class FileBrowser {
 public:
  // Starts in the process's working directory, titled "file browser", without filters.
  explicit FileBrowser(int options = 0);

  void SetWindowTitle(const std::string& title);
  // Lower-cased, repeats dropped (the first place kept); with two or more and no ".*" among them,
  // a combined filter of all of them joined by "," comes first. The first filter becomes current.
  void SetExtensionFilters(const std::vector<std::string>& extensions);
  // True when a file with that extension is listed under the current filter.
  bool MatchesFilter(const std::string& extension) const;
  // Lists the directory (made absolute) and empties the selection and the name field. When it
  // cannot be listed, the status line says why ("last error: ...") and the browser falls back to
  // the process's working directory (or, failing that, to "/"), and says which directory it lists
  // instead; false then. With none listed, the directory stays as it was with an empty listing.
  bool ChangeDirectory(const std::filesystem::path& path);
  // Lists the current directory again; throws std::filesystem::filesystem_error.
  void RefreshListing();
  // Empties the selection and the name field and forgets a confirmed choice.
  void ClearSelection();

  // The view's opening sequence: a cleared selection, an empty status, the title, the size in
  // pixels and the start directory; the next Draw opens the popup.
  void Open(const std::string& title, int width, int height, const std::filesystem::path& startDirectory);
  // The modal popup, drawn every frame while the browser is in use (Dear ImGui).
  void Draw();

  // What the widgets do; Draw calls them, tests may call them directly.
  // Entries shown under the current filter: files that pass it and directories, without names
  // beginning with "$".
  bool IsListed(const ListingEntry& entry) const;
  std::vector<std::size_t> ListedEntries() const;
  // A click on entry i of Entries().
  void ClickEntry(std::size_t i);
  // A double click on entry i: a directory gives the directory to change to (".." the parent);
  // a file becomes the confirmed choice (nothing returned).
  std::optional<std::filesystem::path> DoubleClickEntry(std::size_t i);
  // The path buttons: "/" and then each directory name of Directory().
  std::vector<std::string> PathElements() const;
  // Button k of PathElements changes to the path up to and including it.
  void ClickPathElement(std::size_t k);
  // The "*" button: the listing again; the selection keeps the names still listed and the typed
  // name. A directory that has gone away falls back as ChangeDirectory does.
  void RefreshKeepingSelection();
  // An edit of the name field (cut to the field's size); a non-empty name becomes the selection.
  void EditName(const std::string& text);
  // " OK ": true, and the choice confirmed, when something is selected.
  bool ConfirmOk();
  // The directory joined with the first selected name (the directory alone without one). In the
  // saving variant a name without an extension takes SavingExtension.
  std::filesystem::path ChosenPath() const;
  // The saving variant's current filter when it is one extension (not ".*", not the combined
  // filter); empty otherwise.
  std::string SavingExtension() const;
  bool Confirmed() const { return m_confirmed; }
  bool HasNameField() const { return (m_options & kFileBrowserNameField) != 0; }

  // What the popup shows.
  const std::string& Title() const { return m_title; }
  const std::string& PopupLabel() const { return m_popupLabel; }
  // The status line ("last error: ..." after a failed change of directory); Open empties it.
  const std::string& StatusText() const { return m_statusText; }
  void ClearStatus() { m_statusText.clear(); }
  // The entries of the current listing left out because they could not be examined
  // (UnexaminedNote); made again with every listing.
  const std::string& ListingNote() const { return m_listingNote; }
  // What the popup shows below its buttons, wrapped and whole: the status line, then the note.
  std::string NoteText() const;
  // The next Draw opens the popup (set by Open, cleared by Draw).
  bool OpenRequested() const { return m_openRequest; }
  void CancelOpenRequest() { m_openRequest = false; }
  // The popup was drawn open on the last Draw.
  bool Shown() const { return m_shown; }
  int WindowWidth() const { return m_windowWidth; }
  int WindowHeight() const { return m_windowHeight; }
  void SetWindowSize(int width, int height) {
    m_windowWidth = width;
    m_windowHeight = height;
  }
  const std::vector<std::string>& Filters() const { return m_filters; }
  int FilterIndex() const { return m_filterIndex; }
  // The filter combo's choice.
  void SelectFilter(int index) { m_filterIndex = index; }
  bool HasCombinedFilter() const { return m_hasCombinedFilter; }
  const std::filesystem::path& Directory() const { return m_directory; }
  // The listing, unfiltered ("..", directories, files).
  const std::vector<ListingEntry>& Entries() const { return m_entries; }
  const std::set<std::string>& Selection() const { return m_selection; }
  // The name field's text.
  const std::string& NameText() const { return m_nameBuffer; }

 private:
  // Lists the directory and makes it current; throws when it cannot be listed.
  void Enter(const std::filesystem::path& path);
  // Enter, with the error's message in why instead of an exception; false then.
  bool TryEnter(const std::filesystem::path& path, std::string& why);

  int m_windowWidth = 700;
  int m_windowHeight = 450;
  int m_options = 0;
  std::string m_title;
  std::string m_popupLabel;
  std::string m_statusText;
  std::string m_listingNote;
  bool m_openRequest = false;
  bool m_shown = false;
  bool m_confirmed = false;
  std::vector<std::string> m_filters;
  int m_filterIndex = 0;
  bool m_hasCombinedFilter = false;
  std::filesystem::path m_directory;
  std::set<std::string> m_selection;
  std::vector<ListingEntry> m_entries;
  std::string m_nameBuffer;
};

}  // namespace aem
