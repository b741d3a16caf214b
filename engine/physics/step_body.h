#pragma once
// StepBody: the Bullet body behind a RigidBody, keeping the rotation of its basis as Bullet reads
// it (btMatrix3x3::getRotation) together with the basis it came from.
//
// One physics step reads a dynamic body's rotation three times: motion prediction and
// integration from the same basis, then the pose write-back from the new one. The conversion
// (a square root and a division) is made once per basis; a basis written by anyone else differs
// in some bit and is converted afresh, so every result is the one a fresh conversion gives.
//
// predictMotion is Bullet's motion integration (the exponential map of the angular velocity,
// btTransformUtil::integrateTransform) made with the kept rotation: the same operations in the
// same order, so the pose is the same to the last bit.
#include <btBulletDynamicsCommon.h>

namespace kelvora {

class StepBody final : public btRigidBody {
 public:
  using btRigidBody::btRigidBody;

  // The rotation of the body's basis now.
  const btQuaternion& rotation();

  // The pose after `dt` seconds at the body's velocities, into `out`.
  void predictMotion(btScalar dt, btTransform& out);

 private:
  btMatrix3x3 basis_;  // the basis `rotation_` belongs to, compared bit for bit
  btQuaternion rotation_;
  bool known_ = false;
};

}  // namespace kelvora
