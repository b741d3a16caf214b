#pragma once
// The next-song panel of the result screens, held by Common: one song cell per song (only the
// two after the song just played show), each a card whose children by position are 0 the
// number, title and tag, 1 the play face, 2 the unlock face, 3 the heart, 4 the red heart
// (both buttons, numbering the song by its level number),
// 5 the preview face, 6 the stop face. A cell's play face stores the song, stores the level
// scene of its slot, sets the level-choice flag and passes through the loading scene.
// Also the two fixed next-level slots of Events and Common, which these scenes keep hidden.
namespace kelvora {
class Engine;
class Object;
class Events;
class Common;
}

namespace kelvora::content {

// The panel (hidden) at the foot of the result card; `song` is the song just played. Its
// Common goes to `common`; the caller sets the messages.
Object& buildNextSongPanel(Engine& e, Object& canvas, Events& events, int song, Common** common);

}  // namespace kelvora::content
