#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Animator.h"
#include "engine/scene/TypeRegistry.h"

// Plays a person's animation clips. The animator's states must be authored in the clip order
// below: the index is what every caller plays.
class ClientModel : public engine::Behaviour {
    ENGINE_COMPONENT(ClientModel)
public:
    enum Clip { Walk = 0, Idle = 1, Take = 2, GiveMoney = 3, Run = 4, PushUps = 5 };
    static constexpr float kFade = 0.1f;

    engine::Ref<engine::Animator> anims;
    std::vector<std::string> animationNames;
    engine::Ref<engine::Transform> head;
    glm::vec3 giveHeadModifier{-20.f, 0.f, 10.f};
    engine::Ref<engine::GameObject> ShoppingBag;
    bool init = false;

    static void Reflect(engine::TypeBuilder<ClientModel>& t);
    void Start() override;

    void Init(bool showShoppingBag);
    void PlayWalk();
    void PlayIdle();
    void PlayBuy();
    void PlayGiveMoney();
    void PlayGetGymBand();
    void PlayRun();
    void PlayPushUps();
    bool PlayAnimation(int index, float fadeLength);
    void Resume();

private:
    engine::Routine StopAnimationAfter(float seconds);
};
