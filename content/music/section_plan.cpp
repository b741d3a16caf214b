/*
 * Divides a bar count by setting aside equal intro and outro bars, then shrinking the preferred
 * sizes until verse, chorus, breakdown and chorus fit between them. Spare bars become extra
 * closing choruses, and what is still left lengthens the breakdown, so the sections add up to the
 * total.
 */
#include "content/music/section_plan.h"

#include <algorithm>

namespace kelvora {

std::string_view sectionName(SectionKind kind) {
  switch (kind) {
    case SectionKind::Intro: return "intro";
    case SectionKind::Verse: return "verse";
    case SectionKind::Chorus: return "chorus";
    case SectionKind::Breakdown: return "breakdown";
    case SectionKind::Outro: return "outro";
  }
  return "?";
}

std::vector<Section> planSections(int totalBars, int verseBars, int chorusBars) {
  std::vector<Section> out;
  if (totalBars <= 0) return out;
  int bar = 0;
  auto add = [&](SectionKind kind, int bars) {
    if (bars <= 0) return;
    out.push_back({kind, bar, bars, 0.0, 0.0});
    bar += bars;
  };

  const int edge = totalBars >= 24 ? 4 : totalBars >= 12 ? 2 : totalBars >= 5 ? 1 : 0;
  const int middle = totalBars - 2 * edge;
  int verse = std::max(1, verseBars), chorus = std::max(1, chorusBars);
  int breakdown = std::clamp(verse / 2, 1, 8);
  // Ends at the latest with all sizes at 1, a shape that needs four middle bars.
  while (verse + chorus + breakdown + chorus > middle && (verse > 1 || chorus > 1)) {
    verse = std::max(1, verse / 2);
    chorus = std::max(1, chorus / 2);
    breakdown = std::max(1, breakdown / 2);
  }

  add(SectionKind::Intro, edge);
  if (verse + chorus + breakdown + chorus > middle) {
    // Too short for the whole shape: one bar each, in order, while bars last.
    const SectionKind order[] = {SectionKind::Verse, SectionKind::Chorus, SectionKind::Breakdown,
                                 SectionKind::Chorus};
    int left = middle;
    for (int i = 0; left > 0; i = (i + 1) % 4, --left) add(order[i], 1);
  } else {
    const int pairs = (middle - breakdown - chorus) / (verse + chorus);
    // With 40 bars and sizes of 8, the edges take 4 each and the breakdown 4, leaving 20 bars for
    // pairs: one pair of 16 and 4 over. That is less than a chorus, so the breakdown grows to 8.
    int leftover = middle - breakdown - chorus - pairs * (verse + chorus);
    int extraChoruses = 0;
    while (leftover >= chorus) {
      ++extraChoruses;
      leftover -= chorus;
    }
    for (int i = 0; i < pairs; ++i) {
      add(SectionKind::Verse, verse);
      add(SectionKind::Chorus, chorus);
    }
    add(SectionKind::Breakdown, breakdown + leftover);
    // Runs at least once, for the closing chorus already subtracted above.
    for (int i = 0; i <= extraChoruses; ++i) add(SectionKind::Chorus, chorus);
  }
  add(SectionKind::Outro, edge);
  return out;
}

}  // namespace kelvora
