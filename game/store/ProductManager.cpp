/*
 * Builds the catalogue from the licences and runs spawning and buying on top of it. Awake indexes
 * the products by id, and LoadAllProducts walks the same licences to link each product to its
 * first one. AddToCart fills the cart; BuyCurrentCart checks the money, charges it, confirms the
 * orders and swaps in an empty cart. Adding and clearing both end by refreshing the footer in the
 * shop.
 */
#include "game/store/ProductManager.h"

#include <set>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/save/DataSaver.h"
#include "game/store/OrdersManager.h"
#include "game/store/ProductData.h"
#include "game/store/ProductLicenseData.h"
#include "game/store/ShopProduct.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/ShopScreen.h"

ENGINE_REGISTER_COMPONENT(ProductManager);

void ProductManager::Reflect(engine::TypeBuilder<ProductManager>& t) {
    t.Field("LicensedProducts", &ProductManager::LicensedProducts);
}

void ProductManager::Awake() {
    Singleton::Awake();
    // The base Awake has to run first, as this test relies on it. An object that is not the
    // instance builds no index.
    if (!IsInstance()) return;
    BuildProductMap();
}

void ProductManager::BuildProductMap() {
    productMap.clear();
    std::map<int, int> firstLicense;  // product id -> id of the licence that listed it first
    for (ProductLicenseData* license : LicensedProducts) {
        if (!license) continue;
        for (GeneralProduct* item : license->licensedProducts) {
            auto* product = dynamic_cast<ProductData*>(item);
            if (!product) continue;
            // emplace leaves an existing entry alone, so the first product with an id stays. If
            // licences 1 and 2 both list product 7, the second pass gets added as false: the same
            // pointer is only a repeat listing, a different one is an id clash.
            auto [it, added] = productMap.emplace(product->productId, product);
            if (added) {
                firstLicense[product->productId] = license->productId;
                continue;
            }
            if (it->second != product)
                engine::Log::Error(fmt::format("Two products use the id {}; the one of licence {} is kept", product->productId,
                                               firstLicense[product->productId]));
            else
                engine::Log::Warning(fmt::format("Product {} is listed by licence {} and again by licence {}; the first keeps it",
                                                 product->productId, firstLicense[product->productId], license->productId));
        }
    }
}

ProductData* ProductManager::GetProductData(int id) {
    auto it = productMap.find(id);
    return it == productMap.end() ? nullptr : it->second;
}

std::vector<ProductData*> ProductManager::LoadAllProducts() {
    std::vector<ProductData*> all;
    std::set<ProductData*> listed;
    for (ProductLicenseData* license : LicensedProducts) {
        if (!license) continue;
        for (GeneralProduct* item : license->licensedProducts) {
            auto* product = dynamic_cast<ProductData*>(item);
            // Repeats are found by pointer, not by id, so two different products sharing an id are
            // both listed here although productMap holds one of them.
            if (!product || !listed.insert(product).second) continue;
            product->productLicense = license;
            all.push_back(product);
        }
    }
    return all;
}

void ProductManager::UnlockLicense(ProductLicenseData* license) {
    if (!license) return;
    // Marked in the save before the shop and the listeners run, so that IsUnlocked can already
    // answer yes to them. Calling the licence's Unlock here instead would come straight back to
    // this method without end.
    license->SetUnlocked();
    std::vector<GeneralProduct*> products(license->licensedProducts.begin(), license->licensedProducts.end());
    GameManager* gm = GameManager::Instance;
    if (gm && gm->mainUIManager && gm->mainUIManager->ShopScreen) gm->mainUIManager->ShopScreen->RefreshStoreProducts(products);
    OnNewLicenseBought.Invoke(license);
}

ShopProduct* ProductManager::SpawnProduct(ProductData* product) { return SpawnProduct(product, nullptr); }

ShopProduct* ProductManager::SpawnProduct(ProductData* product, engine::Transform* spot) {
    if (!product) return nullptr;
    engine::GameObject* prefab = product->ProductPrefab();
    if (!prefab) {
        engine::Log::Error(fmt::format("No model for product {}: \"{}{}\"", product->productId, GeneralProduct::baseProductsPath,
                                       product->productPrefabName));
        return nullptr;
    }
    // Tested on the prefab, before copying, so that an unusable model leaves no stray object in
    // the scene.
    if (!prefab->GetComponent<ShopProduct>()) {
        engine::Log::Error(fmt::format("The model of product {} has no ShopProduct", product->productId));
        return nullptr;
    }
    engine::GameObject* copy = spot ? engine::Instantiate(prefab, spot->position(), spot->rotation(), spot) : engine::Instantiate(prefab);
    auto* shopProduct = copy ? copy->GetComponent<ShopProduct>() : nullptr;
    if (!shopProduct) return nullptr;
    // Shelf::AddProduct reads the kind from the product, so it has to be set before the product is
    // handed out.
    shopProduct->ProductData(product);
    // Products in boxes and on shelves take no part in the physics: the box or the shelf is what
    // collides and what the aim finds. The checkout switches the collider on (SetReadyForCheckout).
    if (engine::Collider* c = shopProduct->Collider()) c->SetEnabled(false);
    return shopProduct;
}

void ProductManager::InitCart() { cart = std::make_shared<StoreCart>(); }

void ProductManager::AddToCart(GeneralProduct* product, int amount) {
    if (!cart) InitCart();
    cart->AddToCart(product, amount);
    RefreshCartFooter();
}

bool ProductManager::CanBuyCurrentCart() {
    if (!cart) return false;
    DataSaver* saver = DataSaver::Instance;
    // A cart that costs exactly the balance can be bought.
    return saver && cart->GetPrice() <= saver->GetDollars();
}

bool ProductManager::BuyCurrentCart() {
    // The cart pointer is tested first because the later tests read through it. A cart with
    // entries but a product count of 0 is refused too.
    if (!cart || cart->entries.empty() || cart->GetProductsCount() <= 0 || !CanBuyCurrentCart()) return false;
    float total = cart->GetPrice();
    {
        // The money, the new orders and the purchase count go to disk in one save: a charge
        // without its orders would be money lost.
        DataSaver::OneWrite once;
        // Just one of the two routes may charge, or the player would pay twice. The saver is the
        // fallback when there is no GameManager.
        if (GameManager* gm = GameManager::Instance) gm->DecreaseDollars(total);
        else if (DataSaver* saver = DataSaver::Instance) saver->DecreaseDollars(total);
        cart->ConfirmNewOrders();
        // Has to come after ConfirmNewOrders and stay inside this block, where the single write is
        // in force.
        if (OrdersManager* orders = OrdersManager::Instance) orders->SaveData(true);
    }
    ClearCurrentCart();
    return true;
}

void ProductManager::ClearCurrentCart() {
    // The old cart is replaced, not emptied. A raw pointer taken from GetStoreCart earlier must
    // not be used after this unless something else shares that cart.
    cart = std::make_shared<StoreCart>();
    RefreshCartFooter();
}

void ProductManager::RefreshCartFooter() {
    GameManager* gm = GameManager::Instance;
    // Both callers make sure a cart exists first, so the pointer passed on is not null.
    if (gm && gm->mainUIManager && gm->mainUIManager->ShopScreen) gm->mainUIManager->ShopScreen->UpdateCartValue(cart.get());
}
