// The matrix stack's save and restore, its right-multiplying transforms, and the
// normal matrix.
#include "render/MatrixStack.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstring>

namespace {

// Builds transforms on a MatrixStack and compares the top matrix with saved copies, hand-worked
// points or the same product made with glm. Push stores a copy of the top, the transforms change
// the top alone, and Pop brings the copy back. Restored and untouched matrices are compared bit by
// bit, computed ones within a tolerance. The last tests check ComputeNormalMatrix, which takes a
// plain matrix and needs no stack.
bool SameBits(const glm::mat4& a, const glm::mat4& b)
{
    // Stricter than ==, which takes 0.0 and -0.0 for equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectNear(const glm::mat4& a, const glm::mat4& b, float tolerance = 1e-5f)
{
    // glm indexes the column first, then the row.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(a[c][r], b[c][r], tolerance) << "column " << c << " row " << r;
}

TEST(MatrixStack, StartsAtIdentityWithNothingSaved)
{
    MatrixStack stack;
    EXPECT_TRUE(SameBits(stack.Top(), glm::mat4(1.0f)));
    // The current matrix is not counted among the saved ones.
    EXPECT_TRUE(stack.saved.empty());
}

TEST(MatrixStack, NestedPopsRestoreEachLevelExactly)
{
    MatrixStack stack;
    stack.LookAt({3, 4, 5}, {0, 0, 0}, {0, 1, 0});
    // A copy, not a reference: Top gives access to the live matrix, which the next transforms
    // change.
    const glm::mat4 level0 = stack.Top();
    stack.Push();
    stack.Translate({1.1f, -2.3f, 0.7f});
    stack.Rotate({0.3f, 1.0f, 0.2f}, 0.77f);
    const glm::mat4 level1 = stack.Top();
    stack.Push();
    stack.Scale({0.03f, 0.03f, 0.03f});
    stack.Rotate({1, 0, 0}, -1.5707964f);
    EXPECT_EQ(stack.saved.size(), 2u);
    stack.Pop();
    // Undoing the scale and turn by their inverses would leave rounding errors; only a stored copy
    // matches to the bit.
    EXPECT_TRUE(SameBits(stack.Top(), level1));
    stack.Pop();
    EXPECT_TRUE(SameBits(stack.Top(), level0));
    EXPECT_TRUE(stack.saved.empty());

    stack.Pop(); // nothing saved: left as it is
    EXPECT_TRUE(SameBits(stack.Top(), level0));
}

TEST(MatrixStack, NeutralTransformsChangeNothing)
{
    MatrixStack stack;
    stack.Translate({2, 3, 4});
    stack.Rotate({0, 1, 0}, 0.4f);
    // Taken from a matrix with uneven entries, where any rounding would show.
    const glm::mat4 before = stack.Top();
    stack.Rotate({0, 0, 1}, 0.0f);
    stack.Scale({1, 1, 1});
    stack.Translate({0, 0, 0});
    EXPECT_TRUE(SameBits(stack.Top(), before));
}

TEST(MatrixStack, RotationAxisLengthDoesNotMatter)
{
    MatrixStack unit, longer;
    unit.Rotate(glm::normalize(glm::vec3(1, 2, 3)), 0.9f);
    // The same axis ten times as long; used without normalising, it would distort the matrix.
    longer.Rotate(glm::vec3(10, 20, 30), 0.9f);
    ExpectNear(unit.Top(), longer.Top());

    // Positive angles turn counter-clockwise about the axis: x towards y about z.
    MatrixStack quarter;
    quarter.Rotate({0, 0, 5}, 1.5707964f);
    const glm::vec4 turned = quarter.Top() * glm::vec4(1, 0, 0, 1);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
}

TEST(MatrixStack, TransformsMultiplyOnTheRight)
{
    MatrixStack stack;
    stack.Translate({5, 6, 7});
    stack.Scale({2, 3, 4});
    const glm::mat4& m = stack.Top();
    // Translation times scale keeps the offset; the other order would give (10, 18, 28).
    EXPECT_EQ(m[3], glm::vec4(5, 6, 7, 1)); // the offset is not scaled
    EXPECT_EQ(m[0][0], 2.0f);
    EXPECT_EQ(m[1][1], 3.0f);
    EXPECT_EQ(m[2][2], 4.0f);

    // Written last, applied first: the vertex is scaled, turned, then moved.
    MatrixStack placed;
    placed.Translate({10, 0, 0});
    placed.Rotate({0, 1, 0}, 1.5707964f);
    placed.Scale({2, 2, 2});
    // The point (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2) by the quarter turn about y, then
    // (10, 0, -2).
    const glm::vec4 p = placed.Top() * glm::vec4(1, 0, 0, 1);
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.z, -2.0f, 1e-5f);

    MatrixStack view;
    view.Translate({1, 0, 0});
    // LookAt multiplies onto the top like the other transforms and does not replace it.
    view.LookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    ExpectNear(view.Top(), glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 0)) *
                               glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0), glm::vec3(0, 1, 0)));
}

TEST(MatrixStack, SetIdentityKeepsSavedCopies)
{
    MatrixStack stack;
    stack.Translate({1, 2, 3});
    stack.Push();
    stack.SetIdentity();
    EXPECT_TRUE(SameBits(stack.Top(), glm::mat4(1.0f)));
    ASSERT_EQ(stack.saved.size(), 1u);
    // The write reaches the current matrix only; the saved copy still holds (1, 2, 3).
    stack.Top()[3][0] = 9.0f; // Top is writable
    stack.Pop();
    EXPECT_EQ(stack.Top()[3], glm::vec4(1, 2, 3, 1));
}

TEST(MatrixStack, LookAtWithTheEyeOnTheViewPointStaysFinite)
{
    MatrixStack stack;
    // The view direction has length zero here, and plain normalising would fill the matrix with
    // NaN.
    stack.LookAt(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3), glm::vec3(0, 1, 0));
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r)
            EXPECT_TRUE(std::isfinite(stack.Top()[c][r])) << c << "," << r;
    }
}

TEST(NormalMatrix, RotationAndTranslationGiveTheRotation)
{
    const glm::mat4 rotation = glm::rotate(glm::mat4(1.0f), 0.8f, glm::vec3(1, 2, -1));
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(4, -5, 6)) * rotation;
    // The inverse transpose of a rotation is that rotation, and the translation drops out with the
    // fourth column.
    const glm::mat3 normal = ComputeNormalMatrix(m);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(normal[c][r], rotation[c][r], 1e-5f);
}

TEST(NormalMatrix, NonUniformScaleKeepsNormalsPerpendicular)
{
    const glm::mat4 m = glm::scale(glm::mat4(1.0f), glm::vec3(1, 4, 1));
    const glm::mat3 normal = ComputeNormalMatrix(m);
    // A slope (1, 1, 0) with normal (1, -1, 0), stretched in y.
    const glm::vec3 tangent = glm::vec3(m * glm::vec4(1, 1, 0, 0));
    const glm::vec3 n = normal * glm::vec3(1, -1, 0);
    // The tangent becomes (1, 4, 0) and the normal (1, -0.25, 0), so the dot product is 1 - 1 = 0.
    // Multiplied by the model matrix itself, the normal would be (1, -4, 0) and the product -15.
    EXPECT_NEAR(glm::dot(tangent, n), 0.0f, 1e-6f);
    EXPECT_NEAR(normal[1][1], 0.25f, 1e-7f);
}

} // namespace
