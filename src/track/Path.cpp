/*
 * Turns a distance along the whole course into a piece and a distance within it, then asks that
 * piece for the point or the tangent. The running sums made in the constructor serve the lookups,
 * so they must stay in step with the segments and their lengths.
 */
#include "track/Path.h"

Path::Path(const std::vector<std::shared_ptr<PathSegment>>& pieces) : segments(pieces)
{
    cumulativeLengths.resize(segments.size());
    float sum = 0.0f;
    for (size_t i = 0; i < segments.size(); ++i) {
        sum += segments[i]->length;
        cumulativeLengths[i] = sum;
    }
}

PathLocation Path::Locate(float distance) const
{
    PathLocation location{0, distance};
    const int last = static_cast<int>(cumulativeLengths.size()) - 1;
    // With sums 10 and 30, distance 10 stays on piece 0, 25 gives piece 1 at 15, and 35 stays on
    // piece 1 at 25, past its end.
    while (location.index < last && distance > cumulativeLengths[location.index])
        ++location.index;
    if (location.index > 0)
        location.localDistance = distance - cumulativeLengths[location.index - 1];
    return location;
}

glm::vec3 Path::PointAt(float distance, glm::vec2 offset) const
{
    const PathLocation at = Locate(distance);
    const PathSegment& piece = *segments[at.index];
    return piece.PointAt(at.localDistance / piece.length, offset);
}

glm::vec3 Path::TangentAt(float distance) const
{
    const PathLocation at = Locate(distance);
    return segments[at.index]->TangentAtDistance(at.localDistance);
}

float Path::TotalLength() const
{
    return cumulativeLengths.back();
}
