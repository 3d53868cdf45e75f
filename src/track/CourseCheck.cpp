#include "track/CourseCheck.h"

#include "track/BezierCurveSegment.h"
#include "track/CourseBuilder.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

using Place = CourseFault::Place;

// The centre line keeps this far inside the ground's reach: room for the
// road's half, the posts beside it and the rings over it.
constexpr float kCentreReach = Course::kGroundReach - 10.0f;
constexpr float kShortestPiece = 0.1f;
constexpr float kLongestLine = 2.0f * kCentreReach;
// A curved piece is drawn as 30 straight stretches: longer, and they show.
constexpr float kLongestCurved = 600.0f;
constexpr float kLargestRadius = kCentreReach;
constexpr int kWidestArc = 359;
constexpr float kHighestCoin = 10.0f;
// Stretches of road nearer along the lap than this are neighbours, whatever
// their distance across. Even on the tightest turn two points this far apart
// along are nearly twice the clearance apart across, so no road is refused for
// its own bends.
constexpr double kFarAlong = 3.0 * kRoadClearance;
// The centre line is compared point by point, no further apart than this.
constexpr double kSampleSpacing = 1.0;

// False for NaN, so every unset or broken value fails it.
bool Within(double value, double least, double most) { return value >= least && value <= most; }

std::string Shown(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// To a tenth, as a designer reads it off a drawing.
std::string ShownPoint(glm::vec2 point)
{
    const auto tenths = [](float value) { return Shown(std::round(value * 10.0) / 10.0); };
    return "(" + tenths(point.x) + ", " + tenths(point.y) + ")";
}

CourseFault Fault(Place place, size_t index, std::string problem)
{
    return CourseFault{place, index, std::move(problem), std::nullopt};
}

std::optional<CourseFault> CheckId(const std::string& id)
{
    if (id.empty() || id.size() > Course::kLongestId)
        return Fault(Place::Id, 0, "the id should be 1 to " + std::to_string(Course::kLongestId) + " characters long");
    for (const char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return Fault(Place::Id, 0, "the id should hold only a to z, 0 to 9 and '-'");
    if (id.front() == '-')
        return Fault(Place::Id, 0, "the id should not start with '-'");
    return std::nullopt;
}

// Well-formed UTF-8 without control characters (C0, DEL, C1) or overlong forms.
bool PrintableUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        unsigned codePoint = 0;
        if (lead < 0x80u) {
            length = 1;
            codePoint = lead;
        } else if ((lead & 0xE0u) == 0xC0u) {
            length = 2;
            codePoint = lead & 0x1Fu;
        } else if ((lead & 0xF0u) == 0xE0u) {
            length = 3;
            codePoint = lead & 0x0Fu;
        } else if ((lead & 0xF8u) == 0xF0u) {
            length = 4;
            codePoint = lead & 0x07u;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        static const unsigned kLeast[] = {0, 0, 0x80u, 0x800u, 0x10000u};
        if (codePoint < kLeast[length] || codePoint > 0x10FFFFu || (codePoint >= 0xD800u && codePoint <= 0xDFFFu))
            return false;
        if (codePoint < 0x20u || (codePoint >= 0x7Fu && codePoint <= 0x9Fu))
            return false;
        i += length;
    }
    return true;
}

std::optional<CourseFault> CheckName(const std::string& name)
{
    if (name.empty() || name.size() > Course::kLongestName)
        return Fault(Place::Name, 0, "the name should be 1 to " + std::to_string(Course::kLongestName) + " bytes long");
    if (!PrintableUtf8(name))
        return Fault(Place::Name, 0, "the name should be printable UTF-8, without control characters");
    return std::nullopt;
}

std::optional<CourseFault> CheckStart(const glm::vec3& start)
{
    if (!Within(start.x, -kCentreReach, kCentreReach) || !Within(start.z, -kCentreReach, kCentreReach))
        return Fault(Place::Start, 0, "the start should lie within ±" + Shown(kCentreReach) + " on x and z");
    if (start.y != 0.0f)
        return Fault(Place::Start, 0, "the start should lie on the ground (y = 0)");
    return std::nullopt;
}

std::optional<CourseFault> CheckPieceValues(const CoursePiece& piece, size_t i)
{
    const auto fault = [i](std::string problem) { return Fault(Place::Piece, i, std::move(problem)); };
    switch (piece.kind) {
    case CoursePiece::Kind::Line:
        if (!Within(piece.length, kShortestPiece, kLongestLine))
            return fault("a line's length should be " + Shown(kShortestPiece) + " to " + Shown(kLongestLine));
        break;
    case CoursePiece::Kind::Curve:
        if (!Within(piece.handle, kShortestPiece, kLongestLine))
            return fault("a curve's handle should be " + Shown(kShortestPiece) + " to " + Shown(kLongestLine));
        if (!Within(piece.to.x, -kCentreReach, kCentreReach) || !Within(piece.to.y, -kCentreReach, kCentreReach))
            return fault("a curve should end within ±" + Shown(kCentreReach) + " on x and z");
        break;
    case CoursePiece::Kind::Arc:
        if (!Within(piece.radius, kTightestTurnRadius, kLargestRadius))
            return fault("an arc's radius should be " + Shown(kTightestTurnRadius) + " to " + Shown(kLargestRadius) +
                         ": tighter, and the road's inner edge folds");
        if (piece.degrees == 0 || piece.degrees < -kWidestArc || piece.degrees > kWidestArc)
            return fault("an arc should turn 1 to " + std::to_string(kWidestArc) + " degrees either way (not 0)");
        break;
    case CoursePiece::Kind::Close: break;
    }
    return std::nullopt;
}

std::optional<CourseFault> CheckPieceList(const std::vector<CoursePiece>& pieces)
{
    if (pieces.size() > Course::kMostPieces)
        return Fault(Place::Piece, Course::kMostPieces,
                     "a course has at most " + std::to_string(Course::kMostPieces) + " pieces");
    if (pieces.empty())
        return Fault(Place::Course, 0, "a course needs pieces of road, the last of them { close = true }");
    if (pieces.back().kind != CoursePiece::Kind::Close)
        return Fault(Place::Piece, pieces.size() - 1, "the last piece should be the closing one, { close = true }");
    if (pieces.size() < 2)
        return Fault(Place::Piece, 0, "a course needs a piece of road before the closing one");
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].kind == CoursePiece::Kind::Close && i + 1 < pieces.size())
            return Fault(Place::Piece, i, "only the last piece may close the course");
        if (std::optional<CourseFault> fault = CheckPieceValues(pieces[i], i))
            return fault;
    }
    return std::nullopt;
}

// Whether the closing piece can be laid from where the builder stands: the
// road must head across the start line, towards it, and meet it behind the start.
std::optional<CourseFault> CheckClosing(const CourseBuilder& road, const glm::vec3& start, size_t i)
{
    const glm::vec3 heading = road.Heading();
    const glm::vec3 end = road.End();
    // Nearly parallel, the middle point would lie far off (or at infinity).
    if (!(std::fabs(heading.z) >= 1e-3f))
        return Fault(
            Place::Piece, i,
            "the road before the closing piece runs along the start line: the closing piece cannot turn onto it");
    const glm::vec3 middle = road.ClosingMiddle();
    if (!Within(middle.x, -kCentreReach, kCentreReach))
        return Fault(Place::Piece, i,
                     "the road before the closing piece runs too nearly along the start line: the closing piece "
                     "would swing off the ground");
    if (!(glm::dot(middle - end, heading) >= 1.0f))
        return Fault(
            Place::Piece, i,
            "the road before the closing piece heads away from the start line: the closing piece cannot reach it");
    if (!(start.x - middle.x >= 1.0f))
        return Fault(Place::Piece, i,
                     "the closing piece would reach the start heading against +x: the road before it should meet the "
                     "start line behind the start, it meets it at x = " +
                         Shown(middle.x));
    return std::nullopt;
}

// The least radius a quadratic Bezier turns on (0 where it stops and turns
// back), from |B' x B''| / |B'|^3: B'' is constant, so the turn is tightest
// where the curve is slowest.
double TightestRadius(const BezierCurveSegment& curve)
{
    const glm::dvec2 p0(curve.p0.x, curve.p0.z), p1(curve.p1.x, curve.p1.z), p2(curve.p2.x, curve.p2.z);
    const glm::dvec2 a = 2.0 * (p1 - p0);
    const glm::dvec2 change = 2.0 * (p2 - p1) - a;
    const double squared = glm::dot(change, change);
    const double t = squared > 0.0 ? std::clamp(-glm::dot(a, change) / squared, 0.0, 1.0) : 0.0;
    const double slowest = glm::length(a + t * change);
    const double cross = std::fabs(a.x * change.y - a.y * change.x);
    if (slowest <= 1e-6 * (glm::length(a) + glm::length(a + change)))
        return 0.0;
    return cross > 0.0 ? slowest * slowest * slowest / cross : std::numeric_limits<double>::infinity();
}

// The length of a piece as a chain of short chords.
double ChordLength(const PathSegment& piece, int count)
{
    double length = 0.0;
    glm::vec3 previous, point, derivative;
    piece.Evaluate(0.0f, previous, derivative);
    for (int k = 1; k <= count; ++k) {
        piece.Evaluate(static_cast<float>(k) / static_cast<float>(count), point, derivative);
        length += glm::length(glm::dvec3(point - previous));
        previous = point;
    }
    return length;
}

// How many points along a piece keep them kSampleSpacing apart at its
// fastest, which is at one of its ends on every kind of piece. Taken from the
// derivatives alone, which stay finite where a curve's length may not.
int SampleCount(const PathSegment& piece)
{
    glm::vec3 point, first, last;
    piece.Evaluate(0.0f, point, first);
    piece.Evaluate(1.0f, point, last);
    const double fastest = std::max(glm::length(glm::dvec3(first)), glm::length(glm::dvec3(last)));
    return std::max(2, static_cast<int>(std::ceil(fastest / kSampleSpacing)));
}

std::optional<CourseFault> CheckCurve(const BezierCurveSegment& curve, size_t i)
{
    if (TightestRadius(curve) < kTightestTurnRadius)
        return Fault(Place::Piece, i,
                     "the curve turns tighter than a radius of " + Shown(kTightestTurnRadius) +
                         ": the road's inner edge would fold (give it a longer handle, or a farther end)");
    // The closed form the game measures curves with loses its digits on curves
    // that are nearly straight; the car would then run at the wrong speed.
    const double chords = ChordLength(curve, std::max(64, SampleCount(curve)));
    if (!std::isfinite(curve.length) || !(std::fabs(curve.length - chords) <= 0.005 * chords + 0.05))
        return Fault(
            Place::Piece, i,
            "the curve is too nearly straight for its length to be worked out: make it a line, or bend it more");
    return std::nullopt;
}

struct Sample {
    glm::vec2 point;
    double along; // distance along the lap, chord by chord
    size_t piece;
};

// Lays the road piece by piece, checking each as it comes, and samples its centre line.
std::optional<CourseFault> LayRoad(const Course& course, std::vector<Sample>& samples)
{
    CourseBuilder road(course.start);
    double lap = 0.0;
    glm::vec2 previous(course.start.x, course.start.z);
    for (size_t i = 0; i < course.pieces.size(); ++i) {
        const CoursePiece& piece = course.pieces[i];
        if (piece.kind == CoursePiece::Kind::Close)
            if (std::optional<CourseFault> fault = CheckClosing(road, course.start, i))
                return fault;
        road.Add(piece);
        const PathSegment& laid = *road.pieces.back();
        if (const auto* curve = dynamic_cast<const BezierCurveSegment*>(&laid))
            if (std::optional<CourseFault> fault = CheckCurve(*curve, i))
                return fault;
        if (!Within(laid.length, kShortestPiece, kLongestLine))
            return Fault(Place::Piece, i,
                         "the piece is " + Shown(laid.length) + " long, not " + Shown(kShortestPiece) + " to " +
                             Shown(kLongestLine));
        if (piece.kind != CoursePiece::Kind::Line && laid.length > kLongestCurved)
            return Fault(Place::Piece, i,
                         "a curved piece is at most " + Shown(kLongestCurved) + " long; this one is " +
                             Shown(laid.length));
        lap += laid.length;
        if (lap > Course::kLongestLap)
            return Fault(Place::Piece, i, "the lap is longer than " + Shown(Course::kLongestLap) + " by here");

        const int count = SampleCount(laid);
        for (int k = 0; k < count; ++k) {
            glm::vec3 point, derivative;
            laid.Evaluate(static_cast<float>(k) / static_cast<float>(count), point, derivative);
            const glm::vec2 flat(point.x, point.z);
            if (!Within(flat.x, -kCentreReach, kCentreReach) || !Within(flat.y, -kCentreReach, kCentreReach))
                return Fault(Place::Piece, i,
                             "the road leaves the ground at " + ShownPoint(flat) + ": keep it within ±" +
                                 Shown(kCentreReach) + " on x and z");
            const double along =
                samples.empty() ? 0.0 : samples.back().along + glm::length(glm::dvec2(flat - previous));
            samples.push_back(Sample{flat, along, i});
            previous = flat;
        }
    }
    // The closing piece ends on the start by its construction; this catches rounding gone wrong.
    const size_t last = course.pieces.size() - 1;
    if (!(glm::length(road.End() - course.start) < 0.01f) || !(road.Heading().x > 0.9999f))
        return Fault(Place::Piece, last, "the road does not end on the start heading along +x");
    return std::nullopt;
}

// The first place where the road comes within kRoadClearance of a stretch of
// itself far away along the lap: points are binned on a grid of that size, so
// each is compared with its near neighbours only.
std::optional<CourseFault> CheckClearance(const std::vector<Sample>& samples, const glm::vec2& start)
{
    const double lap = samples.back().along + glm::length(glm::dvec2(start - samples.back().point));
    const int cells = static_cast<int>(std::ceil(2.0 * kCentreReach / kRoadClearance)) + 1;
    const auto cellOf = [cells](float coordinate) {
        return std::clamp(static_cast<int>((coordinate + kCentreReach) / kRoadClearance), 0, cells - 1);
    };
    std::vector<std::vector<size_t>> grid(static_cast<size_t>(cells * cells));
    const auto cell = [&grid, cells](int x, int z) -> std::vector<size_t>& {
        return grid[static_cast<size_t>(x * cells + z)];
    };
    for (size_t j = 0; j < samples.size(); ++j) {
        const Sample& here = samples[j];
        const int cx = cellOf(here.point.x), cz = cellOf(here.point.y);
        for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, cells - 1); ++x) {
            for (int z = std::max(cz - 1, 0); z <= std::min(cz + 1, cells - 1); ++z) {
                for (const size_t i : cell(x, z)) {
                    const Sample& there = samples[i];
                    const double apart = here.along - there.along;
                    if (std::min(apart, lap - apart) < kFarAlong)
                        continue;
                    const float across = glm::length(here.point - there.point);
                    if (across < kRoadClearance) {
                        CourseFault fault = Fault(Place::Piece, here.piece,
                                                  "the road comes within " + Shown(std::round(across * 10.0) / 10.0) +
                                                      " of itself at " + ShownPoint(here.point) + ", nearer than " +
                                                      Shown(kRoadClearance));
                        fault.nearPiece = there.piece;
                        return fault;
                    }
                }
            }
        }
        cell(cx, cz).push_back(j);
    }
    return std::nullopt;
}

// Whether a distance lies on the lap, [0, lap).
bool OnTheLap(float distance, float lap) { return distance >= 0.0f && distance < lap; }

std::optional<CourseFault> CheckAlongTheRoad(const Course& course, float lap)
{
    const std::string within = " should lie within the lap, 0 to " + Shown(lap);
    if (course.coins.size() > Course::kMostCoins)
        return Fault(Place::Coin, Course::kMostCoins,
                     "a course has at most " + std::to_string(Course::kMostCoins) + " coins");
    const float widest = Course::kRoadWidth / 2.0f - kCoinSize;
    for (size_t i = 0; i < course.coins.size(); ++i) {
        const glm::vec3& coin = course.coins[i];
        if (!OnTheLap(coin.x, lap))
            return Fault(Place::Coin, i, "a coin at " + Shown(coin.x) + within);
        if (!Within(coin.y, 0.0f, kHighestCoin))
            return Fault(Place::Coin, i, "a coin's height should be 0 to " + Shown(kHighestCoin));
        if (!Within(coin.z, -widest, widest))
            return Fault(Place::Coin, i,
                         "a coin at offset " + Shown(coin.z) + " is off the road: offsets run from -" + Shown(widest) +
                             " to " + Shown(widest));
    }
    if (course.rings.size() > Course::kMostRings)
        return Fault(Place::Ring, Course::kMostRings,
                     "a course has at most " + std::to_string(Course::kMostRings) + " rings");
    for (size_t i = 0; i < course.rings.size(); ++i)
        if (!OnTheLap(course.rings[i], lap))
            return Fault(Place::Ring, i, "a ring at " + Shown(course.rings[i]) + within);
    if (course.streetLights.size() > Course::kMostStreetLights)
        return Fault(Place::StreetLight, Course::kMostStreetLights,
                     "a course has at most " + std::to_string(Course::kMostStreetLights) +
                         " street lights: the game lights no more lamps");
    for (size_t i = 0; i < course.streetLights.size(); ++i)
        if (!OnTheLap(course.streetLights[i].distance, lap))
            return Fault(Place::StreetLight, i, "a street light at " + Shown(course.streetLights[i].distance) + within);
    return std::nullopt;
}

} // namespace

std::optional<CourseFault> CheckCourse(const Course& course)
{
    if (std::optional<CourseFault> fault = CheckId(course.id))
        return fault;
    if (std::optional<CourseFault> fault = CheckName(course.name))
        return fault;
    if (std::optional<CourseFault> fault = CheckStart(course.start))
        return fault;
    if (std::optional<CourseFault> fault = CheckPieceList(course.pieces))
        return fault;
    std::vector<Sample> samples;
    if (std::optional<CourseFault> fault = LayRoad(course, samples))
        return fault;
    if (std::optional<CourseFault> fault = CheckClearance(samples, glm::vec2(course.start.x, course.start.z)))
        return fault;
    return CheckAlongTheRoad(course, BuildPath(course)->TotalLength());
}
