/*
 * Runs a car's filler flap from the first tap to the fueling game. Initialize resets the flap and
 * paints it; SetFuelType must have run before a pistol is shown, because the pistol is chosen by
 * that fuel. Picking up the pump's pistol turns interaction on, putting it down turns it off. The
 * first tap opens the flap, the next shows the plugged pistol, switches cameras and starts the
 * game, whose result goes to the car. OnFuelingFinish puts flap, pistol and camera back.
 */
#include "game/station/FuelFiller.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerObject.h"
#include "game/station/ClientCar.h"
#include "game/station/FuelType.h"
#include "game/station/FuelingMinigameManager.h"
#include "game/ui/ActionsScreen.h"
#include "game/ui/MainUIManager.h"

ENGINE_REGISTER_COMPONENT(FuelFiller);

void FuelFiller::Pair::Reflect(engine::TypeBuilder<Pair>& t) {
    t.Field("MeshRenderer", &Pair::MeshRenderer);
    t.Field("MaterialIndex", &Pair::MaterialIndex);
}

void FuelFiller::Pistol::Reflect(engine::TypeBuilder<Pistol>& t) {
    t.Field("AcceptableFuelTypes", &Pistol::AcceptableFuelTypes);
    t.Field("Object", &Pistol::Object);
    t.Field("End", &Pistol::End);
    t.Field("Line", &Pistol::Line);
}

void FuelFiller::Reflect(engine::TypeBuilder<FuelFiller>& t) {
    t.Inherit<Interactable>();
    t.Field("pairs", &FuelFiller::pairs);
    t.Field("flap", &FuelFiller::flap);
    t.Field("arrow", &FuelFiller::arrow);
    t.Field("pistols", &FuelFiller::pistols);
    t.Field("camera", &FuelFiller::camera);
}

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
PlayerObject* Player() {
    PlayerManager* pm = PlayerManager::Instance;
    return pm ? pm->PlayerObject() : nullptr;
}
MainUIManager* Hub() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->mainUIManager.Get() : nullptr;
}
}  // namespace

void FuelFiller::Initialize(::ClientCar* car, engine::Material* material, engine::Transform* lineEnd) {
    Initialize(car, material);
    lineEndPoint = lineEnd;
}

void FuelFiller::Initialize(::ClientCar* car, engine::Material* material) {
    clientCar = car;
    SetCanInteract(false);
    SetIsOpen(false, true);
    SetArrowActive(false);
    // Every pistol is hidden here, while SetPistolActive reaches only the first one that fits the
    // current fuel.
    for (Pistol& pistol : pistols) {
        SetShown(pistol.Object, false);
        if (engine::LineRenderer* line = pistol.Line.Get()) line->SetEnabled(false);
    }
    SetCameraActive(false);
    if (!material) return;
    for (Pair& pair : pairs) {
        engine::MeshRenderer* r = pair.MeshRenderer.Get();
        if (!r) continue;
        std::vector<engine::Material*> materials = r->sharedMaterials();
        // With two materials only indices 0 and 1 pass; -1 or 2 would write outside the vector.
        if (pair.MaterialIndex < 0 || pair.MaterialIndex >= static_cast<int>(materials.size())) continue;
        materials[static_cast<std::size_t>(pair.MaterialIndex)] = material;
        // The vector is a local copy, so the swap reaches the renderer only through this call.
        r->SetSharedMaterials(materials);
    }
}

void FuelFiller::OnPickupFuelingPistol() {
    SetCanInteract(true);
    SetIsOpen(false, true);
    SetArrowActive(true);
}

void FuelFiller::OnPickdownFuelingPistol() {
    SetCanInteract(false);
    SetIsOpen(false, false);
    SetArrowActive(false);
}

void FuelFiller::OnFuelingFinish() {
    SetCanInteract(false);
    SetPistolActive(false);
    SetArrowActive(false);
    SetIsOpen(false, false);
    SetCameraActive(false);
}

// Acts on the first pistol that lists fuelType and does nothing if none does. The fuel must be the
// same when hiding as when showing, or another pistol would be switched off.
void FuelFiller::SetPistolActive(bool on) {
    auto fits = [this](const Pistol& p) {
        return std::find(p.AcceptableFuelTypes.begin(), p.AcceptableFuelTypes.end(), fuelType) != p.AcceptableFuelTypes.end();
    };
    auto it = std::find_if(pistols.begin(), pistols.end(), fits);
    if (it == pistols.end()) return;
    SetShown(it->Object, on);
    engine::LineRenderer* line = it->Line.Get();
    if (!line) return;
    line->SetEnabled(on);
    // The hose's two points are read once, on showing, and need world space because they come from
    // two separate transforms.
    if (on && it->End && lineEndPoint) {
        line->SetUseWorldSpace(true);
        line->SetPositions({it->End->position(), lineEndPoint->position()});
    }
}

void FuelFiller::SetIsOpen(bool open, bool instant) {
    isOpen = open;
    engine::Transform* f = flap.Get();
    if (!f) return;
    const glm::vec3 euler(0.f, 0.f, open ? kOpenAngle : 0.f);
    // An earlier swing still running would go on turning the flap against the new target, so it is
    // ended first, also before an instant set.
    engine::tween::KillAll(f);
    if (instant) f->SetLocalEulerAngles(euler);
    else engine::tween::LocalRotate(f, euler, kFlapSeconds).SetLink(this);
}

void FuelFiller::SetArrowActive(bool on) { SetShown(arrow, on); }

void FuelFiller::SetCameraActive(bool on) { SetShown(camera, on); }

void FuelFiller::OnInteractionAction(InteractionSystem*) {
    if (!CanInteract) return;
    // isOpen changes as soon as the swing starts, so the second tap counts even before the flap
    // has finished its 0.3 seconds.
    if (!isOpen) {
        SetIsOpen(true, false);
        return;
    }
    ::ClientCar* car = clientCar.Get();
    // Taps are refused from here on, so that the game is not started twice for one plugged pistol.
    SetCanInteract(false);
    if (car) car->OnPutInFuelingPistolToFuelFiller();
    SetPistolActive(true);
    SetArrowActive(false);
    if (PlayerObject* player = Player()) {
        player->HideCurrentTool();
        player->SetCameraActive(false);
    }
    if (MainUIManager* ui = Hub(); ui && ui->ActionsScreen) ui->ActionsScreen->Hide();
    SetCameraActive(true);
    if (FuelingMinigameManager* game = FuelingMinigameManager::Instance; game && car) {
        // The game may end after the car is gone, so the callback keeps a Ref and skips the result
        // when Get gives null.
        engine::Ref<::ClientCar> owner = car;
        game->StartNew(car, car->WantedFuelType(), [owner](const FuelingMinigameManager::FinishContext& finish) {
            if (::ClientCar* c = owner.Get()) c->OnPlayerHelpFuelingComplete(finish);
        });
    }
}
