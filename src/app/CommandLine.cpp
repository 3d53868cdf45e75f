/*
 * Declares the options to CLI11, parses argv once and turns the outcome into a CommandLine. Help,
 * version and parse errors arrive as exceptions, and each sets exitCode and returns before any
 * other field is filled. After a good parse the local flags and strings are copied into the
 * result, where an option that was not given leaves its optional empty.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#ifndef RAINLAP_VERSION
#define RAINLAP_VERSION "unknown"
#endif

CommandLine CommandLine::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    CommandLine result;
    CLI::App app("Rainlap: a small 3D driving game at dusk in the rain. The car drives itself round the course;\n"
                 "steer it sideways to collect the coins. See rainlap(6).",
                 "rainlap");
    app.set_version_flag("--version", "rainlap " RAINLAP_VERSION);
    bool fullScreen = false;
    bool windowed = false;
    std::string quality;
    CLI::Option* full = app.add_flag("--fullscreen", fullScreen, "start in full screen this time");
    CLI::Option* window = app.add_flag("--windowed", windowed, "start in a window this time");
    // Giving both is a parse error, so at most one of the two flags is true below.
    full->excludes(window);
    app.add_option("--quality", quality, "how the scene is drawn this time: auto or full")
        ->check(CLI::IsMember({RenderQualityName(RenderQuality::Auto), RenderQualityName(RenderQuality::Full)}));

    std::string course;
    app.add_option("--course", course, "race this course this time: its id (see --list-courses) or a course file")
        ->option_text("ID|FILE");
    bool listCourses = false;
    app.add_flag("--list-courses", listCourses, "print the courses there are, one a line: id, then name");

    std::string replay;
    app.add_option("--replay", replay, "play back a recorded lap, such as best.replay in the data folder")
        ->option_text("FILE");
    std::string language;
    app.add_option("--language", language, "show the text in this language this time: a code such as de, or system")
        ->option_text("CODE");

    try {
        // Help and version are thrown too, as classes derived from ParseError, so their handlers
        // must stand before the general one or they would end with kRefused.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        result.exitCode = kAnswered;
        return result;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << '\n';
        result.exitCode = kAnswered;
        return result;
    } catch (const CLI::ParseError& error) {
        err << "rainlap: " << error.what() << "\n\n" << app.help();
        result.exitCode = kRefused;
        return result;
    }
    // One value carries both flags: --fullscreen gives true, --windowed gives false, and neither
    // leaves it empty.
    if (fullScreen || windowed)
        result.fullScreen = fullScreen;
    if (!quality.empty())
        result.quality = ParseRenderQuality(quality);
    if (!replay.empty())
        result.replay = replay;
    if (!course.empty())
        result.course = course;
    result.listCourses = listCourses;
    if (!language.empty())
        result.language = language;
    return result;
}
