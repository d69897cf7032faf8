/*
 * Ties the store's shared objects to events from the clock, the furniture manager and the player's
 * hands: the light follows the day factor, placed furniture updates the navmesh and saves the
 * boxes, and price tags lose their colliders while something is held. Boxes make a round trip:
 * GetAllCardboxes gathers them for SaveCardboxes, and LoadCardboxes recreates them through
 * SpawnCardbox and lets them settle under scripted physics.
 */
#include "game/store/Environment.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameTimeManager.h"
#include "game/core/save/DataSaver.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/player/InteractionSystem.h"
#include "game/store/CardboxGeneral.h"
#include "game/store/CardboxSettler.h"
#include "game/store/Checkout.h"
#include "game/store/FurnitureData.h"
#include "game/store/FurnitureManager.h"
#include "game/store/ObjectSpawner.h"
#include "game/store/PriceLabel.h"
#include "game/store/ProductData.h"
#include "game/store/ProductManager.h"
#include "game/store/Supermarket.h"
#include "game/ui/Info3dObject.h"

#include <fmt/format.h>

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
    // The base Awake has to run first, since it settles which object is the instance; another copy
    // stops here and, by the same test in Start, subscribes to nothing.
    if (!IsInstance()) return;
    priceLabels.clear();
}

void Environment::Start() {
    if (!IsInstance()) return;
    // Each manager is looked up just once, here. One that is still null at this moment stays
    // without a subscription.
    if (GameTimeManager* clock = GameTimeManager::Instance)
        clock->OnDayTimeChanged.Subscribe(this, [this](float d) { UpdateToTime(d); });
    if (FurnitureManager* furniture = FurnitureManager::Instance)
        furniture->OnNewFurniturePlaced.Subscribe(this, [this](Furniture* f, bool n) { OnNewFurniturePlaced(f, n); });
    if (InteractionSystem* hands = InteractionSystem::Instance) {
        hands->OnObjectGrabbed.Subscribe(this, [this](GrabbedObject* g) { OnGrabbedGet(g); });
        hands->OnGrabbedThrowed.Subscribe(this, [this](GrabbedObject* g) { OnGrabbedLeft(g); });
    }
}

void Environment::UpdateToTime(float dayFactor) {
    // Steps of up to 0.01 are skipped, but floatLastTime moves only when the light is updated, so
    // slow changes add up: after 0.500, a value of 0.505 is ignored and 0.511 is applied.
    if (std::fabs(dayFactor - floatLastTime) <= 0.01f) return;
    floatLastTime = dayFactor;
    // Factors up to 0.5 give f = 0, the full day light; from there f climbs to 1 at factor 1. With
    // the default settings 0.75 gives f = 0.5, so the temperature is 5000 + 0.5 * (3000 - 5000) =
    // 4000 and the intensity 3 * 0.5 = 1.5.
    float f = std::clamp((dayFactor - 0.5f) * 2.f, 0.f, 1.f);
    if (engine::Light* light = MainLight.Get()) {
        light->SetUseColorTemperature(true);
        light->SetColorTemperature(dayLightTemp + f * (nightLightTemp - dayLightTemp));
        light->SetIntensity(dayLightIntense * (1.f - f));
    }
}

void Environment::OnGrabbedGet(GrabbedObject*) { TurnPriceColliders(false); }
void Environment::OnGrabbedLeft(GrabbedObject*) { TurnPriceColliders(true); }

// The store takes in the piece before its navmesh is updated, so the update can account for it.
// The boxes are then saved without force.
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

Info3dObject* Environment::CreateInfo(glm::vec3 position) {
    if (!InfoPrefab) return nullptr;
    // glm::quat takes w first, so this is the identity rotation.
    engine::GameObject* label = engine::Instantiate(InfoPrefab.Get(), position, glm::quat(1.f, 0.f, 0.f, 0.f));
    return label ? label->GetComponent<Info3dObject>() : nullptr;
}

engine::GameObject* Environment::CreateCash() { return CashPrefab ? engine::Instantiate(CashPrefab.Get()) : nullptr; }

namespace {
// An empty list or an unset slot gives null, so callers have to check the result.
engine::GameObject* CreateOneOf(const std::vector<engine::Ref<engine::GameObject>>& templates) {
    if (templates.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper bound; a result equal to size() would read
    // past the end.
    const auto& pick = templates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(templates.size())))];
    return pick ? engine::Instantiate(pick.Get()) : nullptr;
}
}  // namespace

engine::GameObject* Environment::CreateCard() { return CreateOneOf(CardPrefabs); }
engine::GameObject* Environment::CreateGymBand() { return CreateOneOf(GymBandPrefabs); }

PriceLabel* Environment::CreatePrice() {
    engine::GameObject* tag = PricePrefab ? engine::Instantiate(PricePrefab.Get()) : nullptr;
    return tag ? tag->GetComponent<PriceLabel>() : nullptr;
}

// The first tag of a kind creates its list. There is no check for duplicates, so a tag added twice
// is listed twice.
void Environment::AddPriceLabel(ProductData* kind, PriceLabel* tag) {
    if (tag) priceLabels[kind].push_back(tag);
}

void Environment::RemovePriceLabel(ProductData* kind, PriceLabel* tag) {
    auto it = priceLabels.find(kind);
    if (it == priceLabels.end()) return;
    auto& tags = it->second;
    // Drops each occurrence of the tag, including duplicates. The kind keeps its map entry even
    // when the list becomes empty, which the loops over tags handle as nothing to do.
    tags.erase(std::remove(tags.begin(), tags.end(), tag), tags.end());
}

void Environment::UpdatePrices(ProductData* kind, float price) {
    auto it = priceLabels.find(kind);
    if (it == priceLabels.end()) return;
    for (PriceLabel* tag : it->second) tag->UpdatePrice(price);
}

void Environment::TurnPriceColliders(bool flag) {
    pricesCollidersOn = flag;
    for (auto& [kind, tags] : priceLabels)
        for (PriceLabel* tag : tags) tag->SetColliderEnabled(flag);
}

// Returns null after logging when there is no template or the template holds no box, so callers
// must test the result. The product may be null as far as the error message goes, which then
// prints -1.
CardboxGeneral* Environment::SpawnCardbox(engine::GameObject* prefab, GeneralProduct* product, int number) {
    if (!prefab) {
        engine::Log::Error(fmt::format("No box template for item {}", product ? product->productId : -1));
        return nullptr;
    }
    engine::ActivationBatch batch;  // the box and its products wake together
    engine::GameObject* object = CardboxSpawner ? CardboxSpawner->SpawnObject(prefab) : engine::Instantiate(prefab);
    auto* box = object ? object->GetComponent<CardboxGeneral>() : nullptr;
    if (!box) {
        engine::Log::Error("The box template holds no box");
        // The object already stands in the scene at this point; without this it would stay there
        // as a leftover that no box list knows.
        if (object) engine::Destroy(object);
        return nullptr;
    }
    // The spawn point is where the box's bottom appears.
    box->transform()->SetPosition(box->transform()->position() + glm::vec3(0.f, box->BaseHeight(), 0.f));
    // Runs while the batch is still open, so the box has its product and count before it wakes.
    box->Init(product, number);
    return box;
}

void Environment::SpawnSingleCardbox(GeneralProduct* product) {
    if (product) SpawnCardbox(product->CardboxPrefab(), product, product->boxNumber);
}

// Collects the boxes under the delivery spot plus the one in the player's hands, which may hang
// under another parent while it is carried. The search keeps a held box that is still under the
// spot from being listed, and so saved, twice.
std::vector<CardboxGeneral*> Environment::GetAllCardboxes() {
    std::vector<CardboxGeneral*> boxes;
    if (CardboxSpawner)
        for (CardboxGeneral* box : CardboxSpawner->GetComponentsInChildren<CardboxGeneral>())
            if (!box->IsRemoved() && !box->gameObject()->IsDestroying()) boxes.push_back(box);
    if (InteractionSystem* hands = InteractionSystem::Instance)
        if (CardboxGeneral* held = hands->GetGrabbedCardbox())
            if (std::find(boxes.begin(), boxes.end(), held) == boxes.end() && !held->IsRemoved()) boxes.push_back(held);
    return boxes;
}

// Hands over the complete set each time, even an empty one, rather than changes to single boxes.
void Environment::SaveCardboxes(bool force) {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    std::vector<CardboxRecord> records;
    for (CardboxGeneral* box : GetAllCardboxes()) {
        CardboxRecord r;
        r.ProductType = box->GetProductType();
        GeneralProduct* item = box->GetProductData();
        // A box without product data is recorded with id 0; when loading, a record whose id finds
        // no data is logged and skipped.
        r.ProductTypeId = item ? item->productId : 0;
        r.ProductsNumber = box->GetProductsNumber();
        r.Position = box->transform()->position();
        r.Rotation = box->transform()->eulerAngles();
        records.push_back(r);
    }
    saver->SaveCardboxes(records, force);
}

void Environment::SaveData(bool force) {
    if (Supermarket) Supermarket->SaveData(false);
    SaveCardboxes(force);  // with force, this writes the file with everything above
}

namespace {
// Scripted physics stepping for the length of a scope, whatever way the scope is left.
class ScriptedPhysics {
public:
    // The earlier setting is remembered instead of assumed to be on, so a caller that already
    // steps physics itself gets its own mode back.
    ScriptedPhysics() : previous_(engine::Physics::autoSimulation) { engine::Physics::autoSimulation = false; }
    ~ScriptedPhysics() { engine::Physics::autoSimulation = previous_; }
    // A copy would run the destructor a second time and could switch the setting back while the
    // first scope still needs it.
    ScriptedPhysics(const ScriptedPhysics&) = delete;
    ScriptedPhysics& operator=(const ScriptedPhysics&) = delete;

private:
    bool previous_;
};

// Used for the log text only; a value outside the two known kinds, as a save might contain, reads
// as Unknown.
const char* ProductTypeName(ProductType type) {
    switch (type) {
        case ProductType::StoreProduct: return "StoreProduct";
        case ProductType::Furniture: return "Furniture";
    }
    return "Unknown";
}
}  // namespace

void Environment::LoadCardboxes() {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    // Lasts until the function returns, by the early return as well, so the boxes move only
    // through the steps run here.
    ScriptedPhysics scripted;
    std::vector<CardboxRecord> records = saver->LoadCardboxes();
    // Every box is made first, already at its place, and all wake together. Meanwhile each box
    // stands apart from the store, so that waking them walks the boxes and not the whole store;
    // then they go back under the delivery spot in their order.
    int moved = 0;
    std::vector<CardboxGeneral*> restored;
    // Entry i belongs to restored[i]. Both lists grow only once a box has really been made, with
    // no way out between the two pushes, so skipped records cannot shift the pairing.
    std::vector<std::pair<engine::Transform*, glm::vec3>> homes;  // parent and scale under it
    {
        // Closes at the end of this block, before the boxes return to their parents. Moving the
        // loop below into the block would wake them inside the store's hierarchy.
        engine::ActivationBatch batch;
        for (CardboxRecord& record : records) {
            GeneralProduct* item = nullptr;
            switch (record.ProductType) {
                case ProductType::StoreProduct:
                    if (ProductManager* pm = ProductManager::Instance) item = pm->GetProductData(record.ProductTypeId);
                    break;
                case ProductType::Furniture:
                    if (FurnitureManager* fm = FurnitureManager::Instance) item = fm->GetFurnitureDataById(record.ProductTypeId);
                    break;
                default: engine::Log::Error("Not implemented"); break;
            }
            if (!item) {
                engine::Log::Error(fmt::format("Not found product data for: product type: {}, id: {}",
                                               ProductTypeName(record.ProductType), record.ProductTypeId));
                continue;
            }
            CardboxGeneral* box = SpawnCardbox(item->CardboxPrefab(), item, record.ProductsNumber);
            if (!box) continue;
            homes.emplace_back(box->transform()->parent(), box->transform()->localScale());
            box->transform()->SetParent(nullptr, true);
            // A box saved at a height of 2, for example, goes to the safe area but keeps its saved
            // rotation. Without a spawner it stays at its recorded place, yet it still counts as
            // moved and earns extra steps.
            if (!IsSaveCardboxPosition(record.Position)) {
                if (CardboxSpawner) record.Position = CardboxSpawner->GetSaveAreaPosition();
                ++moved;
            }
            box->transform()->SetPositionAndRotation(record.Position, engine::EulerToQuat(record.Rotation));
            restored.push_back(box);
        }
    }
    for (std::size_t i = 0; i < restored.size(); ++i) {
        engine::Transform* t = restored[i]->transform();
        t->SetParent(homes[i].first, true);
        // Puts back the scale noted before detaching, so that changing the parent twice leaves it
        // as it was spawned.
        t->SetLocalScale(homes[i].second);
    }
    // Boxes lying still stay asleep where they were saved, and upright boxes over flat ground
    // are put straight down onto it. Only the rest need the physics steps (30 more for each box
    // that went back to the safe area, then 50), and only until every box has stopped.
    CardboxSettler settler(restored);
    settler.Settle();
    if (!settler.NeedsSteps()) return;
    // This is an upper limit: 2 moved boxes allow 2 * 30 + 50 = 110 steps, and none moved allow
    // 50.
    const int steps = moved * kStepsAfterMovedBox + kSettleSteps;
    for (int i = 0; i < steps; ++i) {
        // One step per turn lets the settler be asked after each, so the loop ends as soon as the
        // boxes rest.
        RunSimulation(1);
        if (settler.CameToRest()) break;
    }
}

void Environment::RunSimulation(int steps) {
    // Uses the regular fixed step length, so boxes settle at the same step size as in normal play,
    // only without waiting for real time.
    for (int i = 0; i < steps; ++i) engine::Physics::Simulate(engine::Time::fixedDeltaTime);
}

// Products on the shelves alone are enough for true; the checkout queues are looked at only when
// there are no full shelf parts. Without a store the count is 0 and the answer is false.
bool Environment::AreMoreProductsToCheckout() {
    std::size_t n = Supermarket ? Supermarket->GetFullCupboardParts().size() : 0;
    engine::Log::Info(fmt::format("full shelves {}", n));
    if (n > 0) return true;
    if (!Supermarket) return false;
    for (Checkout* c : Supermarket->GetCheckouts())
        if (c->GetQueueLength() > 0) return true;
    return false;
}
