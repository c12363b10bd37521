// The files of a model at map coordinates and the working folder: solution, grid, layout, pathline
// and map files carry the model origin and read back as the positions held; the text exports write
// node positions from the origin; the model kept during a read and the grids kept while the store
// serves the solver or TRACE are the program's own (no file of a fixed name in the working folder);
// a pipe is refused at once; a text grid is named as not a grid file of this program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/aquifer/well.hpp"
#include "engine/main/dispatch.hpp"
#include "engine/main/entry.hpp"
#include "engine/model/draw.hpp"
#include "engine/model/field.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/model/workspace.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/origin.hpp"
#include "host/host.hpp"
#include "tests/support/filelimit.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace workingfolder_test {

using testing_support::CountLines;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

float* Store() { return EngineWorkspace.systemMatrix.f; }

std::vector<std::string> Session(std::vector<std::string> lines) {
  lines.push_back("STOP");
  return RunScript(lines);
}

bool Has(const std::vector<std::string>& out, const std::string& line) { return CountLines(out, line) > 0; }

bool Exists(const char* name) {
  struct stat st {};
  return lstat(name, &st) == 0;
}

// A solved one-well model in uniform flow, entered near (0, 0) and a window over it: positions
// relative to whatever origin is set afterwards.
void Model(double q = 400.0) {
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 0.5 30", "RETU", "WELL", "GIVE",
           "12.5 -7.25 " + std::to_string(q) + " 0.3", "RETU", "REFE", "-2000 0 36", "RETU", "SOLV",
           "WIND -1000 -740 1000 740"});
}

const std::complex<double> kPlaces[] = {{0, 0}, {13.1, -7.0}, {-456.7, 321.9}, {900.25, -700.5}};

std::vector<double> Heads() {
  std::vector<double> h;
  for (auto z : kPlaces) h.push_back(HeadAtD(1, z));
  return h;
}

// Map origins: UTM, a national grid, far north.
const std::complex<double> kOrigins[] = {{450000.0, 5700000.0}, {4500000.0, 5700000.0}, {500000.0, 9900000.0}};

// [SECTION] Origin in files
class OriginInFiles : public testing::TestWithParam<std::complex<double>> {};

// A solution file saved at map coordinates and read in a cleared model gives the origin and the
// same heads; BOTH likewise; the layout file carries the origin after its records.
TEST_P(OriginInFiles, SolutionFilesReadBackAtTheirOrigin) {
  const std::complex<double> o = GetParam();
  Model();
  SetModelOrigin(o.real(), o.imag());
  const std::vector<double> heads = Heads();
  Session({"GRID", "GRID 10"});
  for (const char* kind : {"S", "B", "L"}) ASSERT_FALSE(Has(Session({"SAVE", kind, std::string("m.") + kind}), "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"));
  for (const char* kind : {"S", "B"}) {
    ClearModel();
    ASSERT_TRUE(ModelOriginIsZero());
    const std::vector<std::string> out = Session({"READ", kind, std::string("m.") + kind});
    ASSERT_FALSE(Has(out, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++")) << kind;
    EXPECT_EQ(ModelOrigin.x, o.real()) << kind;
    EXPECT_EQ(ModelOrigin.y, o.imag()) << kind;
    EXPECT_TRUE(ModelOrigin.fixed);
    EXPECT_EQ(Heads(), heads) << kind;
  }
  // A failed read over the model keeps its origin with it.
  std::string cut = ReadFile("m.S");
  cut.resize(1000);
  WriteFile("cut.sol", cut);
  const std::vector<std::string> out = Session({"READ", "S", "cut.sol", "R"});
  EXPECT_TRUE(Has(out, "THE MODEL IN MEMORY BEFORE THE READ HAS BEEN RESTORED"));
  EXPECT_EQ(ModelOrigin.x, o.real());
  EXPECT_EQ(ModelOrigin.y, o.imag());
  EXPECT_EQ(Heads(), heads);
  // The layout's origin record: the tag and the two doubles; its first point (the well, after the
  // record length and the pen code) as held, relative to that origin.
  const std::string layout = ReadFile("m.L");
  float well[2];
  std::memcpy(well, layout.data() + 8, sizeof well);
  EXPECT_EQ(well[0], 12.5f);
  EXPECT_EQ(well[1], -7.25f);
  std::int32_t tag = kOriginTag;
  const std::size_t at = layout.find(std::string(reinterpret_cast<const char*>(&tag), 4));
  ASSERT_NE(at, std::string::npos);
  double xy[2];
  std::memcpy(xy, layout.data() + at + 8, sizeof xy);
  EXPECT_EQ(xy[0], o.real());
  EXPECT_EQ(xy[1], o.imag());
}

// A grid file read into a model at another origin lies where it was computed: its window and grid
// lines are moved to the model's origin; DIFGRID compares the absolute windows, so the same grid
// saved at one origin subtracts to zero at another, and a grid 1 m off is refused.
TEST_P(OriginInFiles, GridFilesKeepTheirPlaceAndDifgridComparesAbsoluteWindows) {
  const std::complex<double> o = GetParam();
  Model();
  SetModelOrigin(o.real(), o.imag());
  Session({"GRID", "GRID 10", "SAVE", "G", "here.grd"});
  const double x1 = ModelOrigin.x + GridLines.GridLineX(1), y1 = ModelOrigin.y + GridLines.GridLineY(1);
  const float gridX1 = GridSpec.GridX1;
  // The same model one kilometre east and north of the origin: its grid of the same absolute window.
  ClearModel();
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 0.5 30", "RETU", "WELL", "GIVE",
           "-987.5 -1007.25 400 0.3", "RETU", "REFE", "-3000 -1000 36", "RETU", "SOLV",
           "WIND -2000 -1740 0 -260"});
  SetModelOrigin(o.real() + 1000.0, o.imag() + 1000.0);
  Session({"GRID", "GRID 10"});
  EXPECT_TRUE(Has(Session({"READ", "D", "here.grd"}), "GRIDFILE HAS BEEN SUBTRACTED FROM CURRENT GRID"));
  for (std::int32_t k = 0; k < PlotWindow.NX * PlotWindow.NY; ++k) ASSERT_NEAR(Store()[k], 0.0f, 1e-3f) << k;
  // READ GRID: the file's grid at the model's origin.
  ASSERT_TRUE(Has(Session({"READ", "G", "here.grd"}), "GRIDFILE HAS BEEN READ"));
  EXPECT_EQ(ModelOrigin.x + GridLines.GridLineX(1), x1);
  EXPECT_EQ(ModelOrigin.y + GridLines.GridLineY(1), y1);
  EXPECT_EQ(GridSpec.GridX1, static_cast<float>(gridX1 - 1000.0));
  // A grid 1 m off (a window 1 m east): not the same nodes.
  PlotWindow.X1 += 1.0f;
  PlotWindow.X2 += 1.0f;
  Session({"GRID", "GRID 10"});
  EXPECT_TRUE(Has(Session({"READ", "D", "here.grd"}), "SUBTRACTION OF GRIDFILES ABANDONED"));
}

// A background map entered at map coordinates reads back where it was entered: in a cleared
// program, under a model whose origin lies 1 km off and under a model at (0, 0), whose origin
// cannot hold it to a centimetre; saved again there, it keeps its places.
TEST_P(OriginInFiles, MapFilesKeepTheirPlace) {
  const std::complex<double> o = GetParam();
  const std::complex<double> points[] = {o + std::complex<double>(12.25, -7.5), o + std::complex<double>(-310.75, 402.125),
                                         o + std::complex<double>(650.5, 33.375)};
  auto word = [](double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
  };
  ClearModel();
  std::vector<std::string> lines = {"MAP", "CURV"};
  for (auto z : points) lines.push_back(word(z.real()) + " " + word(z.imag()));
  lines.insert(lines.end(), {"SAVE", "m.map", "RETU"});
  Session(lines);
  ASSERT_FALSE(ModelOriginIsZero());
  auto held = [] {
    std::vector<std::complex<double>> p;
    for (std::int32_t k = 1; k + 1 <= BackgroundMap.MapCoordCount; k += 2)
      p.emplace_back(BackgroundMap.MapOriginX + BackgroundMap.MapCoords(k),
                     BackgroundMap.MapOriginY + BackgroundMap.MapCoords(k + 1));
    return p;
  };
  const std::vector<std::complex<double>> entered = held();
  ASSERT_EQ(entered.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) ASSERT_LT(std::abs(entered[i] - points[i]), 1e-3) << i;
  const std::complex<double> kFresh(-1.0, -1.0);
  for (const std::complex<double> model : {kFresh, o + 1000.0, std::complex<double>(0.0, 0.0)}) {
    for (const char* file : {"m.map", "again.map"}) {
      ClearModel();
      Session({"MAP", "RESE", "RETU"});
      ASSERT_EQ(BackgroundMap.MapCoordCount, 0);
      if (model != kFresh) SetModelOrigin(model.real(), model.imag());
      std::filesystem::remove("copy.map");
      EXPECT_FALSE(Has(Session({"MAP", "READ", file, "SAVE", "copy.map", "RETU"}), map_msg::kReadError));
      std::filesystem::rename("copy.map", "again.map");
      const std::vector<std::complex<double>> read = held();
      ASSERT_EQ(read.size(), 3u) << model;
      for (std::size_t i = 0; i < 3; ++i) EXPECT_LT(std::abs(read[i] - entered[i]), 1e-3) << model << " " << file << " " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(MapOrigins, OriginInFiles, testing::ValuesIn(kOrigins));

// A file saved before the origin record (a model at (0, 0)) reads as origin (0, 0), fixed.
TEST(OriginRecord, AFileWithoutTheRecordReadsAsOriginZero) {
  Model();
  Session({"SAVE", "S", "zero.sol"});
  EXPECT_EQ(ReadFile("zero.sol").find(std::string("ORGN")), std::string::npos);
  ClearModel();
  SetModelOrigin(450000.0, 5700000.0);
  Session({"READ", "S", "zero.sol"});
  EXPECT_TRUE(ModelOriginIsZero());
  EXPECT_TRUE(ModelOrigin.fixed);
}

// Every reader of an origin record refuses a file whose record is damaged (flags outside 0-3, an
// origin that is not a number or lies past any map) in words, and leaves the model, its origin, the
// window and the map as they were: nothing of the file is taken or drawn elsewhere.
TEST(OriginRecord, ADamagedRecordIsRefusedByEveryReader) {
  const auto setUp = [] {
    ClearModel();
    Model();
    SetModelOrigin(450000.0, 5700000.0);
    Session({"GRID", "GRID 10"});
  };
  setUp();
  Session({"SAVE", "S", "m.S"});
  Session({"GRID", "GRID 10", "SAVE", "G", "m.G"});
  Session({"MAP", "CURV", "450012.25 5700007.5", "449700.5 5700402.25", "SAVE", "m.map", "RETU"});
  Session({"TRAC", "CURS OFF", "SAVE", "m.pth", "STAR", "449500.5 5700100.25 TRAC 5", "RETU"});
  struct Reader {
    const char* file;
    std::vector<std::string> lines;  // "FILE": the damaged copy
    const char* refusal;
  };
  // A refused solution or grid read asks for the kind again: RETU leaves it.
  const Reader readers[] = {{"m.S", {"READ", "S", "FILE", "RETU"}, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"},
                            {"m.G", {"READ", "G", "FILE", "RETU"}, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"},
                            {"m.G", {"READ", "D", "FILE"}, "+++THE FILE'S MODEL ORIGIN IS DAMAGED; GRID NOT CHANGED+++"},
                            {"m.map", {"MAP", "READ", "FILE", "RETU"}, "+++I/O ERROR IN READING MAP+++"},
                            {"m.pth", {"TRAC", "READ", "FILE", "STAR", "RETU", "RETU"},
                             "+++I/O ERROR OCCURRED: THE FILE'S MODEL ORIGIN IS DAMAGED; NOTHING DRAWN+++"}};
  struct Damage {
    const char* name;
    std::size_t at;  // bytes after the tag
    std::int32_t flags;
    double x;
  };
  const Damage damages[] = {{"flags 4", 4, 4, 0.0},
                            {"flags -1", 4, -1, 0.0},
                            {"x nan", 8, 0, std::nan("")},
                            {"x 1e308", 8, 0, 1e308},
                            {"y -1e300", 16, 0, -1e300}};
  for (const Reader& r : readers) {
    const std::string bytes = ReadFile(r.file);
    const std::size_t tag = bytes.find("ORGN");
    ASSERT_NE(tag, std::string::npos) << r.file;
    for (const Damage& d : damages) {
      std::string damaged = bytes;
      if (d.at == 4) {
        std::memcpy(damaged.data() + tag + d.at, &d.flags, sizeof d.flags);
      } else {
        std::memcpy(damaged.data() + tag + d.at, &d.x, sizeof d.x);
      }
      WriteFile("damaged", damaged);
      setUp();
      const ModelOriginData origin = ModelOrigin;
      const PlotWindowData window = PlotWindow;
      const std::vector<double> heads = Heads();
      std::vector<std::string> lines = r.lines;
      for (std::string& l : lines) l = l == "FILE" ? "damaged" : l;
      host::Host().calls.clear();
      host::Host().record = true;
      const std::vector<std::string> out = Session(lines);
      host::Host().record = false;
      const std::string what = std::string(r.lines[0]) + " " + r.lines[1] + " " + r.file + ", " + d.name;
      EXPECT_TRUE(Has(out, r.refusal)) << what;
      EXPECT_EQ(ModelOrigin.x, origin.x) << what;
      EXPECT_EQ(ModelOrigin.y, origin.y) << what;
      EXPECT_EQ(ModelOrigin.fixed, origin.fixed) << what;
      EXPECT_EQ(PlotWindow.X1, window.X1) << what;
      EXPECT_EQ(PlotWindow.Y2, window.Y2) << what;
      EXPECT_EQ(BackgroundMap.MapCoordCount, 0) << what;
      EXPECT_EQ(Heads(), heads) << what;
      for (const std::string& call : host::Host().calls) ASSERT_FALSE(call.starts_with("EDRAWTO")) << what;
    }
  }
}

// A solution file says whether its model's origin was free or fixed, and where: a model whose origin
// no position fixed yet (the aquifer only, or views too) reads back free, so that the elements typed
// after the read fix it by the rule as in a new program; a model near (0, 0) writes no record (the
// file of before the record).
struct FileOriginCase {
  const char* name;
  std::vector<std::string> lines;
  bool record;
  bool fixed, placed;
  double x, y;
};

void PrintTo(const FileOriginCase& c, std::ostream* os) { *os << c.name; }

class FileOriginState : public testing::TestWithParam<FileOriginCase> {};

TEST_P(FileOriginState, ReadsBackAsSaved) {
  const FileOriginCase& c = GetParam();
  const std::vector<std::string> aquifer = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU"};
  ClearModel();
  std::vector<std::string> lines = aquifer;
  lines.insert(lines.end(), c.lines.begin(), c.lines.end());
  lines.insert(lines.end(), {"SAVE", "S", "state.sol"});
  Session(lines);
  EXPECT_EQ(ReadFile("state.sol").find(std::string("ORGN")) != std::string::npos, c.record);
  ClearModel();
  SetModelOrigin(1000.0, 2000.0);
  Session({"READ", "S", "state.sol"});
  EXPECT_EQ(ModelOrigin.fixed, c.fixed);
  EXPECT_EQ(ModelOrigin.placed, c.placed);
  EXPECT_EQ(ModelOrigin.x, c.x);
  EXPECT_EQ(ModelOrigin.y, c.y);
  // A well typed after the read at map coordinates: held from the nearest whole kilometre.
  if (!c.fixed) {
    Session({"WELL", "GIVE", "450100.3 5700200.7 100 0.3", "RETU"});
    EXPECT_TRUE(ModelOrigin.fixed);
    EXPECT_EQ(ModelOrigin.x, 450000.0);
    EXPECT_EQ(ModelOrigin.y, 5700000.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saved, FileOriginState,
    testing::Values(FileOriginCase{"aquifer_only", {}, true, false, false, 0.0, 0.0},
                    FileOriginCase{"window_near_zero", {"WIND -100 -100 100 100"}, true, false, true, 0.0, 0.0},
                    FileOriginCase{"window_at_map", {"WIND 449000 5699000 451000 5701000"}, true, false, true, 449000.0,
                                   5699000.0},
                    FileOriginCase{"well_at_map", {"WELL", "GIVE", "450100.3 5700200.7 100 0.3", "RETU"}, true, true,
                                   false, 450000.0, 5700000.0},
                    FileOriginCase{"well_near_zero", {"WELL", "GIVE", "100.3 200.7 100 0.3", "RETU"}, false, true, false,
                                   0.0, 0.0}),
    [](const testing::TestParamInfo<FileOriginCase>& info) { return std::string(info.param.name); });

// Files written before the origin record hold their positions absolute, in single precision. One
// part of a model of each kind, alone in an aquifer, typed with the origin fixed at (0, 0) as the
// program did then: at (0, 0) the part holds a position and its file reads back fixed, nothing said;
// at map coordinates the read says, once, that the positions are singles and to what they are held,
// and the solve after it does not say it again.
struct OldFileCase {
  const char* name;
  std::vector<std::string> lines;  // every "@x y" is written moved by the shift
};

void PrintTo(const OldFileCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> MovedBy(const std::vector<std::string>& lines, std::complex<double> shift) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string word, moved;
    while (in >> word) {
      if (!moved.empty()) moved += ' ';
      if (word[0] != '@') {
        moved += word;
        continue;
      }
      std::string y;
      in >> y;
      char text[80];
      std::snprintf(text, sizeof text, "%.10g %.10g", std::atof(word.c_str() + 1) + shift.real(),
                    std::atof(y.c_str()) + shift.imag());
      moved += text;
    }
    out.push_back(moved);
  }
  return out;
}

class OldFile : public testing::TestWithParam<OldFileCase> {};

TEST_P(OldFile, AtMapCoordinatesIsSaidAtTheReadOnce) {
  const OldFileCase& c = GetParam();
  const std::vector<std::string> aquifer = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU"};
  for (const std::complex<double> shift : {std::complex<double>(0.0, 0.0), std::complex<double>(4.5e6, 5.7e6)}) {
    SCOPED_TRACE(shift.real());
    const std::string file = shift == std::complex<double>(0.0, 0.0) ? "old-at-zero.sol" : "old-at-map.sol";
    ClearModel();
    SetModelOrigin(0.0, 0.0);
    std::vector<std::string> lines = aquifer;
    for (const std::string& line : MovedBy(c.lines, shift)) lines.push_back(line);
    lines.insert(lines.end(), {"SAVE", "S", file});
    host::Host().console.clear();
    // Every line taken (typed far from the fixed origin, the model is said to be held in singles).
    for (const std::string& line : Session(lines))
      ASSERT_TRUE(line.find("+++") == std::string::npos || line.rfind(kFarFromOrigin1, 0) == 0 ||
                  line.rfind(kFarFromOrigin2, 0) == 0)
          << line;
    ASSERT_GT(ModelPositionsHeld().count, 0);
    ASSERT_EQ(ReadFile(file.c_str()).find(std::string("ORGN")), std::string::npos);
    ClearModel();
    host::Host().console.clear();
    const std::vector<std::string> out = Session({"READ", "S", file, "SOLV"});
    ASSERT_TRUE(Has(out, "SOLUTION FILE HAS BEEN READ"));
    EXPECT_TRUE(ModelOrigin.fixed);
    EXPECT_TRUE(ModelOriginIsZero());
    const bool far = shift != std::complex<double>(0.0, 0.0);
    EXPECT_EQ(CountLines(out, "+++THE FILE HAS NO MODEL ORIGIN: ITS POSITIONS ARE SINGLE PRECISION+++"), far ? 1 : 0);
    std::int32_t said = 0;
    for (const std::string& line : out) said += line.rfind(kFarFromOrigin1, 0) == 0 ? 1 : 0;
    EXPECT_EQ(said, far ? 1 : 0);
    EXPECT_EQ(CountLines(out, "+++ARE HELD TO ABOUT  2.50E-01 M ONLY (SINGLE PRECISION)+++"), far ? 1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, OldFile,
    testing::Values(
        OldFileCase{"wells", {"GIVE", "UNIF 0.5 30", "RETU", "REFE", "@-1500 0 45", "RETU", "WELL", "HEAD",
                              "@12.5 -7.25 30 0.3", "RETU"}},
        OldFileCase{"line_sinks", {"LINE", "HEAD", "@500 -400 @520 -20 42", "RETU"}},
        OldFileCase{"pond", {"GIVE", "POND", "@600 -400 10 0.01", "RETU"}},
        OldFileCase{"rain", {"GIVE", "RAIN 0.0005 @-100 -200 400 300 20", "RETU"}},
        OldFileCase{"reference_point", {"REFE", "@1000 0 50", "RETU"}},
        OldFileCase{"polygon", {"POLY", "INPUT SQ", "@-60 40", "@-50 40", "@-50 50", "@-60 50", "RETU"}},
        OldFileCase{"area_element", {"AREL", "GIVE", "@10 10 @30 10 @30 25 @10 25 0.0005", "RETU"}},
        OldFileCase{"double_root", {"DROO", "IMPE", "@0 -100 @0 100", "RETU"}},
        OldFileCase{"strings", {"STRING", "INPU LINE", "CU", "@0 300", "@10 300", "@20 300", "RETURN", "RETU"}},
        OldFileCase{"density_point", {"VDEN", "INPU", "@0 0 5 1010", "RETU", "RETU"}}),
    [](const testing::TestParamInfo<OldFileCase>& info) { return std::string(info.param.name); });

// A file written before the origin record that holds no position (a template of aquifer values and
// a window) fixes nothing: the model typed after it at map coordinates is held from the nearest whole
// kilometre, and the file's window keeps its place.
TEST(OriginRecord, AnOldFileWithoutPositionsLeavesTheOriginFree) {
  ClearModel();
  SetModelOrigin(0.0, 0.0);
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "WIND -100 -100 100 100", "SAVE", "S", "template.sol"});
  ASSERT_EQ(ReadFile("template.sol").find(std::string("ORGN")), std::string::npos);
  ClearModel();
  Session({"READ", "S", "template.sol"});
  EXPECT_FALSE(ModelOrigin.fixed);
  const std::vector<std::string> out = Session({"WELL", "GIVE", "450100.3 5700200.7 100 0.3", "RETU"});
  for (const std::string& line : out) EXPECT_EQ(line.find("+++"), std::string::npos) << line;
  EXPECT_TRUE(ModelOrigin.fixed);
  EXPECT_EQ(ModelOrigin.x, 450000.0);
  EXPECT_EQ(ModelOrigin.y, 5700000.0);
  EXPECT_EQ(FromModelX(PlotWindow.X1), -100.0);
  EXPECT_EQ(FromModelY(PlotWindow.Y2), 100.0);
}

// [SECTION] Text exports
double Number(const std::string& word) {
  double v = 0.0;
  std::from_chars(word.data(), word.data() + word.size(), v);
  return v;
}

std::vector<std::vector<std::string>> Words(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word[0] == '+' ? word.substr(1) : word);
    lines.push_back(w);
  }
  return lines;
}

class ExportsAtMapCoordinates : public testing::TestWithParam<std::complex<double>> {};

// WRIT, SWRI and AWRI write every node where it was computed: origin + grid line, read back as the
// position held; AWRI writes dx and dy when the rows are spaced otherwise than the columns (here
// 500 and 740) and one cellsize when they are not.
TEST_P(ExportsAtMapCoordinates, NodePositionsReadBackAsHeld) {
  const std::complex<double> o = GetParam();
  Model();
  Session({"WIND -1000 -1000 1000 1000"});
  SetModelOrigin(o.real(), o.imag());
  // A square window first: one cellsize.
  Session({"GRID", "GRID 4", "GRID", "AWRI", "GRID", "b.asc", "RETU", "RETU"});
  const auto square = Words(ReadFile("b.asc"));
  EXPECT_EQ(square[4][0], "cellsize");
  EXPECT_EQ(Number(square[4][1]), 500.0);
  EXPECT_EQ(Number(square[2][1]), o.real() - 1250.0);
  EXPECT_EQ(Number(square[3][1]), o.imag() - 1250.0);
  // A window off the round numbers, 2000 x 740: 5 x 2 nodes 500 and 740 apart.
  PlotWindow.X1 = -1000.25f;
  PlotWindow.Y1 = -370.5f;
  PlotWindow.X2 = 999.75f;
  PlotWindow.Y2 = 369.5f;
  Session({"GRID", "GRID 4", "GRID", "WRIT", "x.xyz", "SWRI", "GRID", "s.grd", "RETU", "AWRI", "GRID", "a.asc", "RETU", "RETU"});
  const std::int32_t nx = PlotWindow.NX, ny = PlotWindow.NY;
  ASSERT_EQ(nx, 5);
  ASSERT_EQ(ny, 2);
  auto X = [](std::int32_t i) { return GridLines.GridLineX(i); };
  auto Y = [](std::int32_t j) { return GridLines.GridLineY(j); };
  // WRIT: x y value, y fastest.
  const auto xyz = Words(ReadFile("x.xyz"));
  ASSERT_EQ(xyz.size(), static_cast<std::size_t>(nx * ny));
  for (std::int32_t i = 1; i <= nx; ++i)
    for (std::int32_t j = 1; j <= ny; ++j) {
      const auto& w = xyz[static_cast<std::size_t>((i - 1) * ny + (j - 1))];
      EXPECT_EQ(static_cast<float>(Number(w[0]) - o.real()), X(i)) << w[0];
      EXPECT_EQ(static_cast<float>(Number(w[1]) - o.imag()), Y(j)) << w[1];
    }
  // SWRI: xmin xmax, ymin ymax.
  const auto surfer = Words(ReadFile("s.grd"));
  EXPECT_EQ(static_cast<float>(Number(surfer[2][0]) - o.real()), X(1));
  EXPECT_EQ(static_cast<float>(Number(surfer[2][1]) - o.real()), X(nx));
  EXPECT_EQ(static_cast<float>(Number(surfer[3][0]) - o.imag()), Y(1));
  EXPECT_EQ(static_cast<float>(Number(surfer[3][1]) - o.imag()), Y(ny));
  // AWRI: the corner half a cell outside the south-west node, dx and dy.
  const auto raster = Words(ReadFile("a.asc"));
  ASSERT_EQ(raster[4][0], "dx");
  ASSERT_EQ(raster[5][0], "dy");
  const double dx = Number(raster[4][1]), dy = Number(raster[5][1]);
  EXPECT_NEAR(dx, 500.0, 1e-3);
  EXPECT_NEAR(dy, 740.0, 1e-3);
  EXPECT_NEAR(Number(raster[2][1]) + dx / 2 - o.real(), X(1), 1e-3);
  EXPECT_NEAR(Number(raster[3][1]) + dy / 2 - o.imag(), Y(1), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(MapOrigins, ExportsAtMapCoordinates, testing::ValuesIn(kOrigins));

// [SECTION] The working folder
// Files of the user's at the names the program once used for itself stay as they are, whatever the
// program reads, saves, grids or traces; a file named so is read and saved as any other.
TEST(WorkingFolder, NamesOnceUsedForScratchAreTheUsers) {
  WriteFile("notes.txt", "my notes");
  ASSERT_EQ(symlink("notes.txt", "SLKEEP.DAT"), 0);
  WriteFile("mldflt.ra", "a user's raster");
  WriteFile("MLDFLT.GRD", "a user's grid");
  WriteFile("bad.sol", "not a solution file\n");
  Model();
  const std::vector<double> heads = Heads();
  Session({"SAVE", "S", "m.sol"});
  EXPECT_TRUE(Has(Session({"READ", "S", "bad.sol", "R"}), "THE MODEL IN MEMORY BEFORE THE READ HAS BEEN RESTORED"));
  Session({"READ", "S", "m.sol", "GRID", "GRID 10", "SAVE", "G", "g.grd", "TRAC", "RETU"});
  EXPECT_EQ(Heads(), heads);
  char target[64] = {};
  ASSERT_GT(readlink("SLKEEP.DAT", target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "notes.txt");
  EXPECT_EQ(ReadFile("notes.txt"), "my notes");
  EXPECT_EQ(ReadFile("mldflt.ra"), "a user's raster");
  EXPECT_EQ(ReadFile("MLDFLT.GRD"), "a user's grid");
  // A solution file under the old snapshot name is read and stays.
  ASSERT_EQ(unlink("SLKEEP.DAT"), 0);
  Session({"SAVE", "S", "SLKEEP.DAT"});
  ClearModel();
  EXPECT_TRUE(Has(Session({"READ", "S", "SLKEEP.DAT"}), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_EQ(Heads(), heads);
  EXPECT_TRUE(Exists("SLKEEP.DAT"));
  // Nothing of the program's own is left in the folder.
  for (const char* name : {"mldflt.ra", "MLDFLT.GRD"}) std::remove(name);
  Session({"GRID", "GRID 10", "TRAC", "RETU"});
  EXPECT_FALSE(Exists("mldflt.ra"));
  EXPECT_FALSE(Exists("MLDFLT.GRD"));
}

// A read that cannot keep the model first (its private file cannot be written: here a file-size
// limit) is refused before anything changes, in words.
TEST(WorkingFolder, AReadThatCannotKeepTheModelIsRefusedFirst) {
  Model(900.0);
  Session({"SAVE", "S", "other.sol"});
  ClearModel();
  Model();
  const std::vector<double> heads = Heads();
  std::vector<std::string> out;
  {
    testing_support::FileSizeLimit limit(4096);
    out = Session({"READ", "S", "other.sol", "R"});
  }
  EXPECT_TRUE(Has(out, "+++THE MODEL IN MEMORY CANNOT BE KEPT DURING A READ; FILE NOT READ+++"));
  EXPECT_TRUE(Has(out, "+++THE MODEL IN MEMORY IS UNCHANGED+++"));
  EXPECT_FALSE(Has(out, "SOLUTION FILE HAS BEEN READ"));
  EXPECT_EQ(Heads(), heads);
}

// A named pipe (or any file that cannot be read twice) is refused at once, the model kept.
TEST(WorkingFolder, APipeIsRefusedAtOnce) {
  Model();
  const std::vector<double> heads = Heads();
  ASSERT_EQ(mkfifo("pipe.sol", 0644), 0);
  // Without the refusal the read waits for ever: the alarm ends the test then.
  alarm(240);
  for (const char* kind : {"S", "B", "G", "D"}) {
    const std::vector<std::string> out = Session({"READ", kind, "pipe.sol", "R"});
    EXPECT_TRUE(Has(out, "+++ONLY A REGULAR FILE CAN BE READ (NOT A PIPE OR A DEVICE); NOTHING READ+++")) << kind;
  }
  alarm(0);
  EXPECT_EQ(Heads(), heads);
}

// A solution file holds the grid's description but not its values: after READ S the grid writers
// write nothing and say so, whatever grid the model before had; a grid computed again is written.
TEST(WorkingFolder, ASolutionReadLeavesNoGridValues) {
  Model(900.0);
  Session({"GRID", "GRID 10", "SAVE", "S", "b.sol"});
  ClearModel();
  Model();
  Session({"GRID", "GRID 10"});
  Session({"READ", "S", "b.sol"});
  for (const std::vector<std::string>& save :
       {std::vector<std::string>{"SAVE", "G", "g.grd"}, {"SAVE", "B", "g.grd"}, {"GRID", "WRIT", "g.grd", "RETU"}}) {
    EXPECT_TRUE(Has(Session(save), "+++THERE IS NO GRID: NO FILE WRITTEN+++")) << save[1];
    EXPECT_FALSE(Exists("g.grd")) << save[1];
  }
  EXPECT_TRUE(Has(Session({"GRID", "GRID 10", "SAVE", "G", "g.grd"}), "GRIDFILE HAS BEEN WRITTEN"));
}

// Text grids (the program's own exports and what GDAL writes of them) are named as not grid files
// of this program, for READ GRID and DIFGRID; the grid stays as it was.
TEST(WorkingFolder, TextGridsAreNamedNotGridFilesOfThisProgram) {
  Model();
  Session({"GRID", "GRID 10", "GRID", "AWRI", "GRID", "a.asc", "RETU", "SWRI", "GRID", "s.grd", "RETU", "RETU"});
  WriteFile("gdal.asc", "NCOLS 11\nNROWS 9\nXLLCORNER -1100\nYLLCORNER -840\nCELLSIZE 200\nNODATA_VALUE -9999\n1 2 3\n");
  WriteFile("gsag.grd", "DSAA\r\n11 9\r\n-1000 1000\r\n-740 740\r\n1 2\r\n");
  const std::vector<float> before(Store(), Store() + PlotWindow.NX * PlotWindow.NY);
  for (const char* name : {"a.asc", "s.grd", "gdal.asc", "gsag.grd"}) {
    // A failed READ GRID asks again (R leaves); DIFGRID leaves the menu.
    for (const char* kind : {"G", "D"}) {
      std::vector<std::string> lines = {"READ", kind, name};
      if (kind[0] == 'G') lines.push_back("R");
      const std::vector<std::string> out = Session(lines);
      EXPECT_TRUE(Has(out, "+++FILE IS NOT A GRID FILE OF THIS PROGRAM; GRID NOT CHANGED+++")) << kind << name;
    }
    EXPECT_EQ(std::vector<float>(Store(), Store() + PlotWindow.NX * PlotWindow.NY), before) << name;
  }
}

}  // namespace workingfolder_test
}  // namespace engine
