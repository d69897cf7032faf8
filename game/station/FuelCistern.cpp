/*
 * Holds the level of one fuel tank and runs the unloading of a tanker into it. SetFillAmount
 * changes the level directly, while StartFilling runs a timed gauge animation and adds the
 * delivery only when that ends. EndFilling then stores the result, tells the listeners and sends
 * the truck away. The gauge serves both: it shows the level at rest and the progress of the
 * unloading during a delivery.
 */
#include "game/station/FuelCistern.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/path/SplinePath.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/station/CisternsManager.h"
#include "game/station/FuelOrderData.h"
#include "game/station/FuelOrdersManager.h"
#include "game/station/FuelType.h"
#include "game/station/Tanker.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/ProgressBar.h"
#include "game/station/StationShop.h"

ENGINE_REGISTER_COMPONENT(FuelCistern);

void FuelCistern::Reflect(engine::TypeBuilder<FuelCistern>& t) {
    t.Inherit<Interactable>();
    t.Field("FuelType", &FuelCistern::FuelType);
    t.Field("InTankerPath", &FuelCistern::InTankerPath);
    t.Field("OutTankerPath", &FuelCistern::OutTankerPath);
    t.Field("fillDuration", &FuelCistern::fillDuration);
    t.Field("capacity", &FuelCistern::capacity);
    t.Field("worldCanvas", &FuelCistern::worldCanvas);
    t.Field("progressor", &FuelCistern::progressor);
}

// Keeps the level between 0 and capacity: with a capacity of 100, 120 becomes 100 and -5 becomes
// 0.
float FuelCistern::ClampLevel(float amount) const { return std::max(0.f, std::min(amount, capacity)); }

void FuelCistern::ShowCanvas() {
    if (engine::GameObject* canvas = worldCanvas.Get()) canvas->SetActive(true);
}

void FuelCistern::SetGauge(float value) {
    if (ProgressBar* bar = progressor.Get()) bar->UpdateValue(value);
}

void FuelCistern::SetFillAmount(float amount, bool save) {
    ShowCanvas();
    fillAmount = ClampLevel(amount);
    SetGauge(fillRatio());
    // Sent after the level is set, so listeners that read the cistern get the new value. It goes
    // out even when the level did not change.
    FillAmountChanged.Invoke(FuelType);
    if (save)
        if (CisternsManager* manager = CisternsManager::Instance) manager->SaveCisterns();
}

void FuelCistern::StartFilling(::Tanker* truck, FuelOrderData* fuelOrderData) {
    isFilling = true;
    tanker = truck;
    fillStartTime = engine::Time::time;
    SetGauge(0.f);
    ShowCanvas();
    // The amount is copied now, so the completion callback does not need the order data to live
    // on. Without an order the truck delivers 0.
    const int delivered = fuelOrderData ? fuelOrderData->Capacity() : 0;
    fillSequence.Kill();
    fillSequence = engine::tween::Value(0.f, 1.f, fillDuration, [this](float) {
                       // The gauge shows how far the unloading is, not the level.
                       const float elapsed = engine::Time::time - fillStartTime;
                       // A duration of zero shows a full gauge at once and avoids dividing by
                       // zero.
                       SetGauge(fillDuration > 0.f ? std::min(1.f, elapsed / fillDuration) : 1.f);
                   })
                       .SetEase(engine::tween::Ease::Linear)
                       .SetLink(this)
                       .OnComplete([this, delivered] {
                           SetGauge(1.f);
                           // The level is read at the end of the unloading, so fuel taken
                           // meanwhile is counted. With a capacity of 100, a level of 70 and 50
                           // delivered, the sum is 120: the level becomes 100 and 20 units are
                           // lost with a warning.
                           const float wanted = fillAmount + static_cast<float>(delivered);
                           if (wanted > capacity)
                               engine::Log::Warning(fmt::format("{} units of the delivery did not fit in the cistern of fuel {}",
                                                                wanted - capacity, FuelType ? FuelType->Id() : -1));
                           fillAmount = ClampLevel(wanted);
                           EndFilling();
                       });
}

void FuelCistern::EndFilling() {
    ShowCanvas();
    SetGauge(fillRatio());
    // The new level and the finished delivery go to the file in one write: a stop between two
    // writes would bring the same truck again on the next start.
    if (CisternsManager* manager = CisternsManager::Instance) manager->StoreCisternsInModel();
    if (FuelOrdersManager* orders = FuelOrdersManager::Instance) orders->RegisterCompletedDelivery();
    FillAmountChanged.Invoke(FuelType);
    FillingEnd.Invoke(FuelType);
    // The flag is still set while the two events above go out, so their listeners see the cistern
    // as filling.
    isFilling = false;
    // The truck is held by a reference that may be empty by now; the delivery counts all the same.
    if (::Tanker* truck = tanker.Get()) truck->StartMoveOutOfCity();
}

void FuelCistern::OnInteractionAction(InteractionSystem*) {
    StationShop::ShowFuelSupplies();
}

// Always succeeds; without a fuel type the name is empty, but the amount and the capacity are
// still filled in.
bool FuelCistern::GetFillInfo(std::string& name, float& amount, float& cap) const {
    name = FuelType ? FuelType->LocalizedName() : std::string();
    amount = fillAmount;
    cap = capacity;
    return true;
}
