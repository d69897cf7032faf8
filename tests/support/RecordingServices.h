/*
 * Three in-memory SDK implementations note the calls made to them, and RecordingServices builds
 * them, hands them to the world's ServicesSystem and keeps raw pointers for a test to read.
 * Analytics events are kept or merely counted, depending on two flags the same object holds.
 * Attribution instances for different keys append to one log that their SDK owns. The social SDK
 * stores start callbacks until the test calls FinishStart, so a test can look at the game while
 * the service is still starting.
 */
#pragma once
// Recording stand-ins for the platform services the game reports to, so tests see exactly what
// the game asked for and whether the service would have let it out.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/ServicesSystem.h"
#include "engine/sdk/SocialSdk.h"

namespace testsupport {

class RecordingAnalyticsSdk : public engine::AnalyticsSdk {
public:
    struct Sent {
        std::string kind;  // "design", "progression", "business"
        std::string id;
        // Filled only for "business" events; the other kinds leave it value-initialised.
        engine::BusinessEvent business;
    };
    // Everything the service let out (started and submission on), in order.
    std::vector<Sent> sent;
    // Every call that arrived while the service would have kept it back.
    int heldBack = 0;
    std::vector<std::string> calls;  // "Initialize", "Submission:true", ...

    // Starting does not turn submission on: both flags begin false, and Record needs both before
    // it keeps an event.
    void Initialize(const std::string& gameKey, const std::string&) override {
        initialized = true;
        calls.push_back("Initialize");
    }
    bool IsInitialized() const override { return initialized; }
    void SetEnabledEventSubmission(bool enabled) override {
        submission = enabled;
        calls.push_back(std::string("Submission:") + (enabled ? "true" : "false"));
    }
    bool EventSubmissionEnabled() const override { return submission; }
    void AddDesignEvent(const std::string& id) override { Record({"design", id, {}}); }
    void AddProgressionEvent(engine::ProgressionStatus, const std::string& id) override { Record({"progression", id, {}}); }
    // The item id doubles as the event id, so business events can be looked up like the others.
    void AddBusinessEvent(const engine::BusinessEvent& e) override { Record({"business", e.itemId, e}); }

    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> out;
        for (const auto& s : sent)
            if (s.kind == "design") out.push_back(s.id);
        return out;
    }
    // The number of the last "<prefix><n>" design event sent, or -1.
    int LastNumbered(const std::string& prefix) const {
        // Walks from the newest event back. The size check demands at least one character after
        // the prefix, and rfind at position 0 matches only at the start. After "level_3",
        // "level_12" and "shop", the prefix "level_" gives 12. The text after the prefix must
        // begin with a number, because std::stoi throws otherwise.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->kind == "design" && it->id.size() > prefix.size() && it->id.rfind(prefix, 0) == 0)
                return std::stoi(it->id.substr(prefix.size()));
        return -1;
    }

    bool initialized = false;
    bool submission = false;

private:
    // A held-back event is counted and dropped, not queued, so turning submission on later does
    // not make it appear in sent.
    void Record(Sent s) {
        if (initialized && submission) sent.push_back(std::move(s));
        else ++heldBack;
    }
};

class RecordingAttributionSdk : public engine::AttributionSdk {
public:
    struct Instance : engine::AttributionInstance {
        // Points at the log of the SDK that made this instance, so the instance must not be used
        // after that SDK is gone.
        std::vector<std::string>* log;
        bool optedIn = false;
        explicit Instance(std::vector<std::string>* l) : log(l) {}
        void OptIn() override { optedIn = true; log->push_back("OptIn"); }
        void OptOut() override { optedIn = false; log->push_back("OptOut"); }
        bool IsOptedIn() const override { return optedIn; }
        void OptOutParameter(const std::string& name) override { log->push_back("OptOutParameter:" + name); }
        void SetAppStore(const std::string& store) override { log->push_back("AppStore:" + store); }
        // Records the consent in force at this moment: OptIn then Connect logs "Connect:in", the
        // reverse order "Connect:out".
        void Connect() override { log->push_back(optedIn ? "Connect:in" : "Connect:out"); }
        void TrackPurchase(const engine::PurchaseTransaction& t) override { log->push_back("Purchase:" + t.productId); }
    };
    std::vector<std::string> log;
    std::map<std::string, std::shared_ptr<Instance>> instances;
    std::shared_ptr<engine::AttributionInstance> GetInstance(const std::string& key) override {
        // The map creates a null pointer for a new key, which is filled once; later calls with
        // that key share the same instance and its consent state.
        auto& i = instances[key];
        if (!i) i = std::make_shared<Instance>(&log);
        return i;
    }
    int Count(const std::string& entry) const {
        int n = 0;
        // Compares whole entries, so "Purchase" does not match "Purchase:x".
        for (const auto& l : log) n += l == entry;
        return n;
    }
};

class RecordingSocialSdk : public engine::SocialSdk {
public:
    std::vector<std::string> log;
    bool initialized = false;
    bool limited = true;
    bool tracking = false;
    std::vector<std::function<void()>> waiting;
    void Initialize(const std::string&, std::function<void()> done) override {
        log.push_back("Initialize");
        // Leaves initialized false; the callback waits for FinishStart.
        if (done) waiting.push_back(std::move(done));
    }
    // The service finishes starting (the test decides when).
    void FinishStart() {
        initialized = true;
        // The list is moved out before the loop so that a callback calling Initialize again does
        // not grow the vector being iterated. The flag is already set, so callbacks see a started
        // service.
        auto w = std::move(waiting);
        for (auto& d : w) d();
    }
    bool IsInitialized() const override { return initialized; }
    // Limited use is the default, so activation logs "Activate:limited" until
    // SetLimitEventUsage(false) is called.
    void ActivateApp() override { log.push_back(limited ? "Activate:limited" : "Activate"); }
    void SetLimitEventUsage(bool l) override { limited = l; }
    void SetAutoLogAppEventsEnabled(bool) override {}
    void SetAdvertiserTrackingEnabled(bool t) override { tracking = t; }
};

// Puts recording services into a world and keeps handles to them.
struct RecordingServices {
    RecordingAnalyticsSdk* analytics = nullptr;
    RecordingAttributionSdk* attribution = nullptr;
    RecordingSocialSdk* social = nullptr;

    explicit RecordingServices(engine::World& world) {
        auto& system = world.GetSystem<engine::ServicesSystem>();
        auto a = std::make_unique<RecordingAnalyticsSdk>();
        auto b = std::make_unique<RecordingAttributionSdk>();
        auto c = std::make_unique<RecordingSocialSdk>();
        // Taken before the moves below, which leave the unique_ptrs null. The handles do not own
        // the objects.
        analytics = a.get();
        attribution = b.get();
        social = c.get();
        system.SetAnalytics(std::move(a));
        system.SetAttribution(std::move(b));
        system.SetSocial(std::move(c));
    }
};

}  // namespace testsupport
