#include "game/player/Inputs.h"

#include "engine/core/Log.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/storage/Resources.h"

Inputs::Inputs(const std::string& json) : asset_(engine::InputActionAsset::FromJson(json, kAssetPath)) {
    player_ = asset_->FindActionMap("Player");
    if (!player_) {
        engine::Log::Error("Inputs: the action map \"Player\" is missing");
        return;
    }
    move_ = player_->FindAction("Move");
    rotate_ = player_->FindAction("Rotate");
    if (!move_) engine::Log::Error("Inputs: the action \"Player/Move\" is missing");
    if (!rotate_) engine::Log::Error("Inputs: the action \"Player/Rotate\" is missing");
}

Inputs::~Inputs() = default;

std::unique_ptr<Inputs> Inputs::LoadDefault() {
    std::optional<std::string> text = engine::Resources::LoadText(kAssetPath);
    if (!text) {
        engine::Log::Error(std::string("Inputs: cannot read ") + kAssetPath);
        return std::make_unique<Inputs>("{}");
    }
    return std::make_unique<Inputs>(*text);
}

void Inputs::Enable() { asset_->Enable(); }
void Inputs::Disable() { asset_->Disable(); }
