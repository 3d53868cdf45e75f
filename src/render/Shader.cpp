/*
 * Turns a text file into a compiled GL shader object. The source is first gathered into one flat
 * list of lines, with included files spliced in where their directive stands, and that list is
 * handed to GL as an array of strings. A chain of open files travels through the recursion and
 * ends include cycles. Gathering lines touches no GL, but compiling needs a current context.
 */
#include "render/Shader.h"

#include "platform/MessageBox.h"
#include "platform/NativePath.h"
#include "render/CurrentContext.h"

#include <cstdio>
#include <filesystem>

namespace {

// Lines longer than this arrive in pieces; each piece is treated as a line.
constexpr int kLineBuffer = 255;

// Returns the next word from pos on and leaves pos just behind it, so repeated calls walk the
// line. For #include "a.glsl" the first call sets pos to 8 and the second returns the name, quotes
// included, with pos at 17. When only blanks are left the result is empty.
std::string WordAt(const std::string& line, size_t& pos)
{
    const char* blanks = " \t\r\n\v\f";
    const size_t start = line.find_first_not_of(blanks, pos);
    if (start == std::string::npos) {
        pos = line.size();
        return {};
    }
    size_t end = line.find_first_of(blanks, start);
    if (end == std::string::npos)
        end = line.size();
    pos = end;
    return line.substr(start, end - start);
}

// Keeps the trailing slash, so a name can be appended directly: shaders/main.frag gives shaders/.
// A bare file name gives an empty folder.
std::string FolderOf(const std::string& fileName)
{
    const size_t slash = fileName.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

// The files on the current chain of includes, so that a file including itself
// (directly or through others) is not entered again.
std::string Identity(const std::string& nativeName)
{
    std::error_code error;
    // Two spellings of one path, such as a/../b and b, must compare equal on the chain. The
    // error_code overload reports failure without throwing, and the name as given then serves
    // instead.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(nativeName, error);
    return error ? nativeName : canonical.string();
}

bool ReadLines(const std::string& fileName, bool includePart, std::vector<std::string>& lines,
               std::vector<std::string>& chain)
{
    const std::string native = platform::NativePath(fileName);
    FILE* file = std::fopen(native.c_str(), "r");
    if (!file)
        return false;
    chain.push_back(Identity(native));

    const std::string folder = FolderOf(fileName);
    bool inIncludePart = false;
    char buffer[kLineBuffer];
    while (std::fgets(buffer, kLineBuffer, file)) {
        const std::string line(buffer);
        size_t pos = 0;
        const std::string first = WordAt(line, pos);
        if (first == "#include") {
            const std::string word = WordAt(line, pos);
            if (!word.empty() && word.front() == '"' && word.back() == '"') {
                // A lone quote mark is both front and back of its word; it yields an empty name,
                // which is dropped below.
                const std::string name = word.size() >= 2 ? word.substr(1, word.size() - 2) : std::string();
                const std::string included = folder + name;
                const std::string identity = Identity(platform::NativePath(included));
                bool onChain = false;
                for (const std::string& open : chain)
                    onChain = onChain || open == identity;
                if (!name.empty() && !onChain)
                    ReadLines(included, true, lines, chain);
            }
        } else if (first == "#include_part") {
            inIncludePart = true;
        } else if (first == "#definition_part") {
            inIncludePart = false;
        } else if (!includePart || inIncludePart) {
            // For an included file holding A, #include_part, B, #definition_part, C, only B
            // arrives here. A file read with includePart false gives all three.
            lines.push_back(line);
        }
    }
    std::fclose(file);
    // Only files still being read count as a cycle, so a file finished here can be included again
    // by a later directive.
    chain.pop_back();
    return true;
}

const char* StageName(GLenum stage)
{
    switch (stage) {
    case GL_VERTEX_SHADER: return "vertex shader";
    case GL_FRAGMENT_SHADER: return "fragment shader";
    case GL_GEOMETRY_SHADER: return "geometry shader";
    case GL_TESS_CONTROL_SHADER: return "tesselation control shader";
    case GL_TESS_EVALUATION_SHADER: return "tesselation evaluation shader";
    default: return "unknown shader type";
    }
}

} // namespace

bool Shader::ReadSourceLines(const std::string& fileName, bool includePart, std::vector<std::string>& lines)
{
    std::vector<std::string> chain;
    return ReadLines(fileName, includePart, lines, chain);
}

Shader::~Shader()
{
    if (handle != 0 && HasCurrentGLContext())
        glDeleteShader(handle);
}

Shader::Shader(Shader&& other) noexcept : handle(other.handle), type(other.type), loaded(other.loaded)
{
    // Ownership has moved; with a zero handle the other's destructor deletes nothing.
    other.handle = 0;
}

Shader& Shader::operator=(Shader&& other) noexcept
{
    if (this != &other) {
        if (handle != 0 && HasCurrentGLContext())
            glDeleteShader(handle);
        handle = other.handle;
        type = other.type;
        loaded = other.loaded;
        other.handle = 0;
    }
    return *this;
}

bool Shader::Load(const std::string& fileName, GLenum stage, const std::string& defines)
{
    std::vector<std::string> lines;
    const bool read = ReadSourceLines(fileName, false, lines);
    // GLSL wants #version ahead of other code, so the defines become the second element. GL joins
    // the strings without separators, so defines must end with a line end of its own.
    if (read && !defines.empty())
        lines.insert(lines.begin() + (lines.empty() ? 0 : 1), defines);
    if (!read) {
        char message[1024];
        std::snprintf(message, sizeof message, "Cannot load shader\n%s\n", fileName.c_str());
        platform::ShowMessageBox("Error", message, platform::MessageIcon::Error);
        return false;
    }

    if (handle != 0)
        glDeleteShader(handle);
    handle = glCreateShader(stage);
    // These point into the strings of lines, which must stay unchanged until glShaderSource has
    // copied them.
    std::vector<const GLchar*> sources;
    sources.reserve(lines.size());
    for (const std::string& line : lines)
        sources.push_back(line.c_str());
    glShaderSource(handle, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
    glCompileShader(handle);

    GLint status = 0;
    glGetShaderiv(handle, GL_COMPILE_STATUS, &status);
    if (status != 0) {
        type = stage;
        loaded = true;
        return true;
    }

    char log[1024] = "";
    glGetShaderInfoLog(handle, sizeof log, nullptr, log);
    char stageName[64];
    std::snprintf(stageName, sizeof stageName, "%s", StageName(stage));
    char message[1536];
    std::snprintf(message, sizeof message,
                  "Error in %s!\n%s\nShader file not compiled.  The compiler returned:\n\n%s", stageName,
                  fileName.c_str(), log);
    platform::ShowMessageBox("Error", message, platform::MessageIcon::Error);
    return false;
}

GLenum ShaderStageFromFileName(const std::string& fileName)
{
    // Shorter names are used whole, since size() - 4 would wrap around and make substr throw.
    const std::string ending = fileName.size() >= 4 ? fileName.substr(fileName.size() - 4) : fileName;
    if (ending == "vert")
        return GL_VERTEX_SHADER;
    if (ending == "frag")
        return GL_FRAGMENT_SHADER;
    if (ending == "geom")
        return GL_GEOMETRY_SHADER;
    if (ending == "tcnl")
        return GL_TESS_CONTROL_SHADER;
    return GL_TESS_EVALUATION_SHADER;
}
