/*
 * Declares a component whose reporting side is static, so game code can send events without
 * holding an instance. The consent and the attribution connection are static too and outlive any
 * one component, while inited and the link to the social starter belong to the instance.
 * Initialize stores the first consent; later changes are compared with that value, and
 * reconnecting on resume waits for it.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/sdk/AttributionSdk.h"
#include "game/core/RewardedType.h"
#include "game/core/Singleton.h"

class VqeSocialStarter;

// Starts analytics, attribution and the social network with the player's analytics consent,
// switches them when the consent changes, and sends the game's design events.
class AnalyticsManager : public Singleton<AnalyticsManager> {
    ENGINE_COMPONENT(AnalyticsManager)
public:
    static void Reflect(engine::TypeBuilder<AnalyticsManager>& t);

    // Parts of event names: the report methods append a number, a product id or a rewarded type's
    // name, so ReportTutorial(3) sends TUTORIAL_3. Changing a spelling changes the names of the
    // events sent.
    static inline const std::string checkout = "CHECKOUT_";
    static inline const std::string productOrder = "PRODUCT_ORDER_";
    static inline const std::string furniture_order = "FURNITURE_ORDER_";
    static inline const std::string rewardedStart = "REWARDED_";
    static inline const std::string premiumSpeedUp = "PREMIUM_SPPED_UP";
    static inline const std::string premiumSetPrice = "PREMIUM_SET_PRICE";
    static inline const std::string newDay = "DAY_";
    static inline const std::string tutorial = "TUTORIAL_";
    static inline const std::string license = "LICENSE_";
    static inline const std::string enlargement = "ENLARGEMENT_";
    static inline const std::string purchase = "PURCHASE_";

    // Inclusive: 30 still gets an event name of its own and 31 does not.
    static constexpr int maxNumber = 30;
    // Holds the analytics choice, not the advertising one.
    static inline bool lastConsent = true;
    // Null until AttributionConnect has run, and assigned again each time it runs.
    static inline std::shared_ptr<engine::AttributionInstance> AttributionInstance;

    engine::Ref<VqeSocialStarter> SocialStarter;
    bool inited = false;

    void Awake() override;
    void Start() override;

    void Initialize(bool consent);
    void OnConsentsUpdate(bool analytics, bool advertising);
    void OnApplicationPause(bool paused);

    static void AttributionConnect(bool consent);
    static std::string GetAttributionSdkKey();

    static void ReportTutorial(int step);
    static void ReportDayStart(int day);
    static void ReportPurchase(const std::string& id);
    static void ReportCheckout(int n);
    static void ReportProductOrder(int n);
    static void ReportFurnitureOrder(int n);
    static void ReportRewardedStarted(RewardedType type);
    static void ReportInterstitial() {}

    static void CompletedAndroidPurchase(const std::string& productId, const std::string& currencyCode, int quantity,
                                         double unitPrice, const std::string& receipt, const std::string& signature);
    static void CompletedIosPurchase(const std::string& productId, const std::string& currencyCode, int quantity,
                                     double unitPrice, const std::string& transactionId, const std::string& receipt);

    // Back to a fresh run's static state (tests use it between cases).
    static void ResetStatics();

private:
    static void SendNumbered(const std::string& prefix, int n);
};
