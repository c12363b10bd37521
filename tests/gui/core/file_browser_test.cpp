// The file browser without its widgets, on a prepared directory tree in the test's working
// directory: type filters, the listing's order and what it leaves out, directory changes with their
// fallback, and the selection that clicks, the name field and " OK " make.
#include "gui/core/FileBrowser.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
