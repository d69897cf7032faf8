/*
 * Offers one global object through which other code reaches store-wide resources and actions. The
 * fields named in Reflect are exposed to the type registry, while the tag map, the last day factor
 * and the collider flag are run-time state. Calls about the building are passed on to Supermarket
 * and do nothing, or answer false, while it is unset.
 */
#pragma once
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"
#include "game/core/save/ISavable.h"
#include "game/store/ObjectSpawner.h"

class Supermarket;
class GeneralProduct;
class ProductData;
class PriceLabel;
class CardboxGeneral;
class Furniture;
class GrabbedObject;
class Info3dObject;

// The store world's hub: the templates other parts create objects from, the placement
// materials, the main light tinted by the time of day, the price-tag registry, the store
// building and the delivery spot. It saves and restores the loose boxes as one set.
class Environment : public Singleton<Environment>, public ISavable {
    ENGINE_COMPONENT(Environment)
public:
    engine::Ref<ObjectSpawner> CardboxSpawner;
    engine::Ref<engine::GameObject> PricePrefab;
    engine::Ref<engine::GameObject> CashPrefab;
    std::vector<engine::Ref<engine::GameObject>> CardPrefabs;
    std::vector<engine::Ref<engine::GameObject>> GymBandPrefabs;
    engine::Material* PlacingFurnitureMaterial = nullptr;
    engine::Material* PlacingFailFurnitureMaterial = nullptr;
    engine::Ref<engine::GameObject> InfoPrefab;
    engine::Ref<engine::Light> MainLight;
    float dayLightTemp = 5000.f;
    float nightLightTemp = 3000.f;
    float dayLightIntense = 3.0f;
    // The tags are raw pointers that are not owned here. Price and collider updates use each entry
    // without a check, so a tag must leave through RemovePriceLabel before it is destroyed.
    std::map<ProductData*, std::vector<PriceLabel*>> priceLabels;
    // The global qualifier is needed because the member bears the name of its own type, which it
    // hides inside this class.
    engine::Ref<::Supermarket> Supermarket;
    // The day factor last applied to the light, not the last one received.
    float floatLastTime = 0.f;
    bool pricesCollidersOn = true;  // off while the player holds something

    // Both counts only cap the settling after a load; raising them costs time just when boxes fail
    // to come to rest.
    static constexpr int kStepsAfterMovedBox = 30;
    static constexpr int kSettleSteps = 50;

    static void Reflect(engine::TypeBuilder<Environment>& t);
    void Awake() override;
    void Start() override;

    void UpdateToTime(float dayFactor);
    void OnGrabbedGet(GrabbedObject* grabbed);
    void OnGrabbedLeft(GrabbedObject* grabbed);
    void OnNewFurniturePlaced(Furniture* piece, bool newOne);
    void AddNewFurnitureIfNeeded(Furniture* piece);
    bool IsSupermarketOpen() const;
    void SetSupermarketOpen(bool open);

    // This and the three creators below return null when their template is unset.
    Info3dObject* CreateInfo(glm::vec3 position);
    engine::GameObject* CreateCash();
    engine::GameObject* CreateCard();
    engine::GameObject* CreateGymBand();

    // Price-tag registry.
    PriceLabel* CreatePrice();
    void AddPriceLabel(ProductData* kind, PriceLabel* tag);
    void RemovePriceLabel(ProductData* kind, PriceLabel* tag);
    void UpdatePrices(ProductData* kind, float price);
    void TurnPriceColliders(bool flag);

    // Loose boxes.
    CardboxGeneral* SpawnCardbox(engine::GameObject* prefab, GeneralProduct* product, int number);
    void SpawnSingleCardbox(GeneralProduct* product);
    std::vector<CardboxGeneral*> GetAllCardboxes();
    void SaveCardboxes(bool force);
    void SaveData(bool force) override;
    void LoadCardboxes();
    // Both bounds are exclusive, so 0 and 1.5 are refused while 0.01 passes. Only the height is
    // tested.
    static bool IsSaveCardboxPosition(glm::vec3 position) { return position.y > 0.f && position.y < 1.5f; }
    void RunSimulation(int steps);

    bool AreMoreProductsToCheckout();
};
