/*
 * Builds action maps from a JSON definition. FromJson parses the text and hands the root to
 * FromDocument, which fills each map in two passes, actions first and bindings second, because a
 * binding is attached by looking its action up. Both return an asset even on failure, so callers
 * need no null check. The lookups at the end search maps and actions in the order they were read,
 * and the first match wins.
 */
#include "engine/input/InputActionAsset.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/input/InputControlPath.h"
#include "engine/scene/JsonDocument.h"

namespace engine {
namespace {
// A missing key and a value of another type both read as empty, so the checks below treat them
// alike. The text is copied, which lets the asset outlive the document.
std::string Str(const JsonValue& j, const char* key) {
    const JsonValue* v = j.Find(key);
    return v && v->IsString() ? std::string(v->String()) : std::string();
}
// Only a JSON true counts; 1 or "true" reads as false.
bool Flag(const JsonValue& j, const char* key) {
    const JsonValue* v = j.Find(key);
    return v && v->IsBoolean() && v->Boolean();
}
// The match is exact and case-sensitive, so a misspelt device is reported while loading instead of
// leaving a silent binding.
bool KnownLayout(const std::string& layout) {
    return layout == "Keyboard" || layout == "Mouse" || layout == "Gamepad" || layout == "Touchscreen" ||
           layout == "Pointer";
}
}  // namespace

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text, std::string_view sourceName) {
    // The document reader takes exactly the texts the general parser takes, and reads them alike.
    std::unique_ptr<JsonDocument> doc;
    try {
        doc = JsonDocument::ReadBorrowed(text);
    } catch (const std::exception&) {
        // A parser that throws and one that returns null end in the same error below.
        doc.reset();
    }
    if (!doc) {
        auto asset = std::make_unique<InputActionAsset>();
        Log::Error("Input actions \"" + std::string(sourceName) +
                   "\": not a valid action definition (expected a JSON object); no actions are bound");
        return asset;
    }
    return FromDocument(doc->Root(), sourceName);
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromDocument(const JsonValue& root, std::string_view sourceName) {
    auto asset = std::make_unique<InputActionAsset>();
    const std::string src(sourceName);
    if (!root.IsObject()) {
        Log::Error("Input actions \"" + src + "\": not a valid action definition (expected a JSON object); no actions are bound");
        return asset;
    }
    asset->name_ = Str(root, "name");
    const JsonValue* maps = root.Find("maps");
    if (!maps || !maps->IsArray()) {
        Log::Error("Input actions \"" + src + "\": no \"maps\" list; no actions are bound");
        return asset;
    }
    auto warn = [&](const std::string& what) { Log::Warning("Input actions \"" + src + "\": " + what); };

    for (const JsonValue& m : maps->Items()) {
        // A map that is skipped takes its actions and bindings with it, under this single warning.
        if (!m.IsObject() || Str(m, "name").empty()) {
            warn("an action map without a name was left out");
            continue;
        }
        auto map = std::make_unique<InputActionMap>(Str(m, "name"), Str(m, "id"));
        // Must run before the bindings, which find their actions in this map. A binding to an
        // action left out here is later reported as naming a missing action.
        if (const JsonValue* acts = m.Find("actions"); acts && acts->IsArray()) {
            for (const JsonValue& a : acts->Items()) {
                const std::string name = a.IsObject() ? Str(a, "name") : "";
                if (name.empty()) {
                    warn("an action without a name in map \"" + map->name() + "\" was left out");
                    continue;
                }
                const std::string typeText = Str(a, "type");
                // An absent or empty type means Value; an unknown one drops the action.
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
        if (const JsonValue* binds = m.Find("bindings"); binds && binds->IsArray()) {
            // Carried from one binding to the next, since parts are tied to their composite by
            // position alone.
            InputAction* composite = nullptr;  // the action whose composite takes the next parts
            for (const JsonValue& b : binds->Items()) {
                if (!b.IsObject()) continue;
                InputBinding binding;
                binding.id = Str(b, "id");
                binding.name = Str(b, "name");
                binding.path = Str(b, "path");
                binding.groups = Str(b, "groups");
                binding.processors = Str(b, "processors");
                binding.action = Str(b, "action");
                binding.isComposite = Flag(b, "isComposite");
                binding.isPartOfComposite = Flag(b, "isPartOfComposite");
                // Accepts the action's name or id. An empty text finds nothing, because unnamed
                // actions were left out and empty ids are not compared.
                InputAction* action = map->FindAction(binding.action);

                // A part goes to the action of the open composite; the action named by the part
                // itself is not consulted.
                if (binding.isPartOfComposite) {
                    if (!composite) continue;  // its composite was already reported
                    const auto& n = binding.name;
                    // AddBinding compares these names exactly, so "Up" would be stored without
                    // steering anything. A rejected part leaves the composite open for the parts
                    // after it.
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
                // Any binding object that is not a part closes the open composite, even one
                // rejected below. Otherwise the parts of an unsupported composite would land in
                // the one before it.
                composite = nullptr;
                if (!action) {
                    warn("a binding names the missing action \"" + binding.action + "\" in map \"" + map->name() + "\"; it was left out");
                    continue;
                }
                if (binding.isComposite) {
                    // "2DVector(mode=...)" carries parameters after the kind.
                    const std::string kind = binding.path.substr(0, binding.path.find('('));
                    // "2DVector(mode=1)" is cut to "2DVector"; without a bracket, find gives npos
                    // and the whole path is compared.
                    if (kind != "2DVector") {
                        warn("composite \"" + binding.path + "\" of action \"" + action->name() + "\" is not supported (only 2DVector); it was left out");
                        continue;
                    }
                    action->AddBinding(binding);
                    // Opened only once the composite is accepted, so AddBinding finds a composite
                    // source waiting when the parts arrive.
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
        // The map is kept even when all its actions or bindings were left out, so it can still be
        // found by name.
        asset->maps_.push_back(std::move(map));
    }
    return asset;
}

// Name and id are tested together map by map, so an earlier map's id beats a later map's name.
// Empty ids are skipped so that an empty key cannot match them.
InputActionMap* InputActionAsset::FindActionMap(std::string_view key) const {
    for (auto& m : maps_)
        if (m->name() == key || (!m->id().empty() && m->id() == key)) return m.get();
    return nullptr;
}

// "Player/Move" looks for "Move" in the map "Player" alone. Only the first slash splits, and an
// unknown map gives null without trying the other maps.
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

// The asset keeps no switch of its own; the state lives in the actions.
void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}
void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}

}  // namespace engine
