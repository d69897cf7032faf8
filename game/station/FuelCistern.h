/*
 * Keeps the level and capacity of one fuel's tank and declares the calls that fill it from a
 * truck. Screens such as FuelEntry read the level through the getters and redraw when
 * FillAmountChanged passes their fuel.
 */
#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenHandle.h"
#include "game/player/Interactable.h"

namespace engine {
class GameObject;
class SplinePath;
}  // namespace engine
class FuelType;
class FuelOrderData;
class ProgressBar;
class Tanker;

// The underground tank of one fuel: its level (saved), its gauge over the ground, and the
// unloading of a delivery truck. Tapping it opens the shop's fuel supplies.
class FuelCistern : public Interactable {
    ENGINE_COMPONENT(FuelCistern)
public:
    // Static, so one event serves every cistern: a listener compares the passed fuel with its own
    // and must unsubscribe itself before it is destroyed.
    static inline engine::Event<::FuelType*> FillAmountChanged;
    static inline engine::Event<::FuelType*> FillingEnd;

    ::FuelType* FuelType = nullptr;
    engine::Ref<engine::SplinePath> InTankerPath;
    engine::Ref<engine::SplinePath> OutTankerPath;
    float fillDuration = 10.f;
    float capacity = 500.f;
    bool isFilling = false;
    engine::Ref<::Tanker> tanker;
    float fillAmount = 0.f;
    engine::Ref<engine::GameObject> worldCanvas;
    engine::Ref<ProgressBar> progressor;

    static void Reflect(engine::TypeBuilder<FuelCistern>& t);

    float FillAmount() const { return fillAmount; }
    float Capacity() const { return capacity; }
    // A level of 125 in a capacity of 500 gives 0.25; a capacity of zero or less gives 0 instead
    // of a division by zero.
    float fillRatio() const { return capacity > 0.f ? fillAmount / capacity : 0.f; }

    void SetFillAmount(float amount, bool save);
    void StartFilling(::Tanker* truck, FuelOrderData* fuelOrderData);
    void EndFilling();

    void OnInteractionAction(InteractionSystem* sourceContext) override;
    bool GetFillInfo(std::string& name, float& amount, float& cap) const override;

private:
    void ShowCanvas();
    void SetGauge(float value);
    float ClampLevel(float amount) const;

    float fillStartTime = 0.f;
    engine::tween::TweenHandle fillSequence;
};
