// The warm-up of the light-sized programs: a size linked between frames is
// drawn by each draw of the chunks, into an empty scissor box, until the
// frame's warm-up ends, and never again; the caller's scissor and picture are
// left as they were. The set of every program built so links one size a frame.
#include "LightProbe.h"

#include "lighting/LitMeshChunks.h"
#include "lighting/LightSlotProgramSet.h"
#include "lighting/LightSlotPrograms.h"
#include "scenery/PlaneMesh.h"

#include "support/GLContext.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

using lightingtest::RegistryGuard;

namespace {

struct ScissorState {
    bool on;
    GLint box[4];
};

ScissorState CurrentScissor()
{
    ScissorState state{glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE, {}};
    glGetIntegerv(GL_SCISSOR_BOX, state.box);
    return state;
}

} // namespace

class LightSlotProgramsWarmUp : public testsupport::GLTest {};

TEST_F(LightSlotProgramsWarmUp, NewSizesAreDrawnOnceOutOfSightByTheNextDraw)
{
    RegistryGuard lights;
    testsupport::OffscreenTarget target(32, 32);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);

    // The ground as one tile: its one chunk covers the target from above.
    const std::shared_ptr<Mesh> plane = CreateTiledPlaneMesh(100.0f, 1);
    const LitMeshChunks chunks(*plane, 2);
    ShaderProgram full; // never linked: no chunk shows, so no run needs it
    // The uniforms put the plane over the whole target, but the chunks are
    // culled against a view that sees none of them: only warm-up draws could
    // reach the target.
    const glm::mat4 down = glm::lookAt(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    const glm::mat4 lens = glm::perspective(1.0f, 1.0f, 0.1f, 100.0f);
    const glm::mat4 nowhere = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 1000.0f));
    auto prepare = [&](const ShaderProgram& used) {
        used.SetUniform("matrices.modelViewMatrix", down);
        used.SetUniform("matrices.projMatrix", lens);
    };
    GLuint query = 0;
    glGenQueries(1, &query);
    auto trianglesDrawn = [&](LightSlotPrograms& sized) {
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        chunks.Draw(*plane, lens * nowhere, sized, full, prepare);
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint count = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
        return count;
    };

    const ScissorState callers[] = {{false, {0, 0, 32, 32}}, {true, {1, 2, 20, 24}}};
    for (const ScissorState& caller : callers) {
        SCOPED_TRACE(caller.on ? "caller's scissor on" : "caller's scissor off");
        LightSlotPrograms sized(GameProgram("terrainShader"));
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        const std::vector<uint8_t> before = target.ReadPixels();
        if (caller.on)
            glEnable(GL_SCISSOR_TEST);
        glScissor(caller.box[0], caller.box[1], caller.box[2], caller.box[3]);

        EXPECT_EQ(trianglesDrawn(sized), 0u) << "nothing linked yet";
        while (sized.BuildNext()) {
        }
        ASSERT_EQ(sized.LinkedCount(), LightSlotPrograms::kPointSizes * LightSlotPrograms::kSpotSizes);
        const GLuint everySize = 2u * LightSlotPrograms::kPointSizes * LightSlotPrograms::kSpotSizes;
        EXPECT_EQ(trianglesDrawn(sized), everySize) << "each size drawn with the chunk";
        EXPECT_EQ(trianglesDrawn(sized), everySize) << "and by every draw until the warm-up ends";
        sized.EndWarmUp();
        EXPECT_EQ(trianglesDrawn(sized), 0u) << "no size drawn again after the warm-up";

        const ScissorState after = CurrentScissor();
        EXPECT_EQ(after.on, caller.on);
        EXPECT_TRUE(std::equal(after.box, after.box + 4, caller.box));
        glDisable(GL_SCISSOR_TEST);
        EXPECT_TRUE(target.ReadPixels() == before) << "a warm-up draw reached the picture";
    }
    glDeleteQueries(1, &query);
}

// The set behind the frame code: one object per description, and after each
// frame every warm-up ends and at most one size of all programs is linked.
TEST_F(LightSlotProgramsWarmUp, TheSetLinksOneSizePerFrameShownAndEndsEveryWarmUp)
{
    RegistryGuard registries;
    LightSlotProgramSet set;
    LightSlotPrograms& ground = set.For(GameProgram("terrainShader"));
    LightSlotPrograms& road = set.For(GameProgram("tilePathShader"));
    EXPECT_EQ(&set.For(GameProgram("terrainShader")), &ground) << "the same description, the same sizes";
    EXPECT_NE(&road, &ground);

    set.FrameShown(false);
    EXPECT_EQ(set.LinkedCount(), 0) << "nothing linked before linking may start";
    set.FrameShown(true);
    EXPECT_EQ(set.LinkedCount(), 0) << "nothing linked of programs no draw has asked for";
    EXPECT_EQ(ground.UseFor(LightSelection{}), nullptr) << "the size asked for is linked later, between frames";
    set.FrameShown(true);
    set.FrameShown(true);
    EXPECT_EQ(set.LinkedCount(), 2) << "one size a frame";
    EXPECT_EQ(ground.LinkedCount(), 2) << "the sizes of the program in use, the one asked for first";

    // Only the size linked after the last frame is drawn out of sight by the
    // next one (the plane is one chunk of two triangles, seen from nowhere).
    const std::shared_ptr<Mesh> plane = CreateTiledPlaneMesh(100.0f, 1);
    const LitMeshChunks chunks(*plane, 2);
    ShaderProgram full;
    testsupport::OffscreenTarget target(8, 8);
    GLuint query = 0;
    glGenQueries(1, &query);
    auto trianglesDrawn = [&] {
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        chunks.Draw(*plane, glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 1000.0f)), ground, full,
                    [](const ShaderProgram&) {});
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint count = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
        return count;
    };
    EXPECT_EQ(trianglesDrawn(), 2u);
    set.FrameShown(false);
    EXPECT_EQ(trianglesDrawn(), 0u) << "the warm-up ends when the frame is shown";
    EXPECT_EQ(set.LinkedCount(), 2);
    glDeleteQueries(1, &query);
}
