/*
 * Checks the curve maths on plain Spline values, with no world or objects. A spline is built from
 * points and then asked for position, tangent or rotation by distance in metres, with percent as a
 * 0 to 1 share of the length. Distances outside the path are held to its ends.
 */
#include "engine/path/Spline.h"

#include <gtest/gtest.h>

namespace {

using engine::Spline;
using engine::SplineType;

// Compares each axis separately, so a tolerance of 0 demands exact equality.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(Spline, PolylineByDistance) {
    // An L: 10 m along +Z, then 5 m along +X.
    Spline s({{0, 0, 0}, {0, 0, 10}, {5, 0, 10}});
    EXPECT_FLOAT_EQ(s.Length(), 15.f);
    struct Case {
        float distance;
        glm::vec3 position, tangent;
    };
    // Distance 12 uses up the 10 m leg and goes 2 m into the second, giving (2, 0, 10). Distances
    // -1 and 99 give the end points, with the tangent of the nearest leg and not zero.
    const Case cases[] = {
        {-1.f, {0, 0, 0}, {0, 0, 1}},  {0.f, {0, 0, 0}, {0, 0, 1}},   {4.f, {0, 0, 4}, {0, 0, 1}},
        {12.f, {2, 0, 10}, {1, 0, 0}}, {15.f, {5, 0, 10}, {1, 0, 0}}, {99.f, {5, 0, 10}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        ExpectNear(s.EvaluatePosition(c.distance), c.position, 1e-4f, "position");
        ExpectNear(s.EvaluateTangent(c.distance), c.tangent, 1e-4f, "tangent");
    }
    // 7.5 of 15 m is one half, while a percent of 2 is held to 1 and so gives the full 15 m.
    EXPECT_FLOAT_EQ(s.DistanceToPercent(7.5f), 0.5f);
    EXPECT_FLOAT_EQ(s.PercentToDistance(2.f), 15.f);
}

TEST(Spline, RotationFacesTheWayOfTravel) {
    Spline s({{0, 0, 0}, {10, 0, 0}});
    glm::quat q = s.EvaluateRotation(3.f);
    ExpectNear(q * glm::vec3(0, 0, 1), {1, 0, 0}, 1e-4f, "forward");
    ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0}, 1e-4f, "up");
    // Straight up: the forward still follows the path and nothing degenerates.
    Spline lift({{0, 0, 0}, {0, 5, 0}});
    // Here the direction of travel is parallel to world up, so the two no longer define a sideways
    // axis. Only forward is checked, since the roll about it is a free choice.
    glm::quat up = lift.EvaluateRotation(1.f);
    ExpectNear(up * glm::vec3(0, 0, 1), {0, 1, 0}, 1e-4f, "vertical forward");
}

TEST(Spline, CatmullRomPassesThroughItsPoints) {
    std::vector<glm::vec3> pts = {{0, 0, 0}, {5, 0, 5}, {10, 0, 0}, {15, 0, 5}};
    Spline s(pts, SplineType::CatmullRom);
    Spline straight(pts, SplineType::Polyline);
    // A curve through the same points bends between them, so it must be longer than the straight
    // legs.
    EXPECT_GT(s.Length(), straight.Length());
    ExpectNear(s.EvaluatePosition(0.f), pts.front(), 1e-4f, "start");
    ExpectNear(s.EvaluatePosition(s.Length()), pts.back(), 1e-4f, "end");
    // Walk the curve and find that it comes through every inner point.
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        float best = 1e9f;
        // Samples lie 1 cm apart, so one falls within about half a centimetre of a point on the
        // curve. The 2 cm limit below leaves room for that gap and for rounding.
        for (float d = 0; d <= s.Length(); d += 0.01f) best = std::min(best, glm::length(s.EvaluatePosition(d) - pts[i]));
        EXPECT_LT(best, 0.02f) << "point " << i;
    }
}

TEST(Spline, DegeneratePaths) {
    Spline none;
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.Length(), 0.f);
    ExpectNear(none.EvaluatePosition(3.f), {0, 0, 0}, 0.f, "empty");
    Spline one({{1, 2, 3}});
    // A single point has no direction and is not a valid path, yet its position can still be asked
    // for and is that point.
    EXPECT_FALSE(one.IsValid());
    ExpectNear(one.EvaluatePosition(3.f), {1, 2, 3}, 0.f, "single");
    // Repeated points give zero-length spans that must not produce NaN directions.
    Spline repeated({{0, 0, 0}, {0, 0, 0}, {0, 0, 4}});
    EXPECT_FLOAT_EQ(repeated.Length(), 4.f);
    // The first span has no length, so the direction at distance 0 has to come from the next one.
    ExpectNear(repeated.EvaluateTangent(0.f), {0, 0, 1}, 1e-4f, "repeated start");
    ExpectNear(repeated.EvaluatePosition(2.f), {0, 0, 2}, 1e-4f, "repeated mid");
}

}  // namespace
