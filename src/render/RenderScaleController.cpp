#include "render/RenderScaleController.h"

#include <algorithm>
#include <cmath>

void RenderScaleController::Reset(float scale, ShadingLevel startLevel)
{
    const float clamped = std::clamp(scale, kFloor, kCeiling);
    step = static_cast<int>(std::lround((clamped - kFloor) / kStep));
    level = startLevel;
    raceStart = 0.0f;
    upWait = kFirstUpWait;
    lastStepWasUp = false;
    Forget();
}

void RenderScaleController::Forget()
{
    onTimeRun = 0;
    framesSinceStep = 0;
}

void RenderScaleController::FrameTook(double ms)
{
    if (raceStart > 0.0f) {
        Reset(raceStart, level);
        return;
    }
    sinceStep[static_cast<size_t>(framesSinceStep % kFirstUpWait)] = ms;
    ++framesSinceStep;
    // A step up that held for a while was right: the next one need not wait longer.
    if (lastStepWasUp && framesSinceStep == kFirstUpWait)
        upWait = kFirstUpWait;

    std::array<double, kWindow> recent;
    const int recentCount = Recent(recent);
    const int late = static_cast<int>(
        std::count_if(recent.begin(), recent.begin() + recentCount, [](double t) { return t > kLateMs; }));
    if (late >= kLateToDrop && (step > 0 || level != ShadingLevel::Leanest)) {
        StepDown();
        return;
    }
    onTimeRun = ms <= kOnTimeMs ? onTimeRun + 1 : 0;
    if ((onTimeRun >= upWait || RoomToGrow()) && (step < kSteps || level != ShadingLevel::Full))
        StepUp();
}

bool RenderScaleController::RoomToGrow() const
{
    // upWait is never shorter than kFirstUpWait: every time kept is the size's own.
    if (framesSinceStep < upWait)
        return false;
    std::array<double, kFirstUpWait> times = sinceStep;
    if (std::count_if(times.begin(), times.end(), [](double t) { return t > kLateMs; }) > kLateAmongRoomy)
        return false;
    const auto middle = times.begin() + kFirstUpWait / 2;
    std::nth_element(times.begin(), middle, times.end());
    return *middle <= kRoomyMs;
}

void RenderScaleController::StepUp()
{
    if (step < kSteps)
        ++step;
    else
        level = static_cast<ShadingLevel>(static_cast<int>(level) + 1);
    lastStepWasUp = true;
    Forget();
}

void RenderScaleController::StepDown()
{
    if (lastStepWasUp && framesSinceStep < kFirstUpWait)
        upWait = std::min(2 * upWait, kLongestUpWait);
    lastStepWasUp = false;
    // A level down first, one at a time: how much one saves is not known
    // beforehand, and the next late frames will say whether it was enough.
    if (level != ShadingLevel::Leanest) {
        level = static_cast<ShadingLevel>(static_cast<int>(level) - 1);
        Forget();
        return;
    }
    // The middle of the last frames' times stands for the frame at this scale;
    // most of a frame's cost on a slow renderer grows with the scene's area.
    std::array<double, kWindow> times;
    const int recentCount = Recent(times);
    const auto middle = times.begin() + recentCount / 2;
    std::nth_element(times.begin(), middle, times.begin() + recentCount);
    const double wanted = Scale() * std::sqrt(kBudgetMs / *middle);
    const int target = static_cast<int>(std::floor((wanted - kFloor) / kStep + 1e-6));
    step = std::clamp(target, 0, step - 1);
    Forget();
}

int RenderScaleController::Recent(std::array<double, kWindow>& times) const
{
    const int count = std::min(framesSinceStep, kWindow);
    for (int i = 0; i < count; ++i)
        times[static_cast<size_t>(i)] = sinceStep[static_cast<size_t>((framesSinceStep - 1 - i) % kFirstUpWait)];
    return count;
}

bool IsSoftwareRenderer(std::string_view glRenderer)
{
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast"})
        if (glRenderer.find(name) != std::string_view::npos)
            return true;
    return false;
}
