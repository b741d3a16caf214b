#pragma once
// Object: a scene object with a name, a tag, an active flag, a transform and components.
// Objects are created and owned by the Engine; game code holds plain pointers for objects that
// live as long as its scene, and ObjectRef for anything that may be destroyed earlier.
//
// Transform: local position, rotation and scale relative to the parent; world values are
// derived and cached: a setter marks the object and everything below it stale, and the world
// values are worked out again when next asked for. Children keep the order in which they were
// attached ("children by position").
//
// Drawing may show an object a little off its game position (bodies are drawn smoothed between
// physics steps, see PhysicsWorld): drawMatrix() is what the renderer draws, worldMatrix() what
// game code, physics and the dump read.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/operations.h"

namespace kelvora {

class Engine;

// Two world poses of an object one physics step apart: before the step and after it.
struct StepMotion {
  glm::vec3 fromPosition{0.0f}, toPosition{0.0f};
  glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f}, toRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t id() const { return id_; }
  Engine& engine() const { return *engine_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool hasTag(std::string_view tag) const { return tag_ == tag; }

  // Own flag, and the effective state through every parent (kept up to date, not walked).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  // Marked for destruction at the end of this frame (or already gone from every pass).
  bool isDestroyed() const { return destroyed_; }

  // --- transform ---
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    transformChanged();
  }
  void setLocalRotation(const glm::quat& r) {
    localRotation_ = r;
    transformChanged();
  }
  void setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    transformChanged();
  }
  void setLocalEulerDegrees(const glm::vec3& degrees);

  const glm::mat4& worldMatrix() const {
    if (matrixStale_) refreshMatrix();
    return matrix_;
  }
  glm::vec3 position() const { return world().position; }
  glm::quat rotation() const { return world().rotation; }
  glm::vec3 lossyScale() const { return world().scale; }
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);
  // Both at once (one change of the transform).
  void setPose(const glm::vec3& world, const glm::quat& worldRotation);
  void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  // --- drawing ---
  // Motion over the last physics step that drawing blends by the frame's leftover time
  // (Time::stepFraction): while the object stands where the step left it, it is drawn between
  // the two poses. Null for none; the motion is the caller's and must outlive the setting.
  void setStepMotion(const StepMotion* motion) {
    stepMotion_ = motion;
    drawCacheFrame_ = -1;
  }
  // A world-space shift that drawing applies to this object and everything below it, for the
  // current frame and only until the object next moves.
  void setDrawShift(const glm::mat4& shift);
  // The shift drawing applies to this object now: the nearest one on this object or above it
  // (its own step motion's, or one set this frame); null when it is drawn where it is.
  const glm::mat4* drawShift() const;
  // The world matrix as drawn: drawShift() applied to worldMatrix().
  glm::mat4 drawMatrix() const;

  // --- moves, for systems that follow transforms ---
  // While on, every change of this object's world transform (its own setters or a parent's)
  // puts it once on the engine's list of moved objects (Engine::takeMovedObjects).
  void setReportsMoves(bool on);
  // What the system following this object's moves keeps for it (null: nothing).
  void setMoveData(void* data) { moveData_ = data; }
  void* moveData() const { return moveData_; }

  // --- hierarchy ---
  Object* parent() const { return parent_; }
  // Re-parents; with keepWorld the world position and rotation are kept.
  void setParent(Object* parent, bool keepWorld = true);
  size_t childCount() const { return children_.size(); }
  Object* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Object*>& children() const { return children_; }
  // Finds a descendant by a path of names relative to this object ("Panel/Score").
  Object* find(std::string_view path) const;
  // Names from the root down, joined by '/'.
  std::string path() const;
  Object& root();

  // --- components ---
  template <class T, class... Args>
  T& add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    Operations::registerClass<T>();
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    static_cast<Component&>(ref).hooks_ = hooksOf<T>();
    attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
  }
  // This object first, then descendants depth-first; inactive ones included when asked.
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy())
      if (T* t = get<T>()) return t;
    for (Object* c : children_)
      if (T* t = c->getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    for (Object* c : children_) c->getAllInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Destroys one component at the end of the frame.
  void removeComponent(Component& c);

  // Kept alive across scene loads (applies to the root of this object's tree).
  void keepAcrossScenes();
  bool keptAcrossScenes() const { return root_()->persistent_; }

 private:
  friend class Engine;
  Object() = default;
  void attach(std::unique_ptr<Component> component);
  const Object* root_() const;
  // The local position and rotation that put this object at `world` under its parent.
  glm::vec3 localPositionFor(const glm::vec3& world) const;
  glm::quat localRotationFor(const glm::quat& world) const;

  // The world values, worked out from the parent's when stale; the matrix apart, as game code
  // and physics mostly read positions and rotations alone.
  struct World {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  const World& world() const {
    if (worldStale_) refreshWorld();
    return world_;
  }
  void refreshWorld() const;
  void refreshMatrix() const;
  // Marks this object and its subtree stale. A stale object's subtree is stale too (a clean
  // child needs a clean parent), so the walk stops at objects already wholly stale.
  void transformChanged();
  void markStale();
  // The shift that draws this object between its step motion's poses; false when none applies.
  bool blendStepMotion(glm::mat4& shift) const;
  // Sets the cached active-in-hierarchy flag below a parent whose effective state is `parentActive`.
  void updateActiveInHierarchy(bool parentActive);

  // What every frame's passes and moves read comes first, together: the flags, the transform
  // and its cache, the hierarchy. Names, the matrix and drawing's state follow.
  Engine* engine_ = nullptr;
  Object* parent_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool leaving_ = false;  // its destruction's hooks have run; freed at the end of the round
  bool persistent_ = false;
  bool staged_ = false;  // built for a background load, not yet part of the running scene
  bool awake_ = false;   // its batch is complete; components may run
  mutable bool worldStale_ = true;
  mutable bool matrixStale_ = true;
  bool reportsMoves_ = false;
  bool listedAsMoved_ = false;  // on the engine's moved list now
  void* moveData_ = nullptr;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable World world_;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t id_ = 0;
  uint64_t seq_ = 0;
  mutable glm::mat4 matrix_{1.0f};
  const StepMotion* stepMotion_ = nullptr;
  mutable long long drawCacheFrame_ = -1;  // the frame drawShift_ was worked out (or set) for
  mutable bool hasDrawShift_ = false;
  mutable glm::mat4 drawShift_{1.0f};
  std::string name_;
  std::string tag_ = "Untagged";
};

}  // namespace kelvora
