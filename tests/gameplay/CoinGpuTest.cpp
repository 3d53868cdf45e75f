// The coins with a GL context: the storage buffer follows pick-ups and resets,
// and the particle program draws live coins in their model's colour and
// nothing at all for collected ones.
#include "gameplay/CoinController.h"
#include "render/Camera.h"
#include "render/MatrixStack.h"
#include "render/OpenAssetImportMesh.h"
#include "track/LineSegment.h"

#include "render/RenderFixtures.h"
#include "scenery/ParticleTestProgram.h"
#include "support/GLContext.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstring>

namespace {

using namespace particletest;

// A flat 2 x 2 square in the x-y plane, facing +z, in a gold material.
const char* kCoinObj = "mtllib coin.mtl\n"
                       "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
                       "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                       "vn 0 0 1\n"
                       "usemtl gold\n"
                       "f 1/1/1 2/2/1 3/3/1 4/4/1\n";
const char* kCoinMtl = "newmtl gold\nKd 1.0 0.8 0.0\n";

class CoinGpu : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        folder.Write("coin.obj", kCoinObj);
        folder.Write("coin.mtl", kCoinMtl);
        ASSERT_TRUE(model.Load(folder.Game("coin.obj")));
        ASSERT_FALSE(model.textures.empty());
        // The colour texture has no mipmaps; sample its one level.
        model.textures[0]->SetSamplerParameter(GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        path = std::make_shared<Path>(std::vector<std::shared_ptr<PathSegment>>{
            std::make_shared<LineSegment>(glm::vec3(0.0f), glm::vec3(100.0f, 0.0f, 0.0f), 2)});
        car = std::make_shared<PlayerController>(path, nullptr, nullptr, nullptr);
        program = LoadParticleProgram();
    }

    // Draws the coins seen from +z: x 0..8 and y -4..4 over 64 x 64 pixels.
    std::vector<uint8_t> Draw(CoinController& coins)
    {
        testsupport::OffscreenTarget target(64, 64);
        ClearForFlatDraw(0.0f, 0.0f, 1.0f);
        Camera camera;
        camera.perspective = glm::ortho(0.0f, 8.0f, -4.0f, 4.0f, -10.0f, 10.0f);
        MatrixStack stack;
        coins.Render(stack, camera);
        EXPECT_TRUE(stack.saved.empty());
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        return target.ReadPixels();
    }

    rendertest::TempFolder folder;
    OpenAssetImportMesh model;
    std::shared_ptr<Path> path;
    std::shared_ptr<PlayerController> car;
    std::unique_ptr<ShaderProgram> program;
};

bool IsGold(Pixel p) { return p.r > 200 && p.g > 150 && p.g < 250 && p.b < 50; }
bool IsBackground(Pixel p) { return p.r == 0 && p.g == 0 && p.b == 255; }

} // namespace

TEST_F(CoinGpu, CollectedCoinsDrawNothingUntilTheReset)
{
    // Two coins on the road at x 2 and x 6, at the road's height.
    CoinController coins(&model, path, {{2.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}}, car, program.get());
    ASSERT_NE(coins.instanceBuffer, 0u);
    std::vector<uint8_t> pixels = Draw(coins);
    EXPECT_TRUE(IsGold(At(pixels, 64, 16, 32)));
    EXPECT_TRUE(IsGold(At(pixels, 64, 48, 32)));
    EXPECT_TRUE(IsBackground(At(pixels, 64, 32, 32)));

    car->distance = 2.0f;
    coins.CheckPickUp();
    std::vector<uint8_t> bytes = ReadBuffer(coins.instanceBuffer, 2 * 64);
    EXPECT_EQ(std::memcmp(bytes.data(), coins.instances.data(), bytes.size()), 0);
    int32_t alive[2];
    std::memcpy(&alive[0], bytes.data(), 4);
    std::memcpy(&alive[1], bytes.data() + 64, 4);
    EXPECT_EQ(alive[0], 0);
    EXPECT_EQ(alive[1], 1);

    pixels = Draw(coins);
    for (int y = 24; y < 40; ++y) {
        for (int x = 8; x < 24; ++x)
            ASSERT_TRUE(IsBackground(At(pixels, 64, x, y))) << "pixel " << x << ", " << y;
    }
    EXPECT_TRUE(IsGold(At(pixels, 64, 48, 32)));

    coins.Reset();
    pixels = Draw(coins);
    EXPECT_TRUE(IsGold(At(pixels, 64, 16, 32)));
    EXPECT_TRUE(IsGold(At(pixels, 64, 48, 32)));
}
