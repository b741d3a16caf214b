// What the composer writes: the same notes for the same seed, the song's shape and
// length, and each genre's instruments and grooves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/music/carol_book.h"
#include "content/music/composer.h"
#include "content/music/section_plan.h"

namespace kelvora {
namespace {

// Composes songs from the catalogue and inspects the resulting notes and sections, without
// rendering any sound. The catalogue is loaded once and kept for the whole run, so references into
// it stay valid. The helpers reduce an arrangement to what a test compares: the programs on a
// channel, the steps a drum key falls on, or the first section of a kind. Section planning and
// carol parsing, which deal in bars and beats, are also tested directly at the end.
const std::vector<SongInfo>& catalogue() {
  static const auto songs = loadSongCatalogue(std::filesystem::path(KELVORA_SOURCE_DIR) / "content" / "songs.json");
  return songs;
}

// Throws when no song has the tag, since there would be nothing to return a reference to.
const SongInfo& firstWithTag(std::string_view tag) {
  for (const SongInfo& s : catalogue())
    if (s.tag == tag) return s;
  throw std::logic_error("no song tagged " + std::string(tag));
}

// The four-iterator form also compares lengths, so a song that is merely the beginning of another
// does not count as equal. Times are compared exactly, because the same seed must give the same
// values.
bool sameNotes(const Arrangement& a, const Arrangement& b) {
  return std::equal(a.notes.begin(), a.notes.end(), b.notes.begin(), b.notes.end(),
                    [](const NoteEvent& x, const NoteEvent& y) {
                      return x.channel == y.channel && x.program == y.program && x.time == y.time &&
                             x.duration == y.duration && x.key == y.key && x.velocity == y.velocity;
                    });
}

std::set<int> programsOn(const Arrangement& a, int channel) {
  std::set<int> out;
  for (const NoteEvent& n : a.notes)
    if (n.channel == channel) out.insert(n.program);
  return out;
}

// Drum hits of `key` in `section`, by sixteenth step within the bar.
std::set<int> drumSteps(const Arrangement& a, const Section& section, int key) {
  // The length of a sixteenth: at 120 bpm a beat is 0.5 s and a step 0.125 s.
  const double step = 60.0 / a.bpm / 4;
  std::set<int> out;
  for (const NoteEvent& n : a.notes) {
    // The section's end is excluded, so a hit right on the boundary counts for the next section
    // only.
    if (n.channel != kDrumChannel || n.key != key || n.time < section.start || n.time >= section.end) continue;
    // Rounding absorbs small errors in the times, and the modulo lays all bars over one another.
    // At 120 bpm in 4/4, a hit 2.5 s into the section is step 20, which becomes step 4.
    out.insert(static_cast<int>(std::lround((n.time - section.start) / step)) % (a.beatsPerBar * 4));
  }
  return out;
}

// The reference points into the arrangement, which must therefore outlive it; do not pass a
// temporary.
const Section& firstSection(const Arrangement& a, SectionKind kind) {
  for (const Section& s : a.sections)
    if (s.kind == kind) return s;
  throw std::logic_error("no such section");
}

TEST(MusicComposer, TheSameSeedComposesTheSameNotes) {
  for (const SongInfo& song : catalogue()) {
    SCOPED_TRACE(song.title);
    const Arrangement a = Composer::compose(song);
    EXPECT_TRUE(sameNotes(a, Composer::compose(song)));
    SongInfo reseeded = song;
    // XOR with a nonzero constant changes any seed, so the two songs are sure to differ in it.
    reseeded.seed ^= 0x9E3779B9u;
    EXPECT_FALSE(sameNotes(a, Composer::compose(reseeded)));
  }
}

TEST(MusicComposer, EverySongHasItsSectionsAndLastsItsCatalogueLength) {
  for (const SongInfo& song : catalogue()) {
    SCOPED_TRACE(song.title);
    const Arrangement a = Composer::compose(song);
    // The length of a bar in seconds: at 120 bpm with four beats it is 2 s.
    const double bar = 60.0 / song.bpm * a.beatsPerBar;
    EXPECT_DOUBLE_EQ(a.lengthSeconds, song.lengthSeconds);

    ASSERT_FALSE(a.sections.empty());
    EXPECT_EQ(a.sections.front().start, 0.0);
    EXPECT_DOUBLE_EQ(a.sections.back().end, song.lengthSeconds);
    // A multiset keeps repeats, so it can tell two choruses from one and demand exactly one
    // breakdown.
    std::multiset<SectionKind> kinds;
    for (size_t i = 0; i < a.sections.size(); ++i) {
      kinds.insert(a.sections[i].kind);
      if (i > 0) {
        // Each section starts where the one before ended; with the checks on both ends, the
        // sections cover the song without gaps or overlaps.
        EXPECT_DOUBLE_EQ(a.sections[i].start, a.sections[i - 1].end);
      }
    }
    EXPECT_EQ(a.sections.front().kind, SectionKind::Intro);
    EXPECT_EQ(a.sections.back().kind, SectionKind::Outro);
    EXPECT_GE(kinds.count(SectionKind::Verse), 1u);
    EXPECT_GE(kinds.count(SectionKind::Chorus), 2u);
    EXPECT_EQ(kinds.count(SectionKind::Breakdown), 1u);
    EXPECT_LT(song.lengthSeconds - a.sections.back().start, 5 * bar) << "the outro is short";

    ASSERT_FALSE(a.notes.empty());
    // Notes with equal times pass, as the notes of a chord start together.
    EXPECT_TRUE(std::is_sorted(a.notes.begin(), a.notes.end(),
                               [](const NoteEvent& x, const NoteEvent& y) { return x.time < y.time; }));
    EXPECT_EQ(a.notes.front().time, 0.0) << "sound from the first block";
    // Notes are ordered by start, so the last in the list need not be the last to end; the maximum
    // is taken over all of them.
    double lastEnd = 0;
    for (const NoteEvent& n : a.notes) {
      ASSERT_GE(n.time, 0.0);
      ASSERT_LE(n.time + n.duration, song.lengthSeconds);
      ASSERT_TRUE(n.key >= 0 && n.key <= 127 && n.velocity >= 1 && n.velocity <= 127);
      lastEnd = std::max(lastEnd, n.time + n.duration);
    }
    EXPECT_GT(lastEnd, song.lengthSeconds - bar) << "music until the end";
  }
}

TEST(MusicComposer, EdmRunsFourOnTheFloorOnSynths) {
  const Arrangement a = Composer::compose(firstWithTag("EDM"));
  const Section& chorus = firstSection(a, SectionKind::Chorus);
  // Key 36 must fall on each of the four beats, and key 39 on the second and fourth. The sets are
  // exact, so one stray hit in any bar of the chorus fails the test.
  EXPECT_EQ(drumSteps(a, chorus, 36), (std::set<int>{0, 4, 8, 12}));
  EXPECT_EQ(drumSteps(a, chorus, 39), (std::set<int>{4, 12}));
  for (int channel : {kLeadChannel, kPadChannel, kBassChannel})
    for (int program : programsOn(a, channel)) EXPECT_TRUE(program >= 80 || program == 38 || program == 39) << program;
}

TEST(MusicComposer, RockHasDistortedGuitarOverABackbeat) {
  const Arrangement a = Composer::compose(firstWithTag("Rock"));
  const Section& verse = firstSection(a, SectionKind::Verse);
  // As the bars are merged, a step 15 that occurs only in the fill still appears beside the
  // backbeat.
  EXPECT_EQ(drumSteps(a, verse, 38), (std::set<int>{4, 12, 15}));  // 2 and 4; the fill ends on it
  // The chord channel may use program 30 alone, while the lead needs just one of 29 and 30 and may
  // use others too.
  EXPECT_EQ(programsOn(a, kChordChannel), std::set<int>{30});
  EXPECT_TRUE(programsOn(a, kLeadChannel).count(29) || programsOn(a, kLeadChannel).count(30));
}

TEST(MusicComposer, PopAndPopularUseTheirOwnInstruments) {
  const Arrangement pop = Composer::compose(firstWithTag("Pop"));
  EXPECT_EQ(programsOn(pop, kChordChannel), std::set<int>{1});  // bright piano
  EXPECT_EQ(programsOn(pop, kDoubleChannel), std::set<int>{9});  // glockenspiel doubles the hook

  const Arrangement popular = Composer::compose(firstWithTag("Popular"));
  EXPECT_EQ(programsOn(popular, kPadChannel), std::set<int>{48});  // strings
  EXPECT_EQ(programsOn(popular, kArpChannel), std::set<int>{52});  // choir
  EXPECT_EQ(programsOn(popular, kBellChannel), std::set<int>{61});  // brass hits
  EXPECT_GT(popular.notes.size(), pop.notes.size());
}

TEST(MusicComposer, ChristmasSongsPlayTheirCarolOnBells) {
  for (const SongInfo& song : catalogue()) {
    if (song.tag != "christmas") continue;
    SCOPED_TRACE(song.title);
    const Carol* carol = CarolBook::find(song.carol);
    ASSERT_NE(carol, nullptr);
    const Arrangement a = Composer::compose(song);
    EXPECT_EQ(a.beatsPerBar, carol->beatsPerBar);
    for (int program : programsOn(a, kLeadChannel)) EXPECT_TRUE(program >= 8 && program <= 10) << program;

    // The first verse sings the carol's opening bars, moved to the song's key.
    const Section& verse = firstSection(a, SectionKind::Verse);
    // Notes come in time order, so the first eight lead notes from the verse's start are its
    // opening melody. The small tolerance keeps a first note whose time was rounded just below the
    // start.
    std::vector<int> sung;
    for (const NoteEvent& n : a.notes)
      if (n.channel == kLeadChannel && n.time >= verse.start - 1e-9 && sung.size() < 8) sung.push_back(n.key);
    ASSERT_EQ(sung.size(), 8u);
    // The first note fixes the transposition, so its own comparison cannot fail; the other seven
    // check the tune. If the carol starts on 60 and the song on 65, the shift is 5 throughout.
    const int shift = sung[0] - carol->notes[0].key;
    for (size_t i = 0; i < sung.size(); ++i) EXPECT_EQ(sung[i] - shift, carol->notes[i].key) << i;
  }
}

TEST(MusicComposer, UnknownTagsAreRejected) {
  SongInfo odd = catalogue()[0];
  odd.tag = "Polka";
  EXPECT_THROW(Composer::compose(odd), std::invalid_argument);
}

TEST(MusicSectionPlan, CoversEveryBarForAnyLength) {
  // The lengths run from a single bar, too short for even one verse, to well beyond a full song
  // form.
  for (int bars : {1, 2, 3, 4, 5, 9, 12, 16, 23, 24, 31, 47, 64, 75, 96, 140}) {
    // Only the first element names std::pair; the other braces take their type from it.
    for (auto [verse, chorus] : {std::pair{8, 8}, {8, 16}, {12, 12}, {8, 9}}) {
      SCOPED_TRACE(testing::Message() << bars << " bars, " << verse << "/" << chorus);
      const auto plan = planSections(bars, verse, chorus);
      // The bar at which the next section must begin. Equality at each step rules out gaps and
      // overlaps, and the final value shows that the plan ends exactly on the last bar.
      int next = 0;
      std::set<SectionKind> kinds;
      for (const Section& s : plan) {
        EXPECT_EQ(s.firstBar, next);
        EXPECT_GT(s.bars, 0);
        next += s.bars;
        kinds.insert(s.kind);
      }
      EXPECT_EQ(next, bars);
      // Below 16 bars a plan may leave out some kinds of section; from 16 on all five must appear.
      if (bars >= 16) {
        EXPECT_EQ(kinds.size(), 5u);
      }
    }
  }
  EXPECT_TRUE(planSections(0, 8, 8).empty());
}

TEST(MusicCarolBook, CarolsParseIntoWholeBars) {
  ASSERT_GE(CarolBook::all().size(), 3u);
  for (const Carol& carol : CarolBook::all()) {
    SCOPED_TRACE(carol.name);
    // The bars beyond verseBars form the chorus, so a carol needs at least one more than its
    // verse.
    EXPECT_GT(carol.bars, carol.verseBars);
    ASSERT_FALSE(carol.notes.empty());
    const CarolNote& last = carol.notes.back();
    EXPECT_LE(last.beat + last.beats, carol.bars * carol.beatsPerBar + 1e-9);
  }
  // Three beats to the bar, with one bar of verse. C4 is key 60, so D#4 is 63 and Bb3 is 58. The
  // rest yields no note but still takes time: C5 comes at 3 + 2 = beat 5.
  const Carol tiny = CarolBook::parse("tiny", 3, 1, "C4:1 D#4:1 Bb3:1 | r:2 C5:1");
  ASSERT_EQ(tiny.notes.size(), 4u);
  EXPECT_EQ(tiny.notes[1].key, 63);
  EXPECT_EQ(tiny.notes[2].key, 58);
  EXPECT_EQ(tiny.notes[3].beat, 5.0);
  EXPECT_EQ(tiny.bars, 2);
  // The first bar has two of its four beats; the next two cases use an unknown note name and a
  // tune that is all verse.
  EXPECT_THROW(CarolBook::parse("short-bar", 4, 1, "C4:1 D4:1 | E4:4"), std::invalid_argument);
  EXPECT_THROW(CarolBook::parse("bad-pitch", 4, 1, "H4:4 | C4:4"), std::invalid_argument);
  EXPECT_THROW(CarolBook::parse("no-chorus", 4, 1, "C4:4"), std::invalid_argument);
}

}  // namespace
}  // namespace kelvora
