/*
 * Builds lights through chained setters and keeps them in a list addressed by index; chains share
 * one static light, so finish each with build() before calling create() again.
 */
#include <cstdio>

#include "sre/Light.hpp"
#include "sre/Log.hpp"

namespace sre {

Light::LightBuilder Light::create() {
  // The builder writes into a static light that build() copies out.
  static Light scratch;
  // Wipes the previous chain's values, so a color or range not set this time is the default.
  scratch = Light();
  return LightBuilder(&scratch);
}

Light::LightBuilder& Light::LightBuilder::withPointLight(glm::vec3 p) {
  light->lightType = LightType::Point;
  light->position = p;
  return *this;
}

Light::LightBuilder& Light::LightBuilder::withDirectionalLight(glm::vec3 d) {
  light->lightType = LightType::Directional;
  light->direction = d;
  return *this;
}

Light::LightBuilder& Light::LightBuilder::withColor(glm::vec3 c) {
  light->color = c;
  return *this;
}

Light::LightBuilder& Light::LightBuilder::withRange(float r) {
  light->range = r;
  return *this;
}

Light Light::LightBuilder::build() { return *light; }

int WorldLights::addLight(const Light& light) {
  lights.push_back(light);
  return static_cast<int>(lights.size()) - 1;
}

void WorldLights::removeLight(int index) {
  if (index < 0 || static_cast<size_t>(index) >= lights.size()) {
    std::fputs("assertion `index < lights.size()' failed", stderr);
    logAssert(__func__, __FILE__, __LINE__);
  }
  // Later lights move down one: after removing index 0 of three, the light at 2 is at 1.
  lights.erase(lights.begin() + index);
}

Light* WorldLights::getLight(int index) {
  if (index < 0 || static_cast<size_t>(index) >= lights.size()) return nullptr;
  // Points into the list itself, so adding or removing lights can leave it dangling.
  return &lights[static_cast<size_t>(index)];
}

}  // namespace sre
