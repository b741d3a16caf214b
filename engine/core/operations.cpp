#include "engine/core/operations.h"

#include "engine/core/component.h"

namespace kelvora {

Operations::ClassTable& Operations::classTable(std::string_view className) {
  static std::map<std::string, ClassTable, std::less<>> tables;
  auto it = tables.find(className);
  if (it == tables.end()) it = tables.emplace(std::string(className), ClassTable{}).first;
  return it->second;
}

const BoundOperation* Operations::find(std::string_view className, std::string_view operation) {
  auto& ops = classTable(className).ops;
  auto it = ops.find(operation);
  return it == ops.end() ? nullptr : &it->second;
}

bool Operations::invoke(Component& c, std::string_view operation, std::optional<int> arg) {
  const BoundOperation* op = find(c.className(), operation);
  if (!op) return false;
  op->call(c, arg.value_or(0));
  return true;
}

}  // namespace kelvora
