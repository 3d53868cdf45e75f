// The generated sky box drawn through the game's sky box and main program:
// six square 24-bit faces of one size, and no seam where faces meet (a face
// turned or flipped the wrong way shows as a jump along the cube's edge).
// The horizon all round is drawn to build/content-pictures/sky.png.
#include "render/CubeMapTexture.h"
#include "render/MatrixStack.h"
#include "render/ShaderProgram.h"
#include "render/Skybox.h"

#include "ModelPreview.h"
#include "support/Fakes.h"
#include "support/GLContext.h"
#include "support/TestPaths.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using testsupport::OffscreenTarget;

const char* const kFaces[6] = {
    "resources\\skyboxes\\duskmoor1\\flipped\\duskmoor1_rt.jpg", "resources\\skyboxes\\duskmoor1\\flipped\\duskmoor1_lf.jpg",
    "resources\\skyboxes\\duskmoor1\\flipped\\duskmoor1_up.jpg", "resources\\skyboxes\\duskmoor1\\flipped\\duskmoor1_dn.jpg",
    "resources\\skyboxes\\duskmoor1\\flipped\\duskmoor1_bk.jpg", "resources\\skyboxes\\duskmoor1\\flipped\\duskmoor1_ft.jpg"};

class ContentSky : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure())
            return; // no context: nothing below can run
        main.Build(GameProgram("mainShader"));
        sky.Create(2500.0f);
    }

    // RGB of the sky seen along `direction` (y up) with the given field of view.
    std::vector<glm::vec3> Look(glm::vec3 direction, OffscreenTarget& target, float fov)
    {
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        main.Use();
        main.SetUniform("CubeMapTex", 10);
        main.SetUniform("matrices.projMatrix", glm::perspective(fov, 1.0f, 0.5f, 5000.0f));
        MatrixStack stack;
        stack.LookAt(glm::vec3(0), direction, glm::vec3(0, 1, 0));
        main.SetUniform("renderSkybox", 1);
        main.SetUniform("matrices.modelViewMatrix", stack.Top());
        main.SetUniform("matrices.normalMatrix", ComputeNormalMatrix(stack.Top()));
        sky.Render();
        main.SetUniform("renderSkybox", 0);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        std::vector<uint8_t> bytes = target.ReadPixels();
        std::vector<glm::vec3> rgb;
        for (size_t i = 0; i < bytes.size(); i += 4)
            rgb.emplace_back(bytes[i] / 255.0f, bytes[i + 1] / 255.0f, bytes[i + 2] / 255.0f);
        return rgb;
    }

    testsupport::MessageRecorder messages;
    ShaderProgram main;
    Skybox sky;
};

TEST_F(ContentSky, FacesAreSquare24BitImagesOfOneSize)
{
    CubeMapTexture reader;
    for (const char* face : kFaces) {
        std::vector<unsigned char> data;
        int width = 0, height = 0, bpp = 0;
        ASSERT_TRUE(reader.LoadFaceData(face, data, width, height, bpp)) << face;
        EXPECT_EQ(width, 512) << face;
        EXPECT_EQ(height, 512) << face;
        EXPECT_EQ(bpp, 24) << face;
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ContentSky, FacesMeetWithoutSeams)
{
    ASSERT_TRUE(main.Valid());
    const int n = 96;
    OffscreenTarget target(n, n);
    auto step = [](glm::vec3 a, glm::vec3 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
    // Looking straight at an edge puts it on the middle column (side edges) or
    // the middle row (edges of the top and bottom faces).
    struct Edge {
        glm::vec3 direction;
        bool vertical;
    };
    const Edge edges[] = {{{1, 0, 1}, true},  {{1, 0, -1}, true}, {{-1, 0, 1}, true}, {{-1, 0, -1}, true},
                          {{1, 1, 0}, false}, {{-1, 1, 0}, false}, {{0, 1, 1}, false}, {{0, 1, -1}, false},
                          {{1, -1, 0}, false}, {{-1, -1, 0}, false}, {{0, -1, 1}, false}, {{0, -1, -1}, false}};
    for (const Edge& e : edges) {
        SCOPED_TRACE(testing::Message() << "edge towards (" << e.direction.x << ", " << e.direction.y << ", " << e.direction.z << ")");
        std::vector<glm::vec3> rgb = Look(e.direction, target, 1.0f);
        auto at = [&](int along, int across) {
            return e.vertical ? rgb[static_cast<size_t>(along) * n + across] : rgb[static_cast<size_t>(across) * n + along];
        };
        double atEdge = 0.0, nearby = 0.0;
        for (int along = 8; along < n - 8; ++along) {
            atEdge += step(at(along, n / 2 - 1), at(along, n / 2));
            for (int across = n / 2 - 8; across < n / 2 + 8; ++across)
                if (across != n / 2)
                    nearby += step(at(along, across - 1), at(along, across)) / 15.0;
        }
        EXPECT_LE(atEdge, 3.0 * nearby + 0.05 * (n - 16));
    }
}

TEST_F(ContentSky, HorizonAllRoundForAPersonToLookAt)
{
    ASSERT_TRUE(main.Valid());
    const int n = 256;
    OffscreenTarget target(n, n);
    std::vector<contenttest::Picture> views;
    // Towards +x (the sun), +z, -x and -z, each a quarter turn.
    for (glm::vec3 d : {glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0), glm::vec3(0, 0, -1)}) {
        std::vector<glm::vec3> rgb = Look(d, target, glm::radians(90.0f));
        contenttest::Picture view{n, n, {}};
        for (int y = n - 1; y >= 0; --y)
            for (int x = 0; x < n; ++x)
                view.pixels.emplace_back(rgb[static_cast<size_t>(y) * n + x], 1.0f);
        // The row just above the middle is sky, the row well below it is ground.
        float above = 0.0f, below = 0.0f;
        for (int x = 0; x < n; ++x) {
            glm::vec3 a = rgb[static_cast<size_t>(n * 3 / 4) * n + x], b = rgb[static_cast<size_t>(n / 4) * n + x];
            above += a.r + a.g + a.b;
            below += b.r + b.g + b.b;
        }
        EXPECT_GT(above, below * 1.5f) << "sky above the horizon, dark ground below";
        views.push_back(std::move(view));
    }
    contenttest::Picture::Beside(views).SavePng((testpaths::BinaryDir() / "content-pictures/sky.png").string());
}

} // namespace
