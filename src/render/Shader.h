#pragma once
// One GLSL stage read from a text file and compiled. The reader understands three
// directives so that shader files can share code: "#include" pulls the lines of
// another file into this one, and inside an included file only the lines between
// "#include_part" and "#definition_part" (or the end) are taken. Read, compile and
// link failures are shown in a message box and never stop the game.
#include <GL/glew.h>

#include <string>
#include <vector>

class Shader {
public:
    // The shader object is this one's own. Deleting it once it is attached only
    // marks it: GL frees it with the last program it is attached to.
    Shader() = default;
    ~Shader();
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&& other) noexcept;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Reads, creates and compiles the stage; true when it compiled. `defines`
    // (whole lines) go in right after the file's first line, its #version.
    bool Load(const std::string& fileName, GLenum stage, const std::string& defines = std::string());

    // Appends the file's lines (line ends kept) to `lines`, following include
    // directives. False only when the file itself cannot be opened.
    static bool ReadSourceLines(const std::string& fileName, bool includePart, std::vector<std::string>& lines);

    GLuint handle = 0;  // set as soon as the object exists, also when the compile fails
    GLenum type = 0;    // set only when the compile succeeded
    bool loaded = false;
};

// The stage belonging to a file name, from its last four characters
// ("vert", "frag", "geom", "tcnl"; anything else is a tessellation evaluation stage).
GLenum ShaderStageFromFileName(const std::string& fileName);
