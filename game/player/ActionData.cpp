/*
 * Ties the action types to their text names in both directions: the registered enum serves
 * authored data, and a separate table turns a value into its name for log lines. It also registers
 * the action asset and its two fields. A new action type has to be added to the enum, the
 * registration and the table together.
 */
#include "game/player/ActionData.h"

#include "engine/scene/EnumRegistry.h"

// Pairs each name with its value explicitly, so the order of this list doesn't matter, unlike that
// of the table below.
ENGINE_REGISTER_ENUM(ActionType, {{"PICK_UP", ActionType::PICK_UP},
                                  {"THROW", ActionType::THROW},
                                  {"OPEN", ActionType::OPEN},
                                  {"CLOSE", ActionType::CLOSE},
                                  {"PUT_ON", ActionType::PUT_ON},
                                  {"PLACE", ActionType::PLACE},
                                  {"USE", ActionType::USE},
                                  {"TRASH", ActionType::TRASH},
                                  {"SET_PRICE", ActionType::SET_PRICE},
                                  {"OPEN_SHOP", ActionType::OPEN_SHOP},
                                  {"LEAVE", ActionType::LEAVE},
                                  {"ROTATE_LEFT", ActionType::ROTATE_LEFT},
                                  {"ROTATE_RIGHT", ActionType::ROTATE_RIGHT},
                                  {"MOVE", ActionType::MOVE},
                                  {"REPAIR", ActionType::REPAIR},
                                  {"CLEAN", ActionType::CLEAN},
                                  {"TALK", ActionType::TALK},
                                  {"OPEN_STORAGE", ActionType::OPEN_STORAGE}});
ENGINE_REGISTER_ASSET(ActionData);

const char* ActionTypeName(ActionType type) {
    // Indexed by the enum's number, so the order must follow the enum without gaps: THROW is 1 and
    // takes the second entry, OPEN_STORAGE is 17 and takes the eighteenth and last.
    static const char* const names[] = {"PICK_UP",   "THROW",       "OPEN",         "CLOSE", "PUT_ON", "PLACE",
                                        "USE",       "TRASH",       "SET_PRICE",    "OPEN_SHOP", "LEAVE",
                                        "ROTATE_LEFT", "ROTATE_RIGHT", "MOVE",      "REPAIR", "CLEAN",  "TALK",
                                        "OPEN_STORAGE"};
    const int i = static_cast<int>(type);
    // A number outside the table, such as -1 or 18, gives "UNKNOWN" instead of reading past the
    // array.
    return (i >= 0 && i < static_cast<int>(std::size(names))) ? names[i] : "UNKNOWN";
}

void ActionData::Reflect(engine::TypeBuilder<ActionData>& t) {
    t.Field("actionType", &ActionData::actionType);
    t.Field("actionName", &ActionData::actionName);
}
