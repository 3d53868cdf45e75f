// Fuzzes text printing: any bytes, of any length, read as UTF-8 and printed with
// the game's font and on-screen text program, through both Print and Printf, at
// the loaded size, doubled and small. The context, the font and the program are
// made once; every input must draw without a GL error and lay out one glyph
// that exists for every character but blanks and line breaks: the character's
// own, or the box for one the font lacks and for each broken sequence.
//
// Needs an X display (Xvfb in CI). Message boxes would wait for a click under
// Xvfb, and every file read here is ours, so any message ends the run.
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "render/ShaderProgram.h"
#include "render/TextFont.h"
#include "render/Utf8.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class AbortOnMessage : public platform::MessageSink {
public:
    void Show(const std::string& caption, const std::string& text, platform::MessageIcon) override
    {
        std::fprintf(stderr, "%s\n", platform::MessageLine(caption, text).c_str());
        std::abort();
    }
};

AbortOnMessage abortOnMessage;
platform::Window* window = nullptr;
ShaderProgram* program = nullptr;
TextFont* font = nullptr;

[[noreturn]] void Fail(const char* why)
{
    std::fprintf(stderr, "text fuzzer: %s\n", why);
    std::abort();
}

void MakeContext()
{
    {
        platform::LoaderContext loader;
        if (!loader.Valid())
            Fail("no GL context for the loader (is there an X display?)");
        glewExperimental = GL_TRUE;
        if (glewInit() != GLEW_OK)
            Fail("glewInit failed");
    }
    window = new platform::Window();
    if (!window->Open("rainlap text fuzzer", 0, 0, 64, 64, platform::GLRequest{}) || !window->HasContext())
        Fail("no OpenGL 4.3 core context");
    while (glGetError() != GL_NO_ERROR) {}
}

void MakeProgram()
{
    const std::string folder = RAINLAP_SOURCE_DIR "/resources/shaders/";
    program = new ShaderProgram();
    if (!program->Build({folder + "textOutlineShader.vert", folder + "textOutlineShader.frag"}))
        Fail("the text program did not build");
    program->Use();
    program->SetUniform("matrices.projMatrix", glm::ortho(0.0f, 64.0f, 0.0f, 64.0f));
    program->SetUniform("vColour", glm::vec4(1.0f));
    program->SetUniform("outlineColor", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    program->SetUniform("outlineWidth", 0.02f);
    program->SetUniform("quality", 2);
}

size_t DrawnGlyphs(const std::string& text)
{
    size_t count = 0;
    for (const char32_t c : Utf8::Decode(text))
        count += c != ' ' && c != '\n';
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetMessageSink(&abortOnMessage);
    MakeContext();
    MakeProgram();
    font = new TextFont();
    if (!font->Load(RAINLAP_FONT_FILE))
        Fail("the font did not load");
    font->program = program;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Glyphs first met here are made now, as Print would.
    font->Prepare(text);
    for (const int pixels : {-1, 64, 9}) {
        const std::vector<TextFont::Placement> placements = font->Layout(text, 4, 40, pixels);
        if (placements.size() != DrawnGlyphs(text))
            Fail("the layout skipped or invented a glyph");
        for (const TextFont::Placement& placement : placements) {
            if (placement.code < 0 || placement.code >= font->slotsUsed || font->glyphs[placement.code].texture == 0)
                Fail("the layout placed a glyph that was not made");
        }
        font->Print(text, 4, 40, pixels);
    }
    font->Printf(4, 20, -1, "%s", text.c_str());
    if (glGetError() != GL_NO_ERROR)
        Fail("printing raised a GL error");
    // Keep llvmpipe's queue short so a slow input shows up as its own.
    glFinish();
    return 0;
}
