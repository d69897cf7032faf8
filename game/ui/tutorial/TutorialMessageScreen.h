#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseUIScreen.h"

namespace engine {
class Transform;
class RectTransform;
}

// The tutorial panel: the current objective's title and description.
class TutorialMessageScreen : public BaseUIScreen {
    ENGINE_COMPONENT(TutorialMessageScreen)
public:
    static void Reflect(engine::TypeBuilder<TutorialMessageScreen>& t);

    engine::Ref<engine::Text> TutorialTitle;
    engine::Ref<engine::Text> TutorialContent;
    engine::Ref<engine::Transform> Content;
    bool tutorialVisible = false;
    // Where the panel goes while the computer's shop fills the screen: a strip of it that holds
    // no control (the panel's usual place covers the shop's close button and its top rows).
    engine::Ref<engine::RectTransform> OverShopPlace;

    void Awake() override;
    void Update() override;
    void Hide() override;
    void ShowMessage(const std::string& title, const std::string& lab);
    void Punch();

    const std::string& title() const;
    const std::string& label() const;
    bool placedOverShop() const { return placedOverShop_; }

private:
    struct Placement {
        glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.f}, size{0.f};
    };
    static Placement PlacementOf(const engine::RectTransform& r);
    void Place(const Placement& p);

    Placement home_;
    bool placedOverShop_ = false;
};
