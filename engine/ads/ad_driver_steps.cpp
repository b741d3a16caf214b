/*
 * Connects the script driver to the ad simulation and checks a script's ad settings ahead of a
 * run. Both paths use AdsSettings::applyJson and turn its AdsSettingsError into a ScriptError.
 */
#include "engine/ads/ad_driver_steps.h"

#include <string>

#include "engine/ads/ad_simulation.h"
#include "engine/platform/driver_script.h"

namespace kelvora {

void installAdDriverSteps(DriverScript& driver, AdSimulation& ads) {
  // The handlers hold `ads` by reference, so it must outlive their use by the driver.
  driver.addStepHandler("ads", [&ads](const nlohmann::json& value) {
    // Changes go into a copy, so a setting that throws leaves the simulation's settings as they
    // were.
    AdsSettings next = ads.settings();
    try {
      next.applyJson(value);
    } catch (const AdsSettingsError& e) {
      throw ScriptError(e.what());
    }
    ads.applySettings(std::move(next));
  });
  driver.addStepHandler("ad", [&ads](const nlohmann::json& value) {
    // A value that is not a string becomes empty text and ends in the error below.
    const std::string outcome = value.is_string() ? value.get<std::string>() : std::string();
    AdOutcome o;
    if (outcome == "complete") o = AdOutcome::Completed;
    else if (outcome == "skip") o = AdOutcome::Skipped;
    else if (outcome == "fail") o = AdOutcome::Failed;
    else throw ScriptError("\"ad\" needs complete, skip or fail");
    if (!ads.resolve(o)) throw ScriptError("ad " + outcome + ": no ad is on screen");
  });
}

void checkAdSteps(const nlohmann::json& script) {
  if (!script.is_array()) return;
  for (size_t i = 0; i < script.size(); ++i) {
    const auto& step = script[i];
    if (!step.is_object() || !step.contains("ads")) continue;
    try {
      // Tried on default settings that are then discarded; nothing reaches a simulation. Steps are
      // numbered from 1 in the message, so index 0 is reported as step 1.
      AdsSettings{}.applyJson(step["ads"]);
    } catch (const AdsSettingsError& e) {
      throw ScriptError("script step " + std::to_string(i + 1) + ": " + e.what());
    }
  }
}

}  // namespace kelvora
