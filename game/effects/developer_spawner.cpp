/*
 * Drops short-lived copies of a template at random places when a key is pressed.
 */
#include "game/effects/developer_spawner.h"

namespace kelvora {

void Test::onFrame() {
  if (!testObject || !engine().input().keyWentDown("space")) return;
  Random& random = engine().random();
  // Separate statements fix the order of the draws as x, y, z.
  const int x = random.range(-20, 20);
  const int y = random.range(-15, 15);
  const int z = random.range(0, 30);
  Object& copy = engine().instantiate(testObject);
  copy.setPosition({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
  copy.setRotation(glm::quat(1, 0, 0, 0));
  engine().destroy(copy, kLifetime);
}

}  // namespace kelvora
