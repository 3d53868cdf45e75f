#pragma once
// A course's id: how settings, replays and the command line name a course,
// and the name of the folder its records are kept in, so it holds nothing
// that could climb out of that folder or surprise a file system: 1 to
// kLongestCourseId of a-z, 0-9 and '-', not starting with '-'.
#include <cstddef>
#include <string_view>

inline constexpr std::size_t kLongestCourseId = 32;

bool IsCourseId(std::string_view id);
