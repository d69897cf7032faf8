#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/SequenceHandle.h"
#include "game/station/HelpTypes.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

// The help lamp of the fuel pumps or of the car wash: it blinks while a client of its kind waits
// for the player, and in another colour while the supply it depends on is nearly out.
class ClientsHelpNeedIndicator : public engine::Behaviour {
    ENGINE_COMPONENT(ClientsHelpNeedIndicator)
public:
    enum class BlinkingTypes { ForClientHelp = 0, ForSupply = 1 };
    // A supply this low or lower makes the lamp blink.
    static constexpr float kLowSupply = 1.f;
    static constexpr float kBlinkHalfPeriod = 0.5f;

    HelpTypes helpType = HelpTypes::WithFueling;
    engine::Ref<engine::Renderer> renderer;
    engine::Material* material = nullptr;
    engine::Color enabledColor = engine::Color::White();
    engine::Color suppliesLeftColor = engine::Color::White();
    engine::Color disabledColor = engine::Color::White();
    engine::tween::SequenceHandle blinkingSequence;
    BlinkingTypes blinkingType = BlinkingTypes::ForClientHelp;

    static void Reflect(engine::TypeBuilder<ClientsHelpNeedIndicator>& t);

    void Start() override;
    void OnDestroy() override;
    void StopBlinking();
    bool TryStartBlinkingForClientHelp();
    void CheckStartSupplyLeftBlinking();
    bool IsBlinking() const { return blinkingSequence.IsActive(); }
    // The colour the lamp shows now.
    engine::Color CurrentColor() const;

private:
    void OnHelpNeededClientsChanged(HelpTypes type);
    void StartBlinking(BlinkingTypes kind);
    void SetColor(const engine::Color& c);
    engine::Material* lampMaterial = nullptr;
};
