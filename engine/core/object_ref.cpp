/*
 * Holds an engine pointer and an id, and looks the object up afresh each time it is asked for.
 */
#include "engine/core/object_ref.h"

#include "engine/core/engine.h"

namespace kelvora {

ObjectRef::ObjectRef(Object* o) {
  if (o) {
    engine_ = &o->engine();
    id_ = o->id();
  }
}

Object* ObjectRef::get() const {
  if (!engine_) return nullptr;
  Object* o = engine_->findObjectById(id_);
  return o && !o->isDestroyed() ? o : nullptr;
}

}  // namespace kelvora
