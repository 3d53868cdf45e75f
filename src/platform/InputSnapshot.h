#pragma once
// What the game's keys did over one frame: which are held, and which went down
// since the frame before; a game controller's buttons count as the keys they
// stand for, and its sticks ride along. Keys are polled once a frame, so a press and release
// that both fall between two frames would otherwise never be seen; here a key
// that went down counts as down for the next frame, once, even when it is
// already up again. Each press also acts once however many times a frame asks
// (a frame may run the car in several steps), which is the one latch every
// once-per-press key (day and night, lamps, view) shares.
#include <cstdint>

namespace platform {

// The keys the game reads. Letters are the keys with that label in the
// keyboard layout in use, wherever they sit; in a layout without that label,
// the key in its US place (see KeyLayout). Enter is either Enter key (not with
// Alt: that is the full-screen key). Start is the game controller's Start
// button, which stands for R as well; no key on the keyboard is Start.
enum class Key { Left, Right, Up, Down, A, D, W, S, F, H, R, V, P, Enter, Start, Count };

// A stick's deflection beyond its dead zone, each axis from -1 to 1: x to the
// right, y forward (away from the player). Zero inside the dead zone.
struct Stick {
    float x = 0.0f;
    float y = 0.0f;
};

// A set of keys, one bit per key.
using KeyBits = std::uint32_t;
constexpr KeyBits KeyBit(Key key) { return KeyBits{1} << static_cast<unsigned>(key); }

class InputSnapshot {
public:
    // The frame after `previous`: `heldNow` is what is held as the frame starts,
    // `downEvents` the keys that went down since `previous` was taken. A key held
    // now that was not held then went down as well, even without its event.
    static InputSnapshot Next(const InputSnapshot& previous, KeyBits heldNow, KeyBits downEvents);

    // Down in this frame: held, or pressed since the last frame.
    bool IsDown(Key key) const { return ((held | pressed) & KeyBit(key)) != 0; }
    // True for the first asker in a frame in which the key was pressed.
    bool TakePress(Key key);

    KeyBits held = 0;
    KeyBits pressed = 0;
    // A game controller's sticks, as they stand when the frame starts: the left
    // one steers and moves the free view, the right one turns the free view.
    Stick move;
    Stick look;
    // The first key (by its place, 0 for none) and controller button (-1 for
    // none) that went down since the last frame, whatever they are bound to:
    // what the controls page binds.
    int placePressed = 0;
    int buttonPressed = -1;

private:
    KeyBits taken = 0;
};

} // namespace platform
