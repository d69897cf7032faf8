#pragma once

class IBuyable;

// A row of a shop list that keeps its own state up to date (sections; the station's orders and
// upgrades).
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void UpdateState() = 0;
    virtual void Init(IBuyable* buy) = 0;
};
