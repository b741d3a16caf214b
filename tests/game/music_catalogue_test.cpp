// The shipped song catalogue, and the loader's answers to broken files.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/music/carol_book.h"
#include "content/music/song_catalogue.h"

namespace kelvora {
namespace {

// Checks the song data at both ends: the shipped JSON must meet the game's rules on order,
// variety, tags and prices, and the parser must turn down malformed input with a message that
// names the source and the reason. The shipped file is found through the source directory compiled
// into the test, so the working directory does not matter. Parser cases pass their JSON as text,
// with a made-up file name that should come back in the error.
std::filesystem::path shippedCatalogue() {
  return std::filesystem::path(KELVORA_SOURCE_DIR) / "content" / "songs.json";
}

TEST(MusicCatalogue, ShipsThirtySongsInMenuOrder) {
  const auto songs = loadSongCatalogue(shippedCatalogue());
  ASSERT_EQ(songs.size(), 30u);
  // Duplicates collapse in a set, so a size of 30 at the end proves that no title or seed is
  // repeated.
  std::set<std::string> titles;
  std::set<uint32_t> seeds;
  std::set<double> lengths;
  for (int i = 0; i < 30; ++i) {
    const SongInfo& s = songs[i];
    SCOPED_TRACE(s.title);
    // A song's index must equal its position, which lets the index serve as a subscript into the
    // vector.
    EXPECT_EQ(s.index, i);
    titles.insert(s.title);
    seeds.insert(s.seed);
    lengths.insert(s.lengthSeconds);
    EXPECT_GE(s.lengthSeconds, 60.0);
    EXPECT_LE(s.lengthSeconds, 180.0);
    EXPECT_GE(s.bpm, 80.0);
    EXPECT_LE(s.bpm, 170.0);
  }
  EXPECT_EQ(titles.size(), 30u);
  EXPECT_EQ(seeds.size(), 30u);
  EXPECT_GE(lengths.size(), 15u) << "song lengths should vary";
}

TEST(MusicCatalogue, EveryTagHasSongsAndOnlyPopularSongsCostDiamonds) {
  const auto songs = loadSongCatalogue(shippedCatalogue());
  std::map<std::string, int> perTag;
  for (const SongInfo& s : songs) {
    SCOPED_TRACE(s.title);
    // A tag seen for the first time starts at 0 here, so a misspelt one adds an entry and upsets
    // the size check below.
    ++perTag[s.tag];
    if (s.tag == "Popular") {
      EXPECT_GT(s.price, 0);
    } else {
      EXPECT_EQ(s.price, 0);
    }
    if (s.tag == "christmas") {
      EXPECT_NE(CarolBook::find(s.carol), nullptr) << s.carol;
    }
  }
  // This must come before the loop below, whose operator[] would add a missing tag and so hide the
  // gap in the count.
  EXPECT_EQ(perTag.size(), std::size(kSongTags));
  for (std::string_view tag : kSongTags) EXPECT_GE(perTag[std::string(tag)], 4) << tag;
  EXPECT_GE(perTag["christmas"], 3);

  std::set<std::string> carols;
  for (const SongInfo& s : songs)
    if (s.tag == "christmas") carols.insert(s.carol);
  // A carol used twice would make the set smaller than the number of christmas songs.
  EXPECT_EQ(carols.size(), static_cast<size_t>(perTag["christmas"])) << "each carol once";
}

// Each case is valid but for one defect, and the error must contain the fragment beside it.
TEST(MusicCatalogue, RejectsBrokenFilesWithAClearReason) {
  const std::string good = R"({"index": 0, "title": "A", "tag": "Pop", "bpm": 120, "seconds": 90, "seed": 1})";
  // The text is inserted as it stands, so a bare 7 or two songs joined by a comma can be passed as
  // well as one object.
  auto withSong = [](const std::string& song) { return R"({"songs": [)" + song + "]}"; };
  const struct {
    std::string json;
    std::string reason;
  } cases[] = {
      {"{", "not valid JSON"},
      {R"({"tracks": []})", "\"songs\" array"},
      {R"({"songs": []})", "empty"},
      {withSong("7"), "not an object"},
      {withSong(R"({"index": 0, "tag": "Pop", "bpm": 120, "seconds": 90, "seed": 1})"), "no \"title\""},
      {withSong(R"({"index": 0, "title": "A", "tag": "Jazz", "bpm": 120, "seconds": 90, "seed": 1})"), "unknown tag"},
      {withSong(R"({"index": 0, "title": "A", "tag": "pop", "bpm": 120, "seconds": 90, "seed": 1})"), "unknown tag"},
      {withSong(R"({"index": 0, "title": "A", "tag": "Pop", "bpm": "fast", "seconds": 90, "seed": 1})"), "\"bpm\" must be a number"},
      {withSong(R"({"index": 0, "title": "A", "tag": "Pop", "bpm": 900, "seconds": 90, "seed": 1})"), "outside 40..240"},
      {withSong(R"({"index": 0, "title": "A", "tag": "Pop", "bpm": 120, "seconds": 0, "seed": 1})"), "outside 1..600"},
      {withSong(R"({"index": 0, "title": "A", "tag": "Pop", "bpm": 120, "seconds": 90, "seed": -4})"), "unsigned 32-bit"},
      {withSong(R"({"index": 0, "title": "A", "tag": "Popular", "bpm": 120, "seconds": 90, "seed": 1})"), "needs a price"},
      {withSong(R"({"index": 0, "title": "A", "tag": "Rock", "bpm": 120, "seconds": 90, "seed": 1, "price": 5})"), "only Popular"},
      {withSong(R"({"index": 1.5, "title": "A", "tag": "Pop", "bpm": 120, "seconds": 90, "seed": 1})"), "must be an integer"},
      {withSong(good + "," + good), "index 0 is repeated"},
      {withSong(R"({"index": 1, "title": "A", "tag": "Pop", "bpm": 120, "seconds": 90, "seed": 1})"), "index 0 is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      parseSongCatalogue(c.json, "test.json");
      // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const SongCatalogueError& e) {
      const std::string what = e.what();
      // With 0 as the start position, rfind can match only at the beginning, so this is a prefix
      // test.
      EXPECT_EQ(what.rfind("test.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    }
  }
  // The base song is accepted on its own, which shows that the repeated-index case fails for the
  // repetition alone.
  EXPECT_EQ(parseSongCatalogue(withSong(good), "test.json").at(0).title, "A");
}

TEST(MusicCatalogue, AMissingFileNamesThePath) {
  try {
    loadSongCatalogue("/nonexistent/kelvora/songs.json");
    FAIL() << "loaded a missing file";
  } catch (const SongCatalogueError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/kelvora/songs.json"), std::string::npos);
  }
}

}  // namespace
}  // namespace kelvora
