#pragma once
// How the 3D scene is drawn. `Full` draws it at the frame's own size. `Auto`
// lets a software renderer draw it smaller and scale it up, so the frame keeps
// its budget; on a hardware driver it behaves as `Full` while frames keep up.
#include <optional>
#include <string_view>

enum class RenderQuality { Auto, Full };

// The word the settings file and the command line use for each value.
inline const char* RenderQualityName(RenderQuality quality)
{
    return quality == RenderQuality::Full ? "full" : "auto";
}

inline std::optional<RenderQuality> ParseRenderQuality(std::string_view word)
{
    if (word == "auto")
        return RenderQuality::Auto;
    if (word == "full")
        return RenderQuality::Full;
    return std::nullopt;
}
