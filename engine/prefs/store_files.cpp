#include "engine/prefs/store_files.h"

#include <cstdint>
#include <ctime>
#include <fstream>
#include <system_error>

namespace kelvora {
namespace fs = std::filesystem;

namespace {

// Up to n leading bytes of a file; fewer when it is shorter or unreadable.
std::string leadingBytes(const fs::path& file, size_t n) {
  std::string out(n, '\0');
  std::ifstream in(file, std::ios::binary);
  in.read(out.data(), static_cast<std::streamsize>(n));
  out.resize(in ? n : static_cast<size_t>(in.gcount()));
  return out;
}

uint32_t bigEndian(std::string_view bytes, size_t at, size_t width) {
  uint32_t v = 0;
  for (size_t i = 0; i < width; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

std::string localTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

fs::path plus(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

}  // namespace

fs::path StoreFiles::withSuffix(std::string_view suffix) const { return plus(main_, suffix); }

bool StoreFiles::hasLog() const {
  std::error_code ec;
  const auto size = fs::file_size(log(), ec);
  return !ec && size > 0;
}

std::string StoreFiles::foreignLogReason() const {
  if (!hasLog()) return {};
  // The main file's header: 16 bytes of magic, then the page size (2 bytes; 1 means 65536).
  constexpr std::string_view kMainMagic{"SQLite format 3\0", 16};
  const std::string main = leadingBytes(main_, 100);
  if (main.empty()) return "the store file is missing or empty";
  if (main.size() < 100 || main.compare(0, 16, kMainMagic) != 0) return {};
  uint32_t mainPage = bigEndian(main, 16, 2);
  if (mainPage == 1) mainPage = 65536;
  // The log's header: magic (the low bit tells the checksum byte order), format version, page
  // size, then checkpoint counter, salts and checksum.
  const std::string log = leadingBytes(this->log(), 32);
  if (log.size() < 32) return "too short to be a log";
  const uint32_t magic = bigEndian(log, 0, 4);
  if ((magic | 1) != 0x377f0683 || bigEndian(log, 4, 4) != 3007000) return "not a log";
  const uint32_t logPage = bigEndian(log, 8, 4);
  if (logPage != mainPage) {
    return "its pages are " + std::to_string(logPage) + " bytes, the store's " +
           std::to_string(mainPage);
  }
  return {};
}

uint32_t StoreFiles::storeId() const {
  const std::string main = leadingBytes(main_, 64);
  return main.size() == 64 ? bigEndian(main, 60, 4) : 0;
}

fs::path StoreFiles::asideName() const {
  std::error_code ec;
  const std::string base = main_.string() + ".corrupt-" + localTimestamp();
  fs::path aside = base;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(plus(aside, "-wal"), ec); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  return aside;
}

std::string StoreFiles::moveLogAside(const fs::path& aside) const {
  std::error_code ec;
  fs::rename(log(), plus(aside, "-wal"), ec);
  if (ec) return ec.message();
  fs::remove(withSuffix("-shm"), ec);
  return {};
}

std::string StoreFiles::moveStoreAside(const fs::path& aside) const {
  std::error_code ec;
  fs::rename(main_, aside, ec);
  if (ec) return ec.message();
  // A leftover log or journal would be replayed into the new store.
  for (const char* suffix : {"-wal", "-journal"}) {
    const fs::path from = withSuffix(suffix);
    if (!fs::exists(from, ec)) continue;
    if (fs::file_size(from, ec) > 0) fs::rename(from, plus(aside, suffix), ec);
    if (fs::exists(from, ec)) fs::remove(from, ec);
  }
  fs::remove(withSuffix("-shm"), ec);
  return {};
}

}  // namespace kelvora
