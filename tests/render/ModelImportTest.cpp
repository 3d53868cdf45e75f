// Models read through assimp: the baked transform, texture paths relative to the
// model's folder, the colour textures of materials without an image, vertices
// without texture coordinates, faces that are not triangles, and broken files.
#include "render/MeshVertex.h"
#include "render/OpenAssetImportMesh.h"

#include "RenderFixtures.h"
#include "support/Fakes.h"
#include "support/GLContext.h"

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using rendertest::Rgba;
using rendertest::TempFolder;

// A scene of one mesh (the given positions, one triangle per three of them) and
// the given number of empty materials, as an importer would hand it over.
std::unique_ptr<aiScene> MakeScene(const std::vector<aiVector3D>& positions, unsigned materials = 1)
{
    // The scene owns what is hung into it: its destructor deletes the nodes, materials, meshes and
    // their arrays, so the plain new calls below need no delete.
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = new aiNode("root");
    scene->mRootNode->mNumMeshes = 1;
    // The root node refers to mesh 0; a mesh that no node names is not part of the node tree an
    // exporter or importer walks.
    scene->mRootNode->mMeshes = new unsigned[1]{0};
    scene->mNumMaterials = materials;
    scene->mMaterials = new aiMaterial*[materials];
    for (unsigned i = 0; i < materials; ++i)
        scene->mMaterials[i] = new aiMaterial();

    aiMesh* mesh = new aiMesh();
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = static_cast<unsigned>(positions.size());
    mesh->mVertices = new aiVector3D[positions.size()];
    mesh->mNormals = new aiVector3D[positions.size()];
    for (size_t i = 0; i < positions.size(); ++i) {
        mesh->mVertices[i] = positions[i];
        // All normals point along +z, so a test can tell how a rotation turned them.
        mesh->mNormals[i] = aiVector3D(0, 0, 1);
    }
    // Rounded down: positions left over after the last full three belong to no face.
    mesh->mNumFaces = static_cast<unsigned>(positions.size() / 3);
    mesh->mFaces = new aiFace[mesh->mNumFaces];
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        mesh->mFaces[f].mNumIndices = 3;
        // Faces share no vertices: face 1 takes 3, 4 and 5.
        mesh->mFaces[f].mIndices = new unsigned[3]{3 * f, 3 * f + 1, 3 * f + 2};
    }
    scene->mNumMeshes = 1;
    scene->mMeshes = new aiMesh*[1]{mesh};
    return scene;
}

// The corners of the part's triangles, in the order drawn: the vertex buffer
// itself holds each distinct record once, in an order of its own.
std::vector<MeshVertex> ReadCorners(const ModelPart& part)
{
    GLint bytes = 0;
    glBindBuffer(GL_ARRAY_BUFFER, part.vbo);
    // The number of distinct records is not known beforehand, so the size comes from GL and is
    // divided by the record size.
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    std::vector<MeshVertex> vertices(static_cast<size_t>(bytes) / sizeof(MeshVertex));
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    std::vector<uint32_t> indices(part.indexCount);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, part.ibo);
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                       indices.data());
    std::vector<MeshVertex> corners;
    // Following the indices undoes the sharing, giving one record per corner. The checked access
    // throws on an index beyond the buffer instead of reading stray memory.
    for (uint32_t index : indices)
        corners.push_back(vertices.at(index));
    return corners;
}

// The first texel of level 0. The whole level is read: the driver writes all
// of it, whatever room it is given.
Rgba TexelOf(const CTexture& texture)
{
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // At least one element, so that the first texel can be returned even if the level has no size.
    std::vector<Rgba> level(static_cast<size_t>(std::max(width * height, 1)));
    // GL converts to four channels and fills in alpha 255 for a texture stored without one.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    return level[0];
}

class ModelGL : public testsupport::GLTest {
protected:
    TempFolder folder;
    // Catches the message boxes, so that a test can check their number and text.
    testsupport::MessageRecorder recorder;
};

TEST_F(ModelGL, BakedTransformFromAsciiFbx)
{
    // One point on each axis, so the way of every axis through scale and rotation can be followed
    // on its own.
    const std::unique_ptr<aiScene> scene = MakeScene({{100, 0, 0}, {0, 100, 0}, {0, 0, 100}});
    Assimp::Exporter exporter;
    // Written as a real file, so that Load goes the whole way through the importer.
    ASSERT_EQ(exporter.Export(scene.get(), "fbxa", folder.Native("Car/shape.fbx")), AI_SUCCESS)
        << exporter.GetErrorString();

    OpenAssetImportMesh model;
    // Must be set before Load, as the transform is baked into the vertices: 100 * 0.03 = 3.
    model.scale = 0.03f;
    model.rotationX = -1.5707964f;
    ASSERT_TRUE(model.Load(folder.Game("Car\\shape.fbx")));
    EXPECT_TRUE(recorder.messages.empty());
    ASSERT_EQ(model.parts.size(), 1u);
    ASSERT_EQ(model.parts[0].indexCount, 3u);
    EXPECT_NE(model.vao, 0u);

    // Scaled first, then turned about x: z goes to y, y to -z.
    const std::vector<MeshVertex> vertices = ReadCorners(model.parts[0]);
    // (0, 100, 0) is scaled to (0, 3, 0) and turned by -90 degrees about x to (0, 0, -3); (0, 0,
    // 100) ends at (0, 3, 0).
    const glm::vec3 expected[3] = {{3, 0, 0}, {0, 0, -3}, {0, 3, 0}};
    for (const glm::vec3& want : expected) {
        bool found = false;
        // Searched in any order, since the way through the file need not keep the order of the
        // corners.
        for (const MeshVertex& v : vertices)
            found = found || glm::length(v.position - want) < 1e-4f;
        EXPECT_TRUE(found) << want.x << " " << want.y << " " << want.z;
    }
    for (const MeshVertex& v : vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f); // turned, not scaled
        // The normal (0, 0, 1) turns to +y, so its x stays zero.
        EXPECT_NEAR(v.normal.x, 0.0f, 1e-5f);
    }
}

TEST_F(ModelGL, TextureCoordinatesNormalsAndFaces)
{
    std::unique_ptr<aiScene> scene = MakeScene({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}});
    aiMesh* mesh = scene->mMeshes[0];
    // The second face becomes a line: skipped, not drawn, not asserted.
    delete[] mesh->mFaces[1].mIndices;
    mesh->mFaces[1].mNumIndices = 2;
    mesh->mFaces[1].mIndices = new unsigned[2]{3, 4};
    // One normal differs from the rest, so the turn about z below can be seen on it.
    mesh->mNormals[1] = aiVector3D(0, 1, 0);

    OpenAssetImportMesh plain;
    plain.rotationZ = 1.5707964f;
    plain.scale = 2.0f;
    // Takes the scene directly, without a file or the importer's own clean-up steps, so the line
    // reaches the mesh code as it is.
    ASSERT_TRUE(plain.BuildFromScene(scene.get(), "shape.fbx"));
    // Three, not five: the two indices of the line are left out.
    EXPECT_EQ(plain.parts[0].indexCount, 3u);
    EXPECT_EQ(plain.parts[0].materialIndex, 0u);
    std::vector<MeshVertex> vertices = ReadCorners(plain.parts[0]);
    ASSERT_EQ(vertices.size(), 3u);
    for (const MeshVertex& v : vertices)
        EXPECT_EQ(v.texCoord, glm::vec2(0, 1)); // no texture coordinates in the mesh
    EXPECT_NEAR(vertices[1].position.x, 0.0f, 1e-6f);
    // (1, 0, 0) is doubled to (2, 0, 0), and the quarter turn about z takes it to (0, 2, 0).
    EXPECT_NEAR(vertices[1].position.y, 2.0f, 1e-6f);
    // The normal (0, 1, 0) turns to (-1, 0, 0) and keeps its length in spite of the scale of 2.
    EXPECT_NEAR(vertices[1].normal.x, -1.0f, 1e-6f);

    // Six entries, one per vertex, as assimp's meshes need; the scene's mesh deletes the array.
    mesh->mTextureCoords[0] = new aiVector3D[6];
    mesh->mNumUVComponents[0] = 2;
    for (unsigned k = 0; k < 6; ++k)
        mesh->mTextureCoords[0][k] = aiVector3D(0.1f * k, 0.25f, 0);
    OpenAssetImportMesh textured;
    ASSERT_TRUE(textured.BuildFromScene(scene.get(), "shape.fbx"));
    vertices = ReadCorners(textured.parts[0]);
    ASSERT_EQ(vertices.size(), 3u);
    for (unsigned k = 0; k < 3; ++k)
        EXPECT_EQ(vertices[k].texCoord, glm::vec2(0.1f * k, 0.75f)) << k;
}

TEST_F(ModelGL, MaterialsWithoutImageGetTheirColour)
{
    std::unique_ptr<aiScene> scene = MakeScene({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 3);
    const aiColor4D orange(1.0f, 0.5f, 0.25f, 1.0f);
    scene->mMaterials[1]->AddProperty(&orange, 1, AI_MATKEY_COLOR_DIFFUSE);
    // Two channels lie outside 0 to 1 and have to be clamped before they become bytes, or they
    // would wrap around.
    const aiColor4D tooBright(2.0f, -1.0f, 0.999f, 1.0f);
    scene->mMaterials[2]->AddProperty(&tooBright, 1, AI_MATKEY_COLOR_DIFFUSE);

    OpenAssetImportMesh model;
    ASSERT_TRUE(model.BuildFromScene(scene.get(), "shape.fbx"));
    // One texture per material, though the mesh uses only the first.
    ASSERT_EQ(model.textures.size(), 3u);
    // Channels are cut off, not rounded: 0.5 * 255 = 127.5 gives 127, 0.25 gives 63 and 0.999
    // gives 254. A material without a colour becomes black.
    const Rgba expected[3] = {{0, 0, 0, 255}, {255, 127, 63, 255}, {255, 0, 254, 255}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(model.textures[i]);
        EXPECT_EQ(model.textures[i]->width, 1);
        EXPECT_EQ(model.textures[i]->bpp, 24);
        EXPECT_FALSE(model.textures[i]->mipmaps);
        EXPECT_EQ(TexelOf(*model.textures[i]), expected[i]);
        // Sampled without mipmaps, the filter must not ask for them.
        GLint minFilter = 0;
        glGetSamplerParameteriv(model.textures[i]->sampler, GL_TEXTURE_MIN_FILTER, &minFilter);
        // A filter that reads mipmaps would leave a texture with a single level incomplete, and it
        // would sample as black.
        EXPECT_EQ(minFilter, GL_LINEAR);
    }
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ModelGL, TexturesAreReadFromTheModelsFolder)
{
    // Three different channel values, so that swapped red and blue would show.
    ASSERT_TRUE(rendertest::WriteImage(folder.Native("models/Car/tex/a.png"), 2, 2, 24,
                                       std::vector<Rgba>(4, Rgba{9, 99, 199, 255}), FIF_PNG));
    rendertest::WriteSquareObj(folder, "models/Car/RetroCar.obj", "newmtl surface\nmap_Kd tex\\a.png\n");

    struct Case {
        std::string modelName, texturePrinted;
    };
    // The folder is the part of the name before the last backslash. The texture's own path is
    // joined to it with another backslash and printed in that form.
    const Case cases[] = {
        {folder.Game("models\\Car\\RetroCar.obj"), folder.Game("models\\Car") + "\\tex\\a.png"},
        // Without a backslash the folder is "."; slashes do not count.
        {"RetroCar.obj", ".\\tex\\a.png"},
        {"../Car/RetroCar.obj", ".\\tex\\a.png"},
    };
    const std::filesystem::path before = std::filesystem::current_path();
    // The names that resolve to \".\" are found from the current directory, so it has to be the
    // model's folder.
    std::filesystem::current_path(folder.Native("models/Car"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelName);
        OpenAssetImportMesh model;
        // Only the load is captured, so the comparison below covers exactly what it prints.
        testing::internal::CaptureStdout();
        const bool loaded = model.Load(c.modelName);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(loaded);
        EXPECT_EQ(printed, "Loaded texture '" + c.texturePrinted + "'\n");
        ASSERT_EQ(model.parts.size(), 1u);
        // The part's own index is used because the importer may add materials, so the texture need
        // not be in slot 0.
        const unsigned slot = model.parts[0].materialIndex;
        ASSERT_LT(slot, model.textures.size());
        ASSERT_TRUE(model.textures[slot]);
        EXPECT_EQ(model.textures[slot]->path, c.texturePrinted);
        EXPECT_EQ(TexelOf(*model.textures[slot]), (Rgba{9, 99, 199, 255}));
    }
    // The current directory belongs to the whole process; later tests expect the one from before.
    std::filesystem::current_path(before);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ModelGL, MissingTextureFallsBackToColour)
{
    rendertest::WriteSquareObj(folder, "m/square.obj", "newmtl surface\nKd 0 1 0\nmap_Kd gone.png\n");
    OpenAssetImportMesh model;
    testing::internal::CaptureStdout();
    // False reports the missing texture, not a useless model: the geometry is loaded all the same.
    EXPECT_FALSE(model.Load(folder.Game("m\\square.obj")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    const std::string fullName = folder.Game("m") + "\\gone.png";
    // Two boxes for one missing file: first the image reader's, then the model's with the full
    // name.
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].caption, "Error");
    EXPECT_EQ(recorder.messages[0].text, "Cannot load image\n" + fullName + "\n");
    EXPECT_EQ(recorder.messages[1].caption, "Error loading mesh texture");
    EXPECT_EQ(recorder.messages[1].text, fullName);
    EXPECT_EQ(recorder.messages[1].icon, platform::MessageIcon::Error);

    // Still complete: the part is there and its texture is the material's colour.
    ASSERT_EQ(model.parts.size(), 1u);
    // The square is two triangles, so 2 * 3 = 6 indices.
    EXPECT_EQ(model.parts[0].indexCount, 6u);
    const unsigned slot = model.parts[0].materialIndex;
    ASSERT_LT(slot, model.textures.size());
    ASSERT_TRUE(model.textures[slot]);
    // Kd 0 1 0 from the material, as bytes.
    EXPECT_EQ(TexelOf(*model.textures[slot]), (Rgba{0, 255, 0, 255}));
}

TEST_F(ModelGL, BrokenFileGivesBoxAndEmptyModel)
{
    folder.Write("broken.fbx", "; FBX 7.4.0 project file\nthis is not a model {{{\n");
    // A file that does not parse and one that does not exist must end the same way.
    for (const std::string& name : {folder.Game("broken.fbx"), folder.Game("absent.fbx")}) {
        SCOPED_TRACE(name);
        // The recorder lasts for the whole test, so it is emptied for the count of one box per
        // load.
        recorder.messages.clear();
        OpenAssetImportMesh model;
        EXPECT_FALSE(model.Load(name));
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].caption, "Error loading mesh model");
        EXPECT_FALSE(recorder.messages[0].text.empty());
        EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Error);
        EXPECT_TRUE(model.parts.empty());
        // A failed load leaves no vertex array behind, and zero is what the draws below have to
        // cope with.
        EXPECT_EQ(model.vao, 0u);
        model.Draw(); // draws nothing, raises no GL error
        model.DrawInstanced(4);
    }
}

TEST_F(ModelGL, DestroyingDeletesBuffersAndVertexArray)
{
    rendertest::WriteSquareObj(folder, "square.obj", "newmtl surface\nKd 1 0 0\n");
    auto model = std::make_unique<OpenAssetImportMesh>();
    ASSERT_TRUE(model->Load(folder.Game("square.obj")));
    // A copy, since the next Load replaces the parts and would leave a reference dangling.
    const ModelPart part = model->parts.at(0);
    const GLuint vao = model->vao;
    EXPECT_TRUE(glIsBuffer(part.vbo) && glIsBuffer(part.ibo) && glIsVertexArray(vao));

    // Loading again replaces the buffers instead of leaking them.
    ASSERT_TRUE(model->Load(folder.Game("square.obj")));
    EXPECT_FALSE(glIsVertexArray(vao));
    // Copied again, because the names are needed after the model is gone.
    const ModelPart reloaded = model->parts.at(0);
    // Unbound first, so the destructor runs with no vertex array of the model current.
    glBindVertexArray(0);
    model.reset();
    EXPECT_FALSE(glIsBuffer(reloaded.vbo));
    EXPECT_FALSE(glIsBuffer(reloaded.ibo));
}

} // namespace
