// kelvora_kill_loop: the game killed with SIGKILL at random points while it writes its store.
//
// Each trial runs the headless binary on one store (the same store from trial to trial, so
// each start also recovers from the kill before) with a script of write bursts: settings
// switched back and forth, songs chosen, videos watched for diamonds, songs unlocked with
// diamonds and by video, favourites set and cleared, the daily gift taken (the clock a day
// on), runners bought and unlocked, the level's reward and the doubled reward's count-up
// (fifty writes in a row), the whole store reset, app pauses and focus changes (the store's
// safe points). It kills the process after a random delay (some runs end first, which checks
// the quit path), then checks the store:
//   - PRAGMA integrity_check answers "ok", and no copy was moved aside as damaged;
//   - its rows are exactly the state after the last write the game had committed, or after
//     the one write it was committing when it died: so no committed write is lost and every
//     value is one that was written.
// What the game committed comes from write_journal_shim, preloaded into the binary: it
// records each write statement with its values and its result as it happens. Replaying that
// journal on a copy of the rows from before the trial gives every committed state.
//
//   kelvora_kill_loop --binary PATH --shim PATH [--trials N] [--seed N] [--folder DIR] [--quiet]
// Exit 0 when every trial passed; 1 on the first failure (its store and journal are kept in
// the folder, named in the message); 2 on a bad flag.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelvora::killloop {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// key -> "i:<integer>", "t:<text>" or "n" (no value).
using Rows = std::map<std::string, std::string>;

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// --- the store and its model ---

class Db {
 public:
  explicit Db(const std::string& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK)
      throw Failure("cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    // Looking must not fold the game's log into the file: the next trial starts from what the
    // killed game left.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, 2000);
  }
  ~Db() { sqlite3_close_v2(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // Runs every statement of `sql`; false (with the message) when one fails.
  bool exec(const std::string& sql, std::string* error = nullptr) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
  }
  bool autocommit() const { return sqlite3_get_autocommit(db_) != 0; }

  std::vector<std::string> column(const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw Failure("cannot run " + sql + ": " + sqlite3_errmsg(db_));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      out.emplace_back(text ? text : "");
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw Failure("cannot run " + sql + ": " + sqlite3_errstr(rc));
    return out;
  }

  bool hasPrefsTable() {
    return !column("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'").empty();
  }

  Rows rows() {
    Rows out;
    if (!hasPrefsTable()) return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, int_value, text_value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
      throw Failure(std::string("cannot read the prefs table: ") + sqlite3_errmsg(db_));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
      std::string value = "n";
      if (sqlite3_column_type(st, 1) == SQLITE_INTEGER) {
        value = "i:" + std::to_string(sqlite3_column_int64(st, 1));
      } else if (sqlite3_column_type(st, 2) != SQLITE_NULL) {
        value = "t:" + std::string(reinterpret_cast<const char*>(sqlite3_column_blob(st, 2)), sqlite3_column_bytes(st, 2));
      }
      out[key] = value;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw Failure(std::string("cannot read the prefs table: ") + sqlite3_errstr(rc));
    return out;
  }

  void load(const Rows& rows) {
    exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)");
    exec("DELETE FROM prefs");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "INSERT INTO prefs VALUES(?1, ?2, ?3)", -1, &st, nullptr);
    for (const auto& [key, value] : rows) {
      sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (value.rfind("i:", 0) == 0) sqlite3_bind_int64(st, 2, std::stoll(value.substr(2)));
      if (value.rfind("t:", 0) == 0) sqlite3_bind_text(st, 3, value.data() + 2, static_cast<int>(value.size() - 2), SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
    sqlite3_finalize(st);
  }

 private:
  sqlite3* db_ = nullptr;
};

std::string describe(const Rows& rows) {
  std::string out = "{";
  for (const auto& [k, v] : rows) out += " " + k + "=" + v;
  return out + " }";
}

// The journal's records: each statement, and its result unless the process died inside it.
struct Statement {
  std::string sql;
  std::optional<int> result;
  bool autocommitAfter = true;
};

std::vector<Statement> readJournal(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  std::vector<Statement> out;
  size_t at = 0;
  while (at < text.size()) {
    if (text.compare(at, 2, "S ") == 0) {
      const size_t nl = text.find('\n', at);
      if (nl == std::string::npos) break;  // cut inside the header: the step never began
      const size_t size = std::stoul(text.substr(at + 2, nl - at - 2));
      if (nl + 1 + size + 1 > text.size()) break;  // cut inside the statement
      out.push_back({text.substr(nl + 1, size), std::nullopt, true});
      at = nl + 1 + size + 1;
    } else if (text.compare(at, 2, "R ") == 0) {
      const size_t nl = text.find('\n', at);
      if (nl == std::string::npos || out.empty() || out.back().result) break;
      int rc = 0, autocommit = 1;
      std::sscanf(text.c_str() + at, "R %d %d", &rc, &autocommit);
      out.back().result = rc;
      out.back().autocommitAfter = autocommit != 0;
      at = nl + 1;
    } else {
      throw Failure("the journal " + file.string() + " is garbled at byte " + std::to_string(at));
    }
  }
  return out;
}

// The states the store may be in after the kill: after the last committed write, and after
// the write that was under way, if any.
struct Expected {
  Rows committed;
  std::optional<Rows> inFlight;
  int commits = 0;
};

Expected replay(const Rows& before, const std::vector<Statement>& journal) {
  Db model(":memory:");
  model.load(before);
  Expected out;
  out.committed = before;
  for (size_t i = 0; i < journal.size(); ++i) {
    const Statement& s = journal[i];
    if (s.result && *s.result != SQLITE_DONE) continue;  // it failed: nothing changed
    std::string error;
    if (!model.exec(s.sql, &error)) throw Failure("the journal's statement does not replay (" + error + "): " + s.sql);
    if (!s.result) {
      if (model.autocommit()) out.inFlight = model.rows();
      break;
    }
    if (model.autocommit()) {
      out.committed = model.rows();
      ++out.commits;
    }
  }
  return out;
}

// --- the scripts ---

struct Burst {
  const char* name;
  int scene;  // 1 the main menu, 3 a level, 0 either
  std::function<Json(std::mt19937&)> steps;
};

Json call(const std::string& target, std::optional<int> arg = {}) {
  Json step = {{"call", target}};
  if (arg) step["arg"] = *arg;
  return step;
}

std::vector<Burst> bursts() {
  auto pick = [](std::mt19937& r, int n) { return static_cast<int>(r() % static_cast<unsigned>(n)); };
  return {
      {"settings", 0,
       [pick](std::mt19937& r) {
         Json s = Json::array();
         for (int i = 0; i < 6; ++i) {
           s.push_back(call("Events.VibrationSetting", pick(r, 2)));
           s.push_back(call("Events.SettingMusic", pick(r, 2)));
           s.push_back(call("Events.SettingSound", pick(r, 2)));
         }
         return s;
       }},
      {"song numbers", 0,
       [pick](std::mt19937& r) {
         Json s = Json::array();
         for (int i = 0; i < 10; ++i) s.push_back(call("Events.Level_Number", pick(r, 30)));
         return s;
       }},
      {"reward videos", 1,
       [](std::mt19937&) {
         Json s = Json::array();
         // The ad-about-to-show message comes first, then the video plays to its end itself.
         for (int i = 0; i < 2; ++i) {
           s.push_back(call("AdsManager.WatchVideoToGetCoinsOnMain"));
           s.push_back({{"seconds", 1.6}});
         }
         return s;
       }},
      {"unlocks", 1,
       [pick](std::mt19937& r) {
         Json s = Json::array();
         for (int i = 0; i < 5; ++i) s.push_back(call("Events.VideoBtn", pick(r, 30)));
         s.push_back(call("Events.UnlockOnVideo", 1 + pick(r, 29)));
         s.push_back({{"seconds", 1.6}});
         return s;
       }},
      {"favourites", 1,
       [pick](std::mt19937& r) {
         Json s = Json::array();
         for (int i = 0; i < 8; ++i)
           s.push_back(call(pick(r, 2) ? "Favourite.HeartClicked" : "Favourite.RedHeartClicked", pick(r, 30)));
         return s;
       }},
      {"gift", 1,
       [](std::mt19937&) {
         // A day later the box is ready again; the gift is paid at once and stored at its end.
         return Json::array({Json{{"clock", {{"advance_hours", 25}}}}, Json{{"frames", 2}},
                             call("NotificationHandler.GetReward"), Json{{"seconds", 0.8}}});
       }},
      {"runners", 1,
       [pick](std::mt19937& r) {
         Json s = Json::array();
         for (int i = 0; i < 3; ++i) {
           s.push_back(call("Shop.SelectCharacter", 1 + pick(r, 5)));
           s.push_back(call(pick(r, 2) ? "Shop.CharacterPurchased" : "Shop.VideoCharacter_Unlock"));
         }
         return s;
       }},
      {"reset", 1,
       [](std::mt19937&) { return Json::array({call("MainMenu.RemoveAllPrefs"), Json{{"frames", 3}}}); }},
      {"level reward and count-up", 3,
       [](std::mt19937&) {
         return Json::array({call("TileManager.EndDance"), Json{{"frames", 2}}, call("TileManager.DoubleReward"),
                             Json{{"frames", 60}}});
       }},
      {"level unlocks", 3,
       [pick](std::mt19937& r) {
         Json s = Json::array();
         for (int i = 0; i < 4; ++i) s.push_back(call("Events.LvlCompVideoBtn", pick(r, 2)));
         return s;
       }},
      {"safe points", 0,
       [pick](std::mt19937& r) {
         return pick(r, 2) ? Json::array({Json{{"pause", true}}, Json{{"frames", 1}}, Json{{"pause", false}}})
                           : Json::array({Json{{"focus", false}}, Json{{"frames", 1}}, Json{{"focus", true}}});
       }},
  };
}

Json scriptFor(int scene, std::mt19937& r) {
  // The networks load their first ads within the first second.
  Json script = Json::array({Json{{"ads", {{"loadDelay", 0.05}, {"adLength", 0.2}}}}, Json{{"seconds", 1.2}}});
  const auto all = bursts();
  for (int n = 0; n < 8; ++n) {
    const Burst& b = all[r() % all.size()];
    if (b.scene != 0 && b.scene != scene) continue;
    for (auto& step : b.steps(r)) script.push_back(step);
    script.push_back({{"frames", 1 + static_cast<int>(r() % 4)}});
  }
  return script;
}

// --- one trial ---

struct Args {
  std::string binary, shim, folder;
  int trials = 100;
  uint64_t seed = 1;
  bool quiet = false;
};

struct Outcome {
  bool killed = false;
  int commits = 0;
  double seconds = 0;
};

class KillLoop {
 public:
  explicit KillLoop(Args args) : args_(std::move(args)), folder_(args_.folder) {
    fs::create_directories(folder_);
    store_ = folder_ / "prefs.sqlite3";
    journal_ = folder_ / "journal";
    for (const char* sub : {"home", "cache"}) fs::create_directories(folder_ / sub);
  }

  Outcome trial(int t, double killAfter) {
    std::mt19937 r(static_cast<uint32_t>(args_.seed * 1000003u + static_cast<uint64_t>(t)));
    const int scene = r() % 3 == 0 ? 3 : 1;
    const Rows before = currentRows();
    {
      std::ofstream(folder_ / "script.json") << scriptFor(scene, r).dump();
    }
    fs::remove(journal_);
    const auto start = Clock::now();
    const pid_t pid = launch(scene);
    Outcome out;
    int status = 0;
    const auto deadline = start + std::chrono::duration<double>(killAfter);
    for (;;) {
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) break;
      if (Clock::now() >= deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        out.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (!out.killed && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) fail(t, "the game failed before the kill");
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!out.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      fail(t, "the game ended with status " + std::to_string(status) + ": " + slurp(folder_ / "stderr"));
    check(t, before, out);
    return out;
  }

 private:
  Rows currentRows() {
    if (!fs::exists(store_)) return {};
    Db db(store_.string());
    return db.rows();
  }

  pid_t launch(int scene) {
    const std::string scriptPath = (folder_ / "script.json").string();
    std::vector<std::string> argv = {args_.binary, "--headless", "--prefs", store_.string(), "--scene",
                                     std::to_string(scene), "--seed", "7", "--script", scriptPath};
    std::vector<std::string> env = {
        "LD_PRELOAD=" + args_.shim,
        "KELVORA_WRITE_JOURNAL=" + journal_.string(),
        // The shim loads ahead of the sanitizer runtime; killed runs have no leak report.
        "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
        "SDL_AUDIODRIVER=dummy",
        "SDL_VIDEODRIVER=offscreen",
        "HOME=" + (folder_ / "home").string(),
        "XDG_DATA_HOME=" + (folder_ / "home").string(),
        "XDG_CACHE_HOME=" + (folder_ / "cache").string(),
        "KELVORA_CACHE_DIR=" + (folder_ / "cache").string(),
        "PATH=/usr/bin:/bin",
    };
    std::fflush(nullptr);  // else the child's freopen writes the parent's buffered lines again
    const pid_t pid = fork();
    if (pid < 0) throw Failure(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
      const std::string out = (folder_ / "stdout").string(), err = (folder_ / "stderr").string();
      if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) _exit(126);
      std::vector<char*> a, e;
      for (auto& s : argv) a.push_back(s.data());
      for (auto& s : env) e.push_back(s.data());
      a.push_back(nullptr);
      e.push_back(nullptr);
      execve(a[0], a.data(), e.data());
      std::fprintf(stderr, "kelvora_kill_loop: cannot start %s: %s\n", a[0], std::strerror(errno));
      std::fflush(stderr);
      _exit(127);
    }
    return pid;
  }

  void check(int t, const Rows& before, Outcome& out) {
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
        fail(t, "the game moved the store aside as damaged: " + entry.path().filename().string());
    const Expected expected = replay(before, readJournal(journal_));
    out.commits = expected.commits;
    if (!fs::exists(store_)) {
      if (before.empty() && expected.commits == 0) return;  // killed before the store was made
      fail(t, "the store is gone");
    }
    Db db(store_.string());
    const auto integrity = db.column("PRAGMA integrity_check");
    if (integrity.size() != 1 || integrity[0] != "ok")
      fail(t, "integrity_check: " + (integrity.empty() ? std::string("no answer") : integrity[0]));
    const Rows now = db.rows();
    if (now == expected.committed) return;
    if (expected.inFlight && now == *expected.inFlight) return;
    fail(t, "the store holds " + describe(now) + " but the last committed state is " + describe(expected.committed) +
                (expected.inFlight ? " (or with the write under way " + describe(*expected.inFlight) + ")" : ""));
  }

  [[noreturn]] void fail(int t, const std::string& why) {
    const fs::path keep = folder_ / ("failed-trial-" + std::to_string(t));
    fs::create_directories(keep);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), keep / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
    throw Failure("trial " + std::to_string(t) + ": " + why + " (kept in " + keep.string() + ")");
  }

  static std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str().substr(0, 2000);
  }

  Args args_;
  fs::path folder_, store_, journal_;
};

Args parseArgs(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
      return argv[++i];
    };
    if (flag == "--binary") a.binary = value();
    else if (flag == "--shim") a.shim = value();
    else if (flag == "--trials") a.trials = std::stoi(value());
    else if (flag == "--seed") a.seed = std::stoull(value());
    else if (flag == "--folder") a.folder = value();
    else if (flag == "--quiet") a.quiet = true;
    else throw std::invalid_argument("unknown flag " + flag);
  }
  if (a.binary.empty() || a.shim.empty()) throw std::invalid_argument("--binary and --shim are needed");
  if (a.folder.empty())
    a.folder = (fs::temp_directory_path() / ("kelvora-kill-loop-" + std::to_string(::getpid()))).string();
  return a;
}

int run(int argc, char** argv) {
  Args args;
  try {
    args = parseArgs(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelvora_kill_loop: %s\n", e.what());
    return 2;
  }
  const bool ownFolder = !fs::exists(args.folder);
  KillLoop loop(args);
  std::mt19937_64 delays(args.seed);
  int killed = 0, finished = 0;
  long commits = 0;
  double typical = 0;
  try {
    // The first run goes to its end; the longest run seen so far sets the range of the kill
    // delays, so kills land anywhere from start-up to the quit.
    const Outcome first = loop.trial(0, 120);
    typical = first.seconds;
    ++finished;
    commits += first.commits;
    for (int t = 1; t < args.trials; ++t) {
      const double after = std::uniform_real_distribution<double>(0, 1.15 * typical)(delays);
      const Outcome o = loop.trial(t, after);
      (o.killed ? killed : finished)++;
      if (!o.killed) typical = std::max(typical, o.seconds);
      commits += o.commits;
      if (!args.quiet && (t + 1) % 100 == 0) {
        std::printf("%d trials: %d killed, %d ran to the end\n", t + 1, killed, finished);
        std::fflush(stdout);
      }
    }
  } catch (const Failure& e) {
    std::fprintf(stderr, "kelvora_kill_loop: %s\n", e.what());
    return 1;
  }
  std::printf("kill loop: %d trials, %d killed at random points up to %.2f s, %d ran to the end; %ld committed "
              "writes checked; integrity_check ok and no committed write lost in every trial\n",
              args.trials, killed, 1.15 * typical, finished, commits);
  if (ownFolder) fs::remove_all(args.folder);
  return 0;
}

}  // namespace
}  // namespace kelvora::killloop

int main(int argc, char** argv) { return kelvora::killloop::run(argc, argv); }
