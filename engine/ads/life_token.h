#pragma once
// LifeToken: lets a queued callback find out whether the object that asked for it still lives.
// The owner holds a LifeToken; callbacks keep a LifeWatch taken from it and test alive() before
// touching the owner. Ad notifications can arrive after a scene (and its listeners) is gone.
#include <memory>

namespace kelvora {

class LifeWatch {
 public:
  LifeWatch() = default;
  explicit LifeWatch(std::weak_ptr<const int> w) : watch_(std::move(w)) {}
  bool alive() const { return !watch_.expired(); }

 private:
  std::weak_ptr<const int> watch_;
};

class LifeToken {
 public:
  LifeToken() = default;
  // A copy is a new life: it does not share the original's token.
  LifeToken(const LifeToken&) : token_(std::make_shared<const int>(0)) {}
  LifeToken& operator=(const LifeToken&) { return *this; }
  LifeWatch watch() const { return LifeWatch(token_); }

 private:
  std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace kelvora
