#pragma once
// The game's first course, as it was before courses became files: a flat
// closed loop of 19 pieces that starts at (-30, 0, -200) heading along +x and,
// about 1280.9 units later, ends there with the same heading. Built from
// courses/original.toml, to the bit what it always was.
#include "track/Path.h"

#include <memory>

std::shared_ptr<Path> BuildCoursePath();
