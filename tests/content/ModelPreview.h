#pragma once
// Looking at the generated models as the game holds them: the vertices,
// indices and textures of an OpenAssetImportMesh are read back from GL, and a
// small software rasteriser draws them with a plain lambert light into a
// picture that can be saved as PNG for a person to look at.
#include "render/OpenAssetImportMesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace contenttest {

struct PreviewTexture {
    int width = 0, height = 0;
    std::vector<glm::vec3> texels; // bottom row first, as uploaded
};

struct PreviewPart {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
    int texture = -1; // index into PreviewModel::textures
    std::string material;
};

struct PreviewModel {
    std::vector<PreviewPart> parts;
    std::vector<PreviewTexture> textures;
    void Bounds(glm::vec3& lo, glm::vec3& hi) const;
    // Every vertex of the parts drawn with the named material.
    std::vector<glm::vec3> PositionsOf(const std::string& material) const;
};

// Needs the GL context the model was loaded in. `materialNames` names the
// model's material slots in order (the loader keeps no names).
PreviewModel ReadBack(const OpenAssetImportMesh& model, const std::vector<std::string>& materialNames);

struct Picture {
    int width, height;
    std::vector<glm::vec4> pixels; // top row first; alpha 1 where the model covers
    bool SavePng(const std::string& path) const;
    float Coverage() const;
    // Side by side, top-aligned.
    static Picture Beside(const std::vector<Picture>& pictures);
};

// The model seen from `eye` looking at `target` (y up), on a dusk-grey background.
Picture RenderPreview(const PreviewModel& model, glm::vec3 eye, glm::vec3 target, int width, int height,
                      float fovDegrees = 35.0f);
// Views from the given directions at a distance that frames the whole model.
Picture RenderViews(const PreviewModel& model, const std::vector<glm::vec3>& directions, int size = 320);

} // namespace contenttest
