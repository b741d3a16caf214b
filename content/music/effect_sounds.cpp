/*
 * Builds drum-only arrangements of a single section in which every note is struck at time zero, so
 * a layered hit is several drum keys with their own velocities. Both public functions pass key and
 * velocity pairs to one shared helper.
 */
#include "content/music/effect_sounds.h"

#include <stdexcept>

namespace kelvora {

namespace {

Arrangement hits(double length, std::initializer_list<std::pair<int, int>> drums) {
  Arrangement arr;
  arr.lengthSeconds = length;
  arr.fadeOutSeconds = 0.03;
  arr.channelVolume[kDrumChannel] = 127;
  for (auto [key, velocity] : drums) arr.notes.push_back({kDrumChannel, 0, 0.0, 0.1, key, velocity});
  Section all;
  all.kind = SectionKind::Intro;
  all.bars = 1;
  all.end = length;
  arr.sections.push_back(all);
  return arr;
}

}  // namespace

Arrangement beatHitArrangement(int kind) {
  constexpr int kKick = 36, kElectricKick = 35, kClap = 39, kCrash = 49;
  switch (kind) {
    case 0: return hits(0.45, {{kKick, 124}, {kElectricKick, 90}});
    case 1: return hits(0.5, {{kKick, 120}, {kClap, 118}});
    case 2: return hits(1.2, {{kKick, 124}, {kCrash, 112}});
  }
  // Reached only when no case has returned, so a kind of 3 or -1 throws.
  throw std::out_of_range("beat hit kind " + std::to_string(kind) + " (0..2)");
}

Arrangement buttonClickArrangement() {
  constexpr int kHighWoodBlock = 76, kClaves = 75;
  return hits(0.15, {{kHighWoodBlock, 100}, {kClaves, 60}});
}

}  // namespace kelvora
