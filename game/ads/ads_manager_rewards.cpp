// AdsManager, rewarded videos: the six entry points, the completion notifications and the
// payout. Each entry point records which reward the next completed video pays; GiveReward pays
// it through the feature's own component, found by class name in the loaded scenes, and then
// closes payouts for 0.3 s of game time so one completion cannot pay twice. The table's names
// are checked at start-up (CheckRewardTargets).
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "game/ads/ads_manager.h"
#include "game/state/keys.h"

namespace kelvora {

namespace {

// Rewards 2..6: the operation of the first live component of `className`; with `argumentKey`
// the operation gets that stored integer.
struct RewardTarget {
  int number;
  std::string_view className;
  std::string_view operation;
  std::string_view argumentKey;
};

constexpr RewardTarget kRewardTargets[] = {
    {2, "Events", "VideoBtn", keys::VideoUnlock},
    {3, "Shop", "VideoCharacter_Unlock", {}},
    {4, "Revive", "YouareRevived", {}},
    {5, "TileManager", "DoubleReward", {}},
    {6, "Common", "VIDEO_BUTTON_CHECK", keys::LEVEL_INDEX},
};

constexpr int kVideoDiamonds = 15;      // reward 1
constexpr double kRewardLockSeconds = 0.3;  // game time

}  // namespace

void AdsManager::CheckRewardTargets() {
  for (const RewardTarget& t : kRewardTargets)
    Operations::check(t.className, t.operation, [&t] { return "reward " + std::to_string(t.number); });
}

void AdsManager::WatchVideoToGetCoinsOnMain() {
  reward_number = 1;
  ShowPriorityRewarded();
}

void AdsManager::WatchVideoToUnlockStagesOnMain() {
  reward_number = 2;
  ShowPriorityRewarded();
}

void AdsManager::WATCH_VIDEO_TO_UNLOCK_CHARACTER() {
  reward_number = 3;
  ShowPriorityRewarded();
}

void AdsManager::WATCH_VIDEO_TO_REVIVE() {
  reward_number = 4;
  ShowPriorityRewarded();
}

void AdsManager::WATCH_VIDEO_TO_GET_2X() {
  reward_number = 5;
  ShowPriorityRewarded();
}

void AdsManager::WATCH_VIDEO_ON_LEVEL_COMPLETE_LEVEL_UNLOCK() {
  reward_number = 6;
  ShowPriorityRewarded();
}

void AdsManager::onShowCompleted(const std::string& placementId, VantisCompletionState state) {
  if (placementId != vantis_Rewarded_Id || state != VantisCompletionState::Completed) return;
  Log::info("Vantis Ads Rewarded Ad Completed");
  GiveReward();
}

void AdsManager::GiveReward() {
  if (!reward_ready) return;
  reward_ready = false;
  PrefsStore* prefs = engine().service<PrefsStore>();
  if (reward_number == 1) {
    if (prefs) prefs->addInt(keys::InGameDiamonds, kVideoDiamonds);
  } else {
    for (const RewardTarget& t : kRewardTargets) {
      if (t.number != reward_number) continue;
      Component* target = engine().findFirstByClass(t.className);
      if (!target) break;  // the feature's scene is gone: nothing is paid
      std::optional<int> argument;
      if (!t.argumentKey.empty()) argument = prefs ? prefs->getInt(t.argumentKey) : 0;
      Operations::invoke(*target, t.operation, argument);
      break;
    }
  }
  callLater("ReadyAgainReward", kRewardLockSeconds, [this] { ReadyAgainReward(); });
}

void AdsManager::ReadyAgainReward() { reward_ready = true; }

}  // namespace kelvora
