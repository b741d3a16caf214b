#pragma once
// Bound operations: each component class exposes its public operations by name, taking no
// argument or one integer. One name may hold both forms (an overload pair); a call with an
// argument runs the one-integer form, a call without runs the no-argument form. Scene data
// binds buttons, the reward table and delayed calls to them; the headless driver calls them as
// "Class.Operation".
//
// The registry knows a class once registerClass<T>() ran: the game registers all its classes
// at start-up, and creating the first T registers T too. A name is checked when it is bound
// (check): a class or operation that is not registered is a bind error, one error line naming
// it and where it was bound, and the process-wide BindFailure policy decides what follows.
// Names on the not-yet-available list log one warning each instead.
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

class Component;

// What follows a bind error (after its error line is logged).
enum class BindFailure {
  Log,      // nothing more: the window keeps running (default)
  Exit,     // the line goes to standard error and the process exits with code 2 (headless, tests)
  Collect,  // the line is kept for takeBindErrors (tests of the error itself)
};

// "Class.Operation" as two parts.
struct BoundName {
  std::string_view className;
  std::string_view operation;
};

struct BoundOperation {
  std::function<void(Component&)> plain;         // Operation()
  std::function<void(Component&, int)> withInt;  // Operation(int)
  // With an argument: the one-integer form, else the no-argument form (the argument dropped).
  // Without: the no-argument form, else the one-integer form with 0.
  void call(Component& c, std::optional<int> arg) const;
};

template <class T>
class Bindings;

class Operations {
 public:
  // Fills T's table from T::bindOperations (when it has one); later calls do nothing.
  template <class T>
  static void registerClass();

  enum class Status { Bound, NotYetAvailable, Unknown };
  static bool knowsClass(std::string_view className);
  static Status status(std::string_view className, std::string_view operation);
  // Null when the class is not registered or has no such operation.
  static const BoundOperation* find(std::string_view className, std::string_view operation);
  // Why the name has no target: "no class Shop" or "Revive has no operation Foo".
  static std::string unboundReason(std::string_view className, std::string_view operation);

  // Checks a name as it is bound; `where` names the binding ("button Canvas/Play", "reward 3").
  // Bound: true. Not yet available: one warning per name per process, false. Otherwise a bind
  // error, false.
  static bool check(std::string_view className, std::string_view operation, const std::function<std::string()>& where);

  // Calls the named operation on c (see BoundOperation::call). A name with no target is
  // reported at the call, as check does, and nothing runs; returns whether it ran.
  static bool invoke(Component& c, std::string_view operation, std::optional<int> arg = {});

  // --- bind errors ---
  static void setBindFailure(BindFailure policy);
  static BindFailure bindFailure();
  // Logs `line` at error level, then follows the policy.
  static void bindError(const std::string& line);
  // Lines kept under BindFailure::Collect since the last call, oldest first.
  static std::vector<std::string> takeBindErrors();

  // --- names bound before their components exist ---
  // The whole list, replacing the one before; the names' texts must outlive their use.
  static void setNotYetAvailable(std::span<const BoundName> names);
  static std::span<const BoundName> notYetAvailable();

 private:
  template <class T>
  friend class Bindings;
  // The class that declared the name (a subclass without a name of its own shares it).
  using NameOwner = std::string_view (*)();
  struct ClassTable {
    NameOwner owner = nullptr;
    bool bound = false;  // bindOperations ran
    std::map<std::string, BoundOperation, std::less<>> ops;
  };
  // The table of a class name; another class declaring the same name is a bind error.
  static ClassTable& addClass(std::string_view className, NameOwner owner);
  struct Registry;
  static Registry& registry();
  static const ClassTable* findClass(std::string_view className);
};

template <class T>
class Bindings {
 public:
  explicit Bindings(std::map<std::string, BoundOperation, std::less<>>& table) : table_(table) {}
  Bindings& op(std::string_view name, void (T::*fn)()) {
    BoundOperation& o = table_[std::string(name)];
    if (o.plain) duplicate(name, "without an argument");
    o.plain = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  Bindings& op(std::string_view name, void (T::*fn)(int)) {
    BoundOperation& o = table_[std::string(name)];
    if (o.withInt) duplicate(name, "with an integer");
    o.withInt = [fn](Component& c, int v) { (static_cast<T&>(c).*fn)(v); };
    return *this;
  }
  // An overload pair under one name: `op("Setting", &T::Setting, &T::Setting)`.
  Bindings& op(std::string_view name, void (T::*plain)(), void (T::*withInt)(int)) {
    return op(name, plain).op(name, withInt);
  }

 private:
  void duplicate(std::string_view name, const char* form) {
    Operations::bindError(std::string(T::staticClassName()) + "." + std::string(name) + " is bound twice " + form);
  }
  std::map<std::string, BoundOperation, std::less<>>& table_;
};

template <class T>
void Operations::registerClass() {
  // Once per class: Object::add calls this for every component it makes.
  static const bool done = [] {
    ClassTable& table = addClass(T::staticClassName(), &T::staticClassName);
    if constexpr (requires(Bindings<T>& b) { T::bindOperations(b); }) {
      if (!table.bound) {
        table.bound = true;
        Bindings<T> b(table.ops);
        T::bindOperations(b);
      }
    }
    return true;
  }();
  (void)done;
}

}  // namespace kelvora
