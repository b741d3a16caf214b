/*
 * Fills the operation registry with the game's component types, grouped by the folder they come
 * from. A template helper expands each group into one registration per type, and a function-local
 * flag makes the whole pass run a single time. The order matters: classes go in first, then the
 * list of pending names, and the check of the reward targets closes the pass because it relies on
 * both.
 */
#include "game/state/game_classes.h"

#include "engine/core/operations.h"
#include "game/ads/ads_initializer.h"
#include "game/ads/ads_manager.h"
#include "game/ads/message_panel.h"
#include "game/audio/audio_manager.h"
#include "game/audio/soundcontroller.h"
#include "game/effects/blend_shape_mesh.h"
#include "game/effects/blink_controller.h"
#include "game/effects/change_color.h"
#include "game/effects/curved_world.h"
#include "game/effects/developer_spawner.h"
#include "game/effects/fairy_meteor_add_force_demo.h"
#include "game/effects/hair_controller.h"
#include "game/effects/move_particle.h"
#include "game/effects/restart_kinemo.h"
#include "game/effects/complete_light_rotate.h"
#include "game/effects/rotate.h"
#include "game/effects/rotate_particle.h"
#include "game/menus/common.h"
#include "game/menus/events.h"
#include "game/menus/favourite.h"
#include "game/menus/flash_switch.h"
#include "game/menus/main_menu.h"
#include "game/menus/musicselection.h"
#include "game/menus/notification_handler.h"
#include "game/menus/pause_menu.h"
#include "game/menus/prefs_delete.h"
#include "game/menus/splash.h"
#include "game/menus/tip_line.h"
#include "game/menus/toast.h"
#include "game/player/explosion.h"
#include "game/player/camera_controller.h"
#include "game/player/follow_player.h"
#include "game/player/model_selection.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement.h"
#include "game/player/select_player.h"
#include "game/player/shop.h"
#include "game/player/swipe_manager.h"
#include "game/run/drop.h"
#include "game/run/level_song_binding.h"
#include "game/run/player_manager.h"
#include "game/run/revive.h"
#include "game/run/tile_manager.h"
#include "game/state/pending_targets.h"

namespace kelvora {

namespace {

// The fold over the comma operator registers the types from left to right. Each T must be a
// complete type here, which is why this source includes the header of every class it lists.
template <class... T>
void registerAll() {
  (Operations::registerClass<T>(), ...);
}

}  // namespace

void registerGameClasses() {
  // The flag is raised before the work, so a call made while registration is still running returns
  // at once instead of registering everything twice.
  static bool done = false;
  if (done) return;
  done = true;
  registerAll<AdsInitializer, AdsManager, MessagePanel>();
  registerAll<AudioManager, soundcontroller>();
  registerAll<BlendShapeMesh, BlinkController, ChangeColor, CurvedWorld, Test, FairyMeteorAddForceDemo, HairController,
              MoveParticle, RestartKinemo, RotateParticle, rotate, CompleteLightRotate>();
  registerAll<Common, Events, Favourite, FlashSwitch, MainMenu, musicselection, NotificationHandler, PauseMenu, PrefsDelete, Splash,
              TipLine, Toast>();
  registerAll<Explosion, CameraController, FollowPlayer, ModelSelection, PlayerController, PlayerMovement, SelectPlayer,
              Shop, SwipeManager>();
  registerAll<drop, LevelSongBinding, PlayerManager, Revive, TileManager>();
  // The list has no entries at present, so no name is currently exempted as pending.
  Operations::setNotYetAvailable(kPendingTargets);
  AdsManager::CheckRewardTargets();
}

}  // namespace kelvora
