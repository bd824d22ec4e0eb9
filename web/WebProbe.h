#pragma once
// What the page's browser test reads from the running game: the screen on show, the frame, the
// level progress in the save, and where in the page a player would tap next to go forward
// (the title, level 1 on the map, play on the start dialog, the new-player guide, a pair of
// tiles the board links, next on the results). The test taps there with real mouse events.

#include <string>

namespace webprobe {

/// {"frame":N,"screen":"title|map|start|board|paused|results|other","taps":[[x,y],...],"stars1":S,
///  "level2Open":B} with tap points in CSS pixels of the page (stars and levels once the game runs).
std::string describe();

} // namespace webprobe
