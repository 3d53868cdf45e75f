// A line of outlined text kept as a picture: laid over a frame it gives the
// pixels printing the line there gives, wherever it is placed, and it follows
// its text when that changes.
#include "render/ShaderProgram.h"
#include "render/TextFont.h"
#include "render/TextImage.h"

#include "RenderFixtures.h"

#include "support/Fakes.h"
#include "support/GLContext.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using testsupport::GLTest;
using testsupport::OffscreenTarget;

namespace {

constexpr int kW = 320, kH = 160;

// The largest difference in any channel between two pictures, and where.
struct Difference {
    int worst = 0, x = 0, y = 0;
};
Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    Difference d;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = (static_cast<size_t>(y) * kW + x) * 4 + c;
                const int diff = std::abs(int(a[i]) - int(b[i]));
                if (diff > d.worst)
                    d = {diff, x, y};
            }
    return d;
}

} // namespace

class TextImageDrawing : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure())
            return;
        target = std::make_unique<OffscreenTarget>(kW, kH);
        outline = rendertest::BuiltGameProgram("textOutlineShader");
        image = rendertest::BuiltGameProgram("textImageShader");
        ASSERT_TRUE(outline->Valid());
        ASSERT_TRUE(image->Valid());
        ASSERT_TRUE(font.Load("resources\\Fonts\\BigSpace.ttf"));
        font.program = outline.get();
        projection = glm::ortho(0.0f, float(kW), 0.0f, float(kH));
    }

    // A background with something in every channel, so a wrong blend shows.
    static void Background()
    {
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.2f, 0.5f, 0.7f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void Style() const
    {
        outline->Use();
        outline->SetUniform("matrices.modelViewMatrix", glm::mat4(1.0f));
        outline->SetUniform("vColour", glm::vec4(1.0f, 0.9f, 0.1f, 1.0f));
        outline->SetUniform("outlineColor", glm::vec4(0.6f, 0.1f, 0.1f, 0.8f));
        outline->SetUniform("outlineWidth", 0.03f);
        outline->SetUniform("quality", 8);
    }

    std::vector<uint8_t> Printed(const std::string& text, int x, int y, int size)
    {
        Background();
        Style();
        outline->SetUniform("matrices.projMatrix", projection);
        font.Print(text, x, y, size);
        return target->ReadPixels();
    }

    std::vector<uint8_t> Laid(TextImage& line, const std::string& text, int x, int y, int size)
    {
        Background();
        if (!line.Holds(text, size)) {
            Style();
            EXPECT_TRUE(line.Render(font, text, size));
        }
        line.Draw(*image, projection, x, y);
        return target->ReadPixels();
    }

    std::unique_ptr<OffscreenTarget> target;
    TextFont font;
    std::unique_ptr<ShaderProgram> outline, image;
    glm::mat4 projection{1.0f};
};

TEST_F(TextImageDrawing, LaidOverTheFrameItGivesThePixelsOfPrintingTheLine)
{
    TextImage line;
    struct Case {
        const char* text;
        int x, y, size;
    };
    // Sizes that scale the glyphs by fractions, places on odd pixels, a
    // descender, and a line with blanks and a glyph hanging off the left edge.
    const Case cases[] = {
        {"Coins: 7", 10, 100, 60},
        {"Coins: 12", 13, 97, 60},
        {"Score: 4g", 31, 40, 100},
        {"Press 'R'", -7, 5, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<uint8_t> printed = Printed(c.text, c.x, c.y, c.size);
        const std::vector<uint8_t> laid = Laid(line, c.text, c.x, c.y, c.size);
        const Difference d = Compare(printed, laid);
        EXPECT_LE(d.worst, 2) << "at (" << d.x << ", " << d.y << ")";
    }
}

TEST_F(TextImageDrawing, RenderingThePictureLeavesTheFrameAsItWas)
{
    TextImage line;
    GLint framebuffer = 0, viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const std::vector<uint8_t> before = Printed("Coins: 7", 10, 100, 60);
    Style();
    EXPECT_TRUE(line.Render(font, "Coins: 8", 60));
    GLint framebufferAfter = 0, viewportAfter[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebufferAfter);
    glGetIntegerv(GL_VIEWPORT, viewportAfter);
    EXPECT_EQ(framebufferAfter, framebuffer);
    EXPECT_EQ(std::vector<GLint>(viewportAfter, viewportAfter + 4), std::vector<GLint>(viewport, viewport + 4));
    EXPECT_EQ(Compare(before, target->ReadPixels()).worst, 0) << "rendering the picture drew on the frame";
}

TEST_F(TextImageDrawing, HoldsItsTextUntilItChangesAndMovesWithoutRendering)
{
    TextImage line;
    EXPECT_FALSE(line.Holds("", 60));
    Laid(line, "Coins: 3", 10, 100, 60);
    EXPECT_TRUE(line.Holds("Coins: 3", 60));
    EXPECT_FALSE(line.Holds("Coins: 4", 60));
    EXPECT_FALSE(line.Holds("Coins: 3", 61));
    EXPECT_FALSE(line.Holds("Coins: 33", 60));

    // Held, so drawn elsewhere without a render: the same as printing there.
    const std::vector<uint8_t> moved = Laid(line, "Coins: 3", 40, 20, 60);
    EXPECT_LE(Compare(moved, Printed("Coins: 3", 40, 20, 60)).worst, 2);

    // A line without glyphs is held and draws nothing.
    Background();
    const std::vector<uint8_t> clear = target->ReadPixels();
    EXPECT_EQ(Compare(Laid(line, "   ", 10, 100, 60), clear).worst, 0);
    EXPECT_TRUE(line.Holds("   ", 60));
}
