#pragma once
// JsonLines: the line on which each value of a JSON text starts, by JSON pointer
// ("/cubes/2/x"), so a data file's loader can name the line of a fault it finds after parsing.
// Give it text that has already parsed.
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kelvora::content {

class JsonLines {
 public:
  explicit JsonLines(std::string_view text);
  // 1-based; a path the text does not hold answers with its nearest ancestor's line.
  int lineOf(const nlohmann::json::json_pointer& path) const;

 private:
  std::map<std::string, int> lines_;  // by pointer text
};

// The 1-based line of a byte offset into `text`.
int lineAt(std::string_view text, size_t offset);

}  // namespace kelvora::content
