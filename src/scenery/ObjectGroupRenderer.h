#pragma once
// Many copies of one object, each with its own place, turn and scale, drawn with
// the basic-light program: with every light of the scene, or, lit by slots
// (LightBySlots), each copy with a size of that program for just the lights
// that reach it (LitCopy), which draws the same picture. The object is
// either a generated mesh with a texture (DrawTexturedMesh) or an imported
// model (DrawModel); `drawObject` draws it once with the uniforms already set.
#include "scenery/ObjectTransform.h"

#include <memory>
#include <vector>

class Camera;
class CTexture;
class LightSlotPrograms;
class MatrixStack;
class Mesh;
class OpenAssetImportMesh;
class ShaderProgram;

class ObjectGroupRenderer;
using DrawObjectFunction = void (*)(ObjectGroupRenderer& group);

void DrawTexturedMesh(ObjectGroupRenderer& group);
void DrawModel(ObjectGroupRenderer& group);

class ObjectGroupRenderer {
public:
    ObjectGroupRenderer(ShaderProgram* program, std::shared_ptr<Mesh> mesh, OpenAssetImportMesh* model,
                        std::shared_ptr<CTexture> texture, std::vector<ObjectTransform> transforms,
                        DrawObjectFunction drawObject);

    // From now on each copy is drawn with a size of `sizes` (the sizes of
    // `program`'s description) for the lights that reach it; sizes still
    // warming up are first drawn out of sight with the first copy.
    void LightBySlots(LightSlotPrograms& sizes);

    // Leaves the stack as it came; a group without copies only makes its program current.
    void Render(MatrixStack& stack, Camera& camera);

    ShaderProgram* program = nullptr;   // not owned
    std::shared_ptr<Mesh> mesh;         // may be empty
    OpenAssetImportMesh* model = nullptr; // not owned, may be null
    std::shared_ptr<CTexture> texture;  // may be empty
    std::vector<ObjectTransform> transforms;
    DrawObjectFunction drawObject = nullptr;
    LightSlotPrograms* slotPrograms = nullptr; // not owned; null: every copy with every light
    float lightReach = 0.0f; // how far the object reaches from a copy's place, unscaled
};
