#pragma once
// Draws part of a frame through an offscreen target and scales it back, for
// two jobs that can go together:
// - the window: the game always draws the same frame (its cameras, projections
//   and text positions are made for it); when the window has another size, the
//   frame is drawn into the target at the frame's size and then scaled into the
//   window with its shape kept, black bars filling the rest. A window of the
//   frame's own size is drawn into directly, as if this class were not there:
//   no target, no copy.
// - the scene: a renderer too slow for the whole frame draws the 3D scene into
//   a corner of the target at a share of the frame's size, which is scaled up
//   to the whole frame before the on-screen text is drawn over it at the
//   frame's own resolution, so the text stays sharp. At a scale of one the
//   scene is drawn directly, as without the class.
// An object does one job at a time; the application keeps one for each.
//
// The copy back is a draw with a program of its own rather than a
// glBlitFramebuffer: llvmpipe compiles a blit's shader anew in every process,
// in the first frame, where a program's comes from Mesa's shader cache after
// the first start (measured: docs/performance.md). Should the program not build, the copy
// is a blit after all.
//
// Owns its framebuffer, colour texture, depth renderbuffer, program and empty
// vertex array (made on the first scaled frame); delete it while its context
// is current.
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
    // The scene's size in pixels at `scale` of the frame's size.
    static Box ScaledScene(int frameWidth, int frameHeight, float scale);

    // Before a frame is drawn, with the window's current size: the frame goes
    // to the framebuffer bound now when the sizes match, else to the offscreen target.
    void BeginFrame(int windowWidth, int windowHeight);
    // After the frame is drawn: scales the offscreen frame into the framebuffer
    // that was bound at BeginFrame, bars included, and binds that one again.
    void EndFrame();

    // Before the scene is drawn: below a scale of one it goes to the offscreen
    // target, at that share of the frame's size.
    void BeginScene(float scale);
    // After the scene: scales it up to the whole frame in the framebuffer that
    // was bound at BeginScene and binds that one again, with the frame's viewport.
    void EndScene();

    bool Scaling() const { return scaling; }

private:
    void MakeTarget();
    void MakeCopyProgram();
    void DrawIntoTarget(int width, int height);
    void CopyBack(int width, int height, const Box& into);
    void DrawCopy(int width, int height, const Box& into);

    int frameWidth, frameHeight;
    int windowWidth = 0, windowHeight = 0;
    Box scene;
    bool scaling = false;
    GLint outerFramebuffer = 0;
    GLuint framebuffer = 0, colour = 0, depthStencil = 0;
    GLuint copyProgram = 0, copyVertexArray = 0;
    GLint sourceExtentAt = -1, sourceLimitsAt = -1;
};
