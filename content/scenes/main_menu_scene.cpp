#include <string>

#include "content/music/game_music.h"
#include "content/scenes/audio_objects.h"
#include "content/scenes/scenes.h"
#include "content/scenes/ui_build.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/menus/main_menu.h"
#include "game/state/keys.h"

namespace kelvora::content {

namespace {

constexpr Color kCyan{0.2f, 0.9f, 1.0f, 1.0f};
constexpr Color kPink{1.0f, 0.3f, 0.75f, 1.0f};
constexpr Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
constexpr Color kRow{0.09f, 0.07f, 0.2f, 0.95f};
constexpr float kRowHeight = 120;

// Starts the song's level: the song index is stored, then a song scene is drawn at random from
// its pool (build indices 2..7, or 8 and 9 for the christmas songs).
void startSong(Engine& e, int index, bool christmas) {
  if (PrefsStore* prefs = e.service<PrefsStore>()) prefs->setInt(keys::LEVEL_NUMBER, index);
  e.scenes().load(christmas ? e.random().range(8, 10) : e.random().range(2, 8));
}

}  // namespace

void buildMainMenuScene(Engine& engine) {
  Object& cameraObject = engine.createObject("Main Camera");
  cameraObject.setLocalPosition({0, 1, -10});
  cameraObject.add<Camera>();
  addAudioManager(engine);

  Object& canvasObject = engine.createObject("Canvas");
  canvasObject.add<Canvas>();
  uiImage(engine, &canvasObject, "Backdrop", {0.5f, 0.5f}, {0, 0}, {720, 1280}, {0.03f, 0.02f, 0.09f, 1});
  uiText(engine, &canvasObject, "Title", {0.5f, 1.0f}, {0, -90}, {680, 110}, "KELVORA", 88, kCyan);
  Object& diamonds = uiImage(engine, &canvasObject, "DiamondPanel", {1.0f, 1.0f}, {-130, -190}, {220, 70}, kRow,
                             "rounded").object();
  uiImage(engine, &diamonds, "Icon", {0.0f, 0.5f}, {40, 0}, {44, 44}, kCyan, "diamond");
  Text& balance = uiText(engine, &diamonds, "TotalDiamonds", {0.5f, 0.5f}, {25, 0}, {140, 60}, "0", 36);
  if (PrefsStore* prefs = engine.service<PrefsStore>()) balance.text = std::to_string(prefs->getInt(keys::InGameDiamonds));

  auto& menu = engine.createObject("MainMenu").add<MainMenu>();

  Object& list = uiNode(engine, &canvasObject, "SongList", {0.5f, 0.5f}, {0, -90}, {680, 940});
  auto& scroll = list.add<ScrollView>();
  Object& content = engine.createObject("Content", &list);
  auto& contentRect = content.add<UiRect>();
  GameMusic* library = engine.service<GameMusic>();
  const int songs = library ? library->songCount() : 0;
  contentRect.size = {0, songs * kRowHeight};
  scroll.setContent(contentRect);

  for (int i = 0; i < songs; ++i) {
    const SongInfo& info = library->song(i);
    const bool christmas = info.tag == "christmas";
    Object& row = uiImage(engine, &content, "Song" + std::to_string(i), {0.5f, 1.0f},
                          {0, -kRowHeight * (i + 0.5f)}, {660, kRowHeight - 12}, kRow, "rounded")
                      .object();
    uiText(engine, &row, "Title", {0.0f, 0.5f}, {215, 16}, {380, 50},
           std::to_string(i + 1) + ". " + info.title, 32);
    uiText(engine, &row, "Tag", {0.0f, 0.5f}, {215, -26}, {380, 36}, info.tag, 24, kGold);
    // The preview faces: the pause face starts the preview, the play face stops it.
    Button& idle = uiButton(engine, &row, "PauseBtn", {1.0f, 0.5f}, {-215, 0}, {90, 80}, "|>", kCyan);
    Button& playing = uiButton(engine, &row, "PlayBtn", {1.0f, 0.5f}, {-215, 0}, {90, 80}, "||", kPink);
    idle.addAction(menu, "PauseSOng", i);
    playing.addAction(menu, "PlaySong", i);
    menu.PauseBtn.push_back(&idle.object());
    menu.PlayBtn.push_back(&playing.object());
    Button& go = uiButton(engine, &row, "Play", {1.0f, 0.5f}, {-80, 0}, {130, 80}, "Play", kGold);
    Engine* e = &engine;
    go.addListener([e, i, christmas] { startSong(*e, i, christmas); });
  }
}

}  // namespace kelvora::content
