// The on-screen text as a player sees it: the coin count alone in the top-left
// corner during the race, the end screen after it with the number shown twice,
// the pause menu over either, every line placed from the current client height. What the lines look like
// (fonts, colours, sizes) is the scene pictures' business (ScenePictureTest).
#include "SceneFixture.h"
#include "render/GLStateCache.h"

#include "render/TextImage.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

using scenetest::SceneTest;

namespace {

using scenetest::kHeight;
using scenetest::kWidth;

using Picture = std::vector<uint8_t>; // RGBA, bottom row first

const uint8_t* At(const Picture& p, int x, int y) { return &p[(static_cast<size_t>(y) * kWidth + x) * 4]; }

bool Lit(const Picture& p, int x, int y)
{
    const uint8_t* c = At(p, x, y);
    return c[0] + c[1] + c[2] > 0;
}

// Pixels of `a` that differ from those of `b` `rowsDown` rows further up (where
// `b` has no such row, from black) by more than a rounding step in a channel.
int Differences(const Picture& a, const Picture& b, int rowsDown = 0)
{
    static const uint8_t black[4] = {0, 0, 0, 255};
    int n = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = At(a, x, y);
            const uint8_t* q = y + rowsDown < kHeight ? At(b, x, y + rowsDown) : black;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(p[c] - q[c]) > 2) {
                    ++n;
                    break;
                }
            }
        }
    }
    return n;
}

// The runs of adjacent rows (counted from the top) in which the two pictures differ.
std::vector<std::pair<int, int>> RowsThatDiffer(const Picture& a, const Picture& b)
{
    std::vector<std::pair<int, int>> runs;
    for (int row = 0; row < kHeight; ++row) {
        const int y = kHeight - 1 - row;
        bool differs = false;
        for (int x = 0; x < kWidth * 4 && !differs; ++x)
            differs = a[static_cast<size_t>(y) * kWidth * 4 + x] != b[static_cast<size_t>(y) * kWidth * 4 + x];
        if (!differs)
            continue;
        if (!runs.empty() && runs.back().second == row - 1)
            runs.back().second = row;
        else
            runs.push_back({row, row});
    }
    return runs;
}

int LitPixels(const Picture& p)
{
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            n += Lit(p, x, y) ? 1 : 0;
    return n;
}

} // namespace

class HudTest : public SceneTest {
protected:
    // The text alone, over black, with the client area `clientHeight` high.
    Picture Hud(int collected, bool finished, int clientHeight = kHeight, LapOutcome lap = {18, false},
                bool paused = false)
    {
        app->coins->collected = collected;
        app->lap.outcome = lap;
        app->finished = finished;
        app->paused = paused;
        app->window.clientRect.bottom = clientHeight;
        testsupport::OffscreenTarget target(kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        CurrentGLState().Apply(DrawState::Opaque()); // as the scene leaves it
        app->RenderHUD();
        return target.ReadPixels();
    }
};

TEST_F(HudTest, DuringTheRaceTheCoinCountAloneShowsInTheTopLeftCorner)
{
    const Picture none = Hud(0, false);
    EXPECT_GT(LitPixels(none), 1000);
    int outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            outside += Lit(none, x, y) && (x >= kWidth / 2 || y < kHeight * 3 / 4) ? 1 : 0;
    EXPECT_EQ(outside, 0) << "pixels lit outside the left half of the top quarter";

    // Another count changes the one line, nothing else.
    const Picture seven = Hud(7, false);
    const auto runs = RowsThatDiffer(none, seven);
    ASSERT_EQ(runs.size(), 1u) << "the count should change exactly one line";
    EXPECT_LT(runs[0].second, kHeight / 4);
}

TEST_F(HudTest, AfterTheFinishTheEndScreenShowsTheNumberTwice)
{
    const Picture race = Hud(23, false);
    const Picture end = Hud(23, true);
    EXPECT_GT(LitPixels(end), 3 * LitPixels(race)) << "three more lines, larger than the count";

    // 23 and 24 differ in two lines: the count at the top and the score below it.
    const auto runs = RowsThatDiffer(end, Hud(24, true));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_LT(runs[0].second, kHeight / 4);
    EXPECT_GT(runs[1].first, kHeight / 4);
}

TEST_F(HudTest, LinesAreCountedDownFromTheCurrentHeight)
{
    // A window 50 shorter than at start-up: the projection still maps 600, so
    // every line sits 50 lower and nothing else changes.
    const Picture tall = Hud(5, true, 600);
    const Picture shorter = Hud(5, true, 550);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_FALSE(Lit(tall, x, y)) << "the lowest line would leave the picture when moved down";
    EXPECT_GT(Differences(shorter, tall), 1000);
    EXPECT_EQ(Differences(shorter, tall, 50), 0);
}

TEST_F(HudTest, TheBestScoreStandsUnderTheEndScreenAndSaysWhenItIsNew)
{
    const Picture race = Hud(18, false, kHeight, {18, true});
    const Picture best = Hud(18, true, kHeight, {18, false});
    EXPECT_EQ(Differences(Hud(18, false, kHeight, {10, false}), race), 0) << "no best during the race";

    // The end screen's other lines stay where they are: only rows under the hint change with the best.
    const auto runs = RowsThatDiffer(best, Hud(18, true, kHeight, {17, false}));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_GT(runs[0].first, 450) << "the best must stand under the hint, whose baseline is 450 rows down";
    EXPECT_LT(runs[0].second, kHeight);

    // "New best!" lengthens that line to the right and changes nothing above it.
    const Picture newBest = Hud(18, true, kHeight, {18, true});
    const auto newRuns = RowsThatDiffer(best, newBest);
    ASSERT_EQ(newRuns.size(), 1u);
    EXPECT_GT(newRuns[0].first, 450);
    EXPECT_GT(LitPixels(newBest), LitPixels(best) + 1000);
}

TEST_F(HudTest, ThePauseMenuFitsTheFrameBelowTheCountAndEachLineShowsItsOwnState)
{
    const Picture race = Hud(3, false);
    const Picture paused = Hud(3, false, kHeight, {18, false}, true);
    EXPECT_GT(LitPixels(paused), 4 * LitPixels(race)) << "a title, seven lines and the keys";
    // The count stays as it was; everything else lies inside the frame, off its edges.
    const auto added = RowsThatDiffer(race, paused);
    ASSERT_FALSE(added.empty());
    EXPECT_GT(added.front().first, 75) << "the menu must not run into the coin count";
    for (int y = 0; y < kHeight; ++y)
        for (int x : {0, 1, kWidth - 2, kWidth - 1})
            ASSERT_FALSE(Lit(paused, x, y)) << "text touches the frame's side at row " << y;
    for (int x = 0; x < kWidth; ++x)
        ASSERT_FALSE(Lit(paused, x, 0)) << "text touches the frame's bottom at column " << x;

    // The end screen gives way to the menu: the same picture as during the race.
    EXPECT_EQ(Differences(Hud(3, true, kHeight, {18, false}, true), paused), 0);

    // Each line owns its rows: another volume changes one line, another choice two
    // (the line left and the line chosen), each in its own place down the list.
    const Picture quieter = [&] {
        app->menuSettings.musicVolume = 40;
        return Hud(3, false, kHeight, {18, false}, true);
    }();
    const auto volumeRows = RowsThatDiffer(paused, quieter);
    ASSERT_EQ(volumeRows.size(), 1u);
    app->menuSettings = Settings{};
    Settings unchanged;
    app->pauseMenu.Handle(PauseMenu::Press::Down, unchanged); // from Resume round to the music
    const auto choiceRows = RowsThatDiffer(paused, Hud(3, false, kHeight, {18, false}, true));
    ASSERT_EQ(choiceRows.size(), 2u);
    EXPECT_LT(choiceRows[0].first, volumeRows[0].second) << "music is the first line";
    EXPECT_GT(choiceRows[0].second, volumeRows[0].first);
    EXPECT_GT(choiceRows[1].first, choiceRows[0].second + 5 * 26) << "resume is the seventh line, six below";
    EXPECT_LT(choiceRows[1].second, kHeight - 6 * 20) << "and above the list of keys";
}

TEST_F(HudTest, TheFirstFramePrintsTheTextAndTheFramesAfterItLayTheSamePicture)
{
    // As after set-up: no lines kept yet, so this frame prints them.
    app->hudLines.reset();
    const Picture printed = Hud(17, true);
    ASSERT_NE(app->hudLines, nullptr);
    const Picture laid = Hud(17, true);
    EXPECT_TRUE(app->hudLines[0].Holds("Coins: 17", 60));
    EXPECT_TRUE(app->hudLines[3].Holds("Press 'R' to Restart", 60));
    int worst = 0;
    for (size_t i = 0; i < printed.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(printed[i + c] - laid[i + c]));
    EXPECT_LE(worst, 2);
    EXPECT_GT(LitPixels(laid), 10000);

    // A coin more: the kept lines follow the number.
    const Picture more = Hud(18, true);
    EXPECT_EQ(RowsThatDiffer(laid, more).size(), 2u);
}
