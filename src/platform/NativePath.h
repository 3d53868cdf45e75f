#pragma once
// Content paths are written with backslashes throughout the game; the file
// system wants slashes. Every loader converts once, right where it opens a file.
#include <string>

namespace platform {

std::string NativePath(const std::string& gamePath);

} // namespace platform
