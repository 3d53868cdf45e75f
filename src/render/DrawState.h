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

// How a draw's colour meets what is there.
enum class Blend {
    Off,
    Alpha,         // over what is there by its alpha
    Coverage,      // as Alpha, and alpha kept as coverage: text, which may be printed into a
                   // transparent picture and laid over the frame later with the same result
    Premultiplied, // colour already multiplied by its alpha: a text picture laid over the frame
    AlphaOverFrame // as Alpha, the frame's own alpha left as it is: see-through over the scene
};

struct DrawState {
    Blend blend = Blend::Off;
    DepthTest depthTest = DepthTest::Less;
    bool depthWrite = true;
    bool cullBackFaces = true;

    // A solid object of the scene.
    static constexpr DrawState Opaque() { return {}; }
    // Drawn over the scene by its alpha, still hidden by what is in front of it.
    static constexpr DrawState Blended() { return {Blend::Alpha, DepthTest::Less, true, true}; }
    // Text flat over the whole frame (or into a picture of it): neither tested nor kept in depth.
    static constexpr DrawState Overlay() { return {Blend::Coverage, DepthTest::Off, true, true}; }
    // A text picture laid over the frame.
    static constexpr DrawState LaidPicture() { return {Blend::Premultiplied, DepthTest::Off, true, true}; }
    // A picture copied over what is there, replacing it: the scaled frame.
    static constexpr DrawState Copied() { return {Blend::Off, DepthTest::Off, false, false}; }

    bool operator==(const DrawState&) const = default;
};
