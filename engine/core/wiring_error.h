#pragma once
// WiringError: a fault in how the game is put together, found while it runs: a service the game
// needs that nobody provided, content data that does not load. Nothing can carry on sensibly
// after one, so nothing catches it on the way: the app stops with exit code 2 and the message
// (as for a bad flag or script), and a test fails with it.
#include <stdexcept>

namespace kelvora {

class WiringError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kelvora
