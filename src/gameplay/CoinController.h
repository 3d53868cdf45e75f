#pragma once
// The coins along the course. Each coin is one 64-byte record in a shader
// storage buffer (the particle record), drawn with the particle program in
// instanced passes over the runs of coins in view; a collected coin's record is
// marked dead and draws nothing. A coin far from the camera, a few pixels
// across, is drawn with the far model when there is one (the same coin with a
// fraction of the triangles). Collection works in path coordinates: the car
// collects a coin when both its distance and its lateral offset are close.
//
// Pick-up needs no GL: without a current context at construction there is no
// buffer (instanceBuffer 0) and the refreshes are skipped.
#include "gameplay/PlayerController.h"
#include "scenery/ParticleInstance.h"
#include "track/Path.h"

#include <GL/glew.h>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class Camera;
class Frustum;
class MatrixStack;
class OpenAssetImportMesh;
class ShaderProgram;

// The first course's 61 coins, one (distance along the path, height above the
// road, lateral offset) each, in pick-up order: OriginalCourse().coins.
std::vector<glm::vec3> CoinPlacements();

class CoinController {
public:
    // `path` is read here only, to place the coins. `farModel` may be null, or
    // have failed to load: then the near model draws every coin.
    CoinController(OpenAssetImportMesh* model, const std::shared_ptr<Path>& path,
                   const std::vector<glm::vec3>& placements, std::shared_ptr<PlayerController> player,
                   ShaderProgram* program, OpenAssetImportMesh* farModel = nullptr);
    ~CoinController(); // deletes the instance buffer
    CoinController(const CoinController&) = delete;
    CoinController& operator=(const CoinController&) = delete;

    // Collects at most one coin within reach of the car, the first in list order.
    void CheckPickUp();
    // Every coin collectable and drawn again; the count back to 0.
    void Reset();
    void Render(MatrixStack& stack, const Camera& camera);

    // Reach, strictly less than, in distance along the path and across it.
    static constexpr float kReachAlong = 1.5f;
    static constexpr float kReachAcross = 0.8f;
    // From this distance to the camera on (in view space), a coin is drawn
    // with the far model. The view is about 58.3 degrees high, so at 800 x 600
    // a distance d spans 2 d tan(29.15 deg) = 1.116 d over 600 pixels, and the
    // coin, 1.19 across, is about 640 / d pixels wide: 11 pixels here, where
    // the near coin's 32 segments and star relief differ from the far coin's
    // 12 segments and printed star by a fraction of a pixel.
    static constexpr float kFarDistance = 58.0f;

    OpenAssetImportMesh* model = nullptr;
    OpenAssetImportMesh* farModel = nullptr;
    ShaderProgram* program = nullptr;
    std::shared_ptr<PlayerController> player;
    std::vector<ParticleInstance> instances;
    std::vector<glm::vec3> placements;
    GLuint instanceBuffer = 0;
    int32_t collected = 0;

private:
    void RefreshBuffer();
    // Whether coin i is there to be drawn and may lie in the view.
    bool MayShow(const Frustum& view, size_t i) const;
    // Draws the runs of coins whose sight is `which` with `mesh`, in list order.
    void DrawRuns(OpenAssetImportMesh& mesh, uint8_t which);

    // Per coin, as the last Render saw it: kHidden, kNear or kFar. Sized with
    // the coins, so a frame allocates nothing.
    static constexpr uint8_t kHidden = 0, kNear = 1, kFar = 2;
    std::vector<uint8_t> sight;
};
