#pragma once
// Object: a scene object with a name, a tag, an active flag, a transform and components.
// Objects are created and owned by the Engine; game code holds plain pointers for objects that
// live as long as its scene, and ObjectRef for anything that may be destroyed earlier.
//
// Transform: local position, rotation and scale relative to the parent; world values are
// derived. Children keep the order in which they were attached ("children by position").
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

  // Own flag, and the effective state through every parent.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);
  // Marked for destruction at the end of this frame (or already gone from every pass).
  bool isDestroyed() const { return destroyed_; }

  // --- transform ---
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  void setLocalRotation(const glm::quat& r) { localRotation_ = r; }
  void setLocalScale(const glm::vec3& s) { localScale_ = s; }
  void setLocalEulerDegrees(const glm::vec3& degrees);

  glm::mat4 worldMatrix() const;
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);
  void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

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

  Engine* engine_ = nullptr;
  uint64_t id_ = 0;
  uint64_t seq_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  bool staged_ = false;  // built for a background load, not yet part of the running scene
  bool awake_ = false;   // its batch is complete; components may run
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace kelvora
