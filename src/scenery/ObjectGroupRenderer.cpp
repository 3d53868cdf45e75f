/*
 * Draws a list of placed copies through one callback, building a LitCopy for each to pick the
 * program and set its uniforms. With slot programs attached, Render warms them up before the
 * visible copies; without them a null is passed on and the full program serves. The callback only
 * issues the draw, so program and uniforms must be in place before it runs.
 */
#include "scenery/ObjectGroupRenderer.h"

#include "lighting/LightSlotPrograms.h"
#include "render/CTexture.h"
#include "render/Camera.h"
#include "render/GLStateCache.h"
#include "render/MatrixStack.h"
#include "render/Mesh.h"
#include "render/OpenAssetImportMesh.h"
#include "render/ShaderProgram.h"
#include "scenery/LitCopy.h"

void DrawTexturedMesh(ObjectGroupRenderer& group)
{
    if (group.texture)
        group.texture->Bind(0);
    if (group.mesh)
        group.mesh->Draw();
}

void DrawModel(ObjectGroupRenderer& group)
{
    if (group.model)
        group.model->Draw();
}

ObjectGroupRenderer::ObjectGroupRenderer(ShaderProgram* groupProgram, std::shared_ptr<Mesh> groupMesh,
                                         OpenAssetImportMesh* groupModel, std::shared_ptr<CTexture> groupTexture,
                                         std::vector<ObjectTransform> copies, DrawObjectFunction draw)
    : program(groupProgram), mesh(std::move(groupMesh)), model(groupModel), texture(std::move(groupTexture)),
      transforms(std::move(copies)), drawObject(draw)
{
}

void ObjectGroupRenderer::LightBySlots(LightSlotPrograms& sizes)
{
    slotPrograms = &sizes;
    // The model wins over the mesh when both are set. The reach is read once here, so swapping
    // either one later needs another call.
    lightReach = model ? model->reach : mesh ? mesh->Reach() : 0.0f;
}

void ObjectGroupRenderer::Render(MatrixStack& stack, Camera& camera)
{
    CurrentGLState().Apply(DrawState::Opaque());
    program->Use();
    auto drawOnce = [this] {
        if (drawObject)
            drawObject(*this);
    };
    // The emptiness test guards front(), which has no valid result on an empty list.
    if (slotPrograms && !transforms.empty()) {
        const LitCopy first(stack, transforms.front());
        slotPrograms->WarmUp([&](const ShaderProgram& used) { first.SetUniforms(used, camera); }, drawOnce);
    }
    for (const ObjectTransform& t : transforms) {
        const LitCopy copy(stack, t);
        // The inner call runs first, so the uniforms go to the program just chosen for this copy.
        copy.SetUniforms(copy.UseProgram(slotPrograms, *program, lightReach), camera);
        drawOnce();
    }
}
