#include "game/station/ClientCar.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/path/SplineFollower.h"
#include "engine/path/SplinePath.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/save/DataSaver.h"
#include "game/core/Utils.h"
#include "game/station/CisternsManager.h"
#include "game/station/ClientCarManager.h"
#include "game/station/ClientCarSpawner.h"
#include "game/station/FuelCistern.h"
#include "game/station/FuelType.h"
#include "game/station/GasPump.h"
#include "game/station/WashingStation.h"

ENGINE_REGISTER_COMPONENT(ClientCar);

void ClientCar::Reflect(engine::TypeBuilder<ClientCar>& t) {
    t.Inherit<Vehicle>();
    t.Field("bodyRenderer", &ClientCar::bodyRenderer);
    t.Field("bodyMaterialIndex", &ClientCar::bodyMaterialIndex);
}

GasPump* ClientCar::TargetGasPump() const { return targetGasPump.Get(); }
WashingStation* ClientCar::TargetWashingStation() const { return targetWashingStation.Get(); }

void ClientCar::Initialize(const Context& newContext) {
    context = newContext;
    targetGasPump = context.TargetGasPump;
    targetWashingStation = context.TargetWashingStation;
    if (GasPump* pump = targetGasPump.Get()) pump->SetIncomingClientCar();
    if (WashingStation* bay = targetWashingStation.Get()) bay->SetIncomingClientCar();
    Paint(context.CarColor);
}

void ClientCar::Paint(const engine::Color& c) {
    engine::Renderer* body = bodyRenderer.Get();
    if (!body) return;
    std::vector<engine::Material*> materials = body->sharedMaterials();
    if (bodyMaterialIndex < 0 || bodyMaterialIndex >= static_cast<int>(materials.size())) return;
    engine::Material* paint = engine::Material::Instantiate(materials[bodyMaterialIndex]);
    paint->color = c;
    materials[bodyMaterialIndex] = paint;
    body->SetSharedMaterials(materials);
}

void ClientCar::StartMoveToTarget() {
    engine::SplinePath* path = nullptr;
    if (GasPump* pump = targetGasPump.Get()) {
        clientCarDestination = ClientCarDestination::GasPump;
        path = pump->InSpline.Get();
    } else if (WashingStation* bay = targetWashingStation.Get()) {
        clientCarDestination = ClientCarDestination::WashingStation;
        path = bay->InSpline.Get();
    }
    Drive(path);
}

void ClientCar::Drive(engine::SplinePath* path) {
    SetFollowedPath(path);
    StartCoroutine(StartNextFrame());
}

engine::Routine ClientCar::StartNextFrame() {
    co_await engine::NextFrame{};
    // A car driving away does not look ahead: the cars queued behind it must not block it.
    StartMove(clientCarDestination != ClientCarDestination::OutOfCity);
    if (engine::SplineFollower* follower = splineFollower.Get()) {
        follower->onEndReached.Unsubscribe(endToken);
        endToken = follower->onEndReached.Subscribe(this, [this](double) { OnEndReached(); });
    }
}

void ClientCar::OnEndReached() {
    if (engine::SplineFollower* follower = splineFollower.Get()) follower->onEndReached.Unsubscribe(endToken);
    endToken = 0;
    if (clientCarDestination == ClientCarDestination::OutOfCity) {
        if (ClientCarManager* manager = ClientCarManager::Instance) manager->DestroyClientCar(this);
        return;
    }
    arrived = true;
    SetCheckObstacles(false);
    StopMove();
    if (targetGasPump && !context.ClientNeedHelp) SelfServiceFueling();
    StartCoroutine(StayThenLeave());
}

engine::Routine ClientCar::StayThenLeave() {
    co_await engine::WaitForSeconds{kStaySeconds};
    engine::SplinePath* out = nullptr;
    if (GasPump* pump = targetGasPump.Get()) {
        out = pump->OutSpline.Get();
        pump->Release();
    } else if (WashingStation* bay = targetWashingStation.Get()) {
        out = bay->OutSpline.Get();
        bay->Release();
    }
    if (ClientCarManager* manager = ClientCarManager::Instance; manager && manager->ClientCarSpawner)
        manager->ClientCarSpawner->RemoveClientCar(this);
    clientCarDestination = ClientCarDestination::OutOfCity;
    Drive(out);
}

float ClientCar::SelfServiceAmount(int wish, float cisternFill) {
    return static_cast<float>(std::min(wish, static_cast<int>(std::max(cisternFill, 0.f))));
}

void ClientCar::ChooseWantedFuel() {
    wantedFuelType = nullptr;
    wantedCistern = nullptr;
    GasPump* pump = targetGasPump.Get();
    if (!pump) return;
    const std::vector<::FuelType*> fuels = pump->ActiveFuelTypes();
    if (fuels.empty()) return;
    wantedFuelType = fuels[static_cast<std::size_t>(Utils::RandomIndex(static_cast<int>(fuels.size())))];
    if (CisternsManager* cisterns = CisternsManager::Instance) wantedCistern = cisterns->FindCisternWithFuelType(wantedFuelType);
}

void ClientCar::SelfServiceFueling() {
    ChooseWantedFuel();
    fuelUpFuelType = nullptr;
    fueledFuelAmount = 0.f;
    fueledFuelPrice = 0.f;
    FuelCistern* cistern = wantedCistern;
    if (cistern && wantedFuelType && cistern->FillAmount() > 0.f) {
        fuelUpFuelType = wantedFuelType;
        fueledFuelAmount = SelfServiceAmount(engine::Random::Range(kMinSelfServiceUnits, kMaxSelfServiceUnits + 1),
                                             cistern->FillAmount());
        fueledFuelPrice = wantedFuelType->MyStorePrice() * fueledFuelAmount;
        engine::Log::Info(fmt::format("Set price: {} {}", fueledFuelPrice, wantedFuelType->MyStorePrice()));
    }
    if (!fuelUpFuelType || fueledFuelPrice <= 0.f || fueledFuelAmount <= 0.f) return;
    if (DataSaver* saver = DataSaver::Instance) saver->IncreaseFuelingWithoutHelp();
    cistern->SetFillAmount(std::max(cistern->FillAmount() - fueledFuelAmount, 0.f), true);
}
