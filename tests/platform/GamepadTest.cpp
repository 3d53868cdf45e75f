// Game controllers through SDL's virtual controllers (no device needed): they
// are opened when plugged in and closed when pulled out, their buttons reach the
// game as the keys they stand for, once per press, and their sticks arrive with
// the dead zone taken off. The car's steering reads the stick from there.
#include "gameplay/PlayerController.h"
#include "platform/Gamepad.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"

#include "support/Fakes.h"
#include "support/TempFolder.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using platform::Key;

namespace {

// Drains the event queue as the main loop does, until `done` holds or a
// generous deadline passes; returns the events seen.
std::vector<platform::Event> PumpUntil(const std::function<bool()>& done)
{
    std::vector<platform::Event> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        platform::Event event;
        while (platform::GetEventQueue().Poll(event))
            seen.push_back(event);
    } while (!done() && std::chrono::steady_clock::now() < deadline);
    return seen;
}

std::vector<platform::Event> Pump()
{
    return PumpUntil([] { return true; });
}

class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::InitGamepads()) << SDL_GetError();
        Pump();
        before = platform::OpenGamepadCount();
        device = Plug();
        ASSERT_GE(device, 0) << SDL_GetError();
        PumpUntil([&] { return platform::OpenGamepadCount() == before + 1; });
        ASSERT_EQ(platform::OpenGamepadCount(), before + 1) << "the plugged-in controller is opened";
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        platform::NextInputFrame();
    }

    void TearDown() override
    {
        if (joystick)
            SDL_JoystickClose(joystick);
        if (device >= 0)
            SDL_JoystickDetachVirtual(device);
        PumpUntil([&] { return platform::OpenGamepadCount() == before; });
        EXPECT_EQ(platform::OpenGamepadCount(), before) << "the pulled-out controller is closed";
    }

    // Out and in again: opened anew, with whatever mapping SDL has for it now.
    void Replug()
    {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(device);
        PumpUntil([&] { return platform::OpenGamepadCount() == before; });
        ASSERT_EQ(platform::OpenGamepadCount(), before);
        platform::NextInputFrame();
        EXPECT_EQ(platform::CurrentInput().held, 0u);
        device = Plug();
        ASSERT_GE(device, 0) << SDL_GetError();
        PumpUntil([&] { return platform::OpenGamepadCount() == before + 1; });
        ASSERT_EQ(platform::OpenGamepadCount(), before + 1);
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
    }

    static int Plug()
    {
        return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
    }

    void Button(SDL_GameControllerButton button, bool down)
    {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0), 0) << SDL_GetError();
    }

    void Axis(SDL_GameControllerAxis axis, int value)
    {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value)), 0) << SDL_GetError();
    }

    testsupport::ScriptedKeyboard keys; // no keys: what the game sees comes from the controller
    int before = 0;
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

} // namespace

TEST_F(VirtualPad, ButtonsActAsTheirKeysOncePerPressAndNoneQuits)
{
    struct Case {
        const char* name;
        SDL_GameControllerButton button;
        Key key;
    };
    const Case cases[] = {
        {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
        {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
        {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
        {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
        {"lamps", SDL_CONTROLLER_BUTTON_X, Key::F},
        {"next view", SDL_CONTROLLER_BUTTON_Y, Key::V},
        {"day and night", SDL_CONTROLLER_BUTTON_B, Key::H},
        {"restart", SDL_CONTROLLER_BUTTON_START, Key::R},
        {"resume", SDL_CONTROLLER_BUTTON_START, Key::Start},
        {"pause", SDL_CONTROLLER_BUTTON_BACK, Key::P},
        {"the menu's Enter", SDL_CONTROLLER_BUTTON_A, Key::Enter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held across frames: down in each, pressed in the first only.
        Button(c.button, true);
        Pump();
        platform::NextInputFrame();
        EXPECT_TRUE(platform::IsKeyDown(c.key));
        EXPECT_TRUE(platform::TakeKeyPress(c.key));
        EXPECT_FALSE(platform::TakeKeyPress(c.key));
        platform::NextInputFrame();
        EXPECT_TRUE(platform::IsKeyDown(c.key));
        EXPECT_FALSE(platform::TakeKeyPress(c.key)) << "a held button presses once";

        // A tap that is over before the next frame still counts, once.
        Button(c.button, false);
        Pump();
        Button(c.button, true);
        Pump();
        Button(c.button, false);
        Pump();
        platform::NextInputFrame();
        EXPECT_TRUE(platform::TakeKeyPress(c.key)) << "a tap between frames is not lost";
        platform::NextInputFrame();
        EXPECT_FALSE(platform::IsKeyDown(c.key));
    }

    // Every button, the sound button among them: the game sees the sound's
    // key for that one, and nothing that would end it.
    int sounds = 0;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        Button(static_cast<SDL_GameControllerButton>(b), true);
        for (const platform::Event& e : Pump()) {
            EXPECT_NE(e.type, platform::EventType::Destroy) << "button " << b;
            EXPECT_NE(e.type, platform::EventType::QuitMessage) << "button " << b;
            EXPECT_NE(e.key, platform::KeyCode::Escape) << "button " << b;
            if (e.type == platform::EventType::KeyDown && e.key == platform::KeyCode::Sound) {
                EXPECT_EQ(b, SDL_CONTROLLER_BUTTON_A);
                ++sounds;
            }
        }
        Button(static_cast<SDL_GameControllerButton>(b), false);
        Pump();
    }
    EXPECT_EQ(sounds, 1) << "the sound button plays the effect once per press";
}

TEST_F(VirtualPad, SticksBeyondTheDeadZoneInProportionFullDeflectionSteersAsFastAsAKey)
{
    struct Case {
        int raw;
        float deflection;
    };
    // SDL counts the y axes downwards; the game counts forward as positive.
    const Case cases[] = {
        {0, 0.0f},       {8000, 0.0f},     {-8000, 0.0f}, {20384, 0.5f},
        {-20384, -0.5f}, {32767, 1.0f},    {-32768, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        Axis(SDL_CONTROLLER_AXIS_LEFTX, c.raw);
        Axis(SDL_CONTROLLER_AXIS_LEFTY, c.raw);
        // The other way on the right stick (-32768 turned round is 32767).
        const int opposite = std::min(-c.raw, 32767);
        Axis(SDL_CONTROLLER_AXIS_RIGHTX, opposite);
        Axis(SDL_CONTROLLER_AXIS_RIGHTY, opposite);
        Pump();
        platform::NextInputFrame();
        const platform::InputSnapshot& input = platform::CurrentInput();
        EXPECT_NEAR(input.move.x, c.deflection, 1e-3f);
        EXPECT_NEAR(input.move.y, -c.deflection, 1e-3f);
        EXPECT_NEAR(input.look.x, -c.deflection, 1e-3f);
        EXPECT_NEAR(input.look.y, c.deflection, 1e-3f);

        // Pushed left steers left, pushed right steers right, by the deflection.
        const PlayerController::Steering steering = PlayerController::SteeringFromInput();
        EXPECT_NEAR(steering.left, std::max(0.0f, -c.deflection), 1e-3f);
        EXPECT_NEAR(steering.right, std::max(0.0f, c.deflection), 1e-3f);
    }
}

TEST_F(VirtualPad, ASecondControllerPlugsInAndOutBesideTheFirst)
{
    const int second = Plug();
    ASSERT_GE(second, 0) << SDL_GetError();
    PumpUntil([&] { return platform::OpenGamepadCount() == before + 2; });
    EXPECT_EQ(platform::OpenGamepadCount(), before + 2);
    SDL_JoystickDetachVirtual(second);
    PumpUntil([&] { return platform::OpenGamepadCount() == before + 1; });
    EXPECT_EQ(platform::OpenGamepadCount(), before + 1);

    // The first still steers.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Pump();
    platform::NextInputFrame();
    EXPECT_NEAR(platform::CurrentInput().move.x, 1.0f, 1e-3f);
}

// Buttons bound by the player: a shoulder button steers, X then gives nothing
// of its own, the menu's buttons stay, and the button pressed is in the
// snapshot whatever it stands for, for the controls page.
TEST_F(VirtualPad, BoundButtonsGiveTheirActionsAndTheMenusStay)
{
    using Action = platform::KeyBindings::Action;
    platform::ButtonBindings bindings;
    bindings.Bind(Action::SteerLeft, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    bindings.Bind(Action::Lamps, platform::ButtonBindings::kNone);
    bindings.Bind(Action::Sound, platform::ButtonBindings::kNone);
    bindings.Bind(Action::FullScreen, SDL_CONTROLLER_BUTTON_A);
    platform::SetButtonBindings(bindings);
    struct Case {
        SDL_GameControllerButton button;
        platform::KeyBits keys;
        platform::KeyCode event;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, platform::KeyBit(Key::A), platform::KeyCode::Other},
        {SDL_CONTROLLER_BUTTON_X, 0, platform::KeyCode::Other},
        // A is the full screen's now, and Enter still.
        {SDL_CONTROLLER_BUTTON_A, platform::KeyBit(Key::Enter), platform::KeyCode::FullScreen},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, platform::KeyBit(Key::Up), platform::KeyCode::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Button(c.button, true);
        platform::KeyCode event = platform::KeyCode::Other;
        for (const platform::Event& e : Pump()) {
            if (e.type == platform::EventType::KeyDown)
                event = e.key;
        }
        platform::NextInputFrame();
        EXPECT_EQ(platform::CurrentInput().held, c.keys);
        EXPECT_EQ(platform::CurrentInput().buttonPressed, c.button);
        EXPECT_EQ(event, c.event);
        Button(c.button, false);
        Pump();
        platform::NextInputFrame();
    }
    platform::SetButtonBindings({});
}

// Pulled out in the middle of a race and plugged in again, a controller is
// opened anew and its buttons act at once.
TEST_F(VirtualPad, AControllerPulledOutAndPluggedInAgainKeepsWorking)
{
    Replug();
    Button(SDL_CONTROLLER_BUTTON_Y, true);
    Pump();
    platform::NextInputFrame();
    EXPECT_TRUE(platform::TakeKeyPress(Key::V));
}

// The player's mapping file, read through SDL line by line: the pad's mapping
// there is in force once it is plugged in (its first button becomes X, the lamps), a line SDL
// refuses is named with its number, lines for other systems and comments say
// nothing, a missing file says nothing, and SDL_GAMECONTROLLERCONFIG still
// wins for a pad it names.
TEST_F(VirtualPad, TheMappingFileIsReadWithItsFaultsNamedAndTheEnvironmentWins)
{
    // Without the name's check sum, as mapping files write a pad's id.
    SDL_JoystickGUID id = SDL_JoystickGetDeviceGUID(device);
    id.data[2] = id.data[3] = 0;
    char guid[64];
    SDL_JoystickGetGUIDString(id, guid, sizeof guid);
    const auto mapping = [&guid](const char* first) {
        return std::string(guid) + ",Rainlap test pad,a:b2,b:b1," + first +
               ":b0,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,leftshoulder:b9,rightshoulder:b10,"
               "dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,"
               "righttrigger:a5,platform:" +
               SDL_GetPlatform() + ",";
    };
    testsupport::TempFolder folder;
    const std::filesystem::path file = folder.path / "gamecontrollerdb.txt";
    testsupport::WriteFile(file, "# the player's pads\n" + mapping("x") +
                                     "\nnot a mapping at all\n\n030000005e0400008e02000000000000,Other,a:b0,"
                                     "platform:Windows,\n");
    const auto firstButtonGives = [&] {
        Pump();
        Button(static_cast<SDL_GameControllerButton>(0), true);
        Pump();
        platform::NextInputFrame();
        const platform::KeyBits held = platform::CurrentInput().held;
        Button(static_cast<SDL_GameControllerButton>(0), false);
        Pump();
        platform::NextInputFrame();
        return held;
    };

    std::ostringstream report;
    EXPECT_EQ(platform::LoadGamepadMappings(file, report), 1);
    const std::string said = report.str();
    EXPECT_EQ(said.rfind("rainlap: " + file.string() + ":3: ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    Replug();
    EXPECT_EQ(firstButtonGives(), platform::KeyBit(Key::F));

    std::ostringstream quiet;
    EXPECT_EQ(platform::LoadGamepadMappings(folder.path / "missing.txt", quiet), 0);
    EXPECT_EQ(quiet.str(), "");

    setenv("SDL_GAMECONTROLLERCONFIG", mapping("y").c_str(), 1);
    platform::LoadGamepadMappings(file, quiet);
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    Replug();
    EXPECT_EQ(firstButtonGives(), platform::KeyBit(Key::V)) << "the environment's mapping";
}
