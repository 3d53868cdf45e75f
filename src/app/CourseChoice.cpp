/*
 * Settles the course of a run from three sources in turn: the word given on the command line, the
 * replay's course and the course last raced. Make returns at the first source that decides, but a
 * replay is also checked against the asked course, and the two must agree. A refusal leaves course
 * empty, which is how Make tells that Asked failed.
 */
#include "app/CourseChoice.h"

#include "track/CourseFile.h"

#include <algorithm>

namespace {

// The result points into `courses`, so it holds only while that vector is unchanged; null when no
// id matches.
const Course* Find(const std::vector<Course>& courses, const std::string& id)
{
    const auto found = std::find_if(courses.begin(), courses.end(), [&](const Course& c) { return c.id == id; });
    return found == courses.end() ? nullptr : &*found;
}

CourseChoice Refused(std::string line)
{
    CourseChoice choice;
    choice.refusal = std::move(line);
    return choice;
}

// --course's word: an id first, then a file. A file whose id is another
// course's would keep its laps with that course's: refused.
CourseChoice Asked(const std::vector<Course>& courses, const std::string& word)
{
    if (const Course* known = Find(courses, word)) {
        CourseChoice choice;
        choice.course = *known;
        return choice;
    }
    // With an error code passed, a path that cannot be examined counts as no file instead of
    // throwing.
    std::error_code code;
    if (!std::filesystem::is_regular_file(word, code))
        return Refused("--course " + word + ": no course has that id, and there is no such course file"
                       " (--list-courses lists them)");
    CourseReading read = ReadCourseFile(word);
    if (!read.course)
        return Refused(read.error);
    // A file with both the id and the digest of an offered course is accepted as that course, and
    // fromFile stays false.
    const Course* same = Find(courses, read.course->id);
    if (same && same->digest != read.course->digest)
        return Refused(word + ": the id \"" + read.course->id + "\" is another course's");
    CourseChoice choice;
    choice.fromFile = same == nullptr;
    choice.course = std::move(*read.course);
    return choice;
}

} // namespace

CourseChoice CourseChoice::Make(const std::vector<Course>& courses, const std::optional<std::string>& asked,
                                const LapRecording* replay, const std::string& replayName,
                                const std::string& lastRaced)
{
    CourseChoice choice;
    if (asked) {
        choice = Asked(courses, *asked);
        if (!choice.course)
            return choice;
    }
    if (replay) {
        const std::string& id = replay->courseId;
        // The asked course is looked at first, because one read from a file may not be among
        // `courses`.
        const Course* driven = choice.course && choice.course->id == id ? &*choice.course : Find(courses, id);
        if (!driven)
            return Refused(replayName + ": the lap was driven on the course \"" + id + "\", which is not here");
        if (replay->courseDigest != LapRecording::kNoDigest && replay->courseDigest != driven->digest)
            return Refused(replayName + ": the lap was driven on the course \"" + id + "\", which has changed since");
        // Reached when the replay's course is offered but another was asked for: --course a with a
        // lap driven on b stops here.
        if (choice.course && choice.course->id != id)
            return Refused("--course " + *asked + ": " + replayName + " was driven on the course \"" + id + "\"");
        if (!choice.course)
            choice.course = *driven;
        return choice;
    }
    if (choice.course)
        return choice;
    if (const Course* last = Find(courses, lastRaced)) {
        choice.course = *last;
        return choice;
    }
    // Needs at least one course, since front() of an empty vector is undefined.
    choice.course = courses.front();
    choice.notice = "the course \"" + lastRaced + "\" raced last is not here; racing " + courses.front().name;
    return choice;
}
