#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

class GeneralProduct;

// One card of a shop grid: an item's name, unit and box prices, picture and the number of boxes
// the player picks with plus and minus before adding them to the cart.
class BaseProductEntry : public engine::Behaviour {
    ENGINE_COMPONENT(BaseProductEntry)
public:
    static void Reflect(engine::TypeBuilder<BaseProductEntry>& t);

    engine::Ref<engine::Text> ProductName;
    engine::Ref<engine::Text> UnitPrice;
    engine::Ref<engine::Text> CurrentAmount;
    engine::Ref<engine::Text> TotalPrice;
    engine::Ref<engine::UiImage> ProductImage;
    int currentAmount = 1;
    GeneralProduct* currentProduct = nullptr;

    GeneralProduct* CurrentProduct() const { return currentProduct; }

    virtual void Init(GeneralProduct* product);
    virtual void ShowLocked(bool flag);
    virtual void UpdateCurrentProductData();
    virtual void LocaleChanged();
    virtual void UpdatePrice();
    virtual void UpdateAmount();
    virtual void AddToCart();
    virtual void Reset() {}

    void UpdateData();
    void OnPlus();
    void OnMinus();

    void OnEnable() override;
    void OnDisable() override;

protected:
    static void PlayClick();
    static void PlayWrong();

private:
    engine::EventToken localeToken_{};
    bool subscribed_ = false;
};
