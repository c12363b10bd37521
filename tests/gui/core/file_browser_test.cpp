// The file browser without its widgets, on a prepared directory tree in the test's working
// directory: type filters, the listing's order and what it leaves out, entries that cannot be
// examined, directory changes with their fallback, and the selection that clicks, the name field
// and " OK " make.
#include "gui/core/FileBrowser.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/gui/support/file_permissions.hpp"

namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& path) { std::ofstream(path) << "x\n"; }

// tree/: b.dat, A.dat, MODEL.DAT, notes.txt, .profile, a pipe, and the directories zz and $Recycle.
fs::path MakeTree() {
  const fs::path tree = fs::absolute("tree");
  fs::create_directories(tree / "zz");
  fs::create_directories(tree / "$Recycle");
  for (const char* name : {"b.dat", "A.dat", "MODEL.DAT", "notes.txt", ".profile"}) Touch(tree / name);
  ::mkfifo((tree / "pipe.dat").c_str(), 0600);  // neither file nor directory: not listed
  Touch(tree / "zz" / "inner.dat");
  return tree;
}

std::vector<std::string> Labels(const aem::FileBrowser& b, bool listedOnly) {
  std::vector<std::string> labels;
  for (const aem::ListingEntry& e : b.Entries()) {
    if (!listedOnly || b.IsListed(e)) labels.push_back(e.label);
  }
  return labels;
}

std::size_t IndexOf(const aem::FileBrowser& b, const std::string& label) {
  for (std::size_t i = 0; i < b.Entries().size(); ++i) {
    if (b.Entries()[i].label == label) return i;
  }
  ADD_FAILURE() << "no entry " << label;
  return b.Entries().size();
}

TEST(FileBrowserFilters, AreLowerCasedWithoutRepeatsAndCombinedWhenSeveral) {
  struct Case {
    std::vector<std::string> given;
    std::vector<std::string> filters;
    bool combined;
  };
  const Case cases[] = {
      {{".dat", ".DAT", ".*"}, {".dat", ".*"}, false},
      {{".sln", ".grd", ".bin"}, {".sln,.grd,.bin", ".sln", ".grd", ".bin"}, true},
      {{".png", ".PNG"}, {".png"}, false},
      {{".Sln", ".grd", ".SLN"}, {".sln,.grd", ".sln", ".grd"}, true},
      {{}, {}, false},
  };
  aem::FileBrowser b;
  for (const Case& c : cases) {
    b.SelectFilter(3);
    b.SetExtensionFilters(c.given);
    EXPECT_EQ(b.Filters(), c.filters) << c.given.size();
    EXPECT_EQ(b.HasCombinedFilter(), c.combined) << c.filters.size();
    EXPECT_EQ(b.FilterIndex(), 0);
  }
}

TEST(FileBrowserFilters, MatchExtensionsWithoutRegardToCase) {
  struct Case {
    std::vector<std::string> filters;
    int index;
    const char* extension;
    bool listed;
  };
  const Case cases[] = {
      {{".dat", ".*"}, 0, ".DAT", true},  {{".dat", ".*"}, 0, ".dat", true},  {{".dat", ".*"}, 0, ".txt", false},
      {{".dat", ".*"}, 0, "", false},     {{".dat", ".*"}, 1, "", true},      {{".dat", ".*"}, 1, ".txt", true},
      {{".dat", ".*"}, 5, ".txt", true},  {{}, 0, ".txt", true},              {{".sln", ".grd"}, 0, ".GRD", true},
      {{".sln", ".grd"}, 0, ".dat", false}, {{".sln", ".grd"}, 2, ".sln", false}, {{".sln", ".grd"}, 0, ".sln,.grd", false},
      {{".dat"}, 0, ".dat2", false},
  };
  aem::FileBrowser b;
  for (const Case& c : cases) {
    b.SetExtensionFilters(c.filters);
    b.SelectFilter(c.index);
    EXPECT_EQ(b.MatchesFilter(c.extension), c.listed) << c.filters.size() << " filters, index " << c.index << ", '"
                                                      << c.extension << "'";
  }
}

TEST(FileBrowserListing, DirectoriesFirstThenByBytesWithoutDollarNamesOrOtherFilters) {
  const fs::path tree = MakeTree();
  aem::FileBrowser b;
  ASSERT_TRUE(b.ChangeDirectory("tree"));
  EXPECT_EQ(b.Directory(), tree);
  // Everything read, in order ('$' sorts before '.', capitals before small letters).
  EXPECT_EQ(Labels(b, false), (std::vector<std::string>{"[D] $Recycle", "[D] ..", "[D] zz", "[F] .profile",
                                                         "[F] A.dat", "[F] MODEL.DAT", "[F] b.dat", "[F] notes.txt"}));
  struct Case {
    std::vector<std::string> filters;
    int index;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {{".dat", ".DAT", ".*"}, 0, {"[D] ..", "[D] zz", "[F] A.dat", "[F] MODEL.DAT", "[F] b.dat"}},
      {{".dat", ".DAT", ".*"}, 1, {"[D] ..", "[D] zz", "[F] .profile", "[F] A.dat", "[F] MODEL.DAT", "[F] b.dat",
                                   "[F] notes.txt"}},
      {{}, 0, {"[D] ..", "[D] zz", "[F] .profile", "[F] A.dat", "[F] MODEL.DAT", "[F] b.dat", "[F] notes.txt"}},
      {{".png", ".PNG"}, 0, {"[D] ..", "[D] zz"}},
      {{".txt", ".dat"}, 0, {"[D] ..", "[D] zz", "[F] A.dat", "[F] MODEL.DAT", "[F] b.dat", "[F] notes.txt"}},
  };
  for (const Case& c : cases) {
    b.SetExtensionFilters(c.filters);
    b.SelectFilter(c.index);
    EXPECT_EQ(Labels(b, true), c.listed) << c.filters.size() << " filters, index " << c.index;
  }
}

TEST(FileBrowserListing, ExtensionsFromTheLastDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"model.dat", ".dat"}, {"a.b.DAT", ".DAT"}, {".profile", ""}, {"..", ""},   {"README", ""},
      {"trailing.", "."},    {".x.png", ".png"}, {"..foo", ".foo"}, {"", ""},
  };
  for (const auto& [name, extension] : cases) EXPECT_EQ(aem::ExtensionOf(name), extension) << name;
}

// A folder without search permission for the owner, searchable again when the test ends.
class Unsearchable {
 public:
  explicit Unsearchable(fs::path folder) : m_folder(std::move(folder)) {
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_write);
  }
  ~Unsearchable() { fs::permissions(m_folder, fs::perms::owner_all); }
  Unsearchable(const Unsearchable&) = delete;
  Unsearchable& operator=(const Unsearchable&) = delete;
  // True when a name inside cannot be looked at (what the permission bits promise).
  bool Holds() const {
    struct stat st {};
    return ::stat((m_folder / "x").c_str(), &st) != 0 && errno == EACCES;
  }

 private:
  fs::path m_folder;
};

// A folder holding entries whose kind cannot be learnt is listed with everything else: those
// entries are left out and named with the system's reason below the listing, a link to nothing is
// left out as any other non-file, and a name typed next is chosen in that folder. The superuser
// runs it without its permission override, so the search permission holds for it too.
TEST(FileBrowserListing, EntriesThatCannotBeExaminedLeaveTheRestListed) {
  const fs::path tree = fs::absolute("tree");
  fs::create_directories(tree / "locked");
  Touch(tree / "locked" / "inner.dat");
  const std::string loop = std::strerror(ELOOP), denied = std::strerror(EACCES);
  using Links = std::vector<std::pair<std::string, std::string>>;  // name, target
  const Links loops = {{"loop1.dat", "loop2.dat"}, {"loop2.dat", "loop1.dat"}};
  struct Case {
    const char* what;
    Links links;
    std::string note;
  };
  const Case cases[] = {
      {"a link loop", loops, "Not listed: loop1.dat, loop2.dat (" + loop + ")."},
      {"a link to itself", {{"self", "self"}}, "Not listed: self (" + loop + ")."},
      {"a dangling link", {{"gone.dat", "nowhere.dat"}}, ""},
      {"a link into a folder without search permission", {{"inside.dat", "../locked/inner.dat"}},
       "Not listed: inside.dat (" + denied + ")."},
      {"all of them",
       {{"loop1.dat", "loop2.dat"}, {"loop2.dat", "loop1.dat"}, {"gone.dat", "nowhere.dat"},
        {"inside.dat", "../locked/inner.dat"}},
       "Not listed: inside.dat (" + denied + "); loop1.dat, loop2.dat (" + loop + ")."},
  };
  gui_test::OwnerPermissionsOnly owner;
  const Unsearchable locked(tree / "locked");
  ASSERT_TRUE(locked.Holds()) << "the folder can still be searched";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = tree / ("folder" + std::to_string(++n));
    fs::create_directories(folder / "sub");
    Touch(folder / "mine.dat");
    for (const auto& [name, target] : c.links) fs::create_symlink(target, folder / name);
    aem::FileBrowser b(aem::kFileBrowserNameField);
    b.SetExtensionFilters({".dat", ".DAT", ".*"});
    EXPECT_TRUE(b.ChangeDirectory(folder));
    EXPECT_EQ(b.Directory(), folder);
    EXPECT_EQ(Labels(b, false), (std::vector<std::string>{"[D] ..", "[D] sub", "[F] mine.dat"}));
    EXPECT_EQ(b.StatusText(), "");
    EXPECT_EQ(b.ListingNote(), c.note);
    EXPECT_EQ(b.NoteText(), c.note);
    // "*" lists the folder again, with the same note; a typed name is chosen in the folder shown.
    b.EditName("kept");
    b.RefreshKeepingSelection();
    EXPECT_EQ(b.Directory(), folder);
    EXPECT_EQ(b.ListingNote(), c.note);
    ASSERT_TRUE(b.ConfirmOk());
    EXPECT_EQ(b.ChosenPath(), folder / "kept.dat");
    // The note belongs to its folder's listing.
    EXPECT_TRUE(b.ChangeDirectory(folder / "sub"));
    EXPECT_EQ(b.NoteText(), "");
  }
}

TEST(FileBrowserListing, TheNoteNamesEntriesInOrderEachReasonAfterItsNames) {
  using Entries = std::vector<aem::UnexaminedEntry>;
  Entries many;
  for (char c = 'a'; c <= 'k'; ++c) many.push_back({std::string(1, c), "R"});
  const std::pair<Entries, std::string> cases[] = {
      {{}, ""},
      {{{"b", "R"}, {"a", "R"}}, "Not listed: a, b (R)."},
      {{{"c", "S"}, {"a", "R"}, {"b", "S"}}, "Not listed: a (R); b, c (S)."},
      {{{"a", "R"}, {"b", "S"}, {"c", "R"}}, "Not listed: a (R); b (S); c (R)."},
      {many, "Not listed: a, b, c, d, e, f, g, h (R) and 3 more."},
  };
  for (const auto& [entries, note] : cases) EXPECT_EQ(aem::UnexaminedNote(entries), note) << entries.size();
}

TEST(FileBrowserDirectories, AFailedChangeReportsAndFallsBackToTheWorkingDirectory) {
  MakeTree();
  const fs::path cwd = fs::current_path();
  aem::FileBrowser b;
  ASSERT_TRUE(b.ChangeDirectory("tree"));
  b.ClickEntry(IndexOf(b, "[F] A.dat"));
  const char* bad[] = {"no-such-directory", "tree/notes.txt"};
  for (const char* path : bad) {
    b.ClearStatus();
    EXPECT_FALSE(b.ChangeDirectory(path)) << path;
    EXPECT_EQ(b.StatusText().rfind(aem::kLastErrorPrefix, 0), 0u) << b.StatusText();
    EXPECT_GT(b.StatusText().size(), std::string(aem::kLastErrorPrefix).size());
    // One line for the failure, one for the folder shown instead.
    const std::string instead = "\nListing " + cwd.string() + " instead.";
    EXPECT_EQ(std::count(b.StatusText().begin(), b.StatusText().end(), '\n'), 1) << b.StatusText();
    EXPECT_EQ(b.StatusText().substr(b.StatusText().find('\n')), instead) << b.StatusText();
    EXPECT_EQ(b.Directory(), cwd) << path;
    EXPECT_TRUE(b.Selection().empty());
    EXPECT_EQ(b.Entries().front().label, "[D] ..");
    EXPECT_NE(IndexOf(b, "[D] tree"), b.Entries().size());
  }
  // A later change that works leaves the status line until the next opening.
  EXPECT_TRUE(b.ChangeDirectory("tree/zz"));
  EXPECT_FALSE(b.StatusText().empty());
  b.Open("Open", 100, 100, "tree");
  EXPECT_TRUE(b.StatusText().empty());
  EXPECT_TRUE(b.OpenRequested());
  EXPECT_EQ(b.PopupLabel(), "Open##filebrowser_");
}

// When the working directory cannot be listed either, the root is, and the status line says why
// for each and which folder it shows.
TEST(FileBrowserDirectories, WithoutTheWorkingDirectoryTheRootIsListedAndSaidSo) {
  const fs::path home = fs::current_path();
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    std::size_t failures;  // "last error: " lines: the working directory was tried too
  };
  const Case cases[] = {
      {"the working directory cannot be searched",
       [](const fs::path& cwd) { fs::permissions(cwd, fs::perms::owner_write); }, 2},
      {"the working directory is gone", [](const fs::path& cwd) { fs::remove(cwd); }, 1},
  };
  gui_test::OwnerPermissionsOnly owner;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path cwd = home / ("cwd" + std::to_string(++n));
    fs::create_directories(cwd);
    fs::current_path(cwd);
    aem::FileBrowser b(aem::kFileBrowserNameField);
    ASSERT_EQ(b.Directory(), cwd);
    c.spoil(cwd);
    EXPECT_FALSE(b.ChangeDirectory(home / "no-such-directory"));
    fs::current_path(home);
    if (fs::exists(cwd)) fs::permissions(cwd, fs::perms::owner_all);
    EXPECT_EQ(b.Directory(), fs::path("/"));
    const std::string& status = b.StatusText();
    std::size_t failures = 0;
    for (std::size_t at = 0; (at = status.find(aem::kLastErrorPrefix, at)) != std::string::npos; ++at) ++failures;
    EXPECT_EQ(failures, c.failures) << status;
    EXPECT_NE(status.find("no-such-directory"), std::string::npos) << status;
    EXPECT_EQ(status.substr(status.rfind('\n')), "\nListing / instead.") << status;
    b.EditName("kept.dat");
    ASSERT_TRUE(b.ConfirmOk());
    EXPECT_EQ(b.ChosenPath(), fs::path("/kept.dat")) << "the folder shown";
  }
}

TEST(FileBrowserDirectories, RefreshOfADirectoryThatWentAwayFallsBack) {
  MakeTree();
  fs::create_directories("gone");
  aem::FileBrowser b;
  ASSERT_TRUE(b.ChangeDirectory("gone"));
  fs::remove("gone");
  b.RefreshKeepingSelection();
  EXPECT_EQ(b.Directory(), fs::current_path());
  EXPECT_EQ(b.StatusText().rfind(aem::kLastErrorPrefix, 0), 0u);
}

TEST(FileBrowserDirectories, PathButtonsAndTheParentOfTheRoot) {
  const fs::path tree = MakeTree();
  aem::FileBrowser b;
  ASSERT_TRUE(b.ChangeDirectory("tree/zz"));
  std::vector<std::string> elements = b.PathElements();
  ASSERT_GE(elements.size(), 3u);
  EXPECT_EQ(elements.front(), "/");
  EXPECT_EQ(elements.back(), "zz");
  EXPECT_EQ(elements[elements.size() - 2], "tree");
  b.ClickPathElement(elements.size() - 2);
  EXPECT_EQ(b.Directory(), tree);
  // ".." goes up; at "/" it stays at "/".
  EXPECT_EQ(b.DoubleClickEntry(IndexOf(b, "[D] ..")), tree.parent_path());
  b.ClickPathElement(0);
  EXPECT_EQ(b.Directory(), fs::path("/"));
  EXPECT_EQ(b.PathElements(), std::vector<std::string>{"/"});
  EXPECT_EQ(b.DoubleClickEntry(IndexOf(b, "[D] ..")), fs::path("/"));
  // A path with "." and ".." is listed as its plain absolute form.
  ASSERT_TRUE(b.ChangeDirectory(tree / "zz" / ".." / "." / ""));
  EXPECT_EQ(b.Directory(), tree);
}

TEST(FileBrowserSelection, ClicksTheNameFieldAndOk) {
  const fs::path tree = MakeTree();
  aem::FileBrowser b(aem::kFileBrowserNameField);
  ASSERT_TRUE(b.ChangeDirectory(tree));
  const std::size_t a = IndexOf(b, "[F] A.dat"), bdat = IndexOf(b, "[F] b.dat"), zz = IndexOf(b, "[D] zz"),
                    up = IndexOf(b, "[D] ..");
  EXPECT_FALSE(b.ConfirmOk()) << "nothing selected";
  b.ClickEntry(a);
  EXPECT_EQ(b.Selection(), std::set<std::string>{"A.dat"});
  EXPECT_EQ(b.NameText(), "A.dat");
  b.ClickEntry(zz);  // a directory changes nothing
  EXPECT_EQ(b.Selection(), std::set<std::string>{"A.dat"});
  b.ClickEntry(bdat);
  EXPECT_EQ(b.Selection(), std::set<std::string>{"b.dat"});
  b.ClickEntry(bdat);  // a selected entry: selection and name emptied
  EXPECT_TRUE(b.Selection().empty());
  EXPECT_TRUE(b.NameText().empty());
  b.ClickEntry(a);
  b.ClickEntry(up);  // ".." empties the selection
  EXPECT_TRUE(b.Selection().empty());

  // A typed name is the selection; an edit to empty keeps it.
  b.EditName("new model.dat");
  EXPECT_EQ(b.Selection(), std::set<std::string>{"new model.dat"});
  b.EditName("");
  EXPECT_EQ(b.Selection(), std::set<std::string>{"new model.dat"});
  b.EditName(std::string(600, 'n'));
  EXPECT_EQ(b.NameText().size(), aem::kFileBrowserNameBytes - 1);

  // "*": names still listed stay, with the typed one.
  b.ClickEntry(bdat);
  b.RefreshKeepingSelection();
  EXPECT_EQ(b.Selection(), std::set<std::string>{"b.dat"});
  b.ClickEntry(a);
  fs::remove(tree / "A.dat");
  b.EditName("typed.dat");
  b.RefreshKeepingSelection();
  EXPECT_EQ(b.Selection(), std::set<std::string>{"typed.dat"});

  EXPECT_TRUE(b.ConfirmOk());
  EXPECT_TRUE(b.Confirmed());
  EXPECT_EQ(b.ChosenPath(), tree / "typed.dat");
  b.ClearSelection();
  EXPECT_FALSE(b.Confirmed());
  EXPECT_EQ(b.ChosenPath(), tree);

  // A double click on a file confirms it; on a directory it names the directory.
  EXPECT_EQ(b.DoubleClickEntry(IndexOf(b, "[D] zz")), tree / "zz");
  EXPECT_FALSE(b.Confirmed());
  EXPECT_EQ(b.DoubleClickEntry(IndexOf(b, "[F] MODEL.DAT")), std::nullopt);
  EXPECT_TRUE(b.Confirmed());
  EXPECT_EQ(b.ChosenPath(), tree / "MODEL.DAT");
}

// A name typed in the saving variant without an extension takes the one of the current filter; a
// name with its own, ".*", the combined filter and the opening variant leave it as it is.
TEST(FileBrowserSelection, ATypedNameWithoutExtensionTakesTheFilters) {
  const fs::path tree = MakeTree();
  struct Case {
    int options;
    std::vector<std::string> filters;
    int filterIndex;
    std::string typed, chosen;
  };
  const Case cases[] = {
      {aem::kFileBrowserNameField, {".dat", ".DAT", ".*"}, 0, "explore", "explore.dat"},
      {aem::kFileBrowserNameField, {".dat", ".DAT", ".*"}, 0, "explore.DAT", "explore.DAT"},
      {aem::kFileBrowserNameField, {".dat", ".DAT", ".*"}, 0, "explore.txt", "explore.txt"},
      {aem::kFileBrowserNameField, {".dat", ".DAT", ".*"}, 0, "run.2", "run.2"},
      {aem::kFileBrowserNameField, {".dat", ".DAT", ".*"}, 0, ".profile", ".profile.dat"},
      {aem::kFileBrowserNameField, {".dat", ".DAT", ".*"}, 0, "zz/explore", "zz/explore.dat"},
      {aem::kFileBrowserNameField, {".dat", ".DAT", ".*"}, 0, "v1.0/explore", "v1.0/explore.dat"},
      {aem::kFileBrowserNameField, {".dat", ".DAT", ".*"}, 0, "zz/", "zz/"},
      {aem::kFileBrowserNameField, {".dat", ".DAT", ".*"}, 0, "..", ".."},
      {aem::kFileBrowserNameField, {".dat", ".DAT", ".*"}, 1, "explore", "explore"},
      {aem::kFileBrowserNameField, {".sln", ".grd"}, 0, "explore", "explore"},
      {aem::kFileBrowserNameField, {".sln", ".grd"}, 2, "explore", "explore.grd"},
      {aem::kFileBrowserNameField, {}, 0, "explore", "explore"},
      {0, {".dat", ".DAT", ".*"}, 0, "explore", "explore"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " with filter " + std::to_string(c.filterIndex));
    aem::FileBrowser b(c.options);
    ASSERT_TRUE(b.ChangeDirectory(tree));
    b.SetExtensionFilters(c.filters);
    b.SelectFilter(c.filterIndex);
    b.EditName(c.typed);
    ASSERT_TRUE(b.ConfirmOk());
    EXPECT_EQ(b.ChosenPath(), tree / c.chosen);
  }
  // A listed file chosen by a click keeps its name.
  aem::FileBrowser b(aem::kFileBrowserNameField);
  ASSERT_TRUE(b.ChangeDirectory(tree));
  b.SetExtensionFilters({".dat", ".DAT", ".*"});
  b.ClickEntry(IndexOf(b, "[F] MODEL.DAT"));
  EXPECT_EQ(b.ChosenPath(), tree / "MODEL.DAT");
}

}  // namespace
