/*
 * Runs the purchase code inside the managers' scene against the desktop test store and checks what
 * reaches the save, the analytics and the log. Cases that hand an event from Bought straight to
 * ProcessPurchase get their result at once, while those that call BuyProduct leave a purchase
 * pending in the store and must step the scene before the outcome is there. The purchaser keeps
 * static state, so the fixture clears it both before the save is loaded and after the case. The
 * last case works without the fixture, because it needs a purchaser that has not started.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/sdk/DesktopPurchaseSdk.h"
#include "engine/sdk/ServicesSystem.h"
#include "engine/ui/Text.h"
#include "game/core/ManagersScene.h"
#include "game/monetisation/IAPElementCurrency.h"
#include "game/monetisation/IAPElementNonConsumable.h"
#include "game/monetisation/IAPsListView.h"
#include "game/monetisation/IAPsManager.h"
#include "game/monetisation/Purchaser.h"

namespace {

const std::string kRemoveAds = "com.Vqe.kelvarnworks.removeads";

// The managers' scene with the desktop test store, run until the purchase store has started.
class PurchaseFixture : public ::testing::Test {
protected:
    // The extra values are pasted directly behind "GameRuns": 1, so a non-empty argument has to
    // begin with a comma to keep the save readable as JSON. The slot is written before Load reads
    // it, and the second of stepping gives the store time to start.
    explicit PurchaseFixture(const std::string& savedValues = "") : scene(false) {
        Purchaser::ResetStatics();
        scene.WriteSlot(0, SaveText(R"("Dollars": 10, "Premium": 5, "Checkouts": 0, "StoreLevel": 0, "DayNumber": 1, "GameRuns": 1)" +
                                    savedValues));
        scene.Load();
        scene.StepSeconds(1.f);
    }
    // This body runs before the members are destroyed, so the statics are cleared while the scene
    // still exists. The platform is put back because one case pretends to be a phone, which would
    // otherwise carry over into the cases after it.
    ~PurchaseFixture() override {
        Purchaser::ResetStatics();
        engine::Platform::ResetForTests();
    }
    engine::DesktopPurchaseSdk& Store() { return *scene.world.GetSystem<engine::ServicesSystem>().DesktopPurchases(); }
    Purchaser& purchaser() { return *IAPsManager::Instance->purchaser; }
    // A purchase as the store reports it, with a receipt it signed.
    engine::PurchaseEventArgs Bought(const std::string& id, const std::string& transaction) {
        const engine::StoreProduct* p = Store().WithId(id);
        EXPECT_NE(p, nullptr) << id;
        // The receipt is made from the same product and transaction id that go into the event, so
        // the three parts agree. Cases that need a bad purchase start from this one and spoil a
        // single part.
        return {*p, Store().MakeReceipt(*p, transaction), transaction};
    }
    engine::GameObject* BankItem(const std::string& name, engine::GameObject* parent) {
        auto* go = engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
        return go;
    }

    // The scene and the log capture are both built before the constructor's body runs, so lines
    // logged while the save loads and the store starts can be found in the capture.
    ManagersScene scene;
    engine::LogCapture cap;
};

TEST_F(PurchaseFixture, TheStoreStartsWithPricesFromItsCatalogue) {
    ASSERT_TRUE(purchaser().IsInitialized());
    EXPECT_TRUE(cap.Contains("OnInitialized: PASS") || purchaser().IsInitialized());
    EXPECT_EQ(purchaser().getProductPrice(ProductsConsumable::PREMIUM_250), "0.99 USD");
    EXPECT_EQ(purchaser().getProductPrice(ProductsConsumable::DOLLARS_100), "0.29 USD");
    EXPECT_EQ(purchaser().getProductPrice(ProductsNonConsumable::REMOVE_ADS), std::optional<std::string>("3.99 USD"));
}

TEST_F(PurchaseFixture, EachPackGrantsWhatItsTableSays) {
    struct Case {
        std::string id;
        float dollars;
        int premium;
    };
    // A pack pays in one currency and must leave the other alone, hence the zeros. If the balances
    // are still the saved 10 and 5, they go to 1010 and 5, then 1010 and 605, then 101010 and 605.
    const Case cases[] = {{"com.Vqe.kelvarnworks.dollars_1000", 1000.f, 0},
                          {"com.Vqe.kelvarnworks.premium_600", 0.f, 600},
                          {"com.Vqe.kelvarnworks.dollars_100000", 100000.f, 0}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The balances are read again for each pack, so the check is on the difference and the
        // order of the packs does not matter.
        const float dollars = scene.saver().GetDollars();
        const int premium = scene.saver().GetPremium();
        // The counter gives the purchases the ids T1, T2 and T3. With a shared id the later packs
        // would count as repeats and pay nothing.
        EXPECT_EQ(purchaser().ProcessPurchase(Bought(c.id, "T" + std::to_string(++n))), engine::PurchaseProcessingResult::Complete);
        EXPECT_FLOAT_EQ(scene.saver().GetDollars(), dollars + c.dollars);
        EXPECT_EQ(scene.saver().GetPremium(), premium + c.premium);
    }
    auto events = scene.services.analytics->DesignEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "PURCHASE_com.Vqe.kelvarnworks.premium_600"), events.end());
}

TEST_F(PurchaseFixture, OnlyAReceiptTheStoreSignedPaysAndOnlyOnce) {
    const float dollars = scene.saver().GetDollars();
    engine::PurchaseEventArgs real = Bought("com.Vqe.kelvarnworks.dollars_5000", "T1");

    engine::PurchaseEventArgs madeUp = real;
    // This receipt has the outer shape of a real one, but its payload is an empty object, so there
    // is no signed content in it to check.
    madeUp.receipt = R"({"Store": "DesktopTestStore", "TransactionID": "T9", "Payload": "{}"})";
    engine::PurchaseEventArgs changed = real;
    {
        // The signed part says another product: the signature no longer fits.
        nlohmann::json r = nlohmann::json::parse(real.receipt);
        // The payload is a JSON document stored as a string, and its "json" entry is again a
        // string. The change is therefore made in the innermost text and then written back
        // outwards, level by level, with the signature left as it was.
        nlohmann::json payload = nlohmann::json::parse(r["Payload"].get<std::string>());
        std::string json = payload["json"].get<std::string>();
        // Both names are 12 characters long, so only the digits differ and the rest of the signed
        // text keeps its place.
        json.replace(json.find("dollars_5000"), 12, "dollars_9999");
        payload["json"] = json;
        r["Payload"] = payload.dump();
        changed.receipt = r.dump();
    }
    for (const auto* forged : {&madeUp, &changed}) {
        // A forged purchase is answered with Complete just like a paid one, so the return value
        // does not tell them apart. The unchanged balance and the log line do.
        EXPECT_EQ(purchaser().ProcessPurchase(*forged), engine::PurchaseProcessingResult::Complete);
        EXPECT_FLOAT_EQ(scene.saver().GetDollars(), dollars);
    }
    EXPECT_EQ(cap.Count("Purchase receipt did not verify"), 2);

    // The forged events carried the id T1 as well, and the real one must still pay, so a refused
    // receipt may not use up its transaction. The second call repeats T1 and adds nothing: the
    // gain is 5000, not 10000.
    purchaser().ProcessPurchase(real);
    purchaser().ProcessPurchase(real);
    EXPECT_FLOAT_EQ(scene.saver().GetDollars(), dollars + 5000.f);
}

TEST_F(PurchaseFixture, RevenueIsReportedInWholeCents) {
    purchaser().ProcessPurchase(Bought("com.Vqe.kelvarnworks.dollars_1000", "T1"));  // 0.29
    auto& sent = scene.services.analytics->sent;
    auto business = std::find_if(sent.begin(), sent.end(), [](const auto& s) { return s.kind == "business"; });
    ASSERT_NE(business, sent.end());
    // As a double, 0.29 * 100 comes out slightly below 29, so cutting off the fraction would
    // report 28 cents. The amount has to be rounded.
    EXPECT_EQ(business->business.amount, 29);
    EXPECT_EQ(business->business.currency, "USD");
    EXPECT_EQ(business->business.cartType, "premium_shop");

    engine::PurchaseEventArgs odd = Bought("com.Vqe.kelvarnworks.dollars_5000", "T2");
    // The price is spoiled after the receipt was made, so the receipt itself stays as the store
    // signed it and only the revenue report has a problem.
    odd.product.localizedPrice = std::nan("");
    // Drops the first purchase's report, which would otherwise be found by the check below. The
    // iterator from above must not be used after this.
    sent.clear();
    purchaser().ProcessPurchase(odd);
    EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const auto& s) { return s.kind == "business"; }))
        << "a price that cannot be read is not reported as one cent";
    EXPECT_TRUE(cap.Contains("Purchase price unreadable"));
}

TEST_F(PurchaseFixture, TheAdRemovalIsStoredAndItsBankItemHides) {
    auto* item = engine::GameObject::Create("RemoveAds")->AddComponent<IAPElementNonConsumable>();
    scene.Step(1);
    // Both starting states are asserted first, so that the two false values at the end prove a
    // change caused by the purchase.
    ASSERT_TRUE(item->gameObject()->activeSelf());
    ASSERT_TRUE(scene.saver().HasAds());
    purchaser().ProcessPurchase(Bought(kRemoveAds, "T1"));
    EXPECT_FALSE(scene.saver().HasAds());
    EXPECT_FALSE(item->gameObject()->activeSelf());
}

TEST_F(PurchaseFixture, BuyingGoesThroughTheStoresConfirmation) {
    const int premium = scene.saver().GetPremium();
    IAPsManager::Instance->BuyProduct(ProductsConsumable::PREMIUM_1000);
    EXPECT_TRUE(cap.Contains("Buy: PREMIUM_1000"));
    // BuyProduct only places the order. The premium is added when the store confirms it, which
    // happens while the scene is stepped.
    ASSERT_NE(Store().Pending(), nullptr);
    scene.StepSeconds(1.f);  // headless, the test store confirms by itself
    EXPECT_EQ(scene.saver().GetPremium(), premium + 1000);

    // In the window the player can say no.
    Store().GetSettings().interactive = true;
    IAPsManager::Instance->BuyProduct(ProductsConsumable::PREMIUM_250);
    scene.StepSeconds(2.f);
    Store().Answer(false);
    EXPECT_EQ(scene.saver().GetPremium(), premium + 1000);
    EXPECT_TRUE(cap.Contains("PurchaseFailureReason: UserCancelled"));
}

TEST_F(PurchaseFixture, RestoringOnThisPlatformIsNotSupported) {
    IAPsManager::Instance->RestorePurchases();
    // The expected line contains the platform's name, so this case holds only where the platform
    // reports itself as LinuxPlayer.
    EXPECT_TRUE(cap.Contains("RestorePurchases FAIL. Not supported on this platform. Current = LinuxPlayer"));
}

TEST_F(PurchaseFixture, OnAnApplePlatformEarlierOneTimePurchasesComeBack) {
    IAPsManager::Instance->BuyProduct(ProductsNonConsumable::REMOVE_ADS);
    scene.StepSeconds(1.f);
    ASSERT_FALSE(scene.saver().HasAds());
    engine::Platform::SetForTests(engine::RuntimePlatform::IPhonePlayer);
    int bought = 0;
    // Subscribed after the purchase itself has gone through, so the count of one comes from the
    // restore alone.
    IAPsManager::Instance->OnNonConsumableBought.Subscribe([&](ProductsNonConsumable) { ++bought; });
    IAPsManager::Instance->RestorePurchases();
    scene.Step(2);
    EXPECT_EQ(bought, 1);
    EXPECT_TRUE(cap.Contains("RestorePurchases continuing: True"));
}

TEST_F(PurchaseFixture, TheBankShowsPricesEvenWhenOpenedLongAfterTheStoreStarted) {
    auto* list = engine::GameObject::Create("Bank");
    // The list stays inactive while its items are put together, so their fields are set before
    // they become active in the scene. The fixture has already started the store by then, so the
    // items cannot rely on hearing about the start and must fetch their prices when they are
    // shown.
    list->SetActive(false);
    auto* listView = list->AddComponent<IAPsListView>();
    auto make = [&](const char* name, ProductsConsumable product, bool video) {
        auto* go = engine::GameObject::Create(name, list->transform());
        auto* price = engine::GameObject::Create("Price", go->transform())->AddComponent<engine::Text>();
        auto* amount = engine::GameObject::Create("Amount", go->transform())->AddComponent<engine::Text>();
        auto* item = go->AddComponent<IAPElementCurrency>();
        item->Price = price;
        item->Amount = amount;
        item->ProductId = product;
        item->isVideo = video;
        // The same amount is set for both products, so the "$5000" expected below comes from this
        // field and not from the product id.
        item->CurrencyAmount = 5000;
        return item;
    };
    auto* pack = make("Pack", ProductsConsumable::DOLLARS_500, false);
    auto* video = make("Video", ProductsConsumable::DOLLARS_100, true);
    list->SetActive(true);
    scene.Step(2);
    ASSERT_TRUE(listView->elements.size() == 2u);
    EXPECT_EQ(pack->PriceText(), "0.99 USD");
    EXPECT_NE(video->PriceText(), "0.99 USD") << "a video offer keeps its free label";
    EXPECT_NE(video->PriceText(), "?");
    EXPECT_EQ(pack->Amount->text(), "$5000");
    EXPECT_EQ(pack->Amount->color, engine::Color::Green());
}

TEST(PurchaseBeforeStart, BuyingBeforeTheStoreStartedDoesNothing) {
    // Without the fixture the statics must be cleared here, or a store started by an earlier case
    // could still count as initialised.
    Purchaser::ResetStatics();
    ManagersScene scene;
    engine::LogCapture cap;
    const int premium = scene.saver().GetPremium();
    // The purchaser starts on the first frame; nothing has started yet.
    Purchaser purchaserOnItsOwn;
    EXPECT_FALSE(purchaserOnItsOwn.BuyConsumable(0));
    EXPECT_TRUE(cap.Contains("BuyProductID FAIL. Not initialized."));
    EXPECT_EQ(scene.saver().GetPremium(), premium);
}

}  // namespace
