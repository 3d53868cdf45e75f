#pragma once
// Course files: a course written in TOML (docs/courses.md describes the
// format), read whole and checked (CourseCheck.h) before anything is built
// from it. A file is either read as a whole course or refused with one line
// naming the file and, where there is one, the line of the fault:
// "FILE:LINE: what is wrong", or "FILE: what is wrong". Keys the format does
// not know are refused too, so that a typo never quietly drops a piece.
#include "track/Course.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct CourseReading {
    std::optional<Course> course;
    std::string error; // empty when the course was read
};

// Larger files are not read: a course of every limit's worth fits in a tenth.
inline constexpr std::uintmax_t kLargestCourseFile = 256 * 1024;

// `fileName` only names the file in the error.
CourseReading ReadCourseText(std::string_view text, std::string_view fileName);
// Reads the file at `file` (at most kLargestCourseFile bytes) and then its text.
CourseReading ReadCourseFile(const std::filesystem::path& file);

// "FILE:LINE: problem" (line 0: "FILE: problem") as one line: any control
// character in the name or the problem is written as \xNN.
std::string CourseErrorLine(std::string_view fileName, int line, std::string_view problem);
