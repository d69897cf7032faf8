#pragma once

// What the player can do with an object. The numbers are fixed: authored actions, the tutorial's
// objectives and the HUD buttons name them.
enum class ActionType {
    PICK_UP = 0,
    THROW = 1,
    OPEN = 2,
    CLOSE = 3,
    PUT_ON = 4,
    PLACE = 5,
    USE = 6,
    TRASH = 7,
    SET_PRICE = 8,
    OPEN_SHOP = 9,
    LEAVE = 10,
    ROTATE_LEFT = 11,
    ROTATE_RIGHT = 12,
    MOVE = 13,
    REPAIR = 14,
    CLEAN = 15,
    TALK = 16,
    OPEN_STORAGE = 17,
};

// "THROW", "OPEN", ... as authored data and log lines write them.
const char* ActionTypeName(ActionType type);
