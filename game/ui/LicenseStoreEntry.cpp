/*
 * Draws a licence card and sells the licence on the spot. UpdateCurrentProductData writes the
 * name, the required level and one row per unlocked item, creating the rows the first time and
 * refilling them afterwards. AddToCart checks the purchase, charges the price and unlocks the
 * licence, then swaps the buy button for the owned mark.
 */
#include "game/ui/LicenseStoreEntry.h"

#include <fmt/format.h>

#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/save/DataSaver.h"
#include "game/station/FuelOrderData.h"
#include "game/station/GymMachineData.h"
#include "game/store/LicenseData.h"
#include "game/store/ProductData.h"
#include "game/ui/LicenseRowProduct.h"
#include "game/ui/ShopText.h"

ENGINE_REGISTER_COMPONENT(LicenseStoreEntry);

void LicenseStoreEntry::Reflect(engine::TypeBuilder<LicenseStoreEntry>& t) {
    t.Inherit<BaseProductEntry>();
    t.Field("ProductsParent", &LicenseStoreEntry::ProductsParent);
    t.Field("RowPrefab", &LicenseStoreEntry::RowPrefab);
    t.Field("RequiredLevel", &LicenseStoreEntry::RequiredLevel);
    t.Field("BuyButton", &LicenseStoreEntry::BuyButton);
    t.Field("OwnedObject", &LicenseStoreEntry::OwnedObject);
}

void LicenseStoreEntry::Init(GeneralProduct* product) {
    // Null when the product is not a licence; a refresh then stops after the base part and
    // AddToCart returns at once.
    licenseData = dynamic_cast<LicenseData*>(product);
    currentProduct = product;
    UpdateData();
}

void LicenseStoreEntry::ShowLocked(bool flag) {
    // The base version is not called: on this card being locked means showing the buy button, and
    // being unlocked means showing the owned mark.
    UpdateCurrentProductData();
    UpdateUnlocked(!flag);
}

void LicenseStoreEntry::UpdateUnlocked(bool flag) {
    if (BuyButton) BuyButton->SetActive(!flag);
    if (OwnedObject) OwnedObject->SetActive(flag);
}

namespace {
// The maker and the name of one item a licence unlocks. Products name their brand; the station's
// goods show their name alone.
std::pair<std::string, std::string> RowTexts(GeneralProduct* item) {
    if (!item) return {};
    // A fuel delivery names its supplier, and its name is already in the player's language.
    if (auto* order = dynamic_cast<FuelOrderData*>(item)) {
        engine::Log::Info(fmt::format("Fuel supply licence row: {} ({})", order->GetName(), order->productId));
        return {order->GetProducerName(), order->GetName()};
    }
    // Stays empty for an item that is neither a product nor a gym machine.
    std::string producer;
    if (auto* product = dynamic_cast<ProductData*>(item)) producer = product->ProductProducerName();
    else if (auto* machine = dynamic_cast<GymMachineData*>(item)) producer = machine->GetProducerName();
    return {producer, LocalizationManager::GetLocalizedString(item->GetName())};
}
}  // namespace

void LicenseStoreEntry::UpdateCurrentProductData() {
    BaseProductEntry::UpdateCurrentProductData();
    if (!licenseData) return;
    // Licence ids and store levels count from zero but are shown from one, so LicenseId 0 reads as
    // 1 and a requiredStoreLevel of 4 as 5.
    if (ProductName)
        ProductName->SetText(LocalizationManager::GetLocalizedString(licenseData->GetName()) + " " +
                             ShopText::Count(licenseData->LicenseId() + 1));
    if (RequiredLevel)
        RequiredLevel->SetText(LocalizationManager::GetLocalizedString("UI_REQUIRED_STORE_LEVEL") + " " +
                               ShopText::Count(licenseData->requiredStoreLevel + 1));
    const auto& items = licenseData->licensedProducts;
    // Once rows exist they are only rewritten, never added or removed, so an item whose index lies
    // past the last row is skipped.
    if (!productsRows.empty()) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto [producer, name] = RowTexts(items[i]);
            if (i < productsRows.size() && productsRows[i]) productsRows[i]->SetProduct(producer, name);
        }
        return;
    }
    if (items.empty() || !RowPrefab || !ProductsParent) return;
    // The first rendering makes a row per product; the rows wake together, then each is filled.
    std::vector<engine::GameObject*> made;
    made.reserve(items.size());
    {
        // The braces end the batch before the loop below, so the rows are awake by the time their
        // texts are set.
        engine::ActivationBatch batch;
        for (std::size_t i = 0; i < items.size(); ++i)
            made.push_back(engine::Instantiate(RowPrefab.Get(), ProductsParent->transform()));
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* row = made[i] ? made[i]->GetComponent<LicenseRowProduct>() : nullptr;
        if (!row) continue;
        auto [producer, name] = RowTexts(items[i]);
        row->SetProduct(producer, name);
        productsRows.emplace_back(row);
    }
}

void LicenseStoreEntry::AddToCart() {
    if (!licenseData) return;
    engine::Log::Info(fmt::format("Purchasing license: {}", licenseData->LicenseId()));
    PlayClick();
    DataSaver* saver = DataSaver::Instance;
    GameManager* game = GameManager::Instance;
    // An owned licence is not sold twice: its card hides the buy button, but nothing else stops a
    // second payment.
    if (!saver || !game || licenseData->IsUnlocked() || !saver->HasEnoughMoney(licenseData->unitPrice) ||
        !licenseData->HasRequiredStoreLevel()) {
        // Nothing has been charged at this point. A missing manager, an owned licence, too little
        // money and too low a store level all end in the same sound.
        PlayWrong();
        return;
    }
    engine::Log::Info(fmt::format("Decreasing money for license: {}", licenseData->LicenseId()));
    {
        DataSaver::OneWrite once;  // the charge and the licence are saved together
        game->DecreaseDollars(licenseData->unitPrice);
        licenseData->Unlock();
    }
    // Reads the state back from the licence, so the card shows what the data holds after the
    // unlock.
    UpdateUnlocked(licenseData->IsUnlocked());
}
