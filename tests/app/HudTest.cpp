// The on-screen text: the coin count during the race, the three-line end
// screen after it, placed from the current client height. Each case is drawn
// twice, once by RenderHUD and once by printing the expected blocks directly,
// and the two pictures must match exactly.
#include "SceneFixture.h"

#include "render/ShaderProgram.h"
#include "render/TextFont.h"

#include <glm/gtc/type_ptr.hpp>

using scenetest::SceneTest;

namespace {

struct Block {
    std::string text;
    int x, belowTop, size;
    glm::vec4 fill;
    float outlineWidth;
    glm::vec4 outline;
};

std::vector<Block> ExpectedBlocks(int collected, bool finished)
{
    std::vector<Block> blocks = {
        {"Coins: " + std::to_string(collected), 10, 70, 60, {1, 1, 1, 1}, 0.02f, {1, 0.1f, 0.4f, 1}}};
    if (finished) {
        blocks.push_back({"Finished", 140, 230, 140, {0, 1, 0, 1}, 0.04f, {0.4f, 1, 0.4f, 1}});
        blocks.push_back({"Your Score: " + std::to_string(collected), 100, 350, 100, {0.4f, 1, 1, 1}, 0.03f,
                          {0.1f, 0.1f, 0.8f, 1}});
        blocks.push_back({"Press 'R' to Restart", 130, 450, 60, {1, 0.9f, 0.1f, 1}, 0.03f, {0.6f, 0.1f, 0.1f, 1}});
    }
    return blocks;
}

glm::vec4 ReadVec4(GLuint program, const char* name)
{
    glm::vec4 v(0.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name), glm::value_ptr(v));
    return v;
}

} // namespace

class HudTest : public SceneTest {
protected:
    std::vector<uint8_t> Hud(int clientHeight)
    {
        app->window.clientRect.bottom = clientHeight;
        testsupport::OffscreenTarget target(scenetest::kWidth, scenetest::kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        app->RenderHUD();
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "the text turns depth testing off";
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        return target.ReadPixels();
    }

    std::vector<uint8_t> Printed(const std::vector<Block>& blocks, int clientHeight)
    {
        testsupport::OffscreenTarget target(scenetest::kWidth, scenetest::kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ShaderProgram& text = *(*app->programs)[4];
        text.Use();
        text.SetUniform("matrices.projMatrix", app->camera->orthographic);
        for (const Block& b : blocks) {
            text.SetUniform("vColour", b.fill);
            text.SetUniform("outlineWidth", b.outlineWidth);
            text.SetUniform("quality", 8);
            text.SetUniform("outlineColor", b.outline);
            app->font->Print(b.text, b.x, clientHeight - b.belowTop, b.size);
        }
        return target.ReadPixels();
    }

    static int LitPixels(const std::vector<uint8_t>& pixels)
    {
        int n = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            n += pixels[i] + pixels[i + 1] + pixels[i + 2] > 0 ? 1 : 0;
        return n;
    }
};

TEST_F(HudTest, DuringTheRaceOnlyTheCoinCountShows)
{
    app->coins->collected = 0;
    const std::vector<uint8_t> hud = Hud(600);
    EXPECT_GT(LitPixels(hud), 1000);
    EXPECT_TRUE(hud == Printed(ExpectedBlocks(0, false), 600)) << "Coins: 0 at (10, 530), size 60";

    const GLuint text = (*app->programs)[4]->handle;
    EXPECT_EQ(ReadVec4(text, "vColour"), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(ReadVec4(text, "outlineColor"), glm::vec4(1, 0.1f, 0.4f, 1));
}

TEST_F(HudTest, AfterTheFinishTheEndScreenShowsTheSameNumberTwice)
{
    app->coins->collected = 23;
    app->finished = true;
    const std::vector<uint8_t> hud = Hud(600);

    // The last block set is the restart hint.
    const GLuint text = (*app->programs)[4]->handle;
    EXPECT_EQ(ReadVec4(text, "vColour"), glm::vec4(1, 0.9f, 0.1f, 1));
    EXPECT_EQ(ReadVec4(text, "outlineColor"), glm::vec4(0.6f, 0.1f, 0.1f, 1));
    float width = 0;
    glGetUniformfv(text, glGetUniformLocation(text, "outlineWidth"), &width);
    EXPECT_EQ(width, 0.03f);
    GLint quality = 0;
    glGetUniformiv(text, glGetUniformLocation(text, "quality"), &quality);
    EXPECT_EQ(quality, 8);

    EXPECT_TRUE(hud == Printed(ExpectedBlocks(23, true), 600));
    EXPECT_GT(LitPixels(hud), 3 * LitPixels(Printed(ExpectedBlocks(23, false), 600)));
}

TEST_F(HudTest, LinesAreCountedDownFromTheCurrentHeight)
{
    app->finished = true;
    // A window 100 shorter than at start-up: the projection still maps 600, so
    // every line sits 100 lower.
    EXPECT_TRUE(Hud(500) == Printed(ExpectedBlocks(app->coins->collected, true), 500));
    EXPECT_FALSE(Hud(500) == Hud(600));
}
