// Small concrete model objects for the tests of the bases and the lists: an element of any type
// name of the class table, and a polygon with a key, nodes and an AREL flag.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "gui/core/UserMessages.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/ModelObjects.hpp"
#include "gui/model/Polygons.hpp"

namespace objects_testing {

class TestElement : public aem::PolyElement_c {
 public:
  explicit TestElement(const char* type, std::int32_t layer = 1, std::int32_t top = 1) : m_type(type), m_top(top) {
    m_layer = layer;
  }
  // The release is called here and not left to a base destructor, because virtual calls still
  // reach this class's type name and category at this point. Once a base destructor runs, they no
  // longer do.
  ~TestElement() override { aem::ReleaseModelObject(this); }
  void Write(std::FILE*) override {}
  void DrawShape() override { ++shapes; }
  void RedrawShape() override { DrawShape(); }
  void Redraw() override { Draw(); }
  // Redraw ends up here too, so draws counts both kinds of request, while shapes counts DrawShape
  // and RedrawShape.
  void Draw() override { ++draws; }
  const char* GetTypeName() const override { return m_type; }
  std::int32_t GetTypeId() const override { return Row().typeId; }
  const char* GetGroupName() const override { return Row().groupName; }
  std::int32_t GetChangeCategory() const override { return Row().category; }
  bool IsOnLayer(std::int32_t layer, std::int32_t) const override { return m_layer == layer; }
  void Put() override {}
  // A null keyword becomes an empty string, since a std::string must not be built from a null
  // pointer.
  std::string GetKeyword() const override { return Row().keyword != nullptr ? Row().keyword : ""; }
  // Only the element's side of the link is set. A test that wants the polygon to count the element
  // must also add it to TestPolygon::elements.
  void PutPolygon(aem::PolygonBase_c* polygon) override { m_polygon = polygon; }
  std::int32_t PutZone(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
  bool IsTop() const override { return m_top; }

  int shapes = 0, draws = 0;

 private:
  // The type must be a name from the class table, as the row found is dereferenced at once.
  const aem::ObjectClassInfo& Row() const { return *aem::FindObjectClass(m_type); }
  // The pointer is kept, not the text, so the name must outlive the element; string literals do.
  const char* m_type;
  std::int32_t m_top;
};

class TestPolygon : public aem::PolygonBase_c {
 public:
  explicit TestPolygon(std::string key, std::int32_t nodes = 4) : key(std::move(key)), nodes(nodes) {}
  void Write(std::FILE*) override {}
  void DrawShape() override {}
  void RedrawShape() override {}
  void Redraw() override {}
  void Draw() override {}
  const char* GetTypeName() const override { return aem::type_name::kPolygon; }
  std::int32_t GetTypeId() const override { return 33; }
  const char* GetGroupName() const override { return "polygon"; }
  std::int32_t GetChangeCategory() const override { return 2; }
  bool IsSelected() const override { return selected; }
  void ToggleSelected() override { selected = selected != 0 ? 0 : 1; }
  bool IsOnLayer(std::int32_t, std::int32_t) const override { return true; }
  void DrawNodes() override {}

  std::string key;
  std::int32_t nodes;
  std::int32_t selected = 0;
  // Pointers to elements the test owns; the polygon does not free them.
  std::vector<const aem::PolyElement_c*> elements;
};

// Fills the polygon kind's table from TestPolygon.
inline void UseTestPolygons(aem::ArrayContainer_c& lists) {
  auto& h = lists.Handlers(aem::ModelKind::kPolygons);
  // The cast is unchecked, so with these handlers in use the polygon list may hold TestPolygon
  // objects only.
  auto poly = [](const aem::AEMObject_c* o) { return static_cast<const TestPolygon*>(o); };
  h.isArel = [poly](const aem::AEMObject_c* o) { return poly(o)->key == "AREL"; };
  h.key = [poly](const aem::AEMObject_c* o) { return poly(o)->key; };
  h.nodeCount = [poly](const aem::AEMObject_c* o) { return poly(o)->nodes; };
  h.countElements = [poly](const aem::AEMObject_c* o, const std::string& type, std::int32_t layer, std::int32_t side) {
    std::int32_t n = 0;
    for (const aem::PolyElement_c* e : poly(o)->elements) {
      if (type != e->GetTypeName()) continue;
      // With kAnyLayer both layer and side are ignored. Otherwise both must match: layer 1 with
      // side 1 counts the top elements of layer 1, and side 0 those that are not top.
      if (layer == aem::kAnyLayer || (e->GetLayer() == layer && e->IsTop() == side)) ++n;
    }
    return n;
  };
}

struct Message {
  std::string text, title;
};

class RecordingMessages : public aem::MessageSink {
 public:
  // The sink is global, so use one recorder at a time: the destructor sets it to null and does not
  // bring back an earlier one.
  RecordingMessages() { aem::SetMessageSink(this); }
  ~RecordingMessages() override { aem::SetMessageSink(nullptr); }
  void ShowUserMessage(const std::string& text, const std::string& title, bool, bool) override {
    messages.push_back({text, title});
  }
  std::vector<Message> messages;
};

}  // namespace objects_testing
