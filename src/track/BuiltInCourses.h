#pragma once
// The courses that come with the game. Their files (courses/*.toml in the
// source) are compiled into the game at build time (cmake/EmbedCourses.cmake
// writes them out as bytes), so the list depends on neither the working
// folder nor the resources.
#include "track/Course.h"

#include <span>
#include <string_view>
#include <vector>

struct BuiltInCourseFile {
    std::string_view fileName; // e.g. "original.toml"
    std::string_view text;
};

// In the game's order, the original first. Defined in the generated source.
std::span<const BuiltInCourseFile> BuiltInCourseFiles();

// Every built-in file read and checked, once, in the same order. One that
// does not read is a fault of the build: std::logic_error with its error line.
const std::vector<Course>& BuiltInCourses();

// The game's first course, "original" (Dusk Loop): the first built-in.
const Course& OriginalCourse();
