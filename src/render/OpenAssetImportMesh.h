#pragma once
// A model read from a file through assimp: every mesh of the file becomes a part
// with its own vertex and index buffers (MeshVertex records, a fixed rotation and
// scale baked in), and every material one texture, its diffuse image or a 1x1
// texture of its diffuse colour. The caller makes the program current first.
#include "render/CTexture.h"
#include "render/ModelPart.h"

#include <GL/glew.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct aiScene;
struct aiMesh;
struct aiMaterial;

namespace Assimp {
class Importer;
}
class PreparedFiles;

class OpenAssetImportMesh {
public:
    OpenAssetImportMesh() = default;
    ~OpenAssetImportMesh();
    OpenAssetImportMesh(const OpenAssetImportMesh&) = delete;
    OpenAssetImportMesh& operator=(const OpenAssetImportMesh&) = delete;

    // Set scale and rotations first; they are baked into the buffers here. The
    // model and its textures are taken from `prepared` when it has them.
    bool Load(const std::string& fileName, PreparedFiles* prepared = nullptr);
    void Release();
    bool BuildFromScene(const aiScene* scene, const std::string& fileName, PreparedFiles* prepared = nullptr);
    void BuildPart(unsigned index, const aiMesh* mesh);
    bool LoadMaterials(const aiScene* scene, const std::string& fileName, PreparedFiles* prepared = nullptr);

    // Reads the file as Load does; the scene lives as long as the importer.
    static const aiScene* Read(Assimp::Importer& importer, const std::string& fileName);
    // The image files the scene's materials name, as LoadMaterials opens them.
    static std::vector<std::string> TextureFiles(const aiScene* scene, const std::string& fileName);

    void Draw();
    void DrawInstanced(int32_t instanceCount);

    std::vector<ModelPart> parts;
    // How far the farthest vertex of any part lies from the model's origin, in
    // the model's space after scale and turns: a sphere that holds the model,
    // for leaving out copies that cannot be seen. 0 without vertices.
    float reach = 0.0f;
    std::vector<std::unique_ptr<CTexture>> textures; // a slot may be null
    GLuint vao = 0;
    float scale = 1.0f;
    float rotationX = 0.0f; // radians
    float rotationY = 0.0f;
    float rotationZ = 0.0f;

private:
    void DrawParts(bool instanced, int32_t instanceCount);
    void DeletePartBuffers(ModelPart& part);
    static bool DiffuseTextureFile(const aiMaterial* material, const std::string& folder, std::string& fileName);
};
