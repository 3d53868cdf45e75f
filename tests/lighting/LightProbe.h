#pragma once
// A small program for the lighting tests, built from the game's own lighting
// library: its fragment stage includes "lighting.glsl" and colours every pixel
// with ApplyLights for one surface point given by uniforms ("probePosition",
// "probeNormal", "probeAlbedo", "probeShininess"), over the whole target.
#include "lighting/LightRegistry.h"
#include "render/RenderFixtures.h"
#include "render/ShaderProgram.h"
#include "support/TestPaths.h"

#include <GL/glew.h>

#include <filesystem>
#include <string>

namespace lightingtest {

class LightProbe {
public:
    LightProbe()
    {
        folder.Write("probe.vert", "#version 430 core\n"
                                   "void main()\n"
                                   "{\n"
                                   "    vec2 corner = vec2((gl_VertexID & 1) * 4 - 1, (gl_VertexID & 2) * 2 - 1);\n"
                                   "    gl_Position = vec4(corner, 0.0, 1.0);\n"
                                   "}\n");
        folder.Write("probe.frag", "#version 430 core\n"
                                   "#include \"lighting.glsl\"\n"
                                   "uniform vec3 probePosition;\n"
                                   "uniform vec3 probeNormal;\n"
                                   "uniform vec3 probeAlbedo;\n"
                                   "uniform float probeShininess;\n"
                                   "out vec4 fragColor;\n"
                                   "void main()\n"
                                   "{\n"
                                   "    fragColor = vec4(ApplyLights(probePosition, probeNormal, probeAlbedo,"
                                   " probeShininess), 1.0);\n"
                                   "}\n");
        for (const char* library : {"lighting.glsl", "sunLighting.glsl"})
            std::filesystem::copy_file(testpaths::SourceDir() / "resources/shaders" / library, folder.root / library);
        program.Build({folder.Game("probe.vert"), folder.Game("probe.frag")});
        glGenVertexArrays(1, &emptyVao);
    }
    ~LightProbe() { glDeleteVertexArrays(1, &emptyVao); }
    LightProbe(const LightProbe&) = delete;
    LightProbe& operator=(const LightProbe&) = delete;

    // Draws over the whole bound target with the lights of the registries.
    void Draw(const glm::vec3& position, const glm::vec3& normal, const glm::vec3& albedo, float shininess,
              const glm::vec3& eye)
    {
        program.Use();
        UploadLights(program);
        program.SetUniform("camPosition", eye);
        program.SetUniform("probePosition", position);
        program.SetUniform("probeNormal", normal);
        program.SetUniform("probeAlbedo", albedo);
        program.SetUniform("probeShininess", shininess);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    rendertest::TempFolder folder;
    ShaderProgram program;
    GLuint emptyVao = 0;
};

// Empties the three light lists before and after a test.
class RegistryGuard {
public:
    RegistryGuard() { Clear(); }
    ~RegistryGuard() { Clear(); }
    static void Clear()
    {
        pointLights.clear();
        directionalLights.clear();
        spotLights.clear();
    }
};

} // namespace lightingtest
