/*
 * Builds one shell command that starts the executable in a temporary folder, waits for it to end
 * and reads back what it wrote. runKelvora hands over to runKelvoraAt, which redirects both output
 * streams to files and loads those in the TempDir into a RunResult; dumps() parses that text line
 * by line, and objectAt and textAt search one parsed dump. The TempDir has to outlive the run,
 * since its destructor deletes the folder.
 */
#include "support/run_binary.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kelvora::testing {

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The pointer leads into `dump`, so it holds only while that value lives unchanged.
const nlohmann::json* objectAt(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

std::string textAt(const nlohmann::json& dump, const std::string& path) {
  const auto* o = objectAt(dump, path);
  return o && o->contains("text") ? (*o)["text"].get<std::string>() : "<none>";
}

namespace {
std::string quote(const std::string& s) {
  std::string out = "'";
  // A quote cannot be escaped inside single quotes, so it closes them, adds an escaped quote and
  // reopens them: it's becomes 'it'\''s'.
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
}  // namespace

std::vector<nlohmann::json> RunResult::dumps() const {
  std::vector<nlohmann::json> out;
  std::istringstream in(this->out);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) out.push_back(std::move(j));
  }
  return out;
}

TempDir::TempDir() {
  // mkdtemp fills in the six X in place, so it needs a writable string.
  std::string tmpl = (std::filesystem::temp_directory_path() / "kelvora-test-XXXXXX").string();
  path_ = mkdtemp(tmpl.data());
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& text) const {
  std::ofstream(path_ / name) << text;
  return path_ / name;
}

RunResult runKelvora(const std::vector<std::string>& args, const TempDir& dir,
                     const std::vector<std::pair<std::string, std::string>>& env, const std::string& stdoutTo,
                     const std::vector<std::string>& launcher) {
  return runKelvoraAt(KELVORA_BINARY, args, dir, env, stdoutTo, launcher);
}

RunResult runKelvoraAt(const std::filesystem::path& binary, const std::vector<std::string>& args, const TempDir& dir,
                       const std::vector<std::pair<std::string, std::string>>& env, const std::string& stdoutTo,
                       const std::vector<std::string>& launcher) {
  std::string cmd = "cd " + quote(dir.path().string()) + " && HOME=" + quote(dir.path().string()) +
                    " XDG_DATA_HOME=" + quote((dir.path() / "data").string()) +
                    " XDG_CACHE_HOME=" + quote((dir.path() / "cache").string()) +
                    " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ";
  // Later assignments win in the shell, so `env` can override HOME and the rest. Names stay
  // unquoted, or the shell would not see an assignment.
  for (const auto& [name, value] : env) cmd += name + "=" + quote(value) + " ";
  for (const auto& word : launcher) cmd += quote(word) + " ";
  cmd += quote(binary.string());
  for (auto& a : args) cmd += " " + quote(a);
  const std::string out = stdoutTo.empty() ? (dir.path() / "stdout.txt").string() : stdoutTo;
  // With `stdoutTo` set, an earlier run's text in this file would otherwise show up in `out`.
  std::filesystem::remove(dir.path() / "stdout.txt");
  cmd += " >" + quote(out) + " 2>" + quote((dir.path() / "stderr.txt").string());
  RunResult r;
  const int status = std::system(cmd.c_str());
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = readFile(dir.path() / "stdout.txt");
  r.err = readFile(dir.path() / "stderr.txt");
  return r;
}

}  // namespace kelvora::testing
