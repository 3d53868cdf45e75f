#include "gameplay/GhostLap.h"

#include "gameplay/FrameSteps.h"
#include "gameplay/LapPlayback.h"
#include "gameplay/PlayerController.h"
#include "lighting/LightRegistry.h"
#include "platform/Keyboard.h"
#include "track/Path.h"

#include <algorithm>

GhostLap::GhostLap(const LapRecording& lap, std::shared_ptr<Path> path)
{
    const platform::InputMemory input = platform::RememberInput();
    const std::size_t sceneSpotLights = spotLights.size();
    {
        PlayerController car(path, nullptr, nullptr, nullptr);
        // The car's lamps only follow it; they must not light the scene.
        spotLights.resize(sceneSpotLights);
        const auto pastTheEnd = [&car, &path] { return path && car.distance > path->TotalLength(); };

        LapPlayback playback(lap);
        ends.reserve(lap.frames.size() + 1);
        double lapMs = 0.0;
        ends.push_back(FrameEnd{lapMs, Pose{car.distance, car.lateralOffset}});
        while (const std::optional<float> frameMs = playback.NextFrame()) {
            // As the game does: a car that passed the end in the frame before
            // has finished, and the frame moves nothing.
            if (pastTheEnd())
                break;
            platform::NextInputFrame();
            lapMs += *frameMs;
            FrameSteps(*frameMs).Drive(car, [&pastTheEnd] { return !pastTheEnd(); });
            ends.push_back(FrameEnd{lapMs, Pose{car.distance, car.lateralOffset}});
        }
    }
    platform::RestoreInput(input);
}

std::optional<GhostLap::Pose> GhostLap::At(double lapMs) const
{
    if (lapMs > ends.back().lapMs)
        return std::nullopt;
    // A time that is not a number stands at the start too, never between frames.
    if (!(lapMs > 0.0))
        return ends.front().pose;
    const auto after = std::lower_bound(ends.begin(), ends.end(), lapMs,
                                        [](const FrameEnd& end, double ms) { return end.lapMs < ms; });
    if (after->lapMs == lapMs)
        return after->pose;
    const FrameEnd& before = *(after - 1);
    const float share = static_cast<float>((lapMs - before.lapMs) / (after->lapMs - before.lapMs));
    return Pose{before.pose.distance + share * (after->pose.distance - before.pose.distance),
                before.pose.lateralOffset + share * (after->pose.lateralOffset - before.pose.lateralOffset)};
}
