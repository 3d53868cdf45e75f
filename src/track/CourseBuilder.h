#pragma once
// Lays a course's pieces one after another into the pieces of a Path. After
// the start, each piece is defined relative to the end point and end direction
// of the piece before it, so consecutive pieces join without corners.
//
// The arithmetic is the one the game's first course was fixed with: changing
// the order of any operation moves that course's road, coins and lamps.
#include "track/Course.h"
#include "track/Path.h"

#include <memory>
#include <vector>

class CourseBuilder {
public:
    // The road starts at `start` heading along +x.
    explicit CourseBuilder(const glm::vec3& start);

    // A closing piece ends at the start given above, heading along +x: its
    // middle point is where the line along the last end derivative meets the
    // plane z = start.z, so the final stretch runs along that plane. The last
    // end derivative must not be parallel to it (CourseCheck makes sure).
    void Add(const CoursePiece& piece);
    // Where a closing piece added now would put its middle point.
    glm::vec3 ClosingMiddle() const;

    glm::vec3 End() const { return end; }
    glm::vec3 Heading() const { return heading; }

    std::vector<std::shared_ptr<PathSegment>> pieces;

private:
    void Append(std::shared_ptr<PathSegment> piece);
    void Line(float length);
    void Curve(float handle, const glm::vec3& target);
    // A positive sweep turns right, so the centre lies on the right: against the side direction.
    void Arc(float radius, int angleDegrees);

    glm::vec3 start;
    glm::vec3 end;
    glm::vec3 endDerivative{1.0f, 0.0f, 0.0f};
    glm::vec3 heading{1.0f, 0.0f, 0.0f};
};

// The course's centre line. Only for a course that CourseCheck passed: any
// other may divide by zero or fold.
std::shared_ptr<Path> BuildPath(const Course& course);
