#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/RewardedType.h"
#include "game/monetisation/ProductsConsumable.h"
#include "game/monetisation/ProductsNonConsumable.h"

// One offer of the bank: a price label and a buy button; a video offer pays its reward after a
// rewarded video instead of money.
class IAPElementGeneral : public engine::Behaviour {
    ENGINE_COMPONENT(IAPElementGeneral)
public:
    static void Reflect(engine::TypeBuilder<IAPElementGeneral>& t);

    engine::Ref<engine::Text> Price;
    bool isVideo = false;
    RewardedType VideoType = RewardedType::ADDITIONAL_DOLLARS_10;
    std::string freeString = "UI_FREE";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual bool IsConsumable() const { return true; }
    virtual void Init() { UpdateLabels(true); }
    virtual void UpdateLabels(bool setPrice);
    virtual ProductsConsumable GetProductConsumable() const { return ProductsConsumable::DOLLARS_100; }
    virtual ProductsNonConsumable GetProductNonConsumable() const { return ProductsNonConsumable::REMOVE_ADS; }
    virtual int GetAdditionalAmount() const { return 1; }
    virtual void PerformPurchase();

    void UpdatePrice(const std::string& text);
    const std::string& PriceText() const;

protected:
    void LoadString();
    // The localized texts are ready (at enabling and after a language change).
    virtual void OnTextsLoaded() {}

private:
    engine::Routine LoadWhenReady();
};
