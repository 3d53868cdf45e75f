// The road on the GPU: its meshes and sampler, and pictures of it drawn from
// above with the game's tile-path program, lit by the sun. The pictures go to
// build/test-output/ for a person to look at.
#include "track/CourseLayout.h"
#include "track/Track.h"

#include "lighting/LightRegistry.h"
#include "render/CTexture.h"
#include "render/Camera.h"
#include "render/MatrixStack.h"
#include "render/Mesh.h"
#include "render/ShaderProgram.h"
#include "support/Fakes.h"
#include "support/GLContext.h"
#include "support/TestPaths.h"

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const glm::vec3 kBackground(1.0f, 0.0f, 1.0f);

// A 64 x 64 road image, u along and v across: grey asphalt, white edge lines
// near v = 0 and v = 1, a dashed yellow centre line. Rows go bottom first, so row = v.
std::shared_ptr<CTexture> TestRoadTexture()
{
    std::vector<uint8_t> pixels(64 * 64 * 3);
    for (int row = 0; row < 64; ++row) {
        for (int col = 0; col < 64; ++col) {
            uint8_t* p = &pixels[(row * 64 + col) * 3];
            const bool edge = row < 5 || row >= 59;
            const bool centre = row >= 30 && row < 34 && col < 32;
            p[0] = edge ? 240 : centre ? 230 : 90;
            p[1] = edge ? 240 : centre ? 190 : 90;
            p[2] = edge ? 240 : centre ? 40 : 95;
        }
    }
    auto texture = std::make_shared<CTexture>();
    texture->CreateFromData(pixels.data(), 64, 64, 24, GL_RGB, true);
    return texture;
}

bool Loadable(const ShaderProgram& program) { return program.Valid(); }

class TrackTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure())
            return; // no context: nothing below can run
        directionalLights.clear();
        pointLights.clear();
        spotLights.clear();
        path = BuildCoursePath();
    }
    void TearDown() override
    {
        directionalLights.clear();
        GLTest::TearDown();
    }

    // The game's road program, as the build copied it beside the tests' working folder.
    void LoadRoadProgram()
    {
        program.Build(GameProgram("tilePathShader"));
    }

    // The game's sun at day; without its highlight the texture's bands are told apart everywhere.
    void AddSun(float specular = 0.6f)
    {
        auto sun = std::make_shared<DirectionalLight>();
        sun->color = glm::vec4(1.0f);
        sun->ambient = 0.7f;
        sun->diffuse = 0.6f;
        sun->specular = specular;
        sun->direction = glm::vec3(1.0f, -2.0f, 1.0f);
        AddLight(sun);
    }

    // Looks straight down on `centre` from `height` (north, -z, at the top of the picture).
    static Camera TopView(const glm::vec3& centre, float height, float fovDegrees)
    {
        Camera camera;
        camera.SetPose(centre + glm::vec3(0.0f, height, 0.0f), centre, glm::vec3(0.0f, 0.0f, -1.0f));
        camera.SetPerspective(glm::radians(fovDegrees), 1.0f, 0.5f, 5000.0f);
        return camera;
    }

    // Draws the road in the viewport (x, y, size, size) with the culling and depth test the game uses.
    static void DrawRoad(Track& track, Camera& camera, int x, int y, int size)
    {
        glViewport(x, y, size, size);
        MatrixStack stack;
        stack.LookAt(camera.position, camera.viewPoint, camera.upVector);
        track.Render(stack, camera);
        EXPECT_TRUE(stack.saved.empty());
        EXPECT_EQ(stack.Top(), glm::lookAt(camera.position, camera.viewPoint, camera.upVector));
    }

    // The pixel's colour (0..1) where a world point lands in the viewport.
    static glm::vec3 ColourAt(const std::vector<uint8_t>& pixels, int targetWidth, const Camera& camera,
                              const glm::vec3& world, int x, int y, int size)
    {
        const glm::vec4 clip = camera.perspective *
                               glm::lookAt(camera.position, camera.viewPoint, camera.upVector) *
                               glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const int px = x + static_cast<int>((ndc.x * 0.5f + 0.5f) * size);
        const int py = y + static_cast<int>((ndc.y * 0.5f + 0.5f) * size);
        const uint8_t* p = &pixels[(static_cast<size_t>(py) * targetWidth + px) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }

    static bool IsBackground(const glm::vec3& colour) { return glm::length(colour - kBackground) < 0.05f; }

    static std::string OutputPath(const std::string& name)
    {
        const std::filesystem::path folder = testpaths::BinaryDir() / "test-output";
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }

    static void ClearTarget()
    {
        glClearColor(kBackground.r, kBackground.g, kBackground.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }

    static void RestoreState()
    {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(0);
    }

    std::shared_ptr<Path> path;
    ShaderProgram program;
};

} // namespace

TEST_F(TrackTest, OneUploadedStripPerPieceAndARepeatingSampler)
{
    auto texture = TestRoadTexture();
    const Track track(path->segments, 8.0f, texture, &program);

    ASSERT_EQ(track.meshes.size(), 19u);
    EXPECT_EQ(track.segments, path->segments) << "the road shares the path's pieces";
    for (size_t i = 0; i < track.meshes.size(); ++i) {
        const Mesh& mesh = *track.meshes[i];
        const bool line = track.segments[i]->subdivisions == 2;
        EXPECT_EQ(mesh.vertexCount, line ? 6 : 62) << "piece " << i + 1;
        EXPECT_EQ(mesh.indices.size(), line ? 12u : 180u) << "piece " << i + 1;
        EXPECT_EQ(mesh.layout, MeshLayout::Interleaved);
        GLint bytes = 0;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
        glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
        EXPECT_EQ(bytes, static_cast<GLint>(mesh.indices.size() * 4)) << "piece " << i + 1 << " uploaded";
    }
    // u carries on from piece to piece and reaches about 21.35 at the finish.
    const auto lastU = [&](const Mesh& mesh) {
        return reinterpret_cast<const MeshVertex*>(mesh.vertexData.data())[mesh.vertexCount / 2 - 1].texCoord.x;
    };
    EXPECT_NEAR(lastU(*track.meshes.back()), 21.35f, 0.01f);

    const std::pair<GLenum, GLint> samplerState[] = {{GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR},
                                                     {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                                                     {GL_TEXTURE_WRAP_S, GL_REPEAT},
                                                     {GL_TEXTURE_WRAP_T, GL_REPEAT}};
    for (const auto& [name, value] : samplerState) {
        GLint actual = 0;
        glGetSamplerParameteriv(texture->sampler, name, &actual);
        EXPECT_EQ(actual, value) << std::hex << name;
    }
}

TEST_F(TrackTest, EveryJunctionIsCoveredEdgeToEdge)
{
    testsupport::MessageRecorder boxes;
    LoadRoadProgram();
    ASSERT_TRUE(Loadable(program)) << (boxes.messages.empty() ? "" : boxes.messages.front().text);
    AddSun(0.0f);
    Track track(path->segments, 8.0f, TestRoadTexture(), &program);

    // One close-up per junction, 5 x 4 tiles of 128 pixels, each 16 units across.
    const int tile = 128, columns = 5;
    testsupport::OffscreenTarget target(tile * columns, tile * 4);
    ClearTarget();
    const size_t count = path->segments.size();
    std::vector<Camera> cameras;
    for (size_t i = 0; i < count; ++i) {
        // Junction i: the end of piece i, where piece i + 1 (or piece 1, after the last) starts.
        const glm::vec3 junction = path->segments[i]->PointAt(1.0f, glm::vec2(0.0f));
        cameras.push_back(TopView(junction, 8.0f / std::tan(glm::radians(45.0f)), 90.0f));
        DrawRoad(track, cameras.back(), static_cast<int>(i % columns) * tile, static_cast<int>(i / columns) * tile,
                 tile);
    }
    ASSERT_TRUE(target.SavePng(OutputPath("road-junctions.png")));
    const std::vector<uint8_t> pixels = target.ReadPixels();
    RestoreState();

    for (size_t i = 0; i < count; ++i) {
        const int x = static_cast<int>(i % columns) * tile, y = static_cast<int>(i / columns) * tile;
        const PathSegment& before = *path->segments[i];
        const PathSegment& after = *path->segments[(i + 1) % count];
        const std::string what = "junction " + std::to_string(i + 1) + " to " + std::to_string((i + 1) % count + 1);
        for (float lateral = -3.8f; lateral <= 3.8f; lateral += 0.2f) {
            // Just before, on and just after the joint, across the whole width.
            for (float t : {0.995f, 1.0f})
                EXPECT_FALSE(IsBackground(ColourAt(pixels, target.width, cameras[i],
                                                   before.PointAt(t, glm::vec2(lateral, 0.0f)), x, y, tile)))
                    << what << " at lateral " << lateral << ", t " << t << " of the earlier piece";
            EXPECT_FALSE(IsBackground(ColourAt(pixels, target.width, cameras[i],
                                               after.PointAt(0.005f, glm::vec2(lateral, 0.0f)), x, y, tile)))
                << what << " at lateral " << lateral << " on the later piece";
        }
        // The texture lies across the road: edge lines at both edges, asphalt between.
        const glm::vec3 leftLine = ColourAt(pixels, target.width, cameras[i], after.PointAt(0.0f, {3.85f, 0.0f}), x, y, tile);
        const glm::vec3 rightLine =
            ColourAt(pixels, target.width, cameras[i], after.PointAt(0.0f, {-3.85f, 0.0f}), x, y, tile);
        const glm::vec3 asphalt = ColourAt(pixels, target.width, cameras[i], after.PointAt(0.0f, {2.0f, 0.0f}), x, y, tile);
        EXPECT_GT(leftLine.g, asphalt.g + 0.2f) << what;
        EXPECT_GT(rightLine.g, asphalt.g + 0.2f) << what;
        // And nothing outside it.
        EXPECT_TRUE(IsBackground(ColourAt(pixels, target.width, cameras[i], after.PointAt(0.0f, {5.0f, 0.0f}), x, y, tile)))
            << what;
    }
}

TEST_F(TrackTest, WholeCourseFromAbove)
{
    testsupport::MessageRecorder boxes;
    LoadRoadProgram();
    ASSERT_TRUE(Loadable(program)) << (boxes.messages.empty() ? "" : boxes.messages.front().text);
    AddSun();

    // The generated road image when the content is there, else the test image.
    std::shared_ptr<CTexture> texture;
    if (std::filesystem::exists("resources/textures/road.png")) {
        texture = std::make_shared<CTexture>();
        ASSERT_TRUE(texture->Load("resources\\textures\\road.png"));
    } else {
        texture = TestRoadTexture();
    }
    Track track(path->segments, 8.0f, texture, &program);

    const int size = 1024;
    testsupport::OffscreenTarget target(size, size);
    ClearTarget();
    Camera camera = TopView(glm::vec3(-17.0f, 0.0f, -65.0f), 540.0f, 45.0f);
    DrawRoad(track, camera, 0, 0, size);
    ASSERT_TRUE(target.SavePng(OutputPath("road-course.png")));
    const std::vector<uint8_t> pixels = target.ReadPixels();
    RestoreState();

    // Road all the way round, across its width.
    for (float d = 0.0f; d < path->TotalLength(); d += 2.0f)
        for (float lateral : {-3.0f, 0.0f, 3.0f})
            EXPECT_FALSE(IsBackground(ColourAt(pixels, size, camera, path->PointAt(d, {lateral, 0.0f}), 0, 0, size)))
                << "distance " << d << ", lateral " << lateral;
}
