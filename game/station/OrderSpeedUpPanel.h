#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/RewardedType.h"
#include "game/core/SoundEngine.h"

// The speed-up buttons of a delivery slot on the shop's supply pages: an advert or premium
// currency (one unit per started 30 s left) sends the truck at once. Manager is the slot's order
// manager; Rewarded the advert type that pays for it.
template <class Manager, RewardedType Rewarded>
class OrderSpeedUpPanel : public engine::Behaviour {
public:
    static constexpr float kRefreshSeconds = 0.5f;
    static constexpr float kSecondsPerPremium = 30.f;

    engine::Ref<engine::GameObject> speedUpButtonsGroup;
    engine::Ref<engine::Text> premiumPrice;
    int premiumVal = 0;
    float timer = 0.f;

    template <class Self>
    static void ReflectPanel(engine::TypeBuilder<Self>& t) {
        t.Field("speedUpButtonsGroup", static_cast<engine::Ref<engine::GameObject> Self::*>(&Self::speedUpButtonsGroup));
        t.Field("premiumPrice", static_cast<engine::Ref<engine::Text> Self::*>(&Self::premiumPrice));
        t.Method("OnSpeedUpAdsClick", static_cast<void (Self::*)()>(&Self::OnSpeedUpAdsClick));
        t.Method("OnSpeedUpPremiumClick", static_cast<void (Self::*)()>(&Self::OnSpeedUpPremiumClick));
    }

    // One premium unit per started 30 s; nothing when the countdown is all but over.
    static int PremiumPriceFor(float remain) { return remain < 0.01f ? 0 : static_cast<int>(remain / kSecondsPerPremium) + 1; }

    void Awake() override { GameManager::PostInitialized.Subscribe(this, [this] { Render(); }); }

    void Start() override {
        timer = 0.f;
        StartCoroutine(StartNextFrame());
    }

    void Update() override {
        if (!HasCachedOrder()) return;
        timer += engine::Time::deltaTime;
        if (timer > kRefreshSeconds) {
            timer = 0.f;
            Render();
        }
    }

    void OnDestroy() override {
        GameManager::PostInitialized.UnsubscribeAll(this);
        if (Manager* m = Manager::Instance) {
            m->OnOrderStarted.UnsubscribeAll(this);
            m->OnOrderEnded.UnsubscribeAll(this);
        }
    }

    void Render() {
        Manager* m = Manager::Instance;
        CacheOrder(m);
        engine::GameObject* group = speedUpButtonsGroup.Get();
        if (!m || !HasCachedOrder() || m->TankerOnRoad) {
            if (group) group->SetActive(false);
            return;
        }
        if (group) group->SetActive(true);
        premiumVal = PremiumPriceFor(m->RemainTime);
        if (engine::Text* price = premiumPrice.Get()) price->SetText("<sprite index=1> " + std::to_string(premiumVal));
    }

    void OnSpeedUpAdsClick() {
        Click();
        if (GameManager* game = GameManager::Instance) game->ShowRewarded(Rewarded, 0);
    }

    void OnSpeedUpPremiumClick() {
        Click();
        Manager* m = Manager::Instance;
        GameManager* game = GameManager::Instance;
        // Charged only while the countdown still runs: a click racing its end would otherwise pay
        // for a truck that is already on its way.
        if (!m || !game || !m->HasActiveOrder() || m->TankerOnRoad) return;
        if (!game->HasEnoughPremium(premiumVal)) return;
        game->DecreasePremium(premiumVal);
        m->RemainTime = 0.f;
        m->EndCurrentOrder();
    }

protected:
    virtual void CacheOrder(Manager* m) = 0;
    virtual bool HasCachedOrder() const = 0;

private:
    static void Click() {
        if (SoundEngine* sound = SoundEngine::Instance) sound->PlayUIClip(UIClipType::CLICK);
    }
    engine::Routine StartNextFrame() {
        co_await engine::NextFrame{};
        Render();
        if (Manager* m = Manager::Instance) {
            m->OnOrderStarted.Subscribe(this, [this] { Render(); });
            m->OnOrderEnded.Subscribe(this, [this] { Render(); });
        }
    }
};
