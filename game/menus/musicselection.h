#pragma once
// musicselection: the main menu's category tabs that switch between separate song containers
// (all, popular, pop, edm, rock, christmas), each holding the buttons of its own songs. A
// category shows its container alone and sizes the scroll content that holds them to 720 by
// (the container's height + 602). SetProperties(n) lights tab n in both rows of tab buttons
// (child 0 of each tab is its highlight).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class musicselection : public Component {
  KELVORA_COMPONENT(musicselection)

 public:
  // --- set in the scene ---
  Object* all = nullptr;
  Object* popular = nullptr;
  Object* pop = nullptr;
  Object* edm = nullptr;
  Object* rock = nullptr;
  Object* christmas = nullptr;
  Object* parentObject = nullptr;     // the scroll content holding the containers
  std::vector<Object*> songsButtons;  // tab buttons; child 0 is the highlight
  std::vector<Object*> songsButtons2; // a second row, at least as long

  void onFirstFrame() override;

  void SetProperties(int buttonNumber);
  void All();
  void Popular();
  void Pop();
  void Edm();
  void Rock();
  void Christmas();

  static void bindOperations(Bindings<musicselection>& b);

 private:
  void showOnly(Object* container);
};

}  // namespace kelvora
