#include "game/store/OrdersManager.h"

#include "engine/scene/TypeRegistry.h"

#include <algorithm>

#include "game/core/save/DataSaver.h"

ENGINE_REGISTER_COMPONENT(OrdersManager);

void OrdersManager::InitOrders() {
    if (DataSaver* saver = DataSaver::Instance) orders = saver->LoadOrders();
}

void OrdersManager::AddOrders(const std::vector<CartEntry>& lines) {
    orders.insert(orders.end(), lines.begin(), lines.end());
    if (DataSaver* saver = DataSaver::Instance) saver->IncreaseOrders(1);
    SaveData(false);
}

void OrdersManager::UpdateOrders(float timePassed) {
    for (CartEntry& o : orders) o.remainingOrderTime = std::max(0.f, o.remainingOrderTime - timePassed);
    if (!orders.empty()) SaveData(false);
}

void OrdersManager::SpeedUpCurrentOrder() {
    if (orders.empty()) return;
    orders.erase(orders.begin());
    SaveData(true);
}

void OrdersManager::SaveData(bool force) {
    if (DataSaver* saver = DataSaver::Instance) saver->SaveOrders(orders, force);
}
