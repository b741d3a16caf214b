#include "engine/core/object.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"

namespace kelvora {

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  engine_->onActivationChanged(*this, wasActive);
}

void Object::setLocalEulerDegrees(const glm::vec3& degrees) {
  localRotation_ = glm::quat(glm::radians(degrees));
}

glm::mat4 Object::worldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->worldMatrix() * local : local;
}

glm::vec3 Object::position() const {
  return parent_ ? glm::vec3(parent_->worldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Object::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Object::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Object::setPosition(const glm::vec3& world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  localPosition_ = glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(world, 1.0f));
}

void Object::setRotation(const glm::quat& world) {
  localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

void Object::setParent(Object* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  const bool wasActive = activeInHierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    localScale_ = parent_ ? worldScale / parent_->lossyScale() : worldScale;
  }
  if (wasActive != activeInHierarchy()) engine_->onActivationChanged(*this, wasActive);
}

Object* Object::find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (Object* c : at->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

std::string Object::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

Object& Object::root() { return *const_cast<Object*>(root_()); }

const Object* Object::root_() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void Object::keepAcrossScenes() { root().persistent_ = true; }

void Object::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  c.id_ = engine_->nextId_++;
  c.seq_ = engine_->nextSeq_++;
  components_.push_back(std::move(component));
  if (awake_ && !staged_) engine_->wake(*this);
}

void Object::removeComponent(Component& c) { engine_->destroy(c); }

}  // namespace kelvora
