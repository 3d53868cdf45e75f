#pragma once
// A process-wide OpenGL 4.3 core context for tests (Mesa's llvmpipe under Xvfb),
// made on first use with the GL entry points loaded, plus helpers to read back
// what was drawn.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// True when a context is current; false (with the reason in `why`) when none could be made.
bool EnsureGLContext(std::string* why = nullptr);

// Fixture for tests that draw or make GL objects: fails the test when no context
// can be made (a fixture's own SetUp returns when HasFatalFailure() then), and
// after each test checks that GL reported no error and unbinds the program and
// vertex array and makes unit 0 active, so the next test starts from them.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// GL's debug output, on while this lives: counts the errors it reports and keeps
// the first one's text. `Hears` is false when the driver reports nothing even
// for a deliberate error, so that a clean run would prove nothing.
class GLDebugErrors {
public:
    GLDebugErrors();
    ~GLDebugErrors();
    GLDebugErrors(const GLDebugErrors&) = delete;
    GLDebugErrors& operator=(const GLDebugErrors&) = delete;
    bool Hears() const { return hears; }

    int count = 0;
    std::string first;

private:
    bool hears = false;
};

// An offscreen colour + depth target of the given size, bound for drawing while it lives.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    // RGBA bytes, bottom row first.
    std::vector<uint8_t> ReadPixels() const;
    // Writes the pixels as a PNG (top row first) for a person to look at.
    bool SavePng(const std::string& path) const;
    int width, height;

private:
    GLuint fbo = 0, colour = 0, depth = 0;
};

} // namespace testsupport
