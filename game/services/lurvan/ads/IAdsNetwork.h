#pragma once

namespace lurvan {

// An ad adapter: one ad network's integration. Capabilities come from the IHas... interfaces.
class IAdsNetwork {
public:
    virtual ~IAdsNetwork() = default;
    virtual void Initialize() = 0;
};

}  // namespace lurvan
