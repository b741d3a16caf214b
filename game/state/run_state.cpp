#include "game/state/run_state.h"

#include "game/effects/change_color.h"
#include "game/menus/events.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement.h"
#include "game/player/swipe_manager.h"
#include "game/run/player_manager.h"
#include "game/run/revive.h"
#include "game/run/tile_manager.h"

namespace kelvora {

nlohmann::json dumpRunState() {
  nlohmann::json s;
  s["TileManager.gameOver"] = TileManager::gameOver;
  s["TileManager.ReviveEligible"] = TileManager::ReviveEligible;
  s["TileManager.StopTime"] = TileManager::StopTime;
  s["TileManager.timeFinished"] = TileManager::timeFinished;
  s["TileManager.RevinProgress"] = TileManager::RevinProgress;
  s["TileManager.firstColorChange"] = TileManager::firstColorChange;
  s["TileManager.secondColorChange"] = TileManager::secondColorChange;
  s["TileManager.firstcurve"] = TileManager::firstcurve;
  s["TileManager.secondCurve"] = TileManager::secondCurve;
  s["TileManager.thirdCurve"] = TileManager::thirdCurve;
  s["TileManager.fourthCurve"] = TileManager::fourthCurve;
  s["TileManager.firstcurveController"] = TileManager::firstcurveController;
  s["TileManager.secondCurveCOntroller"] = TileManager::secondCurveCOntroller;
  s["TileManager.thirdCurveController"] = TileManager::thirdCurveController;
  s["TileManager.fourthCurveController"] = TileManager::fourthCurveController;
  s["PlayerManager.isGameStarted"] = PlayerManager::isGameStarted;
  s["PlayerManager.startTime"] = PlayerManager::startTime;
  s["PlayerManager.gameOver"] = PlayerManager::gameOver;
  s["PlayerManager.check"] = PlayerManager::check;
  s["PlayerController.GameisEnded"] = PlayerController::GameisEnded;
  s["PlayerController.thisisENd"] = PlayerController::thisisENd;
  s["PlayerController.HitCounter"] = PlayerController::HitCounter;
  s["PlayerController.MissedCounter"] = PlayerController::MissedCounter;
  s["PlayerController.MaxCombo"] = PlayerController::MaxCombo;
  s["PlayerController._Score"] = PlayerController::_Score;
  s["PlayerController.onHit"] = PlayerController::onHit;
  s["Revive.startReviveTime"] = Revive::startReviveTime;
  s["Revive.GameEnd"] = Revive::GameEnd;
  s["Revive.Revived"] = Revive::Revived;
  s["Revive.playerIsRevived"] = Revive::playerIsRevived;
  s["SwipeManager.tap"] = SwipeManager::tap;
  s["SwipeManager.swipeLeft"] = SwipeManager::swipeLeft;
  s["SwipeManager.swipeRight"] = SwipeManager::swipeRight;
  s["SwipeManager.swipeUp"] = SwipeManager::swipeUp;
  s["SwipeManager.swipeDown"] = SwipeManager::swipeDown;
  s["PlayerMovement.TestingSpeed"] = PlayerMovement::TestingSpeed;
  s["Events.VibStrength"] = Events::VibStrength;
  s["Events.lvlcheck"] = Events::lvlcheck;
  const Color& c = ChangeColor::forexplosion;
  s["ChangeColor.forexplosion"] = {c.r, c.g, c.b, c.a};
  return s;
}

}  // namespace kelvora
