// The models that stand beside the road: the finish arch and the street light.
//
// The finish arch: two posts on footings and a beam carrying a banner with a
// checkered border and "FINISH" on a red band, printed on both faces so it
// reads from either side.
//
// File frame: y up, the arch spanning x, the banner's front facing +z. The
// game loads it at scale 0.65 turned -pi/2 about y (file x becomes world z,
// file +z becomes world -x) at the end of a course that arrives heading +x,
// so the front faces the approaching car and the posts (x = +-7.2, world
// +-4.7) stand clear of the 8-unit road.
//
// The street light: a slim tapered pole on a concrete plinth, a short arm
// and a rounded lamp head with a glowing lens underneath.
//
// File frame: y up, loaded at scale 8 without rotation. The game hangs the
// light of each lamp 4.75 world units up and 0.75 nearer the road than the
// pole; for the right-hand lights the road lies towards -z. So the pole
// stands at the origin, the lens centre is at (0, 0.594, -0.094) and the
// whole light is about 0.64 file units (5.1 world units) tall.
#include "Generators.h"
#include "Image.h"
#include "ModelFiles.h"

#include <cmath>

namespace gen {

namespace {

constexpr float kPostX = 7.2f;
constexpr float kBannerBottom = 5.4f, kBannerTop = 7.8f;
constexpr int kChecks = 48; // across the banner; two rows above and two below the lettering

// 5 x 7 block letters, top row first.
const char* Glyph(char c)
{
    switch (c) {
    case 'F': return "11111" "10000" "10000" "11110" "10000" "10000" "10000";
    case 'I': return "11111" "00100" "00100" "00100" "00100" "00100" "11111";
    case 'N': return "10001" "11001" "10101" "10011" "10001" "10001" "10001";
    case 'S': return "01111" "10000" "10000" "01110" "00001" "00001" "11110";
    default: return "10001" "10001" "10001" "11111" "10001" "10001" "10001"; // H
    }
}

// Coverage of the word in the middle band; (x, y) in band-height units with
// the word centred on x = 0 and the band from y = 0 to 1.
float Lettering(float x, float y)
{
    const char* word = "FINISH";
    const float cell = 0.1f, advance = 6.0f * cell;
    float left = -advance * 6.0f * 0.5f + cell * 0.5f;
    int letter = static_cast<int>(std::floor((x - left) / advance));
    if (letter < 0 || letter > 5)
        return 0.0f;
    int col = static_cast<int>(std::floor((x - left - letter * advance) / cell));
    int row = static_cast<int>(std::floor((0.85f - y) / cell));
    if (col < 0 || col > 4 || row < 0 || row > 6)
        return 0.0f;
    return Glyph(word[letter])[row * 5 + col] == '1' ? 1.0f : 0.0f;
}

Image MakeBanner()
{
    Image img(1024, 256);
    const float width = 2.0f * kPostX, height = kBannerTop - kBannerBottom;
    img.Fill([&](glm::vec2 uv) {
        if (uv.y < 0.25f || uv.y >= 0.75f) {
            int cx = static_cast<int>(uv.x * kChecks), cy = static_cast<int>(uv.y * 8.0f);
            bool black = ((cx + cy) & 1) != 0;
            return glm::vec4(black ? glm::vec3(0.06f) : glm::vec3(0.95f), 1.0f);
        }
        float band = (uv.y - 0.25f) * 2.0f;
        float x = (uv.x - 0.5f) * width / (height * 0.5f);
        glm::vec3 col = Hex(0xc7262b);
        col = glm::mix(col, glm::vec3(0.97f), Lettering(x, band));
        return glm::vec4(col, 1.0f);
    });
    return img;
}

Model MakeFinishLine()
{
    Model model;
    unsigned banner = model.AddMaterial({"Banner", glm::vec3(0.9f), glm::vec3(0.2f), 10.0f, "FinishLine.png"});
    unsigned post = model.AddMaterial({"Post", Hex(0xd8d8dc), glm::vec3(0.8f), 60.0f, ""});
    unsigned footing = model.AddMaterial({"Footing", Hex(0x55575c), glm::vec3(0.1f), 5.0f, ""});
    unsigned trim = model.AddMaterial({"Trim", Hex(0x1f2a44), glm::vec3(0.3f), 20.0f, ""});
    const float pi = 3.14159265f;
    for (float side : {-1.0f, 1.0f}) {
        // Posts stand along +y: the lathe's +z turned onto +y.
        glm::mat4 up = Place({side * kPostX, 0.0f, 0.0f}, glm::vec3(1, 0, 0), -pi * 0.5f);
        model.PartFor(post).Append(Cylinder(0.22f, 0.3f, 8.1f, 20), up);
        model.PartFor(post).Append(Lathe({{0.0f, 8.1f}, {0.3f, 8.1f}, {0.22f, 8.35f}, {0.0f, 8.4f}}, 20), up);
        model.PartFor(footing).Append(Box({side * kPostX - 0.6f, 0.0f, -0.6f}, {side * kPostX + 0.6f, 0.3f, 0.6f}));
    }
    // Beams above and below the banner.
    glm::mat4 across = Place({0.0f, kBannerTop + 0.12f, 0.0f}, glm::vec3(0, 1, 0), pi * 0.5f);
    model.PartFor(post).Append(Cylinder(0.14f, -kPostX, kPostX, 16), across);
    across = Place({0.0f, kBannerBottom - 0.1f, 0.0f}, glm::vec3(0, 1, 0), pi * 0.5f);
    model.PartFor(post).Append(Cylinder(0.1f, -kPostX, kPostX, 16), across);

    // The banner: printed front (+z) and back (-z), the back mirrored in u
    // so the word reads from behind too; plain edges.
    const float x0 = -kPostX + 0.2f, x1 = kPostX - 0.2f, y0 = kBannerBottom, y1 = kBannerTop, d = 0.08f;
    MeshPart& cloth = model.PartFor(banner);
    auto quad = [](MeshPart& part, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 e, glm::vec3 n, bool mirror) {
        float u0 = mirror ? 1.0f : 0.0f, u1 = 1.0f - u0;
        uint32_t i0 = part.AddVertex(a, n, {u0, 0}), i1 = part.AddVertex(b, n, {u1, 0});
        uint32_t i2 = part.AddVertex(c, n, {u1, 1}), i3 = part.AddVertex(e, n, {u0, 1});
        part.AddTriangle(i0, i1, i2);
        part.AddTriangle(i0, i2, i3);
    };
    quad(cloth, {x0, y0, d}, {x1, y0, d}, {x1, y1, d}, {x0, y1, d}, {0, 0, 1}, false);
    quad(cloth, {x1, y0, -d}, {x0, y0, -d}, {x0, y1, -d}, {x1, y1, -d}, {0, 0, -1}, false);
    MeshPart& edge = model.PartFor(trim);
    quad(edge, {x0, y1, d}, {x1, y1, d}, {x1, y1, -d}, {x0, y1, -d}, {0, 1, 0}, false);
    quad(edge, {x0, y0, -d}, {x1, y0, -d}, {x1, y0, d}, {x0, y0, d}, {0, -1, 0}, false);
    quad(edge, {x0, y0, -d}, {x0, y0, d}, {x0, y1, d}, {x0, y1, -d}, {-1, 0, 0}, false);
    quad(edge, {x1, y0, d}, {x1, y0, -d}, {x1, y1, -d}, {x1, y1, d}, {1, 0, 0}, false);
    return model;
}

} // namespace

bool WriteFinishLine(const Root& root)
{
    Root folder = root / "models" / "FinishLine";
    bool ok = MakeBanner().SavePng(folder / "FinishLine.png", false);
    Model arch = MakeFinishLine();
    ok = WriteObj(arch, folder / "Finish_Line.obj", "Finish_Line.mtl") && ok;
    return ok && VerifyModel(arch, folder / "Finish_Line.obj");
}

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kLensY = 4.75f / 8.0f;
constexpr float kReach = 0.75f / 8.0f;

// A round tube of radius r along the curve c(t), t in 0..1, which stays in
// the y-z plane.
MeshPart Tube(const std::function<glm::vec3(float)>& c, float r, int along, int around)
{
    return Surface(along, around, [&](float t, float v) {
        const float e = 1e-3f;
        glm::vec3 tangent = glm::normalize(c(std::min(t + e, 1.0f)) - c(std::max(t - e, 0.0f)));
        glm::vec3 side(1.0f, 0.0f, 0.0f);
        glm::vec3 normal = glm::cross(side, tangent);
        float a = v * 2.0f * kPi;
        return c(t) + r * (std::cos(a) * normal + std::sin(a) * side);
    });
}

Model MakeStreetLight()
{
    Model model;
    unsigned metal = model.AddMaterial({"Metal", Hex(0x3a4a46), glm::vec3(0.5f), 40.0f, ""});
    unsigned lamp = model.AddMaterial({"Lamp", Hex(0xfff0c8), glm::vec3(1.0f), 80.0f, ""});
    unsigned concrete = model.AddMaterial({"Concrete", Hex(0x8a8884), glm::vec3(0.05f), 5.0f, ""});
    // Lathes run about +z; this turns them to stand along +y.
    auto upright = [](glm::vec3 at) { return Place(at, glm::vec3(1, 0, 0), -kPi * 0.5f); };

    model.PartFor(concrete).Append(Box({-0.03f, 0.0f, -0.03f}, {0.03f, 0.02f, 0.03f}));
    model.PartFor(metal).Append(Lathe({{0.0f, 0.02f}, {0.02f, 0.02f}, {0.02f, 0.02f}, {0.018f, 0.06f},
                                       {0.012f, 0.08f}, {0.0095f, 0.63f}, {0.006f, 0.64f}, {0.0f, 0.642f}}, 20),
                                upright(glm::vec3(0.0f)));
    // The arm leaves the pole near its top and bows slightly on its way out.
    auto arm = [](float t) {
        return glm::vec3(0.0f, 0.628f + 0.01f * std::sin(kPi * t) - 0.004f * t, -kReach * t);
    };
    model.PartFor(metal).Append(Tube(arm, 0.0055f, 16, 12));
    // Lamp head: a shallow dome over the lens.
    glm::mat4 head = upright(glm::vec3(0.0f, 0.0f, -kReach));
    model.PartFor(metal).Append(Lathe({{0.0f, kLensY + 0.004f}, {0.033f, kLensY + 0.004f}, {0.033f, kLensY + 0.004f},
                                       {0.033f, kLensY + 0.01f}, {0.026f, kLensY + 0.024f}, {0.012f, kLensY + 0.031f},
                                       {0.0f, kLensY + 0.033f}}, 28),
                                head);
    model.PartFor(lamp).Append(Lathe({{0.0f, kLensY - 0.004f}, {0.018f, kLensY - 0.002f}, {0.027f, kLensY + 0.001f},
                                      {0.028f, kLensY + 0.004f}, {0.0f, kLensY + 0.004f}}, 28),
                               head);
    return model;
}

} // namespace

bool WriteStreetLight(const Root& root)
{
    Root folder = root / "models" / "StreetLight";
    Model light = MakeStreetLight();
    bool ok = WriteObj(light, folder / "StreetLightV2.obj", "StreetLightV2.mtl");
    return ok && VerifyModel(light, folder / "StreetLightV2.obj");
}

} // namespace gen
