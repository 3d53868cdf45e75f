#pragma once
// Which course a run races, decided before any window opens: the command
// line's (a course's id, or a course file), else a replay's own (a lap is
// only ever played on the course it was driven on, unchanged), else the one
// the player last raced, else the first. What cannot be raced as asked is
// refused with one line and the program ends; a kept choice whose course has
// gone since costs a line and the first course is raced.
#include "gameplay/LapRecording.h"
#include "track/Course.h"

#include <optional>
#include <string>
#include <vector>

struct CourseChoice {
    // The course to race; empty when refused.
    std::optional<Course> course;
    // Why the run cannot go on, as one line; empty otherwise.
    std::string refusal;
    // Something the player should know, the run going on; empty otherwise.
    std::string notice;
    // The course came from a file named on the command line and is not among `courses`.
    bool fromFile = false;

    // `courses`: every course the game offers, the first course first;
    // `asked`: --course's word; `replay`: the lap --replay read from the file
    // `replayName`, if any; `lastRaced`: the settings' course.
    static CourseChoice Make(const std::vector<Course>& courses, const std::optional<std::string>& asked,
                             const LapRecording* replay, const std::string& replayName,
                             const std::string& lastRaced);
};
