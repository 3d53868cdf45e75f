#pragma once
// The keys the game polls once per update, and the one place it asks whether a
// key is held. The window's keyboard answers by default; tests install a
// scripted one so every rule that reads keys runs without a window.

namespace platform {

enum class Key { Left, Right, Up, Down, A, D, W, S, F, H, R, V, Count };

class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual bool IsDown(Key key) const = 0;
};

// The keyboard in use; never null.
Keyboard& GetKeyboard();
// Installs a replacement (not owned); nullptr brings back the window's keyboard.
void SetKeyboard(Keyboard* keyboard);

// True while the key is held, as the high bit of a key-state query reads.
inline bool IsKeyDown(Key key) { return GetKeyboard().IsDown(key); }

} // namespace platform
