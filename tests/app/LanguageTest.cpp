// Every catalogue the build has, drawn by the game's own HUD code on the
// 800 x 600 frame: each line of the race, of the end screen, of the pause
// menu and of its controls page fits its place at its own size (none is printed smaller to fit, and
// nothing reaches the frame's edges), the menu's words are translated, and the
// glyphs the font prepared at start for the language are all its text needs:
// none is made on first use, and none falls back to the box for a character
// the font lacks.
#include "SceneFixture.h"
#include "app/Translation.h"
#include "platform/KeyLayout.h"
#include "render/GLStateCache.h"
#include "render/TextFont.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

using scenetest::SceneTest;

namespace {

using scenetest::kHeight;
using scenetest::kWidth;
const char* const kFontFile = "resources\\Fonts\\BigSpace.ttf";
const platform::KeyLayout kUsLayout([](std::int32_t) { return 0; });

using Picture = std::vector<uint8_t>; // RGBA, bottom row first

bool IsLit(const Picture& p, int x, int y)
{
    const uint8_t* c = &p[(static_cast<size_t>(y) * kWidth + x) * 4];
    return c[0] + c[1] + c[2] > 0;
}

// Where a line would have run off the frame: its outermost columns and bottom row.
int LitAtTheEdges(const Picture& p)
{
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x : {0, 1, kWidth - 2, kWidth - 1})
            lit += IsLit(p, x, y) ? 1 : 0;
    for (int x = 0; x < kWidth; ++x)
        lit += IsLit(p, x, 0) ? 1 : 0;
    return lit;
}

Settings Menu(RenderQuality quality, bool fullScreen, bool ghost)
{
    Settings settings;
    settings.quality = quality;
    settings.fullScreen = fullScreen;
    settings.ghost = ghost;
    return settings;
}

} // namespace

class LanguageTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        if (app)
            english = app->font;
    }

    void TearDown() override
    {
        if (app) {
            app->font = english;
            app->menuSettings = Settings{};
        }
        Translation::Use("", {});
        SceneTest::TearDown();
    }

    // The text alone over black, in the most the race can show: every coin.
    Picture Hud(bool finished, bool paused, LapOutcome lap = {61, false})
    {
        app->coins->collected = 61;
        app->lap.outcome = lap;
        app->finished = finished;
        app->paused = paused;
        testsupport::OffscreenTarget target(kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        CurrentGLState().Apply(DrawState::Opaque());
        app->RenderHUD();
        return target.ReadPixels();
    }

    TextFont* english = nullptr;
};

TEST_F(LanguageTest, EveryCataloguesLinesFitTheirPlacesWithTheGlyphsPreparedAtStart)
{
    const std::filesystem::path folder = Translation::CatalogueFolder();
    const std::vector<std::string> languages = Translation::Catalogues(folder);
    ASSERT_FALSE(languages.empty()) << "no catalogue under " << folder;
    struct State {
        const char* name;
        bool finished, paused;
        LapOutcome lap;
        Settings menu;
    };
    // Between them every line and every word of a value, at its widest.
    const State states[] = {
        {"the race", false, false, {61, false}, {}},
        {"the end screen", true, false, {61, false}, {}},
        {"the end screen with a new best", true, false, {61, true}, {}},
        {"the menu", false, true, {}, Menu(RenderQuality::Auto, false, true)},
        {"the menu with the other values", false, true, {}, Menu(RenderQuality::Full, true, false)},
    };
    app->menuSettings = states[3].menu;
    const Picture englishMenu = Hud(false, true);

    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(Translation::Use(language, folder));
        TextFont font;
        ASSERT_TRUE(font.Load(kFontFile, Translation::CharactersInUse()));
        font.program = english->program;
        const int prepared = font.slotsUsed;
        // Every font loaded from the file draws a glyph alike, so the lines
        // kept as pictures stay good from one font to the next.
        app->font = &font;
        for (const State& state : states) {
            SCOPED_TRACE(state.name);
            app->menuSettings = state.menu;
            const Picture shown = Hud(state.finished, state.paused, state.lap);
            EXPECT_EQ(app->linesShrunk, 0) << "lines printed smaller to fit their places";
            EXPECT_EQ(LitAtTheEdges(shown), 0) << "text runs to the frame's edge";
            if (state.paused) {
                for (int i = 0; i < PauseMenu::kItemCount; ++i) {
                    // A course's name is its own, in any language.
                    if (static_cast<PauseMenu::Item>(i) == PauseMenu::Item::Course)
                        continue;
                    const PauseMenu::Value value = app->pauseMenu.ValueOf(static_cast<PauseMenu::Item>(i), state.menu);
                    if (value[0] != '\0' && !std::isdigit(static_cast<unsigned char>(value[0]))) {
                        EXPECT_STRNE(PauseMenu::Shown(value.data()), value.data()) << "untranslated value";
                    }
                }
            }
        }
        // The controls page: every action's prompt while it waits, what a
        // swap between the two longest names says, and what a reset says.
        ControlsPage& page = app->controls;
        Settings settings;
        page.Open();
        const auto fits = [&](const char* what) {
            SCOPED_TRACE(what);
            const Picture shown = Hud(false, true);
            EXPECT_EQ(app->linesShrunk, 0) << "lines printed smaller to fit their places";
            EXPECT_EQ(LitAtTheEdges(shown), 0) << "text runs to the frame's edge";
        };
        fits("the controls page");
        for (int line = 0; line < ControlsPage::kActions; ++line) {
            page.Handle(ControlsPage::Press::Act, settings);
            fits(page.Notice().c_str());
            page.Cancel();
            page.Handle(ControlsPage::Press::Down, settings);
        }
        page.Open();
        page.Handle(ControlsPage::Press::Down, settings);
        page.Handle(ControlsPage::Press::Down, settings);
        page.Handle(ControlsPage::Press::Act, settings);
        page.KeyPressed(platform::KeyLayout::PlaceNamed("Keypad 4"), settings, kUsLayout);
        page.Handle(ControlsPage::Press::Down, settings);
        page.Handle(ControlsPage::Press::Act, settings);
        page.KeyPressed(platform::KeyLayout::PlaceNamed("Keypad 4"), settings, kUsLayout);
        ASSERT_NE(page.Notice(), "");
        fits(page.Notice().c_str());
        while (page.Chosen() != ControlsPage::kResetLine)
            page.Handle(ControlsPage::Press::Up, settings);
        page.Handle(ControlsPage::Press::Act, settings);
        ASSERT_NE(page.Notice(), "");
        fits(page.Notice().c_str());
        page.Close();
        EXPECT_EQ(font.slotsUsed, prepared) << "glyphs made on first use, not prepared at start";
        EXPECT_EQ(font.replacementSlot, -1) << "a character the font lacks";
        app->menuSettings = states[3].menu;
        int differing = 0;
        const Picture menu = Hud(false, true);
        for (size_t i = 0; i < menu.size(); ++i)
            differing += menu[i] != englishMenu[i] ? 1 : 0;
        EXPECT_GT(differing, 10000) << "the menu reads as in English";
        app->font = english;
    }
}
