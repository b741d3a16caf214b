#pragma once
// The game's short sounds, written as arrangements so they render through the same
// SoundFont as the songs: three beat hits for the runner's beat markers (kick,
// kick with clap, kick with crash) and the button click.
#include "engine/audio/arrangement.h"

namespace kelvora {

inline constexpr int kBeatHitCount = 3;

// kind 0: kick, 1: kick and clap, 2: kick and crash. Throws std::out_of_range otherwise.
Arrangement beatHitArrangement(int kind);
Arrangement buttonClickArrangement();

}  // namespace kelvora
