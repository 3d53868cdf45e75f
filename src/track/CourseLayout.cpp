/*
 * Passes the built-in original course through the general path builder.
 */
#include "track/CourseLayout.h"

#include "track/BuiltInCourses.h"
#include "track/CourseBuilder.h"

std::shared_ptr<Path> BuildCoursePath() { return BuildPath(OriginalCourse()); }
