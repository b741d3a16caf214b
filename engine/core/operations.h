#pragma once
// Bound operations: each component class exposes its public operations by name, taking no
// argument or one integer. Scene data binds buttons and animation events to them; the headless
// driver calls them as "Class.Operation".
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kelvora {

class Component;

struct BoundOperation {
  bool takesInt = false;
  std::function<void(Component&, int)> call;
};

template <class T>
class Bindings {
 public:
  explicit Bindings(std::map<std::string, BoundOperation, std::less<>>& table) : table_(table) {}
  Bindings& op(std::string name, void (T::*fn)()) {
    table_[std::move(name)] = {false, [fn](Component& c, int) { (static_cast<T&>(c).*fn)(); }};
    return *this;
  }
  Bindings& op(std::string name, void (T::*fn)(int)) {
    table_[std::move(name)] = {true, [fn](Component& c, int v) { (static_cast<T&>(c).*fn)(v); }};
    return *this;
  }

 private:
  std::map<std::string, BoundOperation, std::less<>>& table_;
};

class Operations {
 public:
  // Registers T's operations the first time a T is created.
  template <class T>
  static void ensureBound() {
    if constexpr (requires(Bindings<T>& b) { T::bindOperations(b); }) {
      auto& table = classTable(T::staticClassName());
      if (table.bound) return;
      table.bound = true;
      Bindings<T> b(table.ops);
      T::bindOperations(b);
    }
  }
  static const BoundOperation* find(std::string_view className, std::string_view operation);
  // Calls the named operation on c; an integer operation called without an argument gets 0.
  // Returns false (and does nothing) when the class has no such operation.
  static bool invoke(Component& c, std::string_view operation, std::optional<int> arg = {});

 private:
  struct ClassTable {
    bool bound = false;
    std::map<std::string, BoundOperation, std::less<>> ops;
  };
  static ClassTable& classTable(std::string_view className);
};

}  // namespace kelvora
