// One frame of the real scene: the same whatever state the last left, the finish
// line at the end of the course, and the main program's one material.
#include "SceneFixture.h"

#include "render/GLStateCache.h"
#include "render/MatrixStack.h"
#include "render/ShaderProgram.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

using scenetest::SceneTest;

namespace {

template <class T>
T Read(GLuint program, const char* name)
{
    T value{};
    glGetUniformfv(program, glGetUniformLocation(program, name), glm::value_ptr(value));
    return value;
}

} // namespace

// Each draw states the state it needs, so a frame does not depend on what the
// last draw left: here every switch the other way from what a frame ends with,
// and neither a program nor a vertex array bound.
TEST_F(SceneTest, AFrameIsTheSameWhateverTheDrawBeforeItLeft)
{
    Drive(3, 16.0);
    const std::vector<uint8_t> first = Frame();
    CurrentGLState().Apply({Blend::Off, DepthTest::LessOrEqual, false, false});
    CurrentGLState().UseProgram(0);
    CurrentGLState().BindVertexArray(0);
    EXPECT_TRUE(Frame() == first);
}

TEST_F(SceneTest, TheFinishLineStandsAtTheEndOfTheCourseWithTheFirstMaterial)
{
    Drive(3, 16.0);
    Frame();
    const GLuint main = (*app->programs)[0]->handle;

    // The course ends heading along +x, so the arch is not turned at all.
    MatrixStack view;
    view.LookAt(app->camera->position, app->camera->viewPoint, app->camera->upVector);
    const glm::vec3 end = app->path->PointAt(app->path->TotalLength(), glm::vec2(0.0f));
    const glm::mat4 expected = glm::translate(view.Top(), end);
    const glm::mat4 finish = Read<glm::mat4>(main, "matrices.modelViewMatrix");
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(finish[c][r], expected[c][r], 1e-3f) << c << "," << r;

    EXPECT_EQ(Read<glm::vec3>(main, "material1.Ma"), glm::vec3(1.0f));
    EXPECT_EQ(Read<glm::vec3>(main, "material1.Md"), glm::vec3(0.0f));
    EXPECT_EQ(Read<glm::vec3>(main, "material1.Ms"), glm::vec3(0.0f));
    const glm::vec4 light = Read<glm::vec4>(main, "light1.position");
    const glm::vec4 expectedLight = view.Top() * glm::vec4(-100, 100, -100, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(light[i], expectedLight[i], 1e-3f);
    GLint skybox = -1;
    glGetUniformiv(main, glGetUniformLocation(main, "renderSkybox"), &skybox);
    EXPECT_EQ(skybox, 0);
}

// From the third frame the sky has a program of its own, built from the main
// program's files; by day and by night it draws the sky the main program drew.
TEST_F(SceneTest, TheSkysOwnProgramDrawsTheSkyTheMainProgramDrew)
{
    Drive(3, 16.0);
    // As at a start: neither frame of the two drawn first builds it.
    app->framesDrawn = 0;
    app->skyProgram.reset();
    Frame();
    EXPECT_FALSE(app->skyProgram) << "nothing is built in the frame that ends start-up";
    Frame();
    EXPECT_TRUE(app->skyProgram && app->skyProgram->Valid()) << "built once the second frame is shown";
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            Drive(1, 16.0, platform::Key::H);
        app->skyProgram.reset();
        const std::vector<uint8_t> byMain = Frame(); // and the sky's program built again after it
        ASSERT_TRUE(app->skyProgram && app->skyProgram->Valid());
        EXPECT_TRUE(Frame() == byMain);
    }
}
