/*
 * Shows one cleaning-fluid delivery and places the order on a click. Init binds the entry to its
 * order data, UpdateData writes the name, description and price from it, and a change of language
 * writes them again while the entry is enabled. OnBuyClick runs its checks first and then takes
 * the money and starts the order through the managers, so a refused click costs nothing.
 */
#include "game/station/BuyCleaningFluidOrderEntry.h"

#include "engine/localization/Localization.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SoundEngine.h"
#include "game/core/save/DataSaver.h"
#include "game/station/CleaningFluidOrderData.h"
#include "game/station/CleaningFluidOrdersManager.h"
#include "game/station/CleaningFluidType.h"
#include "game/station/TankersManager.h"
#include "game/station/WashingStationsManager.h"

ENGINE_REGISTER_COMPONENT(BuyCleaningFluidOrderEntry);

void BuyCleaningFluidOrderEntry::Reflect(engine::TypeBuilder<BuyCleaningFluidOrderEntry>& t) {
    t.Field("Name", &BuyCleaningFluidOrderEntry::Name);
    t.Field("Desc", &BuyCleaningFluidOrderEntry::Desc);
    t.Field("Price", &BuyCleaningFluidOrderEntry::Price);
    t.Method("OnBuyClick", &BuyCleaningFluidOrderEntry::OnBuyClick);
}

void BuyCleaningFluidOrderEntry::Init(IBuyable* buy) {
    // A buyable of another kind turns into null here, which leaves the texts as they are and makes
    // a click stop after its sound.
    orderData = dynamic_cast<CleaningFluidOrderData*>(buy);
    UpdateData();
}

void BuyCleaningFluidOrderEntry::UpdateData() {
    if (!orderData) return;
    if (engine::Text* t = Name.Get()) t->SetText(orderData->GetName());
    if (engine::Text* t = Desc.Get()) t->SetText(orderData->GetDescription());
    if (engine::Text* t = Price.Get()) t->SetText("$" + engine::NumberFormat::General(orderData->unitPrice, engine::Culture::Current()));
}

void BuyCleaningFluidOrderEntry::OnBuyClick() {
    SoundEngine* sound = SoundEngine::Instance;
    if (sound) sound->PlayUIClip(UIClipType::CLICK);
    CleaningFluidOrdersManager* orders = CleaningFluidOrdersManager::Instance;
    TankersManager* trucks = TankersManager::Instance;
    WashingStationsManager* wash = WashingStationsManager::Instance;
    DataSaver* saver = DataSaver::Instance;
    GameManager* game = GameManager::Instance;
    // The tankers manager is left out of this check because it may be absent: the next line then
    // skips its part of the test.
    if (!orderData || !orders || !saver || !game || !wash) return;
    if (orders->HasActiveOrder() || orders->TankerOnRoad || (trucks && trucks->HasAnyWashingStationFillerIncomingOrTanking())) return;
    // Fluid types are found by position: their ids equal their places in the car wash's list.
    const int id = orderData->cleaningFluidType ? orderData->cleaningFluidType->Id() : -1;
    const auto& fluids = wash->CleaningFluidTypes();
    if (id < 0 || id >= static_cast<int>(fluids.size()) || !fluids[id]) return;
    // Only a full stock refuses the order here: with a capacity of 500, a stock of 499 still lets
    // it through.
    if (wash->GetCleaningFluidAmount(id) >= fluids[id]->MaxCapacity()) return;
    // Having exactly the price is enough.
    if (saver->GetDollars() < orderData->unitPrice) return;
    if (sound) sound->PlayUIClip(UIClipType::COMPLETED);
    game->DecreaseDollars(orderData->unitPrice);
    orders->StartOrder(orderData);
}

void BuyCleaningFluidOrderEntry::OnEnable() { engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [this] { UpdateData(); }); }
void BuyCleaningFluidOrderEntry::OnDisable() { engine::Localization::OnSelectedLocaleChanged.UnsubscribeAll(this); }
