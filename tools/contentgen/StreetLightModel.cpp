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
