// Mesh buffers in both layouts, what a draw leaves behind, what destruction
// deletes, and the staging vertex buffer.
#include "render/Mesh.h"
#include "render/ShaderProgram.h"
#include "render/VertexBuffer.h"

#include "RenderFixtures.h"
#include "support/Fakes.h"
#include "support/GLContext.h"

#include <cstring>

namespace {

// Uploads small meshes to GL and checks them from three sides: the bytes read back from the
// buffers, the pixels a draw leaves in an offscreen target, and the object names that survive
// destruction. One triangle serves as the common data, and a mesh is uploaded before it is drawn
// or read. The last test does the same for VertexBuffer, which collects bytes in memory and sends
// them in one upload.
std::vector<MeshVertex> Triangle()
{
    return {
        {{-0.8f, -0.8f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.8f, -0.8f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {{0.0f, 0.8f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f, 0.0f}},
    };
}

// Reads count elements from the start of the buffer, which must hold at least that many. The
// buffer stays bound to the target afterwards, and an element array buffer is also recorded in the
// vertex array bound at the time.
template <typename T>
std::vector<T> ReadBuffer(GLenum target, GLuint buffer, size_t count)
{
    std::vector<T> out(count);
    glBindBuffer(target, buffer);
    glGetBufferSubData(target, 0, static_cast<GLsizeiptr>(count * sizeof(T)), out.data());
    return out;
}

class MeshGL : public testsupport::GLTest {};

TEST_F(MeshGL, BuffersHoldVerticesInTheirLayout)
{
    const std::vector<MeshVertex> vertices = Triangle();
    // The second face runs backwards, so the order of the indices is checked as well as their
    // values.
    const std::vector<uint32_t> indices{0, 1, 2, 2, 1, 0};
    for (MeshLayout layout : {MeshLayout::Interleaved, MeshLayout::Separate}) {
        SCOPED_TRACE(static_cast<int>(layout));
        Mesh mesh(vertices, indices, layout);
        mesh.Upload();
        EXPECT_EQ(mesh.vertexCount, 3);
        EXPECT_EQ(mesh.IndexCount(), 6);
        // Three vertices of 8 floats: 3 * 32 = 96 bytes.
        EXPECT_EQ(mesh.vertexData.size(), 96u);

        const std::vector<float> floats = ReadBuffer<float>(GL_ARRAY_BUFFER, mesh.vbo, 24);
        std::vector<float> expected;
        if (layout == MeshLayout::Interleaved) {
            expected.resize(24);
            // Interleaved, the buffer is the memory of the MeshVertex array unchanged.
            std::memcpy(expected.data(), vertices.data(), 96);
        } else {
            // Separate, the attributes follow each other in blocks: positions from byte 0, texture
            // coordinates from 36, normals from 60, the end at 96.
            for (const MeshVertex& v : vertices)
                expected.insert(expected.end(), {v.position.x, v.position.y, v.position.z});
            ASSERT_EQ(expected.size() * 4, 12u * 3); // texture coordinates start at byte 12n
            for (const MeshVertex& v : vertices)
                expected.insert(expected.end(), {v.texCoord.x, v.texCoord.y});
            ASSERT_EQ(expected.size() * 4, 20u * 3); // normals start at byte 20n
            for (const MeshVertex& v : vertices)
                expected.insert(expected.end(), {v.normal.x, v.normal.y, v.normal.z});
        }
        EXPECT_EQ(floats, expected);
        // The copy in main memory is still there after the upload and has the same layout as the
        // buffer.
        EXPECT_EQ(std::memcmp(mesh.vertexData.data(), expected.data(), 96), 0);
        EXPECT_EQ(ReadBuffer<uint32_t>(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo, 6), indices);
    }
}

TEST_F(MeshGL, BothLayoutsDrawTheSamePicture)
{
    rendertest::TempFolder files;
    ShaderProgram program;
    ASSERT_TRUE(rendertest::BuildProgram(
        files, program, "m",
        "#version 430\nlayout(location = 0) in vec3 p;\nlayout(location = 1) in vec2 t;\n"
        "layout(location = 2) in vec3 n;\nout vec3 c;\n"
        "void main() { c = vec3(t, 0.0) + n * 0.5; gl_Position = vec4(p, 1.0); }\n",
        "#version 430\nin vec3 c;\nout vec4 colour;\nvoid main() { colour = vec4(c, 1.0); }\n"));

    std::vector<std::vector<uint8_t>> pictures;
    for (MeshLayout layout : {MeshLayout::Interleaved, MeshLayout::Separate}) {
        // Four indices: only the first, complete triangle is drawn.
        Mesh mesh(Triangle(), {0, 1, 2, 0}, layout);
        mesh.Upload();
        testsupport::OffscreenTarget target(32, 32);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // State set by an earlier test could hide the triangle, so depth testing is switched off
        // here.
        glDisable(GL_DEPTH_TEST);
        program.Use();
        mesh.Draw();

        GLint boundVao = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundVao);
        // Draw leaves the mesh's own vertex array bound, so code that follows must bind its own.
        EXPECT_EQ(static_cast<GLuint>(boundVao), mesh.vao);
        for (GLuint location = 0; location < 3; ++location) {
            // Starts at 1, so a query that writes nothing fails the check.
            GLint enabled = 1;
            glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
            EXPECT_EQ(enabled, 0) << location;
        }
        pictures.push_back(target.ReadPixels());
    }
    // The shader mixes position, texture coordinate and normal, so a wrong offset for one of them
    // in either layout changes the picture.
    EXPECT_EQ(pictures[0], pictures[1]);
    // Something was drawn: the centre is lit, a corner is not.
    const auto at = [&](int x, int y) { return pictures[0][(static_cast<size_t>(y) * 32 + x) * 4 + 1]; };
    // Offset 1 picks the green byte of the pixel.
    EXPECT_GT(at(16, 12), 0);
    EXPECT_EQ(at(1, 30), 0);
}

TEST_F(MeshGL, InstancedDrawCountsEveryInstance)
{
    Mesh mesh(Triangle(), {0, 1, 2}, MeshLayout::Interleaved);
    mesh.Upload();
    rendertest::TempFolder files;
    ShaderProgram program;
    ASSERT_TRUE(rendertest::BuildProgram(
        files, program, "i",
        "#version 430\nlayout(location = 0) in vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n",
        "#version 430\nout vec4 colour;\nvoid main() { colour = vec4(0.25); }\n"));

    testsupport::OffscreenTarget target(8, 8);
    // The instances are added onto the target, so it has to start at zero.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Adds each layer to what is there, which turns the brightness into a count of the instances
    // drawn.
    glBlendFunc(GL_ONE, GL_ONE);
    program.Use();
    mesh.DrawInstanced(3);
    glDisable(GL_BLEND);
    const std::vector<uint8_t> pixels = target.ReadPixels();
    // Red of pixel (4, 4): 3 * 0.25 * 255 is about 191, and the tolerance takes up the rounding of
    // each layer to 8 bits.
    EXPECT_NEAR(pixels[(4 * 8 + 4) * 4], 191, 2); // three layers of a quarter
}

TEST_F(MeshGL, DestroyingDeletesExactlyItsObjects)
{
    // A second mesh that stays alive shows that the destructor deletes no names but its own.
    auto kept = std::make_unique<Mesh>(Triangle(), std::vector<uint32_t>{0, 1, 2}, MeshLayout::Interleaved);
    kept->Upload();
    auto gone = std::make_unique<Mesh>(Triangle(), std::vector<uint32_t>{0, 1, 2}, MeshLayout::Separate);
    gone->Upload();
    // The names are copied out because the mesh that holds them is about to go.
    const GLuint vbo = gone->vbo, ibo = gone->ibo, vao = gone->vao;
    EXPECT_TRUE(glIsBuffer(vbo) && glIsBuffer(ibo) && glIsVertexArray(vao));
    // With no vertex array bound, the deletion is not mixed up with the current binding.
    glBindVertexArray(0);
    gone.reset();
    EXPECT_FALSE(glIsBuffer(vbo));
    EXPECT_FALSE(glIsBuffer(ibo));
    EXPECT_FALSE(glIsVertexArray(vao));
    EXPECT_TRUE(glIsBuffer(kept->vbo));
    EXPECT_TRUE(glIsBuffer(kept->ibo));
    EXPECT_TRUE(glIsVertexArray(kept->vao));
}

TEST_F(MeshGL, VertexBufferUploadsStagedBytesOnce)
{
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    VertexBuffer buffer;
    buffer.Create();
    buffer.Bind();
    const float first[3] = {1, 2, 3};
    const float second[2] = {4, 5};
    buffer.AddData(first, sizeof first);
    buffer.AddData(second, sizeof second);
    // The two pieces are appended in call order: 12 + 8 = 20 bytes.
    EXPECT_EQ(buffer.staging.size(), 20u);
    EXPECT_FALSE(buffer.uploaded);
    buffer.Upload(GL_STATIC_DRAW);
    EXPECT_TRUE(buffer.uploaded);
    // The upload empties the staging memory, so from here on the data is in the GL buffer only.
    EXPECT_TRUE(buffer.staging.empty());
    EXPECT_EQ(ReadBuffer<float>(GL_ARRAY_BUFFER, buffer.buffer, 5), (std::vector<float>{1, 2, 3, 4, 5}));
    GLint size = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 20);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
}

} // namespace
