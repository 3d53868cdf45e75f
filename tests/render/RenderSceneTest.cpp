// The foundation together: a model loaded from an OBJ file and a generated mesh
// drawn through the camera and the matrix stack with a small test program; the
// picture must show each where the camera projects it. The picture is kept in
// build/test-output/render_scene.png for a person to look at.
#include "render/CTexture.h"
#include "render/Camera.h"
#include "render/MatrixStack.h"
#include "render/Mesh.h"
#include "render/OpenAssetImportMesh.h"
#include "render/ShaderProgram.h"

#include "RenderFixtures.h"
#include "support/Fakes.h"
#include "support/GLContext.h"
#include "support/TestPaths.h"

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>

namespace {

using rendertest::Rgba;

// Multiplying the normal by zero leaves coord as it came in while still making the shader read the
// third attribute.
const char* kVertex = "#version 430\n"
                      "uniform struct Matrices { mat4 projMatrix; mat4 modelViewMatrix; } matrices;\n"
                      "layout(location = 0) in vec3 inPosition;\n"
                      "layout(location = 1) in vec2 inCoord;\n"
                      "layout(location = 2) in vec3 inNormal;\n"
                      "out vec2 coord;\n"
                      "void main() {\n"
                      "  coord = inCoord + 0.0 * inNormal.xy;\n"
                      "  gl_Position = matrices.projMatrix * matrices.modelViewMatrix * vec4(inPosition, 1.0);\n"
                      "}\n";
const char* kFragment = "#version 430\n"
                        "uniform sampler2D sampler0;\n"
                        "in vec2 coord;\n"
                        "out vec4 colour;\n"
                        "void main() { colour = texture(sampler0, coord); }\n";

constexpr int kWidth = 192, kHeight = 128;
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
// Unlike any of the four texture colours, so a point that misses both shapes cannot pass for a
// hit.
const Rgba kBackground{20, 20, 60, 255};

class SceneGL : public testsupport::GLTest {
protected:

    // The pixel the camera puts a world point on, and what was drawn there.
    Rgba At(const std::vector<uint8_t>& pixels, const glm::vec3& world) const
    {
        // The same projection the shader does, on the CPU; view must already hold the camera's
        // matrix. Clip x and y of 0 land in the middle, at about pixel 96, 64. y grows upward as
        // in GL, so row 0 of pixels is the bottom one.
        const glm::vec4 clip = camera.perspective * view * glm::vec4(world, 1.0f);
        const int x = static_cast<int>((clip.x / clip.w + 1.0f) * 0.5f * kWidth);
        const int y = static_cast<int>((clip.y / clip.w + 1.0f) * 0.5f * kHeight);
        // A failed EXPECT does not stop the function, so the clamping below keeps the index inside
        // the buffer for a point off the picture.
        EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << x << ", " << y;
        const uint8_t* p = &pixels[(static_cast<size_t>(std::clamp(y, 0, kHeight - 1)) * kWidth +
                                    std::clamp(x, 0, kWidth - 1)) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    }

    rendertest::TempFolder folder;
    testsupport::MessageRecorder recorder;
    Camera camera;
    // Identity until the test copies the look-at matrix here; At reads it.
    glm::mat4 view{1.0f};
};

TEST_F(SceneGL, ModelAndMeshAppearWhereTheCameraSays)
{
    ShaderProgram program;
    ASSERT_TRUE(rendertest::BuildProgram(folder, program, "scene", kVertex, kFragment));

    // The model: a 2 x 2 square textured with four colours, red and green on top.
    ASSERT_TRUE(rendertest::WriteImage(folder.Native("Finish/quads.png"), 2, 2, 24, {kRed, kGreen, kBlue, kWhite},
                                       FIF_PNG));
    rendertest::WriteSquareObj(folder, "Finish/square.obj", "newmtl surface\nmap_Kd quads.png\n");
    OpenAssetImportMesh model;
    model.scale = 1.5f;
    // Keeps what Load prints out of the test's output; the capture is ended right after and its
    // text dropped.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(model.Load(folder.Game("Finish\\square.obj")));
    testing::internal::GetCapturedStdout();
    // Each texel covers a quarter of the square, and nearest filtering keeps its colour exact
    // instead of blending it with its neighbours.
    for (auto& texture : model.textures)
        if (texture && !texture->path.empty())
            texture->SetSamplerParameter(GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The mesh: a green square of side 1.2 lying in the ground plane y = -1.
    const std::vector<MeshVertex> vertices{{{-0.6f, 0, -0.6f}, {0, 0}, {0, 1, 0}},
                                           {{-0.6f, 0, 0.6f}, {0, 1}, {0, 1, 0}},
                                           {{0.6f, 0, 0.6f}, {1, 1}, {0, 1, 0}},
                                           {{0.6f, 0, -0.6f}, {1, 0}, {0, 1, 0}}};
    // Both triangles run counter-clockwise seen from above, so they face +y as their normals do.
    Mesh mesh(vertices, {0, 1, 2, 0, 2, 3}, MeshLayout::Separate);
    mesh.Upload();
    // Three bytes of blue, green and red, and a fourth that fills the row up to four bytes.
    const uint8_t greenBgr[4] = {0, 255, 0, 0};
    CTexture green;
    green.CreateFromData(greenBgr, 1, 1, 24, GL_BGR, false);
    // GL's default minifying filter reads mipmaps; plain linear needs only the base level.
    green.SetSamplerParameter(GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    camera.SetPose({0, 1, 7}, {0, 0, 0}, {0, 1, 0});
    camera.SetPerspective(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 0.5f, 100.0f);
    MatrixStack stack;
    stack.LookAt(camera.position, camera.viewPoint, camera.upVector);
    // Taken before any object's translation is on the stack, so At can be given world points.
    view = stack.Top();

    // The model covers x from 0.5 to 3.5 and the mesh -2.6 to -1.4, which leaves a gap between
    // them at the origin.
    const glm::vec3 modelAt{2.0f, 0.5f, 0.0f}, meshAt{-2.0f, -1.0f, 1.0f};
    testsupport::OffscreenTarget target(kWidth, kHeight);
    glClearColor(kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    program.Use();
    program.SetUniform("matrices.projMatrix", camera.perspective);
    program.SetUniform("sampler0", 0);

    // The push keeps the bare view matrix beneath the translation. Without the pop after drawing,
    // the mesh would be shifted by the model's offset as well.
    stack.Push();
    stack.Translate(modelAt);
    program.SetUniform("matrices.modelViewMatrix", stack.Top());
    model.Draw();
    stack.Pop();

    stack.Push();
    stack.Translate(meshAt);
    program.SetUniform("matrices.modelViewMatrix", stack.Top());
    // Unit 0 is the one sampler0 was set to.
    green.Bind(0);
    mesh.Draw();
    stack.Pop();
    glDisable(GL_DEPTH_TEST);

    // Saved before the colours are checked, so a picture is there to look at when they are wrong.
    std::filesystem::create_directories(testpaths::BinaryDir() / "test-output");
    EXPECT_TRUE(target.SavePng((testpaths::BinaryDir() / "test-output/render_scene.png").string()));
    EXPECT_TRUE(recorder.messages.empty());

    const std::vector<uint8_t> pixels = target.ReadPixels();
    // The model's square spans 1.5 units each side of its centre; its texture
    // stands upright.
    EXPECT_EQ(At(pixels, modelAt + glm::vec3(-0.75f, 0.75f, 0)), kRed);
    // WriteImage takes the top row first and the square's texture v is 1 at its top edge, so the
    // first two colours belong in the upper half.
    EXPECT_EQ(At(pixels, modelAt + glm::vec3(0.75f, 0.75f, 0)), kGreen);
    EXPECT_EQ(At(pixels, modelAt + glm::vec3(-0.75f, -0.75f, 0)), kBlue);
    EXPECT_EQ(At(pixels, modelAt + glm::vec3(0.75f, -0.75f, 0)), kWhite);
    // 1.8 is past the edge at 1.5. A wrong scale of 2, say, would paint this point.
    EXPECT_EQ(At(pixels, modelAt + glm::vec3(1.8f, 0, 0)), kBackground);
    EXPECT_EQ(At(pixels, meshAt), kGreen);
    // Just inside the half side of 0.6; the next point, 1.0 towards the camera, is outside it.
    EXPECT_EQ(At(pixels, meshAt + glm::vec3(0.5f, 0, 0.5f)), kGreen);
    EXPECT_EQ(At(pixels, meshAt + glm::vec3(0, 0, 1.0f)), kBackground);
    // The point the camera looks at, in the middle of the picture and in the gap between the two
    // shapes.
    EXPECT_EQ(At(pixels, {0, 0, 0}), kBackground);
}

} // namespace
