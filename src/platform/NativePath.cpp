/*
 * Turns the backslashes of a path into slashes, working on a copy.
 */
#include "platform/NativePath.h"

#include <algorithm>

namespace platform {

std::string NativePath(const std::string& gamePath)
{
    std::string path = gamePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace platform
