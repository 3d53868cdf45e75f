// The scene set-up: eight programs in their fixed order (also when shader files
// are missing or broken), the camera's projections and start pose, and the
// scene objects, lights and rain it makes.
#include "SceneFixture.h"

#include "lighting/LightRegistry.h"
#include "render/CTexture.h"
#include "render/OpenAssetImportMesh.h"
#include "render/ShaderProgram.h"
#include "render/TextFont.h"
#include "scenery/ObjectGroupRenderer.h"
#include "scenery/Terrain.h"
#include "track/Track.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

using scenetest::SceneTest;
namespace fs = std::filesystem;

namespace {

// What only the program at each index has, which shows the list's order.
bool HasMark(const ShaderProgram& program, int index)
{
    const GLuint p = program.handle;
    auto declares = [p](const char* uniform) { return glGetUniformLocation(p, uniform) >= 0; };
    switch (index) {
    case 0: return declares("renderSkybox");
    case 1: return declares("vColour") && !declares("outlineWidth");
    case 2: return declares("tileFactor");
    case 3: return glGetProgramResourceIndex(p, GL_SHADER_STORAGE_BLOCK, "ParticleInstances") != GL_INVALID_INDEX;
    case 4: return declares("outlineWidth");
    case 5: return declares("terrainFactor1");
    case 6: return declares("matrices.modelMatrix");
    case 7: return declares("sampler0") && !declares("vColour") && !declares("renderSkybox");
    default: return false;
    }
}

const char* const kShaderFiles[16] = {
    "mainShader.vert",        "mainShader.frag",     "textShader.vert",        "textShader.frag",
    "tilePathShader.vert",    "tilePathShader.frag", "particleShader.vert",    "particleShader.frag",
    "textOutlineShader.vert", "textOutlineShader.frag", "terrainShader.vert", "terrainShader.frag",
    "basicLightShader.vert",  "basicLightShader.frag",  "textImageShader.vert",   "textImageShader.frag",
};

} // namespace

TEST_F(SceneTest, SetUpLoadsEverythingWithoutAMessageAndKeepsEightProgramsInOrder)
{
    for (const auto& message : scenetest::SetUpMessages())
        ADD_FAILURE() << message.caption << ": " << message.text;
    ASSERT_EQ(app->programs->size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const ShaderProgram& program = *(*app->programs)[i];
        EXPECT_TRUE(program.Valid()) << "program " << i;
        EXPECT_TRUE(HasMark(program, i)) << "program " << i << " is not the one of its index";
    }
}

TEST_F(SceneTest, ProjectionsAreTakenFromTheClientAreaWithA58DegreeView)
{
    const glm::mat4& p = app->camera->perspective;
    const double fovDegrees = 2.0 * std::atan(1.0 / p[1][1]) * 180.0 / 3.141592653589793;
    EXPECT_NEAR(fovDegrees, 58.31, 0.01) << "45 is taken in radians";
    EXPECT_NEAR(p[1][1] / p[0][0], 800.0 / 600.0, 1e-5);
    const glm::vec4 centre = app->camera->orthographic * glm::vec4(400, 300, 0, 1);
    EXPECT_NEAR(centre.x, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-6f);
    const glm::vec4 topRight = app->camera->orthographic * glm::vec4(800, 600, 0, 1);
    EXPECT_NEAR(topRight.x, 1.0f, 1e-6f);
    EXPECT_NEAR(topRight.y, 1.0f, 1e-6f);
}

TEST_F(SceneTest, BeforeTheFirstUpdateTheCameraStandsOnTheStartLookingAtTheOrigin)
{
    EXPECT_EQ(scenetest::SetUpPose().position, app->path->PointAt(0.0f, glm::vec2(0.0f)));
    EXPECT_EQ(scenetest::SetUpPose().position, glm::vec3(-30, 0, -200));
    EXPECT_EQ(scenetest::SetUpPose().viewPoint, glm::vec3(0));
    EXPECT_EQ(scenetest::SetUpPose().upVector, glm::vec3(0, 1, 0));
    // The first update moves it to the follow view behind the car.
    Drive(1, 16.0);
    EXPECT_NE(app->camera->position, glm::vec3(-30, 0, -200));
    EXPECT_NE(app->camera->viewPoint, glm::vec3(0));
}

// Which program draws what, and the sun's strength, show in the scene pictures
// (ScenePictureTest); this checks what the pictures cannot count or place.
TEST_F(SceneTest, SceneObjectsAreAllThereAndTheLampsHangWhereTheirHeadsAre)
{
    EXPECT_TRUE(app->font->loaded);
    EXPECT_EQ(app->floaties->transforms.size(), 8u);
    EXPECT_EQ(app->streetLights->transforms.size(), 16u);
    EXPECT_EQ(app->streetLights->model, app->streetLightModel);
    EXPECT_EQ(app->coins->instances.size(), 61u);
    EXPECT_EQ(app->track->meshes.size(), 19u);
    EXPECT_FALSE(app->streetLightModel->parts.empty());
    EXPECT_FALSE(app->carModel->parts.empty());
    EXPECT_FALSE(app->coinModel->parts.empty());
    EXPECT_FALSE(app->coinFarModel->parts.empty());
    EXPECT_EQ(app->coins->model, app->coinModel);
    EXPECT_EQ(app->coins->farModel, app->coinFarModel);
    EXPECT_FALSE(app->finishLineModel->parts.empty());
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));

    ASSERT_FALSE(directionalLights.empty());
    EXPECT_EQ(directionalLights[0], app->sun) << "the sun is the first directional light";
    EXPECT_EQ(app->sun->color, glm::vec4(1.0f)) << "full sun by day";

    // The lamps are the street lights' point lights, in the same order, off by day.
    ASSERT_EQ(app->streetLamps.size(), 16u);
    ASSERT_GE(pointLights.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(pointLights[i], app->streetLamps[i]) << "lamp " << i;
        EXPECT_EQ(app->streetLamps[i]->isOn, 0) << "lamp " << i;
        const ObjectTransform& post = app->streetLights->transforms[i];
        const glm::vec3 lamp = app->streetLamps[i]->position;
        EXPECT_NEAR(lamp.y - post.position.y, 4.75f, 1e-4f) << "lamp " << i;
        EXPECT_NEAR(glm::length(glm::vec2(lamp.x - post.position.x, lamp.z - post.position.z)), 0.75f, 1e-3f)
            << "lamp " << i << " hangs 0.75 nearer the road than its post";
    }
}

// What a model's materials show the player: pictures (wider than one pixel),
// and the plain colours of the materials without one (one pixel each).
struct Materials {
    int pictures = 0;
    std::set<std::vector<uint8_t>> plainColours;
};

Materials MaterialsOf(const OpenAssetImportMesh& model)
{
    Materials seen;
    for (const auto& texture : model.textures) {
        if (!texture)
            continue;
        if (texture->width > 1 || texture->height > 1) {
            ++seen.pictures;
            continue;
        }
        std::vector<uint8_t> pixel(4);
        glBindTexture(GL_TEXTURE_2D, texture->texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        seen.plainColours.insert(pixel);
    }
    return seen;
}

// Every model wears its own materials: a picture, or more than one colour. A
// model whose material library is missing loads without a word, all in one
// plain colour.
TEST_F(SceneTest, EveryModelWearsItsOwnMaterials)
{
    const std::pair<const char*, OpenAssetImportMesh*> models[] = {
        {"car", app->carModel},
        {"coin", app->coinModel},
        {"far coin", app->coinFarModel},
        {"finish line", app->finishLineModel},
        {"street light", app->streetLightModel},
    };
    for (const auto& [name, model] : models) {
        ASSERT_NE(model, nullptr) << name;
        const Materials seen = MaterialsOf(*model);
        EXPECT_TRUE(seen.pictures > 0 || seen.plainColours.size() > 1)
            << "the " << name << " wears " << seen.plainColours.size() << " plain colour(s) and no picture";
    }
}

// Program loading on its own, in a folder of our own with some files missing
// or broken: every pair still makes a program, in order, and each failure is
// reported.
class ProgramLoading : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure())
            return; // no context: nothing below can run
        original = fs::current_path();
        folder = fs::temp_directory_path() / ("rainlap-programs-" + std::to_string(getpid()));
        fs::create_directories(folder / "resources" / "shaders");
        for (const auto& entry : fs::directory_iterator(original / "resources" / "shaders"))
            fs::copy_file(entry.path(), folder / "resources" / "shaders" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        fs::current_path(folder);
    }

    void TearDown() override
    {
        if (!original.empty()) {
            fs::current_path(original);
            fs::remove_all(folder);
        }
        GLTest::TearDown();
    }

    std::vector<ShaderProgram*> Load()
    {
        Application& app = Application::GetInstance();
        std::vector<ShaderProgram*>* kept = app.programs;
        std::vector<ShaderProgram*> loaded;
        app.programs = &loaded;
        app.LoadShaderPrograms();
        app.programs = kept;
        return loaded;
    }

    fs::path original, folder;
    testsupport::MessageRecorder messages;
};

TEST_F(ProgramLoading, MissingAndBrokenFilesAreReportedAndLeftOutOfTheirProgramInItsPlace)
{
    struct Case {
        int file;           // index into kShaderFiles
        bool remove;        // remove it, else replace it with text that does not compile
        const char* expect; // start of the message
    };
    const Case cases[] = {
        {0, true, "Cannot load shader\nresources\\shaders\\mainShader.vert\n"},
        {7, false, "Error in fragment shader!\nresources\\shaders\\particleShader.frag\n"},
        {9, true, "Cannot load shader\nresources\\shaders\\textOutlineShader.frag\n"},
        {12, false, "Error in vertex shader!\nresources\\shaders\\basicLightShader.vert\n"},
    };
    for (const Case& c : cases) {
        const fs::path file = fs::path("resources") / "shaders" / kShaderFiles[c.file];
        const std::string kept = [&] { std::ifstream in(file); return std::string(std::istreambuf_iterator<char>(in), {}); }();
        if (c.remove)
            fs::remove(file);
        else
            std::ofstream(file) << "#version 430 core\nthis is not glsl\n";
        messages.messages.clear();

        std::vector<ShaderProgram*> programs = Load();
        ASSERT_EQ(programs.size(), 8u) << kShaderFiles[c.file];
        for (int i = 0; i < 8; ++i) {
            const bool broken = i == c.file / 2;
            EXPECT_EQ(programs[i]->Valid(), !broken) << kShaderFiles[c.file] << ", program " << i;
            if (!broken) {
                EXPECT_TRUE(HasMark(*programs[i], i)) << kShaderFiles[c.file] << ", program " << i;
            }
        }
        ASSERT_FALSE(messages.messages.empty()) << kShaderFiles[c.file];
        EXPECT_EQ(messages.messages[0].caption, "Error");
        EXPECT_EQ(messages.messages[0].text.rfind(c.expect, 0), 0u) << messages.messages[0].text;
        for (ShaderProgram* program : programs)
            delete program;
        std::ofstream(file) << kept;
    }
}

TEST_F(ProgramLoading, WithNoShaderFilesAtAllThereAreStillEightPrograms)
{
    fs::remove_all(folder / "resources" / "shaders");
    std::vector<ShaderProgram*> programs = Load();
    ASSERT_EQ(programs.size(), 8u);
    for (ShaderProgram* program : programs) {
        EXPECT_FALSE(program->Valid());
        delete program;
    }
    EXPECT_GE(messages.messages.size(), 14u) << "each missing file is reported";
}

// The rain as the player meets it: after a second of driving, every drop
// falls steeply downwards, round the car (the cloud is 20 across, a little
// ahead of the car, and drifts 10 units a second with the wind as the car
// drives on) and no higher than the top of the cloud, some 13 above the road.
// A drop's life of two seconds takes it through the road: no lower bound.
TEST_F(SceneTest, TheRainFallsSteeplyRoundTheCar)
{
    Drive(60, 16.0);
    const ParticleSystem& rain = *app->rain;
    ASSERT_GT(rain.aliveCount, 50);
    const glm::vec3 car = app->player->centre;
    for (size_t i = 0; i < rain.instances.size(); ++i) {
        if (rain.instances[i].alive == 0)
            continue;
        SCOPED_TRACE(i);
        const glm::vec3 v = rain.particles[i].velocity;
        EXPECT_LT(v.y, -0.9f * glm::length(v)) << "falls nearly straight down";
        const glm::vec3 p = rain.instances[i].position;
        EXPECT_LT(glm::length(glm::vec2(p.x - car.x, p.z - car.z)), 40.0f);
        EXPECT_LT(p.y, car.y + 15.0f);
    }
}
