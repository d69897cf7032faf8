#pragma once
#include <string>

// Anything the computer shop can sell.
class IBuyable {
public:
    virtual ~IBuyable() = default;
    virtual float GetPrice() = 0;  // dollars
    virtual std::string GetName() = 0;
};
