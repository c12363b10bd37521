// The model object bases and the model lists without a display: the class table, labels, moves
// and layers, the highlight list, the destruction protocol, selection, per-layer lists, the counts
// over polygons, snapping and the engine's polygon numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/UiSink.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "tests/gui/model/objects_fakes.hpp"

namespace {

using objects_testing::RecordingMessages;
using objects_testing::TestElement;
using objects_testing::TestPolygon;

// A view that is not set up: the lists draw nothing.
class NotSetUp : public aem::UiSink {
 public:
  bool SetupDone() const override { return false; }
};

// Each test gets fresh lists over its own view and values. The global aem::arrays points at those
// lists because calls such as aem::IsObjectHighlighted name no container.
class Lists : public testing::Test {
 protected:
  void SetUp() override {
    aem::ListServices services;
    services.view = &view;
    services.values = &values;
    lists = std::make_unique<aem::ArrayContainer_c>(services);
    aem::arrays = lists.get();
  }
  // gtest runs this after the test body and before the fixture is destroyed, so the global is
  // cleared while the lists still exist and never points at freed ones.
  void TearDown() override { aem::arrays = nullptr; }

  // The services handed to the lists hold plain pointers to the view and the values. Members are
  // destroyed in reverse order, so lists must stay declared last, to go before the two it points
  // to.
  NotSetUp view;
  aem::Values_c values;
  std::unique_ptr<aem::ArrayContainer_c> lists;
};

// [SECTION] Class table
TEST(ObjectClassTable, NamesAndIdsAreUniqueAndRowsAreExact) {
  // A set's insert answers false in .second for a value it already holds, which turns a duplicate
  // name or id into a failure that prints the offending row.
  std::set<std::string> names;
  std::set<std::int32_t> ids;
  for (const aem::ObjectClassInfo& row : aem::ObjectClassTable()) {
    EXPECT_TRUE(names.insert(row.typeName).second) << row.typeName;
    EXPECT_TRUE(ids.insert(row.typeId).second) << row.typeId;
    EXPECT_NE(row.typeId, 37) << "37 is the storage object's id";
  }
  // Without duplicates the set's size equals the number of rows, so a row added to or taken from
  // the table has to be matched here.
  EXPECT_EQ(names.size(), 34u);

  struct Case {
    const char* type;
    std::int32_t id;
    const char* group;
    std::int32_t category;
    const char* keyword;
    std::int32_t sub;
  };
  const Case cases[] = {
      {"Theiss Well", 38, "Well", 3, "Theiss", 0},
      {"Multi Aquifer Well", 30, "Well", 3, "multi", 0},
      {"Given Const VA", 16, "ML", 4, "given const", -1},
      {"Leaky VA", 14, "ML", 4, "leaky", 4},
      {"Leaky AT", 20, "AT", 5, "lresistivity", 0},
      {"Reference Point", 25, "Reference Point", 12, "reference", 0},
      {"AQ Inhomogeneity", 27, "AQ Inhomogeneity", 8, "", 0},
      {"Well Area-Element", 32, "Well Area-Element", 10, "warel", 0},
      {"imperm CU", 2, "CU", 6, nullptr, 0},
      {"polygon", 33, "polygon", 2, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const aem::ObjectClassInfo* row = aem::FindObjectClass(c.type);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->typeId, c.id);
    EXPECT_STREQ(row->groupName, c.group);
    EXPECT_EQ(row->category, c.category);
    // A missing keyword and an empty one are different table entries: "AQ Inhomogeneity" has an
    // empty string, while "imperm CU" and "polygon" have a null pointer.
    if (c.keyword == nullptr) {
      EXPECT_EQ(row->keyword, nullptr);
    } else {
      EXPECT_STREQ(row->keyword, c.keyword);
    }
    EXPECT_EQ(row->subKind, c.sub);
  }
  EXPECT_EQ(aem::FindObjectClass("Theis Well"), nullptr) << "the name is spelt with a double s";

  // FixedKindOf answers whether a type has a fixed kind list and puts the kind in its second
  // argument. A "doublet" has none, because doublets are held in a growable list of their own.
  aem::FixedKind kind{};
  ASSERT_TRUE(aem::FixedKindOf("Given Const VA", kind));
  EXPECT_EQ(kind, aem::FixedKind::kGivenVarels);
  EXPECT_FALSE(aem::FixedKindOf("doublet", kind));
}

// [SECTION] Labels, moves, layers
TEST(ElementLabel, SetLabelKeepsFourteenCharactersInBrackets) {
  // The label field is 16 characters wide and the two brackets take two of them, leaving 14 for
  // the text. The 20-letter case is therefore cut after the n.
  struct Case {
    const char* text;
    const char* label;
  };
  const Case cases[] = {
      {"well1", "[well1]"},
      {"abcdefghijklmnopqrst", "[abcdefghijklmn]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TestElement e("Given Well");
    e.SetChanged(false);
    e.SetLabel(c.text);
    EXPECT_STREQ(e.LabelText(), c.label);
    EXPECT_TRUE(e.IsChanged());
    const std::size_t n = std::strlen(c.label);
    // The engine's form of the label has a fixed width and is filled up with blanks. "[well1]"
    // takes 7 places, so places 7 to 15 must be blank.
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(e.EngineLabel()[i], i < n ? c.label[i] : ' ') << i;
    // The text already shown changes nothing.
    e.SetChanged(false);
    // For the 20-letter case this passes "abcdefghijklmn", exactly the text that survived the cut.
    // Setting it again must not mark the element as changed.
    e.SetLabel(std::string(c.text).substr(0, 14));
    EXPECT_FALSE(e.IsChanged());
  }
}

TEST(ElementLabel, NumbersAndEngineLabels) {
  TestElement e("Head Well");
  // A number above 99999999 is held at that value, so 123456789 shows as eight nines. GetLabel
  // gives the same text without the brackets, and a small negative number such as -5 passes
  // through as it is.
  e.SetLabelNumber(123456789);
  EXPECT_STREQ(e.LabelText(), "[#99999999]");
  EXPECT_EQ(e.GetLabel(), "#99999999");
  e.SetLabelNumber(-5);
  EXPECT_STREQ(e.LabelText(), "[#-5]");

  // The engine passes a label as one integer per character. The array has 17 places, one more than
  // a label can hold, so that the call below can offer a label that is too long.
  std::int32_t codes[17];
  for (std::int32_t& c : codes) c = 'x';
  testing::internal::CaptureStdout();
  e.SetChanged(false);
  // A length of 17 is refused: the message goes to standard output and the old label stays. The
  // changed flag is set all the same, which is why it is cleared just before the call.
  e.SetLabelFromEngine(codes, 17);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "error allocating label occured\n");
  EXPECT_STREQ(e.LabelText(), "[#-5]");
  EXPECT_TRUE(e.IsChanged());

  // Three letters, two brackets and eleven blanks make the full 16 characters. The trailing blanks
  // are dropped from the label text.
  const std::string engine = "[abc]           ";
  for (int i = 0; i < 16; ++i) codes[i] = engine[i];
  e.SetLabelFromEngine(codes, 16);
  EXPECT_STREQ(e.LabelText(), "[abc]");
  e.SetChanged(false);
  e.SetLabelFromEngine(codes, 16);
  EXPECT_FALSE(e.IsChanged()) << "the same label changes nothing";
  // A length of zero is no request to clear the label; the old text stays.
  e.SetLabelFromEngine(codes, 0);
  EXPECT_STREQ(e.LabelText(), "[abc]");

  const std::string unbracketed = "abc             ";
  for (int i = 0; i < 16; ++i) codes[i] = unbracketed[i];
  e.SetLabelFromEngine(codes, 16);
  EXPECT_STREQ(e.LabelText(), "") << "a label without brackets is cleared";
}

TEST(ElementState, MoveLayerExtraAndSideKeywords) {
  // The element starts on layer 2, which the SetLayer(2) call further down relies on to be a
  // change to nothing.
  TestElement e("Resistance AT", 2);
  e.SetChanged(false);
  // A move to or by zero leaves both flags alone, so a click without a drag does not count as an
  // edit of the model.
  e.Move({0.0, 0.0});
  EXPECT_FALSE(e.IsMoved());
  EXPECT_FALSE(e.IsChanged());
  e.Move({1.0, 2.0});
  EXPECT_TRUE(e.IsMoved());
  EXPECT_TRUE(e.IsChanged());
  EXPECT_EQ(e.GetPosition(), std::complex<double>(1.0, 2.0));
  // From (1, 2) to (1, 3) the distance is exactly 1, so this checks that the limit itself is
  // included.
  EXPECT_TRUE(e.IsNear({1.0, 3.0}, 1.0)) << "at the distance is near";
  EXPECT_FALSE(e.IsNear({1.0, 3.0}, 0.999));

  e.SetChanged(false);
  // Both setters compare with the present value first. Layer 2 and extra off are what the element
  // already has, so neither call marks it as changed.
  e.SetLayer(2);
  e.SetExtra(false);
  EXPECT_FALSE(e.IsChanged());
  e.SetLayer(3);
  EXPECT_TRUE(e.IsChanged());
  e.SetChanged(false);
  e.SetExtra(true);
  EXPECT_TRUE(e.IsChanged());

  // The same side number reads differently by type: side 0 is "bottom" for resistance and given
  // elements, but "lkup off" for leaky ones, whose side 1 is "lkup on".
  struct Case {
    const char* type;
    std::int32_t side;
    const char* keyword;
  };
  const Case cases[] = {{"Resistance AT", 0, "bottom"}, {"Resistance AT", 1, "top"}, {"Leaky AT", 0, "lkup off"},
                        {"Leaky VA", 1, "lkup on"},    {"Given VA", 0, "bottom"}};
  for (const Case& c : cases) EXPECT_EQ(TestElement(c.type).GetSideKeyword(c.side), c.keyword) << c.type;
}

// [SECTION] Highlight list and destruction
TEST_F(Lists, HighlightingKeepsOneEntryAndTakesThePolygonAlong) {
  // The polygon is declared before the element that points to it, so the element is destroyed
  // first, while its polygon still exists.
  TestPolygon polygon("P1");
  TestElement element("Resistance VA");
  element.PutPolygon(&polygon);
  element.Highlight();
  element.Highlight();
  EXPECT_EQ(lists->HighlightList().size(), 2u) << "the element and its polygon, once each";
  EXPECT_TRUE(aem::IsObjectHighlighted(&polygon));
  EXPECT_EQ(element.draws, 1) << "redrawn once, when it came in";

  TestElement other("Head Well");
  lists->Unhighlight(&other);
  EXPECT_EQ(other.draws, 0) << "not in the list: nothing drawn";
  // Taking the element out takes its polygon out too, which is why the list is empty after a
  // single call.
  element.Unhighlight();
  EXPECT_TRUE(lists->HighlightList().empty());
}

TEST_F(Lists, DestroyingAnObjectMarksItsKindAndLeavesTheLists) {
  TestPolygon polygon("P1");
  std::vector<const aem::PolyElement_c*> removed;
  // The element's destructor reaches its polygon through this handler. The test records the calls
  // to see that the polygon is told once, and about the right element.
  lists->Handlers(aem::ModelKind::kPolygons).removeElement = [&](aem::PolyElement_c* e) { removed.push_back(e); };
  auto element = std::make_unique<TestElement>("Head AT");
  element->PutPolygon(&polygon);
  lists->Highlight(element.get());
  // The address is kept because reset() frees the element. After that it serves only to be looked
  // up and compared, and must not be dereferenced.
  const aem::PolyElement_c* address = element.get();
  element.reset();
  EXPECT_TRUE(values.IsChanged(aem::kChangeAquitards));
  EXPECT_TRUE(values.IsChanged(aem::kChangeVarels)) << "the cascade of the aquitard category";
  EXPECT_FALSE(lists->IsHighlighted(address));
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0], address);
}

// [SECTION] Selection, deletion, layer lists
TEST_F(Lists, ClearSelectionEmptiesEverySelectionList) {
  std::vector<std::unique_ptr<TestElement>> objects;
  // One type from each of several families, wells, varels and aquitards, with each object entered
  // in its kind's full list and its selection list, as a real selection would be.
  for (const char* type : {"Theiss Well", "M-Resistance VA", "Phreatic VA", "Multi-Head AT", "Given Well"}) {
    objects.push_back(std::make_unique<TestElement>(type));
    aem::FixedKind kind{};
    ASSERT_TRUE(aem::FixedKindOf(type, kind));
    lists->Fixed(kind).all.Append(objects.back().get());
    objects.back()->ToggleSelected();
    lists->Fixed(kind).selected.Append(objects.back().get());
  }
  TestPolygon polygon("P");
  polygon.ToggleSelected();
  lists->Polygons().Append(&polygon);
  lists->SelectedPolygons().Append(&polygon);
  TestElement doublet("doublet");
  doublet.ToggleSelected();
  // The doublet is entered in no separate selection list, so ClearSelection has to reach its flag
  // through the doublet list itself.
  lists->Doublets().push_back(&doublet);

  lists->ClearSelection();

  for (const auto& o : objects) EXPECT_FALSE(o->IsSelected()) << o->GetTypeName();
  for (int k = 0; k < aem::kFixedKinds; ++k) EXPECT_EQ(lists->Fixed(static_cast<aem::FixedKind>(k)).selected.Count(), 0);
  EXPECT_FALSE(polygon.IsSelected());
  EXPECT_EQ(lists->SelectedPolygons().Count(), 0);
  EXPECT_FALSE(doublet.IsSelected());
  // The elements belong to the local vector, which is destroyed before the fixture's lists, so
  // they are taken out of the kind lists first.
  for (int k = 0; k < aem::kFixedKinds; ++k) lists->Fixed(static_cast<aem::FixedKind>(k)).all.Clear();
}

TEST_F(Lists, LayerListsFollowTheActiveLayer) {
  TestElement theis("Theiss Well", 1);
  TestElement head("Head Well", 2);
  lists->Fixed(aem::FixedKind::kTheisWells).all.Append(&theis);
  lists->Fixed(aem::FixedKind::kHeadWells).all.Append(&head);
  lists->Fixed(aem::FixedKind::kTheisWells).layer.Append(&theis);  // left over from another layer
  ASSERT_EQ(values.Layer(), 1);
  head.SetLayer(7);
  // The active layer is 1. The Theis well is on it and is counted once although it was already
  // entered, so the layer list is emptied before it is filled again. The head well, now on layer
  // 7, stays out.
  lists->BuildLayerLists();
  EXPECT_EQ(lists->Fixed(aem::FixedKind::kTheisWells).layer.Count(), 1);
  EXPECT_EQ(lists->Fixed(aem::FixedKind::kHeadWells).layer.Count(), 0);
  theis.SetLayer(2);
  lists->BuildLayerLists();
  EXPECT_EQ(lists->Fixed(aem::FixedKind::kTheisWells).layer.Count(), 0) << "no Theis well on this layer";
  lists->Fixed(aem::FixedKind::kTheisWells).all.Clear();
  lists->Fixed(aem::FixedKind::kHeadWells).all.Clear();
}

TEST_F(Lists, DeletingAnObjectInNoListAnswersZero) {
  int deleted = 0;
  // This handler only counts and answers true; it neither frees the object nor takes it out of its
  // list. That is why the test clears the list itself at the end.
  lists->Handlers(aem::ModelKind::kWells).deleteObject = [&](aem::ArrayContainer_c&, aem::AEMObject_c*) {
    ++deleted;
    return true;
  };
  TestElement stray("Given Well");
  EXPECT_EQ(lists->DeleteObject(&stray), 0);
  EXPECT_EQ(deleted, 0);
  TestElement listed("Given Well");
  lists->Fixed(aem::FixedKind::kGivenWells).all.Append(&listed);
  EXPECT_EQ(lists->DeleteObject(&listed), 1);
  EXPECT_EQ(deleted, 1);
  lists->Fixed(aem::FixedKind::kGivenWells).all.Clear();
}

// Every kind the lists hold reaches its own delete operation, found in its own list.
TEST_F(Lists, DeleteObjectRoutesEveryListedKindToItsOwner) {
  using aem::FixedKind;
  using aem::ModelKind;
  using GrowableList = std::vector<aem::AEMObject_c*>& (aem::ArrayContainer_c::*)();
  struct Case {
    const char* type;
    ModelKind owner;
    FixedKind fixed;       // the kind list, unless a growable list or the polygons hold it
    GrowableList growable;
  };
  const Case cases[] = {
      {"polygon", ModelKind::kPolygons, {}, nullptr},
      {"Head Well", ModelKind::kWells, FixedKind::kHeadWells, nullptr},
      {"Given Well", ModelKind::kWells, FixedKind::kGivenWells, nullptr},
      {"Theiss Well", ModelKind::kWells, FixedKind::kTheisWells, nullptr},
      {"Multi Aquifer Well", ModelKind::kWells, FixedKind::kMultiWells, nullptr},
      {"Resistance VA", ModelKind::kVarels, FixedKind::kResistanceVarels, nullptr},
      {"Leaky VA", ModelKind::kVarels, FixedKind::kLeakyVarels, nullptr},
      {"Given VA", ModelKind::kVarels, FixedKind::kGivenVarels, nullptr},
      {"Given Const VA", ModelKind::kVarels, FixedKind::kGivenVarels, nullptr},
      {"M-Resistance VA", ModelKind::kVarels, FixedKind::kMResistanceVarels, nullptr},
      {"Phreatic VA", ModelKind::kVarels, FixedKind::kPhreaticVarels, nullptr},
      {"Resistance AT", ModelKind::kAquitards, FixedKind::kResistanceAquitards, nullptr},
      {"Leaky AT", ModelKind::kAquitards, FixedKind::kLeakyAquitards, nullptr},
      {"Head AT", ModelKind::kAquitards, FixedKind::kHeadAquitards, nullptr},
      {"Multi-Resistance AT", ModelKind::kAquitards, FixedKind::kMResistanceAquitards, nullptr},
      {"Multi-Head AT", ModelKind::kAquitards, FixedKind::kMHeadAquitards, nullptr},
      {"string", ModelKind::kCurviStrings, {}, &aem::ArrayContainer_c::CurviStrings},
      {"doublet", ModelKind::kDoublets, {}, &aem::ArrayContainer_c::Doublets},
      {"AQ Inhomogeneity", ModelKind::kAquifers, {}, &aem::ArrayContainer_c::AquiferPolygons},
      {"Density", ModelKind::kDensityPoints, {}, &aem::ArrayContainer_c::DensityPoints},
      {"Reference Point", ModelKind::kReferencePoints, {}, &aem::ArrayContainer_c::ReferencePoints},
  };
  std::vector<std::pair<ModelKind, aem::AEMObject_c*>> calls;
  // Each kind's handler records its own kind, so a deletion sent to the wrong owner shows up as a
  // wrong entry and not as a missing call.
  for (int k = 0; k < aem::kModelKinds; ++k) {
    const auto kind = static_cast<ModelKind>(k);
    lists->Handlers(kind).deleteObject = [&calls, kind](aem::ArrayContainer_c&, aem::AEMObject_c* o) {
      calls.emplace_back(kind, o);
      return true;
    };
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Each row uses the same C++ class, even the polygon row, so the route can depend only on what
    // the object says about its type and on the list that holds it.
    TestElement element(c.type);
    calls.clear();
    EXPECT_EQ(lists->DeleteObject(&element), 0) << "not listed yet";
    EXPECT_TRUE(calls.empty());
    if (c.owner == ModelKind::kPolygons) {
      lists->Polygons().Append(&element);
    } else if (c.growable != nullptr) {
      ((*lists).*c.growable)().push_back(&element);
    } else {
      lists->Fixed(c.fixed).all.Append(&element);
    }
    EXPECT_EQ(lists->DeleteObject(&element), 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, c.owner);
    EXPECT_EQ(calls[0].second, &element);
    // The element dies at the end of this pass, and the next one must start out unlisted, so every
    // list that may have received it is emptied.
    lists->Polygons().Clear();
    if (c.growable != nullptr) ((*lists).*c.growable)().clear();
    for (int k = 0; k < aem::kFixedKinds; ++k) lists->Fixed(static_cast<FixedKind>(k)).all.Clear();
  }
}

TEST_F(Lists, DeleteSelectedRunsTheKindsInTheirOrderInsideOneViewUpdate) {
  std::vector<std::string> calls;
  lists->Services().beginViewUpdate = [&] { calls.push_back("begin"); };
  lists->Services().endViewUpdate = [&] { calls.push_back("end"); };
  // The handlers are installed in another order than the one expected below, so the order checked
  // is that of DeleteSelected and not of this table. Polygons come first here but run after the
  // wells, varels, aquitards and doublets.
  const std::pair<aem::ModelKind, const char*> kinds[] = {
      {aem::ModelKind::kPolygons, "polygons"},   {aem::ModelKind::kWells, "wells"},
      {aem::ModelKind::kWarels, "warels"},       {aem::ModelKind::kVarels, "varels"},
      {aem::ModelKind::kAquitards, "aquitards"}, {aem::ModelKind::kAquifers, "aquifers"},
      {aem::ModelKind::kDoublets, "doublets"},   {aem::ModelKind::kCurviStrings, "strings"},
      {aem::ModelKind::kDensityPoints, "density"}};
  for (const auto& [kind, name] : kinds) {
    // Each handler owns a copy of its name. The copy is also needed for the language's sake, since
    // a C++17 lambda cannot capture a structured binding by its name alone.
    lists->Handlers(kind).deleteSelected = [&calls, name = std::string(name)](aem::ArrayContainer_c&) {
      calls.push_back(name);
    };
  }
  lists->DeleteSelected();
  EXPECT_EQ(calls, (std::vector<std::string>{"begin", "wells", "warels", "varels", "aquitards", "aquifers",
                                             "doublets", "polygons", "strings", "density", "end"}));
}

// [SECTION] Counts over polygons and snapping
TEST_F(Lists, CountsSnapsAndNodeLimits) {
  // The counts start at 7 so that zeros afterwards prove the call wrote them, even with no polygon
  // to count.
  std::int32_t zones = 7, zoneNodes = 7, elementNodes = 7;
  lists->CountPolyElements("XY", zones, zoneNodes, elementNodes);
  EXPECT_EQ(zones + zoneNodes + elementNodes, 0);

  std::complex<double> point(3.0, 4.0);
  // With nothing to snap to, the answer is 0 and the point keeps its place, however large the
  // search distance.
  EXPECT_EQ(lists->SnapPoint(point, 100.0), 0);
  EXPECT_EQ(point, std::complex<double>(3.0, 4.0));

  RecordingMessages messages;
  // The node check learns about polygons through the kind's handlers, so the test versions must be
  // in place before the first check.
  objects_testing::UseTestPolygons(*lists);
  EXPECT_EQ(lists->CheckPolygonNodeLimits(), 1) << "no polygons";
  // One node over the engine's limit is the smallest polygon that fails. The leaky varel matters
  // as well, because the limit is reported for polygons associated with varels.
  TestPolygon polygon("BIG", aem::ENGmlmaxnodes() + 1);
  TestElement leaky("Leaky VA");
  polygon.elements.push_back(&leaky);
  lists->Polygons().Append(&polygon);
  EXPECT_EQ(lists->CheckPolygonNodeLimits(), 0);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].title, "Error");
  EXPECT_EQ(messages.messages[0].text, "The maximum number of nodes for polygons associated with varels is " +
                                           std::to_string(aem::ENGmlmaxnodes()) + ".");
  lists->Polygons().Clear();
}

// The engine numbers polygons without the AREL polygons; every push and fetch goes through the
// same pair of mappings.
TEST_F(Lists, EnginePolygonNumbersSkipArelPolygons) {
  objects_testing::UseTestPolygons(*lists);
  TestPolygon p1("P1"), arel("AREL"), p2("P2");
  // The AREL polygon stands between the others on purpose: P2 is third in the list but has engine
  // number 2, so a mapping that used list positions would fail.
  for (TestPolygon* p : {&p1, &arel, &p2}) lists->Polygons().Append(p);
  EXPECT_EQ(lists->EngineNumberOf(&p1), 1);
  EXPECT_EQ(lists->EngineNumberOf(&arel), 0);
  EXPECT_EQ(lists->EngineNumberOf(&p2), 2);
  EXPECT_EQ(lists->PolygonOfEngineNumber(1), &p1);
  EXPECT_EQ(lists->PolygonOfEngineNumber(2), &p2);
  EXPECT_EQ(lists->PolygonOfEngineNumber(3), nullptr);
  // Zero means no engine polygon in both directions. It is the answer for an AREL polygon and for
  // one that is not listed, and looking it up gives null.
  EXPECT_EQ(lists->PolygonOfEngineNumber(0), nullptr);
  TestPolygon stray("P3");
  EXPECT_EQ(lists->EngineNumberOf(&stray), 0);
  lists->Polygons().Clear();
}

}  // namespace
