// The sky box: its cube is seen from inside with culling on, its draw leaves
// other texture units alone, with the
// main program it shows the same sky wherever the eye stands, and it hides
// nothing the far plane lets through. Its horizon strip gives the cube map's
// colours round the horizon.
#include "render/GLStateCache.h"
#include "render/MatrixStack.h"
#include "render/Mesh.h"
#include "render/ShaderProgram.h"
#include "render/Skybox.h"

#include "RenderFixtures.h"
#include "support/Fakes.h"
#include "support/GLContext.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

using testsupport::GLTest;
using testsupport::MessageRecorder;
using testsupport::OffscreenTarget;

TEST(SkyboxGeometry, EveryFaceIsAFrontFacingStripSeenFromInside)
{
    const float s = 2500.0f;
    for (int face = 0; face < 6; ++face) {
        const glm::vec3 n = Skybox::FaceNormal(face);
        for (int k = 0; k < 4; ++k) {
            const glm::vec3 p = Skybox::VertexPosition(4 * face + k, s);
            EXPECT_EQ(glm::dot(p, -n), s) << "vertex " << 4 * face + k << " lies on its face";
        }
        // Both triangles of the strip (the second with GL's flipped order) wind
        // counter-clockwise as seen from the centre.
        const glm::vec3 a = Skybox::VertexPosition(4 * face, s), b = Skybox::VertexPosition(4 * face + 1, s),
                        c = Skybox::VertexPosition(4 * face + 2, s), d = Skybox::VertexPosition(4 * face + 3, s);
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), -a), 0.0f) << "face " << face;
        EXPECT_GT(glm::dot(glm::cross(b - c, d - c), -c), 0.0f) << "face " << face;
        EXPECT_GT(glm::dot(n, -a), 0.0f) << "the normal of face " << face << " points inwards";
    }
}

class SkyboxDrawing : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure())
            return; // no context: nothing below can run
        main.Build(GameProgram("mainShader"));
        sky.Create(2500.0f);
    }

    // The sky seen from `eye` looking along `direction`, as the frame draws it:
    // after `first`, which draws with the depth test as the scene's objects do.
    std::vector<uint8_t> Look(const glm::vec3& eye, const glm::vec3& direction, OffscreenTarget& target,
                              const std::function<void(MatrixStack&)>& first = {})
    {
        CurrentGLState().Apply(DrawState::Opaque());
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        main.Use();
        main.SetUniform("CubeMapTex", 10);
        main.SetUniform("matrices.projMatrix", glm::perspective(1.0f, 1.0f, 0.5f, 5000.0f));
        MatrixStack stack;
        stack.LookAt(eye, eye + direction, glm::vec3(0, 1, 0));
        if (first)
            first(stack);
        stack.Push();
        stack.Translate(eye);
        main.SetUniform("renderSkybox", 1);
        main.SetUniform("matrices.modelViewMatrix", stack.Top());
        main.SetUniform("matrices.normalMatrix", ComputeNormalMatrix(stack.Top()));
        sky.Render();
        main.SetUniform("renderSkybox", 0);
        stack.Pop();
        return target.ReadPixels();
    }

    MessageRecorder messages;
    ShaderProgram main;
    Skybox sky;
};

TEST_F(SkyboxDrawing, LoadsAllSixFacesAndLeavesOtherUnitsAlone)
{
    EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
    GLuint unitTextures[3];
    glGenTextures(3, unitTextures);
    for (int unit = 0; unit < 3; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, unitTextures[unit]);
    }
    OffscreenTarget target(8, 8);
    Look(glm::vec3(0), glm::vec3(1, 0, 0), target);

    for (int unit = 0; unit < 3; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), unitTextures[unit]) << "unit " << unit;
    }
    glActiveTexture(GL_TEXTURE10);
    GLint cube = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &cube);
    EXPECT_EQ(static_cast<GLuint>(cube), sky.cubeMap.texture);
    glActiveTexture(GL_TEXTURE0);
    glDeleteTextures(3, unitTextures);
}

TEST_F(SkyboxDrawing, CoversTheWholeViewAndLooksTheSameFromAnywhere)
{
    ASSERT_TRUE(main.Valid());
    OffscreenTarget target(48, 48);
    const glm::vec3 directions[] = {{1, 0, 0}, {-1, 0.2f, 0}, {0, 0, 1}, {0.3f, -0.1f, -1}, {0.01f, 1, 0}, {0, -1, 0.01f}};
    for (const glm::vec3& direction : directions) {
        const std::vector<uint8_t> atOrigin = Look(glm::vec3(0), direction, target);
        const std::vector<uint8_t> farAway = Look(glm::vec3(1500, 40, -900), direction, target);
        for (size_t i = 0; i < atOrigin.size(); i += 4) {
            ASSERT_FALSE(atOrigin[i] == 255 && atOrigin[i + 1] == 0 && atOrigin[i + 2] == 255)
                << "clear colour shows through at pixel " << i / 4;
            ASSERT_LE(std::abs(atOrigin[i] - farAway[i]) + std::abs(atOrigin[i + 1] - farAway[i + 1]) +
                          std::abs(atOrigin[i + 2] - farAway[i + 2]),
                      6)
                << "pixel " << i / 4;
        }
    }
}

TEST_F(SkyboxDrawing, SkyIsAboveTheHorizonAndTheSunLowTowardsPlusX)
{
    OffscreenTarget target(64, 64);
    auto brightness = [&](const std::vector<uint8_t>& pixels, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * target.width + x) * 4;
        return pixels[i] + pixels[i + 1] + pixels[i + 2];
    };
    // Looking up and looking down: the ground below the hills is darker than the sky.
    const std::vector<uint8_t> up = Look(glm::vec3(0), glm::vec3(0.01f, 1, 0), target);
    const std::vector<uint8_t> down = Look(glm::vec3(0), glm::vec3(0.01f, -1, 0), target);
    EXPECT_GT(brightness(up, 32, 32), brightness(down, 32, 32));

    // Along a row just below the middle, towards the sun and away from it.
    const std::vector<uint8_t> sun = Look(glm::vec3(0), glm::vec3(1, 0.05f, -0.17f), target);
    const std::vector<uint8_t> away = Look(glm::vec3(0), glm::vec3(-1, 0.05f, 0.17f), target);
    int sunSide = 0, awaySide = 0;
    for (int x = 0; x < target.width; ++x) {
        sunSide += brightness(sun, x, 36);
        awaySide += brightness(away, x, 36);
    }
    EXPECT_GT(sunSide, awaySide) << "the low sun lights the sky towards +x";
}

TEST_F(SkyboxDrawing, HidesNothingJustInsideTheFarPlane)
{
    // A plain green square facing the eye 4990 units ahead, the far plane being
    // at 5000: the main program's ambient term alone colours it.
    const float distance = 4990.0f, half = 0.2f * distance;
    std::vector<MeshVertex> corners;
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)})
        corners.push_back({glm::vec3(half * corner, -distance), glm::vec2(0.0f), glm::vec3(0, 0, 1)});
    Mesh mesh(corners, {0, 1, 2, 2, 1, 3}, MeshLayout::Interleaved);
    mesh.Upload();
    const auto square = [&](MatrixStack& view) {
        main.SetUniform("renderSkybox", 0);
        main.SetUniform("bUseTexture", 0);
        main.SetUniform("matrices.modelViewMatrix", view.Top());
        main.SetUniform("matrices.normalMatrix", glm::mat3(1.0f));
        main.SetUniform("light1.position", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        main.SetUniform("light1.La", glm::vec3(1.0f));
        main.SetUniform("light1.Ld", glm::vec3(0.0f));
        main.SetUniform("light1.Ls", glm::vec3(0.0f));
        main.SetUniform("material1.Ma", glm::vec3(0.0f, 1.0f, 0.0f));
        main.SetUniform("material1.Md", glm::vec3(0.0f));
        main.SetUniform("material1.Ms", glm::vec3(0.0f));
        main.SetUniform("material1.shininess", 1.0f);
        mesh.Draw();
    };
    OffscreenTarget target(16, 16);
    const std::vector<uint8_t> seen = Look(glm::vec3(0), glm::vec3(0, 0, -1), target, square);

    const auto at = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * target.width + x) * 4;
        return std::array<int, 3>{seen[i], seen[i + 1], seen[i + 2]};
    };
    const std::array<int, 3> green = {0, 255, 0}, clear = {255, 0, 255};
    EXPECT_EQ(at(8, 8), green) << "the sky covers the square";
    EXPECT_NE(at(0, 0), green) << "the square is drawn across the whole view";
    EXPECT_NE(at(0, 0), clear) << "no sky round the square";
}

// The ground's haze reads the horizon from the strip, not from the cube map:
// all the way round, the strip must give what the cube map gives at height 0
// (its finest level), the low sun included. Each column of a 720 x 2 target
// looks along one direction, the cube map in the bottom row, the strip above.
TEST_F(SkyboxDrawing, TheHorizonStripGivesTheCubeMapsColoursAllTheWayRound)
{
    rendertest::TempFolder folder;
    std::ifstream game("resources/shaders/horizon.glsl");
    ASSERT_TRUE(game) << "run from the build folder";
    folder.Write("horizon.glsl", std::string(std::istreambuf_iterator<char>(game), {}));
    folder.Write("look.vert", "#version 430 core\n"
                              "void main() {\n"
                              "    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);\n"
                              "    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);\n"
                              "}\n");
    folder.Write("look.frag", "#version 430 core\n"
                              "#include \"horizon.glsl\"\n"
                              "layout(binding = 10) uniform samplerCube sky;\n"
                              "layout(binding = 11) uniform sampler2D strip;\n"
                              "out vec4 colour;\n"
                              "void main() {\n"
                              "    float angle = gl_FragCoord.x / 720.0 * 6.2831853;\n"
                              "    vec3 along = vec3(cos(angle), 0.0, sin(angle)) * 37.0;\n"
                              "    colour = vec4(gl_FragCoord.y < 1.0 ? textureLod(sky, along, 0.0).rgb\n"
                              "                                       : HorizonAt(strip, along + vec3(0.0, 5.0, 0.0)),\n"
                              "                  1.0);\n"
                              "}\n");
    ShaderProgram look;
    ASSERT_TRUE(look.Build({folder.Game("look.vert"), folder.Game("look.frag")}));
    OffscreenTarget target(720, 2);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    CurrentGLState().BindVertexArray(vertexArray);
    CurrentGLState().Apply(DrawState::Copied());
    sky.cubeMap.Bind(Skybox::kTextureUnit);
    sky.cubeMap.BindHorizon(Skybox::kHorizonUnit);
    look.Use();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    const std::vector<uint8_t> pixels = target.ReadPixels();
    CurrentGLState().BindVertexArray(0);
    glDeleteVertexArrays(1, &vertexArray);

    int worst = 0, lowest = 255 * 3, highest = 0;
    for (int x = 0; x < target.width; ++x) {
        int sum = 0;
        for (int c = 0; c < 3; ++c) {
            const int cube = pixels[static_cast<size_t>(x) * 4 + c];
            const int strip = pixels[(static_cast<size_t>(target.width) + x) * 4 + c];
            worst = std::max(worst, std::abs(cube - strip));
            sum += cube;
        }
        lowest = std::min(lowest, sum);
        highest = std::max(highest, sum);
    }
    EXPECT_LE(worst, 2) << "the strip's colour differs from the cube map's";
    // Only a horizon that changes colour round the way shows a strip turned or mirrored.
    EXPECT_GT(highest - lowest, 20) << "the sky's horizon is one colour all round";
}
