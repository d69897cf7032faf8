#pragma once
#include <vector>

#include "game/core/Singleton.h"
#include "game/core/save/CartEntry.h"
#include "game/core/save/ISavable.h"

// Not built yet: pending stock orders. Stands in by keeping the saved orders, shortening them by
// the time spent away and writing them back; it delivers nothing.
class OrdersManager : public Singleton<OrdersManager>, public ISavable {
    ENGINE_COMPONENT(OrdersManager)
public:
    std::vector<CartEntry> orders;

    void InitOrders();
    // Schedules the lines of a paid cart.
    void AddOrders(const std::vector<CartEntry>& lines);
    void UpdateOrders(float timePassed);
    void SpeedUpCurrentOrder();
    void SaveData(bool force) override;
};
