#pragma once
// MainMenu: the main menu's song previews. Previews play on the audio manager's menu source;
// the stored "Song" remembers the last one started, so it plays again whenever the menu opens.
// As on the audio manager, the names run against their effects: PauseSOng starts a preview and
// PlaySong stops it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class MainMenu : public Component {
  KELVORA_COMPONENT(MainMenu)

 public:
  std::vector<Object*> PlayBtn;   // per song: the face shown while its preview plays
  std::vector<Object*> PauseBtn;  // per song: the face shown while it does not

  void onFirstFrame() override;
  void PlayLastSong();
  void PauseSOng(int Index);
  void PlaySong(int Index);
  void RemoveAllPrefs();

  static void bindOperations(Bindings<MainMenu>& b);
};

}  // namespace kelvora
