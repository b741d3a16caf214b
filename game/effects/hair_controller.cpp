/*
 * Swaps the face or hair copy under the head, keeping a reference to each so the next swap can
 * remove it.
 */
#include "game/effects/hair_controller.h"

namespace kelvora {

void HairController::bindOperations(Bindings<HairController>& b) {
  b.op("ChangeFace", &HairController::ChangeFace).op("ChangeHair", &HairController::ChangeHair);
}

void HairController::ChangeFace() { swap(face, currentFace_); }

void HairController::ChangeHair() { swap(hair, currentHair_); }

void HairController::swap(const Template& look, ObjectRef& current) {
  if (Object* old = current.get()) engine().destroy(*old);
  // Cleared before the check below, so an empty look or head leaves no reference to the destroyed
  // copy.
  current = {};
  if (!look || !head) return;
  Object& copy = engine().instantiate(look, head);
  current = &copy;
}

}  // namespace kelvora
