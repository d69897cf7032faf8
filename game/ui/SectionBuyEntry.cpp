/*
 * Ties a row to one SectionData and keeps two kinds of content apart: UpdateData writes the texts,
 * while UpdateState colours the conditions and switches the owned and not-owned views. Init runs
 * both, a purchase refreshes only the state, and a change of language rewrites only the texts.
 * BuySection checks the conditions, charges the price, records the enlargement and resizes the
 * market, in that order. The row listens for language changes only between OnEnable and OnDisable.
 */
#include "game/ui/SectionBuyEntry.h"

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "game/core/GameManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SoundEngine.h"
#include "game/core/save/DataSaver.h"
#include "game/store/Environment.h"
#include "game/store/SectionData.h"
#include "game/store/Supermarket.h"
#include "game/ui/ShopText.h"

ENGINE_REGISTER_COMPONENT(SectionBuyEntry);

void SectionBuyEntry::Reflect(engine::TypeBuilder<SectionBuyEntry>& t) {
    t.Field("SectionName", &SectionBuyEntry::SectionName);
    t.Field("RequiredLevel", &SectionBuyEntry::RequiredLevel);
    t.Field("RequiredSection", &SectionBuyEntry::RequiredSection);
    t.Field("Price", &SectionBuyEntry::Price);
    t.Field("owned", &SectionBuyEntry::owned);
    t.Field("notOwned", &SectionBuyEntry::notOwned);
    t.Field("ownedColor", &SectionBuyEntry::ownedColor);
    t.Field("notOwnedColor", &SectionBuyEntry::notOwnedColor);
    t.Method("BuySection", &SectionBuyEntry::BuySection);
}

namespace {
void Play(UIClipType clip) {
    if (SoundEngine* s = SoundEngine::Instance) s->PlayUIClip(clip);
}
}  // namespace

void SectionBuyEntry::Init(IBuyable* buy) {
    // A buyable of another type gives null here; the update methods then leave the row untouched
    // and BuySection refuses.
    currentSection = dynamic_cast<SectionData*>(buy);
    UpdateData();
    UpdateState();
}

void SectionBuyEntry::UpdateData() {
    if (!currentSection) return;
    if (SectionName) SectionName->SetText(currentSection->GetName());
    // The stored level counts from zero and the shown one from one, so a stored 4 reads as 5.
    if (RequiredLevel)
        RequiredLevel->SetText(LocalizationManager::GetLocalizedString("UI_REQUIRED_STORE_LEVEL") + " " +
                               ShopText::Count(currentSection->requiredStoreLevel + 1));
    // The first section, with id 0, has none before it, so its text is emptied. The others show
    // sectionId without adding one: as ids start at zero, id 3 is the fourth section and needs
    // number 3.
    if (RequiredSection)
        RequiredSection->SetText(currentSection->sectionId > 0
                                     ? LocalizationManager::GetLocalizedString("UI_REQUIRED_SECTION") + " " +
                                           ShopText::Count(currentSection->sectionId)
                                     : std::string());
    if (Price) Price->SetText(ShopText::Dollars(currentSection->price));
}

void SectionBuyEntry::UpdateState() {
    UpdateLevel();
    UpdateSectionReq();
    UpdateOwned();
}

void SectionBuyEntry::UpdateLevel() {
    if (currentSection && RequiredLevel) RequiredLevel->color = currentSection->HasEnoughLevel() ? ownedColor : notOwnedColor;
}

void SectionBuyEntry::UpdateSectionReq() {
    if (currentSection && RequiredSection)
        RequiredSection->color = currentSection->HasEnoughSection() ? ownedColor : notOwnedColor;
}

void SectionBuyEntry::UpdateOwned() {
    if (!currentSection) return;
    // Read once and used for both views, so they are always set to opposite states.
    const bool bought = currentSection->IsUnlocked();
    if (owned) owned->SetActive(bought);
    if (notOwned) notOwned->SetActive(!bought);
}

void SectionBuyEntry::BuySection() {
    Play(UIClipType::CLICK);
    DataSaver* saver = DataSaver::Instance;
    GameManager* game = GameManager::Instance;
    // An owned row still passes the conditions; a second payment would buy the next section at
    // this row's price and skip that section's level condition.
    if (!currentSection || !saver || !game || currentSection->IsUnlocked() || !currentSection->IsAvailable() ||
        !saver->HasEnoughMoney(currentSection->price)) {
        // Each failed condition ends the same way: the wrong sound, with no money taken and no
        // section added.
        Play(UIClipType::WRONG);
        return;
    }
    DataSaver::OneWrite once;  // the charge and the section are saved together
    game->DecreaseDollars(currentSection->price);
    // The enlargement is recorded before the market is resized and the row redrawn, so both work
    // from the new count.
    saver->IncreaseStoreEnlargements();
    if (Environment* env = Environment::Instance)
        if (Supermarket* market = env->Supermarket.Get()) market->UpdateSize(false, true);
    UpdateState();
}

void SectionBuyEntry::OnEnable() {
    // A second subscription would overwrite the token of the first, which could then no longer be
    // removed.
    if (subscribed_) return;
    localeToken_ = engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [this] { LocaleChanged(); });
    subscribed_ = true;
}

void SectionBuyEntry::OnDisable() {
    if (!subscribed_) return;
    engine::Localization::OnSelectedLocaleChanged.Unsubscribe(localeToken_);
    // Clearing the flag lets the next OnEnable subscribe again.
    subscribed_ = false;
}
