#pragma once
// HairController: swaps a character's face or hair. `hair` and `face` are the looks to put on
// (templates); ChangeHair / ChangeFace destroy the copy they placed last, when one still lives,
// and place a fresh copy under `head`, so the head always carries at most one of each.
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"

namespace kelvora {

class HairController : public Component {
  KELVORA_COMPONENT(HairController)

 public:
  Object* head = nullptr;  // the parent of the copies
  Template hair;
  Template face;

  void ChangeFace();
  void ChangeHair();
  // The copies now on the head (null before the first change or once destroyed).
  Object* currentFace() const { return currentFace_.get(); }
  Object* currentHair() const { return currentHair_.get(); }

  static void bindOperations(Bindings<HairController>& b);

 private:
  void swap(const Template& look, ObjectRef& current);
  ObjectRef currentHair_;
  ObjectRef currentFace_;
};

}  // namespace kelvora
