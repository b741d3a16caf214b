#pragma once
// Runs the kelvora executable for journey tests, in a temporary folder of its own.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelvora::testing {

// A whole file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& p);

// Reading a dump: the object at a scene path (null when the dump does not show it), whether it
// is there, and its text ("<none>" without one).
const nlohmann::json* objectAt(const nlohmann::json& dump, const std::string& path);
inline bool has(const nlohmann::json& dump, const std::string& path) { return objectAt(dump, path) != nullptr; }
std::string textAt(const nlohmann::json& dump, const std::string& path);

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
  // Each standard-output line that parses as JSON.
  std::vector<nlohmann::json> dumps() const;
};

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }
  // Writes text to a file in the folder and returns its path.
  std::filesystem::path write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

// Runs `kelvora <args>` in `dir` (also its HOME and data folders), with `env` added to the
// environment; returns its exit code and output. `stdoutTo` sends standard output to that file
// instead (RunResult::out is then empty). `launcher` goes before the binary on the command line
// (e.g. {"unshare", "-rn"}).
RunResult runKelvora(const std::vector<std::string>& args, const TempDir& dir,
                     const std::vector<std::pair<std::string, std::string>>& env = {},
                     const std::string& stdoutTo = {}, const std::vector<std::string>& launcher = {});
// The same with another build of the executable (an installed copy).
RunResult runKelvoraAt(const std::filesystem::path& binary, const std::vector<std::string>& args, const TempDir& dir,
                       const std::vector<std::pair<std::string, std::string>>& env = {},
                       const std::string& stdoutTo = {}, const std::vector<std::string>& launcher = {});

}  // namespace kelvora::testing
