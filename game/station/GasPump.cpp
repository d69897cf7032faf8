/*
 * Holds the state of one pump: whether it stands, which fuels it shows, how many cars are bound
 * for it and what a tap runs. GasPumpsManager passes in the unlocked level through Init and
 * UpdateActive, and the cisterns decide which labels show. Cars take and free the pump in pairs of
 * SetIncomingClientCar and Release, and isOccupied follows that count.
 */
#include "game/station/GasPump.h"

#include "engine/core/GameObject.h"
#include "engine/path/SplinePath.h"
#include "game/station/CisternsManager.h"
#include "game/station/FuelType.h"
#include "game/station/FuelTypeLabel.h"
#include "game/store/PriceLabel.h"
#include "game/ui/ProgressBar.h"

ENGINE_REGISTER_COMPONENT(GasPump);

void GasPump::Reflect(engine::TypeBuilder<GasPump>& t) {
    t.Inherit<Interactable>();
    t.Field("FuelTypes", &GasPump::FuelTypes);
    t.Field("Level", &GasPump::Level);
    t.Field("InSpline", &GasPump::InSpline);
    t.Field("OutSpline", &GasPump::OutSpline);
    t.Field("NpcUsePosition", &GasPump::NpcUsePosition);
    t.Field("FuelPumpObject", &GasPump::FuelPumpObject);
    t.Field("LinePoint", &GasPump::LinePoint);
    t.Field("fuelTypeLabels", &GasPump::fuelTypeLabels);
    t.Field("arrow", &GasPump::arrow);
    t.Field("lowFuelInfo", &GasPump::lowFuelInfo);
    t.Field("progressor", &GasPump::progressor);
}

bool GasPump::IsActive() const { return gameObject()->activeSelf(); }

std::vector<FuelType*> GasPump::ActiveFuelTypes() const {
    std::vector<::FuelType*> fuels;
    // The active check matters because a label hidden by UpdateLabelsActive keeps the fuel it was
    // last given.
    for (const auto& ref : fuelTypeLabels)
        if (FuelTypeLabel* label = ref.Get(); label && label->gameObject()->activeSelf() && label->FuelType)
            fuels.push_back(label->FuelType);
    return fuels;
}

void GasPump::SetIncomingClientCar() {
    ++boundCars;
    isOccupied = true;
}

void GasPump::Release() {
    // With two cars bound, the first Release leaves one and the pump stays taken. A Release too
    // many stops at zero, so it cannot offset a later car.
    if (boundCars > 0) --boundCars;
    isOccupied = boundCars > 0;
}

void GasPump::PickUpFuelPump() {
    if (engine::GameObject* nozzle = FuelPumpObject.Get()) nozzle->SetActive(false);
}

void GasPump::ReleaseFuelPump() {
    if (engine::GameObject* nozzle = FuelPumpObject.Get()) nozzle->SetActive(true);
}

void GasPump::SetArrowActive(bool on) {
    if (engine::GameObject* a = arrow.Get()) a->SetActive(on);
}

void GasPump::SetEnablePlayerInteraction(bool on) { CanInteract = on; }

void GasPump::AddOnPlayerInteraction(std::function<void()> callback) {
    if (!OnPlayerInteraction) {
        OnPlayerInteraction = std::move(callback);
        return;
    }
    // Chains rather than replaces: earlier callbacks run first, in the order they were added. The
    // callback must not be empty, as calling an empty std::function throws.
    OnPlayerInteraction = [first = std::move(OnPlayerInteraction), second = std::move(callback)] {
        first();
        second();
    };
}

void GasPump::SetLowFuelInfoActive(bool on) {
    if (engine::GameObject* sign = lowFuelInfo.Get()) sign->SetActive(on);
}

// A level of -1, meaning nothing unlocked, hides a pump of Level 0 and up; level 1 shows pumps of
// Level 0 and 1.
void GasPump::UpdateActive(int level) { gameObject()->SetActive(level >= Level); }

void GasPump::UpdateLabelsActive() {
    CisternsManager* cisterns = CisternsManager::Instance;
    for (std::size_t i = 0; i < fuelTypeLabels.size(); ++i) {
        FuelTypeLabel* label = fuelTypeLabels[i].Get();
        if (!label) continue;
        // Labels and fuels pair up by index, so the order of both lists must match. With two fuels
        // and three labels the third is hidden, as is a label whose cistern is not active.
        const bool shown = i < FuelTypes.size() && cisterns && cisterns->IsCisternActive(FuelTypes[i]);
        label->gameObject()->SetActive(shown);
        // The price tag stands apart from its label (it is tapped in the world): it goes with it.
        if (PriceLabel* tag = label->priceLabel.Get(); tag && tag->gameObject() != label->gameObject())
            tag->gameObject()->SetActive(shown);
        // Init comes after activation and redraws the label, which catches up on changes it did
        // not hear of while disabled.
        if (shown) label->Init(FuelTypes[i]);
    }
}

void GasPump::Init(int level) {
    UpdateLabelsActive();
    UpdateActive(level);
    SetArrowActive(false);
    SetEnablePlayerInteraction(false);
}

void GasPump::OnInteractionAction(InteractionSystem*) {
    if (OnPlayerInteraction) OnPlayerInteraction();
}
