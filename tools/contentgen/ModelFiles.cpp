// FBX export through Assimp, a small OBJ/MTL writer and the read-back check.
// Texture paths are written relative to the model's folder, which is how the
// game resolves them.
#include "ModelFiles.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace gen {

namespace {

// Writes a model as FBX or OBJ and checks the result by importing it again. For FBX the model is
// copied into an Assimp scene, exported, and the text is then patched to hold a fixed time stamp;
// OBJ and its material file are printed directly. VerifyModel compares a written file with the
// model in memory, so it has to run after the export and after the textures are in place. Parts
// refer to materials by index in memory, but the check finds them by name, so names should be
// unique.
aiMaterial* ToAssimp(const Material& m)
{
    // The caller takes ownership; ExportFbx hands the material to the scene, whose destructor
    // deletes it.
    auto* material = new aiMaterial();
    aiString name(m.name);
    material->AddProperty(&name, AI_MATKEY_NAME);
    aiColor3D diffuse(m.diffuse.r, m.diffuse.g, m.diffuse.b);
    aiColor3D specular(m.specular.r, m.specular.g, m.specular.b);
    // Ambient is derived as 0.3 of diffuse, the same factor WriteObj uses for Ka.
    aiColor3D ambient(m.diffuse.r * 0.3f, m.diffuse.g * 0.3f, m.diffuse.b * 0.3f);
    material->AddProperty(&diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
    material->AddProperty(&specular, 1, AI_MATKEY_COLOR_SPECULAR);
    material->AddProperty(&ambient, 1, AI_MATKEY_COLOR_AMBIENT);
    material->AddProperty(&m.shininess, 1, AI_MATKEY_SHININESS);
    // Without a texture no property is added, and VerifyModel then reads the name back as empty.
    if (!m.texture.empty()) {
        aiString texture(m.texture);
        material->AddProperty(&texture, AI_MATKEY_TEXTURE_DIFFUSE(0));
    }
    return material;
}

// Copies a part into a new mesh that the caller owns. Normals and texture coordinates must be as
// many as the positions, because one loop reads all three by the same index.
aiMesh* ToAssimp(const MeshPart& part)
{
    auto* mesh = new aiMesh();
    mesh->mName = aiString(part.name);
    mesh->mMaterialIndex = part.material;
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    unsigned n = static_cast<unsigned>(part.positions.size());
    mesh->mNumVertices = n;
    // These arrays must come from new[], since the aiMesh destructor releases them with delete[].
    mesh->mVertices = new aiVector3D[n];
    mesh->mNormals = new aiVector3D[n];
    mesh->mTextureCoords[0] = new aiVector3D[n];
    // Assimp stores texture coordinates as 3D vectors; the count of 2 marks the third component as
    // unused.
    mesh->mNumUVComponents[0] = 2;
    for (unsigned i = 0; i < n; ++i) {
        mesh->mVertices[i] = aiVector3D(part.positions[i].x, part.positions[i].y, part.positions[i].z);
        mesh->mNormals[i] = aiVector3D(part.normals[i].x, part.normals[i].y, part.normals[i].z);
        mesh->mTextureCoords[0][i] = aiVector3D(part.uvs[i].x, part.uvs[i].y, 0.0f);
    }
    unsigned faces = static_cast<unsigned>(part.indices.size() / 3);
    mesh->mNumFaces = faces;
    mesh->mFaces = new aiFace[faces];
    for (unsigned f = 0; f < faces; ++f) {
        mesh->mFaces[f].mNumIndices = 3;
        // Each face owns its index array, which the aiFace destructor frees.
        mesh->mFaces[f].mIndices = new unsigned[3]{part.indices[3 * f], part.indices[3 * f + 1], part.indices[3 * f + 2]};
    }
    return mesh;
}

// The exporter stamps the file with the time of writing; a fixed stamp keeps
// the build reproducible.
bool FixTimeStamp(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Closed before the same path is opened again for writing below.
    in.close();
    std::string fixed = text.str();
    const char* const fields[] = {"Year", "Month", "Day", "Hour", "Minute", "Second", "Millisecond"};
    const char* const values[] = {"2024", "1", "1", "0", "0", "0", "0"};
    size_t block = fixed.find("CreationTimeStamp:");
    // With no stamp there is nothing to fix, so the file stays untouched and this counts as
    // success.
    if (block == std::string::npos)
        return true;
    // The closing brace bounds the search, so fields of the same name later in the file are left
    // alone.
    size_t end = fixed.find('}', block);
    for (int i = 0; i < 7; ++i) {
        // The leading tab and the colon make the key match a whole field name.
        std::string key = std::string("\t") + fields[i] + ": ";
        size_t at = fixed.find(key, block);
        if (at == std::string::npos || at > end)
            continue;
        at += key.size();
        // Only the run of digits is replaced, so the rest of the line survives.
        size_t digits = fixed.find_first_not_of("0123456789", at);
        fixed.replace(at, digits - at, values[i]);
        // A replacement can change the length: a month of 12 becoming 1 moves the brace one
        // character to the left, so its position is looked up again.
        end = fixed.find('}', block);
    }
    std::ofstream out(path, std::ios::trunc);
    out << fixed;
    return static_cast<bool>(out);
}

} // namespace

bool ExportFbx(const Model& model, const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // The scene owns everything attached to it below, so nodes, meshes and materials are freed on
    // success and on failure alike.
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = new aiNode("RootNode");
    scene->mNumMaterials = static_cast<unsigned>(model.materials.size());
    // Material order is kept, because each mesh stores its material as an index into this array.
    scene->mMaterials = new aiMaterial*[scene->mNumMaterials];
    for (unsigned i = 0; i < scene->mNumMaterials; ++i)
        scene->mMaterials[i] = ToAssimp(model.materials[i]);
    scene->mNumMeshes = static_cast<unsigned>(model.parts.size());
    scene->mMeshes = new aiMesh*[scene->mNumMeshes];
    // One child node per part, so each keeps its name in the file.
    scene->mRootNode->mNumChildren = scene->mNumMeshes;
    scene->mRootNode->mChildren = new aiNode*[scene->mNumMeshes];
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        scene->mMeshes[i] = ToAssimp(model.parts[i]);
        aiNode* node = new aiNode(model.parts[i].name);
        node->mParent = scene->mRootNode;
        node->mNumMeshes = 1;
        // Node i draws mesh i, which relies on meshes and children following the same order.
        node->mMeshes = new unsigned[1]{i};
        scene->mRootNode->mChildren[i] = node;
    }
    Assimp::Exporter exporter;
    // The format id fbxa selects Assimp's ASCII FBX writer, whose text output is what lets
    // FixTimeStamp edit the file.
    if (exporter.Export(scene.get(), "fbxa", path.string()) != aiReturn_SUCCESS) {
        std::fprintf(stderr, "contentgen: FBX export of %s failed: %s\n", path.string().c_str(),
                     exporter.GetErrorString());
        return false;
    }
    return FixTimeStamp(path);
}

bool WriteObj(const Model& model, const std::filesystem::path& path, const std::string& mtlName)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // The material file goes beside the OBJ, because mtllib below names it without a folder.
    std::ofstream mtl(path.parent_path() / mtlName);
    for (const Material& m : model.materials) {
        char line[512];
        // snprintf stays within the 512 bytes and cuts off what does not fit, so material names
        // must be short.
        std::snprintf(line, sizeof line,
                      "newmtl %s\nKa %.4f %.4f %.4f\nKd %.4f %.4f %.4f\nKs %.4f %.4f %.4f\nNs %.1f\nd 1\nillum 2\n",
                      m.name.c_str(), m.diffuse.r * 0.3f, m.diffuse.g * 0.3f, m.diffuse.b * 0.3f, m.diffuse.r,
                      m.diffuse.g, m.diffuse.b, m.specular.r, m.specular.g, m.specular.b, m.shininess);
        mtl << line;
        // The texture name is written straight to the stream and so is not bound by the buffer
        // size.
        if (!m.texture.empty())
            mtl << "map_Kd " << m.texture << "\n";
        mtl << "\n";
    }
    std::ofstream obj(path);
    obj << "# Made by the Rainlap content generator\nmtllib " << mtlName << "\n";
    // OBJ numbers vertices from 1 and counts on through the whole file, not per object.
    size_t base = 1;
    char line[160];
    for (const MeshPart& part : model.parts) {
        obj << "o " << part.name << "\n";
        for (const glm::vec3& p : part.positions) {
            std::snprintf(line, sizeof line, "v %.5f %.5f %.5f\n", p.x, p.y, p.z);
            obj << line;
        }
        for (const glm::vec2& t : part.uvs) {
            std::snprintf(line, sizeof line, "vt %.5f %.5f\n", t.x, t.y);
            obj << line;
        }
        for (const glm::vec3& n : part.normals) {
            std::snprintf(line, sizeof line, "vn %.4f %.4f %.4f\n", n.x, n.y, n.z);
            obj << line;
        }
        // The name must match a newmtl entry, so part.material has to be a valid index into the
        // model's materials.
        obj << "usemtl " << model.materials[part.material].name << "\n";
        for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
            obj << "f";
            for (int k = 0; k < 3; ++k) {
                // If the first part has 24 vertices, index 0 of the second part is written as 25.
                size_t v = base + part.indices[i + k];
                // One number serves position, texture coordinate and normal, since each part
                // writes equally many of all three.
                obj << ' ' << v << '/' << v << '/' << v;
            }
            obj << "\n";
        }
        // Moved on after the faces, which still need the base of their own part.
        base += part.positions.size();
    }
    // A stream keeps its error state, so this one test also covers a file that did not open and
    // earlier failed writes.
    return static_cast<bool>(obj) && static_cast<bool>(mtl);
}

bool VerifyModel(const Model& model, const std::filesystem::path& path)
{
    Assimp::Importer importer;
    // The importer owns the returned scene, so it must outlive all uses of it below.
    const aiScene* scene = importer.ReadFile(path.string(), aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_FlipUVs);
    std::string name = path.string();
    if (!scene) {
        std::fprintf(stderr, "contentgen: %s does not read back: %s\n", name.c_str(), importer.GetErrorString());
        return false;
    }
    // Later differences only clear this flag, so one run reports all of them instead of stopping
    // at the first.
    bool ok = true;
    glm::vec3 lo(1e30f), hi(-1e30f);
    size_t triangles = 0, expectedTriangles = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        triangles += mesh->mNumFaces;
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            // Vertices are compared as stored in the mesh, without node transforms. ExportFbx
            // leaves its nodes at the identity, so both sides are in the same space.
            glm::vec3 p(mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    for (const MeshPart& part : model.parts)
        expectedTriangles += part.indices.size() / 3;
    glm::vec3 wantLo, wantHi;
    model.Bounds(wantLo, wantHi);
    // The tolerance follows the model's size, at a thousandth of the bounding box diagonal: a
    // diagonal of 5 allows 0.005.
    float tolerance = 1e-3f * glm::length(wantHi - wantLo);
    if (glm::length(lo - wantLo) > tolerance || glm::length(hi - wantHi) > tolerance) {
        std::fprintf(stderr, "contentgen: %s bounds (%g %g %g)-(%g %g %g), expected (%g %g %g)-(%g %g %g)\n",
                     name.c_str(), lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, wantLo.x, wantLo.y, wantLo.z, wantHi.x,
                     wantHi.y, wantHi.z);
        ok = false;
    }
    if (triangles != expectedTriangles) {
        std::fprintf(stderr, "contentgen: %s has %zu triangles, expected %zu\n", name.c_str(), triangles, expectedTriangles);
        ok = false;
    }
    for (const Material& want : model.materials) {
        const aiMaterial* found = nullptr;
        // Materials are matched by name because an importer may reorder them or add its own; the
        // first match is used.
        for (unsigned i = 0; i < scene->mNumMaterials && !found; ++i) {
            aiString matName;
            if (scene->mMaterials[i]->Get(AI_MATKEY_NAME, matName) == AI_SUCCESS && want.name == matName.C_Str())
                found = scene->mMaterials[i];
        }
        if (!found) {
            std::fprintf(stderr, "contentgen: %s lost material %s\n", name.c_str(), want.name.c_str());
            ok = false;
            // Without a match there is no colour or texture to compare, so the next material
            // follows.
            continue;
        }
        aiColor4D colour(0, 0, 0, 0);
        aiGetMaterialColor(found, AI_MATKEY_COLOR_DIFFUSE, &colour);
        // The margin of 0.01 is well above the rounding to four decimals in the material file.
        if (std::abs(colour.r - want.diffuse.r) > 0.01f || std::abs(colour.g - want.diffuse.g) > 0.01f ||
            std::abs(colour.b - want.diffuse.b) > 0.01f) {
            std::fprintf(stderr, "contentgen: %s material %s diffuse (%g %g %g), expected (%g %g %g)\n", name.c_str(),
                         want.name.c_str(), colour.r, colour.g, colour.b, want.diffuse.r, want.diffuse.g, want.diffuse.b);
            ok = false;
        }
        aiString texture;
        bool hasTexture = aiGetMaterialTextureCount(found, aiTextureType_DIFFUSE) > 0 &&
                          aiGetMaterialTexture(found, aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS;
        std::string got = hasTexture ? texture.C_Str() : "";
        // This catches a lost texture as well as one the model does not have.
        if (got != want.texture) {
            std::fprintf(stderr, "contentgen: %s material %s texture '%s', expected '%s'\n", name.c_str(),
                         want.name.c_str(), got.c_str(), want.texture.c_str());
            ok = false;
        }
        // Looked up from the model's folder, so the texture must already have been written there.
        if (!want.texture.empty() && !std::filesystem::exists(path.parent_path() / want.texture)) {
            std::fprintf(stderr, "contentgen: %s texture %s is missing\n", name.c_str(), want.texture.c_str());
            ok = false;
        }
    }
    return ok;
}

} // namespace gen
