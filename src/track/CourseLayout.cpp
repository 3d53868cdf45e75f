#include "track/CourseLayout.h"

#include "track/ArcSegment.h"
#include "track/BezierCurveSegment.h"
#include "track/LineSegment.h"

#include <glm/geometric.hpp>

#include <vector>

namespace {

constexpr int kLineSubdivisions = 2;
constexpr int kCurveSubdivisions = 30;

// Lays pieces one after another. After the first, each piece is defined
// relative to the end point and end direction of the piece before it, so
// consecutive pieces join without corners.
class CourseBuilder {
public:
    void Add(std::shared_ptr<PathSegment> piece)
    {
        glm::vec3 derivative;
        piece->Evaluate(1.0f, end, derivative);
        endDerivative = derivative;
        heading = glm::normalize(derivative);
        pieces.push_back(std::move(piece));
    }

    void Line(float length)
    {
        Add(std::make_shared<LineSegment>(end, end + length * heading, kLineSubdivisions));
    }

    void Curve(float handle, const glm::vec3& target)
    {
        Add(std::make_shared<BezierCurveSegment>(end, end + handle * heading, target, kCurveSubdivisions));
    }

    // A positive sweep turns right, so the centre lies on the right: against the side direction.
    void Arc(float radius, int angleDegrees)
    {
        const glm::vec3 side(heading.z, 0.0f, -heading.x);
        const glm::vec3 centre = angleDegrees > 0 ? end - radius * side : end + radius * side;
        Add(std::make_shared<ArcSegment>(centre, end, angleDegrees, kCurveSubdivisions));
    }

    // Ends at `target` heading along +x: the middle point is where the line
    // along the last end derivative meets the plane z = target.z, so the final
    // stretch runs along that plane. The last end derivative must not be parallel to it.
    void CloseAt(const glm::vec3& target)
    {
        const glm::vec3 d = endDerivative;
        const float x1 = (target.z - end.z) * (d.x / d.z) + end.x;
        Add(std::make_shared<BezierCurveSegment>(end, glm::vec3(x1, 0.0f, target.z), target, kCurveSubdivisions));
    }

    std::vector<std::shared_ptr<PathSegment>> pieces;

private:
    glm::vec3 end{0.0f};
    glm::vec3 endDerivative{0.0f};
    glm::vec3 heading{0.0f};
};

} // namespace

std::shared_ptr<Path> BuildCoursePath()
{
    const glm::vec3 start(-30.0f, 0.0f, -200.0f);

    CourseBuilder course;
    course.Add(std::make_shared<LineSegment>(start, glm::vec3(30.0f, 0.0f, -200.0f), kLineSubdivisions));
    course.Curve(30.0f, glm::vec3(80.0f, 0.0f, -160.0f));
    course.Curve(40.0f, glm::vec3(130.0f, 0.0f, -120.0f));
    course.Arc(60.0f, 120);
    course.Line(70.0f);
    course.Curve(30.0f, glm::vec3(90.0f, 0.0f, 20.0f));
    course.Line(30.0f);
    course.Arc(15.0f, -160);
    course.Curve(80.0f, glm::vec3(20.0f, 0.0f, 120.0f));
    course.Arc(40.0f, 120);
    course.Line(50.0f);
    course.Curve(50.0f, glm::vec3(-100.0f, 0.0f, 0.0f));
    course.Arc(40.0f, 90);
    course.Line(20.0f);
    course.Curve(30.0f, glm::vec3(-150.0f, 0.0f, -120.0f));
    course.Curve(80.0f, glm::vec3(-160.0f, 0.0f, -230.0f));
    course.Line(30.0f);
    course.Arc(30.0f, 120);
    course.CloseAt(start);

    return std::make_shared<Path>(course.pieces);
}
