// The coins with a GL context: the storage buffer follows pick-ups and resets,
// the particle program draws live coins in their model's colour and nothing at
// all for collected ones, and the far model takes over from its distance on
// when it and the near model both loaded.
#include "gameplay/CoinController.h"
#include "render/Camera.h"
#include "render/MatrixStack.h"
#include "render/OpenAssetImportMesh.h"
#include "track/LineSegment.h"

#include "render/RenderFixtures.h"
#include "scenery/ParticleTestProgram.h"
#include "support/Fakes.h"
#include "support/GLContext.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <string>

namespace {

using namespace particletest;

// A flat 2 x 2 square in the x-y plane, facing +z, in the library's one material.
std::string SquareObj(const std::string& library, const std::string& material)
{
    const char* square = "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
                         "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                         "vn 0 0 1\n"
                         "f 1/1/1 2/2/1 3/3/1 4/4/1\n";
    return "mtllib " + library + "\nusemtl " + material + "\n" + square;
}
const char* kCoinMtl = "newmtl gold\nKd 1.0 0.8 0.0\n";
// The far model in red, to tell which model drew a coin.
const char* kFarMtl = "newmtl red\nKd 1.0 0.0 0.0\n";

class CoinGpu : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure())
            return; // no context: nothing below can run
        folder.Write("coin.obj", SquareObj("coin.mtl", "gold"));
        folder.Write("coin.mtl", kCoinMtl);
        folder.Write("far.obj", SquareObj("far.mtl", "red"));
        folder.Write("far.mtl", kFarMtl);
        ASSERT_TRUE(LoadSquare(model, "coin.obj"));
        path = std::make_shared<Path>(std::vector<std::shared_ptr<PathSegment>>{
            std::make_shared<LineSegment>(glm::vec3(0.0f), glm::vec3(200.0f, 0.0f, 0.0f), 2)});
        car = std::make_shared<PlayerController>(path, nullptr, nullptr, nullptr);
        program = LoadParticleProgram();
    }

    bool LoadSquare(OpenAssetImportMesh& square, const char* file)
    {
        if (!square.Load(folder.Game(file)) || square.textures.empty())
            return false;
        // The colour texture has no mipmaps; sample its one level.
        square.textures[0]->SetSamplerParameter(GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        return true;
    }

    // Draws the coins seen from +z by a camera at the origin: x from `left`
    // over 8 units and y -4..4 over 64 x 64 pixels.
    std::vector<uint8_t> Draw(CoinController& coins, float left = 0.0f)
    {
        testsupport::OffscreenTarget target(64, 64);
        ClearForFlatDraw(0.0f, 0.0f, 1.0f);
        Camera camera;
        camera.perspective = glm::ortho(left, left + 8.0f, -4.0f, 4.0f, -10.0f, 10.0f);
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
bool IsRed(Pixel p) { return p.r > 200 && p.g < 50 && p.b < 50; }
bool IsBackground(Pixel p) { return p.r == 0 && p.g == 0 && p.b == 255; }

// Four coins round the far model's distance, listed out of order so that the
// runs of each model interleave: their x (distance from the camera) and the
// pixel column of their centre in a Draw from kFarDistance - 4.
constexpr float kFar = CoinController::kFarDistance;
struct Placed {
    float x;
    int column;
    bool far;
};
const Placed kAroundFarDistance[] = {
    {kFar + 0.5f, 36, true}, {kFar - 3.0f, 8, false}, {kFar + 3.0f, 56, true}, {kFar - 1.0f, 24, false}};

std::vector<glm::vec3> Placements()
{
    std::vector<glm::vec3> placements;
    for (const Placed& coin : kAroundFarDistance)
        placements.emplace_back(coin.x, 0.0f, 0.0f);
    return placements;
}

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

TEST_F(CoinGpu, FromTheFarDistanceOnCoinsAreDrawnWithTheFarModelInTheirOwnPlaces)
{
    OpenAssetImportMesh far;
    ASSERT_TRUE(LoadSquare(far, "far.obj"));
    CoinController coins(&model, path, Placements(), car, program.get(), &far);
    std::vector<uint8_t> pixels = Draw(coins, kFar - 4.0f);
    for (const Placed& coin : kAroundFarDistance) {
        SCOPED_TRACE(coin.x);
        const Pixel centre = At(pixels, 64, coin.column, 32);
        EXPECT_TRUE(coin.far ? IsRed(centre) : IsGold(centre));
        // Each coin is a unit across, eight pixels: nothing between them.
        EXPECT_TRUE(IsBackground(At(pixels, 64, coin.column - 6, 32)));
    }

    // Collected, the far coins draw nothing with either model.
    car->distance = kFar + 3.0f;
    coins.CheckPickUp();
    pixels = Draw(coins, kFar - 4.0f);
    EXPECT_TRUE(IsBackground(At(pixels, 64, 56, 32)));
    EXPECT_TRUE(IsRed(At(pixels, 64, 36, 32)));
}

TEST_F(CoinGpu, WithoutBothModelsLoadedTheNearModelDrawsEveryCoin)
{
    testsupport::MessageRecorder messages;
    OpenAssetImportMesh far, broken;
    ASSERT_TRUE(LoadSquare(far, "far.obj"));
    EXPECT_FALSE(broken.Load(folder.Game("missing.obj")));
    EXPECT_EQ(messages.messages.size(), 1u) << "the missing file is reported where it is read";
    struct Case {
        const char* name;
        OpenAssetImportMesh* nearModel;
        OpenAssetImportMesh* farModel;
        bool drawn; // else nothing shows: the near model has nothing to draw
    };
    const Case cases[] = {
        {"no far model", &model, nullptr, true},
        {"a far model that failed to load", &model, &broken, true},
        {"a near model that failed to load", &broken, &far, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoinController coins(c.nearModel, path, Placements(), car, program.get(), c.farModel);
        const std::vector<uint8_t> pixels = Draw(coins, kFar - 4.0f);
        for (const Placed& coin : kAroundFarDistance) {
            const Pixel centre = At(pixels, 64, coin.column, 32);
            EXPECT_TRUE(c.drawn ? IsGold(centre) : IsBackground(centre)) << "the coin at " << coin.x;
        }
    }
}
