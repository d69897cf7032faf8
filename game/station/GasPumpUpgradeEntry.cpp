/*
 * Fills one shop row from a pump upgrade and handles its purchase. Init binds the upgrade,
 * UpdateData writes the texts and requirement colours, and UpdateAvailable picks which group,
 * label or button shows. A purchase goes through GasPumpsManager, whose event comes back to the
 * enabled rows and refreshes them, so OnBuyClick does not redraw the row itself.
 */
#include "game/station/GasPumpUpgradeEntry.h"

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
#include "game/station/FuelSupplyLicenseData.h"
#include "game/station/FuelSupplyManager.h"
#include "game/station/GasPumpUpgrade.h"
#include "game/station/GasPumpsManager.h"

ENGINE_REGISTER_COMPONENT(GasPumpUpgradeEntry);

void GasPumpUpgradeEntry::Reflect(engine::TypeBuilder<GasPumpUpgradeEntry>& t) {
    t.Field("Name", &GasPumpUpgradeEntry::Name);
    t.Field("Desc", &GasPumpUpgradeEntry::Desc);
    t.Field("Price", &GasPumpUpgradeEntry::Price);
    t.Field("RequiredLicense", &GasPumpUpgradeEntry::RequiredLicense);
    t.Field("RequiredStoreLevel", &GasPumpUpgradeEntry::RequiredStoreLevel);
    t.Field("RequiredGasPumpUpgrade", &GasPumpUpgradeEntry::RequiredGasPumpUpgrade);
    t.Field("goodColor", &GasPumpUpgradeEntry::goodColor);
    t.Field("badColor", &GasPumpUpgradeEntry::badColor);
    t.Field("ownedLicenseGroup", &GasPumpUpgradeEntry::ownedLicenseGroup);
    t.Field("notOwnedLicenseGroup", &GasPumpUpgradeEntry::notOwnedLicenseGroup);
    t.Field("buyButton", &GasPumpUpgradeEntry::buyButton);
    t.Field("ownedLabel", &GasPumpUpgradeEntry::ownedLabel);
    t.Method("OnBuyClick", &GasPumpUpgradeEntry::OnBuyClick);
}

namespace {
// Skips a reference that is not set, so a row may leave out some of its objects.
void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}
}  // namespace

void GasPumpUpgradeEntry::Init(IBuyable* buy) {
    // The cast gives null for any other kind of buyable; the row then keeps its old texts and
    // ignores clicks.
    gasPumpUpgrade = dynamic_cast<GasPumpUpgrade*>(buy);
    UpdateData();
    UpdateAvailable();
}

void GasPumpUpgradeEntry::UpdateData() {
    GasPumpUpgrade* u = gasPumpUpgrade;
    if (!u) return;
    if (engine::Text* t = Name.Get()) t->SetText(u->GetName());
    const std::string desc = u->GetDescription();
    for (const auto& d : Desc)
        if (engine::Text* t = d.Get()) t->SetText(desc);
    if (engine::Text* t = Price.Get()) t->SetText("$" + engine::NumberFormat::General(u->unitPrice, engine::Culture::Current()));
    DataSaver* saver = DataSaver::Instance;
    // Without a saver the store level counts as 0, the lowest, so any higher requirement shows as
    // unmet.
    const int storeLevel = saver ? saver->GetStoreLevel() : 0;
    if (engine::Text* t = RequiredStoreLevel.Get()) {
        t->SetText(fmt::format("{0} {1}", LocalizationManager::GetLocalizedString("UI_REQUIRED_STORE_LEVEL"), u->RequiredStoreLevel + 1));
        // Both levels are zero-based and only the text adds one: a requirement of 2 reads as 3 and
        // turns good once the saved level is 2.
        t->color = storeLevel < u->RequiredStoreLevel ? badColor : goodColor;
    }
    if (engine::Text* t = RequiredLicense.Get()) {
        const auto& licences = u->RequiredFuelSupplyLicenses();
        // An upgrade without licence requirements hides the whole text object.
        t->gameObject()->SetActive(!licences.empty());
        std::string lines;
        bool all = true;
        for (FuelSupplyLicenseData* l : licences) {
            if (!l) continue;
            if (!lines.empty()) lines += "\n";
            // The licence's GetName gives a text key that still needs the lookup, unlike the
            // upgrade's GetName below, which is already localized.
            lines += LocalizationManager::GetLocalizedString("UI_REQUIRED") + ": " + LocalizationManager::GetLocalizedString(l->GetName()) +
                     " " + std::to_string(l->productId + 1);
            // One colour serves the whole list, so a single locked licence turns all its lines to
            // badColor.
            all = all && l->IsUnlocked();
        }
        t->SetText(lines);
        t->color = all ? goodColor : badColor;
    }
    if (engine::Text* t = RequiredGasPumpUpgrade.Get()) {
        const auto& required = u->RequiredGasPumpUpgrades();
        t->gameObject()->SetActive(!required.empty());
        std::string lines;
        bool all = true;
        for (GasPumpUpgrade* r : required) {
            if (!r) continue;
            if (!lines.empty()) lines += "\n";
            lines += LocalizationManager::GetLocalizedString("UI_REQUIRED") + ": " + r->GetName();
            all = all && r->IsUnlocked();
        }
        t->SetText(lines);
        t->color = all ? goodColor : badColor;
    }
}

void GasPumpUpgradeEntry::UpdateAvailable() {
    GasPumpUpgrade* u = gasPumpUpgrade;
    if (!u) return;
    // Requirements are tested before ownership, so an owned upgrade whose requirements are not met
    // shows the locked group.
    if (!u->IsAvailableToBuy()) {
        SetActive(ownedLicenseGroup, false);
        SetActive(notOwnedLicenseGroup, true);
        return;
    }
    SetActive(ownedLicenseGroup, true);
    SetActive(notOwnedLicenseGroup, false);
    // Exactly one of the label and the button is switched on.
    const bool owned = u->IsUnlocked();
    SetActive(ownedLabel, owned);
    SetActive(buyButton, !owned);
}

void GasPumpUpgradeEntry::OnBuyClick() {
    SoundEngine* sound = SoundEngine::Instance;
    // The click sound plays for refused clicks too; the COMPLETED sound follows only once all
    // checks have passed.
    if (sound) sound->PlayUIClip(UIClipType::CLICK);
    GasPumpUpgrade* u = gasPumpUpgrade;
    DataSaver* saver = DataSaver::Instance;
    GameManager* game = GameManager::Instance;
    // The button is hidden for an upgrade that is owned or out of reach, but a click must not
    // rely on that: it would take the money again, or open a level its requirements forbid.
    if (!u || !saver || !game || u->IsUnlocked() || !u->IsAvailableToBuy()) return;
    // Having exactly the price is enough. This check must stay ahead of DecreaseDollars, since
    // IsAvailableToBuy does not look at money.
    if (saver->GetDollars() < u->unitPrice) return;
    if (sound) sound->PlayUIClip(UIClipType::COMPLETED);
    game->DecreaseDollars(u->unitPrice);
    // Passing true raises the GasPumpUpgrade event, so other rows that require this upgrade also
    // update.
    if (GasPumpsManager* pumps = GasPumpsManager::Instance) pumps->UnlockUpgrade(u, true);
}

void GasPumpUpgradeEntry::OnEnable() {
    // Texts and state are refreshed together because a new level, licence or pump changes
    // requirement colours as well as the group shown.
    auto refresh = [this] {
        UpdateData();
        UpdateAvailable();
    };
    GameManager::StoreLevelChanged.Subscribe(this, refresh);
    FuelSupplyManager::LicenseUnlocked.Subscribe(this, refresh);
    FuelSupplyManager::NewCisternUnlocked.Subscribe(this, [refresh](FuelType*) { refresh(); });
    GasPumpsManager::GasPumpUpgrade.Subscribe(this, refresh);
    // A new language changes only the texts, so the groups are left alone.
    engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [this] { UpdateData(); });
}

void GasPumpUpgradeEntry::OnDisable() {
    // The events are static and the handlers capture this, so this list must match the
    // subscriptions in OnEnable.
    GameManager::StoreLevelChanged.UnsubscribeAll(this);
    FuelSupplyManager::LicenseUnlocked.UnsubscribeAll(this);
    FuelSupplyManager::NewCisternUnlocked.UnsubscribeAll(this);
    GasPumpsManager::GasPumpUpgrade.UnsubscribeAll(this);
    engine::Localization::OnSelectedLocaleChanged.UnsubscribeAll(this);
}
