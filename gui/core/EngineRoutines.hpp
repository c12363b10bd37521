// The front end's calls into the engine: one free function per engine routine, named ENG + the
// routine's name in lower case. No other front-end code calls an engine routine or includes an
// engine header.
//
// Plain wrappers hand their arguments on unchanged. Adapting wrappers convert between the front
// end's types and the engine's:
//   - a bool argument becomes a 32-bit word holding 0 or 1 (the engine tests bit 0);
//   - an engine truth word (-1/0) comes back as a bool: by its whole word for
//     ENGchecklayersinitialized, ENGlayerbasecheck and ENGlfrfset, by its low byte otherwise;
//   - doubles that the engine takes or gives in single precision are rounded on the way in and
//     widened on the way out (ENGgridminmax, ENGplotcontours);
//   - positions cross in map coordinates: the engine adds its model origin to what it gives and
//     takes it off what it takes (the window never needs the origin); pure geometry helpers
//     (ENGzlocalvalue, ENGpointnearsegment, ENGlfnearsegment, ENGarquadcentre, ...) take the
//     points as given;
//   - texts cross as I-strings: 80 characters in (ENGreadgrid, ENGwritegrid; a longer name is cut
//     after an "Error" message), 200 out (ENGgetgridstring);
//   - complex results start from a zeroed slot.
// Engine truth words that a plain wrapper passes (setters, flags in records) are -1/0 from the
// engine; the front end may hand in 0/1.
//
// All wrappers run on the main thread; some engine routines yield to the event loop through the
// callbacks before they return.
//
// Index:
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
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace aem {

// Capacities of the I-strings that the wrappers exchange with the engine.
inline constexpr std::int32_t kIStringInCapacity = 80;
inline constexpr std::int32_t kIStringOutCapacity = 200;

// [SECTION] Engine entry and command shell
// Runs the engine: setup alone is mode 1 (set-up), initialize alone mode 2 (initialise), neither
// mode 0 (one run of the main menu). Both at once fail the assertion "!(setup && initialize)".
void ENGguisetup(bool setup, bool initialize);
void ENGemptyentry();
// Ends a plot recording that is on (kept), closes the engine's two console units and deletes their
// pseudo-files (CONtmp1, CONtmp2): the program calls it once when it ends, by any way that lets it.
void ENGcloseconsoleunits();
// True while the engine reads the answer to a question: the line is the user's to give.
bool ENGanswerawaited();
void ENGtrace();
void ENGtraceresults();
void ENGtracesection();
bool ENGchecklayersinitialized(bool report);
std::int32_t ENGlayersinitialized();
void ENGdrawallelements(std::int32_t layer);
void ENGfileprefix(std::int32_t* codes, std::int32_t category, std::int32_t& length);
void ENGputstringparameter(const std::int32_t* codes, std::int32_t length);
void ENGplotcontours(std::int32_t& useDefault, std::int32_t& levels, double& start, double& step, double& end,
                     std::int32_t& failed, std::int32_t& valuesGiven);
void ENGreadgrid(std::string_view fileName);
void ENGwritegrid(std::string_view fileName);
void ENGreadgridraster();
void ENGsetgridincrements();
void ENGsetactivelayer(std::int32_t& layer, bool ask, bool notify);
void ENGsetleakageboundary(std::int32_t& upper, bool notify);
// The map position the engine holds a model position at `position` as (single precision from its
// model origin): what its accessors give back for an element put there.
std::complex<double> ENGheldmapposition(std::complex<double> position);
// RESE once confirmed: the engine's model cleared (the window asked its own question).
void ENGresetmodel();
void ENGsetupdensity();
void ENGsetupvarels();
void ENGsetupwarels();
void ENGsolveatardpoints(std::int32_t& flag);
std::complex<double> ENGzlocalvalue(const std::complex<double>& z, const std::complex<double>& z1,
                                    const std::complex<double>& z2);
std::complex<double> ENGzglobalvalue(const std::complex<double>& Z, const std::complex<double>& z1,
                                     const std::complex<double>& z2);
std::complex<double> ENGcuarcpointvalue(double t, const std::complex<double>& G, double dymima,
                                        const std::complex<double>& z1, const std::complex<double>& z2);
std::complex<double> ENGhornercdvalue(int n, const std::complex<double>* a, const std::complex<double>& z);
std::complex<double> ENGlaurentcderivvalue(int n, const std::complex<double>* a, const std::complex<double>& z);
std::complex<double> ENGdilogvalue(const std::complex<double>& z, int f);

// [SECTION] Numerics and layer state
std::int32_t ENGactivelayer();
// The leakage boundary: the active layer for its top, the active layer + 1 for its bottom.
std::uint8_t ENGleakageboundary();
bool ENGlfupperboundary();
void ENGdiloginit();
void ENGlinefarfieldcoefs(int N, int M, const std::complex<double>* s, const std::complex<double>& x,
                          const std::complex<double>& F, const std::complex<double>& zc, const std::complex<double>& z1,
                          const std::complex<double>& z2, std::complex<double>* out, double R,
                          std::complex<double>* work);
void ENGserieslog(int n, const double* a, double* c);
void ENGseriespower(double beta, int n, int m, const double* a, double* c);

// [SECTION] Aquifer model and basic elements
// Aquifer layers, zones and property points.
void ENGaqaddproperty(std::int32_t kind, std::int32_t layer, std::int32_t zone, double value,
                      std::complex<double> position);
std::int32_t ENGaqaddzone(std::int32_t layer, std::int32_t polygon);
bool ENGaqchanged();
void ENGaqsetchanged(std::int32_t changed);
void ENGaqclearzones();
void ENGaqgetlayer(std::int32_t layer, double& base, double& conductivity, double& thickness, double& porosity,
                   std::int32_t& setFlag);
void ENGaqputlayer(std::int32_t layer, double base, double conductivity, double thickness, double porosity,
                   std::int32_t setFlag);
void ENGaqgetproperty(std::int32_t& kind, std::int32_t& layer, std::int32_t& polygon, std::int32_t i, double& value,
                      std::complex<double>& position);
std::int32_t ENGaqmaxproperties();
std::int32_t ENGaqmaxzones();
std::int32_t ENGaqnumproperties();
std::int32_t ENGaqpropertylayer(std::int32_t i);
std::int32_t ENGaqpropertypolygon(std::int32_t i);
bool ENGlayerbasecheck(std::int32_t markSet, std::int32_t message);
std::int32_t ENGlayercount();
std::int32_t ENGmaxlayers();
void ENGzonepropsat(std::int32_t layer, std::complex<double> z, double& k, double& H, double& b, double& n);
// Polygons.
bool ENGbnchanged();
void ENGbnsetchanged(std::int32_t flag);
void ENGbnclear();
void ENGbnfetchpolygon(std::complex<double>* vertices, std::int32_t& count, std::int32_t* keyChars,
                       std::int32_t& keyLength, std::int32_t n);
void ENGbnstorepolygon(const std::complex<double>* vertices, std::int32_t count, const std::int32_t* keyChars,
                       std::int32_t keyLength);
std::int32_t ENGbnmaxpolygons();
std::int32_t ENGbnmaxvertices();
std::int32_t ENGbnpolygoncount();
void ENGbnupdateareas();
bool ENGpointinvertexlistd(std::complex<double> z, std::int32_t m, const std::complex<double>* vertices);
bool ENGpointnearsegment(std::complex<double> z, std::complex<double> z1, std::complex<double> z2,
                         std::complex<double>& zNear, double& dist, double maxDist);
// Doublets.
void ENGdbadd(std::int32_t layer, std::complex<double> z1, std::complex<double> z2, std::int32_t order,
              std::int32_t overspec);
bool ENGdbchanged();
void ENGdbsetchanged(std::int32_t changed);
void ENGdbclear();
std::int32_t ENGdbcount();
void ENGdbcountperlayer();
// Kinds entered only at the console, which model files from the window do not hold.
std::int32_t ENGdrcount();  // double-root elements
std::int32_t ENGmhcount();  // measured head points
// Double-root element i (table order) and measured head i (over the layers in turn), in map
// coordinates, the label as 16 character codes; false when there is no element i.
bool ENGdrgetelement(std::int32_t i, std::int32_t& kind, std::int32_t& layer, std::complex<double>& z1,
                     std::complex<double>& z2, std::int32_t* label, std::int32_t& length);
bool ENGmhget(std::int32_t i, std::int32_t& layer, std::complex<double>& point, std::int32_t& polygon,
              std::int32_t* label, std::int32_t& length);
void ENGdbget(std::int32_t i, std::int32_t& layer, std::complex<double>& z1, std::complex<double>& z2,
              std::int32_t& order, std::int32_t& overspec);
// Line sinks and given elements.
void ENGdrawlinesinks(std::int32_t layer);
std::int32_t ENGlscount();
void ENGwritelinesinkscript();
void ENGdrawponds(std::int32_t layer);
void ENGgvgetpond(std::int32_t i, std::complex<double>& centre, double& radius, double& rate);
void ENGgvgetrain(double& n, std::complex<double>& centre, double& a, double& b, double& angle);
void ENGgvgetuniflow(std::int32_t layer, double& q0, double& angle);
std::int32_t ENGgvpondcount();
// Reference points.
bool ENGlfrfset(std::int32_t layer);
void ENGputrfset(std::int32_t layer, std::int32_t flag);
bool ENGrfchanged();
void ENGrfsetchanged(std::int32_t changed);
void ENGrfgetpoint(std::int32_t layer, double& head, std::complex<double>& position, std::int32_t& set);
void ENGrfputpoint(std::int32_t layer, double head, std::complex<double> position, std::int32_t set);
// Wells.
void ENGwladd(std::int32_t layer, std::int32_t n, std::int32_t kind, double x, double y, double radius, double value,
              const std::int32_t* label);
void ENGwladdtransient(std::int32_t layer, double x, double y, double radius, double discharge, double startTime,
                       double specificYield, const std::int32_t* label);
bool ENGwlchanged();
void ENGwlsetchanged(std::int32_t changed);
void ENGwlclear();
std::int32_t ENGwlcountgiven();
std::int32_t ENGwlcounthead();
std::int32_t ENGwlcountmulti();
std::int32_t ENGwlcounttransient();
void ENGwlgetgiven(std::int32_t& layer, std::int32_t& index, double& x, double& y, double& radius, double& discharge,
                   std::int32_t* label, std::int32_t& count);
void ENGwlgethead(std::int32_t& layer, std::int32_t& index, double& x, double& y, double& radius, double& head,
                  std::int32_t* label, std::int32_t& count);
void ENGwlgetmulti(std::int32_t& layer, std::int32_t& nLayers, std::int32_t& index, double& x, double& y,
                   double& radius, double& discharge, std::int32_t* label, std::int32_t& count);
void ENGwlgettransient(std::int32_t& layer, std::int32_t& index, double& x, double& y, double& radius,
                       double& discharge, double& startTime, double& specificYield, std::int32_t* label,
                       std::int32_t& count);
std::int32_t ENGwlmaxwells();

// [SECTION] System assembly
void ENGsolinit();
// The clock the model is solved at: the current time, the time step's length, the number of steps.
void ENGgettime(double& time, double& stepLength, std::int32_t& steps);

// [SECTION] Curvilinear strings and double-root elements
bool ENGcuarcnearpoint(const std::complex<double>& p, const std::complex<double>& z1, const std::complex<double>& z2,
                       const std::complex<double>& G, double dymima, std::complex<double>& point, double& distance,
                       double tolerance);
void ENGcuarcthroughpoint(const std::complex<double>& z1, const std::complex<double>& z3,
                          const std::complex<double>& z2, std::complex<double>& G, double& dymima, double& alpha,
                          double& beta);
bool ENGcuchanged();
void ENGcusetchanged(std::int32_t changed);
std::int32_t ENGcugetgeomstring(std::int32_t s);
std::int32_t ENGcumaxbc();
std::int32_t ENGcumaxnodes();
std::int32_t ENGcumaxstrings();
void ENGcureset();
void ENGcusendbc(std::int32_t s, std::int32_t n, std::complex<double>& z, double& resistance1, double& resistance2,
                 double& width, double& porosity, double& transmissivity, double& discharge, double& head,
                 double& sepHead);
void ENGcusendelement(std::int32_t s, std::int32_t n, std::int32_t& order, double& overspec);
void ENGcusendnumstr(std::int32_t& count);
void ENGcusendstr(std::int32_t s, std::int32_t& geomString, std::int32_t& type, std::int32_t& layer,
                  double& totalDischarge, std::int32_t& numBc, std::int32_t& numCp);
std::int32_t ENGdirectionsector(const std::complex<double>& z1, const std::complex<double>& z2,
                                const std::complex<double>& a, const std::complex<double>& b);
void ENGdrdraw(std::int32_t layer);
bool ENGlfangleatend(const std::complex<double>& p, const std::complex<double>& z1, const std::complex<double>& z2,
                     double limit);
bool ENGlfcugeneratecon();
bool ENGlfcugenerateelements(std::int32_t order, double overspec);
void ENGlfcugenerategiven();
bool ENGlfcusetbc(std::complex<double>& z, double resistance1, double resistance2, double width, double porosity,
                  double transmissivity, double discharge, double head, double sepHead);
bool ENGlfcusetelement(std::int32_t n, std::int32_t order, double overspec);
bool ENGlfcusetstr(std::int32_t geomString, std::int32_t type, std::int32_t layer, double totalDischarge);
bool ENGlfcusetstrengthflags();
bool ENGlfnearsegment(const std::complex<double>& z1, const std::complex<double>& p, const std::complex<double>& z2);
bool ENGlfpastsegmentend(const std::complex<double>& p, const std::complex<double>& z1, const std::complex<double>& z2,
                         std::complex<double>& foot);
bool ENGstraddstring(const std::int32_t* keyText, std::int32_t keyLength, std::int32_t open);
bool ENGstrchanged();
void ENGstrsetchanged(std::int32_t changed);
std::int32_t ENGstrcount(std::int32_t& count);
std::int32_t ENGstrgetinfo(std::int32_t s, std::int32_t* keyText, std::int32_t& keyLength, std::int32_t& open,
                           double& tolerance, std::int32_t& segments);
void ENGstrgetsegment(std::int32_t s, std::int32_t q, std::int32_t& tip, std::complex<double>& start,
                      std::complex<double>& end, std::complex<double>& anchor);
void ENGstringclear();
bool ENGstringread(std::int32_t tip, std::complex<double>& start, const std::complex<double>& end,
                   std::complex<double>& anchor);
std::int32_t ENGstrmaxnodes();
std::int32_t ENGstrmaxstrings();

// [SECTION] Area elements and aquitards
void ENGaraddelement(std::int32_t kind, std::int32_t layer, std::int32_t side, std::int32_t boundary,
                     const double* controlPoint, const double* z1, const double* z2, const double* z3, const double* z4,
                     double porosity, double thickness, double resistance, double resistance2, double switchHead,
                     double head, double head2, double strength, const std::int32_t* label);
void ENGarclear();
std::int32_t ENGarcountgiven();
std::int32_t ENGarcountleak();
std::int32_t ENGarcountmres();
std::int32_t ENGarcountres();
void ENGargetelement(std::int32_t kind, std::int32_t& layer, std::int32_t& top, std::int32_t& boundary, std::int32_t& n,
                     double* controlPoint, double* z1, double* z2, double* z3, double* z4, double& porosity,
                     double& thickness, double& resistance, double& resistance2, double& switchHead, double& head,
                     double& head2, double& strength, std::int32_t* label, std::int32_t& labelLength);
std::int32_t ENGarmaxelements();
// Entry k - 1 of w becomes k a for k = 1 .. n; the node points and the double are not used.
void ENGfillmultiples(const std::complex<double>& node1, const std::complex<double>& node2,
                      const std::complex<double>& a, double& unused, std::complex<double>* w, const std::int32_t& n);
bool ENGarquadcentre(const double* z1, const double* z2, const double* z3, const double* z4, double* centre);
void ENGarsetup(std::int32_t first);
void ENGataddelement(std::int32_t kind, std::int32_t layer, std::int32_t side, std::int32_t bed, std::int32_t polygon,
                     const double* position, double delta, double value, const double* column1, const double* column2,
                     std::int32_t rowCount, const std::int32_t* label);
// The new zone's number; 0 when the engine refused it (its message said why).
std::int32_t ENGataddpolygon(std::int32_t layer, std::int32_t storePolygon);
bool ENGatchanged();
void ENGatsetchanged(std::int32_t changed);
void ENGatclear();
std::int32_t ENGatcounthead();
std::int32_t ENGatcountleak();
std::int32_t ENGatcountmhead();
std::int32_t ENGatcountmres();
std::int32_t ENGatcountres();
void ENGatgetelement(std::int32_t kind, std::int32_t& layer, std::int32_t& top, std::int32_t& n, double* position,
                     double& delta, double& value, double* column1, double* column2, std::int32_t& rowCount,
                     std::int32_t& storePolygon, std::int32_t* label, std::int32_t& labelLength);
// Aquitard head, leakage and resistance at a point, interpolated in single precision. The engine
// reads no fourth value; the argument is kept for the callers' sake.
double ENGathead(std::int32_t& layer, std::int32_t& boundary, const std::complex<double>& point, double fourth);
double ENGatleakage(std::int32_t& layer, std::int32_t& boundary, const std::complex<double>& point, double fourth);
double ENGatresistance(std::int32_t& layer, std::int32_t& boundary, const std::complex<double>& point, double fourth);
std::int32_t ENGatmaxpoints();
std::int32_t ENGatmaxpolygonnodes();
std::int32_t ENGatmaxpolygons();
std::int32_t ENGatmheadcount(std::int32_t n);
std::int32_t ENGatmresistancecount(std::int32_t n);

// [SECTION] Variable-strength area elements
std::int32_t ENGmladd(std::int32_t& kind, std::int32_t& layer, std::int32_t& side, std::int32_t& boundary,
                      std::int32_t& aquitardDefault, std::int32_t& contour, std::complex<double>& point,
                      std::int32_t& extra, double& porosity, double& thickness, double& resistance, double& a12,
                      double& a13, double& head, double& a15, double& strength, const std::int32_t* label);
std::int32_t ENGmladdpolygon(std::int32_t layer, std::int32_t polygon, std::int32_t side, std::int32_t kind);
bool ENGmlchanged();
void ENGmlsetchanged(std::int32_t changed);
void ENGmlclear();
void ENGmlclearkeepingstorage();
// Storage varel i: see engine::MlGetStorage.
bool ENGmlgetstorage(std::int32_t i, std::int32_t& layer, std::complex<double>& point, std::int32_t& polygon,
                     std::int32_t* label, std::int32_t& length, std::vector<double>& yield, std::vector<double>& rate);
void ENGmlgetgiven(std::int32_t& layer, std::int32_t& top, std::int32_t& i, std::complex<double>& point,
                   std::int32_t& extra, double& strength, std::int32_t& polygon, std::int32_t* label,
                   std::int32_t& length);
void ENGmlgetleaky(std::int32_t& boundaryOut, std::int32_t& boundary, std::int32_t& i, std::complex<double>& point,
                   std::int32_t& aquitardDefault, std::int32_t& extra, double& resistance, double& porosity,
                   std::int32_t& polygon, std::int32_t* label, std::int32_t& length);
void ENGmlgetmresistance(std::int32_t& layer, std::int32_t& top, std::int32_t& i, std::complex<double>& point,
                         std::int32_t& extra, double& a6, double& a7, double& a8, double& a9, double& a10,
                         double& thickness, std::int32_t& polygon, std::int32_t* label, std::int32_t& length);
void ENGmlgetresistance(std::int32_t& layer, std::int32_t& top, std::int32_t& i, std::complex<double>& point,
                        std::int32_t& aquitardDefault, std::int32_t& extra, double& resistance, double& head,
                        double& thickness, std::int32_t& polygon, std::int32_t* label, std::int32_t& length);
std::int32_t ENGmlmaxelements();
std::int32_t ENGmlmaxnodes();
std::int32_t ENGmlmaxpolygons();
std::int32_t ENGmlmaxpolygonsides();
std::int32_t ENGmlmaxsides();
std::int32_t ENGmlnumconst();
std::int32_t ENGmlnumstorage();
std::int32_t ENGmlnumgiven();
std::int32_t ENGmlnumleaky();
std::int32_t ENGmlnummresistance();
std::int32_t ENGmlnumresistance();

// [SECTION] Well area elements
bool ENGwachanged();
void ENGwasetchanged(std::int32_t changed);
void ENGwaclear();
void ENGwaclearkeeping(const std::vector<std::int32_t>& kept);
std::int32_t ENGwacount();
void ENGwasettings(double& r0, std::int32_t& m, std::int32_t& n, std::int32_t& order, std::int32_t& farTerms,
                   double& farRadius, double& overspecification);
bool ENGwaget(std::int32_t w, std::int32_t j, std::int32_t& boundary, std::int32_t& layer, std::complex<double>& z,
              double& Q, double& radius, std::int32_t& polygon);
std::int32_t ENGwamaxpersystem();
void ENGwaput(std::int32_t reset, std::int32_t n, std::int32_t polygon, double resistance);
void ENGwasetupwell(std::int32_t layer, std::int32_t b1, std::int32_t& confined, std::complex<double> z, double Q,
                    double radius, const std::int32_t* labelCodes16);

// [SECTION] Variable density
bool ENGvdchanged();
void ENGvdsetchanged(std::int32_t changed);
std::int32_t ENGvdcount();
void ENGvdget(std::int32_t& i, std::int32_t& layer, double& x, double& y, double& density, double& z,
              std::int32_t& suspended);
void ENGvdput(std::int32_t layer, double x, double y, double density, double z, std::int32_t suspended);
void ENGvdreset();
// ENGvdreset for a push of the window's points: the points go, the per-layer settings entered at
// the console (reference density, horizontal scale, delta) stay.
void ENGvdresetpoints();
void ENGvdwritemodel();

// [SECTION] Tracing
bool ENGtrcursoron();

// [SECTION] Plots, grids and files
std::int32_t ENGautoclearplot();
void ENGsetautoclearplot(bool flag);
void ENGbeep();
void ENGcleargridsize();
void ENGdrawin();
void ENGdrawmap();
// The engine's pens kept and given back around drawing of the front end's own.
void ENGsavepens();
void ENGrestorepens();
void ENGendpage();
// The label of the current grid's quantity ("No Grid" without a grid).
std::string ENGgetgridstring();
// The engine's plot window (map coordinates in the plan view).
void ENGgetwindow(double& x1, double& y1, double& x2, double& y2);
void ENGsetwindow(double x1, double y1, double x2, double y2);
void ENGgridminmax(double& minimum, double& maximum);
bool ENGgridundefined();
std::int32_t ENGoverwritefiles();
void ENGsetoverwritefiles(bool flag);
// Writes the whole file at path through write by the engine's rule for replacing a file (a staging
// file beside the file behind any links, renamed over it only when everything was written; devices
// and named pipes written in place). 0 or the system's error number; opened tells whether the file
// could be opened at all.
std::int32_t ENGreplacefilecontents(const std::string& path, const std::function<bool(std::FILE*)>& write,
                                    bool& opened);
// Pen code 0 moves, 1 draws, -1 marks the point.
void ENGplotpen(const std::complex<double>& point, std::int32_t& penCode);
void ENGsetgridkind(std::int32_t code);
void ENGsetlinestyle(std::int32_t value);
bool ENGwindowfitscanvas();

}  // namespace aem
