/*
 * Runs a table of anchor setups forward through Place and back through AnchoredPositionFor,
 * holding the two to be inverses of each other.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectMath.h"

using namespace engine;

TEST(RectMath, PlacesAnchoredRectangles) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        glm::vec2 size, pivotPosition;
    };
    // Parent 200 x 100 with a centred pivot: its rectangle runs from (-100, -50) to (100, 50).
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {20, 10}, {20, 10}, {0, 0}},
        {"offset", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {30, -5}, {20, 10}, {20, 10}, {30, -5}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 20}, {50, 20}, {-90, 40}},
        {"stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {180, 80}, {0, 0}},
        {"stretched wide, pivot left", {0, .5f}, {1, .5f}, {0, .5f}, {5, 0}, {0, 30}, {200, 30}, {-95, 0}},
    };
    for (const auto& c : cases) {
        // The expected size is the span between the anchors plus sizeDelta, so the stretched case
        // gives 200 - 20 by 100 - 20. The pivot is the anchor point plus the offset: for the
        // top-left corner, (-100, 50) + (10, -10) = (-90, 40).
        auto p = RectMath::Place({200, 100}, {.5f, .5f}, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
        EXPECT_EQ(p.size, c.size) << c.what;
        EXPECT_EQ(p.pivotPosition, c.pivotPosition) << c.what;
        EXPECT_EQ(RectMath::AnchoredPositionFor(p.pivotPosition, {200, 100}, {.5f, .5f}, c.anchorMin, c.anchorMax, c.pivot),
                  c.anchoredPosition)
            << c.what;
    }
}
