// The command line: what answers and ends the program, what is refused (code
// 2, the usage on the error stream), and what carries over into the run.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// One parse's result together with what it wrote to each stream, so that a test can check all
// three.
struct Parsed {
    CommandLine line;
    std::string out, err;
};

// Runs the parser on `words` as if they were typed after the program's name. The list is taken by
// value because the name is put in front of it.
Parsed Parse(std::vector<const char*> words)
{
    // By convention argv[0] is the program's name, so the words under test start at index 1.
    words.insert(words.begin(), "rainlap");
    std::ostringstream out, err;
    // The streams are copied out only once the parser has returned; until then both texts are
    // empty.
    Parsed parsed{CommandLine::Parse(static_cast<int>(words.size()), words.data(), out, err), "", ""};
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

} // namespace

TEST(CommandLineTest, HelpAndVersionAnswerOnStandardOutputAndEndTheProgram)
{
    const Parsed help = Parse({"--help"});
    EXPECT_EQ(help.line.exitCode, 0);
    for (const char* option : {"--fullscreen", "--windowed", "--quality", "--replay", "--language", "--version",
                               "--course", "--list-courses"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(help.err, "");

    const Parsed version = Parse({"--version"});
    EXPECT_EQ(version.line.exitCode, 0);
    // rfind from position 0 can match only at the very start, so the name must open the output;
    // the version after it is not checked.
    EXPECT_EQ(version.out.rfind("rainlap ", 0), 0u) << version.out;
    EXPECT_EQ(version.err, "");
}

// Covers an unknown option, a bad value, options without their value, two that contradict each
// other and a stray word. Finding --quality on the error stream stands for the whole usage having
// been printed.
TEST(CommandLineTest, WhatCannotBeUsedIsRefusedWithTheUsage)
{
    for (const std::vector<const char*>& words : std::vector<std::vector<const char*>>{
             {"--no-such-option"}, {"--quality", "ultra"}, {"--quality"}, {"--fullscreen", "--windowed"}, {"extra"},
             {"--replay"}, {"--course"}, {"--language"}}) {
        SCOPED_TRACE(words[0]);
        const Parsed refused = Parse(words);
        EXPECT_EQ(refused.line.exitCode, CommandLine::kRefused);
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err.find("--quality"), std::string::npos) << "no usage: " << refused.err;
    }
}

TEST(CommandLineTest, ChoicesOverrideTheSettingsOnlyWhereGiven)
{
    const Parsed none = Parse({});
    // An optional without a value means "not given", which differs from a choice that equals the
    // default. An empty exitCode means that the program goes on to run.
    EXPECT_FALSE(none.line.exitCode.has_value());
    EXPECT_FALSE(none.line.fullScreen.has_value());
    EXPECT_FALSE(none.line.quality.has_value());
    EXPECT_FALSE(none.line.replay.has_value());
    EXPECT_FALSE(none.line.course.has_value());
    EXPECT_FALSE(none.line.listCourses);
    EXPECT_FALSE(none.line.language.has_value());

    const Parsed full = Parse({"--fullscreen", "--quality", "full"});
    EXPECT_FALSE(full.line.exitCode.has_value());
    // An empty optional never equals a plain value, so this also checks that the choice was given.
    EXPECT_EQ(full.line.fullScreen, true);
    EXPECT_EQ(full.line.quality, RenderQuality::Full);

    // A value may be joined to its option by an equals sign as well as follow it as a word of its
    // own.
    const Parsed windowed = Parse({"--windowed", "--quality=auto"});
    // This false is a choice made, unlike the unset fullScreen of an empty command line.
    EXPECT_EQ(windowed.line.fullScreen, false);
    EXPECT_EQ(windowed.line.quality, RenderQuality::Auto);

    const Parsed replay = Parse({"--replay", "laps/best.replay"});
    EXPECT_FALSE(replay.line.exitCode.has_value());
    EXPECT_EQ(replay.line.replay, std::filesystem::path("laps/best.replay"));

    // Listing the courses does not end the program at this stage: the parser only notes the wish,
    // beside the chosen course.
    const Parsed course = Parse({"--course", "sweepers", "--list-courses"});
    EXPECT_FALSE(course.line.exitCode.has_value());
    EXPECT_EQ(course.line.course, "sweepers");
    EXPECT_TRUE(course.line.listCourses);
    // Any code: one without a catalogue is the language choice's to report.
    for (const char* code : {"de", "system", "xx"}) {
        const Parsed language = Parse({"--language", code});
        EXPECT_FALSE(language.line.exitCode.has_value());
        EXPECT_EQ(language.line.language, code);
    }
}
