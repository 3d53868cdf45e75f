#pragma once
// Where the tests find the source tree (reference pictures, kept files) and the
// build tree (pictures they write). Only TestPaths.cpp is compiled with the two
// folders, so every other test file compiles the same in any clone and the
// compiler cache serves it to all of them.
#include <filesystem>

namespace testpaths {

std::filesystem::path SourceDir();
std::filesystem::path BinaryDir();

} // namespace testpaths
