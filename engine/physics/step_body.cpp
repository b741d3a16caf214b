#include "engine/physics/step_body.h"

#include <cmath>
#include <cstring>

#include <LinearMath/btTransformUtil.h>

namespace kelvora {

const btQuaternion& StepBody::rotation() {
  const btMatrix3x3& basis = getWorldTransform().getBasis();
  // Row by row, the three used floats of each (the fourth is padding).
  auto same = [&](int row) { return std::memcmp(&basis[row][0], &basis_[row][0], 3 * sizeof(btScalar)) == 0; };
  if (!known_ || !same(0) || !same(1) || !same(2)) {
    basis.getRotation(rotation_);
    basis_ = basis;
    known_ = true;
  }
  return rotation_;
}

void StepBody::predictMotion(btScalar dt, btTransform& out) {
  // Written as Bullet's integration is, term by term: a reordered product would round
  // differently and the bodies would drift apart from it.
  const btVector3& v = getLinearVelocity();
  const btVector3& w = getAngularVelocity();
  out.setOrigin(getWorldTransform().getOrigin() + v * dt);

  const btScalar angle2 = w.length2();
  btScalar angle = 0;
  if (angle2 > SIMD_EPSILON) angle = btSqrt(angle2);
  if (angle * dt > ANGULAR_MOTION_THRESHOLD) angle = ANGULAR_MOTION_THRESHOLD / dt;  // at most a quarter turn a step
  // The half angle of this step, as the sine and the cosine each take it; halving is exact, so
  // the two are the same number and one sincosf gives both (libm's sincosf gives sinf's and
  // cosf's results bit for bit; checked for every float up to 0.8, beyond the quarter turn).
  const btScalar halfForSine = btScalar(0.5) * angle * dt;
  const btScalar halfForCosine = angle * dt * btScalar(0.5);
  btVector3 axis;
  btScalar cosine;
  if (angle < btScalar(0.001)) {
    axis = w * (btScalar(0.5) * dt - (dt * dt * dt) * (btScalar(0.020833333333)) * angle * angle);  // sin(x)/x by its series
    cosine = btCos(halfForCosine);
  } else {
    btScalar sine;
    if (std::memcmp(&halfForSine, &halfForCosine, sizeof(btScalar)) == 0) {
      sincosf(halfForSine, &sine, &cosine);
    } else {
      sine = btSin(halfForSine);
      cosine = btCos(halfForCosine);
    }
    axis = w * (sine / angle);
  }
  const btQuaternion turn(axis.x(), axis.y(), axis.z(), cosine);
  btQuaternion next = turn * rotation();
  next.safeNormalize();
  if (next.length2() > SIMD_EPSILON)
    out.setRotation(next);
  else
    out.setBasis(getWorldTransform().getBasis());
}

}  // namespace kelvora
