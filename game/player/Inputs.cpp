/*
 * Loads the input definition and looks up the player's map and its two actions once, so later
 * reads need no search by name. LoadDefault tries the cooked document first, then the text, and
 * finally an empty definition. The object owns the asset, and the map and action pointers point
 * into it, so they must not be used after the object is gone.
 */
#include "game/player/Inputs.h"

#include "engine/core/Log.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonDocument.h"
#include "engine/storage/Resources.h"

Inputs::Inputs(const std::string& json) : Inputs(engine::InputActionAsset::FromJson(json, kAssetPath)) {}

Inputs::Inputs(std::unique_ptr<engine::InputActionAsset> asset) : asset_(std::move(asset)) {
    player_ = asset_->FindActionMap("Player");
    if (!player_) {
        engine::Log::Error("Inputs: the action map \"Player\" is missing");
        // The move and rotate pointers stay null here, so callers have to check them.
        return;
    }
    move_ = player_->FindAction("Move");
    rotate_ = player_->FindAction("Rotate");
    if (!move_) engine::Log::Error("Inputs: the action \"Player/Move\" is missing");
    if (!rotate_) engine::Log::Error("Inputs: the action \"Player/Rotate\" is missing");
}

// Defined here because the header only declares InputActionAsset, and the unique_ptr needs the
// full type to delete it.
Inputs::~Inputs() = default;

std::unique_ptr<Inputs> Inputs::LoadDefault() {
    // The build's pack keeps the definition's document cooked: read that, without parsing the text.
    if (auto file = engine::Resources::Find(kAssetPath)) {
        std::string parseError;
        // A failed read isn't logged; control falls through to the text version. The constructor
        // taking an asset is private, so make_unique can't reach it and new is used directly.
        if (auto doc = engine::AssetDatabase::ReadDocument(file->string(), parseError))
            return std::unique_ptr<Inputs>(new Inputs(engine::InputActionAsset::FromDocument(doc->Root(), kAssetPath)));
    }
    std::optional<std::string> text = engine::Resources::LoadText(kAssetPath);
    if (!text) {
        engine::Log::Error(std::string("Inputs: cannot read ") + kAssetPath);
        // An empty definition still gives the caller a valid object, though one without the map or
        // actions.
        return std::make_unique<Inputs>("{}");
    }
    return std::make_unique<Inputs>(*text);
}

void Inputs::Enable() { asset_->Enable(); }
void Inputs::Disable() { asset_->Disable(); }
