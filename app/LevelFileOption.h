#pragma once
// --levels FILE: the plain level file that the editor edits and that the game plays instead of the
// packaged game.json. Checked before the first frame: a file that is there but is not a level
// document is refused (the game also refuses one it cannot read or that lists no level); the
// editor takes a file that does not parse (it keeps it as FILE.bad and starts empty) or is absent
// (the first save makes it).

#include "HostOptions.h"

#include <string>

class LevelFileOption {
public:
    /// Checks the file for the run and hands it to the editor's or the game's store. False with
    /// the reason in `error` (one line) when the run must not start.
    static bool apply(const HostOptions& opt, std::string& error);
    /// Forgets the file again (the end of the run).
    static void clear();
};
