#pragma once
// One copy of a lit model as the basic-light program draws it (the car, a
// street light, a ring): where it shows on the screen (moved, turned and
// scaled), where the lighting sees it (moved and turned, never scaled), and the
// program for just the lights that reach it there. Lights are tested against
// the box round a sphere of the model's reach about the copy's place: every
// position the lighting sees lies inside, so a light left out gives nothing
// anywhere on the copy and the picture is the one of every light.
#include "scenery/ObjectTransform.h"

#include <glm/mat4x4.hpp>

class Camera;
class LightSlotPrograms;
class MatrixStack;
class ShaderProgram;

class LitCopy {
public:
    // `stack` holds the camera's view; it comes back as it was.
    LitCopy(MatrixStack& stack, const ObjectTransform& place);

    // The program for the lights within `reach` (the model's, unscaled) of
    // the copy made current with them: a size of `sized` (may be null) or
    // else `full` with every light.
    ShaderProgram& UseProgram(LightSlotPrograms* sized, ShaderProgram& full, float reach) const;

    // The copy's placement and the eye, into `program`.
    void SetUniforms(const ShaderProgram& program, const Camera& camera) const;

    glm::vec3 position;
    glm::mat4 modelView;
    glm::mat4 model;  // for lighting in world space: no scale
    glm::mat4 normal; // the turn alone
};
