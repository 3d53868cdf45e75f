// The shader file reader with its include directives, the stage chosen from a
// file name, and the boxes shown for missing files, compile and link errors.
#include "render/Shader.h"
#include "render/ShaderProgram.h"

#include "RenderFixtures.h"
#include "support/Fakes.h"
#include "support/GLContext.h"

#include <glm/gtc/type_ptr.hpp>

#include <map>

namespace {

using rendertest::TempFolder;
using Lines = std::vector<std::string>;

struct IncludeCase {
    const char* name;
    std::map<std::string, std::string> files; // relative name -> contents; "main.vert" is read
    // Line ends are kept, so a line that lost or gained one fails the comparison.
    Lines expected;
};

// Has a line before the first directive and a definition after the second; of the whole file only
// the declaration between them may reach the including shader.
const std::string kLibrary = "// not part of anything\n"
                             "#include_part\n"
                             "float libValue();\n"
                             "#definition_part\n"
                             "float libValue() { return 1.0; }\n";

// The rules the cases pin down: the file asked for gives all its lines except directives, while an
// included file gives only those of its include part. Includes are followed from any part of a
// file, even one whose own lines are dropped. A malformed include with a blank after the word
// vanishes, but without that blank the line is ordinary text and stays.
std::vector<IncludeCase> IncludeCases()
{
    return {
        {"IncludePartOnly",
         {{"main.vert", "#version 430\n#include \"lib.glsl\"\nvoid main() {}\n"}, {"lib.glsl", kLibrary}},
         {"#version 430\n", "float libValue();\n", "void main() {}\n"}},
        {"LeadingBlanksAndTabs",
         {{"main.vert", "  \t#include   \"lib.glsl\"  \nx\n"}, {"lib.glsl", kLibrary}},
         {"float libValue();\n", "x\n"}},
        {"PartDirectivesInMainFileDropped",
         {{"main.vert", "a\n#include_part\nb\n#definition_part\nc\n"}},
         {"a\n", "b\n", "c\n"}},
        // The included file has no include part, yet its own include is followed,
        // relative to its own folder (the decoy beside main.vert is not read).
        {"NestedResolvesAgainstIncludingFolder",
         {{"main.vert", "#include \"sub/outer.glsl\"\nend\n"},
          {"sub/outer.glsl", "outer line\n#include \"inner.glsl\"\n"},
          {"sub/inner.glsl", "#include_part\ninner line\n"},
          {"inner.glsl", "#include_part\ndecoy\n"}},
         {"inner line\n", "end\n"}},
        {"IncludeInsideDefinitionPartFollowed",
         {{"main.vert", "#include \"a.glsl\"\n"},
          {"a.glsl", "#definition_part\n#include \"b.glsl\"\nhidden\n"},
          {"b.glsl", "#include_part\nfrom b\n"}},
         {"from b\n"}},
        {"UnquotedOrEmptyNamesIgnored",
         {{"main.vert", "#include lib.glsl\n#include \"lib.glsl\n#include \"\"\n#include \"\n#include\nkept\n"},
          {"lib.glsl", kLibrary}},
         {"kept\n"}},
        {"DirectiveMustBeWholeWord",
         {{"main.vert", "#include\"lib.glsl\"\n#includes \"lib.glsl\"\n"}, {"lib.glsl", kLibrary}},
         {"#include\"lib.glsl\"\n", "#includes \"lib.glsl\"\n"}},
        {"MissingIncludeSkipped", {{"main.vert", "#include \"nowhere.glsl\"\nafter\n"}}, {"after\n"}},
        {"EmptyFile", {{"main.vert", ""}}, {}},
        {"LastLineWithoutLineEnd", {{"main.vert", "a\nb"}}, {"a\n", "b"}},
        // A cycle is cut where a file would be entered a second time.
        {"SelfInclude", {{"main.vert", "top\n#include \"main.vert\"\nbottom\n"}}, {"top\n", "bottom\n"}},
        {"CycleThroughOthers",
         {{"main.vert", "#include \"a.glsl\"\nmain\n"},
          {"a.glsl", "#include_part\na\n#include \"b.glsl\"\n"},
          {"b.glsl", "#include_part\nb\n#include \"a.glsl\"\n#include \"./a.glsl\"\n#include \"../"
                     "PLACEHOLDER\"\n"}},
         {"a\n", "b\n", "main\n"}},
        // Including one file twice (not a cycle) reads it twice.
        {"SameFileTwice",
         {{"main.vert", "#include \"lib.glsl\"\n#include \"lib.glsl\"\n"}, {"lib.glsl", kLibrary}},
         {"float libValue();\n", "float libValue();\n"}},
    };
}

TEST(ShaderSourceReader, FollowsIncludeRules)
{
    for (const IncludeCase& c : IncludeCases()) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a file left by one case cannot satisfy an include that
        // another expects to be missing.
        TempFolder folder;
        for (const auto& [name, text] : c.files) {
            // A copy, because the text in the table is const and may need the folder's name put
            // in.
            std::string contents = text;
            // The cycle case climbs out of the folder and back in by name.
            const size_t mark = contents.find("PLACEHOLDER");
            // 11 is the length of the marker. The folder's name is random and known only now; the
            // line becomes an include of ../<folder>/a.glsl, a third spelling of a.glsl after the
            // plain one and ./a.glsl. The reader must see all three as the same file, or the cycle
            // would bring in a's lines again.
            if (mark != std::string::npos)
                contents.replace(mark, 11, folder.root.filename().string() + "/a.glsl");
            folder.Write(name, contents);
        }
        Lines lines;
        // True even where an include is missing or the file is empty; only the absence of the file
        // asked for makes it false, as a later test shows.
        EXPECT_TRUE(Shader::ReadSourceLines(folder.Game("main.vert"), false, lines));
        EXPECT_EQ(lines, c.expected);
    }
}

TEST(ShaderSourceReader, LongLinesArriveInPiecesThatJoinUnchanged)
{
    TempFolder folder;
    std::string longLine = "float values[] = float[](";
    while (longLine.size() < 700)
        longLine += "1.0, ";
    longLine += "1.0);\n";
    const std::string text = "#version 430\n" + longLine + "void main() {}\n";
    folder.Write("long.vert", text);

    Lines lines;
    ASSERT_TRUE(Shader::ReadSourceLines(folder.Game("long.vert"), false, lines));
    std::string joined;
    for (const std::string& line : lines) {
        // A piece holds at most 254 characters, its line end included, so callers cannot take one
        // entry for one whole line.
        EXPECT_LE(line.size(), 254u);
        joined += line;
    }
    EXPECT_EQ(joined, text);
    // 706 characters need at least three pieces (254 + 254 + 198), and with the two short lines
    // that makes five or more entries.
    EXPECT_GT(lines.size(), 4u);
}

TEST(ShaderSourceReader, MissingFileIsFalseWithoutMessage)
{
    testsupport::MessageRecorder recorder;
    TempFolder folder;
    // Filled beforehand to show that a failed read leaves the caller's lines as they were, neither
    // cleared nor added to.
    Lines lines{"kept\n"};
    EXPECT_FALSE(Shader::ReadSourceLines(folder.Game("absent.vert"), false, lines));
    EXPECT_EQ(lines, Lines{"kept\n"});
    EXPECT_TRUE(recorder.messages.empty());
}

// The last four characters are compared with case respected, and whatever matches no other stage
// falls to tessellation evaluation. So "a.vert.txt" is judged by ".txt", and names shorter than
// four characters, even the empty one, get an answer too.
TEST(ShaderStage, FromLastFourCharacters)
{
    const std::pair<const char*, GLenum> cases[] = {
        {"resources\\shaders\\mainShader.vert", GL_VERTEX_SHADER},
        {"resources\\shaders\\mainShader.frag", GL_FRAGMENT_SHADER},
        {"a.geom", GL_GEOMETRY_SHADER},
        {"a.tcnl", GL_TESS_CONTROL_SHADER},
        {"a.tevl", GL_TESS_EVALUATION_SHADER},
        {"a.VERT", GL_TESS_EVALUATION_SHADER},
        {"a.vert.txt", GL_TESS_EVALUATION_SHADER},
        {"ert", GL_TESS_EVALUATION_SHADER},
        {"", GL_TESS_EVALUATION_SHADER},
    };
    for (const auto& [name, stage] : cases)
        EXPECT_EQ(ShaderStageFromFileName(name), stage) << name;
}

// Fixture for the tests that need a GL context. The recorder gathers the message boxes, so a test
// can count them and read their text.
class ShaderGL : public testsupport::GLTest {
protected:
    static GLuint CurrentProgram()
    {
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        return static_cast<GLuint>(current);
    }

    TempFolder folder;
    testsupport::MessageRecorder recorder;

    // The result of Load is not checked here, so that tests of broken stages can use this too;
    // they look at the returned shader's fields instead.
    Shader LoadStage(const std::string& name, const std::string& text)
    {
        folder.Write(name, text);
        Shader shader;
        shader.Load(folder.Game(name), ShaderStageFromFileName(name));
        return shader;
    }
};

// A stage that compiles without includes or defines, so a failure in a program using it must come
// from the other stage or the link.
const char* kPlainVertex = "#version 430\n"
                           "layout(location = 0) in vec3 inPosition;\n"
                           "void main() { gl_Position = vec4(inPosition, 1.0); }\n";
const char* kPlainFragment = "#version 430\n"
                             "out vec4 colour;\n"
                             "void main() { colour = vec4(1.0); }\n";

TEST_F(ShaderGL, CompilesIncludedSourceAndLinks)
{
    folder.Write("common.glsl", "#include_part\nvec4 White();\n#definition_part\nvec4 White() { return vec4(1.0); }\n");
    Shader vertex = LoadStage("ok.vert", kPlainVertex);
    // The fragment stage defines White itself, though the included file holds a definition as
    // well. If the reader let the definition part through, White would have two bodies and the
    // stage would not compile.
    Shader fragment = LoadStage("ok.frag", "#version 430\n#include \"common.glsl\"\nout vec4 colour;\n"
                                           "vec4 White() { return vec4(1.0); }\n"
                                           "void main() { colour = White(); }\n");
    EXPECT_TRUE(vertex.loaded);
    EXPECT_EQ(vertex.type, static_cast<GLenum>(GL_VERTEX_SHADER));
    EXPECT_TRUE(fragment.loaded);
    EXPECT_EQ(fragment.type, static_cast<GLenum>(GL_FRAGMENT_SHADER));

    ShaderProgram program;
    EXPECT_FALSE(program.Valid());
    // Build is given file names and reads both files itself; the two shaders loaded above play no
    // part in it.
    EXPECT_TRUE(program.Build({folder.Game("ok.vert"), folder.Game("ok.frag")}));
    EXPECT_TRUE(program.Valid());
    EXPECT_TRUE(recorder.messages.empty());
    program.Use();
    // Use must make exactly this program current, which GL itself is asked to confirm.
    EXPECT_EQ(CurrentProgram(), program.handle);
}

TEST_F(ShaderGL, MissingFileShowsBoxAndMakesNoObject)
{
    Shader shader;
    EXPECT_FALSE(shader.Load(folder.Game("absent.frag"), GL_FRAGMENT_SHADER));
    // Handle 0 tells a missing file from a compile error, where the shader object does exist.
    EXPECT_EQ(shader.handle, 0u);
    EXPECT_FALSE(shader.loaded);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].caption, "Error");
    // The box names the path in the backslash form it was given, not a native one.
    EXPECT_EQ(recorder.messages[0].text, "Cannot load shader\n" + folder.Game("absent.frag") + "\n");
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Error);
}

TEST_F(ShaderGL, OverlongMessageIsCutToItsSize)
{
    Shader shader;
    // Far longer than a file name may be on common file systems, so the file cannot exist and Load
    // must take the missing-file path.
    const std::string name = folder.Game(std::string(2000, 'x') + ".frag");
    EXPECT_FALSE(shader.Load(name, GL_FRAGMENT_SHADER));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text.size(), 1023u);
    // The text is cut at 1023 characters, inside the file name, so the line end that normally
    // closes the message is lost too.
    EXPECT_EQ(recorder.messages[0].text, ("Cannot load shader\n" + name).substr(0, 1023));
}

// After a compile error the shader object stays, with a handle that is not 0, but loaded is false
// and type is 0.
TEST_F(ShaderGL, CompileErrorShowsLogAndLeavesStageOut)
{
    const std::string bad = "#version 430\nvoid main() { undeclared = 1.0; }\n";
    // The wording after "Error in" follows from the stage, so each file ending is paired with its
    // phrase. The spelling is compared letter for letter.
    const std::pair<const char*, const char*> stages[] = {{"broken.frag", "fragment shader"},
                                                          {"broken.vert", "vertex shader"},
                                                          {"broken.tevl", "tesselation evaluation shader"}};
    for (const auto& [file, stageName] : stages) {
        SCOPED_TRACE(file);
        // One recorder serves the whole test; without clearing it the count of one would hold only
        // for the first stage.
        recorder.messages.clear();
        Shader shader = LoadStage(file, bad);
        EXPECT_FALSE(shader.loaded);
        EXPECT_NE(shader.handle, 0u);
        EXPECT_EQ(shader.type, 0u);
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].caption, "Error");
        const std::string head = std::string("Error in ") + stageName + "!\n" + folder.Game(file) +
                                 "\nShader file not compiled.  The compiler returned:\n\n";
        const std::string& text = recorder.messages[0].text;
        // Only the head is compared exactly, since the log after it is worded by the GL driver.
        // The log is then searched for the undeclared name, which shows that it was really passed
        // on.
        EXPECT_EQ(text.substr(0, head.size()), head);
        EXPECT_NE(text.find("undeclared"), std::string::npos) << text;
    }
}

// A program lacking a stage is failed and never linked: GL would link the lone
// stage and draw with it. Both files are read, so each broken one is reported.
TEST_F(ShaderGL, ProgramWithABrokenOrMissingStageIsFailedAndNeverMadeCurrent)
{
    const std::string bad = "#version 430\nvoid main() { undeclared = 1.0; }\n";
    folder.Write("good.vert", kPlainVertex);
    folder.Write("good.frag", kPlainFragment);
    folder.Write("bad.vert", bad);
    folder.Write("bad.frag", bad);
    struct Case {
        const char* vertex;
        const char* fragment;
        // One box for each bad stage: a broken vertex file with an absent fragment file gives 2,
        // so the first failure must not end the build early.
        size_t messages;
    };
    const Case cases[] = {
        {"bad.vert", "good.frag", 1},
        {"good.vert", "bad.frag", 1},
        {"bad.vert", "absent.frag", 2},
        {"absent.vert", "good.frag", 1},
    };
    // A working program to have current while the failed ones are tried.
    ShaderProgram good;
    ASSERT_TRUE(good.Build({folder.Game("good.vert"), folder.Game("good.frag")}));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vertex) + " " + c.fragment);
        recorder.messages.clear();
        ShaderProgram program;
        EXPECT_FALSE(program.Build({folder.Game(c.vertex), folder.Game(c.fragment)}));
        EXPECT_FALSE(program.Valid());
        EXPECT_EQ(recorder.messages.size(), c.messages);
        // Starting at -1 means a query that GL refuses cannot look like the expected 0. The failed
        // program must therefore still have a program object to ask about.
        GLint attached = -1, linked = -1;
        glGetProgramiv(program.handle, GL_ATTACHED_SHADERS, &attached);
        glGetProgramiv(program.handle, GL_LINK_STATUS, &linked);
        EXPECT_EQ(attached, 0);
        EXPECT_EQ(linked, GL_FALSE);
        // Use on a failed program does nothing, so the program made current just before stays so.
        // Its handle, and not 0, must come back.
        good.Use();
        program.Use();
        EXPECT_EQ(CurrentProgram(), good.handle);
    }
}

// The description's defines reach both stages, right after their #version line.
TEST_F(ShaderGL, DefinesReachBothStages)
{
    folder.Write("defined.vert", "#version 430\nlayout(location = 0) in vec3 inPosition;\n"
                                 "void main() { gl_Position = vec4(inPosition * FROM_DEFINE, 1.0); }\n");
    folder.Write("defined.frag", "#version 430\nout vec4 colour;\nvoid main() { colour = vec4(FROM_DEFINE); }\n");
    // The same two files are built twice. Without the define both stages use an unknown name and
    // fail, which proves that the second build works only because of it.
    ShaderProgram without, with;
    EXPECT_FALSE(without.Build({folder.Game("defined.vert"), folder.Game("defined.frag")}));
    // The failed build has shown its boxes; they are dropped so that the check below sees only
    // those of the second build.
    recorder.messages.clear();
    // The third field is source text with its own line end. GLSL wants #version ahead of
    // everything but comments and blanks, so the text cannot simply go in front of the file.
    EXPECT_TRUE(with.Build({folder.Game("defined.vert"), folder.Game("defined.frag"), "#define FROM_DEFINE 1.0\n"}));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ShaderGL, LinkErrorShowsLogAndUseKeepsPreviousProgram)
{
    folder.Write("good.vert", kPlainVertex);
    folder.Write("good.frag", kPlainFragment);
    // Declared but never defined: compiles, fails to link.
    folder.Write("bad.frag", "#version 430\nout vec4 colour;\nvec4 Missing();\nvoid main() { colour = Missing(); }\n");
    // Shares good.vert with the failing program, which leaves the fragment stage as the only
    // difference between them.
    ShaderProgram good;
    ASSERT_TRUE(good.Build({folder.Game("good.vert"), folder.Game("good.frag")}));

    ShaderProgram bad;
    EXPECT_FALSE(bad.Build({folder.Game("good.vert"), folder.Game("bad.frag")}));
    EXPECT_FALSE(bad.Valid());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].caption, "Error");
    const std::string head = "Error! Shader program wasn't linked! The linker returned:\n\n";
    EXPECT_EQ(recorder.messages[0].text.substr(0, head.size()), head);
    // Something must follow the head: the linker's log, whose words depend on the driver.
    EXPECT_GT(recorder.messages[0].text.size(), head.size());

    good.Use();
    // Same rule as after a failed compile: drawing goes on with the last good program.
    bad.Use();
    EXPECT_EQ(CurrentProgram(), good.handle);
}

TEST_F(ShaderGL, SettersReachUniformsByFullName)
{
    // All the uniforms set below, except notThere, feed the output colour. A linker may drop one
    // that does not, and it could then be neither set nor read back. Struct members and array
    // elements are addressed by their whole name, such as lights[1].position.
    const char* fragment = "#version 430\n"
                           "uniform struct Matrices { mat4 modelViewMatrix; mat3 normalMatrix; } matrices;\n"
                           "uniform float f; uniform int i; uniform vec3 v3; uniform vec4 v4;\n"
                           "uniform struct Light { vec3 position; } lights[2];\n"
                           "out vec4 colour;\n"
                           "void main() { colour = matrices.modelViewMatrix[3] + vec4(matrices.normalMatrix[2], f)"
                           " + vec4(v3 + lights[1].position, float(i)) + v4; }\n";
    folder.Write("u.vert", kPlainVertex);
    folder.Write("u.frag", fragment);
    ShaderProgram program;
    ASSERT_TRUE(program.Build({folder.Game("u.vert"), folder.Game("u.frag")}));
    program.Use();

    // Distinct numbers in the last column show a matrix that is transposed or cut short; a plain
    // identity would look the same either way.
    glm::mat4 m(1.0f);
    m[3] = glm::vec4(1, 2, 3, 1);
    // Twos on the diagonal, then the last column replaced. Stored by columns this reads 2 0 0, 0 2
    // 0, 4 5 6; transposed it would be 2 0 4, 0 2 5, 0 0 6.
    glm::mat3 n(2.0f);
    n[2] = glm::vec3(4, 5, 6);
    program.SetUniform("matrices.modelViewMatrix", m);
    program.SetUniform("matrices.normalMatrix", n);
    program.SetUniform("f", 0.5f);
    program.SetUniform("i", 7);
    program.SetUniform("v3", glm::vec3(1, 2, 3));
    program.SetUniform("v4", glm::vec4(4, 5, 6, 7));
    program.SetUniform("lights[1].position", glm::vec3(8, 9, 10));
    program.SetUniform("notThere", 1.0f); // ignored, no error

    // Asks GL for the stored value instead of trusting the setter. The count must match the
    // uniform's size, 16 for a mat4 or 9 for a mat3, because GL writes that many floats without
    // knowing how long the vector is.
    auto readFloats = [&](const char* name, int count) {
        std::vector<float> out(static_cast<size_t>(count));
        glGetUniformfv(program.handle, glGetUniformLocation(program.handle, name), out.data());
        return out;
    };
    const std::vector<float> mv = readFloats("matrices.modelViewMatrix", 16);
    // Column 3 of a mat4 starts at float 3 * 4 = 12.
    EXPECT_EQ(std::vector<float>(mv.begin() + 12, mv.end()), (std::vector<float>{1, 2, 3, 1}));
    EXPECT_EQ(readFloats("matrices.normalMatrix", 9), (std::vector<float>{2, 0, 0, 0, 2, 0, 4, 5, 6}));
    EXPECT_EQ(readFloats("f", 1), std::vector<float>{0.5f});
    EXPECT_EQ(readFloats("v3", 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(readFloats("v4", 4), (std::vector<float>{4, 5, 6, 7}));
    EXPECT_EQ(readFloats("lights[1].position", 3), (std::vector<float>{8, 9, 10}));
    // Read through the integer query, so the value is compared without a conversion to float.
    GLint i = 0;
    glGetUniformiv(program.handle, glGetUniformLocation(program.handle, "i"), &i);
    EXPECT_EQ(i, 7);
}

} // namespace
