#pragma once
// ObjectRef: a handle to an object that may be destroyed before the holder (a delayed call, a
// timed sequence, a tween can outlive it). It keeps the object's id, never a pointer, and
// resolves to null once the object is destroyed.
#include <cstdint>

namespace kelvora {

class Engine;
class Object;

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(Object* o);  // NOLINT: implicit on purpose
  Object* get() const;
  Object* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  uint64_t id() const { return id_; }

 private:
  Engine* engine_ = nullptr;
  uint64_t id_ = 0;
};

}  // namespace kelvora
