// What the engine's callbacks need of the model lists (the front end's editing copy of the model):
// pushing pending edits to the engine, the model file being written and the model's bounding
// polygon. The model lists implement it; until they exist, and in tests, the defaults push nothing.
#pragma once

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

namespace aem {

// The model's bounding polygon as the engine hands it over: its points, further words and the
// front end's flag word. Kept, copied back and deleted; not drawn.
struct BoundingPolygon {
  bool present = false;
  std::vector<std::complex<double>> points;
  std::vector<std::int32_t> words;
  std::int32_t flag = 0;

  void Replace(const std::complex<double>* p, std::int32_t count, const std::int32_t* w, std::int32_t wordCount,
               std::int32_t f) {
    points.assign(p, p + (count > 0 ? count : 0));
    words.assign(w, w + (wordCount > 0 ? wordCount : 0));
    flag = f;
    present = true;
  }
  void Clear() { *this = BoundingPolygon(); }
};

class ModelLists {
 public:
  virtual ~ModelLists() = default;
  // Pending edits to the engine, by kind (the engine's synchronising callbacks).
  // Polygons, aquitards, varels, aquifers, doublets, wells and warels, in this order.
  virtual void SyncAll() {}
  // Polygons and aquifers (when the aquifer change is pending), then doublets.
  virtual void SyncAquifers() {}
  // Aquitards (with polygons, when any aquitard exists), varels and warels.
  virtual void SyncAtards() {}
  // Aquitards and varels.
  virtual void SyncVarels() {}
  // The curvilinear limits checked with a report, then the curvilinear strings.
  virtual void SyncStrings() {}
  // The density points.
  virtual void SyncDensity() {}
  // Wells, aquitards and warels.
  virtual void SyncWells() {}
  // Wells and aquitards, then warels (the WAREL menu).
  virtual void SyncWarels() {}
  // The whole model to the engine.
  virtual void PushModel() {}
  // One line of the model file being written.
  virtual void WriteSaveLine(const std::string& /*line*/) {}
  // The engine cleared its model.
  virtual void ModelCleared() { m_boundingPolygon.Clear(); }
  // The model's bounding polygon, as the engine last gave it.
  BoundingPolygon& Bounding() { return m_boundingPolygon; }

 private:
  BoundingPolygon m_boundingPolygon;
};

}  // namespace aem
