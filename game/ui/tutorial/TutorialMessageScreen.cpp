#include "game/ui/tutorial/TutorialMessageScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/core/SoundEngine.h"

ENGINE_REGISTER_COMPONENT(TutorialMessageScreen);

void TutorialMessageScreen::Reflect(engine::TypeBuilder<TutorialMessageScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Field("TutorialTitle", &TutorialMessageScreen::TutorialTitle);
    t.Field("TutorialContent", &TutorialMessageScreen::TutorialContent);
    t.Field("Content", &TutorialMessageScreen::Content);
}

void TutorialMessageScreen::ShowMessage(const std::string& title, const std::string& lab) {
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
    static const std::string empty;
    return TutorialTitle ? TutorialTitle->text() : empty;
}

const std::string& TutorialMessageScreen::label() const {
    static const std::string empty;
    return TutorialContent ? TutorialContent->text() : empty;
}
