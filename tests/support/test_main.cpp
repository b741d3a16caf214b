#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  kelvora::Log::setEcho(false);  // tests read log lines through Log::takeLines
  return RUN_ALL_TESTS();
}
