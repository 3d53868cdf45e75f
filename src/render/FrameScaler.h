#pragma once
// Shows the game's fixed-size frame in a window of any size. The game always
// draws the same frame (its cameras, projections and text positions are made
// for it); when the window has another size, the frame is drawn into an
// offscreen target of the frame's size and then scaled into the window with its
// shape kept, black bars filling the rest. A window of the frame's own size is
// drawn into directly, as if this class were not there: no target, no copy.
//
// Owns its framebuffer and renderbuffers (made on the first scaled frame);
// delete it while its context is current.
#include <GL/glew.h>

class FrameScaler {
public:
    // Where the scaled frame lands in the window, in window pixels from the lower left.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Box&) const = default;
    };

    FrameScaler(int frameWidth, int frameHeight);
    ~FrameScaler();
    FrameScaler(const FrameScaler&) = delete;
    FrameScaler& operator=(const FrameScaler&) = delete;

    // The largest box of the frame's shape that fits the window, centred.
    static Box Fit(int frameWidth, int frameHeight, int windowWidth, int windowHeight);

    // Before a frame is drawn, with the window's current size: the frame goes
    // to the framebuffer bound now when the sizes match, else to the offscreen target.
    void BeginFrame(int windowWidth, int windowHeight);
    // After the frame is drawn: scales the offscreen frame into the framebuffer
    // that was bound at BeginFrame, bars included, and binds that one again.
    void EndFrame();
    bool Scaling() const { return scaling; }

private:
    void MakeTarget();

    int frameWidth, frameHeight;
    int windowWidth = 0, windowHeight = 0;
    bool scaling = false;
    GLint windowFramebuffer = 0;
    GLuint framebuffer = 0, colour = 0, depthStencil = 0;
};
