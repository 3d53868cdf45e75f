/*
 * Turns a model file read by assimp into GL buffers and textures and draws them. Load takes a
 * prepared scene or reads the file, then BuildFromScene makes one vertex array for the whole
 * model, has BuildPart fill each part's buffers, and has LoadMaterials give each material a
 * texture. A part finds its texture through its material index, so both lists keep the scene's
 * order. The importer owns the scene, but nothing built here points into it, so Load can drop the
 * importer when it returns.
 */
#include "render/OpenAssetImportMesh.h"

#include "platform/MessageBox.h"
#include "platform/NativePath.h"
#include "render/CurrentContext.h"
#include "render/GLStateCache.h"
#include "render/Mesh.h"
#include "render/PreparedFiles.h"
#include "render/VertexWeld.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdio>

namespace {

// aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_FlipUVs
constexpr unsigned kImportFlags = 0x800048;
static_assert(kImportFlags == (aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_FlipUVs));

// The model's folder as the game writes paths: only a backslash separates.
std::string ModelFolder(const std::string& fileName)
{
    // "models\tree\a.obj" gives "models\tree", "a.obj" gives "." and "\a.obj" gives "\", so adding
    // a backslash and a file name always makes a path.
    const size_t slash = fileName.rfind('\\');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "\\";
    return fileName.substr(0, slash);
}

unsigned char ColourByte(float channel)
{
    // The clamp comes first because converting a float outside the byte's range is undefined. The
    // fraction is cut off: 0.5 becomes 127.
    return static_cast<unsigned char>(std::clamp(channel, 0.0f, 1.0f) * 255.0f);
}

} // namespace

OpenAssetImportMesh::~OpenAssetImportMesh()
{
    // Release leaves the parts' buffers alone, so they are deleted separately.
    Release();
    for (ModelPart& part : parts)
        DeletePartBuffers(part);
}

void OpenAssetImportMesh::DeletePartBuffers(ModelPart& part)
{
    // Without a context no GL call can be made, so the names are only forgotten. Setting them to
    // kNone on both paths lets this run twice on the same part.
    if (!HasCurrentGLContext()) {
        part.vbo = part.ibo = ModelPart::kNone;
        return;
    }
    if (part.vbo != ModelPart::kNone)
        glDeleteBuffers(1, &part.vbo);
    if (part.ibo != ModelPart::kNone)
        glDeleteBuffers(1, &part.ibo);
    part.vbo = ModelPart::kNone;
    part.ibo = ModelPart::kNone;
}

// Frees the textures and the vertex array but keeps the parts, their buffers and reach. With vao
// at 0 the draws return early until the next build.
void OpenAssetImportMesh::Release()
{
    for (std::unique_ptr<CTexture>& texture : textures)
        texture.reset();
    if (vao != 0 && HasCurrentGLContext()) {
        CurrentGLState().Deleting(vao, false);
        glDeleteVertexArrays(1, &vao);
    }
    vao = 0;
}

const aiScene* OpenAssetImportMesh::Read(Assimp::Importer& importer, const std::string& fileName)
{
    // A null result means the read failed; the importer then holds the error text that Load shows.
    return importer.ReadFile(platform::NativePath(fileName), kImportFlags);
}

bool OpenAssetImportMesh::DiffuseTextureFile(const aiMaterial* material, const std::string& folder,
                                             std::string& fileName)
{
    aiString texturePath;
    // Only the material's first diffuse texture counts. On false, fileName is left as it was.
    if (aiGetMaterialTextureCount(material, aiTextureType_DIFFUSE) == 0 ||
        aiGetMaterialTexture(material, aiTextureType_DIFFUSE, 0, &texturePath) != AI_SUCCESS)
        return false;
    fileName = folder + "\\" + texturePath.C_Str();
    return true;
}

// Materials without a diffuse image are skipped, so a position in this list is not a material
// index. An image named by two materials appears twice.
std::vector<std::string> OpenAssetImportMesh::TextureFiles(const aiScene* scene, const std::string& fileName)
{
    std::vector<std::string> files;
    const std::string folder = ModelFolder(fileName);
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
        std::string texture;
        if (DiffuseTextureFile(scene->mMaterials[i], folder, texture))
            files.push_back(texture);
    }
    return files;
}

bool OpenAssetImportMesh::Load(const std::string& fileName, PreparedFiles* prepared)
{
    Release();
    // The importer must outlive BuildFromScene because it owns the scene. If nothing was prepared,
    // or the importer comes without a scene, the file is read here.
    std::unique_ptr<Assimp::Importer> importer = prepared ? prepared->TakeModel(fileName) : nullptr;
    const aiScene* scene = importer ? importer->GetScene() : nullptr;
    if (!scene) {
        importer = std::make_unique<Assimp::Importer>();
        scene = Read(*importer, fileName);
    }
    if (!scene) {
        platform::ShowMessageBox("Error loading mesh model", importer->GetErrorString(), platform::MessageIcon::Error);
        // Whatever an earlier load left must not be drawn as this model.
        for (ModelPart& part : parts)
            DeletePartBuffers(part);
        parts.clear();
        reach = 0.0f;
        return false;
    }
    return BuildFromScene(scene, fileName, prepared);
}

bool OpenAssetImportMesh::BuildFromScene(const aiScene* scene, const std::string& fileName, PreparedFiles* prepared)
{
    // Shrinking the list would lose the buffer names of the parts dropped, so those are deleted
    // first. Going from 5 meshes to 2 deletes parts 2 to 4 here, and BuildPart replaces 0 and 1.
    for (size_t i = scene->mNumMeshes; i < parts.size(); ++i)
        DeletePartBuffers(parts[i]);
    parts.resize(scene->mNumMeshes);
    textures.resize(scene->mNumMaterials);

    // Overwrites vao without deleting the old one, so a direct caller must call Release first, as
    // Load does.
    glGenVertexArrays(1, &vao);
    CurrentGLState().BindVertexArray(vao);
    // BuildPart only ever raises reach, so it has to start from 0 before the first part.
    reach = 0.0f;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i)
        BuildPart(i, scene->mMeshes[i]);
    return LoadMaterials(scene, fileName, prepared);
}

void OpenAssetImportMesh::BuildPart(unsigned index, const aiMesh* mesh)
{
    ModelPart& part = parts[index];
    DeletePartBuffers(part);
    part.materialIndex = mesh->mMaterialIndex;

    // Each call multiplies on the right, so a vertex is scaled first, then turned about X, Y and Z
    // in that order. Changing the order of the calls changes the pose.
    glm::mat4 turn(1.0f);
    turn = glm::rotate(turn, rotationZ, glm::vec3(0.0f, 0.0f, 1.0f));
    turn = glm::rotate(turn, rotationY, glm::vec3(0.0f, 1.0f, 0.0f));
    turn = glm::rotate(turn, rotationX, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::mat4 place = glm::scale(turn, glm::vec3(scale));

    std::vector<MeshVertex> vertices(mesh->mNumVertices);
    const aiVector3D* uvs = mesh->HasTextureCoords(0) ? mesh->mTextureCoords[0] : nullptr;
    for (unsigned k = 0; k < mesh->mNumVertices; ++k) {
        const aiVector3D& p = mesh->mVertices[k];
        vertices[k].position = glm::vec3(place * glm::vec4(p.x, p.y, p.z, 1.0f));
        reach = std::max(reach, glm::length(vertices[k].position));
        // The import flips v and this flips it back: the stored v is the file's.
        const float u = uvs ? uvs[k].x : 0.0f;
        // Without texture coordinates every vertex ends up at (0, 1), since v is still flipped
        // below.
        const float v = uvs ? uvs[k].y : 0.0f;
        vertices[k].texCoord = glm::vec2(u, 1.0f - v);
        // Point and line meshes come without normals.
        if (mesh->mNormals) {
            const aiVector3D& n = mesh->mNormals[k];
            // Uses turn, not place, so the scale does not change the normal's length. With no
            // translation in turn, the w of 1 has no effect.
            vertices[k].normal = glm::vec3(turn * glm::vec4(n.x, n.y, n.z, 1.0f));
        }
    }

    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(mesh->mNumFaces) * 3);
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        // Points and lines survive triangulation; only triangles are drawn.
        if (face.mNumIndices != 3)
            continue;
        indices.insert(indices.end(), face.mIndices, face.mIndices + 3);
    }
    // Counted before welding, so WeldIdenticalVertices must leave the number of indices unchanged;
    // a draw would otherwise use the wrong count.
    part.indexCount = static_cast<uint32_t>(indices.size());
    WeldIdenticalVertices(vertices, indices);

    glGenBuffers(1, &part.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, part.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &part.ibo);
    // This binding is recorded in the vertex array BuildFromScene bound, so each part replaces the
    // last one's; DrawParts therefore binds the index buffer for every part.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, part.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
}

bool OpenAssetImportMesh::LoadMaterials(const aiScene* scene, const std::string& fileName, PreparedFiles* prepared)
{
    const std::string folder = ModelFolder(fileName);
    // One failed image makes the result false but does not stop the loop: the other materials are
    // still loaded, and the model can be drawn even though Load returns false.
    bool result = true;
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
        const aiMaterial* material = scene->mMaterials[i];
        textures[i].reset();

        std::string fullName;
        if (DiffuseTextureFile(material, folder, fullName)) {
            textures[i] = std::make_unique<CTexture>();
            if (textures[i]->Load(fullName, prepared)) {
                std::printf("Loaded texture '%s'\n", fullName.c_str());
            } else {
                platform::ShowMessageBox("Error loading mesh texture", fullName, platform::MessageIcon::Error);
                // Emptying the slot sends this material to the plain colour below, just like one
                // that names no image.
                textures[i].reset();
                result = false;
            }
        }

        if (!textures[i]) {
            // Black stays in place if the material has no diffuse colour. The bytes go in blue,
            // green, red order to match GL_BGR, so pure red is stored as 0, 0, 255.
            aiColor4D colour(0.0f, 0.0f, 0.0f, 0.0f);
            aiGetMaterialColor(material, AI_MATKEY_COLOR_DIFFUSE, &colour);
            // Padded to a whole row of four bytes, as uploads read rows.
            const unsigned char pixel[4] = {ColourByte(colour.b), ColourByte(colour.g), ColourByte(colour.r), 0};
            textures[i] = std::make_unique<CTexture>();
            textures[i]->CreateFromData(pixel, 1, 1, 24, GL_BGR, false);
            // Without mipmaps the default minification filter would want them.
            textures[i]->SetSamplerParameter(GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        }
    }
    return result;
}

void OpenAssetImportMesh::Draw()
{
    DrawParts(false, 1);
}

void OpenAssetImportMesh::DrawInstanced(int32_t instanceCount)
{
    DrawParts(true, instanceCount);
}

void OpenAssetImportMesh::DrawParts(bool instanced, int32_t instanceCount)
{
    // Covers a model never loaded, released, or left by a failed load.
    if (vao == 0)
        return;
    CurrentGLState().BindVertexArray(vao);
    for (const ModelPart& part : parts) {
        glBindBuffer(GL_ARRAY_BUFFER, part.vbo);
        Mesh::PointAttributes(MeshLayout::Interleaved, 0); // interleaved: the count does not matter
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, part.ibo);
        // The range test also rejects kNone. Without a texture to bind, unit 0 keeps what was
        // bound before.
        if (part.materialIndex < textures.size() && textures[part.materialIndex])
            textures[part.materialIndex]->Bind(0);
        const GLsizei count = static_cast<GLsizei>(part.indexCount);
        if (!instanced)
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        else
            glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, instanceCount);
        // All parts share one vertex array, and PointAttributes enables the attributes afresh for
        // the next one.
        Mesh::DisableAttributes();
    }
}
