#pragma once
// The shape of a song: how its bars split into intro, verses, choruses, a breakdown
// and an outro, for any length from a couple of bars up.
#include <vector>

#include "engine/audio/arrangement.h"

namespace kelvora {

// Contiguous sections covering bars [0, totalBars). verseBars and chorusBars are the
// preferred section sizes; they halve until the song holds intro, verse, chorus,
// breakdown, chorus and outro. A song too short for all of them keeps what fits, in
// that order. Times are left at 0 for the composer to fill.
std::vector<Section> planSections(int totalBars, int verseBars, int chorusBars);

}  // namespace kelvora
