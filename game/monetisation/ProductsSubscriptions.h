#pragma once

// Subscriptions: none is registered or sold.
enum class ProductsSubscriptions {
    WEEKLY_VIP = 0,
};
