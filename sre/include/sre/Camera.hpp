// Cameras: view and projection transforms, and rays from window points.
#pragma once

#include <array>
#include <memory>

#include <glm/glm.hpp>

namespace sre {

// Keeps a view transform and projection settings in Camera, from which it gives out matrices and
// picking rays. CustomCamera wraps a Camera with direction vectors, and FPS_Camera and
// FlightCamera add their own ways to move and turn. Each of these two is made through a builder:
// create() gives the builder, chained with... calls set it up, and build() hands back a shared
// pointer to the camera.
enum class ProjectionType { Perspective = 0, Orthographic = 1, OrthographicWindow = 2, Custom = 3 };

class Camera {
 public:
  Camera();

  void setPerspectiveProjection(float fieldOfViewY, float nearPlane, float farPlane);  // degrees
  void setOrthographicProjection(float orthographicHalfHeight, float nearPlane, float farPlane);
  void setWindowCoordinates();
  void setProjectionTransform(const glm::mat4& transform);
  void setViewTransform(const glm::mat4& transform);
  void setViewport(glm::vec2 offset = glm::vec2{0, 0}, glm::vec2 size = glm::vec2{1, 1});
  void lookAt(glm::vec3 eye, glm::vec3 at, glm::vec3 up);
  void setPositionAndRotation(glm::vec3 position, glm::vec3 rotationEulerDegrees);

  glm::mat4 getViewTransform() const { return viewTransform; }
  // The viewport size comes from the caller because Camera stores projection settings, not a
  // finished matrix, except for the Custom type.
  glm::mat4 getProjectionTransform(glm::uvec2 viewportSize) const;
  glm::mat4 getInfiniteProjectionTransform(glm::uvec2 viewportSize) const;
  glm::vec3 getPosition() const;
  glm::vec3 getRotationEuler() const;  // degrees
  ProjectionType getProjectionType() const { return projectionType; }
  // The unit follows the projection type: a field of view set as 60 degrees is held in radians,
  // about 1.047.
  float getProjectionValue() const { return projectionValue; }

  // Ray (origin, unit direction) through a window point in pixels, origin at the lower left; the
  // window's pixel size comes from the Renderer.
  std::array<glm::vec3, 2> screenPointToRay(glm::vec2 position) const;
  // The same for a given window size in pixels.
  std::array<glm::vec3, 2> screenPointToRay(glm::vec2 position, glm::vec2 windowSizeInPixels) const;

  // Starts true, so a new camera counts as changed. Reading it does not clear it; resetChangedFlag
  // does.
  bool isChanged() const { return changedFlag; }
  void setChangedFlag() { changedFlag = true; }
  void resetChangedFlag() { changedFlag = false; }

 protected:
  ProjectionType projectionType = ProjectionType::Orthographic;
  bool changedFlag = true;
  // Perspective: vertical field of view (radians); orthographic: half height.
  float projectionValue = 1.0f;
  float nearPlane = -1.0f;
  float farPlane = 1.0f;
  glm::mat4 customProjection{1.0f};  // ProjectionType::Custom only
  // Identity: the eye is at the origin, looking along -z.
  glm::mat4 viewTransform{1.0f};
  glm::vec2 viewportOffset{0, 0};
  glm::vec2 viewportSize{1, 1};
  friend class RenderPass;
};

template <typename B>
class CustomCameraBuilder;

// A camera with position, direction and up vectors and a choice of projection (see build).
template <typename B>
class CustomCamera {
 public:
  virtual ~CustomCamera() = default;
  virtual void zoom(float amount);

  void move(glm::vec3 offset);
  void setPosition(glm::vec3 newPosition);
  void setSpeed(float newSpeed) { speed = newSpeed; }
  float getSpeed() const { return speed; }
  void setWorldHalfHeight(float halfHeight);

  Camera camera;
  glm::vec3 position{0, 0, 0};
  glm::vec3 direction{0, 0, -1};
  glm::vec3 up{0, 1, 0};
  // Agrees with the defaults above: direction x up = (0, 0, -1) x (0, 1, 0) = (1, 0, 0).
  glm::vec3 right{1, 0, 0};
  float nearPlane = 0.1f;
  float farPlane = 100.0f;
  float worldHalfHeight = 0.0f;
  float fieldOfView = 0.0f;     // degrees
  float maxFieldOfView = 0.0f;  // degrees
  float speed = 1.0f;           // kept for the application

 protected:
  void prepare();
  void updateView();
  // Friendship is not inherited, so the base builder and the concrete builder B are each named to
  // reach prepare and updateView.
  friend class CustomCameraBuilder<B>;
  friend B;
};

template <typename B>
class CustomCameraBuilder {
 public:
  virtual ~CustomCameraBuilder() = default;
  // Returns B& rather than the base type, so a chain can go on with the concrete builder's own
  // calls, such as withWorldHalfHeight.
  B& withPosition(float x, float y, float z);
  B& withDirection(float x, float y, float z);
  B& withUpDirection(float x, float y, float z);
  B& withSpeed(float s);

 protected:
  explicit CustomCameraBuilder(std::shared_ptr<CustomCamera<B>> c) : cameraBase(std::move(c)) {}
  std::shared_ptr<CustomCamera<B>> cameraBase;
};

// Declared early because the cameras name their builders as template arguments before those
// classes are complete.
class FPS_CameraBuilder;
class FlightCameraBuilder;

// First-person camera that keeps a world-up axis.
class FPS_Camera : public CustomCamera<FPS_CameraBuilder> {
 public:
  enum class Direction { Forward = 0, Backward = 1, Left = 2, Right = 3, Up = 4, Down = 5 };
  static FPS_CameraBuilder create();

  // This name hides the base's move(glm::vec3); the using line below keeps both overloads
  // callable.
  virtual void move(float distance, Direction kind);
  virtual void pitchAndYaw(float pitchDegrees, float yawDegrees);
  using CustomCamera<FPS_CameraBuilder>::move;

  glm::vec3 worldUp{0, 1, 0};
  glm::vec3 forwardHorizontal{0, 0, -1};
  // The default direction is at right angles to worldUp (dot product 0), so its horizontal part
  // has full length 1.
  float horizontalLength = 1.0f;

 private:
  void prepareFps();
  void updateHorizontal();
  friend class FPS_CameraBuilder;
};

class FPS_CameraBuilder : public CustomCameraBuilder<FPS_CameraBuilder> {
 public:
  FPS_CameraBuilder& withWorldHalfHeight(float halfHeight);
  FPS_CameraBuilder& withWorldUpDirection(float x, float y, float z);
  std::shared_ptr<FPS_Camera> build();

 private:
  // Private, so a builder is obtained through FPS_Camera, its friend.
  explicit FPS_CameraBuilder(std::shared_ptr<FPS_Camera> c);
  std::shared_ptr<FPS_Camera> fps;
  friend class FPS_Camera;
};

// Free-flying camera: rotation about all three axes.
class FlightCamera : public CustomCamera<FlightCameraBuilder> {
 public:
  static FlightCameraBuilder create();

  // Hides the base's move in the same way, hence the using line below.
  virtual void move(float distance);
  virtual void pitchAndYaw(float pitchDegrees, float yawDegrees);
  virtual void roll(float angleDegrees);
  using CustomCamera<FlightCameraBuilder>::move;
};

class FlightCameraBuilder : public CustomCameraBuilder<FlightCameraBuilder> {
 public:
  std::shared_ptr<FlightCamera> build();

 private:
  explicit FlightCameraBuilder(std::shared_ptr<FlightCamera> c);
  std::shared_ptr<FlightCamera> flight;
  friend class FlightCamera;
};

}  // namespace sre
