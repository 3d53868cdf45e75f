#pragma once
// Writing models to disk and checking them by reading them back the way the
// game does (Assimp with triangulation, smooth normals and flipped v).
#include "MeshBuilder.h"

#include <filesystem>

namespace gen {

// ASCII FBX through Assimp's exporter: its binary FBX does not read back in
// the Assimp version the game uses.
bool ExportFbx(const Model& model, const std::filesystem::path& path);
// Wavefront OBJ with a material library of the given file name beside it.
bool WriteObj(const Model& model, const std::filesystem::path& path, const std::string& mtlName);
// Reads the file back and compares bounds, triangle counts, material colours
// and texture paths with the model; prints what differs.
bool VerifyModel(const Model& model, const std::filesystem::path& path);

} // namespace gen
