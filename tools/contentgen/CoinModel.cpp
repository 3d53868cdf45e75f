// The coin: a gold disc whose faces are normal to the file's z axis, centred on
// the origin, with a raised rim and a five-pointed star in relief on both faces.
//
// The game loads it at scale 0.7, turned +pi/2 about x, and draws each coin at
// instance scale 0.5 turned upright across the road, so a radius of 1.7 file
// units is about 0.6 world units. The coins are drawn with the particle
// program, which may not light them, so the texture carries the shading: a
// bevelled rim, a lit star and fine concentric milling. Its face seen head on
// is also the game's icon in the desktop menu.
//
// CoinFar.fbx is the same coin with a fraction of the triangles, for the coins
// the game draws only a few pixels across; it shares the placement, the size
// and the texture, so the switch between the two does not show.
#include "Generators.h"
#include "Image.h"
#include "ModelFiles.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace gen {

namespace {

constexpr float kRadius = 1.7f;
constexpr float kStarOuter = 0.95f, kStarInner = 0.4f;

std::vector<glm::vec2> StarOutline()
{
    std::vector<glm::vec2> outline;
    for (int k = 0; k < 10; ++k) {
        float a = 1.5707963f + k * 3.1415927f / 5.0f;
        float r = (k % 2 == 0) ? kStarOuter : kStarInner;
        outline.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return outline;
}

// Signed distance to the star outline (negative inside), in file units.
float StarDistance(glm::vec2 p, const std::vector<glm::vec2>& star)
{
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = star.size() - 1; i < star.size(); j = i++) {
        glm::vec2 a = star[j], b = star[i];
        glm::vec2 ab = b - a;
        float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        d = std::min(d, glm::length(p - (a + t * ab)));
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
            inside = !inside;
    }
    return inside ? -d : d;
}

// The printed face at p (file units from the centre): milled field, bevelled
// rim and lit star. The texture and the menu icon both paint it.
glm::vec3 CoinFace(glm::vec2 p, const std::vector<glm::vec2>& star)
{
    const glm::vec2 light = glm::normalize(glm::vec2(-1.0f, 1.0f));
    float r = glm::length(p);
    glm::vec2 dir = r > 1e-5f ? p / r : glm::vec2(0.0f);
    glm::vec3 gold = Hex(0xe8b73a);
    // Field: fine milling rings and a soft sheen across the face.
    float milling = 0.96f + 0.04f * std::sin(r * 140.0f);
    glm::vec3 col = gold * milling * (0.9f + 0.15f * glm::dot(glm::normalize(p + glm::vec2(1e-4f)), light));
    // Raised rim with a lit and a shaded bevel.
    float rim = Smooth(1.33f, 1.37f, r);
    float bevel = glm::dot(dir, light);
    glm::vec3 rimCol = Hex(0xf6d060) * (0.95f + 0.25f * bevel * Band(r, 1.35f, 1.45f, 0.02f)) *
                       (1.0f - 0.2f * Smooth(1.58f, 1.7f, r));
    col = glm::mix(col, rimCol, rim);
    col = glm::mix(col, Hex(0x9a6a14), Band(r, 1.33f, 1.37f, 0.01f) * 0.6f);
    // Star: bright top with its bevel lit from the upper left.
    float d = StarDistance(p, star);
    if (d < 0.02f) {
        const float e = 0.01f;
        glm::vec2 g(StarDistance(p + glm::vec2(e, 0), star) - StarDistance(p - glm::vec2(e, 0), star),
                    StarDistance(p + glm::vec2(0, e), star) - StarDistance(p - glm::vec2(0, e), star));
        float slope = -glm::dot(glm::normalize(g + glm::vec2(1e-6f)), light);
        float edge = Smooth(-0.08f, 0.0f, d);
        glm::vec3 top = Hex(0xffe07a);
        glm::vec3 starCol = glm::mix(top, top * (0.75f + 0.45f * slope), edge);
        col = glm::mix(col, starCol, Smooth(0.02f, -0.005f, d));
    }
    return glm::min(col, glm::vec3(1.0f));
}

Image MakeCoinTexture()
{
    const int n = 512;
    const std::vector<glm::vec2> star = StarOutline();
    Image img(n, n);
    img.Fill([&](glm::vec2 uv) { return glm::vec4(CoinFace((uv - 0.5f) * (2.0f * kRadius), star), 1.0f); });
    return img;
}

// The coin seen face on, alone on a clear background, n pixels square. Each
// pixel averages 8 x 8 samples, so the milling and the star's points stay
// smooth at 16 pixels instead of aliasing.
Image MakeIcon(int n)
{
    const int k = 8;
    const std::vector<glm::vec2> star = StarOutline();
    const float margin = 1.0f / 32.0f;
    Image img(n, n, glm::vec4(0.0f));
    img.FillPixels([&](glm::vec2 px) {
        glm::vec3 sum(0.0f);
        int inside = 0;
        for (int j = 0; j < k; ++j)
            for (int i = 0; i < k; ++i) {
                glm::vec2 uv = (px - 0.5f + (glm::vec2(i, j) + 0.5f) / float(k)) / float(n);
                glm::vec2 p = (uv - 0.5f) * (2.0f * kRadius / (1.0f - 2.0f * margin));
                if (glm::length(p) > kRadius)
                    continue;
                sum += CoinFace(p, star);
                ++inside;
            }
        // Straight (not premultiplied) alpha, as PNG keeps it.
        return inside ? glm::vec4(sum / float(inside), inside / float(k * k)) : glm::vec4(0.0f);
    });
    return img;
}

Material Gold() { return {"Gold", Hex(0xe8b73a), glm::vec3(1.0f, 0.9f, 0.6f), 60.0f, "Coin.png"}; }

// Planar texture coordinates, so both faces show the printed rim and star.
glm::vec2 Printed(glm::vec3 p) { return glm::vec2(p.x, p.y) / (2.0f * kRadius) + 0.5f; }

MeshPart PrintedLathe(const std::vector<glm::vec2>& profile, int segments)
{
    MeshPart disc = Lathe(profile, segments);
    for (size_t i = 0; i < disc.positions.size(); ++i)
        disc.uvs[i] = Printed(disc.positions[i]);
    return disc;
}

Model MakeCoin()
{
    Model model;
    unsigned gold = model.AddMaterial(Gold());
    unsigned emblem = model.AddMaterial({"Emblem", Hex(0xffd966), glm::vec3(1.0f, 0.95f, 0.7f), 80.0f, "Coin.png"});

    // Profile climbing on the outside: bottom face, bottom rim, edge, top rim, top face.
    std::vector<glm::vec2> profile = {
        {0.0f, -0.10f}, {1.35f, -0.10f}, {1.35f, -0.10f}, {1.40f, -0.17f}, {1.40f, -0.17f}, {1.58f, -0.17f},
        {1.58f, -0.17f}, {kRadius, -0.12f}, {kRadius, -0.12f}, {kRadius, 0.12f}, {kRadius, 0.12f},
        {1.58f, 0.17f}, {1.58f, 0.17f}, {1.40f, 0.17f}, {1.40f, 0.17f}, {1.35f, 0.10f}, {1.35f, 0.10f},
        {0.0f, 0.10f}};
    model.PartFor(gold).Append(PrintedLathe(profile, 32));

    std::vector<glm::vec2> star = StarOutline();
    MeshPart& relief = model.PartFor(emblem);
    relief.Append(Extrude(star, 0.05f, 0.16f, Printed));
    relief.Append(Extrude(star, -0.16f, -0.05f, Printed));
    return model;
}

// The coin as the game draws it from afar, where it is a few pixels across:
// the near coin's outline (its rims' tops become the flat faces, its bevels
// and edge stay) round 12 segments, and no star in relief, since the printed
// face carries the star. About a fifth of the near coin's triangles.
Model MakeCoinFar()
{
    Model model;
    unsigned gold = model.AddMaterial(Gold());
    std::vector<glm::vec2> profile = {{0.0f, -0.17f},    {1.58f, -0.17f},  {1.58f, -0.17f},  {kRadius, -0.12f},
                                      {kRadius, -0.12f}, {kRadius, 0.12f}, {kRadius, 0.12f}, {1.58f, 0.17f},
                                      {1.58f, 0.17f},    {0.0f, 0.17f}};
    model.PartFor(gold).Append(PrintedLathe(profile, 12));
    return model;
}

} // namespace

bool WriteCoin(const Root& root)
{
    Root folder = root / "models" / "coin";
    bool ok = MakeCoinTexture().SavePng(folder / "Coin.png", false);
    const std::pair<Model, const char*> coins[] = {{MakeCoin(), "Coin.fbx"}, {MakeCoinFar(), "CoinFar.fbx"}};
    for (const auto& [coin, file] : coins)
        ok = ExportFbx(coin, folder / file) && VerifyModel(coin, folder / file) && ok;
    return ok;
}

bool WriteIcons(const std::filesystem::path& themeRoot, const std::string& name)
{
    bool ok = true;
    for (int n : {16, 24, 32, 48, 64, 128, 256}) {
        std::string size = std::to_string(n) + "x" + std::to_string(n);
        ok = MakeIcon(n).SavePng(themeRoot / size / "apps" / (name + ".png"), true) && ok;
    }
    return ok;
}

} // namespace gen
