#pragma once
// The level tools use the game's own solver (board/LevelSolver.h) under their namespace.

#include "LevelFile.h"

#include "board/LevelSolver.h"

namespace leveltools {
using ::LevelSolver;
} // namespace leveltools
