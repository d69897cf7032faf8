#pragma once

// The layout of spots a product takes on one shelf; every shelf carries its own spots per layout.
enum class ShelfPlacingType {
    Default_Front_4x3x1 = 0,
    Front_2x2x3 = 1,
    Front_3x2x1 = 2,
    Front_6x2x1 = 3,
    Front_4x2x1 = 4,
    Front_5x1x2 = 5,
    Front_5x1x1 = 6,
    Front_7x1x1 = 7,
    Front_7x2x1 = 8,
    Front_7x1x1_Broken = 9,
    Front_7x1x1_Rotated = 10,
    Front_5x2 = 11,
};
