/*
 * Keeps a tree of scene objects whose active state and world transform are cached, and tells the
 * engine of activation changes and, when asked, of moves. Transform setters store local values and
 * mark the subtree stale; the next read works the world values out from the parents. Drawing lays
 * a per-frame shift over the world matrix and leaves the game's transform alone. Components attach
 * here, but the engine wakes and destroys them.
 */
#include "engine/core/object.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"

namespace kelvora {

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = activeInHierarchy_;
  activeSelf_ = active;
  updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  // The whole subtree's flags are settled before the engine is told. This also runs when an
  // inactive parent leaves the effective state unchanged, so the old state is passed for
  // comparison.
  engine_->onActivationChanged(*this, wasActive);
}

void Object::updateActiveInHierarchy(bool parentActive) {
  const bool now = activeSelf_ && parentActive;
  if (now == activeInHierarchy_) return;  // the subtree below already agrees
  activeInHierarchy_ = now;
  for (Object* c : children_) c->updateActiveInHierarchy(now);
}

void Object::setLocalEulerDegrees(const glm::vec3& degrees) {
  localRotation_ = glm::quat(glm::radians(degrees));
  transformChanged();
}

void Object::refreshWorld() const {
  if (parent_) {
    const World& p = parent_->world();
    // The parent's matrix scales and turns the offset too: under an unrotated parent at x = 10
    // with scale 2, a local x of 3 lands at 16.
    world_.position = glm::vec3(parent_->worldMatrix() * glm::vec4(localPosition_, 1.0f));
    world_.rotation = p.rotation * localRotation_;
    world_.scale = p.scale * localScale_;
  } else {
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  worldStale_ = false;
}

void Object::refreshMatrix() const {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
  matrix_ = parent_ ? parent_->worldMatrix() * local : local;
  matrixStale_ = false;
}

void Object::transformChanged() { markStale(); }

void Object::markStale() {
  drawCacheFrame_ = -1;
  // Listing comes before the early return, so an object that is already stale but not listed is
  // still reported.
  if (reportsMoves_ && !listedAsMoved_) engine_->listMoved(*this);
  if (worldStale_ && matrixStale_) return;
  worldStale_ = matrixStale_ = true;
  for (Object* c : children_) c->markStale();
}

void Object::setReportsMoves(bool on) {
  reportsMoves_ = on;
  // A stale object may have changed unseen: it counts as moved.
  if (on && (worldStale_ || matrixStale_) && !listedAsMoved_) engine_->listMoved(*this);
}

void Object::setDrawShift(const glm::mat4& shift) {
  (void)world();  // fresh, so that its next move (or a parent's) drops the shift
  drawShift_ = shift;
  hasDrawShift_ = true;
  drawCacheFrame_ = engine_->time().frameCount();
}

bool Object::blendStepMotion(glm::mat4& shift) const {
  const StepMotion& m = *stepMotion_;
  const glm::vec3 p = position();
  if (p != m.toPosition) return false;  // moved since the step: drawn where it is
  if (m.fromPosition == m.toPosition && m.fromRotation == m.toRotation) return false;
  const float t = static_cast<float>(engine_->time().stepFraction());
  const glm::quat r = rotation();
  const glm::vec3 drawnPosition = glm::mix(m.fromPosition, m.toPosition, t);
  // A rotation set since the step (a spin tween) is drawn as it is.
  const glm::quat drawnRotation = r == m.toRotation ? glm::slerp(m.fromRotation, m.toRotation, t) : r;
  // Read right to left: bring the pivot to the origin, turn by the difference between drawn and
  // real rotation, then move to the drawn position. Without rotation, a step from x = 0 to x = 2
  // at fraction 0.25 draws at 0.5, a shift of -1.5.
  shift = glm::translate(glm::mat4(1.0f), drawnPosition) * glm::mat4_cast(drawnRotation * glm::inverse(r)) *
          glm::translate(glm::mat4(1.0f), -p);
  return true;
}

const glm::mat4* Object::drawShift() const {
  const long long frame = engine_->time().frameCount();
  for (const Object* o = this; o; o = o->parent_) {
    if (o->drawCacheFrame_ != frame) {
      // Without a motion or a shift set this frame, the parent decides. A blend that yields
      // nothing is cached as well, and the walk goes on upward.
      if (!o->stepMotion_) continue;
      o->hasDrawShift_ = o->blendStepMotion(o->drawShift_);
      o->drawCacheFrame_ = frame;
    }
    if (o->hasDrawShift_) return &o->drawShift_;
  }
  return nullptr;
}

glm::mat4 Object::drawMatrix() const {
  const glm::mat4* shift = drawShift();
  return shift ? *shift * worldMatrix() : worldMatrix();
}

glm::vec3 Object::localPositionFor(const glm::vec3& world) const {
  return parent_ ? glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

glm::quat Object::localRotationFor(const glm::quat& world) const {
  return parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

void Object::setPosition(const glm::vec3& world) {
  localPosition_ = localPositionFor(world);
  transformChanged();
}

void Object::setRotation(const glm::quat& world) {
  localRotation_ = localRotationFor(world);
  transformChanged();
}

void Object::setPose(const glm::vec3& world, const glm::quat& worldRotation) {
  localPosition_ = localPositionFor(world);
  localRotation_ = localRotationFor(worldRotation);
  transformChanged();
}

void Object::setParent(Object* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose is read before relinking, because afterwards these getters would answer through
  // the new parent.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  const bool wasActive = activeInHierarchy_;
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  transformChanged();
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    // Scales divide per component: a world scale of 6 under a parent scale of 2 becomes a local 3.
    // This direct write needs its own transformChanged.
    localScale_ = parent_ ? worldScale / parent_->lossyScale() : worldScale;
    transformChanged();
  }
  updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  if (wasActive != activeInHierarchy_) engine_->onActivationChanged(*this, wasActive);
}

Object* Object::find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    // The first live match is taken without backtracking: of two siblings named Panel, only the
    // first is searched for Score. Inactive children match too, and an empty path returns this
    // object.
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
  // While the object is staged or its batch is incomplete, the new component is stored without
  // being woken.
  if (awake_ && !staged_) engine_->wake(*this);
}

void Object::removeComponent(Component& c) { engine_->destroy(c); }

}  // namespace kelvora
