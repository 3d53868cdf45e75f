#include "scenery/ObjectGroupRenderer.h"

#include "lighting/LightRegistry.h"
#include "render/CTexture.h"
#include "render/Camera.h"
#include "render/GLStateCache.h"
#include "render/MatrixStack.h"
#include "render/Mesh.h"
#include "render/OpenAssetImportMesh.h"
#include "render/ShaderProgram.h"

#include <glm/gtc/matrix_transform.hpp>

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

void ObjectGroupRenderer::Render(MatrixStack& stack, Camera& camera)
{
    CurrentGLState().Apply(DrawState::Opaque());
    program->Use();
    // The model matrix alone, for lighting in world space; it carries no scale.
    MatrixStack model;
    for (const ObjectTransform& t : transforms) {
        model.Push();
        stack.Push();
        stack.Translate(t.position);
        stack.Rotate(t.rotationAxis, t.rotationAngle);
        stack.Scale(glm::vec3(t.scale));
        model.Translate(t.position);
        model.Rotate(t.rotationAxis, t.rotationAngle);

        UploadLights(*program);
        program->SetUniform("camPosition", camera.position);
        program->SetUniform("matrices.modelMatrix", model.Top());
        program->SetUniform("matrices.normalMatrix", glm::rotate(glm::mat4(1.0f), t.rotationAngle, t.rotationAxis));
        program->SetUniform("matrices.modelViewMatrix", stack.Top());
        program->SetUniform("matrices.projMatrix", camera.perspective);
        if (drawObject)
            drawObject(*this);

        stack.Pop();
        model.Pop();
    }
}
