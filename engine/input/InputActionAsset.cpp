#include "engine/input/InputActionAsset.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/InputControlPath.h"

namespace engine {
namespace {
using nlohmann::json;

std::string Str(const json& j, const char* key) {
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}
bool Flag(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}
bool KnownLayout(const std::string& layout) {
    return layout == "Keyboard" || layout == "Mouse" || layout == "Gamepad" || layout == "Touchscreen" ||
           layout == "Pointer";
}
}  // namespace

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text, std::string_view sourceName) {
    auto asset = std::make_unique<InputActionAsset>();
    const std::string src(sourceName);
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("Input actions \"" + src + "\": not a valid action definition (expected a JSON object); no actions are bound");
        return asset;
    }
    asset->name_ = Str(root, "name");
    auto maps = root.find("maps");
    if (maps == root.end() || !maps->is_array()) {
        Log::Error("Input actions \"" + src + "\": no \"maps\" list; no actions are bound");
        return asset;
    }
    auto warn = [&](const std::string& what) { Log::Warning("Input actions \"" + src + "\": " + what); };

    for (const auto& m : *maps) {
        if (!m.is_object() || Str(m, "name").empty()) {
            warn("an action map without a name was left out");
            continue;
        }
        auto map = std::make_unique<InputActionMap>(Str(m, "name"), Str(m, "id"));
        if (auto acts = m.find("actions"); acts != m.end() && acts->is_array()) {
            for (const auto& a : *acts) {
                const std::string name = a.is_object() ? Str(a, "name") : "";
                if (name.empty()) {
                    warn("an action without a name in map \"" + map->name() + "\" was left out");
                    continue;
                }
                const std::string typeText = Str(a, "type");
                InputActionType type = InputActionType::Value;
                if (typeText == "PassThrough") type = InputActionType::PassThrough;
                else if (typeText == "Button") type = InputActionType::Button;
                else if (!typeText.empty() && typeText != "Value") {
                    warn("action \"" + name + "\" has the unknown type \"" + typeText + "\"; it was left out");
                    continue;
                }
                map->AddAction(name, Str(a, "id"), type, Str(a, "expectedControlType"));
            }
        }
        if (auto binds = m.find("bindings"); binds != m.end() && binds->is_array()) {
            InputAction* composite = nullptr;  // the action whose composite takes the next parts
            for (const auto& b : *binds) {
                if (!b.is_object()) continue;
                InputBinding binding;
                binding.id = Str(b, "id");
                binding.name = Str(b, "name");
                binding.path = Str(b, "path");
                binding.groups = Str(b, "groups");
                binding.processors = Str(b, "processors");
                binding.action = Str(b, "action");
                binding.isComposite = Flag(b, "isComposite");
                binding.isPartOfComposite = Flag(b, "isPartOfComposite");
                InputAction* action = map->FindAction(binding.action);

                if (binding.isPartOfComposite) {
                    if (!composite) continue;  // its composite was already reported
                    const auto& n = binding.name;
                    if (n != "up" && n != "down" && n != "left" && n != "right") {
                        warn("composite part \"" + n + "\" of action \"" + composite->name() + "\" is not up, down, left or right; it was left out");
                        continue;
                    }
                    auto parsed = InputControlPath::Parse(binding.path);
                    if (!parsed || !KnownLayout(parsed->layout)) {
                        warn("binding path \"" + binding.path + "\" of action \"" + composite->name() + "\" names no device control; it was left out");
                        continue;
                    }
                    composite->AddBinding(binding);
                    continue;
                }
                composite = nullptr;
                if (!action) {
                    warn("a binding names the missing action \"" + binding.action + "\" in map \"" + map->name() + "\"; it was left out");
                    continue;
                }
                if (binding.isComposite) {
                    // "2DVector(mode=...)" carries parameters after the kind.
                    const std::string kind = binding.path.substr(0, binding.path.find('('));
                    if (kind != "2DVector") {
                        warn("composite \"" + binding.path + "\" of action \"" + action->name() + "\" is not supported (only 2DVector); it was left out");
                        continue;
                    }
                    action->AddBinding(binding);
                    composite = action;
                    continue;
                }
                auto parsed = InputControlPath::Parse(binding.path);
                if (!parsed || !KnownLayout(parsed->layout)) {
                    warn("binding path \"" + binding.path + "\" of action \"" + action->name() + "\" names no device control; it was left out");
                    continue;
                }
                action->AddBinding(binding);
            }
        }
        asset->maps_.push_back(std::move(map));
    }
    return asset;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view key) const {
    for (auto& m : maps_)
        if (m->name() == key || (!m->id().empty() && m->id() == key)) return m.get();
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view path) const {
    const auto slash = path.find('/');
    if (slash != std::string_view::npos) {
        InputActionMap* map = FindActionMap(path.substr(0, slash));
        return map ? map->FindAction(path.substr(slash + 1)) : nullptr;
    }
    for (auto& m : maps_)
        if (InputAction* a = m->FindAction(path)) return a;
    return nullptr;
}

void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}
void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}

}  // namespace engine
