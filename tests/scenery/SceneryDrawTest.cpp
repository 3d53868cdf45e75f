// Drawing the terrain and the object groups: what they leave behind (stack,
// texture units, program), what each copy of a group receives (its placement,
// and lit by slots the lights that reach it), and the ground seen from above,
// from below and from just above the road's height.
#include "scenery/ObjectGroupRenderer.h"
#include "scenery/PlaneMesh.h"
#include "scenery/Terrain.h"
#include "scenery/TorusMesh.h"

#include "lighting/LightRegistry.h"
#include "lighting/LightSlotPrograms.h"
#include "render/CTexture.h"
#include "render/Camera.h"
#include "render/MatrixStack.h"
#include "render/ShaderProgram.h"

#include "support/Fakes.h"
#include "support/GLContext.h"
#include "support/Lamps.h"
#include "support/TempFolder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using testsupport::GLTest;
using testsupport::MessageRecorder;
using testsupport::OffscreenTarget;

namespace {

std::unique_ptr<ShaderProgram> LinkFiles(const std::string& vertexFile, const std::string& fragmentFile)
{
    auto program = std::make_unique<ShaderProgram>();
    program->Build({vertexFile, fragmentFile});
    return program;
}

std::shared_ptr<CTexture> Colour(uint8_t r, uint8_t g, uint8_t b)
{
    const uint8_t pixel[4] = {b, g, r, 0};
    auto texture = std::make_shared<CTexture>();
    texture->CreateFromData(pixel, 1, 1, 24, GL_BGR, false);
    return texture;
}

Camera Looking(const glm::vec3& eye, const glm::vec3& at)
{
    Camera camera;
    camera.SetPose(eye, at, glm::vec3(0, 1, 0));
    camera.SetPerspective(1.0f, 1.0f, 0.5f, 5000.0f);
    return camera;
}

} // namespace

class TerrainDrawing : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure())
            return; // no context: nothing below can run
        program = LinkFiles("resources\\shaders\\terrainShader.vert", "resources\\shaders\\terrainShader.frag");
        map = Colour(0, 0, 0);
        grass = Colour(40, 160, 40);
        dirt = Colour(120, 80, 40);
        terrain = std::make_unique<Terrain>(CreatePlaneMesh(2000.0f), map,
                                            std::vector<TerrainLayer>{{grass, 50.0f}, {dirt, 50.0f}}, 10.0f,
                                            program.get());
    }

    // Draws the terrain seen from `camera` on a magenta background; true when
    // the centre of the picture shows something else.
    bool GroundAtCentre(Camera& camera)
    {
        OffscreenTarget target(16, 16);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        MatrixStack stack;
        stack.LookAt(camera.position, camera.viewPoint, camera.upVector);
        terrain->Render(stack, camera);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        const std::vector<uint8_t> pixels = target.ReadPixels();
        const size_t centre = (8 * 16 + 8) * 4;
        return !(pixels[centre] == 255 && pixels[centre + 1] == 0 && pixels[centre + 2] == 255);
    }

    MessageRecorder messages;
    std::unique_ptr<ShaderProgram> program;
    std::shared_ptr<CTexture> map, grass, dirt;
    std::unique_ptr<Terrain> terrain;
};

TEST_F(TerrainDrawing, TakesTheTwoLayersAndTheirFactors)
{
    EXPECT_EQ(terrain->texture1, grass);
    EXPECT_EQ(terrain->texture2, dirt);
    EXPECT_EQ(terrain->terrainMap, map);
    EXPECT_EQ(terrain->terrainFactor1, 50.0f);
    EXPECT_EQ(terrain->terrainFactor2, 50.0f);
    EXPECT_EQ(terrain->mapFactor, 10.0f);
    EXPECT_TRUE(program->Valid());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(TerrainDrawing, IsSeenFromAboveCulledFromBelowAndLiesATenthBelowTheRoad)
{
    Camera above = Looking(glm::vec3(3, 50, 0), glm::vec3(0, 0, 0));
    EXPECT_TRUE(GroundAtCentre(above));
    Camera below = Looking(glm::vec3(3, -50, 0), glm::vec3(0, 0, 0));
    EXPECT_FALSE(GroundAtCentre(below));
    // An eye 0.05 below the road's height is still above the ground, 0.1 below it.
    Camera justAbove = Looking(glm::vec3(0, -0.05f, 0), glm::vec3(0, -0.6f, -10));
    EXPECT_TRUE(GroundAtCentre(justAbove));
    Camera justBelow = Looking(glm::vec3(0, -0.15f, 0), glm::vec3(0, 0.4f, -10));
    EXPECT_FALSE(GroundAtCentre(justBelow));
}

TEST_F(TerrainDrawing, LeavesTheStackAndItsTexturesOnUnitsZeroToTwo)
{
    Camera camera = Looking(glm::vec3(3, 50, 0), glm::vec3(0, 0, 0));
    MatrixStack stack;
    stack.LookAt(camera.position, camera.viewPoint, camera.upVector);
    const glm::mat4 before = stack.Top();
    OffscreenTarget target(4, 4);
    terrain->Render(stack, camera);
    EXPECT_EQ(stack.Top(), before);
    EXPECT_TRUE(stack.saved.empty());

    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), program->handle);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE2);
    const CTexture* expected[3] = {map.get(), grass.get(), dirt.get()};
    for (int unit = 0; unit < 3; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), expected[unit]->texture) << "unit " << unit;
    }
    glActiveTexture(GL_TEXTURE0);
}

namespace {

// What the draw function saw for each copy: the uniforms of the program current then.
struct SeenCopy {
    glm::mat4 model, normal, modelView, proj;
    glm::vec3 eye;
};
std::vector<SeenCopy> seen;

glm::mat4 ReadMat4(GLuint program, const char* name)
{
    glm::mat4 m(0.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name), glm::value_ptr(m));
    return m;
}

void RecordCopy(ObjectGroupRenderer& group)
{
    const GLuint p = group.program->handle;
    SeenCopy copy;
    copy.model = ReadMat4(p, "matrices.modelMatrix");
    copy.normal = ReadMat4(p, "matrices.normalMatrix");
    copy.modelView = ReadMat4(p, "matrices.modelViewMatrix");
    copy.proj = ReadMat4(p, "matrices.projMatrix");
    glGetUniformfv(p, glGetUniformLocation(p, "camPosition"), glm::value_ptr(copy.eye));
    seen.push_back(copy);
}

// A program that uses every uniform a group sets, so all of them can be read back.
// Its files are written to a folder of this call's own: the tests run in parallel.
std::unique_ptr<ShaderProgram> RecordingProgram()
{
    const testsupport::TempFolder temp;
    const std::filesystem::path& folder = temp.path;
    std::ofstream(folder / "group.vert") << R"(#version 430 core
uniform struct Matrices { mat4 projMatrix; mat4 modelViewMatrix; mat4 modelMatrix; mat4 normalMatrix; } matrices;
uniform vec3 camPosition;
layout(location = 0) in vec3 inPosition;
out vec4 vMix;
void main()
{
    vMix = matrices.modelMatrix * matrices.normalMatrix * vec4(camPosition, 1.0);
    gl_Position = matrices.projMatrix * matrices.modelViewMatrix * vec4(inPosition, 1.0);
}
)";
    std::ofstream(folder / "group.frag") << R"(#version 430 core
in vec4 vMix;
out vec4 colour;
void main() { colour = vMix; }
)";
    return LinkFiles((folder / "group.vert").string(), (folder / "group.frag").string());
}

} // namespace

class GroupDrawing : public GLTest {};

TEST_F(GroupDrawing, EachCopyGetsItsPlacementAndTheStackComesBackUnchanged)
{
    MessageRecorder messages;
    auto program = RecordingProgram();
    ASSERT_TRUE(program->Valid());
    const std::vector<ObjectTransform> copies = {
        {glm::vec3(10, 0, -5), glm::vec3(0, 2, 0), 0.5f, 3.0f},
        {glm::vec3(-4, 1, 7), glm::vec3(1, 0, 1), 1.2f, 0.5f},
    };
    ObjectGroupRenderer group(program.get(), nullptr, nullptr, nullptr, copies, RecordCopy);
    Camera camera = Looking(glm::vec3(1, 20, 30), glm::vec3(0));
    MatrixStack stack;
    stack.LookAt(camera.position, camera.viewPoint, camera.upVector);
    const glm::mat4 view = stack.Top();

    seen.clear();
    group.Render(stack, camera);
    EXPECT_EQ(stack.Top(), view);
    EXPECT_TRUE(stack.saved.empty());
    ASSERT_EQ(seen.size(), 2u);
    for (size_t i = 0; i < copies.size(); ++i) {
        const ObjectTransform& t = copies[i];
        const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), t.rotationAngle, t.rotationAxis);
        const glm::mat4 place = glm::translate(glm::mat4(1.0f), t.position) * turn;
        const glm::mat4 modelView = view * place * glm::scale(glm::mat4(1.0f), glm::vec3(t.scale));
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                EXPECT_NEAR(seen[i].model[c][r], place[c][r], 1e-5f) << "model matrix carries no scale, copy " << i;
                EXPECT_NEAR(seen[i].normal[c][r], turn[c][r], 1e-5f) << "normal matrix is the turn alone, copy " << i;
                EXPECT_NEAR(seen[i].modelView[c][r], modelView[c][r], 1e-4f) << "copy " << i;
            }
        }
        EXPECT_EQ(seen[i].proj, camera.perspective);
        EXPECT_EQ(seen[i].eye, camera.position);
    }
}

TEST_F(GroupDrawing, AGroupWithoutCopiesOnlyMakesItsProgramCurrent)
{
    auto program = RecordingProgram();
    ObjectGroupRenderer group(program.get(), nullptr, nullptr, nullptr, {}, RecordCopy);
    glUseProgram(0);
    Camera camera = Looking(glm::vec3(1, 20, 30), glm::vec3(0));
    MatrixStack stack;
    seen.clear();
    group.Render(stack, camera);
    EXPECT_TRUE(seen.empty());
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), program->handle);
}

namespace {

// What the draw function saw for each copy: the program current then, and the
// positions of the point and spot lights in its slots (empty slots left out).
struct LitSeen {
    GLuint program;
    std::vector<glm::vec3> points, spots;
};
std::vector<LitSeen> lit;

void ReadSlots(GLuint program, const char* array, std::vector<glm::vec3>& into)
{
    for (int i = 0;; ++i) {
        const std::string element = std::string(array) + "[" + std::to_string(i) + "].";
        const GLint range = glGetUniformLocation(program, (element + "range").c_str());
        if (range < 0)
            return;
        float reach = 0.0f;
        glGetUniformfv(program, range, &reach);
        glm::vec3 position(0.0f);
        const GLint at = glGetUniformLocation(program, (element + "position").c_str());
        glGetUniformfv(program, at, glm::value_ptr(position));
        if (reach >= 0.0f)
            into.push_back(position);
    }
}

void RecordLights(ObjectGroupRenderer&)
{
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    LitSeen copy{static_cast<GLuint>(current), {}, {}};
    ReadSlots(copy.program, "gPointLights", copy.points);
    ReadSlots(copy.program, "gSpotLights", copy.spots);
    lit.push_back(copy);
}

} // namespace

// A copy left without a light that reaches it would be drawn darker than with
// every light; one given a light that cannot reach it costs time for nothing.
TEST_F(GroupDrawing, LitBySlotsEachCopyGetsTheLightsThatReachItAndNoOthers)
{
    MessageRecorder messages;
    RemoveAllLights();
    ShaderProgram every;
    ASSERT_TRUE(every.Build(GameProgram("basicLightShader")));
    LightSlotPrograms sizes(GameProgram("basicLightShader"));
    while (sizes.BuildNext()) {
    }
    sizes.EndWarmUp();

    // Rings reaching 2 units from their places.
    const std::vector<ObjectTransform> copies = {
        {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), 1.0f, 1.0f},
        {glm::vec3(100, 0, 0), glm::vec3(0, 1, 0), 0.3f, 1.0f},
        {glm::vec3(300, 0, 0), glm::vec3(0, 1, 0), 0.0f, 1.0f},
    };
    struct Lamp {
        glm::vec3 position;
        float range;
        int isOn;
    };
    const Lamp lamps[] = {
        {{0, 5, 0}, 4.0f, 1},     // over the first ring, reaching its top but not its place
        {{200, 0, 0}, 20.0f, 1},  // between the rings, 100 units from each: reaches none
        {{104, 0, 0}, 3.0f, 1},   // beside the second ring, reaching its edge
        {{0, 1, 0}, 5.0f, 0},     // in the first ring, switched off
        {{95, 0, 0}, 4.0f, 1},    // on the second ring's other side
        {{0, 0, 9}, 5.0f, 1},     // near the first ring, 2 units short of it
        {{300, 3, 0}, 10.0f, 1},  // five lamps over the third ring: more than any size holds
        {{301, 3, 0}, 10.0f, 1},
        {{302, 3, 0}, 10.0f, 1},
        {{303, 3, 0}, 10.0f, 1},
        {{304, 3, 0}, 10.0f, 1},
    };
    for (const Lamp& each : lamps)
        testsupport::AddLamp(each.position, each.range, each.isOn);
    auto headlamp = std::make_shared<SpotLight>();
    headlamp->position = glm::vec3(100, 5, 0);
    headlamp->direction = glm::vec3(0, -1, 0);
    headlamp->range = 10.0f;
    AddLight(headlamp);

    ObjectGroupRenderer group(&every, CreateTorusMesh(1.0f, 2.0f), nullptr, nullptr, copies, RecordLights);
    group.LightBySlots(sizes);
    Camera camera = Looking(glm::vec3(1, 20, 30), glm::vec3(0));
    MatrixStack stack;
    stack.LookAt(camera.position, camera.viewPoint, camera.upVector);
    OffscreenTarget target(4, 4);
    lit.clear();
    group.Render(stack, camera);
    RemoveAllLights();

    ASSERT_EQ(lit.size(), copies.size());
    EXPECT_NE(lit[0].program, every.handle);
    EXPECT_EQ(lit[0].points, std::vector<glm::vec3>{lamps[0].position});
    EXPECT_TRUE(lit[0].spots.empty());
    EXPECT_NE(lit[1].program, every.handle);
    EXPECT_EQ(lit[1].points, (std::vector<glm::vec3>{lamps[2].position, lamps[4].position})) << "in index order";
    EXPECT_EQ(lit[1].spots, std::vector<glm::vec3>{headlamp->position});
    EXPECT_EQ(lit[2].program, every.handle) << "too many lights for a size: the program with every light";
}
