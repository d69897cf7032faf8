#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActionMap.h"

namespace engine {
class JsonValue;

// A set of action maps read from the JSON action definition:
// {"name": "Inputs", "maps": [{"name": "Player", "id": "...", "actions": [{"name": "Move",
//  "type": "PassThrough", "id": "...", "expectedControlType": "Vector2", ...}],
//  "bindings": [{"name": "", "id": "...", "path": "<Gamepad>/rightStick", "groups": "",
//  "action": "Move", "isComposite": false, "isPartOfComposite": false}, ...]}],
//  "controlSchemes": []}
// A composite binding ("path": "2DVector", "isComposite": true) is followed by its parts
// ("name": "up" | "down" | "left" | "right", "isPartOfComposite": true).
class InputActionAsset {
public:
    InputActionAsset() = default;
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    // Never fails: text that is not a valid definition logs one error line and gives an asset
    // with no maps (every lookup then finds nothing and nothing reads a value). A piece that
    // does not fit (an unknown action type, a binding to a missing action, an unknown
    // composite) logs one warning and is left out; the rest of the asset works.
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view text, std::string_view sourceName = "actions");
    // The same from a document already read (an asset's cooked document).
    static std::unique_ptr<InputActionAsset> FromDocument(const JsonValue& root, std::string_view sourceName = "actions");

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    InputActionMap* FindActionMap(std::string_view nameOrId) const;
    // "Action" (first map that has it) or "Map/Action".
    InputAction* FindAction(std::string_view path) const;

    void Enable();
    void Disable();

private:
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
};

}  // namespace engine
