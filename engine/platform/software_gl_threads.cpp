/*
 * Puts a thread count, negatives raised to 0, into the environment before the software rasteriser
 * reads it.
 */
#include "engine/platform/software_gl_threads.h"

#include <cstdlib>
#include <string>

namespace kelvora {

bool limitSoftwareRasterThreads(int threads) {
  if (std::getenv("LP_NUM_THREADS")) return false;
  return setenv("LP_NUM_THREADS", std::to_string(threads < 0 ? 0 : threads).c_str(), 0) == 0;
}

}  // namespace kelvora
