#pragma once
// The one application object: owns the window, the scene and the frame loop.
// Its operations are spread over several source files by concern:
// Application.cpp (run loop, window events, tear-down), ApplicationSetup.cpp
// (scene set-up), ApplicationUpdate.cpp (game rules), ApplicationRender.cpp
// (frame drawing and the on-screen text), ApplicationSettings.cpp (the
// player's settings), ApplicationFiles.cpp (records, the best lap and
// screenshots), ApplicationCourse.cpp (changing course).
#include "app/ControlsPage.h"
#include "app/LanguageChoice.h"
#include "app/LapBeingKept.h"
#include "app/OpenGLWindow.h"
#include "app/PauseMenu.h"
#include "app/PlayerFiles.h"
#include "app/ReplayInPlay.h"
#include "app/Settings.h"
#include "render/RenderScaleController.h"
#include "track/BuiltInCourses.h"
#include "track/Course.h"

#include "platform/Window.h"

#include <memory>
#include <ostream>
#include <vector>

class AudioPlayer;
class Camera;
class CameraController;
class CommandLine;
class CoinController;
class DirectionalLight;
class FrameScaler;
class FramePicture;
class FrameShade;
class FrameTimer;
class GhostCar;
class LightSlotProgramSet;
class LightSlotPrograms;
class LoadAhead;
class ObjectGroupRenderer;
class OpenAssetImportMesh;
class ParticleSystem;
class Path;
class PlayerController;
class PointLight;
class ShaderProgram;
class Skybox;
class Terrain;
class TextFont;
class TextImage;
class Track;

class Application {
public:
    static Application& GetInstance();

    int Run();
    // The start of Run before the scene: the frame timer, the GL entry points and
    // the main window with its context. False when either is missing; the window
    // is then released. The benchmark and the soak start the game with it too.
    bool OpenWindow();
    // The end of Run: the scene, then the context and the window.
    void CloseWindow();

    // One window event, as the window procedure handles it.
    void HandleEvent(const platform::Event& event);
    // The message and frame loop, from the first frame to the quit message;
    // returns the quit code.
    int MainLoop();

    void Initialise();
    // Deletes everything Initialise made, in reverse order, while the context
    // is still current; the application is then as it was before Initialise.
    void TearDownScene();
    void Update();
    void Render();
    // What one drawn frame does to the race: an update, or in a replay the
    // recorded updates the clock has reached (none, one or several), then
    // plain updates once the recording is used up, until the end screen.
    void Advance();

    // Starts decoding the set-up's images and models on a worker thread.
    void StartLoadingAhead();
    // Scene set-up steps, called by Initialise in order.
    void LoadShaderPrograms();
    void BuildSkyProgram();
    void CreateTerrain();
    void CreateTrack();
    void CreateFloaties();
    void CreateStreetLights();
    void CreateRain();
    void CreateCoins();
    // The parts of the last two that stand on the course, made anew for another course.
    void StandStreetLights();
    void LayCoins();
    // The basic-light program's light-slot sizes, which the rings, the street
    // lights and the car share; null when that program failed.
    LightSlotPrograms* BasicLightSizes();
    // The sizes of the ground's program lit by the sun per vertex, for the
    // cheaper shading levels (null when the ground's program is broken).
    LightSlotPrograms* LeanGroundSizes();
    // The on-screen text, the last drawing step of a frame.
    void RenderHUD();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Owned; TearDownScene deletes them.
    Skybox* skybox = nullptr;
    Camera* camera = nullptr;
    std::vector<ShaderProgram*>* programs = nullptr;
    TextFont* font = nullptr;
    // The race's on-screen lines (the coin count, the end screen's), each kept
    // as a picture while it reads the same; made by the scene's first frame,
    // and used when the text's programs are valid.
    static constexpr int kHudLines = 6;
    std::unique_ptr<TextImage[]> hudLines;
    // Dims the frozen race behind the pause menu; made at the first pause.
    std::unique_ptr<FrameShade> menuShade;
    OpenAssetImportMesh* streetLightModel = nullptr;
    OpenAssetImportMesh* carModel = nullptr;
    OpenAssetImportMesh* coinModel = nullptr;
    OpenAssetImportMesh* coinFarModel = nullptr; // the coins a few pixels across
    OpenAssetImportMesh* finishLineModel = nullptr;
    FrameTimer* timer = nullptr;
    AudioPlayer* audio = nullptr;
    // Draws the scene below scale one; made on the first such frame.
    std::unique_ptr<FrameScaler> sceneScaler;
    // The programs built in light-slot sizes; made by Initialise.
    std::unique_ptr<LightSlotProgramSet> sizedPrograms;
    // The main program built for the sky alone, after the second frame;
    // the main program draws the sky until then, or should this one fail.
    std::unique_ptr<ShaderProgram> skyProgram;
    // From OpenWindow to the end of Initialise.
    std::unique_ptr<LoadAhead> loadAhead;

    // Shared with the controllers that follow them and with the light lists.
    std::shared_ptr<Terrain> terrain;
    std::shared_ptr<Path> path;
    std::shared_ptr<Track> track;
    std::shared_ptr<PlayerController> player;
    std::shared_ptr<CameraController> cameraController;
    std::shared_ptr<ParticleSystem> rain;
    std::shared_ptr<ObjectGroupRenderer> floaties;
    std::shared_ptr<ObjectGroupRenderer> streetLights;
    std::shared_ptr<CoinController> coins;
    std::shared_ptr<DirectionalLight> sun;
    std::vector<std::shared_ptr<PointLight>> streetLamps;

    double frameTime = 0.0;     // ms, duration of the last frame
    bool active = false;
    bool isDay = true;
    OpenGLWindow window;
    bool finished = false;

    // The player's choices as kept between runs: what the settings file holds,
    // changed only by the pause menu and F11.
    Settings settings;
    // In force for this run: the kept setting unless the command line said otherwise.
    RenderQuality quality = RenderQuality::Auto;
    // In `Auto`, the share of the frame's size the 3D scene is drawn at. Set up
    // by Initialise: a software renderer draws the frames that compile programs
    // at the floor and the race from RenderScaleController::kSoftwareStart, any
    // other starts at one.
    RenderScaleController renderScale;
    // The scene's scale for the next frame: one in `Full`, the controller's in `Auto`.
    float SceneScale() const;
    // The scene's shading level for the next frame: ShadingLevel::Full in
    // `Full`, the controller's in `Auto`.
    ShadingLevel SceneShading() const;
    // A frame's measured time in ms, from the frame loop (and the benchmark's).
    void FrameMeasured(double ms);
    // The scene's first frames compile programs (the sized ones until the
    // twenty-sixth, see Render): their times say nothing about what a frame
    // costs, and would shrink a fast renderer's scene for seconds after start-up.
    static constexpr long kCompilingFrames = 28;
    // The settings as the pause menu shows them: the kept ones with the full
    // screen, quality and course in force (the command line's for this run,
    // or F11's).
    Settings SettingsInForce() const;
    // What the pause menu shows while it is open.
    Settings menuSettings;
    // The player changed what `before` held into `after` (one setting, as a
    // menu press does): that change alone is put in force and kept, over
    // what the settings file holds.
    void ChangeSettings(const Settings& before, const Settings& after);
    // Keeps `settings` in the player's settings file.
    void SaveSettings();

    // Reads the player's settings from `where`, gathers the courses (the
    // built-in ones and the player's own), chooses the one to race (see
    // CourseChoice; `replay` is the lap --replay read from `line.replay`),
    // reads its records, and puts the command line's choices in force for
    // this run. Problems go to standard error. False, with one line there,
    // when the run cannot go on as asked. Without it nothing is read or kept
    // and the first course is raced, as in tests and the benchmark.
    bool UsePlayerFiles(const PlayerPaths& where, const CommandLine& line, const LapRecording* replay = nullptr);
    // The course being raced: what the road, the coins, the rings, the street
    // lights, the ground and the start's time of day are made from.
    Course course = OriginalCourse();
    // Every course the pause menu offers, in its order.
    std::vector<Course> courses = BuiltInCourses();
    // Races `next` from its start from now on: what stands on the course is
    // made anew (and what stood on the old one let go), its records read, and
    // a new race begins. Before the scene is set up, only chooses it.
    void ChangeCourse(const Course& next);
    // Shows the text in the language the command line, else the settings,
    // else `system` choose, from the catalogues the game finds; a code the
    // player gave that has none is said in one line on `report`, and English
    // shown. Without it the text is English, as in tests and the benchmark.
    void ChooseLanguage(const CommandLine& line, const LanguageChoice::Environment& system, std::ostream& report);
    // Full screen from the first frame: the setting, or the command line's word.
    bool startFullScreen = false;
    PlayerFiles files;
    LapBeingKept lap;
    // Counts the lap just finished with its score and keeps the records.
    void RecordLap();
    // Drives the best lap kept beside the car; made by Initialise.
    std::unique_ptr<GhostCar> ghost;
    // Switches to day or night, the sun's level and the street lamps with it;
    // nothing when it is so already.
    void SetDay(bool day);
    // Back to the start line with every coin in place and a new lap under
    // way. Day or night stays as it is.
    void RestartRace();

    // `--replay`: the lap and its playback.
    ReplayInPlay replay;
    // Plays `lap` back from the race's start: it stands in for the player's
    // keys, controller, mouse and the random source, and the race is put as
    // the lap found it. A replay records nothing and counts no lap.
    void StartReplay(LapRecording recorded);

    // F12 asks for the next frame shown to be kept as a picture.
    bool screenshotWanted = false;
    // Writes the picture to the pictures folder and names it on standard output.
    void SaveScreenshot(const FramePicture& shown);

    // P or the controller's Back stops the race, as losing the focus does, but
    // frames go on being drawn: the frozen scene with the menu over it.
    bool paused = false;
    PauseMenu pauseMenu;
    // The page of keys and buttons the menu's Controls line opens.
    ControlsPage controls;

    // Bookkeeping for tests and the benchmark: frames run and the frame time
    // that the last update handed to the scene.
    long framesRun = 0;
    float lastUpdateFrameTime = 0.0f;
    bool sceneReady = false;
    // Frames the scene has drawn since it was set up.
    long framesDrawn = 0;
    // Lines of the last HUD drawn smaller than their size to fit their place:
    // a translation too long for it.
    int linesShrunk = 0;

private:
    Application() = default;
    ~Application();
};
