#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"
#include "game/player/CachedRaycast.h"
#include "game/player/ActionType.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

class ActionData;
class CardboxGeneral;
class GrabbedObject;
class Interactable;
class MainUIManager;
class Shelf;

// The player's hands and eyes: each frame the aim ray from the head picks the object in focus,
// outlines it and writes its action under the crosshair; a tap interacts with the focus (or with
// an object that takes taps without aim); the hand carries one object, used through the HUD
// action buttons; at a till the aim hides and taps go straight to the counter (checkout mode).
class InteractionSystem : public Singleton<InteractionSystem> {
    ENGINE_COMPONENT(InteractionSystem)
public:
    static void Reflect(engine::TypeBuilder<InteractionSystem>& t);

    engine::Ref<engine::Transform> RayStart;
    // The aim goes from RayStart towards it; its object is the crosshair.
    engine::Ref<engine::Transform> RayPoint;
    float InteractionDistance = 30.f;
    static constexpr int InteractionLayer = 6;
    static constexpr int InteractionLayerMask = 64;
    engine::Ref<Interactable> toInteract;
    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<engine::Transform> GrabPosition;
    float grabTime = 0.3f;
    std::vector<ActionData*> objectActions;
    std::array<ActionData*, 18> actionsMap{};
    engine::Ref<GrabbedObject> CurrentGrabbedObject;
    // The shelf part the aim rests on while a box is held (its Interactable; GetCurrentShelf
    // gives the shelf).
    engine::Ref<Interactable> CurrentShelf;
    engine::Ref<Interactable> currentCheckout;
    std::vector<engine::Ref<engine::GameObject>> grabbedObjectChangedLayer;
    int lastGrabbedObjectLayer = -1;
    // While set (a full screen is open) the hands do nothing.
    bool inputLocked = false;
    bool aimShowing = true;
    // Raised with every HUD action pressed, before it runs.
    engine::Event<ActionType> OnActionDone;
    engine::Event<GrabbedObject*> OnObjectGrabbed;
    engine::Event<GrabbedObject*> OnGrabbedThrowed;
    bool foundInteracted = false;
    float messageTime = 0.f;
    // How far a press may drift before a long press is cancelled, in pixels.
    static inline float PressScope = 20.f;

    static constexpr float kMessageHoldSeconds = 5.f;
    static constexpr const char* kToolLayerName = "Tool";
    // The layer held objects are drawn on when the layer names do not say.
    static constexpr int kDefaultToolLayer = 8;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Focus step and tap step of one frame (what Update runs while the input is not locked).
    void FocusStep();
    void TapStep();
    // How many aim rays reached the physics (a still aim on still colliders casts none).
    long long aimCasts() const { return aimRay_.casts(); }

    ActionData* GetAction(ActionType type) const;
    void ShowAim(bool flag);
    void LockInput(bool flag) { inputLocked = flag; }
    void ShowInteractionInfo(const std::string& info, const std::string& extraInfo);
    void HideInteractionInfo();
    // Keeps a manager's message on the line for at least 5 s while the aim rests on nothing.
    void ResetForNewMessage();
    bool CanHideMessage() const;
    void UpdateCurrentShelf(Interactable* shelf);
    // A completed long press on a furniture piece (from a shelf part or a gym machine).
    void HandleLongClicked(Interactable* inter);
    // Checkout mode: the till the player has taken.
    void SetCurrentCheckout(Interactable* checkout);
    bool CanScanProduct(Interactable* checkout) const;
    Interactable* CurrentCheckout() const { return currentCheckout.Get(); }
    Shelf* GetCurrentShelf() const;
    GrabbedObject* GetGrabbedObject() const { return CurrentGrabbedObject.Get(); }
    void UpdateToolActive();

    // Carrying.
    void GrabObject(GrabbedObject* obj, bool defaultGrabHandling);
    // The HUD action dispatch.
    void PerformAction(ActionType type);
    glm::vec3 GetThrowDirection() const;
    void LeaveGrabbed(GrabbedObject* obj);
    void ResetGrabbed();
    CardboxGeneral* GetGrabbedCardbox() const;

    // The layer "Tool" by name, or the default when no layer has that name.
    static int ToolLayer();
    // Something taken out of the held object (a product set on a shelf) leaves the hand's
    // layer list with its children: letting go of the box no longer touches their layers.
    void ForgetChangedLayers(engine::GameObject* leaving);

private:
    MainUIManager* Hub() const;
    void Tap();
    void DropFocus();
    void ShowActions(const std::vector<ActionData*>* actions);
    void RestoreGrabbedLayers();
    void EmptyHand();
    engine::Transform* LooseBoxContainer() const;

    // Each object's own layer before the hand put it on "Tool", in the order of
    // grabbedObjectChangedLayer: children on different layers come back where they were.
    std::vector<int> grabbedObjectFormerLayers_;
    std::vector<ActionData*> shownActions_;
    // The held object's buttons and info are due for a rewrite (after a grab, open or close).
    bool shelfRefreshPending_ = false;
    // The focus was tapped and kept (autoLoseFocusOnInteraction off): make it ready again.
    bool rearmFocus_ = false;
    // The aim ray on the interaction layer, and the check for a wall between it and its object:
    // while the head and the colliders stand still they answer without casting.
    CachedRaycast aimRay_;
    CachedRaycast blockRay_;
};
