#pragma once
// The game's one course: a flat closed loop of 19 pieces that starts at
// (-30, 0, -200) heading along +x and, about 1280.9 units later, ends there
// with the same heading.
#include "track/Path.h"

#include <memory>

std::shared_ptr<Path> BuildCoursePath();
