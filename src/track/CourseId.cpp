/*
 * Decides from the characters alone whether a text may serve as a course id.
 */
#include "track/CourseId.h"

#include <algorithm>

bool IsCourseId(std::string_view id)
{
    // The empty test comes first because front() on an empty view is undefined.
    if (id.empty() || id.size() > kLongestCourseId || id.front() == '-')
        return false;
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}
