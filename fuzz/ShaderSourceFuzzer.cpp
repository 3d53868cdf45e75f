// Fuzzes the shader source reader with small trees of files that include each
// other. The input is up to four files separated by the byte 0x1E: the first is
// "main.frag", the others "a.glsl", "b.glsl" and "sub/c.glsl", and "sub/up" links
// back to the top, so include lines can name each other, themselves, a file
// through two spellings, a subfolder, a missing file or a folder. The reader must
// never crash or loop, whatever the lines, their lengths and the cycles among the
// files, and each line it hands on is a piece of at most 254 characters that is
// not itself a directive.
//
// Inputs with ".." are skipped: a name could then climb out of the tree to a
// device or a pipe, which would hang any reader of text files.
#include "render/Shader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char kSeparator = '\x1e';
const char* const kNames[] = {"main.frag", "a.glsl", "b.glsl", "sub/c.glsl"};
constexpr size_t kFileCount = sizeof kNames / sizeof kNames[0];
// Without cycles, k include lines can still copy a file about (k/3)^3 times; a
// bound keeps each run small without hiding anything the reader does.
constexpr int kMaxIncludeLines = 16;
constexpr size_t kMaxPiece = 254;

fs::path folder;

std::string FirstWord(const std::string& line)
{
    const char* blanks = " \t\r\n\v\f";
    const size_t start = line.find_first_not_of(blanks);
    if (start == std::string::npos)
        return {};
    const size_t end = line.find_first_of(blanks, start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int CountIncludes(std::string_view text)
{
    int count = 0;
    for (size_t at = text.find("#include"); at != std::string_view::npos; at = text.find("#include", at + 1))
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/rainlap-fuzz-shader-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        std::abort();
    }
    folder = pattern;
    fs::create_directories(folder / "sub");
    fs::create_directory_symlink("..", folder / "sub" / "up");
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (CountIncludes(input) > kMaxIncludeLines || input.find("..") != std::string_view::npos)
        return -1;

    size_t start = 0;
    for (size_t i = 0; i < kFileCount; ++i) {
        const fs::path path = folder / kNames[i];
        if (start > input.size()) {
            std::error_code ignored;
            fs::remove(path, ignored);
            continue;
        }
        size_t end = i + 1 < kFileCount ? input.find(kSeparator, start) : std::string_view::npos;
        if (end == std::string_view::npos)
            end = input.size();
        std::ofstream(path, std::ios::binary).write(input.data() + start, static_cast<std::streamsize>(end - start));
        start = end + 1;
    }

    std::vector<std::string> lines;
    if (!Shader::ReadSourceLines((folder / kNames[0]).string(), false, lines)) {
        std::fprintf(stderr, "the main file was written but not read\n");
        std::abort();
    }
    for (const std::string& line : lines) {
        const std::string word = FirstWord(line);
        if (line.size() > kMaxPiece || word == "#include" || word == "#include_part" || word == "#definition_part") {
            std::fprintf(stderr, "a line that should not reach the compiler: [%s]\n", line.c_str());
            std::abort();
        }
    }
    return 0;
}
