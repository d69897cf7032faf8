#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ui/BaseUIScreen.h"

class ProductData;
class WashingData;
class GymMachineData;
class FuelType;
class ScaledObject;
namespace engine {
class Sprite;
}

// The price editor: the player slides a sell price between a cent and the item's highest price;
// prices above the reference level cost premium currency, paid on confirmation.
class EditPriceScreen : public BaseUIScreen {
    ENGINE_COMPONENT(EditPriceScreen)
public:
    static void Reflect(engine::TypeBuilder<EditPriceScreen>& t);

    // What the editor reads of one kind of priced item.
    struct PricedItem {
        std::string name;            // shown as it is
        float cost = 0.f;            // purchase cost of one unit
        bool showCost = false;       // the cost line is shown for store products only
        bool profitIsMargin = false; // profit = price - cost (store products), else the price
        float marketPrice = 0.f;
        float maxPrice = 7.f;
        float referenceFactor = 1.f;
        float premiumMultiplier = 1.f;
        float currentPrice = 0.f;
        engine::Sprite* picture = nullptr;
        std::function<void(float)> store;  // keeps the confirmed price
    };

    engine::Ref<engine::Text> Price;
    engine::Ref<engine::Text> CostLabel;
    engine::Ref<engine::Text> Cost;
    engine::Ref<engine::Text> MarketPrice;
    engine::Ref<engine::Text> Profit;
    engine::Ref<engine::Text> ProductName;
    engine::Ref<engine::Text> PremiumPrice;
    engine::Ref<engine::UiImage> ProductImage;
    engine::Ref<engine::Text> ToChange;
    engine::Ref<ScaledObject> scaled;
    ProductData* editedProduct = nullptr;
    GymMachineData* editedGymMachine = nullptr;
    FuelType* editedFuelType = nullptr;
    WashingData* editedWashingData = nullptr;
    engine::Ref<engine::Slider> Slider;
    float minValue = 0.01f;
    float maxValue = 7.f;
    float referencePriceFactor = 1.f;
    int premiumValue = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Init(ProductData* pd);
    // The station's kinds build their PricedItem and open it with InitItem.
    void Init(WashingData* item);
    void Init(GymMachineData* item);
    void Init(FuelType* item);
    void InitItem(const PricedItem& item);

    void ValueChangeCheck();
    void UpdateSlider(float val);
    void UpdatePrice(float marketPrice, float extraPremiumPriceChangePriceMultiplier);
    void UpdateProfit(float productPrice);
    float GetInputPrice() const;
    void OnIncreaseClick();
    void OnDecreaseClick();
    void ConfirmPrice();
    // Leaves without storing anything (Escape, the close button).
    void Cancel();

    // The slider's value in whole cents: the text, the premium and the profit all come from it.
    int PriceCents() const;
    // Premium currency due for a price of `cents` (0 at or below the reference price).
    static int PremiumFor(int cents, float referenceFactor, float marketPrice, float multiplier);

    static constexpr const char* kPremiumShortage = "You don't have enough <sprite index=1>\nBuy some or change the price.";

private:
    bool HasItem() const { return hasItem_; }
    void ClearEdited();

    PricedItem item_;
    bool hasItem_ = false;
};
