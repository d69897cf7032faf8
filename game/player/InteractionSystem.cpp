/*
 * Each unlocked frame runs two steps: the focus step casts the aim ray and keeps the object it
 * settles on in toInteract, and the tap step turns a mouse press into OnInteraction on that
 * object. GrabObject fills CurrentGrabbedObject, moves the object's rendered parts to the tool
 * layer and shows its actions; from then on taps do nothing and PerformAction drives the held
 * object. Throwing, placing furniture and ResetGrabbed let go in one order: raise
 * OnGrabbedThrowed, restore the layers, empty the hand. Checkout mode switches the focus step off,
 * so taps reach objects that need no aim, until LEAVE switches it on again.
 */
#include "game/player/InteractionSystem.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/PlayerManager.h"
#include "game/core/SoundEngine.h"
#include "game/core/Utils.h"
#include "game/player/ActionData.h"
#include "game/player/GrabbedObject.h"
#include "game/player/IOpenable.h"
#include "game/player/Interactable.h"
#include "game/player/PlayerObject.h"
#include "game/player/SprayTool.h"
#include "game/player/WrenchTool.h"
#include "game/store/Environment.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/MessageScreen.h"

ENGINE_REGISTER_COMPONENT(InteractionSystem);

namespace {
// Null while no PlayerManager exists, so callers test the result before using it.
PlayerObject* Player() {
    PlayerManager* manager = PlayerManager::Instance;
    return manager ? manager->PlayerObject() : nullptr;
}

void PlayPlayerEffect(PlayerEffect effect) {
    if (SoundEngine* sound = SoundEngine::Instance) sound->PlayPlayerEffect(effect);
}

// The Interactable on the collider's object, else the nearest one among its parents.
Interactable* InteractableOf(const engine::RaycastHit& hit) {
    engine::GameObject* g = hit.gameObject();
    return g ? g->GetComponentInParent<Interactable>() : nullptr;
}
}  // namespace

void InteractionSystem::Reflect(engine::TypeBuilder<InteractionSystem>& t) {
    t.Field("RayStart", &InteractionSystem::RayStart);
    t.Field("RayPoint", &InteractionSystem::RayPoint);
    t.Field("InteractionDistance", &InteractionSystem::InteractionDistance);
    t.Field("PlayerCamera", &InteractionSystem::PlayerCamera);
    t.Field("GrabPosition", &InteractionSystem::GrabPosition);
    t.Field("grabTime", &InteractionSystem::grabTime);
    t.Field("objectActions", &InteractionSystem::objectActions);
    t.Field("aimShowing", &InteractionSystem::aimShowing);
}

void InteractionSystem::Awake() {
    Singleton<InteractionSystem>::Awake();
    if (!IsInstance()) return;
    actionsMap.fill(nullptr);
    for (ActionData* action : objectActions) {
        if (!action) continue;
        // The enum value itself is the table index; a value beyond the table's 18 slots is
        // skipped, since writing it would run past the array.
        const auto i = static_cast<std::size_t>(action->actionType);
        if (i >= actionsMap.size()) continue;
        if (actionsMap[i]) {
            engine::Log::Warning(std::string("Action ") + ActionTypeName(action->actionType) +
                                 " is listed twice; the first entry is kept");
            continue;
        }
        actionsMap[i] = action;
    }
}

void InteractionSystem::Start() {
    // The allowed drift is one percent of the screen width: a screen 1080 pixels wide gives 10.8
    // pixels. A width of zero keeps the default.
    const int width = engine::Camera::screenWidth();
    if (width > 0) PressScope = static_cast<float>(width) / 100.f;
}

void InteractionSystem::Update() {
    if (inputLocked) return;
    // Focus goes first, so a tap in this frame meets the object chosen in this frame. With the aim
    // hidden only the tap step runs, which is what checkout mode relies on.
    if (aimShowing) FocusStep();
    TapStep();
}

MainUIManager* InteractionSystem::Hub() const {
    GameManager* game = GameManager::Instance;
    return game ? game->mainUIManager.Get() : nullptr;
}

// Null for a type outside the table as well as for one that no entry of objectActions supplies.
ActionData* InteractionSystem::GetAction(ActionType type) const {
    const auto i = static_cast<std::size_t>(type);
    return i < actionsMap.size() ? actionsMap[i] : nullptr;
}

// Hiding the aim stops the focus step but leaves toInteract as it was; a caller that wants no
// focus must drop it too, as SetCurrentCheckout does.
void InteractionSystem::ShowAim(bool flag) {
    aimShowing = flag;
    if (RayPoint) RayPoint->gameObject()->SetActive(flag);
}

void InteractionSystem::ShowInteractionInfo(const std::string& info, const std::string& extraInfo) {
    engine::Log::Info("Showing action info: " + info);
    if (MainUIManager* hub = Hub()) hub->ShowInteractionInfo(info, extraInfo, false);
}

void InteractionSystem::HideInteractionInfo() {
    if (MainUIManager* hub = Hub()) hub->HideInteractionInfo();
}

// Starts the hold: with foundInteracted cleared, a ray that hits nothing may hide the line only
// after the hold time. A message set at 12 s stays until 17 s unless the ray hits something first.
void InteractionSystem::ResetForNewMessage() {
    foundInteracted = false;
    messageTime = engine::Time::time;
}

bool InteractionSystem::CanHideMessage() const {
    return foundInteracted || engine::Time::time - messageTime >= kMessageHoldSeconds;
}

void InteractionSystem::ShowActions(const std::vector<ActionData*>* actions) {
    // The hub receives a pointer while callers pass local vectors, so the list is copied into a
    // member that outlives the call. Null tells the hub that there are no actions.
    if (actions) shownActions_ = *actions;
    if (MainUIManager* hub = Hub()) hub->ShowAvailableActions(actions ? &shownActions_ : nullptr);
}

void InteractionSystem::UpdateCurrentShelf(Interactable* shelf) {
    // The held object's buttons and info are only rewritten when the shelf under the aim changes
    // (or a grab, open or close asked for it): rewriting them every frame would log a line per
    // frame, rebuild every button's label each frame and overwrite a manager's message.
    const bool changed = CurrentShelf.Get() != shelf || shelfRefreshPending_;
    // Stored before the rewrite below, so a held object that asks GetCurrentShelf while building
    // its actions or info gets the new shelf.
    CurrentShelf = shelf;
    if (!changed) return;
    shelfRefreshPending_ = false;
    GrabbedObject* held = CurrentGrabbedObject.Get();
    // The pending mark is already cleared here, so with an empty hand or carried furniture the
    // request is used up without a rewrite.
    if (!held || held->IsFurniture()) return;
    std::vector<ActionData*> actions = held->GetAvailableActions(this);
    ShowActions(&actions);
    ShowInteractionInfo(held->GetInfo(this), "");
}

Shelf* InteractionSystem::GetCurrentShelf() const {
    Interactable* shelf = CurrentShelf.Get();
    return shelf ? shelf->AsShelf() : nullptr;
}

void InteractionSystem::DropFocus() {
    if (Interactable* previous = toInteract.Get()) previous->ShowOutline(false);
    toInteract.Reset();
    rearmFocus_ = false;
}

// Has three outcomes: the ray finds an object that accepts interaction and it becomes the focus,
// it finds one that refuses and the focus is dropped, or it hits nothing and the line may be
// hidden as well. The early returns in between leave the previous focus standing.
void InteractionSystem::FocusStep() {
    engine::Transform* start = RayStart.Get();
    engine::Transform* point = RayPoint.Get();
    if (!start || !point) return;
    const glm::vec3 origin = start->position();
    glm::vec3 direction = point->position() - origin;
    // Normalizing a vector of zero length would divide by zero and give NaN, so two points that
    // nearly coincide yield a zero direction instead.
    direction = glm::length(direction) < 0.00001f ? glm::vec3(0.f) : glm::normalize(direction);

    engine::RaycastHit hit;
    if (aimRay_.Cast(origin, direction, hit, InteractionDistance, InteractionLayerMask)) {
        // Any hit on the interaction layer ends a message's hold, even when the collider belongs
        // to no Interactable.
        foundInteracted = true;
        Interactable* candidate = InteractableOf(hit);
        if (!candidate) return;
        if (candidate == toInteract.Get()) {
            // An object that keeps its focus after a tap is made ready again, so it can be
            // tapped twice without looking away (a till scanned product after product).
            if (rearmFocus_ && !candidate->ReadyForInteraction && candidate->CanBeInteracted(this) &&
                candidate->GetDefaultAction(this)) {
                rearmFocus_ = false;
                candidate->ShowOutline(true);
            }
            // Nothing is rewritten while the focus stays the same, so the label is written once,
            // at the change of focus.
            return;
        }
        engine::RaycastHit blocker;
        // Mask 1 selects layer 0 alone, and the cast ends at the distance of the object found, so
        // only a collider in front of it counts. A blocked view ends the step and leaves the
        // former focus in place.
        if (blockRay_.Cast(origin, direction, blocker, glm::distance(origin, hit.point), 1)) return;

        if (candidate->CanBeInteracted(this)) {
            // The old outline goes off before toInteract is overwritten; afterwards nothing here
            // would still point to that object.
            if (Interactable* previous = toInteract.Get()) previous->ShowOutline(false);
            toInteract = candidate;
            rearmFocus_ = false;
            ActionData* action = candidate->GetDefaultAction(this);
            if (!action) {
                // A machine in use offers nothing: no label of the object looked at before.
                HideInteractionInfo();
                return;
            }
            candidate->ShowOutline(true);
            // For a shelf the line belongs to the held object: UpdateCurrentShelf writes its info
            // there instead of this action's label. A candidate that is no shelf clears the
            // current one.
            if (action->actionType == ActionType::PUT_ON) {
                UpdateCurrentShelf(candidate->AsShelf() ? candidate : nullptr);
                return;
            }
            std::string name;
            float fill = 0.f, capacity = 0.f;
            // Both numbers are cut, not rounded, so a tank is not shown full too early: 49.9 of 50
            // reads "(49/50)".
            if (candidate->GetFillInfo(name, fill, capacity)) {
                const std::string text = name + " (" + std::to_string(static_cast<long long>(std::trunc(fill))) + "/" +
                                         std::to_string(static_cast<long long>(std::trunc(capacity))) + ")";
                ShowInteractionInfo(text, "");
                return;
            }
            const std::string label = LocalizationManager::GetLocalizedString(action->actionName);
            if (candidate->IsGymMachine()) {
                // The message screen is also given the machine, so that its second hint knows
                // which one to change the price of.
                ShowInteractionInfo(label, LocalizationManager::GetLocalizedString("TAP_TO_CHANGE_PRICE"));
                if (MainUIManager* hub = Hub())
                    if (hub->BottomMessageScreen) hub->BottomMessageScreen->GymMachine = candidate;
            } else {
                ShowInteractionInfo(label, "");
            }
            return;
        }

        // The object refuses interaction for now, so a tap must not reach it through an old focus.
        // The line stays in use only for an object that wants its long press hinted and has an
        // action to name.
        DropFocus();
        UpdateCurrentShelf(nullptr);
        if (!candidate->ShouldDisplayLongClickInteractionHint()) {
            HideInteractionInfo();
        } else if (ActionData* action = candidate->GetDefaultAction(this)) {
            ShowInteractionInfo(LocalizationManager::GetLocalizedString(action->actionName), "");
        }
        return;
    }

    DropFocus();
    UpdateCurrentShelf(nullptr);
    // foundInteracted is set by every hit and cleared only by ResetForNewMessage, so without a
    // fresh message the line goes at the first miss.
    if (foundInteracted || engine::Time::time - messageTime >= kMessageHoldSeconds) HideInteractionInfo();
}

void InteractionSystem::TapStep() {
    if (engine::Input::GetMouseButtonDown(0)) Tap();
    // The release is passed on whether or not Tap accepted the press, so a long press shown by the
    // hub ends in either case.
    if (engine::Input::GetMouseButtonUp(0))
        if (MainUIManager* hub = Hub()) hub->EndLongClick();
}

void InteractionSystem::Tap() {
    if (Utils::IsInputOverUI()) return;
    // With something in the hand the world does not react to taps; the held object is used through
    // PerformAction.
    if (CurrentGrabbedObject) return;
    engine::Camera* camera = PlayerCamera ? PlayerCamera.Get() : Utils::GetMainCamera();
    if (!camera) return;
    // This ray runs through the pointer, not the crosshair, so the object tapped can differ from
    // the one in focus.
    const engine::Ray ray = camera->ScreenPointToRay(glm::vec3(engine::Input::mousePosition(), 0.f));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, InteractionDistance, InteractionLayerMask)) return;
    Interactable* tapped = InteractableOf(hit);

    // This branch returns on every path, so objects that take taps without aim are reached only
    // while there is no focus.
    if (Interactable* focus = toInteract.Get()) {
        engine::Log::Info("Perform interact on interactable!");
        if (tapped != focus) return;
        engine::Log::Info("Has proper object!");
        if (!focus->IsReadyForInteraction(this)) return;
        engine::Log::Info("Ready for interaction");
        // OnInteraction may destroy the object. The raw pointer cannot show that, so this
        // reference is tested before focus is used again.
        engine::Ref<Interactable> keep = focus;
        focus->OnInteraction(this);
        if (!keep) return;
        focus->ShowOutline(false);
        if (focus->AutoLoseFocusOnInteraction()) {
            // The interaction may itself have changed the focus; a new one set meanwhile must not
            // be wiped.
            if (toInteract.Get() == focus) toInteract.Reset();
        } else {
            // The outline was just switched off although the focus stays, so this mark lets the
            // focus step make the object ready again under an aim that has not moved.
            rearmFocus_ = toInteract.Get() == focus;
            HideInteractionInfo();
        }
        return;
    }

    // Objects tapped without aim (products on the counter, cash held out at the till) act only
    // while they accept taps: a second tap on a payment on its way out would pay twice.
    if (tapped && tapped->CanInteractWithoutAim() && tapped->CanInteract) {
        engine::Ref<Interactable> keep = tapped;
        tapped->OnInteraction(this);
        if (keep) tapped->ShowOutline(false);
    }
}

// Lets a long press pick up furniture, and only with an empty hand. OnInteraction is called
// directly, without the readiness test that Tap makes.
void InteractionSystem::HandleLongClicked(Interactable* inter) {
    if (!inter || !inter->IsFurniture()) return;
    engine::Log::Info("Checking grabbed...");
    if (GrabbedObject* held = CurrentGrabbedObject.Get()) {
        engine::Log::Info("Checking grabbed: " + held->gameObject()->name());
        return;
    }
    engine::Log::Info("Checking grabbed ok");
    inter->OnInteraction(this);
    // With the focus cleared, the next object the aim hits is treated as newly found.
    toInteract.Reset();
    rearmFocus_ = false;
}

void InteractionSystem::SetCurrentCheckout(Interactable* checkout) {
    currentCheckout = checkout;
    // A focus kept from before would take the till's taps away from the counter.
    DropFocus();
    // From here Update skips the focus step, so nothing sets a new focus and taps go to objects
    // that need no aim. The LEAVE action in PerformAction brings the aim back.
    ShowAim(false);
    HideInteractionInfo();
}

bool InteractionSystem::CanScanProduct(Interactable* checkout) const { return checkout && checkout->PlayerInCheckout(); }

void InteractionSystem::UpdateToolActive() {
    PlayerObject* player = Player();
    if (!player) return;
    Interactable* focus = toInteract.Get();
    // Hiding comes before the focus test, so looking at nothing, or at an object that needs
    // neither tool, leaves the hand without one.
    player->HideCurrentTool();
    if (!focus) return;
    if (focus->defaultAction == ActionType::CLEAN) player->ShowTool<SprayTool>();
    else if (focus->defaultAction == ActionType::REPAIR) player->ShowTool<WrenchTool>();
}

// ------------------------------------------------------------------------------------ carrying ---

int InteractionSystem::ToolLayer() {
    const int layer = engine::LayerMask::NameToLayer(kToolLayerName);
    return layer >= 0 ? layer : kDefaultToolLayer;
}

void InteractionSystem::GrabObject(GrabbedObject* obj, bool defaultGrabHandling) {
    if (!obj) return;
    // Without default handling the object's parent and pose are left to the caller; the rest of
    // the method still records it as held.
    if (defaultGrabHandling && GrabPosition) {
        const glm::vec3 shift = obj->GetGrabShift();
        obj->transform()->SetParent(GrabPosition.Get(), true);
        // Both tweens work in the local space of GrabPosition, so the object follows the hand
        // while it settles. They must be killed before the object gets another parent.
        engine::tween::LocalMove(obj->transform(), shift, grabTime);
        engine::tween::LocalRotate(obj->transform(), glm::vec3(0.f), grabTime);
        if (PlayerObject* player = Player()) player->PrepareForGrabbed(true);
    }
    // Set before the actions are built and the event is raised, so code called from either already
    // finds the object in the hand.
    CurrentGrabbedObject = obj;
    // Only the buttons are written here. The mark makes the next UpdateCurrentShelf call write the
    // info line too, even if the shelf under the aim is unchanged.
    shelfRefreshPending_ = true;
    std::vector<ActionData*> actions = obj->GetAvailableActions(this);
    ShowActions(&actions);
    PlayPlayerEffect(PlayerEffect::PICK_UP);
    OnObjectGrabbed.Invoke(obj);
    engine::Log::Info(std::string("grab object ") + obj->TypeName());
    engine::Log::Info(std::string("obj is cardboxFurniture ") + (obj->IsCardboxFurniture() ? "True" : "False"));

    if (obj->KeepsLayersWhenGrabbed()) {
        // The value -1 tells RestoreGrabbedLayers that no layers were changed.
        lastGrabbedObjectLayer = -1;
        return;
    }
    grabbedObjectChangedLayer.clear();
    grabbedObjectFormerLayers_.clear();
    for (engine::Renderer* renderer : obj->GetComponentsInChildren<engine::Renderer>(false)) {
        if (!renderer->IsEnabled()) continue;
        engine::GameObject* g = renderer->gameObject();
        // An object with several renderers is listed once, so the two lists stay parallel with one
        // former layer per object.
        bool listed = false;
        for (auto& r : grabbedObjectChangedLayer) listed = listed || r.Get() == g;
        if (listed) continue;
        grabbedObjectChangedLayer.emplace_back(g);
        grabbedObjectFormerLayers_.push_back(g->layer());
    }
    if (grabbedObjectChangedLayer.empty()) {
        lastGrabbedObjectLayer = -1;
        return;
    }
    // Works as the mark that layers were changed; the layers themselves come back from
    // grabbedObjectFormerLayers_, one for each object.
    lastGrabbedObjectLayer = grabbedObjectFormerLayers_.front();
    const int tool = ToolLayer();
    for (auto& g : grabbedObjectChangedLayer)
        if (g) g->SetLayer(tool);
}

// Closes the gaps in both lists in place, keeping their order and pairing. With box, A and B
// listed and A leaving, B moves from slot 2 to slot 1 and both lists shrink to two entries.
void InteractionSystem::ForgetChangedLayers(engine::GameObject* leaving) {
    if (!leaving) return;
    engine::Transform* root = leaving->transform();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < grabbedObjectChangedLayer.size(); ++i) {
        engine::GameObject* g = grabbedObjectChangedLayer[i].Get();
        bool inside = false;
        // Climbs from the listed object towards the scene root; meeting the leaving object on the
        // way, or starting at it, means it goes along. An entry whose object is gone is kept, and
        // the restore skips it.
        for (engine::Transform* t = g ? g->transform() : nullptr; t && !inside; t = t->parent()) inside = t == root;
        if (inside) continue;
        grabbedObjectChangedLayer[kept] = grabbedObjectChangedLayer[i];
        grabbedObjectFormerLayers_[kept] = grabbedObjectFormerLayers_[i];
        ++kept;
    }
    grabbedObjectChangedLayer.resize(kept);
    grabbedObjectFormerLayers_.resize(kept);
}

// Clearing the lists and the mark makes a second call do nothing, so layers set after letting go
// are not overwritten.
void InteractionSystem::RestoreGrabbedLayers() {
    if (lastGrabbedObjectLayer != -1) {
        for (std::size_t i = 0; i < grabbedObjectChangedLayer.size(); ++i)
            if (engine::GameObject* g = grabbedObjectChangedLayer[i].Get()) g->SetLayer(grabbedObjectFormerLayers_[i]);
    }
    grabbedObjectChangedLayer.clear();
    grabbedObjectFormerLayers_.clear();
    lastGrabbedObjectLayer = -1;
}

// Raises no event and restores no layers; callers do both first, while the held object is still
// known.
void InteractionSystem::EmptyHand() {
    CurrentGrabbedObject.Reset();
    // Whenever the hand empties the body narrows again and the buttons of what it held go:
    // a stale THROW would otherwise count as a throw for the tutorial.
    if (PlayerObject* player = Player()) player->PrepareForGrabbed(false);
    HideInteractionInfo();
    ShowActions(nullptr);
}

engine::Transform* InteractionSystem::LooseBoxContainer() const {
    Environment* env = Environment::Instance;
    return env && env->CardboxSpawner ? env->CardboxSpawner->transform() : nullptr;
}

// The upward unit is added after normalizing, so the result is not of unit length: a level aim (0,
// 0, 1) gives (0, 1, 1), about 1.41 long. Without usable aim points the throw goes straight up.
glm::vec3 InteractionSystem::GetThrowDirection() const {
    glm::vec3 aim(0.f);
    if (RayStart && RayPoint) {
        aim = RayPoint->position() - RayStart->position();
        aim = glm::length(aim) < 0.00001f ? glm::vec3(0.f) : glm::normalize(aim);
    }
    return aim + glm::vec3(0.f, 1.f, 0.f);
}

void InteractionSystem::PerformAction(ActionType type) {
    OnActionDone.Invoke(type);
    // Read after the event, so a listener that fills or empties the hand decides which object the
    // action runs on.
    GrabbedObject* held = CurrentGrabbedObject.Get();
    if (!held) {
        // Leaving the till works only with an empty hand. The till is told before the reference to
        // it is cleared, and showing the aim starts the focus step again.
        if (type == ActionType::LEAVE && currentCheckout) {
            currentCheckout->Leave();
            currentCheckout.Reset();
            ShowAim(true);
            ShowActions(nullptr);
        }
        return;
    }
    switch (type) {
        case ActionType::THROW: {
            if (PlayerObject* player = Player()) {
                player->PrepareForGrabbed(false);
                player->HandleThrow();
            }
            // The grab tween would keep pulling the box towards hand-space coordinates under its
            // new parent, fighting the throw.
            engine::tween::KillAll(held->transform());
            held->ThrowAway(GetThrowDirection());
            held->transform()->SetParent(LooseBoxContainer(), true);
            // Listeners run while CurrentGrabbedObject still names the thrown object.
            OnGrabbedThrowed.Invoke(held);
            // Layer 6 is the one the aim and tap rays search. The restore comes afterwards, so if
            // this very object is in the layer list, its recorded layer wins.
            held->gameObject()->SetLayer(InteractionLayer);
            RestoreGrabbedLayers();
            EmptyHand();
            PlayPlayerEffect(PlayerEffect::THROW);
            return;
        }
        case ActionType::OPEN:
        case ActionType::CLOSE: {
            auto* openable = dynamic_cast<IOpenable*>(held);
            // OnActionDone has been raised by now even if the held object cannot be opened and
            // nothing follows.
            if (!openable) return;
            if (type == ActionType::OPEN) openable->Open();
            else openable->Close();
            PlayPlayerEffect(PlayerEffect::OPEN);
            // A furniture box hands over to its piece when it opens; the piece's buttons stay.
            if (CurrentGrabbedObject.Get() != held) return;
            // The buttons are rewritten at once; the mark gets the info line rewritten with the
            // next shelf update.
            shelfRefreshPending_ = true;
            std::vector<ActionData*> actions = held->GetAvailableActions(this);
            ShowActions(&actions);
            return;
        }
        case ActionType::PLACE: {
            // Furniture leaves the hand when placed, so it takes the full letting-go sequence.
            // Anything else stays held and gives to the shelf under the aim with each press.
            if (held->IsFurniture()) {
                engine::tween::KillAll(held->transform());
                held->SetOnPlace();
                OnGrabbedThrowed.Invoke(held);
                RestoreGrabbedLayers();
                EmptyHand();
                PlayPlayerEffect(PlayerEffect::DROP);
                return;
            }
            Shelf* shelf = GetCurrentShelf();
            if (!shelf) return;
            // Asked before anything is moved: a refusal is shown on the line and the held object
            // keeps its contents.
            const std::string refusal = held->GetCanPlaceInfo(shelf);
            if (!refusal.empty()) {
                ShowInteractionInfo(refusal, "");
                return;
            }
            held->PlaceItem(shelf);
            // Written directly, because the shelf has not changed and UpdateCurrentShelf would
            // leave the old info standing.
            ShowInteractionInfo(held->GetInfo(this), "");
            PlayPlayerEffect(PlayerEffect::PUT_ON_SHELF);
            return;
        }
        default:
            held->PerformAction(type);
            return;
    }
}

void InteractionSystem::LeaveGrabbed(GrabbedObject* obj) {
    // A call for an object that is no longer held does nothing, so it cannot empty the hand of
    // something grabbed since.
    if (!obj || CurrentGrabbedObject.Get() != obj) return;
    engine::tween::KillAll(obj->transform());
    // A zero direction lets the object go without the aim and upward push that THROW gives it.
    obj->ThrowAway(glm::vec3(0.f));
    obj->transform()->SetParent(LooseBoxContainer(), true);
    ResetGrabbed();
}

// Clears only the hand's own state; the object's parent and running tweens stay as they are, which
// is why LeaveGrabbed deals with them first. With an empty hand no event is raised, but layers,
// line and buttons are still reset.
void InteractionSystem::ResetGrabbed() {
    GrabbedObject* held = CurrentGrabbedObject.Get();
    if (held) OnGrabbedThrowed.Invoke(held);
    RestoreGrabbedLayers();
    EmptyHand();
}

CardboxGeneral* InteractionSystem::GetGrabbedCardbox() const {
    GrabbedObject* held = CurrentGrabbedObject.Get();
    return held ? held->AsCardbox() : nullptr;
}
