#pragma once
// The Corvex network's small value types: request configuration and requests, errors, response
// information, rewards, banner sizes and positions, and a full-screen ad's notifications.
#include <functional>
#include <string>

namespace kelvora {

struct CorvexRequestConfiguration {
  bool sameAppKeyEnabled = false;  // let the network share its app key across the publisher's apps
};

// One ad request. The game asks with a default request and sets no options.
struct CorvexAdRequest {};

class CorvexAdError {
 public:
  CorvexAdError(int code, std::string text) : code_(code), text_(std::move(text)) {}
  int code() const { return code_; }
  const std::string& text() const { return text_; }

 private:
  int code_;
  std::string text_;
};

// What the network says about the answer to a request (which source filled it).
class CorvexResponseInfo {
 public:
  explicit CorvexResponseInfo(std::string text = {}) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

struct CorvexReward {
  std::string type;
  double amount = 0;
};

enum class CorvexAdSize { Standard };  // 320x50 points, the network's standard banner
enum class CorvexAdPosition { Top, Bottom };

// Notifications of a full-screen ad; set by the holder before showing it.
struct CorvexFullScreenEvents {
  std::function<void()> closed;
  std::function<void(const CorvexAdError&)> failedToOpen;
};

}  // namespace kelvora
