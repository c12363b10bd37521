// The wrappers of the engine's routines: the only front-end source that includes engine headers.
//
// Index:
//   [SECTION] Adaptation helpers
//   [SECTION] Engine entry and command shell
//   [SECTION] Numerics and layer state
//   [SECTION] Aquifer model and basic elements
//   [SECTION] System assembly
//   [SECTION] Curvilinear strings and double-root elements
//   [SECTION] Area elements and aquitards
//   [SECTION] Variable-strength area elements
//   [SECTION] Well area elements
//   [SECTION] Variable density
//   [SECTION] Tracing
//   [SECTION] Plots, grids and files
#include "gui/core/EngineRoutines.hpp"

#include <algorithm>
#include <array>

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/given.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/main/entry.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varel.hpp"
#include "engine/warel/warel.hpp"
#include "gui/core/Assert.hpp"
#include "gui/core/Misc.hpp"

namespace aem {

// [SECTION] Adaptation helpers
namespace {

// A bool handed to the engine: a word holding 0 or 1 (the engine tests bit 0).
engine::Lf Word(bool b) { return b ? 1 : 0; }
// An engine truth word read by its whole word.
bool WholeWord(engine::Lf v) { return v != 0; }
// An engine truth word read by its low byte.
bool LowByte(engine::Lf v) { return static_cast<std::uint8_t>(v) != 0; }

// A text handed to the engine as an I-string of kIStringInCapacity characters (cut, after the
// "Error" message, when longer).
struct IStringIn {
  // The braces zero the whole array, so any word that ToIString does not write reads as 0 and not
  // as leftover stack contents.
  std::array<std::int32_t, kIStringInCapacity> codes{};
  // Goes into ToIString as the room in codes and is handed to the engine afterwards as the text's
  // length, so it must hold the capacity before the constructor body runs. The default initialiser
  // sees to that.
  std::int32_t count = kIStringInCapacity;
  // Explicit, so that a string is not turned into this large array unnoticed. The codes live
  // inside the object: a pointer from codes.data() is good only while the IStringIn itself exists,
  // which is why callers hold it in a named local.
  explicit IStringIn(std::string_view text) { ToIString(text, codes.data(), count); }
};

}  // namespace

// [SECTION] Engine entry and command shell
void ENGguisetup(bool setup, bool initialize) {
  // The two flags exclude each other, since one call hands over one mode. Were both to get past
  // the assertion, setup would win because it is tested first.
  AEM_ASSERT(!(setup && initialize));
  // Neither flag set means an ordinary run: (false, false) gives kModeRun, (true, false)
  // kModeSetup and (false, true) kModeInitialise.
  std::int32_t mode = engine::kModeRun;
  if (setup) {
    mode = engine::kModeSetup;
  } else if (initialize) {
    mode = engine::kModeInitialise;
  }
  engine::guisetup(mode);
}
void ENGemptyentry() { engine::EmptyEntry(); }
void ENGcloseconsoleunits() { engine::CloseRunFiles(); }
// The choice between LowByte and WholeWord matters for each routine: a word of 256 has a zero low
// byte, so LowByte gives false where WholeWord gives true. Keep the reader that a wrapper has; the
// two agree only while the upper bytes follow the low one.
bool ENGanswerawaited() { return LowByte(engine::AnswerAwaited()); }
void ENGtrace() { engine::Trace(); }
void ENGtraceresults() { engine::TraceResults(); }
void ENGtracesection() { engine::TraceSection(); }
// The answer is tested by its whole word here, unlike most truth words in these wrappers. report
// travels the other way, as a word of 0 or 1.
bool ENGchecklayersinitialized(bool report) { return WholeWord(engine::CheckLayersInitialized(Word(report))); }
std::int32_t ENGlayersinitialized() { return engine::LayersInitialized(); }
void ENGdrawallelements(std::int32_t layer) { engine::DrawAllElements(layer); }
// The codes go straight into the caller's array and length is a reference, so whatever length
// holds before the call reaches the engine too. Nothing is checked or terminated here.
void ENGfileprefix(std::int32_t* codes, std::int32_t category, std::int32_t& length) {
  engine::FilePrefix(codes, category, length);
}
void ENGputstringparameter(const std::int32_t* codes, std::int32_t length) {
  engine::PutStringParameter(codes, length);
}
// The engine's routine works on single-precision contour values while the front end keeps doubles,
// so the three values go through float copies. The integers are bound directly and show any change
// at once.
void ENGplotcontours(std::int32_t& useDefault, std::int32_t& levels, double& start, double& step, double& end,
                     std::int32_t& failed, std::int32_t& valuesGiven) {
  // Narrowing rounds to about seven significant digits: a start of 0.1 becomes 0.100000001490116.
  // The engine is given these copies and not the caller's doubles.
  float s = static_cast<float>(start);
  float d = static_cast<float>(step);
  float e = static_cast<float>(end);
  engine::PlotContours(useDefault, levels, s, d, e, failed, valuesGiven);
  // Copied back without looking at failed, so the caller's doubles hold the rounded singles after
  // every call, even where the engine changed nothing. Do not compare them with the values handed
  // in by exact equality.
  start = s;
  step = d;
  end = e;
}
void ENGreadgrid(std::string_view fileName) {
  // A named local keeps the code array alive until the engine returns. Its count is the length
  // after any cut, not the length of fileName.
  const IStringIn name(fileName);
  engine::ReadGrid(name.codes.data(), name.count);
}
void ENGwritegrid(std::string_view fileName) {
  // The same conversion as in ENGreadgrid, so a name that is cut is cut alike for writing and for
  // reading.
  const IStringIn name(fileName);
  engine::WriteGrid(name.codes.data(), name.count);
}
void ENGreadgridraster() { engine::ReadGridRaster(); }
void ENGsetgridincrements() { engine::SetGridIncrements(); }
// layer is a reference, so the engine can put another number in the caller's variable; read it
// again after the call. ask and notify are inputs only, each turned into a word.
void ENGsetactivelayer(std::int32_t& layer, bool ask, bool notify) {
  engine::SetActiveLayer(layer, Word(ask), Word(notify));
}
// upper is handed over as the caller's own word, not through Word, and can come back changed. Only
// notify is a plain input flag.
void ENGsetleakageboundary(std::int32_t& upper, bool notify) { engine::SetLeakageBoundary(upper, Word(notify)); }
std::complex<double> ENGheldmapposition(std::complex<double> position) { return engine::HeldMapPosition(position); }
void ENGresetmodel() { engine::ResetModel(); }
void ENGsetupdensity() { engine::SetupDensity(); }
void ENGsetupvarels() { engine::SetupVarels(); }
void ENGsetupwarels() { engine::SetupWarels(); }
// flag is a reference to the caller's word, so it needs a value before the call and may hold
// another one after it.
void ENGsolveatardpoints(std::int32_t& flag) { engine::SolveAtardPoints(flag); }
// z goes first and the two reference points after it. All three have one type, so the compiler
// does not notice swapped arguments; ENGzglobalvalue keeps the same order.
std::complex<double> ENGzlocalvalue(const std::complex<double>& z, const std::complex<double>& z1,
                                    const std::complex<double>& z2) {
  std::complex<double> result(0.0, 0.0);
  result = engine::ZLocalValue(z, z1, z2);
  return result;
}
std::complex<double> ENGzglobalvalue(const std::complex<double>& Z, const std::complex<double>& z1,
                                     const std::complex<double>& z2) {
  std::complex<double> result(0.0, 0.0);
  result = engine::ZGlobalValue(Z, z1, z2);
  return result;
}
// The parameter t leads, then G and dymima, and the two points come last. ENGcuarcnearpoint takes
// the points before G and dymima, so an argument list cannot be copied from one to the other.
std::complex<double> ENGcuarcpointvalue(double t, const std::complex<double>& G, double dymima,
                                        const std::complex<double>& z1, const std::complex<double>& z2) {
  std::complex<double> result(0.0, 0.0);
  result = engine::CuArcPointValue(t, G, dymima, z1, z2);
  return result;
}
// n and a go over unchecked, so the array must be as long as the engine's routine reads for that
// n. The coefficients are const and stay as they were.
std::complex<double> ENGhornercdvalue(int n, const std::complex<double>* a, const std::complex<double>& z) {
  std::complex<double> result(0.0, 0.0);
  result = engine::HornerCDValue(n, a, z);
  return result;
}
// Takes the same argument list as ENGhornercdvalue, so a call to the wrong one of the two still
// compiles.
std::complex<double> ENGlaurentcderivvalue(int n, const std::complex<double>* a, const std::complex<double>& z) {
  std::complex<double> result(0.0, 0.0);
  result = engine::LaurentCDerivValue(n, a, z);
  return result;
}
std::complex<double> ENGdilogvalue(const std::complex<double>& z, int f) {
  std::complex<double> result(0.0, 0.0);
  result = engine::DilogValue(z, f);
  return result;
}

// [SECTION] Numerics and layer state
std::int32_t ENGactivelayer() { return engine::ActiveLayer(); }
// Keeps just the low byte of the boundary word: 1 stays 1, but 257 would also give 1 and -1 would
// give 255. A caller must not look for negative values in the result.
std::uint8_t ENGleakageboundary() { return static_cast<std::uint8_t>(engine::LeakageBoundary()); }
bool ENGlfupperboundary() { return LowByte(engine::LfUpperBoundary()); }
void ENGdiloginit() { engine::DilogInit(); }
// s is read only; out receives the result and work is a second array that the caller must supply.
// No array size is passed beside N and M, so both must be large enough for those two numbers
// before the call.
void ENGlinefarfieldcoefs(int N, int M, const std::complex<double>* s, const std::complex<double>& x,
                          const std::complex<double>& F, const std::complex<double>& zc, const std::complex<double>& z1,
                          const std::complex<double>& z2, std::complex<double>* out, double R,
                          std::complex<double>* work) {
  engine::LineFarFieldCoefs(N, M, s, x, F, zc, z1, z2, out, R, work);
}
// a is the input series and c the output, both owned by the caller. n is not tested against the
// length of either.
void ENGserieslog(int n, const double* a, double* c) { engine::SeriesLog(n, a, c); }
// The exponent comes first, ahead of the two counts. As in ENGserieslog, a is const and c is
// written, with no length check on this side.
void ENGseriespower(double beta, int n, int m, const double* a, double* c) { engine::SeriesPower(beta, n, m, a, c); }

// [SECTION] Aquifer model and basic elements
void ENGaqaddproperty(std::int32_t kind, std::int32_t layer, std::int32_t zone, double value,
                      std::complex<double> position) {
  engine::AqAddProperty(kind, layer, zone, value, position);
}
std::int32_t ENGaqaddzone(std::int32_t layer, std::int32_t polygon) { return engine::AqAddZone(layer, polygon); }
bool ENGaqchanged() { return LowByte(engine::AqChanged()); }
// The word goes over as given and not through Word. Callers should keep to 0 and 1, since
// ENGaqchanged looks at the low byte alone and a flag word of 256 would read as false.
void ENGaqsetchanged(std::int32_t changed) { engine::AqSetChanged(changed); }
void ENGaqclearzones() { engine::AqClearZones(); }
// The five results stand in the same order as the inputs of ENGaqputlayer, so a layer can be read,
// altered in one value and handed back with the others unchanged, setFlag included.
void ENGaqgetlayer(std::int32_t layer, double& base, double& conductivity, double& thickness, double& porosity,
                   std::int32_t& setFlag) {
  engine::AqGetLayer(layer, base, conductivity, thickness, porosity, setFlag);
}
void ENGaqputlayer(std::int32_t layer, double base, double conductivity, double thickness, double porosity,
                   std::int32_t setFlag) {
  engine::AqPutLayer(layer, base, conductivity, thickness, porosity, setFlag);
}
// The index i stands in the middle, after three results and before two more. It is passed by value
// and is the sole input of the call.
void ENGaqgetproperty(std::int32_t& kind, std::int32_t& layer, std::int32_t& polygon, std::int32_t i, double& value,
                      std::complex<double>& position) {
  engine::AqGetProperty(kind, layer, polygon, i, value, position);
}
std::int32_t ENGaqmaxproperties() { return engine::AqMaxProperties(); }
std::int32_t ENGaqmaxzones() { return engine::AqMaxZones(); }
std::int32_t ENGaqnumproperties() { return engine::AqNumProperties(); }
std::int32_t ENGaqpropertylayer(std::int32_t i) { return engine::AqPropertyLayer(i); }
std::int32_t ENGaqpropertypolygon(std::int32_t i) { return engine::AqPropertyPolygon(i); }
// markSet and message are handed on as plain words, and the answer is true for any nonzero word,
// even one whose low byte is 0.
bool ENGlayerbasecheck(std::int32_t markSet, std::int32_t message) {
  return WholeWord(engine::LayerBaseCheck(markSet, message));
}
std::int32_t ENGlayercount() { return engine::LayerCount(); }
std::int32_t ENGmaxlayers() { return engine::MaxLayers(); }
// Four results by reference for one layer and position. The wrapper sets no defaults, so a caller
// that needs a known value where the engine writes none must initialise the variables itself.
void ENGzonepropsat(std::int32_t layer, std::complex<double> z, double& k, double& H, double& b, double& n) {
  engine::ZonePropsAtMap(layer, z, k, H, b, n);
}
bool ENGbnchanged() { return LowByte(engine::BnChanged()); }
void ENGbnsetchanged(std::int32_t flag) { engine::BnSetChanged(flag); }
void ENGbnclear() { engine::BnClear(); }
// n is the input here, although it stands last. count and keyLength are references, so their old
// contents reach the engine, and both arrays must have room for what it writes.
void ENGbnfetchpolygon(std::complex<double>* vertices, std::int32_t& count, std::int32_t* keyChars,
                       std::int32_t& keyLength, std::int32_t n) {
  engine::BnFetchPolygon(vertices, count, keyChars, keyLength, n);
}
// Both arrays are const and their lengths go by value, so the caller's polygon and key are
// unchanged after the call. The key is given as one character code per word.
void ENGbnstorepolygon(const std::complex<double>* vertices, std::int32_t count, const std::int32_t* keyChars,
                       std::int32_t keyLength) {
  engine::BnStoreMapPolygon(vertices, count, keyChars, keyLength);
}
std::int32_t ENGbnmaxpolygons() { return engine::BnMaxPolygons(); }
std::int32_t ENGbnmaxvertices() { return engine::BnMaxVertices(); }
std::int32_t ENGbnpolygoncount() { return engine::BnPolygonCount(); }
void ENGbnupdateareas() { engine::BnUpdateAreas(); }
// The count m comes before the vertex array, the reverse of ENGbnstorepolygon.
bool ENGpointinvertexlistd(std::complex<double> z, std::int32_t m, const std::complex<double>* vertices) {
  return LowByte(engine::PointInVertexListD(z, m, vertices));
}
// zNear and dist are set by the engine, if at all. The wrapper gives them no value of its own, so
// a caller that reads them after a false answer must have initialised them.
bool ENGpointnearsegment(std::complex<double> z, std::complex<double> z1, std::complex<double> z2,
                         std::complex<double>& zNear, double& dist, double maxDist) {
  return LowByte(engine::PointNearSegment(z, z1, z2, zNear, dist, maxDist));
}
void ENGdbadd(std::int32_t layer, std::complex<double> z1, std::complex<double> z2, std::int32_t order,
              std::int32_t overspec) {
  engine::DbAdd(layer, z1, z2, order, overspec);
}
bool ENGdbchanged() { return LowByte(engine::DbChanged()); }
void ENGdbsetchanged(std::int32_t changed) { engine::DbSetChanged(changed); }
void ENGdbclear() { engine::DbClear(); }
std::int32_t ENGdbcount() { return engine::DbCount(); }
// Returns nothing: the counts per layer stay on the engine's side, and this call gives the caller
// no number.
void ENGdbcountperlayer() { engine::DbCountPerLayer(); }
std::int32_t ENGdrcount() { return engine::DrCount(); }
std::int32_t ENGmhcount() { return engine::AqNumMeasuredHeads(); }
// The answer is returned without a word reader, so the plain conversion to bool applies and any
// nonzero answer is true. label and length follow the usual pattern: an array of codes from the
// caller and a count by reference.
bool ENGdrgetelement(std::int32_t i, std::int32_t& kind, std::int32_t& layer, std::complex<double>& z1,
                     std::complex<double>& z2, std::int32_t* label, std::int32_t& length) {
  return engine::DrGetElement(i, kind, layer, z1, z2, label, length);
}
// Served by the engine's Aq routines, as is ENGmhcount, although the wrapper's name has a prefix
// of its own. The answer is converted to bool as in ENGdrgetelement.
bool ENGmhget(std::int32_t i, std::int32_t& layer, std::complex<double>& point, std::int32_t& polygon,
              std::int32_t* label, std::int32_t& length) {
  return engine::AqGetMeasuredHead(i, layer, point, polygon, label, length);
}
void ENGdbget(std::int32_t i, std::int32_t& layer, std::complex<double>& z1, std::complex<double>& z2,
              std::int32_t& order, std::int32_t& overspec) {
  engine::DbGet(i, layer, z1, z2, order, overspec);
}
void ENGdrawlinesinks(std::int32_t layer) { engine::DrawLinesinks(layer); }
std::int32_t ENGlscount() { return engine::LsCount(); }
void ENGwritelinesinkscript() { engine::WriteLinesinkScript(); }
void ENGdrawponds(std::int32_t layer) { engine::DrawPonds(layer); }
void ENGgvgetpond(std::int32_t i, std::complex<double>& centre, double& radius, double& rate) {
  engine::GvGetPond(i, centre, radius, rate);
}
void ENGgvgetrain(double& n, std::complex<double>& centre, double& a, double& b, double& angle) {
  engine::GvGetRain(n, centre, a, b, angle);
}
void ENGgvgetuniflow(std::int32_t layer, double& q0, double& angle) { engine::GvGetUniflow(layer, q0, angle); }
std::int32_t ENGgvpondcount() { return engine::GvPondCount(); }
// Any nonzero word counts as set. ENGputrfset hands its flag over as it stands, so the two work on
// plain words and not on a normalised 0 or 1.
bool ENGlfrfset(std::int32_t layer) { return WholeWord(engine::LfRfSet(layer)); }
void ENGputrfset(std::int32_t layer, std::int32_t flag) { engine::PutRfSet(layer, flag); }
bool ENGrfchanged() { return LowByte(engine::RfChanged()); }
void ENGrfsetchanged(std::int32_t changed) { engine::RfSetChanged(changed); }
// The arguments after layer match ENGrfputpoint in order: head, position, then the set word. Here
// they are results, there they are inputs.
void ENGrfgetpoint(std::int32_t layer, double& head, std::complex<double>& position, std::int32_t& set) {
  engine::RfGetMapPoint(layer, head, position, set);
}
void ENGrfputpoint(std::int32_t layer, double head, std::complex<double> position, std::int32_t set) {
  engine::RfPutPoint(layer, head, position, set);
}
// No length goes with label, so the array must hold as many words as the engine reads, even for a
// short or empty name. The position is given as separate x and y, not as one complex number.
void ENGwladd(std::int32_t layer, std::int32_t n, std::int32_t kind, double x, double y, double radius, double value,
              const std::int32_t* label) {
  engine::WlAdd(layer, n, kind, x, y, radius, value, label);
}
// The order of the last reals is discharge, start time, specific yield. They are all doubles, so a
// swapped pair compiles and would be stored under the wrong meaning.
void ENGwladdtransient(std::int32_t layer, double x, double y, double radius, double discharge, double startTime,
                       double specificYield, const std::int32_t* label) {
  engine::WlAddTransient(layer, x, y, radius, discharge, startTime, specificYield, label);
}
bool ENGwlchanged() { return LowByte(engine::WlChanged()); }
void ENGwlsetchanged(std::int32_t changed) { engine::WlSetChanged(changed); }
void ENGwlclear() { engine::WlClear(); }
std::int32_t ENGwlcountgiven() { return engine::WlCountGiven(); }
std::int32_t ENGwlcounthead() { return engine::WlCountHead(); }
std::int32_t ENGwlcountmulti() { return engine::WlCountMulti(); }
std::int32_t ENGwlcounttransient() { return engine::WlCountTransient(); }
// layer and index are non-const references like the results, so the engine can overwrite them. A
// loop that relies on its counter should pass a copy, and the same holds for the other three well
// getters below.
void ENGwlgetgiven(std::int32_t& layer, std::int32_t& index, double& x, double& y, double& radius, double& discharge,
                   std::int32_t* label, std::int32_t& count) {
  engine::WlGetGiven(layer, index, x, y, radius, discharge, label, count);
}
void ENGwlgethead(std::int32_t& layer, std::int32_t& index, double& x, double& y, double& radius, double& head,
                  std::int32_t* label, std::int32_t& count) {
  engine::WlGetHead(layer, index, x, y, radius, head, label, count);
}
// nLayers stands between layer and index, so this argument list differs from ENGwlgetgiven in its
// second place and not just at the end.
void ENGwlgetmulti(std::int32_t& layer, std::int32_t& nLayers, std::int32_t& index, double& x, double& y,
                   double& radius, double& discharge, std::int32_t* label, std::int32_t& count) {
  engine::WlGetMulti(layer, nLayers, index, x, y, radius, discharge, label, count);
}
// Reads back what ENGwladdtransient takes, with index added after layer and the label's length at
// the end.
void ENGwlgettransient(std::int32_t& layer, std::int32_t& index, double& x, double& y, double& radius,
                       double& discharge, double& startTime, double& specificYield, std::int32_t* label,
                       std::int32_t& count) {
  engine::WlGetTransient(layer, index, x, y, radius, discharge, startTime, specificYield, label, count);
}
std::int32_t ENGwlmaxwells() { return engine::WlMaxWells(); }

// [SECTION] System assembly
void ENGsolinit() { engine::SolInit(); }
void ENGgettime(double& time, double& stepLength, std::int32_t& steps) {
  engine::TimeSettings(time, stepLength, steps);
}

// [SECTION] Curvilinear strings and double-root elements
bool ENGcuarcnearpoint(const std::complex<double>& p, const std::complex<double>& z1, const std::complex<double>& z2,
                       const std::complex<double>& G, double dymima, std::complex<double>& point, double& distance,
                       double tolerance) {
  return LowByte(engine::CuArcNearPoint(p, z1, z2, G, dymima, point, distance, tolerance));
}
// The second argument is z3 and the third z2, and they are handed on in just that order. Putting
// them in numeric order would compile, as all three have one type, but would give the engine a
// different arc.
void ENGcuarcthroughpoint(const std::complex<double>& z1, const std::complex<double>& z3,
                          const std::complex<double>& z2, std::complex<double>& G, double& dymima, double& alpha,
                          double& beta) {
  engine::CuArcThroughPoint(z1, z3, z2, G, dymima, alpha, beta);
}
bool ENGcuchanged() { return LowByte(engine::CuChanged()); }
void ENGcusetchanged(std::int32_t changed) { engine::CuSetChanged(changed); }
std::int32_t ENGcugetgeomstring(std::int32_t s) { return engine::CuGetGeomString(s); }
std::int32_t ENGcumaxbc() { return engine::CuMaxBc(); }
std::int32_t ENGcumaxnodes() { return engine::CuMaxNodes(); }
std::int32_t ENGcumaxstrings() { return engine::CuMaxStrings(); }
void ENGcureset() { engine::CuReset(); }
// The values from z to sepHead have the same order as in ENGlfcusetbc, so a boundary condition can
// be read here and set there. The setter takes no s or n, however, so the place is not part of
// what it is told.
void ENGcusendbc(std::int32_t s, std::int32_t n, std::complex<double>& z, double& resistance1, double& resistance2,
                 double& width, double& porosity, double& transmissivity, double& discharge, double& head,
                 double& sepHead) {
  engine::CuSendBc(s, n, z, resistance1, resistance2, width, porosity, transmissivity, discharge, head, sepHead);
}
// order and overspec are results for the pair s and n. ENGlfcusetelement takes n and these two
// values but no s.
void ENGcusendelement(std::int32_t s, std::int32_t n, std::int32_t& order, double& overspec) {
  engine::CUSENDELEMENT(s, n, order, overspec);
}
// The number comes back through the reference, not as a return value as in the other counting
// wrappers.
void ENGcusendnumstr(std::int32_t& count) { engine::CUSENDNUMSTR(count); }
void ENGcusendstr(std::int32_t s, std::int32_t& geomString, std::int32_t& type, std::int32_t& layer,
                  double& totalDischarge, std::int32_t& numBc, std::int32_t& numCp) {
  engine::CUSENDSTR(s, geomString, type, layer, totalDischarge, numBc, numCp);
}
std::int32_t ENGdirectionsector(const std::complex<double>& z1, const std::complex<double>& z2,
                                const std::complex<double>& a, const std::complex<double>& b) {
  return engine::DirectionSector(z1, z2, a, b);
}
void ENGdrdraw(std::int32_t layer) { engine::DrDraw(layer); }
bool ENGlfangleatend(const std::complex<double>& p, const std::complex<double>& z1, const std::complex<double>& z2,
                     double limit) {
  return LowByte(engine::LfAngleAtEnd(p, z1, z2, limit));
}
// The three ENGlfcugenerate wrappers do not report alike: this one and ENGlfcugenerateelements
// return an answer that the caller can test, while ENGlfcugenerategiven returns nothing.
bool ENGlfcugeneratecon() { return LowByte(engine::LFCUGENERATECON()); }
bool ENGlfcugenerateelements(std::int32_t order, double overspec) {
  return LowByte(engine::LfCuGenerateElements(order, overspec));
}
void ENGlfcugenerategiven() { engine::LfCuGenerateGiven(); }
// z is a non-const reference although it is an input, so the caller needs a variable for it and
// should not count on its old value afterwards. The eight reals go by value.
bool ENGlfcusetbc(std::complex<double>& z, double resistance1, double resistance2, double width, double porosity,
                  double transmissivity, double discharge, double head, double sepHead) {
  return LowByte(
      engine::LfCuSetBcMap(z, resistance1, resistance2, width, porosity, transmissivity, discharge, head, sepHead));
}
bool ENGlfcusetelement(std::int32_t n, std::int32_t order, double overspec) {
  return LowByte(engine::LFCUSETELEMENT(n, order, overspec));
}
bool ENGlfcusetstr(std::int32_t geomString, std::int32_t type, std::int32_t layer, double totalDischarge) {
  return LowByte(engine::LFCUSETSTR(geomString, type, layer, totalDischarge));
}
bool ENGlfcusetstrengthflags() { return LowByte(engine::LFCUSETSTRENGTHFLAGS()); }
// The tested point p stands between the two ends here, while ENGlfpastsegmentend and
// ENGlfangleatend take it first. All are complex numbers, so a wrong order goes unnoticed at
// compile time.
bool ENGlfnearsegment(const std::complex<double>& z1, const std::complex<double>& p, const std::complex<double>& z2) {
  return LowByte(engine::LfNearSegment(z1, p, z2));
}
bool ENGlfpastsegmentend(const std::complex<double>& p, const std::complex<double>& z1, const std::complex<double>& z2,
                         std::complex<double>& foot) {
  return LowByte(engine::LfPastSegmentEnd(p, z1, z2, foot));
}
// The key goes over with its length, so it needs no ending zero code. open is a plain word and not
// a bool turned by Word.
bool ENGstraddstring(const std::int32_t* keyText, std::int32_t keyLength, std::int32_t open) {
  return LowByte(engine::StrAddString(keyText, keyLength, open));
}
bool ENGstrchanged() { return LowByte(engine::StrChanged()); }
void ENGstrsetchanged(std::int32_t changed) { engine::StrSetChanged(changed); }
// There are two results: the return value and count. The wrapper hands both on without comparing
// them, so a caller must know which one it means to use.
std::int32_t ENGstrcount(std::int32_t& count) { return engine::StrCount(count); }
std::int32_t ENGstrgetinfo(std::int32_t s, std::int32_t* keyText, std::int32_t& keyLength, std::int32_t& open,
                           double& tolerance, std::int32_t& segments) {
  return engine::StrGetInfo(s, keyText, keyLength, open, tolerance, segments);
}
// s and q are the inputs; the four references after them are results, in the order in which
// ENGstringread takes its own tip, start, end and anchor.
void ENGstrgetsegment(std::int32_t s, std::int32_t q, std::int32_t& tip, std::complex<double>& start,
                      std::complex<double>& end, std::complex<double>& anchor) {
  engine::StrGetSegment(s, q, tip, start, end, anchor);
}
void ENGstringclear() { engine::StringClear(); }
// end is const, but start and anchor are not: the engine can change those two, so pass copies
// where the original points are still needed.
bool ENGstringread(std::int32_t tip, std::complex<double>& start, const std::complex<double>& end,
                   std::complex<double>& anchor) {
  return LowByte(engine::StringReadMap(tip, start, end, anchor));
}
std::int32_t ENGstrmaxnodes() { return engine::StrMaxNodes(); }
std::int32_t ENGstrmaxstrings() { return engine::StrMaxStrings(); }

// [SECTION] Area elements and aquitards
void ENGaraddelement(std::int32_t kind, std::int32_t layer, std::int32_t side, std::int32_t boundary,
                     const double* controlPoint, const double* z1, const double* z2, const double* z3, const double* z4,
                     double porosity, double thickness, double resistance, double resistance2, double switchHead,
                     double head, double head2, double strength, const std::int32_t* label) {
  engine::ArAddElement(kind, layer, side, boundary, controlPoint, z1, z2, z3, z4, porosity, thickness, resistance,
                       resistance2, switchHead, head, head2, strength, label);
}
void ENGarclear() { engine::ArClear(); }
std::int32_t ENGarcountgiven() { return engine::ArCountGiven(); }
std::int32_t ENGarcountleak() { return engine::ArCountLeak(); }
std::int32_t ENGarcountmres() { return engine::ArCountMRes(); }
std::int32_t ENGarcountres() { return engine::ArCountRes(); }
// From controlPoint to strength the order is that of ENGaraddelement, here as results. kind is the
// one argument by value; n is a reference and can be changed like the rest, so keep a loop counter
// apart from it.
void ENGargetelement(std::int32_t kind, std::int32_t& layer, std::int32_t& top, std::int32_t& boundary, std::int32_t& n,
                     double* controlPoint, double* z1, double* z2, double* z3, double* z4, double& porosity,
                     double& thickness, double& resistance, double& resistance2, double& switchHead, double& head,
                     double& head2, double& strength, std::int32_t* label, std::int32_t& labelLength) {
  engine::ArGetElement(kind, layer, top, boundary, n, controlPoint, z1, z2, z3, z4, porosity, thickness, resistance,
                       resistance2, switchHead, head, head2, strength, label, labelLength);
}
std::int32_t ENGarmaxelements() { return engine::ArMaxElements(); }
// The two node arguments are accepted but not handed on, so the result does not depend on them.
// The engine gets a, the caller's variable unused, the array w and the count n; w must have room
// for what is written for n.
void ENGfillmultiples(const std::complex<double>& /*node1*/, const std::complex<double>& /*node2*/,
                      const std::complex<double>& a, double& unused, std::complex<double>* w, const std::int32_t& n) {
  engine::FillMultiples(a, unused, w, n);
}
bool ENGarquadcentre(const double* z1, const double* z2, const double* z3, const double* z4, double* centre) {
  return LowByte(engine::ArQuadCentre(z1, z2, z3, z4, centre));
}
void ENGarsetup(std::int32_t first) { engine::ArSetup(first); }
// rowCount is the one length for both columns, so column1 and column2 must have equally many rows.
// position and label go without a length.
void ENGataddelement(std::int32_t kind, std::int32_t layer, std::int32_t side, std::int32_t bed, std::int32_t polygon,
                     const double* position, double delta, double value, const double* column1, const double* column2,
                     std::int32_t rowCount, const std::int32_t* label) {
  engine::AtAddElement(kind, layer, side, bed, polygon, position, delta, value, column1, column2, rowCount, label);
}
// The engine's routine is not used for an answer, so success is read from the polygon count. The
// result is the new count, which serves as the number of a polygon added at the end, or 0 when
// none was added.
std::int32_t ENGataddpolygon(std::int32_t layer, std::int32_t storePolygon) {
  // Must be read before the call below, since the comparison has nothing else to show that a
  // polygon was added.
  const std::int32_t before = engine::AtPolygonCount();
  engine::AtAddPolygon(layer, storePolygon);
  const std::int32_t after = engine::AtPolygonCount();
  // With 3 polygons before and 4 after, the result is 4; with 3 before and after, it is 0. A real
  // number is at least 1, so 0 cannot be mistaken for one.
  return after > before ? after : 0;
}
bool ENGatchanged() { return LowByte(engine::AtChanged()); }
void ENGatsetchanged(std::int32_t changed) { engine::AtSetChanged(changed); }
void ENGatclear() { engine::AtClear(); }
std::int32_t ENGatcounthead() { return engine::AtCountHead(); }
std::int32_t ENGatcountleak() { return engine::AtCountLeak(); }
std::int32_t ENGatcountmhead() { return engine::AtCountMHead(); }
std::int32_t ENGatcountmres() { return engine::AtCountMRes(); }
std::int32_t ENGatcountres() { return engine::AtCountRes(); }
// The arguments do not mirror ENGataddelement: the polygon comes after rowCount here but before
// position there, and the index n takes a place that the other list lacks. Both column arrays must
// have room for the rows written.
void ENGatgetelement(std::int32_t kind, std::int32_t& layer, std::int32_t& top, std::int32_t& n, double* position,
                     double& delta, double& value, double* column1, double* column2, std::int32_t& rowCount,
                     std::int32_t& storePolygon, std::int32_t* label, std::int32_t& labelLength) {
  engine::AtGetElement(kind, layer, top, n, position, delta, value, column1, column2, rowCount, storePolygon, label,
                       labelLength);
}
// The last double has no name and is ignored, so any value gives the same result. layer and
// boundary are references and can come back changed. ENGatleakage and ENGatresistance share this
// signature and treat it alike.
double ENGathead(std::int32_t& layer, std::int32_t& boundary, const std::complex<double>& point, double) {
  return engine::AtHeadMap(layer, boundary, point);
}
double ENGatleakage(std::int32_t& layer, std::int32_t& boundary, const std::complex<double>& point, double) {
  return engine::AtLeakageMap(layer, boundary, point);
}
double ENGatresistance(std::int32_t& layer, std::int32_t& boundary, const std::complex<double>& point, double) {
  return engine::AtResistanceMap(layer, boundary, point);
}
std::int32_t ENGatmaxpoints() { return engine::AtMaxPoints(); }
std::int32_t ENGatmaxpolygonnodes() { return engine::AtMaxPolygonNodes(); }
std::int32_t ENGatmaxpolygons() { return engine::AtMaxPolygons(); }
std::int32_t ENGatmheadcount(std::int32_t n) { return engine::AtMHeadCount(n); }
std::int32_t ENGatmresistancecount(std::int32_t n) { return engine::AtMResistanceCount(n); }

// [SECTION] Variable-strength area elements
std::int32_t ENGmladd(std::int32_t& kind, std::int32_t& layer, std::int32_t& side, std::int32_t& boundary,
                      std::int32_t& aquitardDefault, std::int32_t& contour, std::complex<double>& point,
                      std::int32_t& extra, double& porosity, double& thickness, double& resistance, double& a12,
                      double& a13, double& head, double& a15, double& strength, const std::int32_t* label) {
  return engine::MlAdd(kind, layer, side, boundary, aquitardDefault, contour, point, extra, porosity, thickness,
                       resistance, a12, a13, head, a15, strength, label);
}
std::int32_t ENGmladdpolygon(std::int32_t layer, std::int32_t polygon, std::int32_t side, std::int32_t kind) {
  return engine::MlAddPolygon(layer, polygon, side, kind);
}
bool ENGmlchanged() { return LowByte(engine::MlChanged()); }
void ENGmlsetchanged(std::int32_t changed) { engine::MlSetChanged(changed); }
void ENGmlclear() { engine::MlClear(); }
// Takes the place of ENGmlclear where the storage entries, counted by ENGmlnumstorage, are to
// outlast the clearing.
void ENGmlclearkeepingstorage() { engine::MlClearKeepingStorage(); }
// yield and rate are vectors that carry their own size, while label is a bare array whose used
// length comes back in length. i is by value here, unlike in the other ml getters.
bool ENGmlgetstorage(std::int32_t i, std::int32_t& layer, std::complex<double>& point, std::int32_t& polygon,
                     std::int32_t* label, std::int32_t& length, std::vector<double>& yield, std::vector<double>& rate) {
  return engine::MlGetStorage(i, layer, point, polygon, label, length, yield, rate);
}
// The four getters from here on look alike but differ in their lists: aquitardDefault stands
// between point and extra for the leaky and resistance kinds and is absent for the given and
// mresistance kinds. layer, top and i are references in each list that has them.
void ENGmlgetgiven(std::int32_t& layer, std::int32_t& top, std::int32_t& i, std::complex<double>& point,
                   std::int32_t& extra, double& strength, std::int32_t& polygon, std::int32_t* label,
                   std::int32_t& length) {
  engine::MlGetGiven(layer, top, i, point, extra, strength, polygon, label, length);
}
// Begins with boundaryOut and boundary where the other getters have layer and top. Both are plain
// integers, so an argument list copied from a neighbour needs checking by hand.
void ENGmlgetleaky(std::int32_t& boundaryOut, std::int32_t& boundary, std::int32_t& i, std::complex<double>& point,
                   std::int32_t& aquitardDefault, std::int32_t& extra, double& resistance, double& porosity,
                   std::int32_t& polygon, std::int32_t* label, std::int32_t& length) {
  engine::MlGetLeaky(boundaryOut, boundary, i, point, aquitardDefault, extra, resistance, porosity, polygon, label,
                     length);
}
// a6 to a10 are five doubles in a row that the compiler cannot tell apart; their order here must
// stay that of the engine's routine.
void ENGmlgetmresistance(std::int32_t& layer, std::int32_t& top, std::int32_t& i, std::complex<double>& point,
                         std::int32_t& extra, double& a6, double& a7, double& a8, double& a9, double& a10,
                         double& thickness, std::int32_t& polygon, std::int32_t* label, std::int32_t& length) {
  engine::MlGetMResistance(layer, top, i, point, extra, a6, a7, a8, a9, a10, thickness, polygon, label, length);
}
void ENGmlgetresistance(std::int32_t& layer, std::int32_t& top, std::int32_t& i, std::complex<double>& point,
                        std::int32_t& aquitardDefault, std::int32_t& extra, double& resistance, double& head,
                        double& thickness, std::int32_t& polygon, std::int32_t* label, std::int32_t& length) {
  engine::MlGetResistance(layer, top, i, point, aquitardDefault, extra, resistance, head, thickness, polygon, label,
                          length);
}
std::int32_t ENGmlmaxelements() { return engine::MlMaxElements(); }
std::int32_t ENGmlmaxnodes() { return engine::MlMaxNodes(); }
std::int32_t ENGmlmaxpolygons() { return engine::MlMaxPolygons(); }
std::int32_t ENGmlmaxpolygonsides() { return engine::MlMaxPolygonSides(); }
std::int32_t ENGmlmaxsides() { return engine::MlMaxSides(); }
std::int32_t ENGmlnumconst() { return engine::MlNumConst(); }
std::int32_t ENGmlnumstorage() { return engine::MlNumStorage(); }
std::int32_t ENGmlnumgiven() { return engine::MlNumGiven(); }
std::int32_t ENGmlnumleaky() { return engine::MlNumLeaky(); }
std::int32_t ENGmlnummresistance() { return engine::MlNumMResistance(); }
std::int32_t ENGmlnumresistance() { return engine::MlNumResistance(); }

// [SECTION] Well area elements
bool ENGwachanged() { return LowByte(engine::WaChanged()); }
void ENGwasetchanged(std::int32_t changed) { engine::WaSetChanged(changed); }
void ENGwaclear() { engine::WaClear(); }
// The list goes over as it is, neither sorted nor checked here for duplicates or range. An empty
// list is passed on too and is not turned into a call of ENGwaclear.
void ENGwaclearkeeping(const std::vector<std::int32_t>& kept) { engine::WaClearKeeping(kept); }
std::int32_t ENGwacount() { return engine::WaCount(); }
void ENGwasettings(double& r0, std::int32_t& m, std::int32_t& n, std::int32_t& order, std::int32_t& farTerms,
                   double& farRadius, double& overspecification) {
  engine::WaSettings(r0, m, n, order, farTerms, farRadius, overspecification);
}
// w and j select the entry and go by value; the results follow from boundary on. Test the answer
// before using them, as the wrapper presets none.
bool ENGwaget(std::int32_t w, std::int32_t j, std::int32_t& boundary, std::int32_t& layer, std::complex<double>& z,
              double& Q, double& radius, std::int32_t& polygon) {
  return LowByte(engine::WaGet(w, j, boundary, layer, z, Q, radius, polygon));
}
std::int32_t ENGwamaxpersystem() { return engine::WaMaxPerSystem(); }
// reset is the first of three integers in a row and is a plain word, not a bool, so a call with
// the integers in the wrong order still compiles.
void ENGwaput(std::int32_t reset, std::int32_t n, std::int32_t polygon, double resistance) {
  engine::WaPut(reset, n, polygon, resistance);
}
// confined is a reference amid inputs by value, so the engine can change it. The label has no
// length beside it; the array must hold all the words that the engine reads.
void ENGwasetupwell(std::int32_t layer, std::int32_t b1, std::int32_t& confined, std::complex<double> z, double Q,
                    double radius, const std::int32_t* labelCodes16) {
  engine::WaSetupWell(layer, b1, confined, z, Q, radius, labelCodes16);
}

// [SECTION] Variable density
bool ENGvdchanged() { return LowByte(engine::VdChanged()); }
void ENGvdsetchanged(std::int32_t changed) { engine::VdSetChanged(changed); }
std::int32_t ENGvdcount() { return engine::VdCount(); }
// i is a reference, so a loop should hand over a copy of its counter. The results from layer to
// suspended stand in the order that ENGvdput takes them, which lets a point be read and put back.
void ENGvdget(std::int32_t& i, std::int32_t& layer, double& x, double& y, double& density, double& z,
              std::int32_t& suspended) {
  engine::VdGet(i, layer, x, y, density, z, suspended);
}
void ENGvdput(std::int32_t layer, double x, double y, double density, double z, std::int32_t suspended) {
  engine::VdPut(layer, x, y, density, z, suspended);
}
void ENGvdreset() { engine::VdReset(); }
void ENGvdresetpoints() { engine::VdResetPoints(); }
void ENGvdwritemodel() { engine::VdWriteModel(); }

// [SECTION] Tracing
bool ENGtrcursoron() { return LowByte(engine::TrCursorOn()); }

// [SECTION] Plots, grids and files
std::int32_t ENGautoclearplot() { return engine::AutoClearPlot(); }
void ENGsetautoclearplot(bool flag) { engine::SetAutoClearPlot(Word(flag)); }
void ENGbeep() { engine::Beep(); }
void ENGcleargridsize() { engine::ClearGridSize(); }
void ENGdrawin() { engine::DRAWIN(); }
void ENGdrawmap() { engine::DrawMap(); }
void ENGsavepens() { engine::SavePens(); }
void ENGrestorepens() { engine::RestorePens(); }
void ENGendpage() { engine::EndPage(); }
std::string ENGgetgridstring() {
  // The zeros matter: they are what marks an array that the engine did not write, and the cut at
  // the first zero code below depends on them.
  std::array<std::int32_t, kIStringOutCapacity> codes{};
  // Starts at the capacity, so if the engine leaves count alone as well, the text built below
  // spans the whole zeroed array and is then cut to nothing.
  std::int32_t count = kIStringOutCapacity;
  engine::getgridstring(codes.data(), count, kIStringOutCapacity);
  // The engine leaves the array untouched when no quantity is set: no text rather than zero bytes.
  std::string text = FromIString(codes.data(), count);
  // Cuts at the first zero byte. With "ab" and two zero bytes, find gives 2 and the size drops
  // from 4 to 2; an untouched array gives 0 and so an empty text. Without a zero byte find gives
  // npos, the largest value, and min keeps the full size.
  text.resize(std::min(text.size(), text.find('\0')));
  return text;
}
void ENGgetwindow(double& x1, double& y1, double& x2, double& y2) { engine::GetMapWindow(x1, y1, x2, y2); }
void ENGsetwindow(double x1, double y1, double x2, double y2) { engine::SetMapWindow(x1, y1, x2, y2); }
// The engine's routine takes singles, so it writes to float locals that are widened afterwards.
// Widening is exact, but the results have no more than single precision.
void ENGgridminmax(double& minimum, double& maximum) {
  // The zeros are what the caller receives if the engine writes neither value, so 0 and 0 alone do
  // not prove that a grid exists.
  float lo = 0.0f;
  float hi = 0.0f;
  engine::GridMinMax(lo, hi);
  minimum = lo;
  maximum = hi;
}
bool ENGgridundefined() { return LowByte(engine::GridUndefined()); }
std::int32_t ENGoverwritefiles() { return engine::OverwriteFiles(); }
void ENGsetoverwritefiles(bool flag) { engine::SetOverwriteFiles(Word(flag)); }
// write is called with the open file and answers with a bool. opened is a reference here and goes
// on as a pointer, so the engine always has somewhere to write it; read it along with the returned
// code.
std::int32_t ENGreplacefilecontents(const std::string& path, const std::function<bool(std::FILE*)>& write,
                                    bool& opened) {
  return engine::ReplaceFileContents(path, write, &opened);
}
// penCode is a non-const reference: the caller needs a variable for it and must set it again
// before the next point if the engine may have changed it.
void ENGplotpen(const std::complex<double>& point, std::int32_t& penCode) { engine::PlotMapPen(point, penCode); }
void ENGsetgridkind(std::int32_t code) { engine::SetGridKind(code); }
void ENGsetlinestyle(std::int32_t value) { engine::SetLineStyle(value); }
bool ENGwindowfitscanvas() { return LowByte(engine::WindowFitsCanvas()); }

}  // namespace aem
