#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/IUpdatable.h"

class SectionData;

// A row of the section list: a store section with its price and its two conditions, each green
// when met and red when not; bought at once, it enlarges the store.
class SectionBuyEntry : public engine::Behaviour, public IUpdatable {
    ENGINE_COMPONENT(SectionBuyEntry)
public:
    static void Reflect(engine::TypeBuilder<SectionBuyEntry>& t);

    engine::Ref<engine::Text> SectionName;
    engine::Ref<engine::Text> RequiredLevel;
    engine::Ref<engine::Text> RequiredSection;
    engine::Ref<engine::Text> Price;
    engine::Ref<engine::GameObject> owned;
    engine::Ref<engine::GameObject> notOwned;
    engine::Color ownedColor{0.f, 1.f, 0.f, 1.f};
    engine::Color notOwnedColor{1.f, 0.f, 0.f, 1.f};
    SectionData* currentSection = nullptr;

    void Init(IBuyable* buy) override;
    void UpdateState() override;
    void UpdateData();
    void UpdateLevel();
    void UpdateSectionReq();
    void UpdateOwned();
    void BuySection();
    void LocaleChanged() { UpdateData(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::EventToken localeToken_{};
    bool subscribed_ = false;
};
