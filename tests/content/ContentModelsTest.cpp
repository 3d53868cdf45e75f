// The generated models as the game loads them (OpenAssetImportMesh with each
// model's scale and turn): every material has its texture or colour, no error
// box appears, and the placement facts the scene relies on hold on the loaded
// vertices. Each model is also drawn to build/content-pictures/ for a person
// to look at.
#include "ModelPreview.h"

#include "platform/NativePath.h"
#include "render/OpenAssetImportMesh.h"

#include "support/Fakes.h"
#include "support/GLContext.h"
#include "support/TestPaths.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using contenttest::PreviewModel;

constexpr float kPi = 3.14159265f;

// The settings Load puts on a mesh before reading its file. The rotation is in radians per axis,
// and picture is the PNG's name without its extension.
struct ModelFile {
    const char* path;
    float scale;
    glm::vec3 rotation;
    const char* picture;
};

const ModelFile kCar{"resources\\models\\Car\\RetroCar.fbx", 0.03f, {-kPi / 2, 0, 0}, "car"};
const ModelFile kCoin{"resources\\models\\coin\\Coin.fbx", 0.7f, {kPi / 2, 0, 0}, "coin"};
// Scale and turn must match kCoin, because the coin test compares the two models' bounds and
// checks both prints with one width.
const ModelFile kCoinFar{"resources\\models\\coin\\CoinFar.fbx", 0.7f, {kPi / 2, 0, 0}, "coin-far"};
const ModelFile kFinish{"resources\\models\\FinishLine\\Finish_Line.obj", 0.65f, {0, -kPi / 2, 0}, "finish-line"};
const ModelFile kStreetLight{"resources\\models\\StreetLight\\StreetLightV2.obj", 8.0f, {0, 0, 0}, "street-light"};

// Reads the file a second time with its own importer, so that a part's materialIndex can be turned
// into a name. The list is empty when the import fails, as the null scene ends the loop at once.
std::vector<std::string> MaterialNames(const std::string& gamePath)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(platform::NativePath(gamePath),
                                             aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_FlipUVs);
    std::vector<std::string> names;
    for (unsigned i = 0; scene && i < scene->mNumMaterials; ++i) {
        // A material without a name still adds an empty string, which keeps every later name at
        // its own index.
        aiString name;
        scene->mMaterials[i]->Get(AI_MATKEY_NAME, name);
        names.push_back(name.C_Str());
    }
    return names;
}

// A plain mean over vertices, so a spot with more vertices weighs more. No points give the origin,
// which makes position checks such as headlights beyond z 1.4 fail when the material is missing.
glm::vec3 Centroid(const std::vector<glm::vec3>& points)
{
    glm::vec3 sum(0.0f);
    for (const glm::vec3& p : points)
        sum += p;
    return points.empty() ? sum : sum / static_cast<float>(points.size());
}

// Returns 1e30 for an empty list, so callers should make sure there are points first.
float MinY(const std::vector<glm::vec3>& points)
{
    float lo = 1e30f;
    for (const glm::vec3& p : points)
        lo = std::min(lo, p.y);
    return lo;
}

class ContentModel : public testsupport::GLTest {
protected:

    // Loads the file as the game does and reads the result back.
    PreviewModel Load(const ModelFile& file)
    {
        // Each call replaces the mesh of the call before. The returned PreviewModel holds its own
        // copies and outlives that, but anything read from mesh itself must be read before the
        // next Load.
        mesh = std::make_unique<OpenAssetImportMesh>();
        mesh->scale = file.scale;
        mesh->rotationX = file.rotation.x;
        mesh->rotationY = file.rotation.y;
        mesh->rotationZ = file.rotation.z;
        loaded = mesh->Load(file.path);
        names = MaterialNames(file.path);
        // The read-back runs even after a failed load, so a test has to check loaded before it
        // trusts the model.
        return contenttest::ReadBack(*mesh, names);
    }

    // Draws one view per direction, side by side. The coverage check doesn't stop the function, so
    // a nearly empty picture is still written and can be looked at.
    void SavePicture(const PreviewModel& model, const char* name, const std::vector<glm::vec3>& views)
    {
        contenttest::Picture picture = contenttest::RenderViews(model, views);
        EXPECT_GT(picture.Coverage(), 0.01f) << name << " shows up in its picture";
        picture.SavePng((testpaths::BinaryDir() / "content-pictures" / (std::string(name) + ".png")).string());
    }

    // Collects messages over every Load in a test. In the loop over all models, a message from one
    // model therefore also fails the rows after it.
    testsupport::MessageRecorder messages;
    // Kept after Load because the material test inspects its parts and textures directly.
    std::unique_ptr<OpenAssetImportMesh> mesh;
    std::vector<std::string> names;
    bool loaded = false;
};

TEST_F(ContentModel, EveryModelLoadsWithItsMaterialsAndTexturesAndNoErrorBox)
{
    // materials lists the names that some part must be drawn with; textured is the subset whose
    // texture must come from an image and not from a plain colour.
    struct Case {
        ModelFile file;
        std::set<std::string> materials;
        std::set<std::string> textured;
    };
    const Case cases[] = {
        {kCar,
         {"Body", "Cabin", "Glass", "Chrome", "Headlight", "TailLight", "Grille", "Tyre"},
         {"Body", "Glass", "Tyre"}},
        {kCoin, {"Gold", "Emblem"}, {"Gold", "Emblem"}},
        {kCoinFar, {"Gold"}, {"Gold"}},
        {kFinish, {"Banner", "Post", "Footing", "Trim"}, {"Banner"}},
        {kStreetLight, {"Metal", "Lamp", "Concrete"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.path);
        PreviewModel model = Load(c.file);
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(messages.messages.empty()) << messages.messages.front().caption << ": " << messages.messages.front().text;
        ASSERT_FALSE(mesh->parts.empty());
        std::set<std::string> used;
        for (const ModelPart& part : mesh->parts) {
            // Guards the lookups by materialIndex, and has to stop the test because an index out
            // of range would be used again below.
            ASSERT_LT(part.materialIndex, mesh->textures.size());
            used.insert(names[part.materialIndex]);
            EXPECT_GT(part.indexCount, 0u);
        }
        for (const std::string& name : c.materials)
            EXPECT_TRUE(used.count(name)) << "a part is drawn with " << name;
        // A material that no part uses is skipped, since nothing drawn depends on its texture.
        for (size_t i = 0; i < mesh->textures.size(); ++i) {
            if (!used.count(names[i]))
                continue;
            ASSERT_NE(mesh->textures[i], nullptr) << names[i];
            bool image = c.textured.count(names[i]) != 0;
            // The width tells the two kinds apart: a plain colour must be one texel wide, an image
            // wider.
            EXPECT_EQ(mesh->textures[i]->width > 1, image) << names[i] << " has its image, or its colour";
            // Keeps everything up to and including the last backslash, so the car gives its Car
            // folder and a sibling folder whose name merely starts the same doesn't match.
            const std::string folder = std::string(c.file.path).substr(0, std::string(c.file.path).rfind('\\') + 1);
            if (image) {
                // Searching backwards from position 0 can only match at the very start, so this is
                // a starts-with test.
                EXPECT_EQ(mesh->textures[i]->path.rfind(folder, 0), 0u)
                    << names[i] << " reads its image beside the model: " << mesh->textures[i]->path;
            }
        }
    }
}

TEST_F(ContentModel, CarFacesPlusZWithItsFourWheelsOnTheRoad)
{
    PreviewModel car = Load(kCar);
    ASSERT_TRUE(loaded);
    glm::vec3 lo, hi;
    // Bounds overwrites both corners, so they need no starting value.
    car.Bounds(lo, hi);
    EXPECT_NEAR(lo.y, -0.8f, 0.02f) << "the model origin rides 0.8 above the road";
    EXPECT_GE(hi.z - lo.z, 3.5f);
    EXPECT_LE(hi.z - lo.z, 4.0f);
    EXPECT_GE(hi.x - lo.x, 1.6f);
    EXPECT_LE(hi.x - lo.x, 1.9f);
    EXPECT_GT(Centroid(car.PositionsOf("Headlight")).z, 1.4f) << "headlights at the front, +z";
    EXPECT_LT(Centroid(car.PositionsOf("TailLight")).z, -1.4f) << "tail lights at the back";
    EXPECT_GT(Centroid(car.PositionsOf("Glass")).y, Centroid(car.PositionsOf("Body")).y) << "windows above the body";

    // Split the tyres into the four corners; each touches the road.
    std::vector<glm::vec3> corners[4];
    // Bit 0 of the index is set for +x and bit 1 for +z: a vertex at x 0.7, z -1.2 lands in corner
    // 1, one at x 0.7, z 1.2 in corner 3.
    for (const glm::vec3& p : car.PositionsOf("Tyre"))
        corners[(p.x > 0 ? 1 : 0) + (p.z > 0 ? 2 : 0)].push_back(p);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_FALSE(corners[k].empty());
        // Checked per corner because the overall bounds would still pass with a single wheel on
        // the road.
        EXPECT_NEAR(MinY(corners[k]), -0.8f, 0.02f);
    }
    // Each vector points from the model's centre towards the eye; its length doesn't matter.
    SavePicture(car, kCar.picture, {{1, 0.45f, 1.2f}, {1, 0.15f, 0}, {-1, 0.5f, -1.1f}});
}

// The game draws a coin with the far model from some distance on, so the two
// must stand in one place at one size and print the texture alike.
TEST_F(ContentModel, BothCoinsStandAcrossTheRoadAlikeAfterTheirInstanceTurn)
{
    // The printed face spans the coin's width as loaded (radius 1.7 at scale 0.7).
    const float printWidth = 2.0f * 1.7f * 0.7f;
    const ModelFile* files[] = {&kCoin, &kCoinFar};
    glm::vec3 bounds[2][2];
    size_t triangles[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(files[k]->path);
        PreviewModel coin = Load(*files[k]);
        ASSERT_TRUE(loaded);
        int misprinted = 0;
        for (const contenttest::PreviewPart& part : coin.parts) {
            triangles[k] += part.indices.size() / 3;
            if (part.material != "Gold")
                continue;
            // Planar across the faces, which face +-y as loaded.
            for (size_t i = 0; i < part.positions.size(); ++i) {
                // printWidth is 2.38, so x from -1.19 to 1.19 maps to u from 0 to 1. A vertex at x
                // 0.595, z 0 must carry the coordinates (0.75, 0.5).
                const glm::vec2 printed = glm::vec2(part.positions[i].x, part.positions[i].z) / printWidth + 0.5f;
                misprinted += glm::length(part.uvs[i] - printed) > 1e-3f ? 1 : 0;
            }
        }
        EXPECT_EQ(misprinted, 0) << "gold vertices off the printed face";
        // A coin on the first straight (heading +x) is turned pi/2 about cross(+x, up)
        // and scaled 0.5 by the particle program.
        const glm::mat4 instance =
            glm::scale(glm::rotate(glm::mat4(1.0f), kPi / 2, glm::vec3(0, 0, 1)), glm::vec3(0.5f));
        // Moves the positions in place, so it must come after the print check, which needs them as
        // loaded.
        for (contenttest::PreviewPart& part : coin.parts)
            for (glm::vec3& p : part.positions)
                p = glm::vec3(instance * glm::vec4(p, 1.0f));
        // References into bounds, so both coins' corners are still there for the comparison after
        // the loop.
        glm::vec3& lo = bounds[k][0];
        glm::vec3& hi = bounds[k][1];
        coin.Bounds(lo, hi);
        // The quarter turn about z carries the faces from +-y to +-x, which puts the coin's
        // thickness along x.
        EXPECT_LT(hi.x - lo.x, 0.2f) << "thin along the road";
        // The loaded width of 2.38 halved by the instance scale is 1.19.
        EXPECT_NEAR(hi.y - lo.y, 1.2f, 0.1f) << "about 1.2 across, upright";
        EXPECT_NEAR(hi.z - lo.z, 1.2f, 0.1f) << "about 1.2 across the road";
        EXPECT_LT(glm::length((lo + hi) * 0.5f), 0.01f) << "centred on its position";
        SavePicture(coin, files[k]->picture, {{-1, 0.2f, 0.3f}, {-1, 0.3f, 1.0f}});
    }
    // Twelve segments against 32 lose a little width between the corners only.
    EXPECT_NEAR(bounds[1][0].x, bounds[0][0].x, 1e-3f) << "as thick as the near coin";
    EXPECT_NEAR(bounds[1][1].x, bounds[0][1].x, 1e-3f);
    EXPECT_NEAR(bounds[1][1].y - bounds[1][0].y, bounds[0][1].y - bounds[0][0].y, 0.01f) << "as tall";
    // Multiplying avoids the rounding of an integer division: a near coin of 400 triangles allows
    // the far one at most 100.
    EXPECT_LE(triangles[1] * 4, triangles[0]) << "the far coin costs a fraction of the near one's triangles";
}

TEST_F(ContentModel, FinishArchSpansTheRoadWithItsBannerTowardsTheCar)
{
    PreviewModel arch = Load(kFinish);
    ASSERT_TRUE(loaded);
    int feet[2] = {0, 0};
    // Only the lower part of the posts is held to the clearance, so post geometry higher up may
    // reach over the road.
    for (const glm::vec3& p : arch.PositionsOf("Post"))
        if (p.y < 2.0f) {
            EXPECT_GT(std::abs(p.z), 4.2f) << "posts stand clear of the 8-unit road";
            ++feet[p.z > 0 ? 1 : 0];
        }
    // Without these two checks an arch with no posts, or posts on one side only, would pass the
    // loop above.
    EXPECT_GT(feet[0], 0);
    EXPECT_GT(feet[1], 0);
    // PreviewModel::Bounds covers every part, so the banner's own box is gathered here. With no
    // banner vertices the starting values remain and the checks below fail.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& p : arch.PositionsOf("Banner")) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    EXPECT_LT(lo.z, -4.0f);
    EXPECT_GT(hi.z, 4.0f);
    EXPECT_GT(lo.y, 2.5f) << "the car passes under the banner";
    // The printed face towards -x (where the car comes from) reads left to
    // right for a driver heading +x, whose right is +z.
    bool front = false;
    // A normal with x below -0.9 picks the vertices of the face turned almost straight towards -x,
    // leaving out the edges and the back.
    for (const contenttest::PreviewPart& part : arch.parts)
        for (size_t i = 0; i < part.positions.size(); ++i)
            if (part.material == "Banner" && part.normals[i].x < -0.9f) {
                front = true;
                // The right half of the image must lie at +z, so a vertex at z 3 needs u above
                // 0.5. A mirrored print fails here.
                EXPECT_EQ(part.uvs[i].x > 0.5f, part.positions[i].z > 0.0f);
            }
    // Shows that the loop found a face to test, as it would otherwise pass without comparing
    // anything.
    EXPECT_TRUE(front);
    SavePicture(arch, kFinish.picture, {{-1, 0.3f, 0.25f}, {1, 0.4f, -0.6f}});
}

TEST_F(ContentModel, StreetLampHeadHangsWhereItsLightIs)
{
    PreviewModel light = Load(kStreetLight);
    ASSERT_TRUE(loaded);
    // With no Lamp vertices this is the origin, and the height check fails.
    glm::vec3 lamp = Centroid(light.PositionsOf("Lamp"));
    EXPECT_NEAR(lamp.x, 0.0f, 0.02f);
    EXPECT_NEAR(lamp.y, 4.75f, 0.1f);
    EXPECT_NEAR(lamp.z, -0.75f, 0.05f) << "towards the road, which lies at -z";
    // The limit applies below y 4 only, because metal higher up may reach out to the lamp at z
    // -0.75.
    for (const glm::vec3& p : light.PositionsOf("Metal"))
        if (p.y < 4.0f) {
            EXPECT_LT(std::abs(p.x), 0.2f) << "the pole stands at the origin";
            EXPECT_LT(std::abs(p.z), 0.2f);
        }
    glm::vec3 lo, hi;
    light.Bounds(lo, hi);
    EXPECT_NEAR(lo.y, 0.0f, 1e-4f) << "stands on the ground";
    EXPECT_GT(hi.y, 4.8f);
    EXPECT_LT(hi.y, 5.6f);
    SavePicture(light, kStreetLight.picture, {{1, 0.3f, 0.3f}, {-0.3f, 0.4f, -1}});
}

} // namespace
