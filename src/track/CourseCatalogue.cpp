/*
 * Gathers the courses on offer in one list: built-in ones first, then each of the player's files
 * that reads well and brings a new id. The order of adding settles clashes, since a newcomer is
 * compared with everything already listed.
 */
#include "track/CourseCatalogue.h"

#include "track/BuiltInCourses.h"
#include "track/CourseFile.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

void LeaveOut(std::ostream& report, const std::string& error)
{
    report << "rainlap: " << error << "; the course is left out\n";
    report.flush();
}

} // namespace

CourseCatalogue::CourseCatalogue(const fs::path& playerFolder, std::ostream& report)
{
    const std::vector<Course>& builtIn = BuiltInCourses();
    const std::span<const BuiltInCourseFile> files = BuiltInCourseFiles();
    // One index serves both lists, which works because the courses are read in the order of their
    // files.
    for (size_t i = 0; i < builtIn.size(); ++i)
        entries.push_back(CatalogueEntry{builtIn[i], "built-in " + std::string(files[i].fileName), true});

    if (playerFolder.empty())
        return;
    std::error_code error;
    std::vector<fs::path> found;
    // The error code keeps a failing folder from throwing; a failure ends the loop and is looked
    // at below. The extension must match exactly, so ".TOML" is passed over.
    for (fs::directory_iterator entry(playerFolder, error); !error && entry != fs::directory_iterator();
         entry.increment(error))
        if (entry->path().extension() == ".toml")
            found.push_back(entry->path());
    if (error && error != std::errc::no_such_file_or_directory) {
        report << "rainlap: " << CourseErrorLine(playerFolder.string(), 0, "cannot be read (" + error.message() + ")")
               << "; no course of the player's is offered\n";
        // Files found before the failure are dropped too, so a half-read folder adds nothing.
        return;
    }
    // A folder is listed in no particular order. Sorting makes the outcome repeatable: if a.toml
    // and b.toml share an id, a.toml is kept.
    std::sort(found.begin(), found.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    for (const fs::path& file : found)
        AddPlayerFile(file, report);
}

void CourseCatalogue::AddPlayerFile(const fs::path& file, std::ostream& report)
{
    CourseReading reading = ReadCourseFile(file);
    if (!reading.course) {
        LeaveOut(report, reading.error);
        return;
    }
    for (const CatalogueEntry& entry : entries) {
        if (entry.course.id == reading.course->id) {
            LeaveOut(report,
                     CourseErrorLine(file.string(), 0,
                                     "the id \"" + entry.course.id + "\" is taken already, by " + entry.source));
            return;
        }
    }
    entries.push_back(CatalogueEntry{std::move(*reading.course), file.string(), false});
}

const Course* CourseCatalogue::Find(std::string_view id) const
{
    // The pointer leads into the list, which does not grow once the constructor is done.
    for (const CatalogueEntry& entry : entries)
        if (entry.course.id == id)
            return &entry.course;
    return nullptr;
}
