/*
 * Shows the current objective's title and text, and moves the panel out of the shop's way. Awake
 * records the authored placement; Update then compares the shop's visibility with the placement in
 * use and switches between that record and OverShopPlace. ShowMessage is the entry point for text,
 * and TutorialManager calls it again whenever the labels change.
 */
#include "game/ui/tutorial/TutorialMessageScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/SoundEngine.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/ShopScreen.h"

ENGINE_REGISTER_COMPONENT(TutorialMessageScreen);

void TutorialMessageScreen::Reflect(engine::TypeBuilder<TutorialMessageScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Field("TutorialTitle", &TutorialMessageScreen::TutorialTitle);
    t.Field("TutorialContent", &TutorialMessageScreen::TutorialContent);
    t.Field("Content", &TutorialMessageScreen::Content);
    t.Field("OverShopPlace", &TutorialMessageScreen::OverShopPlace);
}

void TutorialMessageScreen::Awake() {
    BaseUIScreen::Awake();
    // Has to be read before Update first moves the panel, or the way back to the authored place
    // would be lost.
    if (Content)
        if (auto* panel = Content->gameObject()->GetComponent<engine::RectTransform>()) home_ = PlacementOf(*panel);
}

// Takes all five values, because a position and size are meaningful only together with their
// anchors and pivot.
TutorialMessageScreen::Placement TutorialMessageScreen::PlacementOf(const engine::RectTransform& r) {
    return {r.anchorMin(), r.anchorMax(), r.pivot(), r.anchoredPosition(), r.sizeDelta()};
}

void TutorialMessageScreen::Place(const Placement& p) {
    auto* panel = Content ? Content->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!panel) return;
    panel->SetAnchors(p.anchorMin, p.anchorMax);
    panel->SetPivot(p.pivot);
    panel->SetAnchoredPosition(p.position);
    panel->SetSizeDelta(p.size);
}

// The shop covers the whole screen and is full of controls; the panel steps aside while it is up
// so the objective stays readable and every button of the shop stays in sight.
void TutorialMessageScreen::Update() {
    // Without an alternative place the panel stays where it was authored.
    if (!OverShopPlace) return;
    GameManager* game = GameManager::Instance;
    MainUIManager* hub = game ? game->mainUIManager.Get() : nullptr;
    const bool overShop = hub && hub->ShopScreen && hub->ShopScreen->IsVisible();
    // Acts only on a change: the frame in which the shop opens moves the panel, and the following
    // frames stop here until it closes.
    if (overShop == placedOverShop_) return;
    placedOverShop_ = overShop;
    Place(overShop ? PlacementOf(*OverShopPlace) : home_);
}

void TutorialMessageScreen::ShowMessage(const std::string& title, const std::string& lab) {
    // The sound and Show belong to the first message. Later calls, such as a progress update or a
    // language change, just replace the text.
    if (!tutorialVisible) {
        if (SoundEngine* sound = SoundEngine::Instance) sound->PlayUIClip(UIClipType::NOTIFICATION);
        engine::Log::Info("Shiowing tutorial message");
        Show();
        tutorialVisible = true;
    }
    if (TutorialTitle) TutorialTitle->SetText(title);
    if (TutorialContent) TutorialContent->SetText(lab);
}

void TutorialMessageScreen::Punch() {
    if (Content) engine::tween::PunchScale(Content.Get(), glm::vec3(0.1f), 0.7f, 5, 1.f);
}

void TutorialMessageScreen::Hide() {
    engine::Log::Info("Hiding tutorial message");
    BaseUIScreen::Hide();
}

const std::string& TutorialMessageScreen::title() const {
    // The method returns a reference, so the fallback must outlive the call; a temporary string
    // would leave it dangling.
    static const std::string empty;
    return TutorialTitle ? TutorialTitle->text() : empty;
}

const std::string& TutorialMessageScreen::label() const {
    static const std::string empty;
    return TutorialContent ? TutorialContent->text() : empty;
}
