/*
 * Walks a JSON text once, counting line breaks, and records under each value's JSON pointer the
 * line it starts on. The JsonLines constructor runs a Scanner from the empty root pointer, and
 * value() calls itself for members and elements. lineOf() then searches only the finished map, so
 * the text is not needed after construction.
 */
#include "content/tiles/json_lines.h"

namespace kelvora::content {

namespace {

using Pointer = nlohmann::json::json_pointer;

class Scanner {
 public:
  Scanner(std::string_view text, std::map<std::string, int>& out) : t_(text), out_(out) {}

  void value(const Pointer& at) {
    space();
    // Recorded after the leading whitespace is skipped, so this is the value's own line, even when
    // its key stands on an earlier one. A repeated key keeps the line of its last value.
    out_[at.to_string()] = line_;
    if (done()) return;
    if (t_[i_] == '{') {
      ++i_;
      for (;;) {
        space();
        if (done() || t_[i_] == '}') break;
        const std::string key = string();
        space();
        if (!done() && t_[i_] == ':') ++i_;
        value(at / key);
        space();
        if (!done() && t_[i_] == ',') ++i_;
      }
      if (!done()) ++i_;
    } else if (t_[i_] == '[') {
      ++i_;
      for (size_t index = 0;; ++index) {
        space();
        if (done() || t_[i_] == ']') break;
        value(at / index);
        space();
        if (!done() && t_[i_] == ',') ++i_;
      }
      if (!done()) ++i_;
    } else if (t_[i_] == '"') {
      // Stepped over as a unit, so a bracket or comma inside the text is not taken for structure.
      string();
    } else {
      while (!done() && std::string_view(",]} \t\r\n").find(t_[i_]) == std::string_view::npos) ++i_;
    }
  }

 private:
  bool done() const { return i_ >= t_.size(); }
  void space() {
    while (!done() && std::string_view(" \t\r\n").find(t_[i_]) != std::string_view::npos) {
      if (t_[i_] == '\n') ++line_;
      ++i_;
    }
  }
  // A string literal, unescaped (strings hold no raw line breaks in valid JSON).
  std::string string() {
    // A backslash skips two characters, so an escaped quote does not end the literal.
    const size_t start = i_++;
    while (!done() && t_[i_] != '"') i_ += t_[i_] == '\\' ? 2 : 1;
    if (!done()) ++i_;
    const auto literal = nlohmann::json::parse(t_.substr(start, i_ - start), nullptr, false);
    return literal.is_string() ? literal.get<std::string>() : std::string();
  }

  std::string_view t_;
  std::map<std::string, int>& out_;
  size_t i_ = 0;
  int line_ = 1;
};

}  // namespace

JsonLines::JsonLines(std::string_view text) { Scanner(text, lines_).value(Pointer()); }

int JsonLines::lineOf(const nlohmann::json::json_pointer& path) const {
  // If "/cubes/2/w" has no entry, "/cubes/2" is tried next, then "/cubes", then the root.
  for (Pointer p = path;; p = p.parent_pointer()) {
    if (auto it = lines_.find(p.to_string()); it != lines_.end()) return it->second;
    if (p.empty()) return 1;
  }
}

int lineAt(std::string_view text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

}  // namespace kelvora::content
