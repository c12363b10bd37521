// A light of the scene and the lights of a render pass.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace sre {

enum class LightType { Point = 0, Directional = 1, NoLight = 2 };

class Light {
 public:
  class LightBuilder {
   public:
    LightBuilder& withPointLight(glm::vec3 position);
    LightBuilder& withDirectionalLight(glm::vec3 direction);
    LightBuilder& withColor(glm::vec3 color);
    LightBuilder& withRange(float range);
    Light build();

   private:
    explicit LightBuilder(Light* l) : light(l) {}
    Light* light;
    friend class Light;
  };
  static LightBuilder create();

  LightType lightType = LightType::Point;
  glm::vec3 position{0, 0, 0};
  glm::vec3 direction{0, 0, 0};
  glm::vec3 color{1, 1, 1};
  float range = 100.0f;
};

class WorldLights {
 public:
  WorldLights() = default;

  int addLight(const Light& light);   // index of the new light
  void removeLight(int index);        // asserts a valid index; keeps the others' order
  Light* getLight(int index);         // null outside the list
  int lightCount() const { return static_cast<int>(lights.size()); }
  void clear() { lights.clear(); }
  glm::vec3 getAmbientLight() const { return glm::vec3(ambientLight); }
  void setAmbientLight(glm::vec3 light) { ambientLight = glm::vec4(light, 0.0f); }

  glm::vec4 ambientLight{0.2f, 0.2f, 0.2f, 0.0f};
  std::vector<Light> lights;
};

}  // namespace sre
