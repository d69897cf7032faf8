/*
 * Keeps an element's price label current and starts either a rewarded video or a purchase from
 * PerformPurchase. Awake calls the virtual Init, so a derived element can fill its own labels;
 * OnEnable then loads the localised text, at once or through a coroutine when the tables are not
 * ready. isVideo decides the path, since LoadString changes text for video elements only.
 */
#include "game/monetisation/IAPElementGeneral.h"

#include "engine/localization/Localization.h"
#include "game/core/LocalizationManager.h"
#include "game/core/SoundEngine.h"
#include "game/monetisation/AdvertisingManager.h"
#include "game/monetisation/IAPsManager.h"
#include "game/monetisation/Purchaser.h"

ENGINE_REGISTER_COMPONENT(IAPElementGeneral);

void IAPElementGeneral::Reflect(engine::TypeBuilder<IAPElementGeneral>& t) {
    t.Field("Price", &IAPElementGeneral::Price);
    t.Field("isVideo", &IAPElementGeneral::isVideo);
    t.Field("VideoType", &IAPElementGeneral::VideoType);
    t.Method("PerformPurchase", &IAPElementGeneral::PerformPurchase);
}

void IAPElementGeneral::Awake() { Init(); }

void IAPElementGeneral::OnEnable() {
    engine::Ref<IAPElementGeneral> self(this);
    engine::Localization::OnSelectedLocaleChanged.Subscribe(this, [self] {
        if (self && self->isVideo) self->LoadString();
    });
    // The bank can wake before the string tables have loaded; its free labels wait for them.
    if (LocalizationManager::IsInitialized()) LoadString();
    else StartCoroutine(LoadWhenReady());
}

engine::Routine IAPElementGeneral::LoadWhenReady() {
    co_await engine::WaitUntil{[] { return LocalizationManager::IsInitialized(); }};
    LoadString();
}

// Pairs with OnEnable, so turning the element off and on does not pile up subscriptions.
void IAPElementGeneral::OnDisable() { engine::Localization::OnSelectedLocaleChanged.UnsubscribeAll(this); }

// For a video, LoadString replaces FREE with the localised text straight away. For a paid element,
// setPrice true resets the price to a question mark and false leaves the text alone.
void IAPElementGeneral::UpdateLabels(bool setPrice) {
    if (isVideo) UpdatePrice("FREE");
    else if (setPrice) UpdatePrice("?");
    LoadString();
}

void IAPElementGeneral::LoadString() {
    if (!isVideo) return;
    UpdatePrice(LocalizationManager::GetLocalizedString(freeString));
    OnTextsLoaded();
}

void IAPElementGeneral::UpdatePrice(const std::string& text) {
    if (Price) Price->SetText(text);
}

const std::string& IAPElementGeneral::PriceText() const {
    // Static because the method returns a reference, which must outlive the call when there is no
    // Price label.
    static const std::string empty;
    return Price ? Price->text() : empty;
}

void IAPElementGeneral::PerformPurchase() {
    if (SoundEngine* sound = SoundEngine::Instance) sound->PlayUIClip(UIClipType::CLICK);
    if (isVideo) {
        // The amount becomes the reward that the manager reports through OnRewardedShown.
        if (AdvertisingManager* ads = AdvertisingManager::Instance) ads->ShowReawardedVideo(VideoType, GetAdditionalAmount());
        return;
    }
    IAPsManager* iaps = IAPsManager::Instance;
    // Until the purchaser is initialized, a call plays the click sound and buys nothing.
    if (!iaps || !iaps->purchaser || !iaps->purchaser->IsInitialized()) return;
    if (IsConsumable()) iaps->BuyProduct(GetProductConsumable());
    else iaps->BuyProduct(GetProductNonConsumable());
}
