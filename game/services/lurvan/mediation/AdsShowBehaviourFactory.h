#pragma once
#include <memory>

#include "game/services/lurvan/mediation/IAdsShowBehaviour.h"

namespace lurvan {

class AdsShowBehaviourFactory {
public:
    // The strategy the metadata's "show_type" names; the random one for a missing or unknown value.
    static std::unique_ptr<IAdsShowBehaviour> Create();
};

}  // namespace lurvan
