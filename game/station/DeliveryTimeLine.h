/*
 * Keeps a text label in step with a delivery slot by building the whole line anew at each refresh.
 * Order events and a change of language redraw it at once, while Update redraws it about twice a
 * second so that the remaining time counts down. Describe holds the choice of text and Render puts
 * it on the label.
 */
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/core/Utils.h"
#include "game/station/TankersManager.h"

// The line that tells when the next delivery of a slot comes: the time left, the truck on its
// way, or nothing ordered. Manager is the slot's order manager; TruckOnTheWay asks the truck
// manager about that slot's trucks.
template <class Manager, bool (TankersManager::*TruckOnTheWay)() const>
class DeliveryTimeLine : public engine::Behaviour {
public:
    static constexpr float kRefreshSeconds = 0.5f;

    engine::Ref<engine::Text> label;
    float timer = 0.f;

    // label belongs to this base class, so its member pointer has the base type; the cast turns it
    // into a member pointer of the derived class being registered.
    template <class Self>
    static void ReflectLine(engine::TypeBuilder<Self>& t) {
        t.Field("label", static_cast<engine::Ref<engine::Text> Self::*>(&Self::label));
    }

    // An active order wins over a truck on its way. A missing manager counts as having nothing, so
    // the choice falls through to the next text.
    static std::string Describe() {
        Manager* m = Manager::Instance;
        if (m && m->HasActiveOrder())
            return LocalizationManager::GetLocalizedString("UI_NEXT_DELIVERY") + " " + Utils::FormatTime(m->RemainTime);
        TankersManager* trucks = TankersManager::Instance;
        if (trucks && (trucks->*TruckOnTheWay)()) return LocalizationManager::GetLocalizedString("UI_SUPPLIER_ON_THE_WAY");
        return LocalizationManager::GetLocalizedString("UI_NO_INCOMING_DELIVERY");
    }

    void Render() {
        if (engine::Text* t = label.Get()) t->SetText(Describe());
    }

    void Start() override {
        if (Manager* m = Manager::Instance) {
            m->OnOrderStarted.Subscribe(this, [this] { Render(); });
            m->OnOrderEnded.Subscribe(this, [this] { Render(); });
        }
    }
    // The language subscription follows enabling and disabling, while the order subscriptions last
    // from Start to OnDestroy.
    void OnEnable() override { engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [this] { Render(); }); }
    void OnDisable() override { engine::Localization::OnSelectedLocaleChanged.UnsubscribeAll(this); }
    void OnDestroy() override {
        // The manager is looked up again, since it may already be gone when this line is
        // destroyed.
        if (Manager* m = Manager::Instance) {
            m->OnOrderStarted.UnsubscribeAll(this);
            m->OnOrderEnded.UnsubscribeAll(this);
        }
    }
    void Update() override {
        timer += engine::Time::deltaTime;
        if (timer > kRefreshSeconds) {
            timer = 0.f;
            Render();
        }
    }
};
