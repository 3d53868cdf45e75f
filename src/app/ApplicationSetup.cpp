// The scene set-up: fixed GL state, the owned objects, the seven programs and
// then every scene object, in an order in which each finds what it needs
// already made. A file that fails to load is reported by whoever reads it and
// the set-up goes on with what did load.
#include "app/Application.h"

#include "app/AudioPlayer.h"
#include "app/Translation.h"
#include "gameplay/CameraController.h"
#include "gameplay/CoinController.h"
#include "gameplay/GhostCar.h"
#include "gameplay/PlayerController.h"
#include "lighting/LightRegistry.h"
#include "lighting/LightSlotProgramSet.h"
#include "render/CTexture.h"
#include "render/Camera.h"
#include "render/LoadAhead.h"
#include "render/OpenAssetImportMesh.h"
#include "render/ShaderProgram.h"
#include "render/Skybox.h"
#include "render/TextFont.h"
#include "scenery/CoursePlacement.h"
#include "scenery/ObjectGroupRenderer.h"
#include "scenery/ParticleSystem.h"
#include "scenery/PlaneMesh.h"
#include "scenery/PyramidMesh.h"
#include "scenery/RectangleShape.h"
#include "scenery/Terrain.h"
#include "scenery/TorusMesh.h"
#include "track/CourseBuilder.h"
#include "track/Track.h"

#include <GL/glew.h>

#include <cmath>

namespace {

constexpr float kQuarterTurn = 1.5707964f;

// The programs' stage files ("<name>.vert", "<name>.frag"), in program-index order:
// 0 main, 1 text, 2 tile path, 3 particle, 4 text outline, 5 terrain, 6 basic light,
// 7 text image.
const char* const kPrograms[] = {
    "mainShader", "textShader", "tilePathShader", "particleShader", "textOutlineShader", "terrainShader",
    "basicLightShader", "textImageShader",
};

// The files the set-up reads, named once for the reading and for the reading ahead.
const char* const kTerrainMap = "resources\\textures\\Terrain\\map.png";
const char* const kGrass = "resources\\textures\\Terrain\\grassfloor01.jpg";
const char* const kDirt = "resources\\textures\\Terrain\\dirtpile01.jpg";
const char* const kRoad = "resources\\textures\\road.png";
const char* const kFloaty = "resources\\textures\\floaty.png";
const char* const kRainDrop = "resources\\textures\\rainDriplet.png";
const char* const kCarModel = "resources\\models\\Car\\RetroCar.fbx";
const char* const kFinishLineModel = "resources\\models\\FinishLine\\Finish_Line.obj";
const char* const kStreetLightModel = "resources\\models\\StreetLight\\StreetLightV2.obj";
const char* const kCoinModel = "resources\\models\\coin\\Coin.fbx";
const char* const kCoinFarModel = "resources\\models\\coin\\CoinFar.fbx";

void LoadModel(OpenAssetImportMesh& model, const char* fileName, float scale, float rotationX, float rotationY,
               float rotationZ, PreparedFiles* prepared)
{
    model.scale = scale;
    model.rotationX = rotationX;
    model.rotationY = rotationY;
    model.rotationZ = rotationZ;
    model.Load(fileName, prepared);
}

std::shared_ptr<CTexture> LoadTexture(const char* fileName, PreparedFiles* prepared)
{
    auto texture = std::make_shared<CTexture>();
    texture->Load(fileName, prepared);
    return texture;
}

} // namespace

void Application::StartLoadingAhead()
{
    std::vector<LoadAhead::File> files;
    for (const std::string& face : Skybox::FaceFiles())
        files.push_back({face, false});
    files.insert(files.end(), {{kTerrainMap, false},
                               {kGrass, false},
                               {kDirt, false},
                               {kCarModel, true},
                               {kFinishLineModel, true},
                               {kRoad, false},
                               {kFloaty, false},
                               {kStreetLightModel, true},
                               {kRainDrop, false},
                               {kCoinModel, true},
                               {kCoinFarModel, true}});
    loadAhead = std::make_unique<LoadAhead>(files);
}

void Application::Initialise()
{
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClearDepth(1.0);
    // A software renderer cannot draw the whole scene in the budget (see
    // docs/performance.md), so it starts small and at the leanest shading and
    // grows if it can; any other starts whole and fully shaded and gives up
    // shading, then size, only if frames keep coming late.
    const GLubyte* renderer = glGetString(GL_RENDERER);
    const bool software = renderer && IsSoftwareRenderer(reinterpret_cast<const char*>(renderer));
    if (software) {
        // The frames that compile programs at the floor, the first of them,
        // which ends start-up, cheapest; the race at the size such a renderer holds.
        renderScale.Reset(RenderScaleController::kFloor, ShadingLevel::Leanest);
        renderScale.StartRaceAt(RenderScaleController::kSoftwareStart);
    } else
        renderScale.Reset(RenderScaleController::kCeiling, ShadingLevel::Full);

    camera = new Camera();
    camera->SetPose(glm::vec3(20.0f, 10.0f, -80.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    camera->sideVector = glm::vec3(0.0f);
    camera->speed = 0.025f;

    skybox = new Skybox();
    programs = new std::vector<ShaderProgram*>();
    sizedPrograms = std::make_unique<LightSlotProgramSet>();
    font = new TextFont();
    streetLightModel = new OpenAssetImportMesh();
    carModel = new OpenAssetImportMesh();
    coinModel = new OpenAssetImportMesh();
    coinFarModel = new OpenAssetImportMesh();
    finishLineModel = new OpenAssetImportMesh();
    audio = new AudioPlayer();

    // Taken once: the projections keep the start-up size for the whole run.
    const float width = static_cast<float>(window.clientRect.right - window.clientRect.left);
    const float height = static_cast<float>(window.clientRect.bottom - window.clientRect.top);
    camera->SetOrthographic(width, height);
    // 45 is taken in radians, as every angle here is: a vertical view of about 58.3 degrees.
    camera->SetPerspective(45.0f, width / height, 0.5f, 5000.0f);

    LoadShaderPrograms();
    skybox->Create(2500.0f, loadAhead.get());
    CreateTerrain();
    // The glyphs of ASCII and of whatever else the language in use writes with.
    font->Load("resources\\Fonts\\BigSpace.ttf", Translation::CharactersInUse());
    font->program = (*programs)[4];

    sun = std::make_shared<DirectionalLight>();
    sun->color = glm::vec4(1.0f);
    sun->ambient = 0.7f;
    sun->diffuse = 0.6f;
    sun->specular = 0.6f;
    sun->direction = glm::vec3(1.0f, -2.0f, 1.0f);
    AddLight(sun);

    LoadModel(*carModel, kCarModel, 0.03f, -kQuarterTurn, 0.0f, 0.0f, loadAhead.get());
    LoadModel(*finishLineModel, kFinishLineModel, 0.65f, 0.0f, -kQuarterTurn, 0.0f, loadAhead.get());

    CreateTrack();
    CreateFloaties();
    CreateStreetLights();
    CreateRain();
    player = std::make_shared<PlayerController>(path, carModel, (*programs)[6], rain);
    // The street lights, the rings and the car share the basic-light program's
    // sizes; at night each is reached by a lamp or two of the sixteen.
    if (LightSlotPrograms* lit = BasicLightSizes())
        player->LightBySlots(*lit);
    // Built here, not at its first frame: a broken ghost program is reported
    // with the others at start-up instead of stopping a race with a dialog.
    ghost = std::make_unique<GhostCar>(path, carModel);
    CreateCoins();

    cameraController = std::make_shared<CameraController>(player, camera);
    camera->SetPose(path->PointAt(0.0f, glm::vec2(0.0f)), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    SetDay(!course.startsAtNight);

    audio->SetVolumes(settings.musicVolume, settings.effectsVolume);
    audio->Initialise();
    audio->LoadEventSound("resources\\Audio\\Boing.wav");
    audio->LoadMusicStream("resources\\Audio\\Lowroad.mp3");
    // Whatever was read ahead and not asked for goes now.
    loadAhead.reset();
    sceneReady = true;
}

void Application::LoadShaderPrograms()
{
    // Every name makes a program, valid or failed, so the indices never shift.
    for (const char* name : kPrograms) {
        auto* program = new ShaderProgram();
        program->Build(GameProgram(name));
        programs->push_back(program);
    }
}

void Application::BuildSkyProgram()
{
    // From the main program's own files, which have built already: a failure
    // here would only repeat their messages, and the main program still draws.
    if (!(*programs)[0]->Valid())
        return;
    skyProgram = std::make_unique<ShaderProgram>();
    skyProgram->Build(GameProgram(kPrograms[0], "#define SKY_ONLY\n"));
}

void Application::CreateTerrain()
{
    auto map = LoadTexture(kTerrainMap, loadAhead.get());
    auto grass = LoadTexture(kGrass, loadAhead.get());
    auto dirt = LoadTexture(kDirt, loadAhead.get());
    const std::vector<TerrainLayer> layers = {{grass, 50.0f}, {dirt, 50.0f}};
    // 40-unit tiles: a street lamp's or a car lamp's reach (20) spans a few of them.
    constexpr float kGroundSize = 2000.0f;
    constexpr int kGroundTiles = 50;
    terrain = std::make_shared<Terrain>(CreateTiledPlaneMesh(kGroundSize, kGroundTiles), map, layers, 10.0f,
                                        (*programs)[5]);
    // Sized programs only from files that made a valid program: otherwise every
    // size would fail again, each with its own dialog in the middle of the race.
    if ((*programs)[5]->Valid())
        terrain->LightByChunks(2, sizedPrograms->For(GameProgram(kPrograms[5])));
    terrain->Cover(course.ground);
}

LightSlotPrograms* Application::LeanGroundSizes()
{
    return (*programs)[5]->Valid() ? &sizedPrograms->For(GameProgram(kPrograms[5], "#define SUN_PER_VERTEX\n"))
                                   : nullptr;
}

LightSlotPrograms* Application::BasicLightSizes()
{
    return (*programs)[6]->Valid() ? &sizedPrograms->For(GameProgram(kPrograms[6])) : nullptr;
}

void Application::CreateTrack()
{
    auto road = LoadTexture(kRoad, loadAhead.get());
    path = BuildPath(course);
    const std::vector<std::shared_ptr<PathSegment>> segments = path->segments;
    track = std::make_shared<Track>(segments, 8.0f, road, (*programs)[2]);
    // About 16 triangles is a few metres of road: a lamp's reach covers a few runs.
    if ((*programs)[2]->Valid())
        track->LightByChunks(16, sizedPrograms->For(GameProgram(kPrograms[2])));
}

void Application::CreateFloaties()
{
    auto mesh = CreateTorusMesh(4.0f, 6.0f);
    auto texture = LoadTexture(kFloaty, loadAhead.get());
    floaties = std::make_shared<ObjectGroupRenderer>((*programs)[6], mesh, nullptr, texture,
                                                     FloatyTransforms(*path, course.rings), DrawTexturedMesh);
    if (LightSlotPrograms* lit = BasicLightSizes())
        floaties->LightBySlots(*lit);
}

void Application::CreateStreetLights()
{
    LoadModel(*streetLightModel, kStreetLightModel, 8.0f, 0.0f, 0.0f, 0.0f, loadAhead.get());
    StandStreetLights();
}

void Application::StandStreetLights()
{
    const PointLight lampTemplate = StreetLampTemplate();
    const StreetLightLayout layout = PlaceStreetLights(*path, course.streetLights);
    for (const glm::vec3& position : layout.lampPositions) {
        auto lamp = std::make_shared<PointLight>(lampTemplate);
        lamp->position = position;
        // Lit if the night has come already (the set-up starts by day).
        lamp->isOn = isDay ? 0 : 1;
        streetLamps.push_back(lamp);
        AddLight(lamp);
    }
    streetLights = std::make_shared<ObjectGroupRenderer>((*programs)[6], nullptr, streetLightModel, nullptr,
                                                         layout.transforms, DrawModel);
    if (LightSlotPrograms* lit = BasicLightSizes())
        streetLights->LightBySlots(*lit);
}

void Application::CreateRain()
{
    ParticleSystemSettings settings;
    settings.simulationSpace = 1;
    settings.capacity = 1000;
    settings.emissionRate = 200.0f;
    settings.position = glm::vec3(0.0f, 16.0f, 0.0f);
    settings.rotationAxis = glm::vec3(1.0f, 0.3f, 0.0f) / std::sqrt(1.09f);
    settings.rotationAngle = kQuarterTurn;
    settings.sizeGenerator = FloatGeneratorSettings{1, 0.0f, 0.05f, 0.08f};
    settings.speedGenerator = FloatGeneratorSettings{1, 0.0f, 30.0f, 35.0f};
    settings.mesh = CreatePyramidMesh(0.8f, 4.0f);
    settings.texture = LoadTexture(kRainDrop, loadAhead.get());
    settings.spawnShape = std::make_shared<RectangleShape>(10.0f, 10.0f);
    settings.lifetime = 2.0f;

    rain = std::make_shared<ParticleSystem>(settings, (*programs)[3]);
    rain->enabled = true;
    for (ParticleInstance& instance : rain->instances)
        instance.alive = 0;
}

void Application::CreateCoins()
{
    LoadModel(*coinModel, kCoinModel, 0.7f, kQuarterTurn, 0.0f, 0.0f, loadAhead.get());
    // Placed as the near coin is, so that the two stand in the same place.
    LoadModel(*coinFarModel, kCoinFarModel, 0.7f, kQuarterTurn, 0.0f, 0.0f, loadAhead.get());
    LayCoins();
}

void Application::LayCoins()
{
    coins = std::make_shared<CoinController>(coinModel, path, course.coins, player, (*programs)[3], coinFarModel);
}
