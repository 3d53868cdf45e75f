// The car drawn with the game's basic-light program: it compiles and links
// with the shared lighting library, the car appears where its position
// projects, and the caller's stack comes back unchanged.
#include "gameplay/PlayerController.h"
#include "lighting/LightRegistry.h"
#include "render/Camera.h"
#include "render/MatrixStack.h"
#include "render/OpenAssetImportMesh.h"
#include "track/CourseLayout.h"

#include "render/RenderFixtures.h"
#include "scenery/ParticleTestProgram.h"
#include "support/Fakes.h"
#include "support/GLContext.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

using namespace particletest;

// A 2 x 2 white square standing upright across the car's heading (+z of the model).
const char* kBlockObj = "mtllib block.mtl\n"
                        "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
                        "vn 0 0 -1\n"
                        "usemtl white\n"
                        "f 1//1 4//1 3//1 2//1\n";
const char* kBlockMtl = "newmtl white\nKd 1 1 1\n";

class PlayerDrawing : public testsupport::GLTest {};

} // namespace

TEST_F(PlayerDrawing, CarShowsWhereItsPositionProjectsAndTheStackIsUnchanged)
{
    rendertest::TempFolder folder;
    folder.Write("block.obj", kBlockObj);
    folder.Write("block.mtl", kBlockMtl);
    OpenAssetImportMesh model;
    ASSERT_TRUE(model.Load(folder.Game("block.obj")));
    model.textures[0]->SetSamplerParameter(GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    std::unique_ptr<ShaderProgram> program = LoadGameProgram("basicLightShader");

    // A sun of plain white ambient light, so the block shows white wherever it
    // is drawn (it stays in this process's light list).
    auto sun = std::make_shared<DirectionalLight>();
    sun->color = glm::vec4(1.0f);
    sun->ambient = 1.0f;
    sun->diffuse = 0.0f;
    sun->specular = 0.0f;
    sun->direction = glm::vec3(0.0f, -1.0f, 0.0f);
    AddLight(sun);

    testsupport::ScriptedKeyboard keys;
    PlayerController car(BuildCoursePath(), &model, program.get(), nullptr);
    car.Update(0.0f); // at (-20, 0.8, -200), heading +x

    // Looking at the car from behind, along its heading.
    Camera camera;
    camera.position = glm::vec3(-30.0f, 0.8f, -200.0f);
    camera.perspective = glm::perspective(0.5f, 1.0f, 0.5f, 100.0f);
    MatrixStack stack;
    stack.LookAt(camera.position, car.position, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 view = stack.Top();

    testsupport::OffscreenTarget target(64, 64);
    ClearForFlatDraw(0.0f, 0.0f, 1.0f);
    car.Render(stack, camera);
    EXPECT_EQ(stack.Top(), view);
    EXPECT_TRUE(stack.saved.empty());

    const std::vector<uint8_t> pixels = target.ReadPixels();
    const Pixel centre = At(pixels, 64, 32, 32);
    const Pixel corner = At(pixels, 64, 2, 2);
    // White, the car's lamps shining ahead, away from the block's face seen here.
    EXPECT_GT(centre.r, 240);
    EXPECT_GT(centre.g, 240);
    EXPECT_GT(centre.b, 240);
    EXPECT_TRUE(corner.r == 0 && corner.g == 0 && corner.b == 255) << "and nothing else";
}
