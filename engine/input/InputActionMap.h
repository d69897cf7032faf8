/*
 * Declares a named group of actions that owns them and lets callers find, add and switch them.
 * Actions are handed out as plain pointers or references, which last as long as the map.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"

namespace engine {

class InputActionMap {
public:
    InputActionMap(std::string name, std::string id) : name_(std::move(name)), id_(std::move(id)) {}
    // Each action keeps a pointer back to its map, so the map must stay where it was built;
    // deleting the copies rules out moves too.
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }

    // By name or id; null when absent.
    InputAction* FindAction(std::string_view nameOrId) const;
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }

    void Enable();
    void Disable();
    bool enabled() const;

    InputAction& AddAction(std::string name, std::string id, InputActionType type, std::string expectedControlType);

private:
    std::string name_, id_;
    std::vector<std::unique_ptr<InputAction>> actions_;
};

}  // namespace engine
