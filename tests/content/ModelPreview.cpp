// Read-back of loaded models and the software preview renderer: perspective
// projection, z-buffer, perspective-correct texture coordinates, back faces
// culled as the game culls them.
#include "ModelPreview.h"

#include "render/MeshVertex.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace contenttest {

namespace {

// Nearest-texel lookup that repeats the texture by keeping the fraction: u = -0.25 reads at 0.75.
// The upper clamp is needed because a tiny negative u can round to exactly 1 after the
// subtraction.
glm::vec3 Sample(const PreviewTexture& t, glm::vec2 uv)
{
    float u = uv.x - std::floor(uv.x), v = uv.y - std::floor(uv.y);
    int x = std::min(static_cast<int>(u * t.width), t.width - 1);
    int y = std::min(static_cast<int>(v * t.height), t.height - 1);
    return t.texels[static_cast<size_t>(y) * t.width + x];
}

// Copies mip level 0 back from GL, taking the size from GL too. It needs a current context and
// leaves the texture bound.
PreviewTexture ReadTexture(const CTexture& texture)
{
    PreviewTexture t;
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.height);
    // The storage must exist before glGetTexImage writes into it. A glm::vec3 is three packed
    // floats, matching GL_RGB with GL_FLOAT.
    t.texels.resize(static_cast<size_t>(t.width) * t.height);
    // A row is 12 bytes per texel and so a multiple of 4 at any width, which means GL adds no
    // padding between rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_FLOAT, t.texels.data());
    return t;
}

} // namespace

// A model without vertices leaves lo at 1e30 and hi at -1e30, an inverted box.
void PreviewModel::Bounds(glm::vec3& lo, glm::vec3& hi) const
{
    lo = glm::vec3(1e30f);
    hi = glm::vec3(-1e30f);
    for (const PreviewPart& part : parts)
        for (const glm::vec3& p : part.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
}

// Joins the vertices of every part with exactly this material name, in part order; the result is
// empty if there is none.
std::vector<glm::vec3> PreviewModel::PositionsOf(const std::string& material) const
{
    std::vector<glm::vec3> all;
    for (const PreviewPart& part : parts)
        if (part.material == material)
            all.insert(all.end(), part.positions.begin(), part.positions.end());
    return all;
}

// Needs the GL context that holds the model's buffers. materialNames must be in the model's
// material order, since parts look their names up by materialIndex.
PreviewModel ReadBack(const OpenAssetImportMesh& model, const std::vector<std::string>& materialNames)
{
    PreviewModel preview;
    // Maps a material index to a slot in preview.textures, with -1 for none. If only the first of
    // three textures is null, this becomes -1, 0, 1.
    std::vector<int> textureOf(model.textures.size(), -1);
    for (size_t i = 0; i < model.textures.size(); ++i)
        if (model.textures[i]) {
            textureOf[i] = static_cast<int>(preview.textures.size());
            preview.textures.push_back(ReadTexture(*model.textures[i]));
        }
    // GL stores the element buffer binding in the vertex array object, so one is bound before the
    // index buffers are. Afterwards the model's vertex array keeps the last part's index buffer as
    // its binding.
    glBindVertexArray(model.vao);
    for (const ModelPart& source : model.parts) {
        PreviewPart part;
        if (source.materialIndex < textureOf.size())
            part.texture = textureOf[source.materialIndex];
        if (source.materialIndex < materialNames.size())
            part.material = materialNames[source.materialIndex];
        GLint bytes = 0;
        glBindBuffer(GL_ARRAY_BUFFER, source.vbo);
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
        // The vertex count follows from the buffer's byte size, so the whole buffer is read,
        // including vertices that no index uses.
        std::vector<MeshVertex> vertices(static_cast<size_t>(bytes) / sizeof(MeshVertex));
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
        for (const MeshVertex& v : vertices) {
            part.positions.push_back(v.position);
            part.normals.push_back(v.normal);
            part.uvs.push_back(v.texCoord);
        }
        // Sized first because GL writes straight into it; each index takes 4 bytes.
        part.indices.resize(source.indexCount);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, source.ibo);
        glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(source.indexCount * 4), part.indices.data());
        preview.parts.push_back(std::move(part));
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return preview;
}

// Writes colour only and drops alpha. Returns false if FreeImage can't save the file.
bool Picture::SavePng(const std::string& path) const
{
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    for (int y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            // Shading can go up to 1.1, which wouldn't fit a byte without the clamp. Adding 0.5
            // below rounds to nearest, so 0.5 becomes 128.
            glm::vec4 c = glm::clamp(pixels[static_cast<size_t>(y) * width + x], 0.0f, 1.0f);
            line[3 * x + FI_RGBA_RED] = static_cast<BYTE>(c.r * 255.0f + 0.5f);
            line[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>(c.g * 255.0f + 0.5f);
            line[3 * x + FI_RGBA_BLUE] = static_cast<BYTE>(c.b * 255.0f + 0.5f);
        }
    }
    // The output folder may not exist yet, and it must before the file is written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    bool ok = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0) != 0;
    FreeImage_Unload(bitmap);
    return ok;
}

// Draws each triangle into a picture whose pixels start as a background with alpha 0 and get alpha
// 1 where the model covers them; Coverage counts on this. The view must not run straight up or
// down, as y is the up direction.
Picture RenderPreview(const PreviewModel& model, glm::vec3 eye, glm::vec3 target, int width, int height,
                      float fovDegrees)
{
    Picture picture{width, height, std::vector<glm::vec4>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels[static_cast<size_t>(y) * width + x] =
                glm::vec4(glm::mix(glm::vec3(0.36f, 0.34f, 0.42f), glm::vec3(0.16f, 0.16f, 0.22f),
                                   static_cast<float>(y) / height), 0.0f);
    // Holds the distance in front of the eye per pixel, starting farther away than any model.
    std::vector<float> depth(static_cast<size_t>(width) * height, 1e30f);
    glm::mat4 view = glm::lookAt(eye, target, glm::vec3(0, 1, 0));
    glm::mat4 proj = glm::perspective(glm::radians(fovDegrees), static_cast<float>(width) / height, 0.01f, 1000.0f);
    glm::mat4 clip = proj * view;
    const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.8f, 0.5f));
    for (const PreviewPart& part : model.parts) {
        const PreviewTexture* texture = part.texture >= 0 ? &model.textures[part.texture] : nullptr;
        for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
            glm::vec4 c[3];
            glm::vec3 s[3];
            bool behind = false;
            for (int k = 0; k < 3; ++k) {
                c[k] = clip * glm::vec4(part.positions[part.indices[i + k]], 1.0f);
                if (c[k].w <= 0.01f)
                    behind = true;
                // x and y are pixels with row 0 at the top: at a width of 100, the middle of the
                // view lands on x 50. The third value keeps w, the distance along the view, for
                // the depth test and the weights.
                s[k] = glm::vec3((c[k].x / c[k].w * 0.5f + 0.5f) * width, (0.5f - c[k].y / c[k].w * 0.5f) * height, c[k].w);
            }
            // There is no clipping, so a triangle with a corner at or behind the eye is dropped
            // whole. RenderViews keeps its eye well outside the model, where this doesn't happen.
            if (behind)
                continue;
            // Screen y runs down, so a counter-clockwise triangle has negative area here.
            float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
            // Also drops triangles of zero area, which the weights below would divide by.
            if (area >= 0.0f)
                continue;
            // The box is cut to the picture. For a triangle wholly outside, the start passes the
            // end and the loops don't run.
            int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
            int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
            int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
            int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    glm::vec2 p(x + 0.5f, y + 0.5f);
                    // Each weight is a sub-triangle's area over the whole one. Both are negative
                    // for a point inside, so the weights come out positive, and w0 is 1 at corner
                    // 0.
                    float w0 = ((s[1].x - p.x) * (s[2].y - p.y) - (s[2].x - p.x) * (s[1].y - p.y)) / area;
                    float w1 = ((s[2].x - p.x) * (s[0].y - p.y) - (s[0].x - p.x) * (s[2].y - p.y)) / area;
                    float w2 = 1.0f - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0)
                        continue;
                    // Perspective-correct weights.
                    glm::vec3 b(w0 / s[0].z, w1 / s[1].z, w2 / s[2].z);
                    // 1/w runs linearly across the screen, so its interpolated sum gives the true
                    // distance. Halfway between corners at distance 1 and 3 the weights become
                    // 0.75 and 0.25, and z is 1.5.
                    float sum = b.x + b.y + b.z;
                    b /= sum;
                    float z = 1.0f / sum;
                    size_t at = static_cast<size_t>(y) * width + x;
                    // At equal distance the triangle drawn first stays.
                    if (z >= depth[at])
                        continue;
                    depth[at] = z;
                    const uint32_t* idx = &part.indices[i];
                    // Blending unit normals shortens them, so the result is brought back to length
                    // 1 for the dot product.
                    glm::vec3 normal = glm::normalize(b.x * part.normals[idx[0]] + b.y * part.normals[idx[1]] +
                                                      b.z * part.normals[idx[2]]);
                    glm::vec2 uv = b.x * part.uvs[idx[0]] + b.y * part.uvs[idx[1]] + b.z * part.uvs[idx[2]];
                    // A part without a texture is drawn in magenta, so it stands out.
                    glm::vec3 albedo = texture ? Sample(*texture, uv) : glm::vec3(1.0f, 0.0f, 1.0f);
                    float lambert = std::max(glm::dot(normal, light), 0.0f);
                    // Brightness runs from 0.35 facing away from the light to 1.1 facing it.
                    picture.pixels[at] = glm::vec4(albedo * (0.35f + 0.75f * lambert), 1.0f);
                }
        }
    }
    return picture;
}

// Share of pixels the model covers, told from the background by alpha. The picture needs at least
// one pixel.
float Picture::Coverage() const
{
    size_t covered = 0;
    for (const glm::vec4& p : pixels)
        covered += p.a > 0.5f ? 1 : 0;
    return static_cast<float>(covered) / static_cast<float>(pixels.size());
}

// Places the pictures from left to right with their tops aligned: 200x100 and 100x150 give
// 300x150. The space under a shorter one stays background and counts as uncovered.
Picture Picture::Beside(const std::vector<Picture>& pictures)
{
    Picture all{0, 0, {}};
    for (const Picture& p : pictures) {
        all.width += p.width;
        all.height = std::max(all.height, p.height);
    }
    all.pixels.assign(static_cast<size_t>(all.width) * all.height, glm::vec4(0.16f, 0.16f, 0.22f, 0.0f));
    int left = 0;
    for (const Picture& p : pictures) {
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                all.pixels[static_cast<size_t>(y) * all.width + left + x] = p.pixels[static_cast<size_t>(y) * p.width + x];
        left += p.width;
    }
    return all;
}

// Draws one square view per direction and joins them in that order. Directions may have any length
// but zero, as they are normalised.
Picture RenderViews(const PreviewModel& model, const std::vector<glm::vec3>& directions, int size)
{
    glm::vec3 lo, hi;
    model.Bounds(lo, hi);
    glm::vec3 centre = (lo + hi) * 0.5f;
    // The distance grows with the model, so large and small ones fill their views alike: a
    // diagonal of 4 puts the eye 6.8 from the centre.
    float reach = glm::length(hi - lo) * 1.7f;
    std::vector<Picture> views;
    for (const glm::vec3& d : directions)
        views.push_back(RenderPreview(model, centre + glm::normalize(d) * reach, centre, size, size));
    return Picture::Beside(views);
}

} // namespace contenttest
