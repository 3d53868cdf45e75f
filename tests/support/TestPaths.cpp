/*
 * Hands out the two folders the build defines as macros.
 */
#include "support/TestPaths.h"

namespace testpaths {

std::filesystem::path SourceDir() { return RAINLAP_SOURCE_DIR; }
std::filesystem::path BinaryDir() { return RAINLAP_BINARY_DIR; }

} // namespace testpaths
