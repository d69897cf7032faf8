#pragma once
#include <memory>
#include <string>

namespace engine {
class InputAction;
class InputActionAsset;
class InputActionMap;
}  // namespace engine

// The player's input actions: the asset "Inputs" read from its JSON definition, its map
// "Player" and the actions "Move" and "Rotate" (both 2D values).
class Inputs {
public:
    static constexpr const char* kAssetPath = "Input/Inputs.inputactions.json";

    // Reads the definition; a missing map or action is logged and reads zero.
    explicit Inputs(const std::string& json);
    // The authored definition under assets/ (an empty asset, logged, when it cannot be read).
    static std::unique_ptr<Inputs> LoadDefault();
    ~Inputs();

    engine::InputActionAsset* asset() const { return asset_.get(); }
    engine::InputActionMap* Player() const { return player_; }
    engine::InputAction* Move() const { return move_; }
    engine::InputAction* Rotate() const { return rotate_; }
    void Enable();
    void Disable();

private:
    explicit Inputs(std::unique_ptr<engine::InputActionAsset> asset);
    std::unique_ptr<engine::InputActionAsset> asset_;
    engine::InputActionMap* player_ = nullptr;
    engine::InputAction* move_ = nullptr;
    engine::InputAction* rotate_ = nullptr;
};
