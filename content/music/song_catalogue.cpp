/*
 * Turns the JSON song catalogue into a list in which a song's position equals its index. The
 * loader reads the whole file and hands its text to the parser, which checks the songs one at a
 * time and then their indices as a set. The first problem found throws a SongCatalogueError that
 * begins with the origin, so a partly read list is never returned.
 */
#include "content/music/song_catalogue.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/data_folder.h"

namespace kelvora {

namespace {

using nlohmann::json;

constexpr double kMinBpm = 40.0, kMaxBpm = 240.0;
constexpr double kMinSeconds = 1.0, kMaxSeconds = 600.0;

// Never returns, which is why callers go on after a failed check without a return of their own;
// field, for one, dereferences its iterator straight after.
[[noreturn]] void fail(const std::string& origin, const std::string& what) {
  throw SongCatalogueError(origin + ": " + what);
}

// The result refers into song itself, so it lasts only as long as the parsed document.
const json& field(const json& song, const char* key, const std::string& where,
                  const std::string& origin) {
  auto it = song.find(key);
  if (it == song.end()) fail(origin, where + " has no \"" + key + "\"");
  return *it;
}

SongInfo readSong(const json& song, size_t position, const std::string& origin) {
  // This label is refined as the song becomes known: its position in the array, counted from 0,
  // then its index, then its title as well. The order of the reads below therefore decides how
  // exactly an error names the song.
  std::string where = "song #" + std::to_string(position);
  if (!song.is_object()) fail(origin, where + " is not an object");
  SongInfo info;

  const json& index = field(song, "index", where, origin);
  // An integer too large for 64 bits is parsed as a floating-point number, so it is already
  // refused here.
  if (!index.is_number_integer()) fail(origin, where + ": \"index\" must be an integer");
  // Read wide: a huge index must not wrap round to a small one.
  if (index.is_number_integer() && !index.is_number_unsigned() && index.get<int64_t>() < 0)
    fail(origin, where + ": \"index\" must not be negative");
  // The sign has to be checked first: read as unsigned, -1 would become a huge value and be
  // reported as too large.
  if (index.get<uint64_t>() > static_cast<uint64_t>(INT_MAX))
    fail(origin, where + ": \"index\" is beyond " + std::to_string(INT_MAX));
  info.index = index.get<int>();
  where = "song " + std::to_string(info.index);

  const json& title = field(song, "title", where, origin);
  if (!title.is_string() || title.get<std::string>().empty())
    fail(origin, where + ": \"title\" must be a non-empty string");
  info.title = title.get<std::string>();
  where += " (\"" + info.title + "\")";

  const json& tag = field(song, "tag", where, origin);
  if (!tag.is_string()) fail(origin, where + ": \"tag\" must be a string");
  info.tag = tag.get<std::string>();
  if (std::find(std::begin(kSongTags), std::end(kSongTags), info.tag) == std::end(kSongTags))
    fail(origin, where + ": unknown tag \"" + info.tag + "\"");

  const json& bpm = field(song, "bpm", where, origin);
  if (!bpm.is_number()) fail(origin, where + ": \"bpm\" must be a number");
  info.bpm = bpm.get<double>();
  // Both limits are allowed, so 40 and 240 pass. The message spells them out, so it must change
  // along with the constants.
  if (!(info.bpm >= kMinBpm && info.bpm <= kMaxBpm))
    fail(origin, where + ": bpm " + bpm.dump() + " is outside 40..240");

  const json& seconds = field(song, "seconds", where, origin);
  if (!seconds.is_number()) fail(origin, where + ": \"seconds\" must be a number");
  info.lengthSeconds = seconds.get<double>();
  if (!(info.lengthSeconds >= kMinSeconds && info.lengthSeconds <= kMaxSeconds))
    fail(origin, where + ": length " + seconds.dump() + " s is outside 1..600");

  const json& seed = field(song, "seed", where, origin);
  // The parser stores only non-negative integers as unsigned, so -1 and 7.0 both fail the first
  // test. The largest seed accepted is 4294967295.
  if (!seed.is_number_unsigned() || seed.get<uint64_t>() > 0xFFFFFFFFull)
    fail(origin, where + ": \"seed\" must be an unsigned 32-bit integer");
  info.seed = static_cast<uint32_t>(seed.get<uint64_t>());

  if (auto price = song.find("price"); price != song.end()) {
    if (!price->is_number_integer() || (!price->is_number_unsigned() && price->get<int64_t>() < 0) ||
        price->get<uint64_t>() > static_cast<uint64_t>(INT_MAX))
      fail(origin, where + ": \"price\" must be a whole number of diamonds up to " + std::to_string(INT_MAX));
    info.price = price->get<int>();
  }
  // These two checks run whether or not a price was given, so a Popular song with an explicit
  // price of 0 is refused too.
  if (info.tag == "Popular" && info.price <= 0)
    fail(origin, where + ": a Popular song needs a price in diamonds");
  if (info.tag != "Popular" && info.price != 0)
    fail(origin, where + ": only Popular songs have a price");

  if (auto carol = song.find("carol"); carol != song.end()) {
    if (!carol->is_string()) fail(origin, where + ": \"carol\" must be a string");
    info.carol = carol->get<std::string>();
  }
  return info;
}

}  // namespace

std::vector<SongInfo> parseSongCatalogue(std::string_view text, const std::string& origin) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {  // a syntax error, or a number beyond a double
    fail(origin, std::string("not valid JSON: ") + e.what());
  }
  if (!root.is_object() || !root.contains("songs") || !root["songs"].is_array())
    fail(origin, "expected an object with a \"songs\" array");
  const json& list = root["songs"];
  if (list.empty()) fail(origin, "the \"songs\" array is empty");

  std::vector<SongInfo> songs;
  songs.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) songs.push_back(readSong(list[i], i, origin));

  std::sort(songs.begin(), songs.end(),
            [](const SongInfo& a, const SongInfo& b) { return a.index < b.index; });
  // After sorting, the first index that differs from its position shows what went wrong: a smaller
  // one is a repeat, a larger one follows a gap. Indices 0, 1, 1, 3 stop at position 2 with 1
  // repeated; 0, 2 stop at position 1 with 1 missing.
  for (size_t i = 0; i < songs.size(); ++i) {
    if (songs[i].index != static_cast<int>(i)) {
      const bool repeated = songs[i].index < static_cast<int>(i);
      fail(origin, "song indices must run 0.." + std::to_string(songs.size() - 1) +
                       " without gaps or repeats; index " +
                       std::to_string(repeated ? songs[i].index : static_cast<int>(i)) +
                       (repeated ? " is repeated" : " is missing"));
    }
  }
  return songs;
}

// The path serves as the origin in error messages. An empty file gives empty text, which the
// parser then refuses as not valid JSON.
std::vector<SongInfo> loadSongCatalogue(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SongCatalogueError(file.string() + ": cannot open the song catalogue");
  std::ostringstream text;
  text << in.rdbuf();
  return parseSongCatalogue(text.str(), file.string());
}

std::filesystem::path defaultSongCataloguePath() { return content::contentFolder() / "songs.json"; }

}  // namespace kelvora
