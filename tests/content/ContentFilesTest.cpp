// Every content file the game opens is in the runtime tree under the exact
// name the game uses, together with the files those refer to (material
// libraries, model textures) and the font's licence.
#include "platform/NativePath.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ContentFiles, EveryFileTheGameReadsIsInTheRuntimeTree)
{
    const char* const files[] = {
        "resources\\skyboxes\\duskmoor1\\flipped\\duskmoor1_rt.jpg",
        "resources\\skyboxes\\duskmoor1\\flipped\\duskmoor1_lf.jpg",
        "resources\\skyboxes\\duskmoor1\\flipped\\duskmoor1_up.jpg",
        "resources\\skyboxes\\duskmoor1\\flipped\\duskmoor1_dn.jpg",
        "resources\\skyboxes\\duskmoor1\\flipped\\duskmoor1_bk.jpg",
        "resources\\skyboxes\\duskmoor1\\flipped\\duskmoor1_ft.jpg",
        "resources\\textures\\road.png",
        "resources\\textures\\Terrain\\map.png",
        "resources\\textures\\Terrain\\grassfloor01.jpg",
        "resources\\textures\\Terrain\\dirtpile01.jpg",
        "resources\\textures\\floaty.png",
        "resources\\textures\\rainDriplet.png",
        "resources\\models\\Car\\RetroCar.fbx",
        "resources\\models\\coin\\Coin.fbx",
        "resources\\models\\FinishLine\\Finish_Line.obj",
        "resources\\models\\FinishLine\\Finish_Line.mtl",
        "resources\\models\\StreetLight\\StreetLightV2.obj",
        "resources\\models\\StreetLight\\StreetLightV2.mtl",
        "resources\\Fonts\\BigSpace.ttf",
        "resources\\Fonts\\BigSpace-LICENSE.txt",
        "resources\\Audio\\Boing.wav",
        "resources\\Audio\\Lowroad.mp3",
    };
    for (const char* file : files) {
        const std::filesystem::path path = platform::NativePath(file);
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << file;
        EXPECT_GT(std::filesystem::file_size(path), 100u) << file;
    }
}
