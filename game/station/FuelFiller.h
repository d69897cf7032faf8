#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"

namespace engine {
class GameObject;
class LineRenderer;
class Material;
class MeshRenderer;
class Transform;
}  // namespace engine
class ClientCar;
class FuelType;

// A car's filler flap. While the player holds the pump's pistol the flap can be tapped: the first
// tap opens it, the second plugs the pistol in and starts the fueling game for the car.
class FuelFiller : public Interactable {
    ENGINE_COMPONENT(FuelFiller)
public:
    // A renderer of the flap whose material at this index takes the car's paint.
    struct Pair {
        engine::Ref<engine::MeshRenderer> MeshRenderer;
        int MaterialIndex = 0;
        static void Reflect(engine::TypeBuilder<Pair>& t);
    };
    // A pistol shown plugged into the flap, for the fuels it fits, with its hose.
    struct Pistol {
        std::vector<FuelType*> AcceptableFuelTypes;
        engine::Ref<engine::GameObject> Object;
        engine::Ref<engine::Transform> End;
        engine::Ref<engine::LineRenderer> Line;
        static void Reflect(engine::TypeBuilder<Pistol>& t);
    };

    static constexpr float kOpenAngle = -130.f;
    static constexpr float kFlapSeconds = 0.3f;

    std::vector<Pair> pairs;
    engine::Ref<engine::Transform> flap;
    engine::Ref<engine::GameObject> arrow;
    std::vector<Pistol> pistols;
    engine::Ref<engine::GameObject> camera;
    engine::Ref<engine::Transform> lineEndPoint;
    engine::Ref<::ClientCar> clientCar;
    FuelType* fuelType = nullptr;

    static void Reflect(engine::TypeBuilder<FuelFiller>& t);

    void Initialize(::ClientCar* car, engine::Material* material, engine::Transform* lineEnd);
    void Initialize(::ClientCar* car, engine::Material* material);
    void OnPickupFuelingPistol();
    void OnPickdownFuelingPistol();
    void OnFuelingFinish();
    void SetPistolActive(bool on);
    void SetIsOpen(bool open, bool instant);
    void SetFuelType(FuelType* type) { fuelType = type; }
    void SetArrowActive(bool on);
    void SetCanInteract(bool on) { CanInteract = on; }
    bool IsOpen() const { return isOpen; }
    void SetCameraActive(bool on);

    void OnInteractionAction(InteractionSystem* sourceContext) override;

private:
    bool isOpen = false;
};
