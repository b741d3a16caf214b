#pragma once
// The driver's ad steps:
//   {"ads": {"online": false, "fill": {"corvex": true, "vantis": false}, "loadDelay": 0.5, "adLength": 5}}
//       changes the simulated networks' settings (only the keys given; see ads_settings.h)
//   {"ad": "complete"|"skip"|"fail"}
//       ends the full-screen ad on screen: watched to the end, closed early, or broken.
// A bad setting, or an "ad" step with no ad on screen, is a ScriptError.
#include <nlohmann/json.hpp>

namespace kelvora {

class AdSimulation;
class DriverScript;

void installAdDriverSteps(DriverScript& driver, AdSimulation& ads);

// Checks the settings of every "ads" step of a script before anything runs.
void checkAdSteps(const nlohmann::json& script);

}  // namespace kelvora
