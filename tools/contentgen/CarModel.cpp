// The player's car: a little red retro coupe with a cream cabin, tinted
// windows, chrome bumpers and grille, round headlights, red tail lights and
// white-wall tyres, each a material of its own.
//
// File frame: z up, x across, the nose towards -y. The game loads it at scale
// 0.03 turned -pi/2 about x (file z becomes world y, file -y becomes world +z)
// with the model origin 0.8 world units above the road, so the tyres' lowest
// points sit at file z = -0.8 / 0.03. Size: 125 x 57 x 41 file units, about
// 3.75 x 1.7 x 1.2 world units.
#include "CarTextures.h"
#include "Generators.h"
#include "ModelFiles.h"

#include <cmath>

namespace gen {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfLength = kCarBodyLength * 0.5f;
constexpr float kHalfWidth = 27.0f;
constexpr float kWheelRadius = 11.0f;
constexpr float kWheelCentreZ = -0.8f / 0.03f + kWheelRadius;
constexpr float kWheelX = 24.5f;
constexpr float kWheelY = 40.0f;

float SignedPow(float v, float e) { return v < 0.0f ? -std::pow(-v, e) : std::pow(v, e); }

// The body loft: rounded-box cross-sections along y, lower at the ends, closing
// into a blunt rounded nose and tail.
glm::vec3 BodyPoint(float u, float v)
{
    float y = (u * 2.0f - 1.0f) * kHalfLength;
    float a = std::abs(y) / kHalfLength;
    float top = -2.0f - 3.0f * a * a;
    float bottom = -17.0f + 3.0f * a * a * a;
    float halfWidth = kHalfWidth - 2.0f * std::pow(a, 4.0f);
    const float endRound = 8.0f;
    float t = std::max(0.0f, std::abs(y) - (kHalfLength - endRound)) / endRound;
    float shrink = std::pow(std::max(0.0f, 1.0f - std::pow(t, 3.2f)), 1.0f / 3.2f);
    float theta = v * 2.0f * kPi - kPi * 0.5f;
    float e = 2.0f / 3.5f; // superellipse exponent n = 3.5
    float centre = (top + bottom) * 0.5f, half = (top - bottom) * 0.5f;
    return {halfWidth * shrink * SignedPow(std::cos(theta), e), y,
            centre + half * (0.35f + 0.65f * shrink) * SignedPow(std::sin(theta), e)};
}

// Corners of a planar quad (counter-clockwise from outside) at fractions (s, t).
glm::vec3 OnQuad(const glm::vec3 q[4], float s, float t)
{
    return glm::mix(glm::mix(q[0], q[1], s), glm::mix(q[3], q[2], s), t);
}

void AddQuad(MeshPart& part, const glm::vec3 q[4], glm::vec2 uv0 = {0, 0}, glm::vec2 uv1 = {1, 1})
{
    glm::vec3 n = glm::normalize(glm::cross(q[1] - q[0], q[3] - q[0]));
    uint32_t a = part.AddVertex(q[0], n, uv0), b = part.AddVertex(q[1], n, {uv1.x, uv0.y});
    uint32_t c = part.AddVertex(q[2], n, uv1), d = part.AddVertex(q[3], n, {uv0.x, uv1.y});
    part.AddTriangle(a, b, c);
    part.AddTriangle(a, c, d);
}

// A pane inset in the face q between fractions s0..s1 and t0..t1, standing
// slightly proud of it.
void AddPane(MeshPart& glass, const glm::vec3 q[4], float s0, float s1, float t0, float t1)
{
    glm::vec3 n = glm::normalize(glm::cross(q[1] - q[0], q[3] - q[0])) * 0.25f;
    glm::vec3 pane[4] = {OnQuad(q, s0, t0) + n, OnQuad(q, s1, t0) + n, OnQuad(q, s1, t1) + n, OnQuad(q, s0, t1) + n};
    AddQuad(glass, pane);
}

void AddCabin(MeshPart& cabin, MeshPart& glass)
{
    // Frustum from the sunk base (inside the body) to the roof.
    const float z0 = -5.0f, z1 = 14.0f;
    glm::vec3 b[4] = {{-24, -24, z0}, {24, -24, z0}, {24, 30, z0}, {-24, 30, z0}};
    glm::vec3 t[4] = {{-20, -6, z1}, {20, -6, z1}, {20, 22, z1}, {-20, 22, z1}};
    glm::vec3 front[4] = {b[0], b[1], t[1], t[0]};
    glm::vec3 right[4] = {b[1], b[2], t[2], t[1]};
    glm::vec3 back[4] = {b[2], b[3], t[3], t[2]};
    glm::vec3 left[4] = {b[3], b[0], t[0], t[3]};
    glm::vec3 roof[4] = {t[0], t[1], t[2], t[3]};
    for (const glm::vec3* face : {front, right, back, left, roof})
        AddQuad(cabin, face);
    const float sill = 0.2f, head = 0.9f;
    AddPane(glass, front, 0.07f, 0.93f, sill, head);
    AddPane(glass, back, 0.1f, 0.9f, sill, head);
    // Side windows either side of the door pillar.
    AddPane(glass, right, 0.12f, 0.57f, sill, head);
    AddPane(glass, right, 0.62f, 0.9f, sill, head);
    AddPane(glass, left, 0.1f, 0.38f, sill, head);
    AddPane(glass, left, 0.43f, 0.88f, sill, head);
}

void AddWheel(MeshPart& tyre, MeshPart& chrome, glm::vec3 centre, bool rightSide)
{
    // Profile from the inner bead round the tread to the outer bead; the
    // local +z faces outwards from the car.
    MeshPart rubber = Lathe({{7.0f, -4.0f}, {10.0f, -4.0f}, {kWheelRadius, -2.8f}, {kWheelRadius, 2.8f},
                             {10.0f, 4.0f}, {7.0f, 4.0f}}, 40);
    MeshPart hub = Lathe({{0.0f, -3.6f}, {7.2f, -3.6f}, {7.2f, -3.6f}, {7.2f, 3.4f}, {7.2f, 3.4f}, {6.0f, 4.3f},
                          {3.0f, 4.9f}, {1.0f, 5.1f}, {0.0f, 5.1f}}, 32);
    glm::mat4 m = Place(centre, glm::vec3(0, 1, 0), rightSide ? kPi * 0.5f : -kPi * 0.5f);
    tyre.Append(rubber, m);
    chrome.Append(hub, m);
}

Model MakeCar()
{
    Model model;
    unsigned body = model.AddMaterial({"Body", Hex(0xc4302b), glm::vec3(0.6f), 40.0f, "RetroCarPaint.png"});
    unsigned cabin = model.AddMaterial({"Cabin", Hex(0xf1ead6), glm::vec3(0.4f), 30.0f, ""});
    unsigned glass = model.AddMaterial({"Glass", Hex(0x2a3550), glm::vec3(0.9f), 90.0f, "RetroCarGlass.png"});
    unsigned chrome = model.AddMaterial({"Chrome", Hex(0xc8ccd2), glm::vec3(1.0f), 80.0f, ""});
    unsigned headlight = model.AddMaterial({"Headlight", Hex(0xfff2c0), glm::vec3(1.0f), 60.0f, ""});
    unsigned taillight = model.AddMaterial({"TailLight", Hex(0xd81e1e), glm::vec3(0.8f), 60.0f, ""});
    unsigned grille = model.AddMaterial({"Grille", Hex(0x1c1d20), glm::vec3(0.3f), 20.0f, ""});
    unsigned tyre = model.AddMaterial({"Tyre", Hex(0x141414), glm::vec3(0.1f), 8.0f, "RetroCarTyre.png"});

    model.PartFor(body).Append(Surface(48, 48, BodyPoint));
    AddCabin(model.PartFor(cabin), model.PartFor(glass));

    for (float side : {-1.0f, 1.0f}) {
        // Headlights: chrome bezel with a domed lens, facing -y.
        glm::mat4 front = Place({side * 17.0f, -56.0f, -7.5f}, glm::vec3(1, 0, 0), kPi * 0.5f);
        model.PartFor(chrome).Append(Cylinder(5.0f, 0.0f, 5.6f, 28), front);
        model.PartFor(headlight).Append(Lathe({{0.0f, 5.0f}, {4.2f, 5.0f}, {4.2f, 5.0f}, {4.2f, 5.7f},
                                               {3.0f, 6.3f}, {0.0f, 6.6f}}, 28), front);
        // Tail lights facing +y.
        glm::mat4 back = Place({side * 18.0f, 58.0f, -6.5f}, glm::vec3(1, 0, 0), -kPi * 0.5f);
        model.PartFor(taillight).Append(Lathe({{0.0f, 0.0f}, {3.4f, 0.0f}, {3.4f, 0.0f}, {3.4f, 4.6f},
                                               {2.5f, 5.2f}, {0.0f, 5.4f}}, 24), back);
        // Bumpers across the nose and the tail.
        glm::mat4 bumper = Place({0.0f, side * 61.0f, -14.0f}, glm::vec3(0, 1, 0), kPi * 0.5f);
        model.PartFor(chrome).Append(Lathe({{0.0f, -23.0f}, {1.2f, -23.0f}, {2.0f, -21.5f}, {2.0f, 21.5f},
                                            {1.2f, 23.0f}, {0.0f, 23.0f}}, 16), bumper);
    }
    // Grille between the headlights, with three chrome bars.
    model.PartFor(grille).Append(Box({-9.0f, -63.0f, -13.0f}, {9.0f, -55.0f, -4.0f}));
    for (int bar = 0; bar < 3; ++bar) {
        float z = -11.0f + 3.0f * bar;
        model.PartFor(chrome).Append(Box({-9.5f, -63.6f, z - 0.5f}, {9.5f, -62.0f, z + 0.5f}));
    }
    for (float y : {-kWheelY, kWheelY})
        for (float side : {-1.0f, 1.0f})
            AddWheel(model.PartFor(tyre), model.PartFor(chrome), {side * kWheelX, y, kWheelCentreZ}, side > 0.0f);
    return model;
}

} // namespace

bool WriteCar(const Root& root)
{
    Root folder = root / "models" / "Car";
    bool ok = MakeCarPaint().SavePng(folder / "RetroCarPaint.png", false);
    ok = MakeCarGlass().SavePng(folder / "RetroCarGlass.png", false) && ok;
    ok = MakeTyre().SavePng(folder / "RetroCarTyre.png", false) && ok;
    Model car = MakeCar();
    ok = ExportFbx(car, folder / "RetroCar.fbx") && ok;
    return ok && VerifyModel(car, folder / "RetroCar.fbx");
}

} // namespace gen
