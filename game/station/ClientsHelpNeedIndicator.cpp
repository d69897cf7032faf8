/*
 * Drives one lamp from two sources: the number of waiting clients and the level of the supplies.
 * Events from the pumps, the wash and the cisterns lead to TryStartBlinkingForClientHelp or
 * CheckStartSupplyLeftBlinking, where waiting clients come before a low supply. StopBlinking runs
 * the supply check again, so the end of one reason can start the blinking for the other. The
 * blinking is an endless sequence, and whether its handle is active is how the methods know that
 * the lamp blinks.
 */
#include "game/station/ClientsHelpNeedIndicator.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/station/CisternsManager.h"
#include "game/station/FuelCistern.h"
#include "game/station/GasPumpsManager.h"
#include "game/station/WashingStationsManager.h"

ENGINE_REGISTER_COMPONENT(ClientsHelpNeedIndicator);
ENGINE_REGISTER_ENUM(HelpTypes, {{"WithFueling", HelpTypes::WithFueling}, {"WithWashing", HelpTypes::WithWashing}});

void ClientsHelpNeedIndicator::Reflect(engine::TypeBuilder<ClientsHelpNeedIndicator>& t) {
    t.Field("helpType", &ClientsHelpNeedIndicator::helpType);
    t.Field("renderer", &ClientsHelpNeedIndicator::renderer);
    t.Field("material", &ClientsHelpNeedIndicator::material);
    t.Field("enabledColor", &ClientsHelpNeedIndicator::enabledColor);
    t.Field("suppliesLeftColor", &ClientsHelpNeedIndicator::suppliesLeftColor);
    t.Field("disabledColor", &ClientsHelpNeedIndicator::disabledColor);
}

void ClientsHelpNeedIndicator::Start() {
    // A lamp of its own: the other lamp keeps its colour.
    if (engine::Renderer* r = renderer.Get()) {
        lampMaterial = engine::Material::Instantiate(material ? material : r->sharedMaterial());
        r->SetSharedMaterials({lampMaterial});
    }
    GasPumpsManager::HelpNeededClientsChanged.Subscribe(this, [this](HelpTypes type) { OnHelpNeededClientsChanged(type); });
    WashingStationsManager::CleaningFluidAmountChanged.Subscribe(this, [this](CleaningFluidType*) { CheckStartSupplyLeftBlinking(); });
    FuelCistern::FillAmountChanged.Subscribe(this, [this](FuelType*) { CheckStartSupplyLeftBlinking(); });
    // Sets the resting colour and then runs both checks, so the lamp also shows a need that arose
    // before it subscribed.
    StopBlinking();
}

// The callbacks hold this object's pointer, so the sequence and all three subscriptions must end
// with it.
void ClientsHelpNeedIndicator::OnDestroy() {
    blinkingSequence.Kill();
    GasPumpsManager::HelpNeededClientsChanged.UnsubscribeAll(this);
    WashingStationsManager::CleaningFluidAmountChanged.UnsubscribeAll(this);
    FuelCistern::FillAmountChanged.UnsubscribeAll(this);
}

engine::Color ClientsHelpNeedIndicator::CurrentColor() const { return lampMaterial ? lampMaterial->color : disabledColor; }

// Without a renderer there is no lamp material and the colour is dropped; CurrentColor then
// reports the disabled colour.
void ClientsHelpNeedIndicator::SetColor(const engine::Color& c) {
    if (lampMaterial) lampMaterial->color = c;
}

void ClientsHelpNeedIndicator::StopBlinking() {
    engine::Log::Info("StopBlinking");
    // Forgetting the killed sequence matters: the supply check below asks whether one runs, and
    // a stale handle would make it stop again, and again, without end.
    blinkingSequence.Kill();
    blinkingSequence.Reset();
    SetColor(disabledColor);
    CheckStartSupplyLeftBlinking();
}

// Returns true only when clients of this lamp's kind wait. On false the lamp may still blink,
// because StopBlinking can start the supply blinking.
bool ClientsHelpNeedIndicator::TryStartBlinkingForClientHelp() {
    GasPumpsManager* pumps = GasPumpsManager::Instance;
    const int waiting = pumps ? pumps->GetClientsHelpNeededCount(helpType) : 0;
    if (waiting > 0) {
        StartBlinking(BlinkingTypes::ForClientHelp);
        return true;
    }
    if (IsBlinking()) StopBlinking();
    return false;
}

void ClientsHelpNeedIndicator::CheckStartSupplyLeftBlinking() {
    // If the lamp was blinking for supply, this call stops it and the nested check may start it
    // again. The check below then starts it once more, and StartBlinking kills the earlier
    // sequence first.
    if (TryStartBlinkingForClientHelp()) return;
    bool low = false;
    // One active cistern at 1 unit or less is enough for the fuel lamp, even when the others are
    // full; a level of 1.5 is not low.
    if (helpType == HelpTypes::WithFueling) {
        if (CisternsManager* cisterns = CisternsManager::Instance)
            for (FuelCistern* c : cisterns->GetActiveCisterns())
                if (c->FillAmount() <= kLowSupply) low = true;
    } else if (WashingStationsManager* wash = WashingStationsManager::Instance) {
        low = wash->GetCleaningFluidAmount(0) <= kLowSupply;
    }
    if (low) StartBlinking(BlinkingTypes::ForSupply);
}

void ClientsHelpNeedIndicator::OnHelpNeededClientsChanged(HelpTypes type) {
    engine::Log::Info(fmt::format("HelpNeededClientsChanged: {0}", engine::EnumRegistry<HelpTypes>::ToName(type)));
    // Changes of the other kind are ignored. When the last client of this kind leaves, the lamp
    // stops or passes to the supply colour.
    if (type == helpType) TryStartBlinkingForClientHelp();
}

void ClientsHelpNeedIndicator::StartBlinking(BlinkingTypes kind) {
    blinkingType = kind;
    engine::Log::Info("StartBlinking");
    // The old sequence must go first, or two of them would set the colour of the same lamp in
    // turn.
    blinkingSequence.Kill();
    const engine::Color on = kind == BlinkingTypes::ForSupply ? suppliesLeftColor : enabledColor;
    blinkingSequence = engine::tween::Sequence();
    blinkingSequence.AppendCallback([this, on] { SetColor(on); })
        .AppendInterval(kBlinkHalfPeriod)
        .AppendCallback([this] { SetColor(disabledColor); })
        .AppendInterval(kBlinkHalfPeriod);
    // Loops without end, one second for a full on and off cycle, and is tied to this object's
    // life.
    blinkingSequence.SetLoops(-1).SetLink(this);
    // Shows the colour at once, without waiting for the sequence to take its first step.
    SetColor(on);
}
