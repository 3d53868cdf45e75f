#pragma once
// What the player chooses and the game keeps between runs. Plain data: the
// settings file reads and writes it, the pause menu changes it.
#include "platform/ButtonBindings.h"
#include "platform/KeyBindings.h"
#include "render/RenderQuality.h"

#include <string>

struct Settings {
    // The text's language: "" or "system" follow the system, a code such as
    // "de" names one (LanguageChoice). Kept as the file has it; the game never changes it.
    std::string language;
    int musicVolume = 100;   // 0 to 100
    int effectsVolume = 100; // 0 to 100
    bool fullScreen = false;
    RenderQuality quality = RenderQuality::Auto;
    bool ghost = true;       // the best lap's car drawn beside the player's
    std::string course = "original"; // the id of the course last raced
    platform::KeyBindings keys;      // the player's keys for the actions
    platform::ButtonBindings buttons; // and their controller buttons

    bool operator==(const Settings&) const = default;
};
