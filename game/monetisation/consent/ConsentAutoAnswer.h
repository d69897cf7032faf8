#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/scene/TypeRegistry.h"

class GDPRUI;

// Answers the consent screen for an unattended run (the program's --consent accept|decline): once
// the screen shows, it presses the screen's own buttons with the mouse, one after the other, as a
// player would. "accept" accepts both consents; "decline" opens the manage-data panel, switches
// both consents off and confirms. On the age panel it first slides the age to the top.
class ConsentAutoAnswer : public engine::Behaviour {
    ENGINE_COMPONENT(ConsentAutoAnswer)
public:
    enum class Answer { None, Accept, Decline };

    static void Set(Answer answer) { answer_ = answer; }
    static Answer Get() { return answer_; }
    // "accept", "decline" or empty (no answer); false for anything else.
    static bool SetFromOption(const std::string& option);

    // Time between two presses: the animated buttons fire about 0.1 s after the release.
    static constexpr float kPressInterval = 0.3f;
    // A screen that does not respond to this many presses is left alone (with one error line).
    static constexpr int kMaxPresses = 20;

    void Update() override;

private:
    engine::GameObject* NextTarget(GDPRUI& ui, glm::vec2& point) const;
    static inline Answer answer_ = Answer::None;
    bool pressed_ = false;
    glm::vec2 pressPoint_{0.f};
    float wait_ = kPressInterval;
    int presses_ = 0;
    // The screen component of this object, looked up again only when components came or went.
    GDPRUI* ui_ = nullptr;
    const engine::GameObject* uiOf_ = nullptr;
    unsigned long long uiSeenAt_ = 0;
};
