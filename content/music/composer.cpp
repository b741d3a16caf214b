/*
 * Turns a song's tempo, length, seed and genre into a time-ordered list of notes with channel
 * volumes and pans. Set-up fixes the metre, key and section plan and prepares either a carol or
 * generated phrases; then every bar is written part by part, and a closing chord fills leftover
 * time. Random choices share one generator seeded from the song, so adding, removing or moving a
 * draw changes the choices after it. Pitches are handled as scale degrees and become MIDI keys
 * late, which lets one phrase follow any chord.
 */
#include "content/music/composer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/music/carol_book.h"
#include "content/music/genre_style.h"
#include "content/music/section_plan.h"
#include "content/music/seeded_random.h"

namespace kelvora {

namespace {

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr int kKick = 36, kSnare = 38, kHighTom = 50, kMidTom = 47, kLowTom = 45;

// A melody note inside one bar: start and length in beats, MIDI key.
struct BarNote {
  double beat;
  double beats;
  int key;
};

// A generated melody note: its pitch is `offset` scale steps above the bar's chord root.
struct MotifNote {
  int bar;
  double beat;
  double beats;
  int offset;
};

// Division that rounds down for positive b, where plain C++ division rounds toward zero.
// floorDiv(-1, 7) is -1, so a degree just below the tonic falls in the octave beneath.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Keeps references to the song and style, so both must outlive it. write() moves the arrangement
// out, so an instance serves one call.
class SongWriter {
 public:
  SongWriter(const SongInfo& song, const GenreStyle& style)
      : song_(song), style_(style), rng_(0x4B454C564F5241ull ^ song.seed) {}

  Arrangement write() {
    setUp();
    for (size_t s = 0; s < arr_.sections.size(); ++s) {
      const Section& section = arr_.sections[s];
      for (int b = 0; b < section.bars; ++b) writeBar(s, b);
    }
    writeEnding();
    // Sorting has to wait until the bars are written, because held_ refers to notes by index. The
    // stable sort keeps notes that start together in the order they were written.
    std::stable_sort(arr_.notes.begin(), arr_.notes.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.time < b.time; });
    return std::move(arr_);
  }

 private:
  // ---- set-up -----------------------------------------------------------------------

  void setUp() {
    carol_ = style_.genre == Genre::Christmas ? pickCarol() : nullptr;
    bpb_ = carol_ ? carol_->beatsPerBar : 4;
    // Rhythms run on a grid of sixteenths: 16 steps in a four-beat bar, 12 in a three-beat bar.
    steps_ = bpb_ * 4;
    beatSec_ = 60.0 / song_.bpm;
    barSec_ = beatSec_ * bpb_;
    stepSec_ = beatSec_ / 4;
    scale_ = style_.minor ? kMinor : kMajor;
    tonic_ = rng_.below(12);
    leadProgram_ = style_.leadPrograms[rng_.below(static_cast<int>(style_.leadPrograms.size()))];

    arr_.bpm = song_.bpm;
    arr_.beatsPerBar = bpb_;
    arr_.lengthSeconds = song_.lengthSeconds;
    // Songs shorter than 1.6 seconds get a fade of a quarter of their length instead of 0.4
    // seconds.
    arr_.fadeOutSeconds = std::min(0.4, song_.lengthSeconds / 4);
    arr_.gain = style_.gain;

    // Only whole bars are planned. At 120 beats a minute in four, a bar is 2 s, so a 61 s song
    // gets 30 bars and 1 s left for writeEnding(). The small addend stops rounding from losing a
    // bar when the length is an exact multiple, and a very short song still gets one bar.
    const int totalBars = std::max(1, static_cast<int>(std::floor(song_.lengthSeconds / barSec_ + 1e-9)));
    const int verseBars = carol_ ? carol_->verseBars : 8;
    const int chorusBars = carol_ ? carol_->bars - carol_->verseBars : 8;
    arr_.sections = planSections(totalBars, verseBars, chorusBars);
    for (Section& s : arr_.sections) {
      s.start = s.firstBar * barSec_;
      s.end = (s.firstBar + s.bars) * barSec_;
    }
    // The final section also covers the leftover part of a bar. Its bar count stays as planned,
    // and writeEnding() relies on that to find where the written bars stop.
    arr_.sections.back().end = song_.lengthSeconds;

    const int volumes[7] = {style_.volume[0], style_.volume[0] - 20, style_.volume[1], style_.volume[2],
                            style_.volume[3], style_.volume[4], style_.volume[5]};
    const int pans[7] = {64, 70, 44, 84, 64, 96, 36};
    for (int c = 0; c < 7; ++c) {
      arr_.channelVolume[c] = std::clamp(volumes[c], 0, 127);
      arr_.channelPan[c] = pans[c];
    }
    arr_.channelVolume[kDrumChannel] = style_.volume[6];

    if (carol_) {
      setUpCarol();
    } else {
      setUpOriginal();
    }
  }

  const Carol* pickCarol() {
    // A carol the song names wins. Otherwise the seed chooses by remainder, so changing the number
    // or order of carols changes which one such songs get.
    if (const Carol* named = CarolBook::find(song_.carol)) return named;
    const auto& all = CarolBook::all();
    return &all[song_.seed % all.size()];
  }

  // Each section kind gets its progression (chords per bar) and a 4-bar melodic phrase.
  void setUpOriginal() {
    const auto& progs = style_.progressions;
    const int n = static_cast<int>(progs.size());
    const int verse = rng_.below(n);
    // Steps 1 to n - 1 places on from the verse, so the chorus gets a different progression. With
    // n = 4 and verse 3, draws of 0, 1 and 2 give 0, 1 and 2. This needs at least two
    // progressions.
    const int chorus = (verse + 1 + rng_.below(n - 1)) % n;
    progression_[static_cast<int>(SectionKind::Intro)] = progs[verse];
    progression_[static_cast<int>(SectionKind::Verse)] = progs[verse];
    progression_[static_cast<int>(SectionKind::Chorus)] = progs[chorus];
    progression_[static_cast<int>(SectionKind::Breakdown)] = progs[(chorus + 1) % n];
    progression_[static_cast<int>(SectionKind::Outro)] = progs[chorus];
    verseMotif_ = makeMotif(false);
    chorusMotif_ = makeMotif(true);
    breakdownMotif_ = makeMotif(false);
  }

  std::vector<MotifNote> makeMotif(bool chorus) {
    std::vector<MotifNote> out;
    // The phrase is a random walk: notes on beats 0 and 2 snap to chord tones, the others move by
    // a step or two. The walk starts higher for a chorus.
    int offset = chorus ? 4 : 2;
    const double shortChance = style_.leadShort * (chorus ? 0.75 : 1.0);
    const double longChance = chorus ? 0.3 : 0.15;
    for (int bar = 0; bar < 4; ++bar) {
      double t = 0.0;
      while (t < bpb_ - 1e-9) {
        double beats = rng_.chance(shortChance) ? 0.5 : rng_.chance(longChance) ? 2.0 : 1.0;
        if (beats == 1.0 && rng_.chance(0.15)) beats = 1.5;
        if (bar == 3 && t >= 2.0) beats = bpb_ - t;  // the phrase ends on a held note
        // No note crosses its bar line, since melodyFor() replays the phrase one bar at a time
        // against changing chords. At t = 3.5 a one-beat note is cut to 0.5.
        beats = std::min(beats, bpb_ - t);
        const bool first = bar == 0 && t == 0.0;
        // The opening note and the whole last bar are exempt from rests, so a phrase starts on its
        // first beat and its ending sounds.
        if (!first && bar != 3 && rng_.chance(style_.leadRest)) {
          t += beats;
          continue;
        }
        // The exact comparison works because the lengths are multiples of 0.5, which doubles add
        // without error.
        const bool strong = std::fmod(t, 2.0) == 0.0;
        if (strong || bar == 3) {
          // Root, third, fifth and octave in scale steps. The strict comparison below keeps the
          // lower tone on a tie: a target of 3 gives 2, not 4.
          static const int kChordTones[] = {0, 2, 4, 7};
          int best = kChordTones[0];
          const int target = offset + rng_.between(-2, 2);
          for (int tone : kChordTones)
            if (std::abs(tone - target) < std::abs(best - target)) best = tone;
          offset = best;
        } else {
          // Single steps appear twice, so they are twice as likely as leaps of two. The clamp
          // keeps the walk from drifting out of range.
          static const int kSteps[] = {-2, -1, 1, 2, 1, -1};
          offset = std::clamp(offset + kSteps[rng_.below(6)], -2, 9);
        }
        if (bar == 3 && t + beats >= bpb_ - 1e-9) offset = rng_.chance(0.5) ? 0 : 2;
        // The chorus lift is added only to the stored note. Adding it to offset itself would raise
        // the walk again with every note.
        out.push_back({bar, t, beats, offset + (chorus ? 2 : 0)});
        t += beats;
      }
    }
    return out;
  }

  void setUpCarol() {
    double mean = 0;
    for (const CarolNote& n : carol_->notes) mean += n.key;
    mean /= std::max<size_t>(1, carol_->notes.size());
    // Folds the tonic to -5..6, then adds whole octaves so the average key lands within 6
    // semitones of 74. A mean of 67 with tonic 9 gives -3, then one octave up: a shift of 9 and a
    // mean of 76.
    int shift = tonic_ > 6 ? tonic_ - 12 : tonic_;
    shift += 12 * static_cast<int>(std::lround((74.0 - (mean + shift)) / 12.0));
    carolShift_ = shift;

    carolBars_.assign(carol_->bars, {});
    for (const CarolNote& n : carol_->notes) {
      // Sorts notes into bars by their start: beat 9 in four-beat bars goes to bar 2, beat 1. The
      // parser has checked that each bar is full, so no note runs into the next.
      const int bar = static_cast<int>(n.beat / bpb_ + 1e-9);
      carolBars_[bar].push_back({n.beat - bar * bpb_, n.beats, n.key + shift});
    }
    carolChords_.clear();
    for (int bar = 0; bar < carol_->bars; ++bar) carolChords_.push_back(harmonise(bar));
    carolChords_.back() = 0;
  }

  // Picks the chord (scale degree in C major) that best fits a carol bar's melody.
  int harmonise(int bar) const {
    if (bar == 0 || bar == carol_->bars - 1) return 0;
    const int candidates[] = {0, 4, 3, 5, 1, 2};  // ties go to the earlier one
    int best = 0;
    double bestScore = -1e9;
    for (int degree : candidates) {
      // The small head starts settle near ties, and a bar of rests falls to the tonic. In
      // jingle-bells, bar 5 (from zero) is one B of weight 8: degree 4 scores 8.2, degree 2 scores
      // 8.0 and degree 0 scores -4.5, so 4 wins.
      double score = degree == 0 ? 0.3 : degree == 4 ? 0.2 : 0.0;
      for (const BarNote& n : carolBars_[bar]) {
        // Takes the transposition off again, so the melody is compared with C major chords
        // whatever key the song is in.
        const int pc = ((n.key - carolShift_) % 12 + 12) % 12;
        const double weight = n.beats * (n.beat == 0.0 ? 2.0 : std::fmod(n.beat, 1.0) == 0.0 ? 1.0 : 0.5);
        bool inChord = false;
        for (int k = 0; k < 3; ++k) inChord |= kMajor[(degree + 2 * k) % 7] == pc;
        if (!inChord && degree == 4 && pc == 5) inChord = true;  // the seventh of V
        score += inChord ? weight : -0.6 * weight;
      }
      if (score > bestScore + 1e-9) {
        bestScore = score;
        best = degree;
      }
    }
    return best;
  }

  // ---- pitches ----------------------------------------------------------------------

  // The MIDI key of scale degree `degree` counted from the tonic in octave `base`.
  int pitch(int degree, int base) const {
    // With tonic 2 in major and base 60, degree 9 is octave 1, step 2: 60 + 2 + 12 + 4 = 78.
    // Degree -1 is octave -1, step 6: 60 + 2 - 12 + 11 = 61.
    const int octave = floorDiv(degree, 7);
    return base + tonic_ + 12 * octave + scale_[degree - 7 * octave];
  }
  int chordDegree(size_t s, int b) const {
    const Section& section = arr_.sections[s];
    if (carol_) return carolChords_[carolBar(s, b)];
    const auto& prog = progression_[static_cast<int>(section.kind)];
    if (section.kind == SectionKind::Outro && b == section.bars - 1) return 0;
    // Applies only to a chorus directly before the final section. Its last bar stays on the tonic
    // if the progression is there already.
    if (section.kind == SectionKind::Chorus && s + 1 == arr_.sections.size() - 1 && b == section.bars - 1)
      return prog[b % prog.size()] == 0 ? 0 : 4;  // last chorus leans on the dominant
    return prog[b % prog.size()];
  }
  // Chord tones of a bar, as keys near `centre` (power chords: root, fifth, octave).
  std::vector<int> chordKeys(int degree, int centre, bool power) const {
    std::vector<int> keys;
    int root = pitch(degree, 0);
    while (root > centre - 6) root -= 12;
    while (root < centre - 6) root += 12;
    // The root now lies between centre - 6 and centre + 5. The chord is built downward from it, so
    // root - 5 is the fifth above the low root.
    if (power) return {root - 12, root - 5, root};
    for (int k = 0; k < 3; ++k) {
      // Each tone is folded on its own into the octave around centre, which keeps chord changes
      // close together. In C, degree 3 around 60 becomes 65, 57 and 60, hence the sort afterwards.
      int key = pitch(degree + 2 * k, 0);
      while (key < centre - 6) key += 12;
      while (key >= centre + 6) key -= 12;
      keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  int bassRoot(int degree) const {
    int key = pitch(degree, 0);
    while (key < 33) key += 12;
    while (key >= 45) key -= 12;
    return key;
  }
  int carolBar(size_t s, int b) const {
    const Section& section = arr_.sections[s];
    const int verse = carol_->verseBars, chorus = carol_->bars - carol_->verseBars;
    switch (section.kind) {
      case SectionKind::Verse:
      case SectionKind::Breakdown: return b % verse;
      case SectionKind::Chorus: return verse + b % chorus;
      case SectionKind::Intro:
      case SectionKind::Outro: {
        // The last bars of the carol, so the section ends where the carol ends.
        const int from = carol_->bars - section.bars;
        // A section longer than the carol makes from negative, and the double remainder wraps it:
        // 17 carol bars in a 20-bar section start at -3, which is bar 14.
        return ((from + b) % carol_->bars + carol_->bars) % carol_->bars;
      }
    }
    return 0;
  }

  // ---- writing ----------------------------------------------------------------------

  void note(int channel, int program, double time, double duration, int key, int velocity) {
    const double end = song_.lengthSeconds - 0.02;
    if (time >= end || key < 0 || key > 127) return;
    duration = std::min(duration, end - time);
    if (duration <= 0.005) return;
    velocity = std::clamp(velocity + rng_.between(-5, 5), 1, 127);
    arr_.notes.push_back({channel, program, time, duration, key, velocity});
  }
  // A held note that ties into the same note held just before it on the channel, so
  // sustained chords do not strike again every bar (fewer synth voices, smoother pads).
  void sustain(int channel, int program, double time, double duration, int key, int velocity) {
    for (size_t i = held_.size(); i-- > 0;) {
      NoteEvent& prev = arr_.notes[held_[i]];
      if (prev.channel == channel && prev.key == key && prev.program == program &&
          std::abs(prev.time + prev.duration - time) < 0.05 * barSec_) {
        // With 2 s bars, a pad note at 4.0 lasting 1.98 ends 0.02 before the next bar, well within
        // the 0.1 tolerance, so it grows to 3.98 and is not struck again.
        prev.duration = std::min(time + duration, song_.lengthSeconds - 0.02) - prev.time;
        return;
      }
    }
    // note() may drop the note, so the size shows whether one was added. An index is stored
    // because growing the vector can move its elements.
    const size_t before = arr_.notes.size();
    note(channel, program, time, duration, key, velocity);
    if (arr_.notes.size() > before) held_.push_back(before);
    // Pad and choir add at most six notes a bar, so 16 entries reach back more than two bars.
    if (held_.size() > 16) held_.erase(held_.begin());
  }
  void drum(double time, int key, int velocity) { note(kDrumChannel, 0, time, 0.12, key, velocity); }

  void writeBar(size_t s, int b) {
    const Section& section = arr_.sections[s];
    const double t0 = (section.firstBar + b) * barSec_;
    const int degree = chordDegree(s, b);
    const SectionKind kind = section.kind;
    const bool lastBar = b == section.bars - 1;
    const bool nextIsChorus = s + 1 < arr_.sections.size() && arr_.sections[s + 1].kind == SectionKind::Chorus;

    writeDrums(section, b, t0, lastBar && kind != SectionKind::Outro, nextIsChorus);
    writeBass(kind, b, t0, degree, section);
    writeChords(kind, b, t0, degree);
    writePad(kind, b, t0, degree);
    writeArp(kind, b, t0, degree, section);
    writeLead(s, b, t0, degree);
    writeBells(kind, b, t0, degree);
  }

  static int velocityOf(char c) { return c == 'X' ? 118 : c == 'x' ? 96 : 62; }

  void writeDrums(const Section& section, int b, double t0, bool fill, bool buildToChorus) {
    const SectionKind kind = section.kind;
    const int intensity = kind == SectionKind::Verse ? 1 : kind == SectionKind::Chorus ? 2
                          : kind == SectionKind::Breakdown ? 3 : 0;
    const Groove& groove = bpb_ == 3 ? style_.groove3 : style_.groove4;
    const bool edmBuild = style_.genre == Genre::Edm && kind == SectionKind::Breakdown && buildToChorus &&
                          b >= section.bars - 2;
    // A fill takes over the last beat; the EDM breakdown builds with a snare roll instead.
    const int fillFrom = fill && style_.genre != Genre::Edm ? steps_ - 4 : steps_;
    for (const DrumLine& line : groove.lines[intensity]) {
      for (int step = 0; step < std::min<int>(fillFrom, line.steps.size()); ++step) {
        const char c = line.steps[step];
        if (c == '.') continue;
        int velocity = velocityOf(c);
        if (kind == SectionKind::Intro && section.firstBar == 0 && b < section.bars / 2) velocity -= 20;
        drum(t0 + step * stepSec_, line.key, velocity);
      }
    }
    if (fillFrom < steps_) {
      const int toms[] = {kHighTom, kMidTom, kLowTom, kSnare};
      for (int step = fillFrom; step < steps_; ++step) {
        const int key = style_.genre == Genre::Christmas ? 54 : toms[(step - fillFrom) % 4];
        drum(t0 + step * stepSec_, key, 80 + 10 * (step - fillFrom));
      }
    }
    if (edmBuild) {
      // In 16 steps the roll climbs from 50 to 102 in the first bar and from 65 to 121 in the
      // second, before note() varies the velocity.
      const int rollSteps = b == section.bars - 1 ? 1 : 2;  // eighths, then sixteenths
      for (int step = 0; step < steps_; step += rollSteps)
        drum(t0 + step * stepSec_, kSnare, 50 + 60 * step / steps_ + (b == section.bars - 1 ? 15 : 0));
    }
    const bool sectionStart = b == 0 && (kind == SectionKind::Chorus || section.firstBar == 0);
    if (sectionStart) {
      drum(t0, style_.crashKey, 112);
      drum(t0, kKick, 120);
    }
  }

  // Plays a rhythm string against a chord: one note (or chord) per onset, held through '-'.
  template <typename Emit>
  void playRhythm(const std::string& steps, double t0, Emit emit) const {
    // "x--.o-" gives a note of three steps at step 0 and one of two steps at step 4. A '-' with no
    // onset before it is silent, and no hold passes the end of the bar.
    const int n = std::min<int>(steps.size(), steps_);
    for (int i = 0; i < n; ++i) {
      const char c = steps[i];
      if (c == '.' || c == '-') continue;
      int len = 1;
      while (i + len < n && steps[i + len] == '-') ++len;
      emit(c, i, t0 + i * stepSec_, len * stepSec_);
    }
  }

  const std::string& pick(const std::string* four, const std::string* three, int which) const {
    return bpb_ == 3 ? three[which] : four[which];
  }

  void writeBass(SectionKind kind, int b, double t0, int degree, const Section& section) {
    if (kind == SectionKind::Breakdown) return;
    const int root = bassRoot(degree);
    const int velocity = kind == SectionKind::Chorus ? 108 : 96;
    if (kind == SectionKind::Intro && (b < section.bars / 2 || section.bars < 2)) return;
    if (kind == SectionKind::Outro) {
      note(kBassChannel, style_.bassProgram, t0, barSec_ * 0.95, root, 90);
      return;
    }
    const std::string& steps = pick(style_.bass4, style_.bass3, kind == SectionKind::Chorus ? 1 : 0);
    // Measures the interval within the scale and adds it to the folded root, so the fifth stays
    // above the bass note.
    const int fifth = pitch(degree + 4, 0) - pitch(degree, 0) + root;
    playRhythm(steps, t0, [&](char c, int, double t, double len) {
      const int key = c == 'o' ? root + 12 : c == 'f' ? fifth : root;
      note(kBassChannel, style_.bassProgram, t, len * 0.92, key, velocity);
    });
  }

  void writeChords(SectionKind kind, int b, double t0, int degree) {
    if (kind == SectionKind::Breakdown && style_.genre != Genre::Pop && style_.genre != Genre::Christmas) return;
    const bool chorus = kind == SectionKind::Chorus;
    const std::string& steps = pick(style_.chords4, style_.chords3, chorus ? 1 : 0);
    const auto keys = chordKeys(degree, style_.powerChords ? 52 : 62, style_.powerChords);
    const int velocity = kind == SectionKind::Breakdown || kind == SectionKind::Intro ? 70 : chorus ? 100 : 86;
    const bool stab = style_.genre == Genre::Edm && chorus;
    if (style_.genre == Genre::Edm && !chorus) return;  // EDM verses ride on the pad and arp
    playRhythm(steps, t0, [&](char, int, double t, double len) {
      const double held = stab ? std::min(len, stepSec_ * 1.5) : len * 0.94;
      for (int key : keys) note(kChordChannel, style_.chordProgram, t, held, key, velocity);
    });
  }

  void writePad(SectionKind kind, int b, double t0, int degree) {
    const Genre g = style_.genre;
    if (g == Genre::Rock && kind != SectionKind::Chorus && kind != SectionKind::Breakdown) return;
    if (g == Genre::Pop && kind == SectionKind::Chorus) return;
    const auto keys = chordKeys(degree, 60, false);
    const int velocity = kind == SectionKind::Chorus ? 82 : 70;
    // The 1% gap is inside the tolerance of sustain(), so a key shared by neighbouring bars
    // becomes one long note.
    for (int key : keys) sustain(kPadChannel, style_.padProgram, t0, barSec_ * 0.99, key, velocity);
  }

  void writeArp(SectionKind kind, int b, double t0, int degree, const Section& section) {
    if (style_.arpProgram < 0) return;
    const Genre g = style_.genre;
    if (g == Genre::Popular) {
      if (kind != SectionKind::Chorus) return;  // choir holds the chorus chords
      for (int key : chordKeys(degree, 67, false))
        sustain(kArpChannel, style_.arpProgram, t0, barSec_ * 0.99, key, 80);
      return;
    }
    const bool wanted = g == Genre::Edm ? kind != SectionKind::Outro
                        : g == Genre::Rock ? kind == SectionKind::Breakdown
                                           : kind == SectionKind::Verse || kind == SectionKind::Breakdown ||
                                                 kind == SectionKind::Intro;
    if (!wanted) return;
    if (g == Genre::Edm && kind == SectionKind::Intro && b < section.bars / 2) return;
    auto keys = chordKeys(degree, 67, false);
    keys.push_back(keys[0] + 12);
    keys.push_back(keys[1] + 12);
    const std::string& steps = bpb_ == 3 ? style_.arp3 : style_.arp4;
    int index = 0;
    const int velocity = kind == SectionKind::Breakdown ? 64 : 76;
    playRhythm(steps, t0, [&](char, int, double t, double len) {
      // Up and down the chord.
      const int span = static_cast<int>(keys.size());
      // Five keys give a cycle of 8: positions 0 1 2 3 4 3 2 1, with neither end repeated. The
      // index restarts with every bar.
      const int cycle = 2 * span - 2;
      const int pos = index++ % cycle;
      const int key = keys[pos < span ? pos : cycle - pos];
      note(kArpChannel, style_.arpProgram, t, std::max(len * 0.9, stepSec_ * 0.9), key, velocity);
    });
  }

  std::vector<BarNote> melodyFor(size_t s, int b, int degree) const {
    const Section& section = arr_.sections[s];
    if (carol_) return carolBars_[carolBar(s, b)];
    const std::vector<MotifNote>* motif = section.kind == SectionKind::Chorus ? &chorusMotif_
                                          : section.kind == SectionKind::Breakdown ? &breakdownMotif_
                                                                                   : &verseMotif_;
    std::vector<BarNote> out;
    const int phraseBar = b % 4;
    // Keeps the tonic between 54 and 65, so high tonics do not push the melody up.
    const int base = 60 - (tonic_ > 5 ? 12 : 0);
    for (const MotifNote& m : *motif) {
      if (m.bar != phraseBar) continue;
      // Folding by 7 moves whole octaves and keeps the note name: degree 5 with offset 9 is 14,
      // which becomes 7.
      int d = degree + m.offset;
      while (d > 11) d -= 7;
      while (d < -2) d += 7;
      out.push_back({m.beat, m.beats, pitch(d, base)});
    }
    return out;
  }

  void writeLead(size_t s, int b, double t0, int degree) {
    const Section& section = arr_.sections[s];
    const SectionKind kind = section.kind;
    const bool christmas = carol_ != nullptr;
    if (kind == SectionKind::Intro && !christmas) return;
    if (kind == SectionKind::Intro && b < section.bars / 2) return;
    if (kind == SectionKind::Outro && !christmas && b >= 2) return;
    if (kind == SectionKind::Breakdown && !christmas && b % 2 == 1) return;  // sparse

    int program = leadProgram_;
    if (christmas) program = kind == SectionKind::Chorus ? 9 : kind == SectionKind::Breakdown ? 10 : 8;
    const int velocity = kind == SectionKind::Chorus ? 110 : kind == SectionKind::Breakdown ? 84 : 98;
    const bool legato = program == 48 || program == 56 || program == 61 || program == 73 || program == 54;
    for (const BarNote& n : melodyFor(s, b, degree)) {
      const double t = t0 + n.beat * beatSec_;
      const double len = n.beats * beatSec_ * (legato ? 0.97 : 0.9);
      note(kLeadChannel, program, t, len, n.key, velocity);
      if (kind == SectionKind::Chorus) {
        // The chorus hook is doubled: flute below the carol, bells (or the lead) above.
        if (christmas) note(kDoubleChannel, 73, t, len, n.key - 12, 80);
        else if (style_.bellProgram == 9) note(kDoubleChannel, 9, t, len, n.key + 12, 72);
        else note(kDoubleChannel, program, t, len, n.key - 12, 70);
      }
    }
  }

  void writeBells(SectionKind kind, int b, double t0, int degree) {
    // Program 9 is skipped because writeLead() already plays it in the chorus, as the doubling or
    // as a carol's lead.
    if (style_.bellProgram < 0 || style_.bellProgram == 9 || kind != SectionKind::Chorus) return;
    if (style_.genre == Genre::Popular) {
      // Brass hits on the downbeats.
      for (int key : chordKeys(degree, 64, false)) note(kBellChannel, style_.bellProgram, t0, beatSec_ * 0.8, key, 100);
      return;
    }
    if (b % 2 == 0) note(kBellChannel, style_.bellProgram, t0, barSec_ * 1.5, pitch(degree, 72 - 12), 90);
  }

  // The last chord rings to the end of the song, over a final hit.
  void writeEnding() {
    // Counts bars instead of using last.end, which was stretched to the song's end. A tail shorter
    // than a beat gets no closing chord.
    const Section& last = arr_.sections.back();
    const double start = (last.firstBar + last.bars) * barSec_;
    const double tail = song_.lengthSeconds - start;
    if (tail < beatSec_) return;
    const int degree = 0;
    drum(start, kKick, 110);
    drum(start, style_.crashKey, 100);
    for (int key : chordKeys(degree, 60, false))
      note(kPadChannel, style_.padProgram, start, tail, key, 80);
    note(kBassChannel, style_.bassProgram, start, tail, bassRoot(degree), 90);
  }

  const SongInfo& song_;
  const GenreStyle& style_;
  SeededRandom rng_;
  Arrangement arr_;

  // Null for generated songs; most parts test it to choose between carol and phrase.
  const Carol* carol_ = nullptr;
  int carolShift_ = 0;
  std::vector<std::vector<BarNote>> carolBars_;
  std::vector<int> carolChords_;

  int bpb_ = 4, steps_ = 16;
  double beatSec_ = 0.5, barSec_ = 2.0, stepSec_ = 0.125;
  std::array<int, 7> scale_ = kMajor;
  int tonic_ = 0;
  int leadProgram_ = 0;
  // Indexed by SectionKind; each entry holds one scale degree per bar and repeats when the section
  // is longer.
  std::vector<int> progression_[5];
  std::vector<MotifNote> verseMotif_, chorusMotif_, breakdownMotif_;
  std::vector<size_t> held_;  // recent sustained notes, by index into arr_.notes
};

}  // namespace

Arrangement Composer::compose(const SongInfo& song) {
  return SongWriter(song, styleFor(genreOf(song.tag))).write();
}

}  // namespace kelvora
