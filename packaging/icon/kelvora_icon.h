#pragma once
// The game's icon: a neon track running to a setting sun, with a cube to break on it, on a
// rounded night-sky square. Drawn from shapes, so each size is drawn, not scaled: below 32 px
// the fine lane marks and the sun's bands are left out, as they would only blur.
#include "packaging/icon/icon_canvas.h"

namespace kelvora::icon {

IconCanvas drawKelvoraIcon(int size);

}  // namespace kelvora::icon
