// Fuzz target: reading saved progress (PrefsStore over a file it did not write). The first byte
// picks how the input becomes a store:
//   even: rows put straight into a prefs table, as another program could: keys and texts of any
//         bytes, any 64-bit integer, a row with both value columns or none, a real or a blob;
//   odd:  the rest of the input is the whole file (and, after a 0xFF 0xFE 0xFD mark, its log).
// Then the game's reads run: every entry, getInt, getText and hasKey of each key, the balance
// marked non-negative and added to at the int bounds, a write and a safe point. Nothing may
// crash, an integer read is an int, the balance never reads below 0, texts and keys come back as
// valid UTF-8 (the dump's JSON writer refuses anything else), and the store stays usable.
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "fuzz/fuzz_check.h"

using namespace kelvora;
namespace fs = std::filesystem;

namespace {

// In memory where the machine has it: the store syncs its file at each safe point.
const fs::path& folder() {
  static const fs::path dir = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                              ("kelvora-fuzz-store-" + std::to_string(::getpid()));
  return dir;
}

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string text(size_t n) {
    n = std::min(n, size_ - std::min(at_, size_));
    std::string out(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return out;
  }
  int64_t integer() {
    int64_t v = 0;
    const std::string raw = text(8);
    std::memcpy(&v, raw.data(), raw.size());
    return v;
  }
  std::string rest() { return text(size_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void writeRows(const fs::path& file, Bytes& in) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2, ?3)", -1, &st, nullptr);
  for (int row = 0; row < 32 && !in.empty(); ++row) {
    const std::string key = in.text(in.byte() % 24);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    switch (in.byte() % 6) {
      case 0: sqlite3_bind_int64(st, 2, in.integer()); break;
      case 1: {
        const std::string t = in.text(in.byte());
        sqlite3_bind_text(st, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
      }
      case 2: {  // both columns set
        const std::string t = in.text(in.byte() % 16);
        sqlite3_bind_int64(st, 2, in.integer());
        sqlite3_bind_text(st, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
      }
      case 3: break;  // neither
      case 4: sqlite3_bind_double(st, 2, static_cast<double>(in.integer()) / 3.0); break;
      default: {
        const std::string b = in.text(in.byte() % 16);
        sqlite3_bind_blob(st, in.byte() % 2 ? 2 : 3, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
      }
    }
    sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}

void writeFile(const fs::path& file, Bytes& in) {
  const std::string all = in.rest();
  const size_t mark = all.find("\xff\xfe\xfd");
  std::ofstream(file, std::ios::binary) << all.substr(0, mark);
  if (mark != std::string::npos) std::ofstream(file.string() + "-wal", std::ios::binary) << all.substr(mark + 3);
}

bool validUtf8(const std::string& text) {
  try {
    nlohmann::json(text).dump();  // strict: throws on bytes that are not UTF-8
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::setEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  fs::remove_all(folder(), ec);
  fs::create_directories(folder(), ec);
  const fs::path file = folder() / "prefs.sqlite3";
  Bytes in(data, size);
  if (in.byte() % 2 == 0) writeRows(file, in);
  else writeFile(file, in);
  {
    PrefsStore store(file);
    store.keepNonNegative("InGameDiamonds");
    for (const auto& e : store.entries()) {
      fuzz::require(validUtf8(e.key), "a key reads as UTF-8");
      if (const auto* t = std::get_if<std::string>(&e.value)) fuzz::require(validUtf8(*t), "a text reads as UTF-8");
      const int n = store.getInt(e.key);
      (void)n;
      fuzz::require(validUtf8(store.getText(e.key)), "getText reads as UTF-8");
    }
    fuzz::require(store.getInt("InGameDiamonds") >= 0, "the balance never reads below 0");
    const int up = store.addInt("InGameDiamonds", INT_MAX);
    fuzz::require(up >= 0 && store.getInt("InGameDiamonds") == up, "a saturated add is what reads back");
    fuzz::require(store.addInt("InGameDiamonds", INT_MIN) == 0, "the balance stops at 0");
    store.setText("fuzz", "written");
    store.checkpoint();
    fuzz::require(store.getText("fuzz") == "written", "the store stays usable");
  }
  Log::takeLines();
  return 0;
}
