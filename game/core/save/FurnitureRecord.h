/*
 * Holds a piece's ids, position and rotation with defaults that stay in place when a save lacks
 * the field, and lists them by name for code that works from a field list.
 */
#pragma once
#include <tuple>

#include <glm/vec3.hpp>

#include "game/core/save/SaveRecord.h"

// One placed furniture piece.
class FurnitureRecord : public SaveRecord {
    SAVE_RECORD(FurnitureRecord)
public:
    int FurnitureIndex = 0;   // the piece's save id
    int FurnitureTypeId = 0;  // its furniture catalogue id
    glm::vec3 FurniturePosition{0.f};
    glm::vec3 FurnitureRotation{0.f};  // Euler degrees

    // The tuple's order is the order WriteFields writes in; GymMachineRecord appends its own two
    // fields after these.
    static constexpr auto Fields() {
        return std::tuple{Field("FurnitureIndex", &FurnitureRecord::FurnitureIndex),
                          Field("FurnitureTypeId", &FurnitureRecord::FurnitureTypeId),
                          Field("FurniturePosition", &FurnitureRecord::FurniturePosition),
                          Field("FurnitureRotation", &FurnitureRecord::FurnitureRotation)};
    }
};
