/*
 * Keeps one process-wide table from class name to operation name to callable, and resolves names
 * against it. addClass supplies the table that registration fills, while find and status only
 * read. check turns a failed lookup into a warning or a bind error, and invoke goes through it
 * only on a miss. Bind errors all pass through bindError, which logs first and then applies the
 * policy.
 */
#include "engine/core/operations.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace kelvora {

// Process-wide state of the registry; everything runs on the main thread.
struct Operations::Registry {
  std::map<std::string, ClassTable, std::less<>> classes;
  // Keyed by the declaring function, so each clashing class fills a table of its own, which
  // findClass never searches.
  std::map<NameOwner, ClassTable> strays;  // other classes declaring a taken name
  BindFailure policy = BindFailure::Log;
  std::vector<std::string> collected;
  std::span<const BoundName> notYetAvailable;
  std::set<std::string, std::less<>> warned;  // not-yet-available names already warned about
};

Operations::Registry& Operations::registry() {
  static Registry r;
  return r;
}

namespace {

std::string joined(std::string_view className, std::string_view operation) {
  return std::string(className) + "." + std::string(operation);
}

}  // namespace

void BoundOperation::call(Component& c, std::optional<int> arg) const {
  // An entry with neither form set falls through silently, and invoke still returns true for it.
  if (arg && withInt) withInt(c, *arg);
  else if (plain) plain(c);
  else if (withInt) withInt(c, 0);
}

// The returned reference stays valid while other classes are added, because map nodes do not move;
// registerClass holds it while binding.
Operations::ClassTable& Operations::addClass(std::string_view className, NameOwner owner) {
  Registry& r = registry();
  auto it = r.classes.find(className);
  if (it == r.classes.end()) {
    it = r.classes.emplace(std::string(className), ClassTable{}).first;
    it->second.owner = owner;
  } else if (it->second.owner != owner) {
    bindError("two component classes are named " + std::string(className));
    // Reached when the policy lets the process go on. The operations must stay out of the first
    // class's table, since each bound lambda casts the component to the class it was bound for.
    return r.strays[owner];
  }
  return it->second;
}

const Operations::ClassTable* Operations::findClass(std::string_view className) {
  const auto& classes = registry().classes;
  auto it = classes.find(className);
  return it == classes.end() ? nullptr : &it->second;
}

bool Operations::knowsClass(std::string_view className) { return findClass(className) != nullptr; }

const BoundOperation* Operations::find(std::string_view className, std::string_view operation) {
  const ClassTable* table = findClass(className);
  if (!table) return nullptr;
  auto it = table->ops.find(operation);
  return it == table->ops.end() ? nullptr : &it->second;
}

Operations::Status Operations::status(std::string_view className, std::string_view operation) {
  // Looked up first, so a listed name that has since been registered counts as Bound.
  if (find(className, operation)) return Status::Bound;
  for (const BoundName& n : registry().notYetAvailable)
    if (n.className == className && n.operation == operation) return Status::NotYetAvailable;
  return Status::Unknown;
}

std::string Operations::unboundReason(std::string_view className, std::string_view operation) {
  if (!knowsClass(className)) return "no class " + std::string(className) + " for " + joined(className, operation);
  return std::string(className) + " has no operation " + std::string(operation);
}

bool Operations::check(std::string_view className, std::string_view operation,
                       const std::function<std::string()>& where) {
  switch (status(className, operation)) {
    case Status::Bound:
      return true;
    case Status::NotYetAvailable: {
      const std::string name = joined(className, operation);
      // insert reports true only for a new name, so where() is not even called for repeats.
      if (registry().warned.insert(name).second)
        Log::warning(where() + ": " + name + " is not available yet and does nothing");
      return false;
    }
    case Status::Unknown:
      break;
  }
  bindError(where() + ": " + unboundReason(className, operation));
  return false;
}

bool Operations::invoke(Component& c, std::string_view operation, std::optional<int> arg) {
  const BoundOperation* op = find(c.className(), operation);
  if (!op) {
    // Called only for its report: find has just failed, so the result cannot be true.
    check(c.className(), operation, [&] { return "call of " + joined(c.className(), operation); });
    return false;
  }
  op->call(c, arg);
  return true;
}

void Operations::setBindFailure(BindFailure policy) { registry().policy = policy; }
BindFailure Operations::bindFailure() { return registry().policy; }

void Operations::bindError(const std::string& line) {
  Log::error(line);
  Registry& r = registry();
  if (r.policy == BindFailure::Collect) r.collected.push_back(line);
  if (r.policy == BindFailure::Exit) {
    // At once: the frame that found it may be half done, and nothing after it is trusted.
    std::fprintf(stderr, "kelvora: %s\n", line.c_str());
    // _Exit runs no destructors or exit handlers and may not flush streams, so the line is flushed
    // here.
    std::fflush(stderr);
    std::_Exit(2);
  }
}

std::vector<std::string> Operations::takeBindErrors() {
  std::vector<std::string> out;
  // The swap also leaves the kept list empty for the next call.
  out.swap(registry().collected);
  return out;
}

// Only the span is stored, so the array behind it must stay alive as well as the texts.
void Operations::setNotYetAvailable(std::span<const BoundName> names) { registry().notYetAvailable = names; }
std::span<const BoundName> Operations::notYetAvailable() { return registry().notYetAvailable; }

}  // namespace kelvora
