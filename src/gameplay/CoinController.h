#pragma once
// The coins along the course. Each coin is one 64-byte record in a shader
// storage buffer (the particle record), drawn with the particle program in
// instanced passes over the runs of coins in view; a collected coin's record is
// marked dead and draws nothing. Collection works in path coordinates: the car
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
    // `path` is read here only, to place the coins.
    CoinController(OpenAssetImportMesh* model, const std::shared_ptr<Path>& path,
                   const std::vector<glm::vec3>& placements, std::shared_ptr<PlayerController> player,
                   ShaderProgram* program);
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

    OpenAssetImportMesh* model = nullptr;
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
};
