/*
 * Reads the embedded course files on the first call and hands out that same list afterwards.
 */
#include "track/BuiltInCourses.h"

#include "track/CourseFile.h"

#include <stdexcept>
#include <string>

const std::vector<Course>& BuiltInCourses()
{
    // If reading throws, the static stays unset and the next call starts over from the first file.
    static const std::vector<Course> courses = [] {
        std::vector<Course> read;
        for (const BuiltInCourseFile& file : BuiltInCourseFiles()) {
            CourseReading reading = ReadCourseText(file.text, std::string("built-in ") + std::string(file.fileName));
            if (!reading.course)
                throw std::logic_error(reading.error);
            read.push_back(std::move(*reading.course));
        }
        return read;
    }();
    return courses;
}

const Course& OriginalCourse() { return BuiltInCourses().front(); }
