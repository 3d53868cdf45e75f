#pragma once
// The course's centre line as a chain of pieces, each starting where the one
// before ends, addressed by the distance from the start of the first piece.
// Distances outside [0, TotalLength] extrapolate the first or the last piece.
#include "track/PathSegment.h"

#include <memory>
#include <vector>

// Which piece a distance falls on, and how far along that piece.
struct PathLocation {
    int index;
    float localDistance;
};

class Path {
public:
    // Needs at least one piece.
    explicit Path(const std::vector<std::shared_ptr<PathSegment>>& segments);
    virtual ~Path() = default;

    // A distance equal to a cumulative length belongs to the end of the earlier piece.
    PathLocation Locate(float distance) const;
    // The distance maps linearly to t on its piece, also on curves.
    glm::vec3 PointAt(float distance, glm::vec2 offset) const;
    // Not normalised: callers normalise it.
    virtual glm::vec3 TangentAt(float distance) const;
    float TotalLength() const;

    std::vector<std::shared_ptr<PathSegment>> segments;
    std::vector<float> cumulativeLengths;
};
