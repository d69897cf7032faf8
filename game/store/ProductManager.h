#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"
#include "game/store/StoreCart.h"

class GeneralProduct;
class ProductData;
class ProductLicenseData;
class ShopProduct;
namespace engine {
class Transform;
}

// The scene's catalogue service: indexes the products by id, lists the products of every licence,
// unlocks licences, creates product models and holds the purchase cart the shop fills.
class ProductManager : public Singleton<ProductManager> {
    ENGINE_COMPONENT(ProductManager)
public:
    std::vector<ProductLicenseData*> LicensedProducts;  // in shop order
    engine::Event<ProductLicenseData*> OnNewLicenseBought;
    std::map<int, ProductData*> productMap;
    std::shared_ptr<StoreCart> cart;  // null until the shop first refreshes it

    static void Reflect(engine::TypeBuilder<ProductManager>& t);
    void Awake() override;

    ProductData* GetProductData(int id);
    // Every product once, licence by licence in shop order; links each to the first licence
    // that lists it.
    std::vector<ProductData*> LoadAllProducts();
    void UnlockLicense(ProductLicenseData* license);
    // A new product object from the product's model; null (logged) when the model is missing or
    // carries no ShopProduct.
    ShopProduct* SpawnProduct(ProductData* product);
    // The same, made straight on a spot (its child, at its pose): a product never passes through
    // the origin, where thousands of colliders would meet.
    ShopProduct* SpawnProduct(ProductData* product, engine::Transform* spot);

    void InitCart();
    StoreCart* GetStoreCart() { return cart.get(); }
    void AddToCart(GeneralProduct* product, int amount);
    bool CanBuyCurrentCart();
    // Pays for the cart and turns it into orders. Refuses (false, nothing paid) without a cart,
    // with an empty cart or when the dollars do not cover it.
    bool BuyCurrentCart();
    void ClearCurrentCart();

    // Rebuilds the id index from LicensedProducts (creation does it; tests that author the
    // catalogue in code call it again).
    void BuildProductMap();

private:
    void RefreshCartFooter();
};
