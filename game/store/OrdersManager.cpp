/*
 * Keeps paid orders in a queue with rising waiting times and turns each into boxes when its time
 * is up. AddOrders appends lines, Update counts them down, and SpeedUpCurrentOrder delivers the
 * first at once. Delivered lines move to delivered_ and stay there until TellPanelFirstOrder has
 * given the panel its next line. InitOrders replaces the whole queue with the saved one, so it has
 * to run before new orders are added.
 */
#include "game/store/OrdersManager.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/GameManager.h"
#include "game/core/save/DataSaver.h"
#include "game/store/Environment.h"
#include "game/ui/MainUIManager.h"

ENGINE_REGISTER_COMPONENT(OrdersManager);

void OrdersManager::Reflect(engine::TypeBuilder<OrdersManager>& t) {
    t.Field("nextOrderAwaitTimeMin", &OrdersManager::nextOrderAwaitTimeMin);
    t.Field("orderAwaitTimeMax", &OrdersManager::orderAwaitTimeMax);
    t.Field("orderAwaitMaxChange", &OrdersManager::orderAwaitMaxChange);
    t.Field("maxAwait", &OrdersManager::maxAwait);
    t.Field("updateTimeout", &OrdersManager::updateTimeout);
}

void OrdersManager::Awake() {
    Singleton<OrdersManager>::Awake();
    // A second copy of the manager stops here and leaves its own list alone.
    if (!IsInstance()) return;
    orders.clear();
}

namespace {

MainUIManager* Hub() {
    GameManager* game = GameManager::Instance;
    return game ? game->mainUIManager.Get() : nullptr;
}

// A saved line the game can deliver: a known item, a real wait, some boxes (the save is outside
// input; a NaN wait would never run out and a huge count would flood the delivery spot).
bool CheckLoadedLine(CartEntry& line) {
    if (!line.product) {
        engine::Log::Warning(fmt::format("Dropping saved order of unknown item {} (type {})", line.productId,
                                         static_cast<int>(line.productType)));
        return false;
    }
    // The finite test is needed beside the comparison, since NaN < 0 is false and would pass.
    if (!std::isfinite(line.remainingOrderTime) || line.remainingOrderTime < 0.f) {
        engine::Log::Warning(fmt::format("Dropping saved order of item {} with a wait of {}", line.productId,
                                         line.remainingOrderTime));
        return false;
    }
    if (line.amount <= 0) {
        engine::Log::Warning(fmt::format("Dropping saved order of item {} with {} boxes", line.productId, line.amount));
        return false;
    }
    if (line.amount > OrdersManager::kMaxSavedBoxes) {
        engine::Log::Warning(fmt::format("Saved order of item {} cut from {} to {} boxes", line.productId, line.amount,
                                         OrdersManager::kMaxSavedBoxes));
        // Changes the caller's line, so a saved 250 enters the queue as 100.
        line.amount = OrdersManager::kMaxSavedBoxes;
    }
    return true;
}

}  // namespace

// Works once per updateTimeout and takes that same amount off each line. Several lines can fall
// due in one pass.
void OrdersManager::Update() {
    if (engine::Time::time - lastUpdateChange <= updateTimeout) return;
    lastUpdateChange = engine::Time::time;
    bool anyDelivered = false;
    for (auto it = orders.begin(); it != orders.end();) {
        // Taken before the splice: afterwards the iterator belongs to delivered_, and stepping
        // from it would leave the queue.
        auto next = std::next(it);
        if (it->DecreaseTime(updateTimeout)) {
            SpawnOrderedProducts(*it);
            ShowDeliveryReady();
            // Splicing moves the node itself without a copy, so a pointer the panel holds to this
            // line stays valid.
            delivered_.splice(delivered_.end(), orders, it);
            anyDelivered = true;
        }
        it = next;
    }
    if (anyDelivered) {
        SaveData(true);
        // The panel isn't handed the next line in this pass, so the delivery notice isn't replaced
        // at once. A later pass without a delivery does it.
        return;
    }
    TellPanelFirstOrder();
}

void OrdersManager::InitOrders() {
    orders.clear();
    delivered_.clear();
    if (DataSaver* saver = DataSaver::Instance)
        for (CartEntry& line : saver->LoadOrders())
            if (CheckLoadedLine(line)) orders.push_back(line);
    engine::Log::Info(fmt::format("Has loaded orders :{}", orders.size()));
}

void OrdersManager::AddOrders(const std::vector<CartEntry>& lines) {
    int n = 0;
    if (DataSaver* saver = DataSaver::Instance) n = saver->GetOrdersDone();
    // The longest gap grows with the orders already done: by the default values it is 5 s at 0
    // orders, 95 s at 3, and 180 s at 6, where 185 is capped.
    float upper = std::min(orderAwaitTimeMax + orderAwaitMaxChange * static_cast<float>(n), maxAwait);
    // New lines queue behind the last one. If that has 40 s left and each gap is 5 s, two new
    // lines get 45 and 50 s.
    float t = orders.empty() ? 0.f : orders.back().remainingOrderTime;
    for (const CartEntry& line : lines) {
        if (line.amount <= 0) continue;  // nothing to deliver; it must not hold up the lines after it
        t += engine::Random::Range(nextOrderAwaitTimeMin, upper);
        CartEntry pending = line;
        pending.SetOrderTime(t);
        orders.push_back(pending);
    }
    TellPanelFirstOrder();
    SaveData(false);
}

// Takes a longer stretch off every line at once. The results of DecreaseTime are ignored, so no
// boxes appear here; delivery is left to Update.
void OrdersManager::UpdateOrders(float timePassed) {
    for (CartEntry& line : orders) line.DecreaseTime(timePassed);
    if (orders.empty()) return;
    TellPanelFirstOrder();
    SaveData(false);
}

// Delivers the first line whatever its remaining wait. The other lines keep their times, and the
// panel gets its next line from a later Update.
void OrdersManager::SpeedUpCurrentOrder() {
    if (orders.empty()) return;
    SpawnOrderedProducts(orders.front());
    ShowDeliveryReady();
    delivered_.splice(delivered_.end(), orders, orders.begin());
    SaveData(true);
}

CartEntry* OrdersManager::GetFirstOrder() { return orders.empty() ? nullptr : &orders.front(); }

void OrdersManager::SaveData(bool force) {
    // Only waiting lines are written; those in delivered_ have already become boxes.
    if (DataSaver* saver = DataSaver::Instance) saver->SaveOrders(std::vector<CartEntry>(orders.begin(), orders.end()), force);
}

void OrdersManager::SpawnOrderedProducts(const CartEntry& line) {
    engine::Log::Info(fmt::format("Spawning ordered products {}", engine::Time::time));
    Environment* env = Environment::Instance;
    if (!env || !line.product) return;
    for (int i = 0; i < line.amount; ++i) env->SpawnSingleCardbox(line.product);
    // Saved once after the loop, not once for each box.
    env->SaveCardboxes(false);
}

void OrdersManager::TellPanelFirstOrder() {
    if (MainUIManager* hub = Hub()) hub->UpdateNextDelivery(GetFirstOrder());
    // Must follow the panel update, since until then the panel may still point at a line in this
    // list.
    delivered_.clear();
}

void OrdersManager::ShowDeliveryReady() {
    if (MainUIManager* hub = Hub()) hub->ShowDeliveryReady();
}
