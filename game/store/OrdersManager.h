#pragma once
#include <list>
#include <vector>

#include "game/core/Singleton.h"
#include "game/core/save/CartEntry.h"
#include "game/core/save/ISavable.h"

// Pending stock orders: every paid cart line waits its turn, one after the other, and when its
// time is up its boxes appear at the delivery spot. The countdown runs while the game runs; the
// time spent away is taken off at the next start. The next-delivery panel shows the first line.
class OrdersManager : public Singleton<OrdersManager>, public ISavable {
    ENGINE_COMPONENT(OrdersManager)
public:
    // A list, so the line the delivery panel shows keeps its address while others come and go.
    std::list<CartEntry> orders;
    float nextOrderAwaitTimeMin = 5.f;
    float orderAwaitTimeMax = 5.f;
    float orderAwaitMaxChange = 30.f;
    float maxAwait = 180.f;
    float updateTimeout = 1.f;
    float lastUpdateChange = 0.f;

    // A saved line of more boxes than this is cut to it: they all appear in one frame.
    static constexpr int kMaxSavedBoxes = 100;

    static void Reflect(engine::TypeBuilder<OrdersManager>& t);

    void Awake() override;
    void Update() override;

    void InitOrders();
    void AddOrders(const std::vector<CartEntry>& lines);
    void UpdateOrders(float timePassed);
    void SpeedUpCurrentOrder();
    CartEntry* GetFirstOrder();
    void SaveData(bool force) override;

private:
    void SpawnOrderedProducts(const CartEntry& line);
    void TellPanelFirstOrder();
    void ShowDeliveryReady();

    // Delivered lines stay alive until the panel has been handed the next one, so a new line
    // can never take the address of the one the panel still holds.
    std::list<CartEntry> delivered_;
};
