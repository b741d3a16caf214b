// Fuzz target: the headless driver's script reader (DriverScript::parse: the text, the JSON, every
// step's checks, the call names against the registry). Any input either loads as a script within
// the bounds or is refused with a ScriptError whose line, as printed, is one line. The registry
// here knows a few names as not built yet (their calls load with a warning) and nothing else, so
// both outcomes of a call's check come up without the game's classes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/printable_text.h"
#include "engine/platform/driver_script.h"
#include "fuzz/fuzz_check.h"

using namespace kelvora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::setEcho(false);
  Operations::setBindFailure(BindFailure::Collect);
  static constexpr BoundName kNames[] = {{"Events", "Level_Number"}, {"AdsManager", "WatchVideoToGetCoinsOnMain"},
                                         {"TileManager", "EndDance"}};
  Operations::setNotYetAvailable(kNames);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const nlohmann::json script = DriverScript::parse(text, "script");
    fuzz::require(script.is_array(), "a loaded script is an array");
    fuzz::require(DriverScript::framesOf(script) <= DriverScript::kMaxScriptFrames, "a loaded script is within its frames");
  } catch (const ScriptError& e) {
    fuzz::require(fuzz::oneLine(printableText(e.what())), "a script error prints as one line");
  }
  Log::takeLines();
  Operations::takeBindErrors();
  return 0;
}
