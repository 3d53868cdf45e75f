#pragma once
// Chooses the size the 3D scene is drawn at, as a share of the frame's size,
// from the measured times of the frames before, so that a renderer too slow
// for the whole frame keeps the frame budget with a smaller scene instead.
//
// The scale moves in fixed steps between one half and one. It drops as soon as
// frames keep coming late (half of the last few, never one alone), straight
// to the step their times suggest. It climbs one step at a time, after a
// second or so at a size, in either of two ways:
// - every frame of it on time: frames paced to the display can show no
//   headroom, so "on time" means within the budget, not well under it;
// - the middle of its frames well within the budget and hardly any late: a
//   renderer that is not paced shows its headroom, and the odd late frame
//   (a busy machine, a line of text printed anew) says nothing of the size.
//   "Well within" leaves room for what the next step adds.
// A step up that has to be taken back soon after makes the next attempt wait
// twice as long, so a size the renderer cannot hold is tried ever more rarely
// instead of the picture pumping between two sizes.
//
// It also chooses the shading level (ShadingLevel), as the first thing given
// up and the last taken back: late frames lower the level before the scale,
// and frames on time raise the scale to one before the level. What a cheaper
// level saves is so spent on the scene's size.
//
// No GL here: fed with milliseconds, it answers with a number.
#include "render/ShadingLevel.h"

#include <array>
#include <string_view>

class RenderScaleController {
public:
    static constexpr double kBudgetMs = 16.7;
    static constexpr float kFloor = 0.5f;
    static constexpr float kCeiling = 1.0f;
    // Twentieths of the frame: every step is a whole number of pixels at 800 x 600.
    static constexpr float kStep = 0.05f;
    static constexpr int kSteps = 10;

    // Where a software renderer starts the race: on two cores, llvmpipe holds
    // the budget's median at three quarters of the scene (docs/performance.md);
    // a slower one is down from there within a few frames.
    static constexpr float kSoftwareStart = 0.75f;

    explicit RenderScaleController(float start = kCeiling, ShadingLevel startLevel = ShadingLevel::Full)
    {
        Reset(start, startLevel);
    }

    // Starts again from the nearest step to `scale` at `level`, forgetting every frame before.
    void Reset(float scale, ShadingLevel level = ShadingLevel::Full);
    // The first frame fed from now on starts it again at `scale`, its level
    // kept, instead of counting: for a renderer whose first frames (not fed to
    // it, while they compile programs) are best drawn smaller than its race.
    // The switch so comes with a frame of the race, never while it is paused.
    void StartRaceAt(float scale) { raceStart = scale; }
    // One frame has taken this long, in milliseconds.
    void FrameTook(double ms);
    float Scale() const { return kFloor + static_cast<float>(step) * kStep; }
    ShadingLevel Level() const { return level; }

private:
    // The last frames, for "half of the last few came late".
    static constexpr int kWindow = 8;
    static constexpr int kLateToDrop = 4;
    static constexpr double kLateMs = kBudgetMs * 1.2;
    static constexpr double kOnTimeMs = kBudgetMs * 1.05;
    // About a second of frames at the budget before a step up; at most about sixteen.
    static constexpr int kFirstUpWait = 60;
    static constexpr int kLongestUpWait = 16 * kFirstUpWait;
    // A step up adds a tenth to a fifth of the scene's pixels: the middle of
    // the frames must leave a fifth of the budget, and more than two late
    // frames in a second are no longer the odd one.
    static constexpr double kRoomyMs = kBudgetMs * 0.8;
    static constexpr int kLateAmongRoomy = 2;
    static_assert(kWindow <= kFirstUpWait, "the last few frames are kept among those since the step");

    void StepDown();
    void Forget();
    bool RoomToGrow() const;
    // Copies the times of the last kWindow frames since the last step (fewer
    // when there have not been as many), in no order; returns how many.
    int Recent(std::array<double, kWindow>& times) const;

    void StepUp();

    float raceStart = 0.0f; // none
    int step = kSteps;
    ShadingLevel level = ShadingLevel::Full;
    // The times of the frames since the last step, the latest kFirstUpWait of
    // them, frame n at n % kFirstUpWait.
    std::array<double, kFirstUpWait> sinceStep{};
    int onTimeRun = 0;
    int upWait = kFirstUpWait;
    bool lastStepWasUp = false;
    int framesSinceStep = 0;
};

// Whether a GL_RENDERER string names one of Mesa's software rasterizers.
bool IsSoftwareRenderer(std::string_view glRenderer);
