#include "game/store/Environment.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/core/GameTimeManager.h"
#include "game/core/save/DataSaver.h"
#include "game/store/ObjectSpawner.h"
#include "game/store/Supermarket.h"

ENGINE_REGISTER_COMPONENT(Environment);

void Environment::Reflect(engine::TypeBuilder<Environment>& t) {
    t.Field("CardboxSpawner", &Environment::CardboxSpawner);
    t.Field("PricePrefab", &Environment::PricePrefab);
    t.Field("CashPrefab", &Environment::CashPrefab);
    t.Field("CardPrefabs", &Environment::CardPrefabs);
    t.Field("GymBandPrefabs", &Environment::GymBandPrefabs);
    t.Field("PlacingFurnitureMaterial", &Environment::PlacingFurnitureMaterial);
    t.Field("PlacingFailFurnitureMaterial", &Environment::PlacingFailFurnitureMaterial);
    t.Field("InfoPrefab", &Environment::InfoPrefab);
    t.Field("MainLight", &Environment::MainLight);
    t.Field("dayLightTemp", &Environment::dayLightTemp);
    t.Field("nightLightTemp", &Environment::nightLightTemp);
    t.Field("dayLightIntense", &Environment::dayLightIntense);
    t.Field("Supermarket", &Environment::Supermarket);
}

void Environment::Awake() {
    Singleton::Awake();
    if (!IsInstance()) return;
    priceLabels.clear();
}

void Environment::Start() {}

void Environment::UpdateToTime(float dayFactor) {
    if (std::fabs(dayFactor - floatLastTime) <= 0.01f) return;
    floatLastTime = dayFactor;
    float f = std::clamp((dayFactor - 0.5f) * 2.f, 0.f, 1.f);
    if (engine::Light* light = MainLight.Get()) {
        light->SetUseColorTemperature(true);
        light->SetColorTemperature(dayLightTemp + f * (nightLightTemp - dayLightTemp));
        light->SetIntensity(dayLightIntense * (1.f - f));
    }
}

void Environment::OnGrabbedGet(GrabbedObject*) { TurnPriceColliders(false); }
void Environment::OnGrabbedLeft(GrabbedObject*) { TurnPriceColliders(true); }

void Environment::OnNewFurniturePlaced(Furniture* piece, bool) {
    AddNewFurnitureIfNeeded(piece);
    if (Supermarket) Supermarket->UpdateNavmesh();
    SaveCardboxes(false);
}

void Environment::AddNewFurnitureIfNeeded(Furniture* piece) {
    if (Supermarket) Supermarket->AddNewFurnitureIfNeeded(piece);
}

bool Environment::IsSupermarketOpen() const { return Supermarket && Supermarket->IsOpen(); }
void Environment::SetSupermarketOpen(bool open) {
    if (Supermarket) Supermarket->SetOpen(open);
}

Info3dObject* Environment::CreateInfo(glm::vec3) { return nullptr; }

engine::GameObject* Environment::CreateCash() { return CashPrefab ? engine::Instantiate(CashPrefab.Get()) : nullptr; }

namespace {
engine::GameObject* CreateOneOf(const std::vector<engine::Ref<engine::GameObject>>& templates) {
    if (templates.empty()) return nullptr;
    const auto& pick = templates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(templates.size())))];
    return pick ? engine::Instantiate(pick.Get()) : nullptr;
}
}  // namespace

engine::GameObject* Environment::CreateCard() { return CreateOneOf(CardPrefabs); }
engine::GameObject* Environment::CreateGymBand() { return CreateOneOf(GymBandPrefabs); }

PriceLabel* Environment::CreatePrice() { return nullptr; }
void Environment::AddPriceLabel(ProductData* kind, PriceLabel* tag) { priceLabels[kind].push_back(tag); }
void Environment::RemovePriceLabel(ProductData* kind, PriceLabel* tag) {
    auto it = priceLabels.find(kind);
    if (it == priceLabels.end()) return;
    auto& tags = it->second;
    tags.erase(std::remove(tags.begin(), tags.end(), tag), tags.end());
}
void Environment::UpdatePrices(ProductData*, float) {}
void Environment::TurnPriceColliders(bool) {}

CardboxGeneral* Environment::SpawnCardbox(engine::GameObject*, GeneralProduct*, int) { return nullptr; }
void Environment::SpawnSingleCardbox(GeneralProduct*) {}
std::vector<CardboxGeneral*> Environment::GetAllCardboxes() { return {}; }
void Environment::SaveCardboxes(bool) {}

void Environment::SaveData(bool force) {
    if (Supermarket) Supermarket->SaveData(false);
    SaveCardboxes(force);
    if (force)
        if (DataSaver* saver = DataSaver::Instance) saver->SaveData();
}

void Environment::LoadCardboxes() {}

void Environment::RunSimulation(int steps) {
    for (int i = 0; i < steps; ++i) engine::Physics::Simulate(engine::Time::fixedDeltaTime);
}

bool Environment::AreMoreProductsToCheckout() { return false; }
