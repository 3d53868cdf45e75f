// One frame of the real scene: the GL state it leaves for the next, the finish
// line at the end of the course, and the main program's one material.
#include "SceneFixture.h"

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

TEST_F(SceneTest, AFrameLeavesTheStateTheNextOneExpects)
{
    Drive(3, 16.0);
    glDisable(GL_DEPTH_TEST);
    Frame();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "the text turned it off";
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), (*app->programs)[7]->handle);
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
