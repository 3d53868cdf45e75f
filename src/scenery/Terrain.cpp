#include "scenery/Terrain.h"

#include "lighting/LightRegistry.h"
#include "render/CTexture.h"
#include "render/Camera.h"
#include "render/MatrixStack.h"
#include "render/Mesh.h"
#include "render/ShaderProgram.h"

Terrain::Terrain(std::shared_ptr<Mesh> groundMesh, std::shared_ptr<CTexture> map,
                 const std::vector<TerrainLayer>& layers, float factor, ShaderProgram* terrainProgram)
    : mesh(std::move(groundMesh)), terrainMap(std::move(map)), mapFactor(factor), program(terrainProgram)
{
    if (layers.size() > 0) {
        texture1 = layers[0].texture;
        terrainFactor1 = layers[0].tilingFactor;
    }
    if (layers.size() > 1) {
        texture2 = layers[1].texture;
        terrainFactor2 = layers[1].tilingFactor;
    }
}

void Terrain::Render(MatrixStack& stack, Camera& camera)
{
    program->Use();
    program->SetUniform("terrainMap", 0);
    if (terrainMap)
        terrainMap->Bind(0);
    program->SetUniform("texture1", 1);
    if (texture1)
        texture1->Bind(1);
    program->SetUniform("texture2", 2);
    if (texture2)
        texture2->Bind(2);
    program->SetUniform("mapFactor", mapFactor);
    program->SetUniform("terrainFactor1", terrainFactor1);
    program->SetUniform("terrainFactor2", terrainFactor2);

    stack.Push();
    stack.Translate(glm::vec3(0.0f, -kDrop, 0.0f));
    UploadLights(*program);
    program->SetUniform("camPosition", camera.position);
    program->SetUniform("matrices.modelViewMatrix", stack.Top());
    program->SetUniform("matrices.projMatrix", camera.perspective);
    if (mesh)
        mesh->Draw();
    stack.Pop();
}
