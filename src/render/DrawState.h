#pragma once
// The fixed-function GL state a draw needs, stated by the draw itself and
// applied by GLStateCache, so that no draw depends on what the one before it
// left behind. Without GL types, so that drawing code outside src/render can
// state its needs without reaching for GL.
enum class DepthTest {
    Off,
    Less,       // the scene's solid objects
    LessOrEqual // the sky, which lies on the cleared depth itself
};

struct DrawState {
    bool blend = false; // colour over what is there by its alpha
    DepthTest depthTest = DepthTest::Less;
    bool depthWrite = true;
    bool cullBackFaces = true;

    // A solid object of the scene.
    static constexpr DrawState Opaque() { return {}; }
    // Drawn over the scene by its alpha, still hidden by what is in front of it.
    static constexpr DrawState Blended() { return {true, DepthTest::Less, true, true}; }
    // Flat over the whole frame: neither tested nor kept in depth.
    static constexpr DrawState Overlay() { return {true, DepthTest::Off, true, true}; }

    bool operator==(const DrawState&) const = default;
};
