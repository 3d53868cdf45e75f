#pragma once
// The best lap driven again beside the player's: a see-through copy of the car
// model at the place the best lap had reached at the same moment of its lap,
// turned along the course as the car is. Pale and glowing at its outline (see
// ghostShader.frag), so it reads over the day's grass and road as well as in
// the dark. It fades as it nears the player's car and is gone where the two
// stand together, so it never hides the car.
//
// Drawn after the opaque scene, blending on, depth writes off (stated through
// the GL state cache, as every draw does): nothing it covers is lost. Owns its
// program; the car model is the scene's. The lap is worked
// out again (GhostLap) only when another best lap is followed, so a frame
// allocates nothing.
#include "gameplay/GhostLap.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>

class Camera;
class LapRecording;
class OpenAssetImportMesh;
class Path;

class GhostCar {
public:
    // Loads the ghost's program; a program that does not build has been
    // reported, and the ghost is then never drawn.
    GhostCar(std::shared_ptr<Path> path, OpenAssetImportMesh* model);
    // Drives its laps on `path` from now on; the lap followed is worked out anew.
    void FollowCourse(std::shared_ptr<Path> coursePath);
    ~GhostCar();
    GhostCar(const GhostCar&) = delete;
    GhostCar& operator=(const GhostCar&) = delete;

    // Draws the ghost of `best` as it stood `lapMs` into its lap (see
    // GhostLap::At), if it was still driving then; `car` is where the player's
    // car stands, `view` the camera's view matrix.
    void Render(const std::shared_ptr<const LapRecording>& best, double lapMs, const glm::vec3& car,
                const glm::mat4& view, const Camera& camera);

    // A little larger than the car: where the two stand in the same place the
    // ghost is a shell around the car rather than a surface fighting with it.
    static constexpr float kScale = 1.04f;

private:
    std::shared_ptr<Path> path;
    OpenAssetImportMesh* model;
    ShaderProgram program;
    // The recording followed, kept alive so that a new one is never taken for it.
    std::shared_ptr<const LapRecording> followed;
    std::unique_ptr<GhostLap> lap;
};
