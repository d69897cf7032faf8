/*
 * Shows one fuel delivery with the licence it needs, and orders it on a click. Init binds the
 * order data, then UpdateData fills in the texts and UpdateAvailable switches between the owned
 * and not-owned groups. The texts follow language changes while the entry is enabled; the groups
 * change when UpdateAvailable runs. A click passes the checks, pays, starts the order and last
 * compares the delivery with the cistern's room, which can bring up a warning but does not stop
 * the order.
 */
#include "game/station/BuyFuelOrderEntry.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SoundEngine.h"
#include "game/core/save/DataSaver.h"
#include "game/station/CisternsManager.h"
#include "game/station/FuelCistern.h"
#include "game/station/FuelOrderData.h"
#include "game/station/FuelType.h"
#include "game/station/FuelOrdersManager.h"
#include "game/station/FuelSupplyLicenseData.h"
#include "game/station/FuelSupplyManager.h"
#include "game/station/TankersManager.h"

ENGINE_REGISTER_COMPONENT(BuyFuelOrderEntry);

void BuyFuelOrderEntry::Reflect(engine::TypeBuilder<BuyFuelOrderEntry>& t) {
    t.Field("Name", &BuyFuelOrderEntry::Name);
    t.Field("Desc", &BuyFuelOrderEntry::Desc);
    t.Field("Price", &BuyFuelOrderEntry::Price);
    t.Field("RequiredLicense", &BuyFuelOrderEntry::RequiredLicense);
    t.Field("ownedLicenseGroup", &BuyFuelOrderEntry::ownedLicenseGroup);
    t.Field("notOwnedLicenseGroup", &BuyFuelOrderEntry::notOwnedLicenseGroup);
    t.Method("OnBuyClick", &BuyFuelOrderEntry::OnBuyClick);
}

void BuyFuelOrderEntry::Init(IBuyable* buy) {
    // The cast gives null for a buyable that is not a fuel order, and the two updates below then
    // do nothing.
    fuelOrderData = dynamic_cast<FuelOrderData*>(buy);
    UpdateData();
    UpdateAvailable();
}

void BuyFuelOrderEntry::UpdateData() {
    FuelOrderData* order = fuelOrderData;
    if (!order) return;
    if (engine::Text* t = Name.Get()) t->SetText(order->GetName());
    if (engine::Text* t = Desc.Get()) t->SetText(order->GetDescription());
    if (engine::Text* t = Price.Get()) t->SetText("$" + engine::NumberFormat::General(order->unitPrice, engine::Culture::Current()));
    FuelSupplyManager* supply = FuelSupplyManager::Instance;
    FuelSupplyLicenseData* licence = supply ? supply->FindFirstLicenseOf(order) : nullptr;
    // Without a supply manager or a matching licence the label keeps its present text. The number
    // shown is the product id plus one, so id 0 reads as 1.
    if (engine::Text* t = RequiredLicense.Get(); t && licence)
        t->SetText(fmt::format("{0}: {1} {2}", LocalizationManager::GetLocalizedString("UI_REQUIRED_FUEL_SUPPLY_LICENSE"),
                               LocalizationManager::GetLocalizedString(licence->GetName()), licence->productId + 1));
}

void BuyFuelOrderEntry::UpdateAvailable() {
    if (!fuelOrderData) return;
    LicenseData* licence = fuelOrderData->License();
    // An order with no licence counts as not owned, so the not-owned group is shown for it.
    const bool owned = licence && licence->IsUnlocked();
    if (engine::GameObject* g = ownedLicenseGroup.Get()) g->SetActive(owned);
    if (engine::GameObject* g = notOwnedLicenseGroup.Get()) g->SetActive(!owned);
}

void BuyFuelOrderEntry::OnBuyClick() {
    SoundEngine* sound = SoundEngine::Instance;
    if (sound) sound->PlayUIClip(UIClipType::CLICK);
    FuelOrdersManager* orders = FuelOrdersManager::Instance;
    TankersManager* trucks = TankersManager::Instance;
    DataSaver* saver = DataSaver::Instance;
    GameManager* game = GameManager::Instance;
    // These must exist before the money is touched; the sound engine and the tankers manager are
    // optional and are tested where they are used.
    if (!fuelOrderData || !orders || !saver || !game) return;
    // An active order, a tanker on the road, or one arriving or filling a cistern blocks a second
    // fuel order.
    if (orders->HasActiveOrder() || orders->TankerOnRoad || (trucks && trucks->HasAnyTankerIncomingOrTankingCistern())) return;
    if (saver->GetDollars() < fuelOrderData->unitPrice) return;
    if (sound) sound->PlayUIClip(UIClipType::COMPLETED);
    game->DecreaseDollars(fuelOrderData->unitPrice);
    orders->StartFuelOrder(fuelOrderData);
    WarnIfItWillNotFit();
}

// A delivery bigger than the cistern's free room fills it up and the rest is lost on unloading;
// the player is told so when ordering rather than finding out from the gauge.
void BuyFuelOrderEntry::WarnIfItWillNotFit() {
    CisternsManager* cisterns = CisternsManager::Instance;
    FuelCistern* cistern = cisterns ? cisterns->FindCisternWithFuelType(fuelOrderData) : nullptr;
    GameManager* game = GameManager::Instance;
    if (!cistern || !game) return;
    // Rounded down to whole units: a capacity of 1000 with 700.5 in it leaves 299, so a delivery
    // of 300 warns and one of 299 does not. The max keeps the room of an overfilled cistern at 0.
    const int room = std::max(0, static_cast<int>(cistern->Capacity() - cistern->FillAmount()));
    if (fuelOrderData->Capacity() <= room) return;
    ::FuelType* fuel = fuelOrderData->FuelType();
    game->ShowErrorMessage(LocalizationManager::GetLocalizedStringParams(
                               kWillNotFitKey, {std::to_string(room), fuel ? fuel->LocalizedUnit() : std::string()}),
                           false, kWarningSeconds);
}

void BuyFuelOrderEntry::OnEnable() { engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [this] { UpdateData(); }); }
void BuyFuelOrderEntry::OnDisable() { engine::Localization::OnSelectedLocaleChanged.UnsubscribeAll(this); }
