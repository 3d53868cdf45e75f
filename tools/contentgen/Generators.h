#pragma once
// The content generator's writers. Each writes its files under the resources
// root with the folder and file names the game reads, and returns false (after
// printing why) when a file could not be written or did not read back right.
#include <filesystem>
#include <string>

namespace gen {

using Root = std::filesystem::path;

bool WriteSkyBox(const Root& root);
bool WriteRoadTexture(const Root& root);
bool WriteTerrainTextures(const Root& root);
bool WriteFloatyTexture(const Root& root);
bool WriteRainDropTexture(const Root& root);
bool WriteCar(const Root& root);
bool WriteCoin(const Root& root);
bool WriteFinishLine(const Root& root);
bool WriteStreetLight(const Root& root);
bool WriteEffectSound(const Root& root);
bool WriteMusic(const Root& root);

// The menu icon (the coin) at the usual hicolor sizes: <theme root>/NxN/apps/<name>.png.
bool WriteIcons(const std::filesystem::path& themeRoot, const std::string& name);

} // namespace gen
