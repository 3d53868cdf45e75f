// One frame: every opaque scene object in a fixed order, the sky box round the
// eye, the best lap's ghost car, the rain, the finish line at the end of the
// course, the on-screen text, the swap. Each object's Render states the GL
// state it draws with (through the state cache), makes its own program current,
// sets its own uniforms and leaves the frame's model-view stack as it found it.
//
// In `Auto` quality everything before the text may be drawn smaller and scaled
// up to the frame (FrameScaler); the text is always drawn at the frame's own
// size, over it, so it stays sharp. The text is in the language in use
// (Translation); each line is measured, and one that a translation makes longer
// than its place is printed smaller to fit (the game's own catalogues never
// need it: tests/app/LanguageTest.cpp).
//
// The sky comes after the opaque objects: it lies on the far plane and is drawn
// with the depth test, so only the pixels nothing else covers are shaded, and
// the picture is the one of drawing it first without depth writes. The rain,
// which blends over whatever is behind it, comes after the sky.
#include "app/Application.h"

#include "app/Translation.h"
#include "gameplay/CoinController.h"
#include "gameplay/GhostCar.h"
#include "gameplay/PlayerController.h"
#include "lighting/LightSlotProgramSet.h"
#include "platform/Gamepad.h"
#include "platform/Keyboard.h"
#include "render/Camera.h"
#include "render/FramePicture.h"
#include "render/FrameScaler.h"
#include "render/FrameShade.h"
#include "render/GLStateCache.h"
#include "render/MatrixStack.h"
#include "render/OpenAssetImportMesh.h"
#include "render/ShaderProgram.h"
#include "render/Skybox.h"
#include "render/TextFont.h"
#include "render/TextImage.h"
#include "scenery/ObjectGroupRenderer.h"
#include "scenery/ParticleSystem.h"
#include "scenery/Terrain.h"
#include "track/Path.h"
#include "track/Track.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <GL/glew.h>
#include <glm/geometric.hpp>
#include <glm/gtx/vector_angle.hpp>

#include <cstdio>
#include <iterator>

namespace {

// How a line of on-screen text is coloured and outlined.
struct TextStyle {
    glm::vec4 fill;
    float outlineWidth;
    int quality;
    glm::vec4 outline;
};

// One block of on-screen text. y is counted down from the top of the window.
struct HudBlock {
    const char* format; // "%d" takes the coins collected
    int x;
    int belowTop;
    int size;
    TextStyle style;
};

// The coin count, always; then the end screen, only once the race is over.
// Every language's lines fit the frame from where they start at their size:
// tests/app/LanguageTest.cpp measures each catalogue's.
const HudBlock kHudBlocks[] = {
    // TRANSLATORS: %d is the number of coins collected so far.
    {TR_FORMAT("Coins: %d"), 10, 70, 60, {{1.0f, 1.0f, 1.0f, 1.0f}, 0.02f, 8, {1.0f, 0.1f, 0.4f, 1.0f}}},
    {TR_FORMAT("Finished"), 140, 230, 140, {{0.0f, 1.0f, 0.0f, 1.0f}, 0.04f, 8, {0.4f, 1.0f, 0.4f, 1.0f}}},
    {TR_FORMAT("Your Score: %d"), 100, 350, 100, {{0.4f, 1.0f, 1.0f, 1.0f}, 0.03f, 8, {0.1f, 0.1f, 0.8f, 1.0f}}},
    // TRANSLATORS: R is the key's label, in any keyboard layout.
    {TR_FORMAT("Press 'R' to Restart"), 130, 450, 60, {{1.0f, 0.9f, 0.1f, 1.0f}, 0.03f, 8, {0.6f, 0.1f, 0.1f, 1.0f}}},
};

// Under the end screen: the best score kept, "%d" taking it, and whether this lap made it.
const HudBlock kBestBlock = {
    TR_FORMAT("Best: %d"), 130, 530, 60, {{1.0f, 0.5f, 0.0f, 1.0f}, 0.03f, 8, {0.3f, 0.05f, 0.0f, 1.0f}}};
// TRANSLATORS: the line above when this lap set the best score, %d.
const char* const kNewBestFormat = TR_FORMAT("Best: %d   New best!");
// At the top right, across from the count: the course's name, its right end at
// kCourseRight, smaller if it would reach left of kCourseLeft.
const HudBlock kCourseBlock = {"%s", 0, 60, 36, {{0.85f, 0.95f, 1.0f, 1.0f}, 0.05f, 8, {0.0f, 0.0f, 0.15f, 1.0f}}};
constexpr int kCourseLeft = 340;
constexpr int kCourseRight = 785;
// The race's lines kept as pictures: the four above, then the best line and the course's.
constexpr int kBestLine = 4;
constexpr int kCourseLine = 5;
static_assert(std::size(kHudBlocks) + 2 == Application::kHudLines);

// The pause menu, under the coin count: its title, one line per item (label
// left, value right, the chosen one marked and in another colour), and the
// keys the game knows in smaller type at the bottom. Dark outlines carry every
// line over the bright day sky as well as the night.
const HudBlock kPausedTitle = {
    TR_MARK("Paused"), 255, 160, 80, {{1.0f, 0.45f, 0.85f, 1.0f}, 0.04f, 8, {0.3f, 0.0f, 0.25f, 1.0f}}};
constexpr int kMenuLabelX = 230;
constexpr int kMenuValueX = 500;
constexpr int kMenuMarkX = 195;
constexpr int kMenuFirstBelowTop = 205;
constexpr int kMenuLineStep = 34;
constexpr int kMenuSize = 30;
const TextStyle kMenuStyle = {{1.0f, 1.0f, 1.0f, 1.0f}, 0.04f, 8, {0.1f, 0.1f, 0.35f, 1.0f}};
const TextStyle kMenuChosenStyle = {{1.0f, 0.9f, 0.1f, 1.0f}, 0.04f, 8, {0.5f, 0.1f, 0.05f, 1.0f}};
constexpr int kHelpX = 150;
constexpr int kHelpFirstBelowTop = 478;
constexpr int kHelpLineStep = 21;
constexpr int kHelpSize = 20;
const TextStyle kHelpStyle = {{0.85f, 0.95f, 1.0f, 1.0f}, 0.05f, 8, {0.0f, 0.0f, 0.15f, 1.0f}};

// The controls page in the menu's place: its title, a line per action with
// its keys and button in columns, Reset all and Back, then what the page has
// to say and its keys, in the help's type.
const HudBlock kControlsTitle = {"%s", 255, 128, 56, kPausedTitle.style};
constexpr int kControlsMarkX = 40;
constexpr int kControlsLabelX = 70;
constexpr int kControlsKeysX = 390;
constexpr int kControlsButtonX = 640;
constexpr int kControlsFirstBelowTop = 166;
constexpr int kControlsLineStep = 26;
constexpr int kControlsSize = 24;
constexpr int kControlsNoticeBelowTop = 540;
constexpr int kControlsHelpBelowTop = 570;
const TextStyle kNoticeStyle = {{1.0f, 0.9f, 0.1f, 1.0f}, 0.05f, 8, {0.3f, 0.05f, 0.0f, 1.0f}};

// Every line ends this far inside the frame's right side; the menu's labels
// this far before its values.
constexpr int kRightMargin = 10;
constexpr int kLabelGap = 10;

// The size at which `text` printed at x ends by `right`: `size` where it does,
// smaller where a translation runs longer than the line's place, which
// `shrunk` counts.
int FittingSize(TextFont& font, const char* text, int x, int right, int size, int& shrunk)
{
    font.Prepare(text);
    if (x + font.Reach(text, size) <= right)
        return size;
    ++shrunk;
    int fitting = size;
    while (fitting > 1 && x + font.Reach(text, fitting) > right)
        --fitting;
    return fitting;
}

void UseStyle(ShaderProgram& text, const TextStyle& style)
{
    text.SetUniform("vColour", style.fill);
    text.SetUniform("outlineWidth", style.outlineWidth);
    text.SetUniform("quality", style.quality);
    text.SetUniform("outlineColor", style.outline);
}

// Prints each line at the size that fits it between x and `end`, and counts
// the lines printed smaller to fit.
struct FittingPrint {
    TextFont& font;
    int shrunk = 0;
    void operator()(const char* line, int x, int y, int end, int size)
    {
        font.Print(line, x, y, FittingSize(font, line, x, end, size, shrunk));
    }
};

// Returns the lines printed smaller to fit.
int RenderPauseMenu(ShaderProgram& text, TextFont& font, const PauseMenu& menu, const Settings& settings, int width,
                    int height)
{
    const int right = width - kRightMargin;
    FittingPrint print{font};
    UseStyle(text, kPausedTitle.style);
    print(Translation::Of(kPausedTitle.format), kPausedTitle.x, height - kPausedTitle.belowTop, right,
          kPausedTitle.size);
    for (int i = 0; i < PauseMenu::kItemCount; ++i) {
        const auto item = static_cast<PauseMenu::Item>(i);
        const bool chosen = item == menu.Selected();
        const int y = height - (kMenuFirstBelowTop + i * kMenuLineStep);
        UseStyle(text, chosen ? kMenuChosenStyle : kMenuStyle);
        if (chosen)
            font.Print(">", kMenuMarkX, y, kMenuSize);
        print(PauseMenu::Label(item), kMenuLabelX, y, kMenuValueX - kLabelGap, kMenuSize);
        print(PauseMenu::Shown(menu.ValueOf(item, settings).data()), kMenuValueX, y, right, kMenuSize);
    }
    UseStyle(text, kHelpStyle);
    int y = height - kHelpFirstBelowTop;
    for (const std::string& line : PauseMenu::Help(platform::ShownKeys, platform::ShownButton)) {
        print(line.c_str(), kHelpX, y, right, kHelpSize);
        y -= kHelpLineStep;
    }
    return print.shrunk;
}

// Returns the lines printed smaller to fit.
int RenderControlsPage(ShaderProgram& text, TextFont& font, const ControlsPage& page, int width, int height)
{
    const int right = width - kRightMargin;
    FittingPrint print{font};
    UseStyle(text, kControlsTitle.style);
    print(ControlsPage::Title(), kControlsTitle.x, height - kControlsTitle.belowTop, right, kControlsTitle.size);
    for (int line = 0; line < ControlsPage::kLines; ++line) {
        const bool chosen = line == page.Chosen();
        const int y = height - (kControlsFirstBelowTop + line * kControlsLineStep);
        UseStyle(text, chosen ? kMenuChosenStyle : kMenuStyle);
        if (chosen)
            font.Print(">", kControlsMarkX, y, kControlsSize);
        print(ControlsPage::LineLabel(line), kControlsLabelX, y, kControlsKeysX - kLabelGap, kControlsSize);
        if (line >= ControlsPage::kActions)
            continue;
        const auto action = static_cast<ControlsPage::Action>(line);
        // The one waited for shows a question mark in place of its keys.
        std::string keys = chosen && page.Waiting() ? "?" : platform::ShownKeys(action);
        print(keys.empty() ? "-" : keys.c_str(), kControlsKeysX, y, kControlsButtonX - kLabelGap, kControlsSize);
        print(platform::ShownButton(action).c_str(), kControlsButtonX, y, right, kControlsSize);
    }
    UseStyle(text, kNoticeStyle);
    const std::string notice = page.Notice();
    if (!notice.empty())
        print(notice.c_str(), kControlsLabelX, height - kControlsNoticeBelowTop, right, kHelpSize);
    UseStyle(text, kHelpStyle);
    print(ControlsPage::Help(), kControlsLabelX, height - kControlsHelpBelowTop, right, kHelpSize);
    return print.shrunk;
}

} // namespace

void Application::Render()
{
    if (!sceneReady)
        return;
    const float scale = SceneScale();
    const ShadingLevel shading = SceneShading();
    // The ground's lean program is made when a cheaper level is first drawn:
    // a renderer that never needs it never links its sizes.
    if (shading != ShadingLevel::Full && terrain && !terrain->leanPrograms)
        if (LightSlotPrograms* lean = LeanGroundSizes())
            terrain->ShadeLean(*lean);
    if (scale < 1.0f && !sceneScaler)
        sceneScaler = std::make_unique<FrameScaler>(window.clientRect.right - window.clientRect.left,
                                                    window.clientRect.bottom - window.clientRect.top);
    if (sceneScaler)
        sceneScaler->BeginScene(scale);
    // A clear is masked as a draw is: depth writes must be on for it to clear the depth.
    CurrentGLState().Apply(DrawState::Opaque());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    MatrixStack modelView;
    modelView.SetIdentity();

    ShaderProgram& main = *(*programs)[0];
    main.Use();
    main.SetUniform("bUseTexture", 1);
    main.SetUniform("sampler0", 0);
    main.SetUniform("CubeMapTex", Skybox::kTextureUnit);
    main.SetUniform("matrices.projMatrix", camera->perspective);

    modelView.LookAt(camera->position, camera->viewPoint, camera->upVector);
    const glm::mat4 view = modelView.Top();
    // A fixed light high over the far corner of the course, in eye coordinates.
    main.SetUniform("light1.position", view * glm::vec4(-100.0f, 100.0f, -100.0f, 1.0f));
    main.SetUniform("light1.La", glm::vec3(1.0f));
    main.SetUniform("light1.Ld", glm::vec3(1.0f));
    main.SetUniform("light1.Ls", glm::vec3(1.0f));
    main.SetUniform("material1.Ma", glm::vec3(1.0f));
    main.SetUniform("material1.Md", glm::vec3(0.0f));
    main.SetUniform("material1.Ms", glm::vec3(0.0f));
    main.SetUniform("material1.shininess", 15.0f);

    // The solid things nearest first and the ground after them: every one is
    // opaque and depth-tested, so the order leaves the picture as it is, but
    // the ground's costly shading is then skipped wherever the road, the car
    // or anything else already stands in front of it.
    player->Render(modelView, *camera);
    coins->Render(modelView, *camera);
    track->Render(modelView, *camera);
    streetLights->Render(modelView, *camera);
    floaties->Render(modelView, *camera);
    // The ground's haze reads the horizon from the sky: the cube map per
    // vertex at the cheaper levels, its horizon strip per fragment at full.
    skybox->cubeMap.Bind(Skybox::kTextureUnit);
    skybox->cubeMap.BindHorizon(Skybox::kHorizonUnit);
    // The finish line keeps the material set above. No second material is set
    // after the terrain: with the terrain's program current, the main program's
    // locations would name other uniforms of that program and overwrite them.
    terrain->Render(modelView, *camera, shading);

    const bool skyAlone = skyProgram && skyProgram->Valid();
    ShaderProgram& sky = skyAlone ? *skyProgram : main;
    sky.Use();
    modelView.Push();
    modelView.Translate(camera->position);
    if (skyAlone) {
        sky.SetUniform("CubeMapTex", Skybox::kTextureUnit);
        sky.SetUniform("matrices.projMatrix", camera->perspective);
    } else {
        sky.SetUniform("renderSkybox", 1);
        sky.SetUniform("matrices.normalMatrix", ComputeNormalMatrix(modelView.Top()));
    }
    sky.SetUniform("matrices.modelViewMatrix", modelView.Top());
    skybox->Render();
    if (!skyAlone)
        sky.SetUniform("renderSkybox", 0);
    modelView.Pop();

    // The best lap's ghost sees through to everything opaque and the sky; the rain falls over it.
    if (ghost && settings.ghost && files.bestLap && !finished)
        ghost->Render(files.bestLap, lap.ms, player->position, view, *camera);

    rain->Render(modelView, *camera, shading == ShadingLevel::Leanest);

    if (course.finishArch) {
        main.Use();
        modelView.Push();
        const float end = path->TotalLength();
        const glm::vec3 tangent = glm::normalize(path->TangentAt(end));
        modelView.Translate(path->PointAt(end, glm::vec2(0.0f)));
        const float turn = glm::orientedAngle(glm::vec2(tangent.x, tangent.z), glm::vec2(1.0f, 0.0f));
        modelView.Rotate(glm::vec3(0.0f, 1.0f, 0.0f), turn);
        modelView.Scale(glm::vec3(1.0f));
        main.SetUniform("matrices.modelViewMatrix", modelView.Top());
        main.SetUniform("matrices.normalMatrix", ComputeNormalMatrix(modelView.Top()));
        CurrentGLState().Apply(DrawState::Opaque());
        finishLineModel->Draw();
        modelView.Pop();
    }

    if (sceneScaler)
        sceneScaler->EndScene();
    RenderHUD();
    if (screenshotWanted) {
        screenshotWanted = false;
        FramePicture shown;
        window.SwapBuffers(&shown);
        SaveScreenshot(shown);
    } else {
        window.SwapBuffers();
    }
    ++framesDrawn;

    // The programs sized for their lights (the ground's, the road's and the
    // basic-light program's of the street lights, rings and car) are linked
    // one per frame once the first frame is on the screen, so start-up ends no
    // later; until then those draws use the programs with every light (the
    // same picture). Each is compiled by the next frame's draws, out of sight,
    // so all twenty-four are ready by the twenty-sixth frame.
    sizedPrograms->FrameShown(framesDrawn > 1);
    // After the second frame, as the first sized program: not in the frame
    // that ends start-up.
    if (framesDrawn >= 2 && !skyProgram)
        BuildSkyProgram();
}

float Application::SceneScale() const
{
    return quality == RenderQuality::Auto ? renderScale.Scale() : 1.0f;
}

ShadingLevel Application::SceneShading() const
{
    return quality == RenderQuality::Auto ? renderScale.Level() : ShadingLevel::Full;
}

void Application::FrameMeasured(double ms)
{
    // Paused, the scale holds still: the frozen picture stays the frozen
    // picture, and the menu's cheaper frames say nothing of the race's.
    if (quality == RenderQuality::Auto && framesDrawn > kCompilingFrames && !paused)
        renderScale.FrameTook(ms);
}

void Application::RenderHUD()
{
    ShaderProgram& outline = *(*programs)[4];
    const ShaderProgram& image = *(*programs)[7];

    const int width = window.clientRect.right - window.clientRect.left;
    const int height = window.clientRect.bottom - window.clientRect.top;
    const int collected = coins ? coins->collected : 0;
    linesShrunk = 0;
    const bool keep = hudLines && outline.Valid() && image.Valid();
    // One line of the race's text: laid from its picture while it reads the
    // same, printed into the picture when it changed, and printed straight onto
    // the frame without a picture to keep (the scene's first frame, whose
    // pictures would need the outline compiled a second time for their target
    // and only delay it; a program without both stages, whose pictures would
    // stay empty; a driver that would not render into the texture).
    // Each is printed from `left`, or up to `right` when `toRight`, smaller where it would not fit between.
    const auto line = [&](int index, const HudBlock& block, const char* text, int left, int right, bool toRight) {
        const int y = height - block.belowTop;
        const int size = FittingSize(*font, text, left, right, block.size, linesShrunk);
        const int x = toRight ? right - font->Reach(text, size) : left;
        if (keep && hudLines[index].Holds(text, size)) {
            hudLines[index].Draw(image, camera->orthographic, x, y);
            return;
        }
        outline.Use();
        outline.SetUniform("matrices.modelViewMatrix", glm::mat4(1.0f));
        UseStyle(outline, block.style);
        if (keep && hudLines[index].Render(*font, text, size)) {
            hudLines[index].Draw(image, camera->orthographic, x, y);
            return;
        }
        outline.SetUniform("matrices.projMatrix", camera->orthographic);
        font->Print(text, x, y, size);
    };
    // The frozen race dimmed behind the menu, with the count over it as ever.
    if (paused && image.Valid()) {
        if (!menuShade)
            menuShade = std::make_unique<FrameShade>();
        menuShade->Draw(image, camera->orthographic, width, height);
    }
    // The pause menu takes the end screen's place while it shows.
    const bool endScreen = finished && !paused;
    const int shown = endScreen ? 4 : 1;
    char text[TextFont::kMaxFormatted + 1];
    const int right = width - kRightMargin;
    for (int i = 0; i < shown; ++i) {
        std::snprintf(text, sizeof text, Translation::Of(kHudBlocks[i].format), collected);
        line(i, kHudBlocks[i], text, kHudBlocks[i].x, right, false);
    }
    if (endScreen) {
        const char* best = lap.outcome.newBest ? kNewBestFormat : kBestBlock.format;
        std::snprintf(text, sizeof text, Translation::Of(best), lap.outcome.best);
        line(kBestLine, kBestBlock, text, kBestBlock.x, right, false);
        std::snprintf(text, sizeof text, kCourseBlock.format, course.name.c_str());
        line(kCourseLine, kCourseBlock, text, kCourseLeft, kCourseRight, true);
    }
    if (paused) {
        // Shown while nothing moves, and changed by each key: printed straight on.
        outline.Use();
        outline.SetUniform("matrices.modelViewMatrix", glm::mat4(1.0f));
        outline.SetUniform("matrices.projMatrix", camera->orthographic);
        linesShrunk += controls.IsOpen() ? RenderControlsPage(outline, *font, controls, width, height)
                                         : RenderPauseMenu(outline, *font, pauseMenu, menuSettings, width, height);
    }
    if (!hudLines)
        hudLines = std::make_unique<TextImage[]>(kHudLines);
}
