/*
 * Makes the road pieces and turns a whole course into a digest. The digest walks the course's
 * values in one fixed order, passing each through a writer that breaks it into bytes and folds
 * them into a running hash. Any change to that order, to a width or to an enumerator's number
 * changes the digests of existing courses.
 */
#include "track/Course.h"

#include <cstring>

// Like the other makers, sets the fields of its own kind and leaves the rest at their defaults.
CoursePiece CoursePiece::Line(float length)
{
    CoursePiece piece;
    piece.kind = Kind::Line;
    piece.length = length;
    return piece;
}

CoursePiece CoursePiece::Curve(float handle, glm::vec2 to)
{
    CoursePiece piece;
    piece.kind = Kind::Curve;
    piece.handle = handle;
    piece.to = to;
    return piece;
}

CoursePiece CoursePiece::Arc(float radius, int degrees)
{
    CoursePiece piece;
    piece.kind = Kind::Arc;
    piece.radius = radius;
    piece.degrees = degrees;
    return piece;
}

CoursePiece CoursePiece::Close()
{
    CoursePiece piece;
    piece.kind = Kind::Close;
    return piece;
}

namespace {

// Feeds values to FNV-1a 64, each in a fixed width, little-endian.
class DigestWriter {
public:
    void Byte(std::uint8_t byte)
    {
        // FNV-1a mixes the byte in before multiplying, and the product is meant to wrap at 64
        // bits.
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    // Shifting takes the low byte first whatever the machine's own byte order.
    void Word(std::uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            Byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    // -0 is 0: a file that writes "-0" holds the same course.
    void Float(float value)
    {
        // The comparison holds for both zeros, so -0 is replaced by +0 before its sign bit can
        // reach the hash.
        if (value == 0.0f)
            value = 0.0f;
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Word(bits, 4);
    }
    // Counted, so that no two lists run into each other with the same bytes.
    void Count(size_t count) { Word(count, 4); }

    std::uint64_t hash = 0xcbf29ce484222325ull;
};

} // namespace

std::uint64_t CourseDigest(const Course& course)
{
    // The course's own digest field is not fed in, so the result is the same whether or not it was
    // set before.
    DigestWriter out;
    out.Byte(1); // the form's version
    out.Count(course.id.size());
    for (const char c : course.id)
        out.Byte(static_cast<std::uint8_t>(c));
    out.Float(course.start.x);
    out.Float(course.start.z);
    out.Count(course.pieces.size());
    for (const CoursePiece& piece : course.pieces) {
        // The kind goes first and decides which values follow; fields that belong to other kinds
        // do not count.
        out.Byte(static_cast<std::uint8_t>(piece.kind));
        switch (piece.kind) {
        case CoursePiece::Kind::Line: out.Float(piece.length); break;
        case CoursePiece::Kind::Curve:
            out.Float(piece.handle);
            out.Float(piece.to.x);
            out.Float(piece.to.y);
            break;
        case CoursePiece::Kind::Arc:
            out.Float(piece.radius);
            // A left turn is written in two's complement: -90 becomes the bytes a6 ff ff ff.
            out.Word(static_cast<std::uint32_t>(piece.degrees), 4);
            break;
        case CoursePiece::Kind::Close: break;
        }
    }
    out.Count(course.coins.size());
    for (const glm::vec3& coin : course.coins) {
        out.Float(coin.x);
        out.Float(coin.y);
        out.Float(coin.z);
    }
    out.Count(course.rings.size());
    for (const float ring : course.rings)
        out.Float(ring);
    out.Count(course.streetLights.size());
    for (const StreetLightPlace& light : course.streetLights) {
        out.Float(light.distance);
        out.Byte(static_cast<std::uint8_t>(light.side));
    }
    out.Byte(course.finishArch ? 1 : 0);
    out.Byte(static_cast<std::uint8_t>(course.ground));
    out.Byte(course.startsAtNight ? 1 : 0);
    return out.hash;
}

std::string DigestText(std::uint64_t digest)
{
    static const char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right, lowest digit first, through all 16 places, so leading zeros stay: 0x1f
    // ends in "1f" after fourteen zeros.
    for (int i = 15; i >= 0; --i, digest >>= 4)
        text[static_cast<size_t>(i)] = kHex[digest & 0xf];
    return text;
}
