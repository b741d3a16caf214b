#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "game/state/game_classes.h"

// The offscreen GL driver loads a shader compiler library that keeps thread-local storage and
// unloads it with the context; the leak checker's record of that storage then points into freed
// memory and, depending on what the stack held, crashes the checker at exit. Nothing of ours
// lives in the thread-local storage of a loaded library, so the checker need not track it.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  kelvora::Log::setEcho(false);  // tests read log lines through Log::takeLines
  // A name bound to nothing ends the test binary with its line (exit 2); tests of the error
  // itself switch to Collect.
  kelvora::Operations::setBindFailure(kelvora::BindFailure::Exit);
  kelvora::registerGameClasses();
  kelvora::Log::takeLines();  // its warnings belong to no test
  return RUN_ALL_TESTS();
}
