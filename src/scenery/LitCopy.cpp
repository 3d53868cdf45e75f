/*
 * Builds the matrices for one placed copy once, in the constructor, then chooses a program by the
 * lights near it and fills in that program's uniforms. Callers run UseProgram first and pass its
 * result to SetUniforms, because the program chosen can differ from copy to copy.
 */
#include "scenery/LitCopy.h"

#include "lighting/LightRegistry.h"
#include "lighting/LightSlotPrograms.h"
#include "render/Camera.h"
#include "render/MatrixStack.h"
#include "render/ShaderProgram.h"

#include <glm/gtc/matrix_transform.hpp>

LitCopy::LitCopy(MatrixStack& stack, const ObjectTransform& place)
    : position(place.position), normal(glm::rotate(glm::mat4(1.0f), place.rotationAngle, place.rotationAxis))
{
    stack.Push();
    stack.Translate(place.position);
    stack.Rotate(place.rotationAxis, place.rotationAngle);
    stack.Scale(glm::vec3(place.scale));
    modelView = stack.Top();
    stack.Pop();

    // A separate stack keeps the camera's view out of this matrix.
    MatrixStack world;
    world.Translate(place.position);
    world.Rotate(place.rotationAxis, place.rotationAngle);
    model = world.Top();
}

ShaderProgram& LitCopy::UseProgram(LightSlotPrograms* sized, ShaderProgram& full, float reach) const
{
    // A reach of 2 about x = 10 tests lights against 8 to 12, and likewise in y and z.
    const glm::vec3 round(reach);
    return UseLitProgram(sized, LightsReaching(position - round, position + round), full);
}

void LitCopy::SetUniforms(const ShaderProgram& program, const Camera& camera) const
{
    program.SetUniform("camPosition", camera.position);
    program.SetUniform("matrices.modelMatrix", model);
    program.SetUniform("matrices.normalMatrix", normal);
    program.SetUniform("matrices.modelViewMatrix", modelView);
    program.SetUniform("matrices.projMatrix", camera.perspective);
}
